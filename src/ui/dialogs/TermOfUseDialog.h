#pragma once

#include <QDialog>

class QPlainTextEdit;

// The Term of Use dialog: the program's terms of use in a read-only box that scrolls, and OK.
// The box is out of the tab order, so the focus starts on OK and the notice is not selected.
class CTermOfUseDialog : public QDialog {
    Q_OBJECT

public:
    explicit CTermOfUseDialog(QWidget* parent = nullptr);

    QPlainTextEdit* Notice() const { return m_pNotice; }
    // The notice that the dialog shows.
    static QString NoticeText();

private:
    QPlainTextEdit* m_pNotice;
};
