/*
 * Shows a fixed terms-of-use text, run through translation, in a read-only box that does not wrap
 * and always has a vertical scroll bar, above a single OK button that is the default and starts
 * with the focus.
 */
#include "ui/dialogs/TermOfUseDialog.h"
#include "app/StringTable.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Static, so the text can be read without building the dialog; the whole notice is one
// translatable string.
QString CTermOfUseDialog::NoticeText() {
    return QCoreApplication::translate(
        "Corvalen",
        "CORVALEN - TERM OF USE\n"
        "\n"
        "Corvalen is provided \"as is\", without warranty of any kind, express or implied,\n"
        "including but not limited to the warranties of merchantability, fitness for a\n"
        "particular purpose and noninfringement.\n"
        "\n"
        "1. You may install and use Corvalen on any number of computers.\n"
        "2. You may copy and give away Corvalen unchanged and free of charge.\n"
        "3. You are responsible for the files you copy with Corvalen. Copy only music that\n"
        "   you have the right to copy, and keep a backup of the files on your player.\n"
        "4. Corvalen changes no file that you add to a list. It writes the files of a sync\n"
        "   into the folder that you choose, and may replace files there that have the\n"
        "   same names.\n"
        "\n"
        "In no event shall the authors or copyright holders be liable for any claim,\n"
        "damages or other liability, whether in an action of contract, tort or otherwise,\n"
        "arising from, out of or in connection with Corvalen or the use or other dealings\n"
        "in Corvalen.\n"
        "\n"
        "Copyright \u00A9 2026 Meltharon. All rights reserved.\n");
}

CTermOfUseDialog::CTermOfUseDialog(QWidget* parent)
    : QDialog(parent), m_pNotice(new QPlainTextEdit(this)) {
    setWindowTitle(QCoreApplication::translate("Corvalen", "Terms of Use"));
    m_pNotice->setReadOnly(true);
    // No wrapping keeps the notice's hand-made line breaks as written; a line wider than the box
    // scrolls sideways.
    m_pNotice->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pNotice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pNotice->setPlainText(NoticeText());
    // Out of the tab order, so the focus starts on OK and nothing is shown selected; a click
    // still gives the notice the focus, for scrolling it with the keys.
    m_pNotice->setFocusPolicy(Qt::ClickFocus);
    m_pNotice->setMinimumSize(520, 260);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // OK accepts the dialog; no reply other than closing it is offered.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pNotice, 1);
    layout->addWidget(buttons);
    // The focus is set last, once OK is part of the dialog, so it sits on OK when the dialog is
    // shown.
    ok->setFocus();
}
