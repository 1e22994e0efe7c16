/*
 * Lets the user pick, order and size the view's columns by editing the column manager's table in
 * place. FillList resets every entry's shown flag and dialog width, then adds rows for the
 * header's shown columns in display order and for the rest in table order; each row stores its
 * table index under Qt::UserRole. Selecting a row loads that entry's nDialogWidth into the width
 * field, and typing writes it back, so the widths of several columns can be edited before OK.
 * accept copies the checks and widths into the table and rebuilds the header from the checked
 * rows.
 */
#include "ui/dialogs/ChooseColumnsDialog.h"
#include "app/StringTable.h"

#include "ui/columns/Columns.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number at the start of `text`, 0 when there is none.
int LeadingNumber(const QString& text) {
    // Reads digits until the first non-digit. The value check stops after at most six digits, so
    // the int cannot overflow: "120px" gives 120, "1234567" gives 123456, and "" or "x5" gives 0.
    int value = 0;
    for (const QChar ch : text) {
        if (!ch.isDigit() || value > 99999) {
            break;
        }
        value = value * 10 + ch.digitValue();
    }
    return value;
}

} // namespace

// The child widgets are made in the member initialisers so that FillList and the connections below
// can use them. The list is filled before the signals are connected, so adding rows does not call
// the handlers.
CChooseColumnsDialog::CChooseColumnsDialog(CColumnManager& columns, QWidget* parent)
    : QDialog(parent), m_columns(columns), m_pList(new QListWidget(this)),
      m_pWidth(new QLineEdit(this)),
      m_pMoveUp(new QPushButton(QCoreApplication::translate("Corvalen", "Move &Up"), this)),
      m_pMoveDown(new QPushButton(QCoreApplication::translate("Corvalen", "Move &Down"), this)) {
    setWindowTitle(QCoreApplication::translate("Corvalen", "Choose Columns"));

    auto* intro =
        new QLabel(QCoreApplication::translate(
                       "Corvalen", "Select the columns you want to see in this view. Move Up and "
                                   "Move Down arrange them."),
                   this);
    intro->setWordWrap(true);
    auto* listLabel = new QLabel(QCoreApplication::translate("Corvalen", "Co&lumns:"), this);
    listLabel->setBuddy(m_pList);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(230, 260);

    auto* widthLabel = new QLabel(
        QCoreApplication::translate("Corvalen", "&Width of selected column (in pixels):"), this);
    widthLabel->setBuddy(m_pWidth);
    // The user types at most three digits; a wider column's width set by the dialog is still
    // shown whole (a length limit would cut it, and the cut text would become the width).
    m_pWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWidth->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    // The field is wide enough for four digits plus 12 pixels of frame, so a four-digit width set
    // before is shown whole even though only three can be typed.
    m_pWidth->setFixedWidth(m_pWidth->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(listLabel, 0, 0);
    // The list spans rows 1 to 3 of the first column. Row 3 holds only the stretch, which keeps
    // the two buttons at the top beside the list.
    grid->addWidget(m_pList, 1, 0, 3, 1);
    grid->addWidget(m_pMoveUp, 1, 1);
    grid->addWidget(m_pMoveDown, 2, 1);
    grid->setRowStretch(3, 1);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_pWidth);
    widthRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid, 1);
    layout->addLayout(widthRow);
    layout->addWidget(line);
    layout->addWidget(buttons);

    FillList();
    connect(m_pList, &QListWidget::currentRowChanged, this, &CChooseColumnsDialog::OnRowChanged);
    connect(m_pList, &QListWidget::itemChanged, this, &CChooseColumnsDialog::OnRowChanged);
    connect(m_pWidth, &QLineEdit::textChanged, this, &CChooseColumnsDialog::OnWidthEdited);
    connect(m_pMoveUp, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
    connect(m_pMoveDown, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });

    // OnRowChanged is also called directly, so the buttons and the width field are set even if
    // selecting row 0 emitted no change.
    m_pList->setCurrentRow(0);
    OnRowChanged();
    m_pList->setFocus();
}

