// Inputs kept from fuzzing the list reader: each must be read or refused without a fault (the
// sanitizers of the test build watch every byte); a refusal says why and keeps the rows, and
// the rows of a read are written and read back unchanged.
#include "persist/SyncListXml.h"

#include "QtPrinters.h"
#include "RowNotation.h"
#include "SyncListTestUtil.h"
#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace SyncListTest;

TEST(SyncListFuzzCorpusTest, EveryKeptInputIsReadOrRefusedSafely) {
    const QDir corpus(QStringLiteral(CORVALEN_TEST_DATA_DIR "/fuzz-synclist"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "the fuzz corpus is missing";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        CRowStore store;
        SetRows(store, u"F:Keep/0"_qs);
        tagSYNCLIST_READ_REPORT report;
        if (!ReadFromBytes(store, ReadFileBytes(corpus.filePath(name)), &report)) {
            EXPECT_FALSE(report.strError.isEmpty());
            EXPECT_EQ(PrintRows(store), u"F:Keep/0"_qs);
            continue;
        }
        EXPECT_TRUE(report.strError.isEmpty());
        bool written = false;
        const QByteArray document = WriteToBytes(store, &written);
        ASSERT_TRUE(written);
        CRowStore again;
        ASSERT_TRUE(ReadFromBytes(again, document));
        EXPECT_EQ(Describe(again), Describe(store));
    }
}
