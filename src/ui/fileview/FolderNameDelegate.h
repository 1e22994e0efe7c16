#pragma once

#include "synclist/RowStore.h"

#include <QStyledItemDelegate>

// The delegate of the file view's cells. It draws the File name column with the row's image
// indented by its level (16 pixels a level, after the slot of a folder's arrow), wherever that
// column stands, dims the rows that carry the cut mark, and edits folder names: editing starts only
// on a folder's name, and the store decides at its end whether the new name is taken
// (CRowStore::EndLabelEdit). A refusal is kept until the editor has closed; the view then calls
// ShowRefusal, so the message box never opens while the editor still holds the focus.
class CFolderNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kIndentWidth = 16;

    explicit CFolderNameDelegate(CRowStore& store, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Shows message 129 or 130 when the last edit was refused for its name.
    void ShowRefusal();

    // The pixels that the File name column of `index`'s row is indented by, at most `width`.
    static int IndentOf(const QModelIndex& index, int width);
    // Where a folder's arrow stands in a File name cell `cell` indented by `indent` pixels: the
    // last slot of the indent, just before the image.
    static QRect ArrowRect(const QRect& cell, int indent);

protected:
    // Escape in the editor also gives up a pending Cut or Copy.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void InitCellOption(QStyleOptionViewItem& option, const QModelIndex& index) const;
    void DrawArrow(QPainter* painter, const QStyleOptionViewItem& cell, const QModelIndex& index,
                   int indent) const;

    CRowStore& m_store;
    mutable tagCOMMAND_MESSAGE m_refusal;
};
