#include "persist/SyncListXml.h"

#include "platform/SystemError.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "SyncListTestUtil.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

using namespace SyncListTest;

namespace {

// An item of a kind that the list file cannot hold, to make a write fail part-way.
class CStrangeItem : public CAssocData {
public:
    CStrangeItem() : CAssocData(7) {}
    std::unique_ptr<CAssocData> Clone() const override { return std::make_unique<CStrangeItem>(); }
};

} // namespace

TEST(SyncListWriteTest, WritesTheExactDocument) {
    CTempDir dir;
    const QString mp3 = dir.WriteFile(u"a b.mp3"_qs, Mp3Bytes());
    CRowStore store;
    AppendFolder(store, u"Rock & <Roll> \"live\" 'x'"_qs, 0);
    ASSERT_TRUE(AppendFile(store, mp3, 1));
    AppendFolder(store, u"Ünïcødé 日本"_qs, 2);

    const QByteArray expected =
        "<?xml version=\"1.0\"?>\n"
        "<SyncList version=\"1.0\">\n"
        "\t<Item type=\"folder\" indent=\"0\" data=\"Rock &amp; &lt;Roll&gt; "
        "&quot;live&quot; 'x'\"/>\n"
        "\t<Item type=\"file\" indent=\"1\" data=\"" +
        mp3.toUtf8() +
        "\"/>\n"
        "\t<Item type=\"folder\" indent=\"2\" data=\"" +
        u"Ünïcødé 日本"_qs.toUtf8() +
        "\"/>\n"
        "</SyncList>\n";
    CRecordingBusyHost busy;
    bool ok = false;
    EXPECT_EQ(WriteToBytes(store, &ok), expected);
    EXPECT_TRUE(ok);
    EXPECT_EQ(busy.Count(u"step"_qs), 3) << "one step per row written";

    const QString path = dir.FilePath(u"list.xml"_qs);
    ASSERT_TRUE(WriteSyncList(store, path));
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(SyncListWriteTest, EmptyListWritesARootHoldingOneLineFeed) {
    CRowStore empty;
    bool ok = false;
    const QByteArray bytes = WriteToBytes(empty, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes,
              QByteArray("<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">\n</SyncList>\n"));

    CRowStore store;
    SetRows(store, u"F:Old/0 f:x.mp3/1"_qs);
    EXPECT_TRUE(ReadFromBytes(store, bytes));
    EXPECT_EQ(store.GetRowCount(), 0);
}

TEST(SyncListWriteTest, EveryNameAndPathReadsBackUnchanged) {
    CTempDir dir;
    const QString folderNames[] = {
        u"A & B"_qs,
        u"<tag> \"quoted\" 'single'"_qs,
        u"Пётр Ильич Чайковский"_qs,
        u"日本語のフォルダ"_qs,
        u"emoji 😀 pair"_qs,
        u"  blanks around  "_qs,
        u"tab\there, line\nfeed, CR\r\nLF"_qs,
        u"back\\slash and \\u0041 as text"_qs,
        u"ctl \x01 \x08 \x0B \x0C \x1F del \x7F"_qs,
        u"nul \0 inside"_qs,
        u"lone high "_qs + QChar(0xD800),
        QChar(0xDC00) + u" lone low"_qs,
        u"swapped "_qs + QChar(0xDE00) + QChar(0xD83D),
        u"non-characters "_qs + QChar(0xFFFE) + QChar(0xFFFF) + u"\\"_qs,
    };
    const QString fileNames[] = {
        u"&<>\"'ü日本.mp3"_qs,
        u"ctl\x01name.mp3"_qs,
        u"back\\slash.mp3"_qs,
        u"new\nline.mp3"_qs,
    };
    CRowStore store;
    int level = 0;
    for (const QString& name : folderNames) {
        AppendFolder(store, name, level++ % 3);
    }
    for (const QString& name : fileNames) {
        ASSERT_TRUE(AppendFile(store, dir.WriteFile(name, Mp3Bytes()), level++ % 3));
    }

    const QString path = dir.FilePath(u"list.xml"_qs);
    ASSERT_TRUE(WriteSyncList(store, path));
    CRowStore loaded;
    ASSERT_TRUE(ReadSyncList(loaded, path));
    EXPECT_EQ(Describe(loaded), Describe(store));
    const auto* file =
        dynamic_cast<const CFileAssocData*>(loaded.GetItem(loaded.GetRowCount() - 1));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_strArtist, u"Singer"_qs) << "the metadata is read from the file again";

    // Only the rows with characters that XML cannot carry are escaped and marked.
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.count("escaped=\"1\""), 7);
    EXPECT_TRUE(bytes.contains("data=\"A &amp; B\"/>"));
    EXPECT_TRUE(bytes.contains("data=\"tab&#9;here, line&#10;feed, CR&#13;&#10;LF\"/>"))
        << "white space as references, which attribute normalisation leaves alone";
    EXPECT_TRUE(bytes.contains("data=\"back\\slash and \\u0041 as text\"/>"));
    EXPECT_TRUE(bytes.contains("data=\"nul \\u0000 inside\" escaped=\"1\"/>"));
}

TEST(SyncListWriteTest, FailedWriteLeavesTheOldFileWhole) {
    CTempDir dir;
    const QByteArray old = "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">\n</SyncList>\n";
    const QString path = dir.WriteFile(u"list.xml"_qs, old);

    // The write fails after the first rows were written.
    CRowStore store;
    AppendFolder(store, u"A"_qs, 0);
    AppendFolder(store, u"B"_qs, 1);
    store.InsertRow(std::make_unique<CStrangeItem>(), true, -1, -1);
    QString reason;
    EXPECT_FALSE(WriteSyncList(store, path, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{u"list.xml"_qs})
        << "no temporary file is left behind";

    // The target's folder is a file.
    CRowStore good;
    AppendFolder(good, u"A"_qs, 0);
    EXPECT_FALSE(WriteSyncList(good, dir.FilePath(u"list.xml/inner.xml"_qs), &reason));
    EXPECT_EQ(reason, Platform::GetSystemErrorText(ENOTDIR));
    EXPECT_EQ(ReadFileBytes(path), old);

    // A FIFO is not replaced by a file.
    const QString fifo = dir.FilePath(u"fifo.xml"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(WriteSyncList(good, fifo, &reason));
    EXPECT_EQ(reason, u"not a regular file"_qs);
    EXPECT_TRUE(QFileInfo::exists(fifo) && !QFileInfo(fifo).isFile());

    // A folder that cannot be written (the test runs the case only where the folder really
    // refuses, which it does not for the superuser).
    const QString lockedList = dir.WriteFile(u"locked/list.xml"_qs, old);
    const CLockedFolder locked(dir.FilePath(u"locked"_qs));
    if (locked.RefusesWrites()) {
        EXPECT_FALSE(WriteSyncList(good, lockedList));
        EXPECT_EQ(ReadFileBytes(lockedList), old);
    }
}
