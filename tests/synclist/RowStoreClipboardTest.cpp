/*
 * Tests of the store's clipboard: Cut and Copy record the selected rows into a move buffer, and
 * Paste or PasteMoveBuffer places those records relative to a target row, either as a paste or as
 * a drop. Each case builds rows from a compact notation and compares the printed list. In that
 * notation F is a folder and f is a file, followed by the name and the level after the slash, then
 * * for selected, ! for focused and ~ for cut. The fixture's Paste also checks the message id and
 * that the cached row states still agree with the rows.
 */
#include "app/StringTable.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

// A file item whose copy cannot be made.
class CUncopyableFile : public CFileAssocData {
public:
    // Returning null from Clone makes any Paste of a Copy that holds this item fail when it
    // reaches it.
    std::unique_ptr<CAssocData> Clone() const override { return nullptr; }
};

class RowStoreClipboardTest : public ::testing::Test {
protected:
    void Rows(const QString& notation) { SetRows(m_store, notation); }
    QString Printed() const { return PrintRows(m_store); }
    // Clears selection and focus on every row, then sets both on one row, so a following Paste
    // targets exactly that row.
    void SelectOnly(int row) {
        m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
        m_store.SetRowState(row, kRowStateSelected | kRowStateFocused, true);
    }
    // An expectedMessage of 0 means the paste must leave no message. The cached-state check runs
    // after every paste, whether it succeeds or is refused.
    bool Paste(unsigned expectedMessage = 0) {
        tagCOMMAND_MESSAGE message;
        const bool pasted = m_store.Paste(&message);
        EXPECT_EQ(message.nStringId, expectedMessage);
        ExpectCachedStates(m_store);
        return pasted;
    }
    CRowStore m_store;
};

TEST_F(RowStoreClipboardTest, CopyFolderAndPasteBeforeATopLevelFile) {
    // Only folder A is selected, yet its children a1 and a2 are recorded with it, which gives
    // three records.
    Rows(u"F:A/0* f:a1/1 f:a2/1 f:top/0"_qs);
    m_store.Copy();
    SelectOnly(3);
    EXPECT_TRUE(Paste());
    // The copies go before the top-level file at row 3, keep their levels and take the selection;
    // the originals lose theirs.
    EXPECT_EQ(Printed(), u"F:A/0 f:a1/1 f:a2/1 F:A/0* f:a1/1* f:a2/1* f:top/0"_qs);
    EXPECT_NE(m_store.GetItem(3), m_store.GetItem(0)) << "a copy, not the item";
    // A Copy keeps its originals marked while they stay in the buffer; the fresh copies are never
    // marked.
    EXPECT_FALSE(m_store.GetItem(3)->IsMarked());
    EXPECT_TRUE(m_store.GetItem(0)->IsMarked());
    EXPECT_EQ(m_store.GetMoveBuffer().size(), 3u) << "a Copy stays in the buffer";
}

TEST_F(RowStoreClipboardTest, CopyPastePasteGivesIndependentCopies) {
    Rows(u"f:x/0* F:B/0"_qs);
    m_store.Copy();
    SelectOnly(1);
    Paste();
    SelectOnly(1);
    Paste();
    // Both pastes target B, so each new copy becomes B's first child, and the later one ends up
    // above the earlier one.
    EXPECT_EQ(Printed(), u"f:x/0 F:B/0 f:x/1* f:x/1"_qs);
    EXPECT_NE(m_store.GetItem(2), m_store.GetItem(3));
    // A copy can at once be cut; pasting it is not refused because of the Copy's marks.
    SelectOnly(3);
    // Row 3 is a pasted copy, so it is unmarked; cutting it and pasting onto the top-level file at
    // row 0 puts it before that file.
    m_store.Cut();
    SelectOnly(0);
    EXPECT_TRUE(Paste());
    EXPECT_EQ(Printed(), u"f:x/0* f:x/0 F:B/0 f:x/1"_qs);
}

