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

// The records of a pending Cut follow a reorder as well, in the rows' new order: its Paste then
// moves the same items in the order the list shows them, a folder's rows included, which is
// what the undo step of the Paste records (a Paste in the order of the Cut left a step that no
// longer matched the list).
TEST(RowStoreReorderTest, ACutPastesItsOwnItemsAfterAReorderInTheirNewOrder) {
    CRowStore store;
    SetRows(store, u"F:A/0* f:a1.mp3/1 f:a2.mp3/1 f:b.mp3/0* F:B/0"_qs);
    const CAssocData* a2 = store.GetItem(2);
    const CAssocData* b = store.GetItem(3);
    store.Cut();
    // A sort by name, descending: b, then A with a2 before a1, then B.
    ASSERT_TRUE(store.ReorderRows({3, 0, 2, 1, 4}));
    for (size_t i = 1; i < store.GetMoveBuffer().size(); ++i)
        EXPECT_LT(store.GetMoveBuffer()[i - 1].nRow, store.GetMoveBuffer()[i].nRow);

    ASSERT_TRUE(store.PasteMoveBuffer(-1, false));
    EXPECT_EQ(PrintRows(store), u"F:B/0 f:b.mp3/0* F:A/0* f:a2.mp3/1* f:a1.mp3/1*"_qs);
    EXPECT_EQ(store.GetItem(1), b);
    EXPECT_EQ(store.GetItem(3), a2);
    ExpectCachedStates(store);
}
