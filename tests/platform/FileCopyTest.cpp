#include "platform/FileCopy.h"
#include "platform/CopyTemporary.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::CopyFileWithProgress;
using Platform::ECopyFailure;
using Platform::tagCOPY_RESULT;

// Bytes that differ from position to position, so a misplaced chunk shows.
QByteArray Pattern(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed | 1;
    for (char& ch : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        ch = static_cast<char>(x);
    }
    return bytes;
}

// Everything in `folder`, hidden files included.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Records the progress calls and cancels at the N-th (1-based; 0 = never).
struct CProgressLog {
    explicit CProgressLog(int nCancelAt = 0) : m_nCancelAt(nCancelAt) {}
    Platform::FnCopyProgress Callback() {
        return [this](quint64 nCopied, quint64 nTotal) {
            m_arrCalls.emplace_back(nCopied, nTotal);
            return static_cast<int>(m_arrCalls.size()) != m_nCancelAt;
        };
    }
    int m_nCancelAt;
    std::vector<std::pair<quint64, quint64>> m_arrCalls;
};

TEST(FileCopyTest, CopiesBytesTimeAndPermissionsInChunks) {
    CTempDir dir;
    const qsizetype size = 3 * 65536 + 123;
    const QByteArray bytes = Pattern(size, 7);
    const QString source = dir.WriteFile(u"src/song.mp3"_qs, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0640), 0);
    const struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    QDir().mkpath(dir.FilePath(u"dst"_qs));
    const QString target = dir.FilePath(u"dst/song.mp3"_qs);

    CProgressLog log;
    tagCOPY_RESULT result;
    ASSERT_TRUE(CopyFileWithProgress(source, target, log.Callback(), &result, 65536));
    EXPECT_TRUE(result.bTimeKept);
    EXPECT_EQ(ReadFileBytes(target), bytes);
    const struct stat st = Stat(target);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"song.mp3"_qs});

    // Called before the first byte, then after every chunk of at most the chunk size, with
    // the source's size as total, ending at the whole file.
    ASSERT_GE(log.m_arrCalls.size(), 5u);
    EXPECT_EQ(log.m_arrCalls.front(), std::make_pair(quint64{0}, quint64(size)));
    EXPECT_EQ(log.m_arrCalls.back(), std::make_pair(quint64(size), quint64(size)));
    for (size_t i = 1; i < log.m_arrCalls.size(); ++i) {
        EXPECT_GT(log.m_arrCalls[i].first, log.m_arrCalls[i - 1].first);
        EXPECT_LE(log.m_arrCalls[i].first - log.m_arrCalls[i - 1].first, 65536u);
        EXPECT_EQ(log.m_arrCalls[i].second, quint64(size));
    }
}

TEST(FileCopyTest, ReplacesALongerTargetAndCopiesAnEmptyFile) {
    CTempDir dir;
    const QString target = dir.WriteFile(u"t.mp3"_qs, Pattern(100000, 1));
    const QString source = dir.WriteFile(u"s.mp3"_qs, "short");
    ASSERT_TRUE(CopyFileWithProgress(source, target, {}));
    EXPECT_EQ(ReadFileBytes(target), QByteArray("short"));

    const QString empty = dir.WriteFile(u"e.mp3"_qs, {});
    CProgressLog log;
    ASSERT_TRUE(CopyFileWithProgress(empty, target, log.Callback()));
    EXPECT_EQ(QFileInfo(target).size(), 0);
    ASSERT_EQ(log.m_arrCalls.size(), 1u);
    EXPECT_EQ(log.m_arrCalls[0], std::make_pair(quint64{0}, quint64{0}));
    EXPECT_EQ(Entries(dir.Path()), (QStringList{u"e.mp3"_qs, u"s.mp3"_qs, u"t.mp3"_qs}));
}

