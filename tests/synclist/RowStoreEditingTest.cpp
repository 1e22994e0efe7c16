/*
 * Tests of the store's editing commands on lists written in the row notation: NewFolder placement
 * and its name counter, name validation, label editing with sibling-name checks, the rename row,
 * removing rows or folders only, a removal stopped by a pump callback, MoveUp and MoveDown,
 * MoveSubtree and SelectAll. Several tests also check how an edit affects a pending Cut or Copy in
 * the move buffer. Cases are tables run in a loop, each rebuilding the rows and comparing the
 * printed list.
 */
#include "app/StringTable.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

class RowStoreEditingTest : public ::testing::Test {
protected:
    void Rows(const QString& notation) { SetRows(m_store, notation); }
    QString Printed() const { return PrintRows(m_store); }
    // The cast is unchecked, so callers pass only rows that hold folders.
    QString FolderName(int row) const {
        return static_cast<const CFolderAssocData*>(m_store.GetItem(row))->m_strName;
    }
    CRowStore m_store;
};

TEST_F(RowStoreEditingTest, NewFolderInEmptyListAndTheCounter) {
    // The counter is shared across the process and is not reset between tests, so expectations are
    // relative to the value read here.
    const quint32 counter = NewFolderCounter();
    // In an empty list the new folder goes to row 0, selected and focused, and its name uses the
    // current counter value.
    EXPECT_EQ(m_store.NewFolder(), 0);
    EXPECT_EQ(Printed(), u"F:"_qs + NewFolderName(counter) + u"/0*!"_qs);
    m_store.RemoveAllRows();
    m_store.NewFolder();
    m_store.NewFolder();
    // RemoveAllRows leaves the counter alone; each later NewFolder takes the next value.
    EXPECT_EQ(FolderName(0), NewFolderName(counter + 1)) << "nothing resets the counter";
    EXPECT_EQ(FolderName(1), NewFolderName(counter + 2));
    EXPECT_EQ(Printed(), u"F:"_qs + FolderName(0) + u"/0 F:"_qs + FolderName(1) + u"/1*!"_qs);

    // A counter of 0 gives the bare name, and any other value is appended in parentheses. The
    // large value shows the full quint32 range is printed unchanged.
    EXPECT_EQ(NewFolderName(0), u"New Folder"_qs);
    EXPECT_EQ(NewFolderName(1), u"New Folder (1)"_qs);
    EXPECT_EQ(NewFolderName(4000000000u), u"New Folder (4000000000)"_qs);
}

// Each case gives the row index NewFolder must return and the level there; the new folder must
// also be the only selected row and the focused row.
TEST_F(RowStoreEditingTest, NewFolderPlacement) {
    const struct {
        const char16_t* rows;
        int row;
        int level;
    } cases[] = {
        // Focused file at level 2 inside F: the new folder is F's last child.
        {u"F:A/0 F:F/1 f:a/2*! f:b/2 f:c/0", 4, 2},
        // Focused folder: its last child.
        {u"F:A/0*! f:a/1 F:B/1 f:b/2 F:C/0", 4, 1},
        // A selected row without focus, or a focused row without selection: the end.
        {u"F:A/0* f:a/1", 2, 0},
        {u"F:A/0! f:a/1", 2, 0},
        // A focused top-level file: the end of the top level.
        {u"F:A/0 f:a/1 f:top/0*! f:z/0", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        Rows(QString::fromUtf16(c.rows));
        EXPECT_EQ(m_store.NewFolder(), c.row);
        EXPECT_EQ(m_store.GetRowIndent(c.row), c.level);
        EXPECT_EQ(m_store.GetSelectedCount(), 1);
        EXPECT_EQ(m_store.GetFocusedRow(), c.row);
    }
}

// CollectSelection(true) records a Cut and CollectSelection(false) a Copy. NewFolder ends the Cut
// and clears its marks, but the Copy keeps its record and its mark.
TEST_F(RowStoreEditingTest, NewFolderCancelsACutButNotACopy) {
    Rows(u"f:a/0* f:b/0"_qs);
    m_store.CollectSelection(true);
    m_store.NewFolder();
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsRowCut(0));
    EXPECT_FALSE(m_store.GetItem(0)->IsMarked());

    Rows(u"f:a/0* f:b/0"_qs);
    m_store.CollectSelection(false);
    m_store.NewFolder();
    ASSERT_EQ(m_store.GetMoveBuffer().size(), 1u);
    EXPECT_TRUE(m_store.GetItem(0)->IsMarked());
}

