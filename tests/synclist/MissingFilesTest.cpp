// Rows whose file was missing when the list was read: counted by the store, selected in one step
// by Select Missing Files, which is enabled only while there is such a row.
#include "synclist/CommandEnabling.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The rows of `notation`, the files of rows `missing` marked missing, as the reader leaves them.
std::vector<CRowStore::tagROW> RowsWithMissing(const QString& notation,
                                               std::initializer_list<int> missing) {
    std::vector<CRowStore::tagROW> rows = ParseRows(notation);
    for (const int row : missing) {
        static_cast<CFileAssocData&>(*rows.at(static_cast<size_t>(row)).pItem).m_bMissing = true;
    }
    return rows;
}

class CStateRecorder : public CRowStoreObserver {
public:
    void OnRowStatesChanged(int first, int last) override {
        m_arrCalls.append(QString::number(first) + u'-' + QString::number(last));
    }
    QStringList m_arrCalls;
};

} // namespace

TEST(MissingFilesTest, SelectMissingFilesSelectsExactlyThemAndFocusesTheFirst) {
    const struct {
        const char16_t* rows;
        std::initializer_list<int> missing;
        int result;
        const char16_t* after;
    } cases[] = {
        {u"F:A/0*! f:a/1 f:b/1* F:B/0 f:c/1", {2, 4}, 2, u"F:A/0 f:a/1 f:b/1*! F:B/0 f:c/1*"},
        {u"f:a/0 f:b/0*! f:c/0", {0}, 0, u"f:a/0*! f:b/0 f:c/0"},
        // Focus without selection moves too; a missing row that was selected stays so.
        {u"f:a/0! f:b/0* f:c/0*", {1, 2}, 1, u"f:a/0 f:b/0*! f:c/0*"},
        // No missing row: nothing changes.
        {u"F:A/0*! f:a/1", {}, -1, u"F:A/0*! f:a/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        CRowStore store;
        store.ReplaceAllRows(RowsWithMissing(QString::fromUtf16(c.rows), c.missing));
        CStateRecorder recorder;
        store.AddObserver(&recorder);
        EXPECT_EQ(store.SelectMissingFiles(), c.result);
        store.RemoveObserver(&recorder);
        EXPECT_EQ(PrintRows(store), QString::fromUtf16(c.after));
        ExpectCachedStates(store);
        // One notification for the whole list, or none.
        EXPECT_EQ(recorder.m_arrCalls,
                  c.result < 0 ? QStringList()
                               : QStringList{u"0-"_qs + QString::number(store.GetRowCount() - 1)});
    }
}

TEST(MissingFilesTest, TheCountAndTheCommandFollowTheRows) {
    CRowStore store;
    EXPECT_FALSE(CommandRules::HasMissingFiles(store));
    store.ReplaceAllRows(RowsWithMissing(u"F:A/0 f:a/1 f:b/1 f:c/0"_qs, {1, 3}));
    EXPECT_EQ(store.GetMissingCount(), 2);
    EXPECT_TRUE(CommandRules::HasMissingFiles(store));

    // Copy and Paste of a missing row makes another; the copy is missing too.
    store.SetRowSelected(1, true);
    store.Copy();
    store.ClearRowStates(kRowStatesAll);
    ASSERT_TRUE(store.PasteMoveBuffer(3, false));
    EXPECT_EQ(store.GetMissingCount(), 3);
    store.AppendRows(RowsWithMissing(u"f:d/0 f:e/0"_qs, {1}));
    auto item = std::make_unique<CFileAssocData>();
    item->m_bMissing = true;
    store.InsertRow(std::move(item), true, -1, 0);
    EXPECT_EQ(store.GetMissingCount(), 5);

    store.RemoveRow(0);
    EXPECT_EQ(store.GetMissingCount(), 4);
    store.SelectMissingFiles();
    ASSERT_TRUE(store.RemoveSelectedRows());
    EXPECT_EQ(store.GetMissingCount(), 0);
    EXPECT_EQ(PrintRows(store), u"F:A/0 f:b/1 f:d/0"_qs);
    EXPECT_FALSE(CommandRules::HasMissingFiles(store));
}