// Every entry starts hidden at its default width. ShownColumns then overrides the shown flag and
// both widths for what the header displays now, so a hidden column's row offers its default width
// and a shown one offers its on-screen width.
void CChooseColumnsDialog::FillList() {
    for (int index = 0; index < m_columns.GetColumnCount(); ++index) {
        CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(index);
        entry.bShown = false;
        entry.nDialogWidth = entry.nDefaultWidth;
    }
    // The shown columns in display order, at their widths in the header now.
    for (const Ui::tagLAYOUT_RECORD& shown : m_columns.ShownColumns()) {
        CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(shown.nIndex);
        entry.nWidth = entry.nDialogWidth = shown.nWidth;
        entry.bShown = true;
        AddRow(shown.nIndex, true);
    }
    for (int index = 0; index < m_columns.GetColumnCount(); ++index) {
        const CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(index);
        if (!entry.bShown) {
            // A hidden always-shown column still gets a check, so OK puts it back into the view.
            AddRow(index, (entry.wFlags & kColumnAlwaysShown) != 0);
        }
    }
}

// Taking away ItemIsUserCheckable stops the user from unchecking the row. The check state was set
// before that, so the box is still drawn in its set state.
void CChooseColumnsDialog::AddRow(int index, bool checked) {
    const CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(index);
    auto* item = new QListWidgetItem(entry.strTitle);
    item->setData(Qt::UserRole, index);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (entry.wFlags & kColumnAlwaysShown) {
        // Always shown: its check box stays set, and its grey text says so.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    m_pList->addItem(item);
}

// Returns -1 for a row that does not exist, such as current row -1 when nothing is selected.
int CChooseColumnsDialog::IndexOfRow(int row) const {
    const QListWidgetItem* item = m_pList->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Connected to both currentRowChanged and itemChanged; it ignores their arguments and reads the
// current row itself. Setting the text emits textChanged, so OnWidthEdited stores the shown width
// again, which only raises it to the minimum if it was below.
void CChooseColumnsDialog::OnRowChanged() {
    const int row = m_pList->currentRow();
    if (row < 0) {
        return;
    }
    m_pMoveUp->setEnabled(row > 0);
    m_pMoveDown->setEnabled(row < m_pList->count() - 1);
    m_pWidth->setText(QString::number(m_columns.GetColumn(IndexOfRow(row)).nDialogWidth));
}

void CChooseColumnsDialog::OnWidthEdited(const QString& text) {
    const int index = IndexOfRow(m_pList->currentRow());
    if (index < 0) {
        return;
    }
    // The field keeps what was typed; the column gets at least its minimum width.
    CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(index);
    // With a minimum of 40, typing "25" stores 40 while the field still shows 25; an empty field
    // gives 0 and so stores the minimum.
    entry.nDialogWidth = std::max(LeadingNumber(text), entry.nMinWidth);
}

// The blocker keeps takeItem, insertItem and setCurrentRow from calling OnRowChanged while the
// item is out of the list; the handler runs once at the end for the row's new place. For example,
// step -1 on row 2 moves the item to row 1.
void CChooseColumnsDialog::MoveSelectedRow(int step) {
    const int row = m_pList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_pList->count()) {
        return;
    }
    QSignalBlocker blocker(m_pList);
    QListWidgetItem* item = m_pList->takeItem(row);
    m_pList->insertItem(target, item);
    m_pList->setCurrentRow(target);
    m_pList->scrollToItem(item);
    blocker.unblock();
    OnRowChanged();
}

// Two passes. First each entry's bShown and, for checked rows only, nWidth are taken from the
// list, so that InsertViewColumn then shows each column at its edited width; unchecked entries
// keep their old nWidth.
void CChooseColumnsDialog::accept() {
    for (int row = 0; row < m_pList->count(); ++row) {
        CColumnManager::tagCOLUMNDATA& entry = m_columns.GetColumn(IndexOfRow(row));
        entry.bShown = m_pList->item(row)->checkState() == Qt::Checked;
        if (entry.bShown) {
            entry.nWidth = entry.nDialogWidth;
        }
    }
    // The checked columns go into the view left to right in the list's order.
    m_columns.DeleteAllViewColumns();
    int position = 0;
    for (int row = 0; row < m_pList->count(); ++row) {
        if (m_pList->item(row)->checkState() == Qt::Checked) {
            // Positions count only the checked rows (0, 1, 2 and so on), so the header's display
            // order equals the list's order of checked rows.
            m_columns.InsertViewColumn(position++, IndexOfRow(row));
        }
    }
    // The base accept closes the dialog only after the header has been rebuilt.
    QDialog::accept();
}
