/*
 * Tests CFileEx, a file reader that opens only regular files and reports a reason when it refuses.
 * It also covers its path helpers FolderOfPath and FullPath and its read-only flag. The rest
 * checks that Seek and Read, with a read-ahead block that Prefetch can fill and HeldBytes can
 * expose, always return the file's true bytes. Some tests use POSIX calls (mkfifo, geteuid) and
 * /dev/zero, so they assume a POSIX system.
 */
#include "tags/FileEx.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tags::CFileEx;

// The name has a space and sits in a subfolder. GetFilePath and GetFileFolder are compared against
// Qt's cleaned form of the same paths.
TEST(FileEx, OpensAnExistingFile) {
    CTempDir dir;
    const QString path = dir.WriteFile(u"sub/a song.mp3"_qs, QByteArray(300, 'x'));
    CFileEx file;
    QString error;
    ASSERT_TRUE(file.OpenFile(path, &error));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetLength(), 300u);
    EXPECT_EQ(file.GetFileName(), u"a song.mp3"_qs);
    EXPECT_EQ(file.GetFilePath(), QDir::cleanPath(path));
    EXPECT_EQ(file.GetFileFolder(), QDir::cleanPath(dir.Path() + u"/sub"_qs));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

// The three failures are a missing file, a folder named like a song, and an empty path. Each one
// must leave the object closed, where Read gives -1 and Seek fails.
TEST(FileEx, OpenFailuresLeaveItClosedWithAReason) {
    CTempDir dir;
    const QString folder = dir.Path() + u"/folder.mp3"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {dir.FilePath(u"missing.mp3"_qs), folder, QString()}) {
        SCOPED_TRACE(path.toStdString());
        CFileEx file;
        QString error;
        EXPECT_FALSE(file.OpenFile(path, &error));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(error.isEmpty());
        char byte;
        EXPECT_EQ(file.Read(&byte, 1), -1);
        EXPECT_FALSE(file.Seek(0, CFileEx::begin));
    }
}

// A FIFO and a character device both give the same reason text, while a directory gives its own.
TEST(FileEx, OnlyRegularFilesOpenAndTheOthersSayWhatTheyAre) {
    CTempDir dir;
    const QString fifo = dir.FilePath(u"pipe.mp3"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.FilePath(u"folder.mp3"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<QString, QString> cases[] = {
        {fifo, u"not a regular file"_qs},
        {u"/dev/zero"_qs, u"not a regular file"_qs},
        {folder, u"Is a directory"_qs},
    };
    for (const auto& [path, reason] : cases) {
        CFileEx file;
        QString error;
        EXPECT_FALSE(file.OpenFile(path, &error)) << path.toStdString();
        EXPECT_EQ(error, reason) << path.toStdString();
    }
}

// Calling OpenFile again on the same object reopens it on another file. The skip is needed because
// root bypasses permission bits.
TEST(FileEx, IsReadOnlyFollowsWritePermission) {
    CTempDir dir;
    const QString writable = dir.WriteFile(u"w.mp3"_qs, "abc");
    const QString locked = dir.WriteFile(u"r.mp3"_qs, "abc");
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));

    CFileEx file;
    ASSERT_TRUE(file.OpenFile(writable));
    EXPECT_FALSE(file.IsReadOnly());
    // The skip comes after this open, so the open itself is still checked when running as root.
    ASSERT_TRUE(file.OpenFile(locked));
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    EXPECT_TRUE(file.IsReadOnly());
}

