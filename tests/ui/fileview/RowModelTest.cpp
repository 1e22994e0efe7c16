// The model over the row store, checked by Qt's model tester through every kind of store
// change, and the selection mirror between the store and the view.
#include "ui/fileview/RowModel.h"

#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RowModelTest : public ::testing::Test {
protected:
    RowModelTest() : m_view(m_store, {}) {
        m_view.resize(800, 600);
        m_view.show();
    }

    QItemSelectionModel& Selection() { return *m_view.selectionModel(); }

    // Fails when the view's selection or current row differ from the store's states.
    void ExpectMirrored() {
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            ASSERT_EQ(Selection().isRowSelected(row), m_store.IsRowSelected(row)) << "row " << row;
        }
        const QModelIndex current = Selection().currentIndex();
        EXPECT_EQ(current.isValid() ? current.row() : -1, m_store.GetFocusRow());
    }

    // The point in the viewport of row `row`'s File name cell.
    QPoint RowPoint(int row) {
        return m_view.visualRect(m_view.model()->index(row, kColumnFileName)).center();
    }

    CRowStore m_store;
    CFileView m_view;
};

} // namespace

TEST_F(RowModelTest, EveryStoreChangeKeepsTheModelConsistent) {
    // The tester walks the whole model at every signal: it watches this test's small lists.
    const QAbstractItemModelTester tester(m_view.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    CRecordingBusyHost busy;
    QAbstractItemModel& model = *m_view.model();
    SetRows(m_store, u"F:A/0 f:a.mp3/1 f:b.mp3/1 F:B/0 f:c.mp3/1"_qs);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), kColumnCount);

    m_store.InsertFolderRow(1, u"Inner"_qs, 1);
    m_store.SetRowState(4, kRowStateSelected | kRowStateFocused, true);
    EXPECT_TRUE(m_store.MoveUp());
    m_store.SetRowState(0, kRowStateSelected | kRowStateFocused, true);
    EXPECT_TRUE(m_store.MoveDown());
    m_store.SelectAll();
    m_store.Copy();
    m_store.ClearRowStates(kRowStatesAll);
    m_store.SetRowState(0, kRowStateSelected, true);
    EXPECT_TRUE(m_store.Paste());
    m_store.SetRowState(2, kRowStateSelected, true);
    m_store.RemoveRow(1);
    EXPECT_TRUE(m_store.RemoveSelectedRows());
    m_store.NewFolder();
    ASSERT_TRUE(m_store.EndLabelEdit(m_store.GetFocusedRow(), u"Renamed"_qs));
    ExpectMirrored();
    EXPECT_EQ(model.rowCount(), m_store.GetRowCount());
    m_store.RemoveAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    ExpectMirrored();
}

TEST_F(RowModelTest, CellsComeFromTheItems) {
    const QAbstractItemModelTester tester(m_view.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    SetRows(m_store, u"F:Rock/0 f:song.mp3/1"_qs);
    const QAbstractItemModel& model = *m_view.model();
    EXPECT_EQ(model.data(model.index(0, kColumnFileName)).toString(), u"Rock"_qs);
    EXPECT_EQ(model.data(model.index(1, kColumnFileName)).toString(), u"song.mp3"_qs);
    // A length the reader could not tell is blank.
    EXPECT_EQ(model.data(model.index(1, kColumnLength)).toString(), QString());
    EXPECT_EQ(model.data(model.index(1, kColumnFolder)).toString(), u"/music"_qs);
    EXPECT_EQ(model.data(model.index(1, kColumnFileName), CRowModel::LevelRole).toInt(), 1);
    EXPECT_EQ(model.data(model.index(1, kColumnSize), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // The image is drawn in the File name column only, wherever it stands.
    EXPECT_TRUE(model.data(model.index(0, kColumnFileName), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, kColumnSize), Qt::DecorationRole).isValid());
    // Only a folder's name can be edited.
    EXPECT_TRUE(model.flags(model.index(0, kColumnFileName)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, kColumnFileName)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, kColumnSize)) & Qt::ItemIsEditable);

    // A change of an item's name reaches the view as changed data.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(m_store.EndLabelEdit(0, u"Jazz"_qs));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0, kColumnFileName)).toString(), u"Jazz"_qs);

    m_store.SetRowState(1, kRowStateSelected, true);
    m_store.Cut();
    EXPECT_TRUE(model.data(model.index(1, kColumnTitle), CRowModel::CutRole).toBool());
    m_store.Escape();
    EXPECT_FALSE(model.data(model.index(1, kColumnTitle), CRowModel::CutRole).toBool());
}

