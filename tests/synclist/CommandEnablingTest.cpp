#include "synclist/CommandEnabling.h"
#include "synclist/RowStore.h"

#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRulesTest, EachRuleAnswersFromTheRows) {
    const struct {
        const char16_t* rows;
        bool copy; // Copy the selection before asking
        bool selection, buffer, file, folder, rows_;
    } cases[] = {
        {u"", false, false, false, false, false, false},
        {u"F:A/0 f:a/1", false, false, false, false, false, true},
        {u"F:A/0* f:a/1", false, true, false, false, true, true},
        {u"F:A/0* f:a/1*!", false, true, false, true, false, true},
        {u"F:A/0*! f:a/1*", true, true, true, false, true, true},
        // Focus without selection does not make a current row.
        {u"F:A/0! f:a/1*", false, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        CRowStore store;
        SetRows(store, QString::fromUtf16(c.rows));
        if (c.copy) {
            store.CollectSelection(false);
        }
        EXPECT_TRUE(CommandRules::Always(store));
        EXPECT_EQ(CommandRules::HasSelection(store), c.selection);
        EXPECT_EQ(CommandRules::HasMoveBuffer(store), c.buffer);
        EXPECT_EQ(CommandRules::IsCurrentFile(store), c.file);
        EXPECT_EQ(CommandRules::IsCurrentFolder(store), c.folder);
        EXPECT_EQ(CommandRules::HasRows(store), c.rows_);
    }
}

TEST(CommandRulesTest, PasteFollowsTheBuffer) {
    CRowStore store;
    SetRows(store, u"f:a/0* F:B/0"_qs);
    store.CollectSelection(true);
    EXPECT_TRUE(CommandRules::HasMoveBuffer(store));
    store.Escape();
    EXPECT_FALSE(CommandRules::HasMoveBuffer(store));
    store.CollectSelection(true);
    store.PasteMoveBuffer(1, false);
    EXPECT_FALSE(CommandRules::HasMoveBuffer(store)) << "a pasted Cut is over";
}

} // namespace
