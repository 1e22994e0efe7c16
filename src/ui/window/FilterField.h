#pragma once

#include <QLineEdit>

// The toolbar's search field: what is typed filters the file view's rows; Escape empties it.
class CFilterField : public QLineEdit {
    Q_OBJECT

public:
    explicit CFilterField(QWidget* parent = nullptr);

signals:
    // The field took the focus: typing is likely to follow.
    void focused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
