#include "persist/SyncListXml.h"

#include "platform/FileTime.h"

#include "FifoRescuer.h"
#include "QtPrinters.h"
#include "SyncListTestUtil.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SyncListTest;

namespace {

QByteArray FileItem(const QString& path, int level = 0) {
    return "\n\t<Item type=\"file\" indent=\"" + QByteArray::number(level) + "\" data=\"" +
           path.toUtf8() + "\"/>";
}

bool Read(CRowStore& store, const QByteArray& document, EFileDetails eDetails,
          tagSYNCLIST_READ_REPORT* report = nullptr) {
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    return ReadSyncList(store, static_cast<QIODevice&>(buffer), report, eDetails);
}

const CFileAssocData& FileAt(const CRowStore& store, int row) {
    return *static_cast<const CFileAssocData*>(store.GetItem(row));
}

// Counts what the kernel reports of the files given: opens, and reads of their contents.
class CFileAccessWatch {
public:
    CFileAccessWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~CFileAccessWatch() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CFileAccessWatch(const CFileAccessWatch&) = delete;
    CFileAccessWatch& operator=(const CFileAccessWatch&) = delete;

    bool Watch(const QString& path) {
        return m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                                IN_OPEN | IN_ACCESS) >= 0;
    }
    // Takes the events that came since the last call. The kernel merges an event with an equal
    // one just before it, so the counts say "none" or "some" more than "how many".
    void Take() {
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size <= 0) {
                return;
            }
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                m_nOpens += (event->mask & IN_OPEN) ? 1 : 0;
                m_nReads += (event->mask & IN_ACCESS) ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            }
        }
    }

    int m_nOpens = 0;
    int m_nReads = 0;

private:
    int m_fd;
};

class SyncListReadWithoutTagsTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    CRowStore m_store;
};

} // namespace

TEST_F(SyncListReadWithoutTagsTest, AFileRowHasItsSizeAndTimesButNoTags) {
    const QString path = m_dir.WriteFile(u"song.mp3"_qs, Mp3Bytes());
    // 2001-09-09 01:46:40 UTC, and a fraction of a second.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456700}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const QByteArray document = Document(FileItem(path));

    ASSERT_TRUE(Read(m_store, document, EFileDetails::WithoutTags));
    ASSERT_EQ(m_store.GetRowCount(), 1);
    const CFileAssocData& file = FileAt(m_store, 0);
    EXPECT_FALSE(file.m_bMissing);
    EXPECT_EQ(file.GetFullPath(), path);
    EXPECT_EQ(file.m_nSize, static_cast<quint64>(Mp3Bytes().size()));
    EXPECT_EQ(file.m_ftModified, Platform::FileTimeFromUnix(1000000000, 123456700));
    EXPECT_TRUE(file.m_strTitle.isEmpty());
    EXPECT_TRUE(file.m_strArtist.isEmpty());
    EXPECT_EQ(file.m_nBitRate, 0);
    EXPECT_EQ(file.m_nLength, 0);

    // The same facts as a full read, which also has the tags.
    CRowStore full;
    ASSERT_TRUE(Read(full, document, EFileDetails::All));
    const CFileAssocData& fullFile = FileAt(full, 0);
    EXPECT_EQ(fullFile.m_strTitle, u"Song"_qs);
    EXPECT_EQ(fullFile.m_nSize, file.m_nSize);
    EXPECT_EQ(fullFile.m_ftModified, file.m_ftModified);
    EXPECT_EQ(fullFile.m_ftCreated, file.m_ftCreated);
    EXPECT_EQ(fullFile.m_ftAccessed, file.m_ftAccessed);
}

// A file that cannot be opened is missing for the same reason whichever way the list is read,
// and its row is written back unchanged.
TEST_F(SyncListReadWithoutTagsTest, FilesThatCannotBeOpenedAreReportedAsByAFullRead) {
    const QString song = m_dir.WriteFile(u"song.mp3"_qs, Mp3Bytes());
    const QString fifo = m_dir.FilePath(u"fifo.mp3"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const CFifoRescuer rescuer(fifo);
    const QByteArray document =
        Document("\n\t<Item type=\"folder\" indent=\"0\" data=\"Rock\"/>" +
                 FileItem(m_dir.FilePath(u"gone.mp3"_qs), 1) + FileItem(song, 1) +
                 FileItem(m_dir.Path(), 1) + FileItem(fifo, 1));

    tagSYNCLIST_READ_REPORT full;
    ASSERT_TRUE(Read(m_store, document, EFileDetails::All, &full));
    const QStringList rows = Describe(m_store);
    tagSYNCLIST_READ_REPORT withoutTags;
    ASSERT_TRUE(Read(m_store, document, EFileDetails::WithoutTags, &withoutTags));
    EXPECT_EQ(Describe(m_store), rows);
    EXPECT_EQ(WriteToBytes(m_store), document);
    EXPECT_EQ(m_store.GetMissingCount(), 3);
    EXPECT_FALSE(FileAt(m_store, 2).m_bMissing);

    ASSERT_EQ(withoutTags.arrUnreadableFiles.size(), 3);
    ASSERT_EQ(full.arrUnreadableFiles.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(withoutTags.arrUnreadableFiles[i].strPath, full.arrUnreadableFiles[i].strPath);
        EXPECT_EQ(withoutTags.arrUnreadableFiles[i].strReason,
                  full.arrUnreadableFiles[i].strReason);
    }
    EXPECT_EQ(withoutTags.arrUnreadableFiles[0].strReason, u"No such file or directory"_qs);
    EXPECT_EQ(withoutTags.arrUnreadableFiles[1].strReason, u"Is a directory"_qs);
    EXPECT_EQ(withoutTags.arrUnreadableFiles[2].strPath, fifo);
}

// The kernel's record of the files shows that the read neither opens nor reads any file;
// the full read, for comparison, does read.
TEST_F(SyncListReadWithoutTagsTest, NoByteOfAFileIsRead) {
    const QString first = m_dir.WriteFile(u"a.mp3"_qs, Mp3Bytes());
    const QString second = m_dir.WriteFile(u"b.mp3"_qs, "not audio at all");
    const QByteArray document = Document(FileItem(first) + FileItem(second));
    CFileAccessWatch watch;
    ASSERT_TRUE(watch.Watch(first) && watch.Watch(second)) << std::strerror(errno);

    ASSERT_TRUE(Read(m_store, document, EFileDetails::WithoutTags));
    watch.Take();
    EXPECT_EQ(watch.m_nOpens, 0);
    EXPECT_EQ(watch.m_nReads, 0);

    watch.m_nOpens = watch.m_nReads = 0;
    ASSERT_TRUE(Read(m_store, document, EFileDetails::All));
    watch.Take();
    EXPECT_GE(watch.m_nOpens, 2);
    EXPECT_GE(watch.m_nReads, 2);
}
