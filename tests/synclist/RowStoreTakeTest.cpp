// Taking rows out and giving them back, the row store's half of undo and redo.
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kList = "F:A/0 f:a1/1 F:B/1 f:b1/2 f:a2/1 F:C/0 f:c1/1 f:top/0";

class CResetCounter : public CRowStoreObserver {
public:
    void OnAboutToReset() override { ++m_nResets; }
    void OnRowsChanged(int, int) override { ++m_nOther; }
    void OnRowsInserted(int, int) override { ++m_nOther; }
    void OnRowsRemoved(int, int) override { ++m_nOther; }
    int m_nResets = 0;
    int m_nOther = 0;
};

// Rows taken at any places come back to the same places; the given rows are then the only
// selected ones, the first focused. Each call tells observers once.
TEST(RowStoreTakeTest, TakenRowsComeBackWhereTheyWere) {
    const std::vector<std::vector<int>> arrCases = {{0},       {7},    {0, 1, 2},
                                                    {1, 3, 6}, {0, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    for (const std::vector<int>& rows : arrCases) {
        SCOPED_TRACE(::testing::PrintToString(rows));
        CRowStore store;
        SetRows(store, QString::fromUtf8(kList));
        store.SetRowSelected(4, true);
        store.Copy();
        const CAssocData* firstItem = store.GetItem(rows.front());
        CResetCounter counter;
        store.AddObserver(&counter);
        std::vector<CRowStore::tagROW> taken;
        ASSERT_TRUE(store.TakeRows(rows, taken));
        EXPECT_EQ(store.GetRowCount(), 8 - static_cast<int>(rows.size()));
        EXPECT_TRUE(store.GetMoveBuffer().empty());
        ASSERT_TRUE(store.GiveRows(rows, std::move(taken)));
        EXPECT_EQ(counter.m_nResets, 2);
        EXPECT_EQ(counter.m_nOther, 0);
        store.RemoveObserver(&counter);
        EXPECT_EQ(store.GetItem(rows.front()), firstItem);
        EXPECT_EQ(store.GetSelectedCount(), static_cast<int>(rows.size()));
        EXPECT_EQ(store.GetFocusRow(), rows.front());
        store.ClearRowStates(kRowStatesAll);
        EXPECT_EQ(PrintRows(store), QString::fromUtf8(kList));
        ExpectCachedStates(store);
    }
}

TEST(RowStoreTakeTest, BadRowListsChangeNothing) {
    CRowStore store;
    SetRows(store, QString::fromUtf8(kList));
    std::vector<CRowStore::tagROW> taken;
    for (const std::vector<int>& rows : std::vector<std::vector<int>>{{-1}, {8}, {2, 1}, {3, 3}}) {
        EXPECT_FALSE(store.TakeRows(rows, taken));
        EXPECT_FALSE(store.GiveRows(rows, {}));
    }
    ASSERT_TRUE(store.TakeRows({7}, taken));
    std::vector<CRowStore::tagROW> two;
    two.push_back(std::move(taken.front()));
    EXPECT_FALSE(store.GiveRows({8}, std::move(two)));
    std::vector<CRowStore::tagROW_LEVEL> levels{{3, 0}, {9, 0}};
    EXPECT_FALSE(store.SwapRowLevels(levels));
    EXPECT_EQ(PrintRows(store), u"F:A/0 f:a1/1 F:B/1 f:b1/2 f:a2/1 F:C/0 f:c1/1"_qs);
}

// An undo step asks first whether both halves fit: the rows it takes in the list as it is, the rows
// it gives in the list as it will be.
TEST(RowStoreTakeTest, FitsTakeAndGiveAsksForBothHalves) {
    CRowStore store;
    SetRows(store, QString::fromUtf8(kList));
    const struct {
        std::vector<int> take;
        std::vector<int> give;
        bool fits;
    } cases[] = {
        {{}, {}, true},       {{7}, {7}, true},  {{0, 7}, {0, 6}, true}, {{}, {8}, true},
        {{0, 7}, {7}, false}, {{}, {9}, false},  {{8}, {}, false},       {{2, 1}, {}, false},
        {{}, {3, 3}, false},  {{-1}, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.FitsTakeAndGive(c.take, c.give), c.fits)
            << ::testing::PrintToString(c.take) << " " << ::testing::PrintToString(c.give);
    }
    EXPECT_EQ(PrintRows(store), QString::fromUtf8(kList));
}

// What Remove hands over is enough to put the list back as it was, levels included, also for
// a Remove stopped part-way.
TEST(RowStoreTakeTest, RemovedRowsAndLevelsGoBack) {
    for (const auto& [stopAfter, foldersOnly] :
         {std::pair{-1, false}, {3, false}, {-1, true}, {3, true}}) {
        SCOPED_TRACE(std::to_string(stopAfter) + (foldersOnly ? " folders only" : ""));
        CRowStore store;
        SetRows(store, u"F:A/0* f:a1/1 F:B/1* f:b1/2 f:b2/2 f:a2/1 F:C/0 f:c1/1* f:top/0*"_qs);
        store.ClearRowStates(kRowStatesAll);
        for (const int row : {0, 2, 7, 8}) {
            store.SetRowSelected(row, true);
        }
        int pumps = 0;
        CRowStore::tagREMOVED_ROWS removed;
        const auto pump = [&] { return stopAfter >= 0 && pumps++ == stopAfter; };
        if (foldersOnly) {
            store.RemoveSelectedFolders(pump, &removed);
        } else {
            store.RemoveSelectedRows(pump, &removed);
        }
        std::vector<CRowStore::tagROW_LEVEL> levels = removed.arrLevels;
        ASSERT_TRUE(store.GiveRows(removed.arrRows, std::move(removed.arrTaken)));
        ASSERT_TRUE(store.SwapRowLevels(levels));
        store.ClearRowStates(kRowStatesAll);
        EXPECT_EQ(PrintRows(store),
                  u"F:A/0 f:a1/1 F:B/1 f:b1/2 f:b2/2 f:a2/1 F:C/0 f:c1/1 f:top/0"_qs);
    }
}

} // namespace