TEST(FileCopyTest, CancelKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    for (const int cancelAt : {1, 2, 3}) {
        SCOPED_TRACE(cancelAt);
        CTempDir dir;
        const QString source = dir.WriteFile(u"src/a.mp3"_qs, Pattern(5 * 4096, 2));
        const QString existing = dir.WriteFile(u"dst/a.mp3"_qs, "old bytes");
        CProgressLog log(cancelAt);
        tagCOPY_RESULT result;
        EXPECT_FALSE(CopyFileWithProgress(source, existing, log.Callback(), &result, 4096));
        EXPECT_EQ(result.eFailure, ECopyFailure::Cancelled);
        EXPECT_EQ(result.nError, 0);
        EXPECT_EQ(log.m_arrCalls.size(), size_t(cancelAt));
        EXPECT_EQ(ReadFileBytes(existing), QByteArray("old bytes"));
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"a.mp3"_qs});

        // Without a target before, none is left behind.
        const QString fresh = dir.FilePath(u"dst/b.mp3"_qs);
        CProgressLog log2(cancelAt);
        EXPECT_FALSE(CopyFileWithProgress(source, fresh, log2.Callback(), &result, 4096));
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"a.mp3"_qs});
    }
}

// A source changed after the copy took its size and time: a write that keeps the size but moves
// the modification time, a growth and a truncation. Each fails the copy; the old target stays.
TEST(FileCopyTest, ASourceChangedDuringTheCopyFailsIt) {
    const struct {
        const char* pszChange;
        qsizetype nNewSize;
    } cases[] = {{"same size, new time", 4 * 4096}, {"grown", 5 * 4096}, {"shrunk", 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszChange);
        CTempDir dir;
        const QString source = dir.WriteFile(u"src/a.mp3"_qs, Pattern(4 * 4096, 6));
        const QString target = dir.WriteFile(u"dst/a.mp3"_qs, "old bytes");
        const QByteArray sourcePath = QFile::encodeName(source);
        const auto fnChange = [&](quint64 copied, quint64) {
            if (copied == 4096) {
                QFile file(source);
                EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                EXPECT_TRUE(file.resize(c.nNewSize));
                EXPECT_EQ(file.write(Pattern(4096, 9)), 4096);
                file.close();
                // Past the clock's resolution: the write alone may keep the old time.
                const struct timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 0}};
                EXPECT_EQ(::utimensat(AT_FDCWD, sourcePath.constData(), times, 0), 0);
            }
            return true;
        };
        tagCOPY_RESULT result;
        EXPECT_FALSE(CopyFileWithProgress(source, target, fnChange, &result, 4096));
        EXPECT_EQ(result.eFailure, ECopyFailure::SourceChanged);
        EXPECT_EQ(ReadFileBytes(target), QByteArray("old bytes"));
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"a.mp3"_qs});
    }
}

TEST(FileCopyTest, FailuresGiveTheSideAndTheErrorNumberAndLeaveNothingBehind) {
    CTempDir dir;
    const QString source = dir.WriteFile(u"s.mp3"_qs, "data");
    QDir().mkpath(dir.FilePath(u"dst/taken.mp3"_qs));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.FilePath(u"fifo"_qs)).constData(), 0600), 0);
    const struct {
        QString source;
        QString target;
        ECopyFailure side;
        int error;
    } cases[] = {
        {dir.FilePath(u"missing.mp3"_qs), dir.FilePath(u"dst/x.mp3"_qs), ECopyFailure::Source,
         ENOENT},
        {source, dir.FilePath(u"no/such/folder/x.mp3"_qs), ECopyFailure::Target, ENOENT},
        // The target is a directory: the rename over it fails, the directory stays.
        {source, dir.FilePath(u"dst/taken.mp3"_qs), ECopyFailure::Target, EISDIR},
        // Only regular files are copied; a FIFO must not block the copy.
        {dir.FilePath(u"dst"_qs), dir.FilePath(u"dst/x.mp3"_qs), ECopyFailure::Source, EISDIR},
        {dir.FilePath(u"fifo"_qs), dir.FilePath(u"dst/x.mp3"_qs), ECopyFailure::Source, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " -> " + c.target.toStdString());
        tagCOPY_RESULT result;
        EXPECT_FALSE(CopyFileWithProgress(c.source, c.target, {}, &result));
        EXPECT_EQ(result.eFailure, c.side);
        EXPECT_EQ(result.nError, c.error) << std::strerror(result.nError);
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"taken.mp3"_qs});
        EXPECT_TRUE(QFileInfo(dir.FilePath(u"dst/taken.mp3"_qs)).isDir());
    }
}