TEST(FileEx, FolderOfPath) {
    // The folder is everything before the last slash, so a file directly under "/" gives an empty
    // folder rather than "/". A path with no slash, or an empty path, also gives an empty folder.
    const std::pair<QString, QString> cases[] = {
        {u"/a.mp3"_qs, {}},
        {u"/music/a.mp3"_qs, u"/music"_qs},
        {u"/music/pop/a.mp3"_qs, u"/music/pop"_qs},
        {u"music/a.mp3"_qs, u"music"_qs},
        {u"a.mp3"_qs, {}},
        {{}, {}},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(CFileEx::FolderOfPath(path), folder) << path.toStdString();
}

TEST(FileEx, FullPathIsAbsoluteAndResolved) {
    const QString current = QDir::currentPath();
    // Relative paths resolve against the current folder. ".." steps stop at the root ("/../../x"
    // gives "/x"), double slashes collapse, "..a" is an ordinary name, and an empty path stays
    // empty.
    const std::pair<QString, QString> cases[] = {
        {u"a.mp3"_qs, current + u"/a.mp3"_qs},
        {u"./x/../a.mp3"_qs, current + u"/a.mp3"_qs},
        {u"/music/./pop/../a.mp3"_qs, u"/music/a.mp3"_qs},
        {u"/music//a.mp3"_qs, u"/music/a.mp3"_qs},
        {u"/../a.mp3"_qs, u"/a.mp3"_qs},
        {u"/../../x/a.mp3"_qs, u"/x/a.mp3"_qs},
        {u"/.."_qs, u"/"_qs},
        {u"/..a/b.mp3"_qs, u"/..a/b.mp3"_qs},
        {{}, {}},
    };
    for (const auto& [path, full] : cases)
        EXPECT_EQ(CFileEx::FullPath(path), full) << path.toStdString();
}

TEST(FileEx, OpenByRelativePathKeepsTheAbsolutePath) {
    CTempDir dir;
    dir.WriteFile(u"a.mp3"_qs, "abc");
    const QString previous = QDir::currentPath();
    // "sub" does not exist, so "sub/../a.mp3" has to be resolved as text before the file is
    // opened.
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    CFileEx file;
    const bool opened = file.OpenFile(u"sub/../a.mp3"_qs);
    // The current folder is restored before any ASSERT can return early, so a failure does not
    // leave it changed for later tests.
    QDir::setCurrent(previous);
    ASSERT_TRUE(opened);
    EXPECT_EQ(file.GetFilePath(), QDir::cleanPath(dir.Path() + u"/a.mp3"_qs));
    EXPECT_EQ(file.GetFileFolder(), QDir::cleanPath(dir.Path()));
}

TEST(FileEx, SeekAndReadAtTheEnd) {
    CTempDir dir;
    CFileEx file;
    ASSERT_TRUE(file.OpenFile(dir.WriteFile(u"a.mp3"_qs, "0123456789")));
    char buffer[16] = {};

    // The file is 10 bytes, so -4 from the end is position 6, and asking for 10 bytes yields only
    // 4.
    ASSERT_TRUE(file.Seek(-4, CFileEx::end));
    EXPECT_EQ(file.Read(buffer, 10), 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("6789"));
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(buffer, 10), 0);

    ASSERT_TRUE(file.Seek(0, CFileEx::end));
    EXPECT_EQ(file.Read(buffer, 1), 0);
    // Seeking past the end succeeds, and a read there gives 0 bytes, not -1.
    ASSERT_TRUE(file.Seek(100, CFileEx::begin));
    EXPECT_EQ(file.Read(buffer, 1), 0);
    ASSERT_TRUE(file.Seek(-10, CFileEx::end));
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("01"));

    // -11 from the end would be position -1, so both seeks before the start fail. A negative count
    // gives -1, while a zero count gives 0.
    EXPECT_FALSE(file.Seek(-11, CFileEx::end));
    EXPECT_FALSE(file.Seek(-1, CFileEx::begin));
    EXPECT_EQ(file.Read(buffer, -1), -1);
    EXPECT_EQ(file.Read(buffer, 0), 0);
}

} // namespace

TEST(FileEx, ReadsGiveTheFileBytesWhereverTheReadAheadBlockStands) {
    CTempDir dir;
    // Each byte is i*7 plus i/251. The added term shifts the pattern as i grows, so it does not
    // simply repeat every 256 bytes, and a read served from the wrong offset shows up as a
    // mismatch.
    QByteArray bytes(3 * CFileEx::kReadAheadSize + 123, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    CFileEx file;
    ASSERT_TRUE(file.OpenFile(dir.WriteFile(u"r.bin"_qs, bytes)));
    // Small reads inside, across and past the block, large reads around it, reads at the end.
    const std::pair<qint64, qint64> reads[] = {
        {0, 10},
        {10, 100},
        {4000, 200},
        {4090, 10},
        {0, 5000},
        {12000, 400},
        {12300, 9},
        {12400, 50},
        {12200, 16},
        {8192, 4096},
        {8192, 4097},
        {bytes.size() - 5, 10},
        {bytes.size(), 4},
        {bytes.size() + 10, 4},
        {1, 1},
    };
    // The same reads with no block asked for, after a Prefetch of the start, after one that
    // extends it, after one that replaces it and after one that reaches past the end.
    const std::pair<qint64, qint64> prefetches[] = {
        {-1, 0}, {0, 5000}, {5000, 6000}, {9000, 100}, {12000, 5000}};
    // A from of -1 skips Prefetch. Otherwise HeldBytes must expose at least the requested bytes,
    // or all bytes up to the end, and they must match the file at that offset.
    for (const auto& [from, size] : prefetches) {
        if (from >= 0) {
            ASSERT_TRUE(file.Prefetch(from, size));
            qint64 held = 0;
            const char* bytesHeld = file.HeldBytes(from, held);
            ASSERT_NE(bytesHeld, nullptr) << from;
            EXPECT_GE(held, std::min<qint64>(size, bytes.size() - from)) << from;
            EXPECT_EQ(QByteArray(bytesHeld, held), bytes.mid(from, held)) << from;
        }
        // Each read must return exactly what mid gives for the same range. For example, 10 bytes
        // asked for 5 before the end give 5, and at or past the end they give 0. The position must
        // advance by the count read.
        for (const auto& [position, count] : reads) {
            ASSERT_TRUE(file.Seek(position, CFileEx::begin));
            QByteArray got(count, '\0');
            const qint64 read = file.Read(got.data(), count);
            const QByteArray expected = bytes.mid(position, count);
            EXPECT_EQ(read, expected.size()) << from << ": " << position << "+" << count;
            EXPECT_EQ(got.left(read), expected) << from << ": " << position << "+" << count;
            EXPECT_EQ(file.GetPosition(), position + read);
        }
    }
}