TEST_F(RowStoreClipboardTest, PasteIntoTheCutIsRefused) {
    // Targets 0, 1 and 2 are A itself and rows inside A's subtree, so every one of them is refused
    // and leaves the list, the pending cut and the three records unchanged.
    for (int target : {0, 1, 2}) {
        SCOPED_TRACE(target);
        Rows(u"F:A/0* F:B/1 f:b/2 f:z/0"_qs);
        m_store.Cut();
        SelectOnly(target);
        const QString before = Printed();
        EXPECT_FALSE(Paste(App::IDS_CANNOT_PASTE_IN_CUT));
        EXPECT_EQ(Printed(), before);
        EXPECT_TRUE(m_store.IsCutPending());
        EXPECT_EQ(m_store.GetMoveBuffer().size(), 3u);
    }
}

TEST_F(RowStoreClipboardTest, CopyAFolderOntoItselfMakesItsFirstChild) {
    // A is both selected and focused, so the paste targets A itself: the copy becomes A's first
    // child at level 1 and its child moves to level 2.
    Rows(u"F:A/0*! f:a/1"_qs);
    m_store.Copy();
    EXPECT_TRUE(Paste());
    EXPECT_EQ(Printed(), u"F:A/0 F:A/1* f:a/2* f:a/1"_qs);
}

TEST_F(RowStoreClipboardTest, ASelectedChildIsRecordedOnceWithItsFolder) {
    // b is selected inside the selected A, but it is recorded only once, as part of A's subtree.
    // nLevel keeps each record's original level.
    Rows(u"F:A/0* f:b/1* f:c/1 F:D/0 f:d/1*"_qs);
    m_store.Cut();
    const auto& buffer = m_store.GetMoveBuffer();
    ASSERT_EQ(buffer.size(), 4u);
    const int rows[] = {0, 1, 2, 4};
    for (size_t i = 0; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i].nRow, rows[i]);
        EXPECT_EQ(buffer[i].pItem, m_store.GetItem(rows[i]));
        EXPECT_EQ(buffer[i].nLevel, rows[i] == 1 || rows[i] == 2 ? 1 : 0);
    }
    // Cutting adds ~ to every recorded row and leaves the selection as it was.
    EXPECT_EQ(Printed(), u"F:A/0*~ f:b/1*~ f:c/1~ F:D/0 f:d/1*~"_qs);
}

TEST_F(RowStoreClipboardTest, CutAndPasteIntoADeeperFolder) {
    // F is a level-1 folder, so the pasted A becomes F's first child at level 2 and a goes to
    // level 3. Rows above F move up once A leaves.
    Rows(u"F:A/0* f:a/1 F:G/0 F:F/1 f:f/2"_qs);
    m_store.Cut();
    const CAssocData* moved = m_store.GetItem(0);
    SelectOnly(3);
    EXPECT_TRUE(Paste());
    EXPECT_EQ(Printed(), u"F:G/0 F:F/1 F:A/2* f:a/3* f:f/2"_qs);
    // A pasted Cut moves the same pointer, clears its mark and empties the buffer.
    EXPECT_EQ(m_store.GetItem(2), moved) << "a Cut moves the item itself";
    EXPECT_FALSE(moved->IsMarked());
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsCutPending());
}

