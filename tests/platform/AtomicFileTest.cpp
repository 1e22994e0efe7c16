#include "platform/AtomicFile.h"

#include "platform/SystemError.h"

#include "FailingSystemCalls.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kContents = "#EXTM3U\r\nnew\r\n";

// The two ways in: the bytes at once, or a writer that streams them in pieces.
using FnSave = std::function<bool(const QString& path, QString* pstrError)>;

bool SaveBytes(const QString& path, QString* pstrError) {
    return Platform::WriteFileAtomically(path, kContents, pstrError);
}

bool SaveStreamed(const QString& path, QString* pstrError) {
    return Platform::WriteFileAtomically(
        path,
        [](QIODevice& device) {
            return device.write(kContents.left(5)) == 5 &&
                   device.write(kContents.mid(5)) == kContents.size() - 5;
        },
        pstrError);
}

// The kind of file at `path` (S_IFREG, S_IFIFO, ...), following links; 0 when there is none.
mode_t KindAt(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

// The disk reports a write error only when the bytes are synced: the save fails with the
// system's reason, and the old file stays with no temporary file beside it.
TEST(AtomicFileTest, AFailedSyncToTheDiskFailsTheSave) {
    CTempDir dir;
    const QString target = dir.WriteFile(u"list.xml"_qs, "old");
    for (const auto& [pszWay, fnSave] :
         {std::pair{"bytes", FnSave(SaveBytes)}, std::pair{"streamed", FnSave(SaveStreamed)}}) {
        SCOPED_TRACE(pszWay);
        bool saved = true;
        QString reason;
        if (!RunWithFailingSystemCalls({{SYS_fdatasync, EIO}},
                                       [&] { saved = fnSave(target, &reason); })) {
            GTEST_SKIP() << "cannot make fdatasync fail on this system";
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(reason, Platform::GetSystemErrorText(EIO));
        EXPECT_EQ(ReadFileBytes(target), QByteArray("old"));
        EXPECT_EQ(FolderTree(dir.Path()), QStringList{u"list.xml"_qs});
    }
}

TEST(AtomicFileTest, RefusesAnythingButARegularFileAndLeavesItAsItWas) {
    CTempDir dir;
    const QString fifo = dir.FilePath(u"fifo.m3u"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToFifo = dir.FilePath(u"link.m3u"_qs);
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString folder = dir.FilePath(u"folder.m3u"_qs);
    ASSERT_TRUE(QDir().mkdir(folder));
    // A node of the null device of its own, so that a fault cannot replace the real one.
    const QString device = dir.FilePath(u"null.m3u"_qs);
    const bool bHaveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    struct tagCASE {
        QString strPath;
        QString strReason;
        mode_t nKind;
    };
    QList<tagCASE> cases = {
        {fifo, u"not a regular file"_qs, S_IFIFO},
        {linkToFifo, u"not a regular file"_qs, S_IFIFO},
        {folder, Platform::GetSystemErrorText(EISDIR), S_IFDIR},
        {dir.FilePath(u"missing/x.m3u"_qs), Platform::GetSystemErrorText(ENOENT), 0},
    };
    if (bHaveDevice) {
        cases.append({device, u"not a regular file"_qs, S_IFCHR});
    }
    const QStringList before = FolderTree(dir.Path());
    for (const auto& [pszWay, fnSave] :
         {std::pair{"bytes", FnSave(SaveBytes)}, std::pair{"streamed", FnSave(SaveStreamed)}}) {
        for (const tagCASE& test : cases) {
            SCOPED_TRACE(std::string(pszWay) + " " + test.strPath.toStdString());
            QString reason;
            EXPECT_FALSE(fnSave(test.strPath, &reason));
            EXPECT_EQ(reason, test.strReason);
            EXPECT_EQ(KindAt(test.strPath), test.nKind);
        }
    }
    EXPECT_TRUE(QFileInfo(linkToFifo).isSymLink());
    EXPECT_EQ(FolderTree(dir.Path()), before) << "nothing was made or left behind";
}

TEST(AtomicFileTest, WritesThroughALinkAndGivesTheWritersReason) {
    CTempDir dir;
    const QString target = dir.WriteFile(u"real/list.m3u"_qs, "old");
    const QString link = dir.FilePath(u"link.m3u"_qs);
    ASSERT_TRUE(QFile::link(target, link));

    // A link to a regular file stays a link; its target takes the new contents.
    ASSERT_TRUE(SaveBytes(link, nullptr));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), kContents);

    // A writer that gives up leaves the file as it was.
    QString reason;
    EXPECT_FALSE(Platform::WriteFileAtomically(
        target, [](QIODevice& device) { return device.write("partial") < 0; }, &reason));
    EXPECT_EQ(reason, u"the document could not be written"_qs);
    EXPECT_EQ(ReadFileBytes(target), kContents);
    EXPECT_EQ(FolderTree(dir.Path()),
              (QStringList{u"link.m3u"_qs, u"real/"_qs, u"real/list.m3u"_qs}));
}
