/*
 * Checks each CommandRules predicate against rows set from the row notation, with a copy made
 * first by CollectSelection(false) where a case asks for it. It then checks that the selected
 * folder count and the move-buffer rule follow later changes.
 */
#include "synclist/CommandEnabling.h"
#include "synclist/RowStore.h"

#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRulesTest, EachRuleAnswersFromTheRows) {
    const struct {
        const char16_t* rows;
        bool copy; // Copy the selection before asking
        bool selection, buffer, file, folder, rows_, selectedFolder;
    } cases[] = {
        {u"", false, false, false, false, false, false, false},
        {u"F:A/0 f:a/1", false, false, false, false, false, true, false},
        {u"F:A/0* f:a/1", false, true, false, false, true, true, true},
        {u"F:A/0* f:a/1*!", false, true, false, true, false, true, true},
        {u"F:A/0*! f:a/1*", true, true, true, false, true, true, true},
        // Focus without selection does not make a current row.
        {u"F:A/0! f:a/1*", false, true, false, true, false, true, false},
        // A selected folder that is not the current row still counts.
        {u"f:x/0*! F:A/0 F:B/1* f:b/2", false, true, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        CRowStore store;
        SetRows(store, QString::fromUtf16(c.rows));
        // A copy fills the move buffer, which is what makes HasMoveBuffer true in that case only.
        if (c.copy) {
            store.CollectSelection(false);
        }
        EXPECT_TRUE(CommandRules::Always(store));
        EXPECT_EQ(CommandRules::HasSelection(store), c.selection);
        EXPECT_EQ(CommandRules::HasMoveBuffer(store), c.buffer);
        EXPECT_EQ(CommandRules::IsCurrentFile(store), c.file);
        EXPECT_EQ(CommandRules::IsCurrentFolder(store), c.folder);
        EXPECT_EQ(CommandRules::HasRows(store), c.rows_);
        EXPECT_EQ(CommandRules::HasSelectedFolder(store), c.selectedFolder);
    }
    // The count follows the selection as it changes.
    CRowStore store;
    SetRows(store, u"F:A/0 f:a/1 F:B/0"_qs);
    // Rows 0 to 2 inclusive are selected, and two of them, A and B, are folders, so the count is
    // 2. Deselecting A leaves B, and deselecting B leaves none.
    store.SetRangeSelected(0, 2, true);
    EXPECT_EQ(store.GetSelectedFolderCount(), 2);
    store.SetRowSelected(0, false);
    EXPECT_TRUE(CommandRules::HasSelectedFolder(store));
    store.SetRowSelected(2, false);
    EXPECT_FALSE(CommandRules::HasSelectedFolder(store));
}

TEST(CommandRulesTest, PasteFollowsTheBuffer) {
    CRowStore store;
    SetRows(store, u"f:a/0* F:B/0"_qs);
    store.CollectSelection(true);
    EXPECT_TRUE(CommandRules::HasMoveBuffer(store));
    // Escape drops the pending cut and its buffer. A second cut, then pasted at row 1, empties the
    // buffer too.
    store.Escape();
    EXPECT_FALSE(CommandRules::HasMoveBuffer(store));
    store.CollectSelection(true);
    store.PasteMoveBuffer(1, false);
    EXPECT_FALSE(CommandRules::HasMoveBuffer(store)) << "a pasted Cut is over";
}

} // namespace