TEST_F(RowStoreClipboardTest, PastePlacement) {
    const struct {
        const char16_t* rows; // the row to cut is selected, the target focused
        const char16_t* after;
    } cases[] = {
        // Onto a file inside a folder: the folder's first children.
        {u"f:x/0* F:A/0 f:a/1 f:b/1!", u"F:A/0 f:x/1* f:a/1 f:b/1"},
        // Onto a top-level file below the cut rows: before that file.
        {u"f:x/0* f:y/0* f:z/0!", u"f:x/0* f:y/0* f:z/0"},
        {u"f:x/0* f:y/0 f:z/0!", u"f:y/0 f:x/0* f:z/0"},
        // Onto a top-level file above: before it.
        {u"f:z/0! f:x/0*", u"f:x/0* f:z/0"},
        // Onto a folder below: its first child.
        {u"F:A/0* f:a/1 F:B/0! f:b/1", u"F:B/0 F:A/1* f:a/2* f:b/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        // The focus row is read before the Cut, as an index into the list as it stands before the
        // paste.
        const int target = m_store.GetFocusRow();
        m_store.Cut();
        // Selection and focus are cleared before the paste, so the * in each expected list comes
        // from the paste itself.
        m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
        EXPECT_TRUE(m_store.PasteMoveBuffer(target, false));
        EXPECT_EQ(Printed(), QString::fromUtf16(c.after));
    }
}

// A target of -1 sends the rows to the end at level 0, so a leaves folder A and becomes a
// top-level row.
TEST_F(RowStoreClipboardTest, PasteWithoutRowGoesToTheEnd) {
    Rows(u"F:A/0 f:a/1* F:B/0"_qs);
    m_store.Cut();
    m_store.ClearRowStates(kRowStateSelected);
    EXPECT_TRUE(m_store.PasteMoveBuffer(-1, false));
    EXPECT_EQ(Printed(), u"F:A/0 F:B/0 f:a/0*"_qs);
}

// With the drop flag set, the target index counts rows before the move. Dropped rows land before
// the target at its level, so in the first case a and b go before f2 at level 2. A target equal to
// the row count or -1 means the end of the top level.
TEST_F(RowStoreClipboardTest, DropPlacement) {
    const struct {
        const char16_t* rows;
        int drop;
        const char16_t* after;
    } cases[] = {
        // Two files from different folders dropped onto a row inside F at level 2.
        {u"F:A/0 f:a/1* F:B/0 F:F/1 f:f1/2 f:f2/2 f:b/1*", 5,
         u"F:A/0 F:B/0 F:F/1 f:f1/2 f:a/2* f:b/2* f:f2/2"},
        // After the last row: the end of the top level.
        {u"F:A/0 f:a/1* f:b/1", 3, u"F:A/0 f:b/1 f:a/0*"},
        {u"F:A/0 f:a/1* f:b/1", -1, u"F:A/0 f:b/1 f:a/0*"},
        // Back onto its own place: it stays there, selected, without focus.
        {u"F:A/0 f:a/1*! f:b/1", 1, u"F:A/0 f:a/1* f:b/1"},
        {u"F:A/0 f:a/1*! f:b/1", 2, u"F:A/0 f:a/1* f:b/1"},
        // A folder goes with its contents, also onto its own place or just after itself.
        {u"F:A/0* f:a/1 F:B/0 F:C/1 f:c/2 f:top/0", 4, u"F:B/0 F:C/1 F:A/2* f:a/3* f:c/2 f:top/0"},
        {u"F:A/0* f:a/1 f:z/0", 0, u"F:A/0* f:a/1* f:z/0"},
        {u"F:A/0* f:a/1 f:z/0", 2, u"F:A/0* f:a/1* f:z/0"},
    };
    for (const auto& c : cases) {
        // The trace names both the notation and the drop row, so a failing case can be found in
        // the table.
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString() + " at " + std::to_string(c.drop));
        Rows(QString::fromUtf16(c.rows));
        m_store.Cut();
        EXPECT_TRUE(m_store.PasteMoveBuffer(c.drop, true));
        EXPECT_EQ(Printed(), QString::fromUtf16(c.after));
        EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    }
}

// Rows 1 and 2 lie inside the cut folder A, so a drop there is refused with a message and leaves
// the list unchanged.
TEST_F(RowStoreClipboardTest, ADropInsideTheCutFolderIsRefused) {
    for (int target : {1, 2}) {
        SCOPED_TRACE(target);
        Rows(u"F:A/0* F:B/1 f:b/2 f:z/0"_qs);
        m_store.Cut();
        const QString before = Printed();
        tagCOMMAND_MESSAGE message;
        EXPECT_FALSE(m_store.PasteMoveBuffer(target, true, &message));
        EXPECT_EQ(message.nStringId, App::IDS_CANNOT_PASTE_IN_CUT);
        EXPECT_EQ(Printed(), before);
    }
}

