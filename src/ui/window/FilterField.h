#pragma once

#include <QLineEdit>

// The toolbar's search field: what is typed filters the file view's rows; Escape empties it and
// hands the focus back (done()).
class CFilterField : public QLineEdit {
    Q_OBJECT

public:
    explicit CFilterField(QWidget* parent = nullptr);

signals:
    // The field took the focus: typing is likely to follow.
    void focused();
    // Escape was pressed: the field is empty, and the focus belongs back in the view.
    void done();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
