/*
 * Checks how CRowStore reads a tree from a flat row list in which only each row's level places it:
 * the enclosing folder, the end of a subtree, siblings and lookups by name. It also covers
 * insertion, images, and the selected and focused states. In the notation used by SetRows and
 * PrintRows, "F:" is a folder, "f:" a file, "/n" the level, "*" selected and "!" focused. Rows
 * replaces the fixture store's whole content, so each looped case starts fresh.
 */
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

class RowStoreTreeTest : public ::testing::Test {
protected:
    void Rows(const QString& notation) { SetRows(m_store, notation); }
    CRowStore m_store;
};

// Searching back from g passes over the file f, since only folders count, so both modes give A.
// For a folder row, false gives the row itself and true gives the folder above it, which is -1 at
// level 0. Subtree ends are inclusive: f's subtree ends at g.
TEST_F(RowStoreTreeTest, FileWithSmallerLevelIsPassedOverOnTheWayToTheParent) {
    Rows(u"F:A/0 f:f/1 f:g/2"_qs);
    EXPECT_EQ(m_store.GetFolderRow(2, true), 0);
    EXPECT_EQ(m_store.GetFolderRow(2, false), 0);
    EXPECT_EQ(m_store.GetSubtreeEnd(1), 2);
    EXPECT_EQ(m_store.GetFolderRow(0, false), 0);
    EXPECT_EQ(m_store.GetFolderRow(0, true), -1);
}

TEST_F(RowStoreTreeTest, NoSuchRow) {
    Rows(u"F:A/0 f:a/1"_qs);
    for (int row : {-2, -1, 2, 50}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m_store.GetRowIndent(row), -1);
        EXPECT_EQ(m_store.GetSubtreeEnd(row), -1);
        EXPECT_EQ(m_store.GetFolderRow(row, false), -1);
        EXPECT_EQ(m_store.GetPrevSiblingRow(row), -1);
        EXPECT_EQ(m_store.GetNextSiblingRow(row), -1);
        EXPECT_EQ(m_store.GetItem(row), nullptr);
        EXPECT_EQ(m_store.GetRowImage(row), -1);
    }
    EXPECT_EQ(m_store.GetSubtreeEnd(1), 1) << "a row without deeper rows after it ends itself";
}