// Escape keeps the selection but empties the buffer, ends the pending cut and clears the marks, so
// a later PasteMoveBuffer returns false.
TEST_F(RowStoreClipboardTest, EscapeAndOtherEmptyingsClearTheCut) {
    Rows(u"F:A/0* f:a/1 f:z/0"_qs);
    m_store.Cut();
    m_store.Escape();
    EXPECT_EQ(Printed(), u"F:A/0* f:a/1 f:z/0"_qs);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsCutPending());
    EXPECT_FALSE(m_store.GetItem(0)->IsMarked());
    EXPECT_FALSE(m_store.PasteMoveBuffer(2, false));
    EXPECT_EQ(Printed(), u"F:A/0* f:a/1 f:z/0"_qs);
}

// A Copy taken while a Cut is pending drops the cut's records and marks. A second Cut replaces the
// first one, so only z carries ~.
TEST_F(RowStoreClipboardTest, ANewCutOrCopyLeavesNoStaleCutMarks) {
    Rows(u"F:A/0* f:a/1 f:z/0"_qs);
    m_store.Cut();
    SelectOnly(2);
    m_store.Copy();
    EXPECT_EQ(Printed(), u"F:A/0 f:a/1 f:z/0*!"_qs);
    EXPECT_FALSE(m_store.GetItem(0)->IsMarked());
    SelectOnly(0);
    m_store.Cut();
    SelectOnly(2);
    m_store.Cut();
    EXPECT_EQ(Printed(), u"F:A/0 f:a/1 f:z/0*!~"_qs);
}

// ParseRows builds the rows directly, so row 1 can be swapped for the uncopyable file and given
// the name b before the store takes ownership.
TEST_F(RowStoreClipboardTest, ACopyThatCannotBeMadeStopsThePaste) {
    std::vector<CRowStore::tagROW> rows = ParseRows(u"f:a/0* f:c/0* F:T/0"_qs);
    rows[1].pItem = std::make_unique<CUncopyableFile>();
    static_cast<CFileAssocData*>(rows[1].pItem.get())->m_strName = u"b"_qs;
    m_store.ReplaceAllRows(std::move(rows));
    m_store.Copy();
    SelectOnly(2);
    EXPECT_FALSE(Paste(App::IDS_FAILED_TO_COPY));
    // a's copy is inserted as T's first child before b's Clone fails. That copy stays in place,
    // the paste returns false and reports IDS_FAILED_TO_COPY, and both records remain.
    EXPECT_EQ(Printed(), u"f:a/0 f:b/0 F:T/0 f:a/1*"_qs);
    EXPECT_EQ(m_store.GetMoveBuffer().size(), 2u) << "the Copy stays";
}

// With nothing cut or copied, Paste returns false, reports no message and leaves the single row
// untouched.
TEST_F(RowStoreClipboardTest, EmptyBufferPastesNothing) {
    Rows(u"f:a/0*!"_qs);
    EXPECT_FALSE(Paste());
    EXPECT_EQ(Printed(), u"f:a/0*!"_qs);
}

// Inserting a row while a cut is pending empties the buffer, so no row is left showing as cut.
TEST_F(RowStoreClipboardTest, RowChangesWhileACutIsPendingEmptyItFirst) {
    Rows(u"f:a/0* f:b/0"_qs);
    m_store.Cut();
    m_store.InsertRow(std::make_unique<CFileAssocData>(), true, -1, 0);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsRowCut(1));

    Rows(u"f:a/0* f:b/0"_qs);
    m_store.Copy();
    // Removing a row while a Copy is pending also empties the buffer, which stops a record from
    // pointing at a deleted item.
    m_store.RemoveRow(0);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty()) << "no record may outlive its item";
}

} // namespace
