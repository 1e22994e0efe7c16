#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

TEST(RowStoreReorderTest, RowsKeepTheirItemsStatesAndTheCopyBuffer) {
    CRowStore store;
    SetRows(store, u"F:A/0 f:b.mp3/1* f:a.mp3/1*! F:B/0"_qs);
    const CAssocData* b = store.GetItem(1);
    store.CollectSelection(false); // Copy
    ASSERT_EQ(store.GetMoveBuffer().size(), 2u);

    ASSERT_TRUE(store.ReorderRows({0, 2, 1, 3}));
    EXPECT_EQ(PrintRows(store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1* F:B/0"_qs);
    EXPECT_EQ(store.GetItem(2), b) << "the item itself moves, it is not copied";
    ExpectCachedStates(store);
    ASSERT_EQ(store.GetMoveBuffer().size(), 2u) << "a pending Copy survives";
    for (const auto& record : store.GetMoveBuffer())
        EXPECT_EQ(store.GetItem(record.nRow), record.pItem);

    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1, 2}, std::vector<int>{0, 0, 1, 2}, std::vector<int>{0, 1, 2, 4}}) {
        EXPECT_FALSE(store.ReorderRows(bad));
        EXPECT_EQ(PrintRows(store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1* F:B/0"_qs);
    }
}

// The records of a pending Cut follow a reorder as well; its Paste then moves the same items, in
// the order in which they were cut.
TEST(RowStoreReorderTest, ACutPastesItsOwnItemsAfterAReorder) {
    CRowStore store;
    SetRows(store, u"f:a.mp3/0* f:b.mp3/0* F:B/0"_qs);
    const CAssocData* a = store.GetItem(0);
    const CAssocData* b = store.GetItem(1);
    store.Cut();
    ASSERT_TRUE(store.ReorderRows({1, 0, 2}));

    ASSERT_TRUE(store.PasteMoveBuffer(-1, false));
    EXPECT_EQ(PrintRows(store), u"F:B/0 f:a.mp3/0* f:b.mp3/0*"_qs);
    EXPECT_EQ(store.GetItem(1), a);
    EXPECT_EQ(store.GetItem(2), b);
    ExpectCachedStates(store);
}
