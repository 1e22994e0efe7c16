#pragma once

#include <QLineEdit>

// The toolbar's search field: what is typed filters the file view's rows; Escape empties it.
class CFilterField : public QLineEdit {
    Q_OBJECT

public:
    explicit CFilterField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
