#pragma once

#include <QDialog>

class CColumnManager;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The Choose Columns dialog: every column of the view's table as a row with a check box, the
// shown ones first in display order, then the hidden ones in table order. The user checks the
// columns to show, orders them with Move Up and Move Down and types the width of the selected
// one. OK puts the checked columns into the view in the list's order; Cancel leaves the view
// as it was. The dialog works on the manager's table, which must outlive it.
class CChooseColumnsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CChooseColumnsDialog(CColumnManager& columns, QWidget* parent = nullptr);

    QListWidget* ColumnList() const { return m_pList; }
    QLineEdit* WidthEdit() const { return m_pWidth; }
    QPushButton* MoveUpButton() const { return m_pMoveUp; }
    QPushButton* MoveDownButton() const { return m_pMoveDown; }

    void accept() override;

private:
    void FillList();
    void AddRow(int index, bool checked);
    // The table index behind row `row`.
    int IndexOfRow(int row) const;
    // Move Up/Down enabling and the width field follow the selected row.
    void OnRowChanged();
    void OnWidthEdited(const QString& text);
    void MoveSelectedRow(int step);

    CColumnManager& m_columns;
    QListWidget* m_pList;
    QLineEdit* m_pWidth;
    QPushButton* m_pMoveUp;
    QPushButton* m_pMoveDown;
};
