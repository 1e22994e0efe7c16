/*
 * Sets up the toolbar's filter field with its hint, clear button and width limits. A bare Escape
 * empties the field and emits done(), and each focus-in emits focused().
 */
#include "ui/window/FilterField.h"

#include "app/StringTable.h"

#include <QKeyEvent>

CFilterField::CFilterField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("filterField"));
    setPlaceholderText(
        App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Filter by name, title, artist or album")));
    setClearButtonEnabled(true);
    // Wide enough for the hint, narrow enough to leave the buttons their room.
    constexpr int kWidth = 260;
    setMaximumWidth(kWidth);
    setMinimumWidth(kWidth / 2);
}

void CFilterField::keyPressEvent(QKeyEvent* event) {
    // Escape with any modifier goes on to QLineEdit. clear() runs first, so textChanged listeners
    // see the empty text before done() is emitted.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        emit done();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CFilterField::focusInEvent(QFocusEvent* event) {
    // The base class runs first, so the field already has the focus when focused() is emitted.
    QLineEdit::focusInEvent(event);
    emit focused();
}