TEST(FileCopyTest, LongNamesAndCopiesAcrossFileSystems) {
    CTempDir dir;
    const QByteArray bytes = Pattern(300000, 3);
    // A name of 250 bytes: the temporary name beside it must still fit into one component.
    const QString longName = QString(246, u'n') + u".mp3"_qs;
    const QString source = dir.WriteFile(u"s.mp3"_qs, bytes);
    ASSERT_TRUE(CopyFileWithProgress(source, dir.FilePath(longName), {}));
    EXPECT_EQ(ReadFileBytes(dir.FilePath(longName)), bytes);

    // From a memory file system to this one the kernel cannot copy the range itself on most
    // kernels, so read and write do it.
    if (!QFileInfo(u"/dev/shm"_qs).isWritable()) {
        GTEST_SKIP() << "no /dev/shm";
    }
    QTemporaryDir shm(u"/dev/shm/corvalen-test-XXXXXX"_qs);
    ASSERT_TRUE(shm.isValid());
    const QString shmSource = shm.filePath(u"s.mp3"_qs);
    QFile file(shmSource);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    CProgressLog log;
    ASSERT_TRUE(
        CopyFileWithProgress(shmSource, dir.FilePath(u"x.mp3"_qs), log.Callback(), nullptr, 65536));
    EXPECT_EQ(ReadFileBytes(dir.FilePath(u"x.mp3"_qs)), bytes);
    EXPECT_EQ(log.m_arrCalls.back().first, quint64(bytes.size()));
    for (size_t i = 1; i < log.m_arrCalls.size(); ++i) {
        EXPECT_LE(log.m_arrCalls[i].first - log.m_arrCalls[i - 1].first, 65536u);
    }
}

TEST(FileCopyTest, TheCopyTakesTheSourcesAccessTime) {
    CTempDir dir;
    const QString source = dir.WriteFile(u"s.mp3"_qs, Pattern(5000, 4));
    const struct timespec times[2] = {{1000000000, 500}, {1100000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    const QString target = dir.FilePath(u"t.mp3"_qs);
    ASSERT_TRUE(CopyFileWithProgress(source, target, {}));
    const struct stat st = Stat(target);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 500);
}

// A name of 252 bytes, mostly three-byte characters: the temporary name beside it is shortened
// on a character boundary, so it stays valid UTF-8 within one component's 255 bytes.
TEST(FileCopyTest, TheTemporaryNameOfALongMultiByteNameIsValid) {
    CTempDir dir;
    const QString name = u"ab"_qs + QString(82, QChar(0x97F3)) + u".mp3"_qs;
    ASSERT_EQ(name.toUtf8().size(), 252);
    const QString source = dir.WriteFile(u"src/s.mp3"_qs, Pattern(5000, 5));
    QDir().mkpath(dir.FilePath(u"dst"_qs));
    QByteArrayList temporaries;
    const auto fnProgress = [&](quint64, quint64) {
        DIR* folder = ::opendir(QFile::encodeName(dir.FilePath(u"dst"_qs)).constData());
        EXPECT_NE(folder, nullptr);
        while (const dirent* entry = folder ? ::readdir(folder) : nullptr) {
            if (entry->d_name[0] == '.' && std::strcmp(entry->d_name, ".") != 0 &&
                std::strcmp(entry->d_name, "..") != 0) {
                temporaries.append(entry->d_name);
            }
        }
        if (folder) {
            ::closedir(folder);
        }
        return true;
    };
    ASSERT_TRUE(CopyFileWithProgress(source, dir.FilePath(u"dst/"_qs + name), fnProgress));
    ASSERT_FALSE(temporaries.isEmpty());
    for (const QByteArray& temporary : temporaries) {
        EXPECT_LE(temporary.size(), 255);
        QStringDecoder decoder(QStringDecoder::Utf8);
        EXPECT_FALSE(QString(decoder(temporary)).isEmpty());
        EXPECT_FALSE(decoder.hasError()) << temporary.toHex().toStdString();
    }
    EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{name});
}