TEST_F(RowModelTest, AMissingFileShowsItsOwnImageGreyTextItsNameAndFolderAndATooltip) {
    std::vector<CRowStore::tagROW> rows = ParseRows(u"f:here.mp3/0 f:gone.mp3/0"_qs);
    static_cast<CFileAssocData&>(*rows[1].pItem).m_bMissing = true;
    m_store.ReplaceAllRows(std::move(rows));
    const QAbstractItemModel& model = *m_view.model();
    const auto cell = [&model](int row, int column, int role) {
        return model.data(model.index(row, column), role);
    };
    const QIcon present = cell(0, kColumnFileName, Qt::DecorationRole).value<QIcon>();
    const QIcon missing = cell(1, kColumnFileName, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(missing.isNull());
    EXPECT_NE(missing.cacheKey(), present.cacheKey());
    EXPECT_FALSE(cell(0, kColumnTitle, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(cell(0, kColumnFileName, Qt::ToolTipRole).isValid());
    for (int column = 0; column < kColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cell(1, column, Qt::ForegroundRole).value<QBrush>().color(),
                  m_view.palette().color(QPalette::Disabled, QPalette::Text));
        EXPECT_EQ(cell(1, column, Qt::ToolTipRole).toString(),
                  u"The file is missing: /music/gone.mp3"_qs);
        // Only what the path tells is shown; the file's facts are not known.
        const QString text = cell(1, column, Qt::DisplayRole).toString();
        if (column == kColumnFileName) {
            EXPECT_EQ(text, u"gone.mp3"_qs);
        } else if (column == kColumnFolder) {
            EXPECT_EQ(text, u"/music"_qs);
        } else {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        }
    }
    EXPECT_EQ(cell(0, kColumnBitRate, Qt::DisplayRole).toString(), QString());
}

TEST_F(RowModelTest, StoreStatesReachTheView) {
    SetRows(m_store, u"f:a/0 f:b/0 f:c/0 f:d/0 f:e/0"_qs);
    m_store.SetRowState(2, kRowStateSelected | kRowStateFocused, true);
    ExpectMirrored();
    m_store.SelectAll();
    ExpectMirrored();
    EXPECT_EQ(Selection().selection().size(), 1) << "Select All is one range";
    m_store.SetRowSelected(1, false);
    m_store.SetRowFocused(4, true);
    ExpectMirrored();
    m_store.ClearRowStates(kRowStatesAll);
    ExpectMirrored();
}

TEST_F(RowModelTest, ManyScatteredRowsMirrorBothWays) {
    std::vector<CRowStore::tagROW> rows;
    for (int i = 0; i < 2000; ++i) {
        CRowStore::tagROW row;
        row.pItem = std::make_unique<CFileAssocData>();
        row.nState = i % 3 == 0 ? kRowStateSelected : 0;
        rows.push_back(std::move(row));
    }
    m_store.ReplaceAllRows(std::move(rows));
    ExpectMirrored();
    // Every other row of a block changes at once: far more ranges than one merge takes.
    m_store.SetRangeSelected(100, 1500, true);
    ExpectMirrored();
    for (int row = 0; row < 2000; row += 2) {
        m_store.SetRowSelected(row, false);
    }
    ExpectMirrored();
}

TEST_F(RowModelTest, ClicksAndKeysReachTheStore) {
    SetRows(m_store, u"f:a/0 f:b/0 f:c/0 f:d/0 f:e/0"_qs);
    QWidget* viewport = m_view.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0*! f:c/0 f:d/0 f:e/0"_qs);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, RowPoint(3));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0* f:c/0* f:d/0*! f:e/0"_qs);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, RowPoint(2));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0* f:c/0! f:d/0* f:e/0"_qs);
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0 f:c/0 f:d/0*! f:e/0"_qs);
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_store.GetSelectedCount(), 5);
    ExpectCachedStates(m_store);
    ExpectMirrored();

    // Removing the focused row leaves no focus: the view's own choice of a new current row
    // is not written back into the store.
    m_store.ClearRowStates(kRowStatesAll);
    m_store.SetRowState(3, kRowStateSelected | kRowStateFocused, true);
    m_store.RemoveRow(3);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0 f:c/0 f:e/0"_qs);
    ExpectMirrored();
}
