#include "CliRunner.h"

#include "app/FileFormat.h"
#include "sync/SafeNames.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The file `strPath` made immutable while the object lives. Skip() says why it could not be
// (empty: it is).
class CImmutableFile {
public:
    explicit CImmutableFile(const QString& strPath)
        : m_nFd(::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_CLOEXEC)) {
        int flags = 0;
        if (m_nFd < 0 || ::ioctl(m_nFd, FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_IMMUTABLE_FL, ::ioctl(m_nFd, FS_IOC_SETFLAGS, &flags)) != 0) {
            m_strSkip =
                u"cannot make a file immutable: "_qs + QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~CImmutableFile() {
        int flags = 0;
        if (m_strSkip.isEmpty() && ::ioctl(m_nFd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_nFd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
    }
    CImmutableFile(const CImmutableFile&) = delete;
    CImmutableFile& operator=(const CImmutableFile&) = delete;

    QString Skip() const { return m_strSkip; }

private:
    int m_nFd;
    QString m_strSkip;
};

// `corvalen-cli sync` with its options, on a hand-made list of small files.
class CliSyncTest : public ::testing::Test {
protected:
    CliSyncTest() { QDir().mkpath(m_strDest); }

    // A list of the folder "Artist" holding a.mp3 and b.mp3, then `top` at the top level.
    void WriteList(const QString& top = u"c.mp3"_qs) {
        QByteArray body;
        const auto item = [&body](const char* type, int indent, const QString& data) {
            body += "\n\t<Item type=\"" + QByteArray(type) + "\" indent=\"" +
                    QByteArray::number(indent) + "\" data=\"" + data.toUtf8() + "\"/>";
        };
        item("folder", 0, u"Artist"_qs);
        item("file", 1, Song(u"a.mp3"_qs));
        item("file", 1, Song(u"b.mp3"_qs));
        item("file", 0, Song(top));
        m_dir.WriteFile(u"list.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" +
                                            body + "\n</SyncList>\n");
    }
    QString Song(const QString& name) {
        return m_dir.WriteFile(u"music/"_qs + name,
                               Fixture::FirstFrame() + Fixture::AudioFiller(3000) + name.toUtf8());
    }
    QString Size(const QString& name) const {
        return App::FormatFileSize(QFileInfo(m_dir.FilePath(u"music/"_qs + name)).size());
    }
    CliResult Sync(const QStringList& flags = {}) {
        return RunCli(QStringList{u"sync"_qs} + flags + QStringList{m_strList, m_strDest});
    }

    CTempDir m_dir;
    QString m_strList = m_dir.FilePath(u"list.xml"_qs);
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
};

// The dry run prints each folder to make and file to copy or overwrite, then the totals, and
// writes nothing; after a sync and a changed file it lists only that file.
TEST_F(CliSyncTest, DryRunPrintsThePlanAndCopiesNothing) {
    WriteList();
    CliResult result = Sync({u"--dry-run"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    const QString total = App::FormatFileSize(QFileInfo(m_dir.FilePath(u"music/a.mp3"_qs)).size() +
                                              QFileInfo(m_dir.FilePath(u"music/b.mp3"_qs)).size() +
                                              QFileInfo(m_dir.FilePath(u"music/c.mp3"_qs)).size());
    EXPECT_TRUE(QString::fromUtf8(result.out)
                    .startsWith(u"new folder  Artist/\n"
                                u"new file    Artist/a.mp3 ("_qs +
                                Size(u"a.mp3"_qs) + u")\nnew file    Artist/b.mp3 ("_qs +
                                Size(u"b.mp3"_qs) + u")\nnew file    c.mp3 ("_qs +
                                Size(u"c.mp3"_qs) +
                                u")\nNew files: 3\nFiles to overwrite: 0\nUnchanged files to "
                                u"skip: 0\nSize to write: "_qs +
                                total + u"\nFree space: "_qs))
        << result.out.constData();
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());

    ASSERT_EQ(Sync().status, 0);
    m_dir.WriteFile(u"music/b.mp3"_qs, "changed");
    result = Sync({u"--dry-run"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.startsWith("overwrite   Artist/b.mp3 (7 Bytes)\nNew files: 0\nFiles to "
                                      "overwrite: 1\nUnchanged files to skip: 2\nSize to write: 7 "
                                      "Bytes\nFree space: "))
        << result.out.constData();
    EXPECT_NE(ReadFileBytes(m_strDest + u"/Artist/b.mp3"_qs), QByteArray("changed"));

    // The dry run checks the list as the sync does.
    m_dir.WriteFile(u"list.xml"_qs, "<SyncList><Item type=\"folder\" indent=\"0\" data=\"A\"/>"
                                    "<Item type=\"folder\" indent=\"0\" data=\"a\"/></SyncList>");
    result = Sync({u"--dry-run"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains("2 item(s) would be written under the same name"))
        << result.err.constData();
}

// --all copies unchanged files again; --keep-names writes a name as the list holds it, which
// portable names would change.
TEST_F(CliSyncTest, AllAndKeepNamesReachTheSync) {
    WriteList();
    ASSERT_EQ(Sync().status, 0);
    CliResult result = Sync({u"--all"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("\n3 file(s) copied, 0 skipped, 0 failed, "))
        << result.err.constData();

    const QString awkward = u"Re: Mix?.mp3"_qs;
    WriteList(awkward);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        QDir(m_strDest).removeRecursively();
        QDir().mkpath(m_strDest);
        result = keep ? Sync({u"--keep-names"_qs}) : Sync();
        EXPECT_EQ(result.status, 0) << result.err.constData();
        EXPECT_TRUE(QFileInfo::exists(m_strDest + u'/' +
                                      (keep ? awkward : DestinationComponent(awkward, {}))));
    }
}

// A song whose file is gone stops the sync unless --skip-missing leaves it out; then the report
// counts it and each skipped file is named with the reason.
TEST_F(CliSyncTest, SkipMissingLeavesOutAndNamesTheMissingFiles) {
    WriteList();
    const QString gone = m_dir.FilePath(u"music/b.mp3"_qs);
    ASSERT_TRUE(QFile::remove(gone));
    CliResult result = Sync();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());

    result = Sync({u"--skip-missing"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("\n1 missing file(s) skipped.\n")) << result.err.constData();
    EXPECT_TRUE(result.err.contains("corvalen-cli: skipped: " + gone.toUtf8() + ": " +
                                    std::strerror(ENOENT)))
        << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest), (QStringList{u".corvalen-sync.json"_qs, u"Artist/"_qs,
                                                  u"Artist/a.mp3"_qs, u"c.mp3"_qs}));
}

// A failed sync ends with what it did, the failed file counted. The copy of b.mp3 fails as it
// replaces a file that is immutable (which even the superuser cannot replace).
TEST_F(CliSyncTest, AFailedSyncEndsWithTheCounts) {
    WriteList();
    const QString target = m_dir.WriteFile(u"dest/Artist/b.mp3"_qs, "an older b.mp3");
    const CImmutableFile immutable(target);
    if (!immutable.Skip().isEmpty()) {
        GTEST_SKIP() << immutable.Skip().toStdString();
    }
    const CliResult result = Sync();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("Sync failed. Could not copy file '"));
    EXPECT_TRUE(result.err.endsWith("\n1 file(s) copied, 0 skipped, 1 failed, " +
                                    Size(u"a.mp3"_qs).toUtf8() + " written.\n"))
        << result.err.constData();
    EXPECT_FALSE(QFileInfo::exists(m_strDest + u"/c.mp3"_qs));
}

} // namespace