TEST_F(RowStoreTreeTest, Siblings) {
    // 0 F:A  1 a1  2 a2  3 F:B  4 F:C  5 c1  6 b2  7 f:top
    Rows(u"F:A/0 f:a1/1 f:a2/1 F:B/0 F:C/1 f:c1/2 f:b2/1 f:top/0"_qs);
    // A sibling is the nearest row at the same level with no shallower row in between. Row 4 (C,
    // level 1) has no previous sibling because B at level 0 comes just before it, and its next
    // sibling is 6, past c1 at level 2.
    const struct {
        int row, prev, next;
    } cases[] = {
        {0, -1, 3}, {1, -1, 2},  {2, 1, -1}, {3, 0, 7},
        {4, -1, 6}, {5, -1, -1}, {6, 4, -1}, {7, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(m_store.GetPrevSiblingRow(c.row), c.prev);
        EXPECT_EQ(m_store.GetNextSiblingRow(c.row), c.next);
    }
    EXPECT_EQ(m_store.GetSubtreeEnd(3), 6);
    EXPECT_EQ(m_store.GetSubtreeEnd(0), 2);
}

// The levels skip here. A's subtree still ends at 3, the last row deeper than 0, and the folder of
// both x and B is A, since the search back passes over the files x and y.
TEST_F(RowStoreTreeTest, LevelJumpsFollowTheSameRules) {
    Rows(u"F:A/0 f:x/2 f:y/1 F:B/3 f:z/0"_qs);
    EXPECT_EQ(m_store.GetSubtreeEnd(0), 3);
    EXPECT_EQ(m_store.GetFolderRow(1, true), 0);
    EXPECT_EQ(m_store.GetPrevSiblingRow(2), -1) << "x is deeper, A is shallower";
    EXPECT_EQ(m_store.GetNextSiblingRow(1), -1);
    EXPECT_EQ(m_store.GetFolderRow(3, true), 0);
    EXPECT_EQ(m_store.GetNextSiblingRow(0), 4);
}

// A parent of -1 means the top level. Case is ignored, but only folders exactly one level below
// the parent count, so Deep, the file named file and B beside A are not found under 0.
TEST_F(RowStoreTreeTest, FolderNameExistsLooksOnlyDirectlyInside) {
    Rows(u"F:A/0 F:Sub/1 F:Deep/2 f:file/1 F:B/0 F:Other/1"_qs);
    const struct {
        int parent;
        const char16_t* name;
        bool exists;
    } cases[] = {
        {-1, u"a", true},    {-1, u"B", true},    {-1, u"sub", false}, {0, u"SUB", true},
        {0, u"deep", false}, {0, u"file", false}, {0, u"B", false},    {0, u"other", false},
        {4, u"Other", true}, {1, u"Deep", true},  {5, u"x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + " in " + std::to_string(c.parent));
        EXPECT_EQ(m_store.FolderNameExists(c.parent, QString::fromUtf16(c.name)), c.exists);
    }
}

// What Play takes from the selection, and where a drag of the selection may not go.
TEST_F(RowStoreTreeTest, SelectedFoldersCoverEverythingInThem) {
    // files is the expected result of GetSelectedFileRows: the selected files plus the files in a
    // selected folder's subtree, in row order, each listed once. insideSelection is a selected
    // folder and the rows of its subtree; a selected file on its own adds nothing, as the fourth
    // case shows.
    const struct {
        const char16_t* rows;
        std::vector<int> files;
        std::vector<int> insideSelection; // rows whose folder is or lies in a selected folder
    } cases[] = {
        {u"F:A/0* f:a1/1 F:B/1 f:b1/2 f:a2/1 f:top/0", {1, 3, 4}, {0, 1, 2, 3, 4}},
        // A selected file inside a selected folder counts once.
        {u"F:A/0* f:a1/1* f:a2/1 f:top/0*", {1, 2, 3}, {0, 1, 2}},
        {u"F:A/0 f:a1/1 F:B/1* f:b1/2 f:a2/1", {3}, {2, 3}},
        {u"f:x/0* F:A/0 f:a1/1*", {0, 2}, {}},
        {u"F:A/0 f:a1/1", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        EXPECT_EQ(m_store.GetSelectedFileRows(), c.files);
        std::vector<int> inside;
        // The loop runs from -1 to the row count, so the out-of-range rows are checked to be false
        // as well.
        for (int row = -1; row <= m_store.GetRowCount(); ++row) {
            if (m_store.IsInSelectedFolder(row)) {
                inside.push_back(row);
            }
        }
        EXPECT_EQ(inside, c.insideSelection);
    }
}

// Returns the first folder that matches in row order, at any depth, ignoring case. An end of -1
// means the last row, and an end past the list is accepted. Starting from 2 passes over the file
// X.
TEST_F(RowStoreTreeTest, FindFolderByNameAtAnyDepthFirstInRowOrder) {
    Rows(u"F:A/0 F:x/1 f:X/1 F:B/0 F:X/1 F:deep/2"_qs);
    EXPECT_EQ(m_store.FindFolderByName(0, -1, u"X"_qs), 1);
    EXPECT_EQ(m_store.FindFolderByName(2, -1, u"x"_qs), 4) << "the file X is no folder";
    EXPECT_EQ(m_store.FindFolderByName(0, 3, u"DEEP"_qs), -1);
    EXPECT_EQ(m_store.FindFolderByName(0, -1, u"DEEP"_qs), 5);
    EXPECT_EQ(m_store.FindFolderByName(4, 99, u"deep"_qs), 5);
    EXPECT_EQ(m_store.FindFolderByName(0, -1, u"missing"_qs), -1);
}

// Positions -1 and 17 both append. After the inserts at 1 and 0 the rows are: new, a, arrow row,
// b, new, new. Row 0 was inserted with false and no image and reports -1; row 3 is b from the
// notation.
TEST_F(RowStoreTreeTest, InsertRowPositionsAndImages) {
    Rows(u"f:a/0 f:b/0"_qs);
    auto file = [] { return std::make_unique<CFileAssocData>(); };
    EXPECT_EQ(m_store.InsertRow(file(), true, -1, -1), 2);
    EXPECT_EQ(m_store.InsertRow(file(), true, -1, 17), 3);
    EXPECT_EQ(m_store.InsertRow(file(), false, kImageArrow, 1), 1);
    EXPECT_EQ(m_store.InsertRow(file(), false, -1, 0), 0);
    EXPECT_EQ(m_store.InsertRow(nullptr, true, -1, 0), -1);
    EXPECT_EQ(m_store.GetRowCount(), 6);

    EXPECT_EQ(m_store.GetRowImage(0), -1) << "inserted without image";
    EXPECT_EQ(m_store.GetRowImage(2), kImageArrow);
    EXPECT_EQ(m_store.GetRowImage(3), kImageFile);
    m_store.SetRowImage(2, -1);
    EXPECT_EQ(m_store.GetRowImage(2), kImageFile) << "back to the kind's image";
    EXPECT_EQ(m_store.GetRowIndent(2), 0);
    EXPECT_FALSE(m_store.IsRowSelected(2));
}

TEST_F(RowStoreTreeTest, InsertFolderRowSetsLevelAndFixedFolderImage) {
    Rows(u"F:A/0 f:a/1"_qs);
    EXPECT_EQ(m_store.InsertFolderRow(1, u"Artist"_qs, 1), 1);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 F:Artist/1 f:a/1"_qs);
    EXPECT_EQ(m_store.GetRowImage(1), kImageFolder);
    m_store.SetRowIndent(1, -4);
    EXPECT_EQ(m_store.GetRowIndent(1), 0) << "levels are never negative";
}

TEST_F(RowStoreTreeTest, ClearRowStatesClearsOnlyTheMask) {
    Rows(u"f:a/0*! f:b/0* f:c/0"_qs);
    m_store.ClearRowStates(kRowStateFocused);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0* f:b/0* f:c/0"_qs);
    EXPECT_EQ(m_store.GetFocusRow(), -1);
    m_store.ClearRowStates(kRowStatesAll);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0 f:c/0"_qs);
    EXPECT_EQ(m_store.GetSelectedCount(), 0);
}

// GetFocusedRow gives the focus row only while that row is selected; GetCurrentRow gives it, or
// else the first selected row. A focused row that is not selected counts for neither.
TEST_F(RowStoreTreeTest, CurrentRowIsFocusedAndSelectedElseFirstSelected) {
    const struct {
        const char16_t* rows;
        int focused, current;
    } cases[] = {
        {u"f:a/0 f:b/0*! f:c/0*", 1, 1},
        {u"f:a/0! f:b/0* f:c/0*", -1, 1},
        {u"f:a/0 f:b/0 f:c/0!", -1, -1},
        {u"f:a/0 f:b/0 f:c/0*", -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        EXPECT_EQ(m_store.GetFocusedRow(), c.focused);
        EXPECT_EQ(m_store.GetCurrentRow(), c.current);
    }
}

// Focusing c takes the focus from a but leaves a selected. Inserting at 0 moves the focus to row
// 3, selecting rows 1 to 3 inclusive selects it, and removing it leaves no focus and two selected
// rows.
TEST_F(RowStoreTreeTest, OneFocusAtMost) {
    Rows(u"f:a/0*! f:b/0 f:c/0"_qs);
    m_store.SetRowFocused(2, true);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0* f:b/0 f:c/0!"_qs);
    m_store.InsertRow(std::make_unique<CFileAssocData>(), true, -1, 0);
    EXPECT_EQ(m_store.GetFocusRow(), 3);
    m_store.SetRangeSelected(1, 3, true);
    EXPECT_EQ(m_store.GetFocusedRow(), 3);
    EXPECT_EQ(m_store.GetSelectedCount(), 3);
    m_store.RemoveRow(3);
    EXPECT_EQ(m_store.GetFocusRow(), -1);
    EXPECT_EQ(m_store.GetSelectedCount(), 2);
}

// Bulk rows keep their "*" marks but take a focus only if the store has none. Into a focused store
// no "!" survives; into an unfocused store only the first one does. The x inserted at 0 loses its
// "!" because c, now at row 3, already holds the focus.
TEST_F(RowStoreTreeTest, BulkRowsTakeAFocusOnlyWhenNoneIsThere) {
    Rows(u"f:a/0! f:b/0"_qs);
    m_store.AppendRows(ParseRows(u"f:c/0*! f:d/0*"_qs));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0! f:b/0 f:c/0* f:d/0*"_qs);
    ExpectCachedStates(m_store);
    Rows(u"f:a/0 f:b/0"_qs);
    m_store.AppendRows(ParseRows(u"f:c/0*! f:d/0*!"_qs));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0 f:c/0*! f:d/0*"_qs);
    ExpectCachedStates(m_store);
    std::vector<CRowStore::tagROW_INSERT> rows;
    rows.push_back({0, std::move(ParseRows(u"f:x/0*!"_qs)[0])});
    m_store.InsertRows(std::move(rows));
    EXPECT_EQ(PrintRows(m_store), u"f:x/0* f:a/0 f:b/0 f:c/0*! f:d/0*"_qs);
    ExpectCachedStates(m_store);
}

} // namespace