// Names made only of whitespace are refused, as are names holding any of the listed characters.
// Leading and trailing spaces, non-ASCII text and ".." are accepted, and a null QString is
// refused.
TEST(RowStoreNameTest, IsValidName) {
    const struct {
        const char16_t* name;
        bool valid;
    } cases[] = {
        {u"Rock", true},  {u"  Rock & Roll  ", true},
        {u"", false},     {u" \t ", false},
        {u"a\\b", false}, {u"a/b", false},
        {u"a:b", false},  {u"a*b", false},
        {u"a?b", false},  {u"a\"b", false},
        {u"a<b", false},  {u"a>b", false},
        {u"a|b", false},  {u"Ünïcødé ♫", true},
        {u"..", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(CRowStore::IsValidName(QString::fromUtf16(c.name)), c.valid);
    }
    EXPECT_FALSE(CRowStore::IsValidName(QString()));
}

// The rows are Top, with Rock, Inner (inside Rock), the file song.mp3 and Pop below it, then Other
// at the top level. Names are trimmed before the check, and only sibling folders count as clashes:
// Rock may take the file's name or its own child's name, while Top may not take Other's.
TEST_F(RowStoreEditingTest, EndLabelEdit) {
    const struct {
        int row;
        const char16_t* text; // null: the user cancelled
        bool accepted;
        unsigned message;
        const char16_t* name;
    } cases[] = {
        {1, u"Live", true, 0, u"Live"},
        {1, u"  Live  ", true, 0, u"Live"},
        // The folder's own name, as it is or in another letter case, is its to keep or change;
        // another sibling's name, in any letter case, is refused.
        {1, u"Rock", true, 0, u"Rock"},
        {1, u" ROCK ", true, 0, u"ROCK"},
        {1, u"Pop", false, App::IDS_NAME_EXISTS, u"Pop"},
        {1, u" pOP ", false, App::IDS_NAME_EXISTS, u"pOP"},
        {4, u"rock", false, App::IDS_NAME_EXISTS, u"rock"},
        {0, u"Other", false, App::IDS_NAME_EXISTS, u"Other"},
        {0, u"top", true, 0, u"top"},
        {1, u"song.mp3", true, 0, u"song.mp3"},
        {1, u"Inner", true, 0, u"Inner"},
        {4, u"Other", true, 0, u"Other"},
        {1, u"a/b", false, App::IDS_INVALID_NAME, nullptr},
        {1, u"   ", false, App::IDS_INVALID_NAME, nullptr},
        {1, nullptr, false, 0, nullptr},
        {3, u"Jazz", false, 0, nullptr},
        {9, u"Jazz", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? QString::fromUtf16(c.text).toStdString() : "(cancelled)");
        Rows(u"F:Top/0 F:Rock/1 F:Inner/2 f:song.mp3/1 F:Pop/1 F:Other/0"_qs);
        const QString before = Printed();
        std::optional<QString> text;
        if (c.text) {
            text = QString::fromUtf16(c.text);
        }
        tagCOMMAND_MESSAGE message;
        // The id is preset to a non-zero value, so the check below shows that EndLabelEdit writes
        // 0 on success or cancel rather than leaving the id untouched.
        message.nStringId = 1;
        EXPECT_EQ(m_store.EndLabelEdit(c.row, text, &message), c.accepted);
        EXPECT_EQ(message.nStringId, c.message);
        if (c.accepted) {
            EXPECT_EQ(FolderName(c.row), QString::fromUtf16(c.name));
        } else {
            EXPECT_EQ(Printed(), before);
        }
        // A name clash reports the trimmed name the user typed as the message argument.
        if (c.message == App::IDS_NAME_EXISTS) {
            EXPECT_EQ(message.strArg1, QString::fromUtf16(c.name));
        }
    }
}

// GetRenameRow returns the focused row only when it is a selected folder; otherwise it returns -1.
// CanEditLabel allows folders and refuses files.
TEST_F(RowStoreEditingTest, RenameRowAndLabelEditingStart) {
    Rows(u"F:A/0*! f:a/1"_qs);
    EXPECT_EQ(m_store.GetRenameRow(), 0);
    EXPECT_TRUE(m_store.CanEditLabel(0));
    EXPECT_FALSE(m_store.CanEditLabel(1));
    Rows(u"F:A/0 f:a/1*!"_qs);
    EXPECT_EQ(m_store.GetRenameRow(), -1);
    Rows(u"F:A/0* f:a/1"_qs);
    EXPECT_EQ(m_store.GetRenameRow(), -1) << "the command edits the focused row only";
}

// RemoveSelectedRows takes each selected row with its whole subtree. RemoveSelectedFolders removes
// only the selected folders and lifts each remaining row by one level per removed folder above it,
// so with A and B both removed f drops two levels to 0. A selected file survives Remove Folder
// with its selection, and with nothing selected both calls still return true.
TEST_F(RowStoreEditingTest, RemoveTakesAFolderWithItsContentsAndKeepContentsLeavesThem) {
    const struct {
        const char16_t* before;
        const char16_t* removed;     // after Remove
        const char16_t* foldersGone; // after Remove Folder, Keep Contents
    } cases[] = {
        {u"F:A/0* F:B/1 f:f/2", u"", u"F:B/0 f:f/1"},
        {u"F:A/0* F:B/1* f:f/2", u"", u"f:f/0"},
        {u"F:A/0* F:B/1* f:f/2*", u"", u"f:f/0*"},
        {u"F:A/0 f:a/1* f:b/1 F:C/0*! f:c/1", u"F:A/0 f:b/1", u"F:A/0 f:a/1* f:b/1 f:c/0"},
        // Contents move up one level in place; rows after the subtree stay as they are.
        {u"F:A/0 F:B/1* f:x/3 f:y/2 f:z/1", u"F:A/0 f:z/1", u"F:A/0 f:x/2 f:y/1 f:z/1"},
        {u"f:top/0* F:A/0 f:a/1", u"F:A/0 f:a/1", u"f:top/0* F:A/0 f:a/1"},
        {u"F:A/0 f:a/1", u"F:A/0 f:a/1", u"F:A/0 f:a/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.before).toStdString());
        Rows(QString::fromUtf16(c.before));
        EXPECT_TRUE(m_store.RemoveSelectedRows());
        EXPECT_EQ(Printed(), QString::fromUtf16(c.removed));
        ExpectCachedStates(m_store);
        Rows(QString::fromUtf16(c.before));
        EXPECT_TRUE(m_store.RemoveSelectedFolders());
        EXPECT_EQ(Printed(), QString::fromUtf16(c.foldersGone));
        ExpectCachedStates(m_store);
    }
}

// The pump runs once per row from the end of the list, and a true result stops the removal there
// with a false return. In the second case A's subtree and e go, leaving only d.
TEST_F(RowStoreEditingTest, RemoveStoppedByEscapeKeepsWhatWasDone) {
    Rows(u"F:A/0* f:a/1* F:B/0* f:b/1* f:c/0*"_qs);
    int pumps = 0;
    // The third pump reports Escape: rows 4 and 3 are gone, rows 0..2 stay.
    EXPECT_FALSE(m_store.RemoveSelectedRows([&] { return ++pumps == 3; }));
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(Printed(), u"F:A/0* f:a/1* F:B/0*"_qs);

    Rows(u"F:A/0* F:B/1 f:b/2 f:c/2 f:d/0 f:e/0*"_qs);
    pumps = 0;
    EXPECT_TRUE(m_store.RemoveSelectedRows([&] { return ++pumps > 6; }));
    EXPECT_EQ(pumps, 6) << "one pump per row, selected or not";
    EXPECT_EQ(Printed(), u"f:d/0"_qs);
}

// The Copy recorded a, but b is the row removed. The removal still empties the buffer first and
// clears a's mark.
TEST_F(RowStoreEditingTest, RemoveEmptiesTheMoveBufferFirst) {
    Rows(u"f:a/0* f:b/0"_qs);
    m_store.CollectSelection(false);
    m_store.SetRowSelected(0, false);
    m_store.SetRowSelected(1, true);
    EXPECT_TRUE(m_store.RemoveSelectedRows());
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.GetItem(0)->IsMarked());
    EXPECT_EQ(Printed(), u"f:a/0"_qs);
}

// The focused row, or the first selected row if none is focused, moves with its subtree past the
// neighbouring sibling subtree at the same level. Levels, selection and focus are kept, and there
// is no move when no such sibling exists, or when nothing is selected.
TEST_F(RowStoreEditingTest, MoveUpAndDown) {
    const struct {
        bool up;
        const char16_t* before;
        const char16_t* after;
        bool moved;
    } cases[] = {
        // Folder B with two children moves above A, levels, selection and focus kept.
        {true, u"F:A/0 f:a/1 F:B/0*! f:b1/1 f:b2/1* f:z/0",
         u"F:B/0*! f:b1/1 f:b2/1* F:A/0 f:a/1 f:z/0", true},
        // A file moves down past a folder with children, at its old level.
        {false, u"f:x/0*! F:A/0 f:a/1 F:B/1 f:b/2 f:z/0", u"F:A/0 f:a/1 F:B/1 f:b/2 f:x/0*! f:z/0",
         true},
        {true, u"F:A/0 f:a1/1*! f:a2/1", u"F:A/0 f:a1/1*! f:a2/1", false},
        {false, u"F:A/0 f:a1/1 f:a2/1*! f:z/0", u"F:A/0 f:a1/1 f:a2/1*! f:z/0", false},
        {true, u"f:a/0*! f:b/0", u"f:a/0*! f:b/0", false},
        // Rows 0..4 selected, row 2 focused: only row 2 moves.
        {true, u"f:a/0* f:b/0* f:c/0*! f:d/0* f:e/0*", u"f:a/0* f:c/0*! f:b/0* f:d/0* f:e/0*",
         true},
        // Without focus the first selected row moves.
        {false, u"f:a/0 f:b/0* f:c/0* f:d/0", u"f:a/0 f:c/0* f:b/0* f:d/0", true},
        {true, u"f:a/0 f:b/0", u"f:a/0 f:b/0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.before).toStdString());
        Rows(QString::fromUtf16(c.before));
        EXPECT_EQ(c.up ? m_store.MoveUp() : m_store.MoveDown(), c.moved);
        EXPECT_EQ(Printed(), QString::fromUtf16(c.after));
        ExpectCachedStates(m_store);
    }
}

// Row 2 lies inside A's subtree (rows 0 to 2), and row 7 is out of range, so both are refused. A
// target past the end, such as 99, moves the subtree to the end.
TEST_F(RowStoreEditingTest, MoveSubtreeRefusesATargetInsideTheSubtree) {
    Rows(u"F:A/0 f:a/1 f:b/1 F:B/0"_qs);
    EXPECT_FALSE(m_store.MoveSubtree(0, 2));
    EXPECT_FALSE(m_store.MoveSubtree(7, 0));
    EXPECT_TRUE(m_store.MoveSubtree(3, 0));
    EXPECT_EQ(Printed(), u"F:B/0 F:A/0 f:a/1 f:b/1"_qs);
    EXPECT_TRUE(m_store.MoveSubtree(0, 99));
    EXPECT_EQ(Printed(), u"F:A/0 f:a/1 f:b/1 F:B/0"_qs);
}

// Moving a row while a Cut is pending empties the buffer and clears the cut mark on the moved row.
TEST_F(RowStoreEditingTest, MoveEmptiesTheMoveBuffer) {
    Rows(u"f:a/0*! f:b/0"_qs);
    m_store.CollectSelection(true);
    EXPECT_TRUE(m_store.MoveDown());
    EXPECT_EQ(Printed(), u"f:b/0 f:a/0*!"_qs);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsCutPending());
    EXPECT_FALSE(m_store.IsRowCut(1));
}

// SelectAll leaves the focus on a, so removing the selection afterwards empties the list.
TEST_F(RowStoreEditingTest, SelectAllKeepsTheFocus) {
    Rows(u"F:A/0 f:a/1! f:b/0"_qs);
    m_store.SelectAll();
    EXPECT_EQ(Printed(), u"F:A/0* f:a/1*! f:b/0*"_qs);
    EXPECT_TRUE(m_store.RemoveSelectedRows());
    EXPECT_EQ(m_store.GetRowCount(), 0);
}

} // namespace