TEST(FileCopyTest, SystemErrorTextIsTheCLibraryText) {
    for (const int error : {ENOENT, EACCES, ENOSPC, EEXIST}) {
        EXPECT_EQ(Platform::GetSystemErrorText(error),
                  QString::fromLocal8Bit(std::strerror(error)));
    }
    EXPECT_FALSE(Platform::GetSystemErrorText(-12345).isEmpty());
}

} // namespace

namespace {

// Under each replace mode a copy takes its target's place whole, with nothing of its own left
// beside it, and reports the source's and the target's facts. A cancelled copy leaves the old
// target where it was written to a temporary name; written straight under the target's name,
// the old target is gone and nothing incomplete stays.
TEST(FileCopyTest, EachReplaceModeLeavesTheWholeCopyOrNothingIncomplete) {
    using Platform::EReplaceMode;
    const struct {
        EReplaceMode eMode;
        bool bOldKeptOnCancel;
    } cases[] = {{EReplaceMode::RenameOver, true},
                 {EReplaceMode::RemoveThenRename, true},
                 {EReplaceMode::WriteInPlace, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.eMode));
        CTempDir dir;
        const QByteArray bytes = Pattern(200000, 3);
        const QString source = dir.WriteFile(u"src/song.mp3"_qs, bytes);
        dir.WriteFile(u"dst/song.mp3"_qs, "old");
        Platform::CFolderHandle folder;
        ASSERT_TRUE(folder.Open(dir.FilePath(u"dst"_qs)));
        folder.SetReplaceMode(c.eMode);

        CProgressLog cancel(2);
        EXPECT_FALSE(
            CopyFileWithProgress(source, folder, u"song.mp3"_qs, cancel.Callback(), nullptr, 4096));
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)),
                  c.bOldKeptOnCancel ? QStringList{u"song.mp3"_qs} : QStringList{});

        tagCOPY_RESULT result;
        ASSERT_TRUE(CopyFileWithProgress(source, folder, u"song.mp3"_qs, {}, &result));
        EXPECT_EQ(ReadFileBytes(dir.FilePath(u"dst/song.mp3"_qs)), bytes);
        EXPECT_EQ(Entries(dir.FilePath(u"dst"_qs)), QStringList{u"song.mp3"_qs});
        EXPECT_EQ(result.source.nSize, static_cast<quint64>(bytes.size()));
        EXPECT_EQ(result.source.modified.nSeconds, Stat(source).st_mtim.tv_sec);
        EXPECT_EQ(result.target.nSize, static_cast<quint64>(bytes.size()));
        EXPECT_EQ(result.target.modified.nSeconds,
                  Stat(dir.FilePath(u"dst/song.mp3"_qs)).st_mtim.tv_sec);
        EXPECT_TRUE(result.bModeKept);
    }
}

// On a file system that renames a file over another, the probe says so and leaves nothing.
TEST(FileCopyTest, TheProbeFindsARenameOverAndLeavesNothing) {
    CTempDir dir;
    Platform::CFolderHandle folder;
    ASSERT_TRUE(folder.Open(dir.Path()));
    bool bLocks = false;
    EXPECT_EQ(Platform::ProbeReplaceMode(folder, &bLocks), Platform::EReplaceMode::RenameOver);
    EXPECT_TRUE(bLocks);
    EXPECT_EQ(Entries(dir.Path()), QStringList{});
}

} // namespace
