#include "cli/CliMain.h"

#include "platform/SystemError.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct tagRUN {
    int nStatus = -1;
    QByteArray baErr;
};

// Runs the tool as on a full disk: the file size limit is 0, so every write to a regular file
// fails (SIGXFSZ is ignored, so the write reports EFBIG). Its output goes to memory, which the
// limit does not touch. The limit and the signal's handling are put back before returning.
tagRUN RunWithoutSpace(const QStringList& args) {
    char* pszOut = nullptr;
    size_t nOut = 0;
    char* pszErr = nullptr;
    size_t nErr = 0;
    std::FILE* out = ::open_memstream(&pszOut, &nOut);
    std::FILE* err = ::open_memstream(&pszErr, &nErr);
    rlimit old{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const rlimit none{0, old.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);

    tagRUN run;
    run.nStatus = Cli::Run(QStringList{u"corvalen-cli"_qs} + args, out, err);

    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    std::fclose(out);
    std::fclose(err);
    run.baErr = QByteArray(pszErr, static_cast<qsizetype>(nErr));
    std::free(pszOut);
    std::free(pszErr);
    return run;
}

struct tagLIMITED_RUN {
    bool bExited = false; // false: a signal ended it
    int nStatus = -1;     // the exit status, or the signal that ended it
    QByteArray baErr;
};

// Runs the tool in a child process whose files may grow to `nLimit` bytes, with SIGXFSZ at its
// default action (ending the process), as `ulimit -f` in a shell leaves it. Its output goes to
// a pipe, which the limit does not touch.
tagLIMITED_RUN RunUnderFileSizeLimit(const QStringList& args, rlim_t nLimit) {
    tagLIMITED_RUN run;
    int fds[2];
    if (::pipe(fds) != 0) {
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = nLimit;
        std::FILE* out = std::fopen("/dev/null", "w");
        std::FILE* err = ::fdopen(fds[1], "w");
        if (!out || !err || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(99);
        }
        const int status = Cli::Run(QStringList{u"corvalen-cli"_qs} + args, out, err);
        std::fflush(err);
        ::_exit(status);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        run.baErr.append(buffer, got);
    }
    ::close(fds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        run.bExited = WIFEXITED(status);
        run.nStatus = run.bExited ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    return run;
}

} // namespace

// A write past `ulimit -f` fails as on a full disk instead of killing the tool: the reason is
// named, the exit status is 1, the list stays as it was and no temporary file is left.
TEST(CliSaveFailureTest, AFileSizeLimitIsReportedLikeAFullDisk) {
    CTempDir dir;
    const QString song =
        dir.WriteFile(u"music/b.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(200000));
    const QString list = dir.WriteFile(u"l.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList "
                                                    "version=\"1.0\">\n\t<Item type=\"file\" "
                                                    "indent=\"0\" data=\"" +
                                                        song.toUtf8() + "\"/>\n</SyncList>\n");
    const QString dest = dir.FilePath(u"dest"_qs);
    ASSERT_TRUE(QDir().mkpath(dest));
    const QByteArray listBytes = ReadFileBytes(list);
    const QStringList before = FolderTree(dir.Path());
    const QString reason = Platform::GetSystemErrorText(EFBIG);

    const struct {
        QStringList arrArgs;
        rlim_t nLimit;
        QString strError;
    } cases[] = {
        // The list is larger than no bytes at all.
        {{u"add"_qs, list, song},
         0,
         u"corvalen-cli: Failed to save '%1'.\n\n%2\n"_qs.arg(list, reason)},
        // The song is larger than the limit; the sync's small files are not.
        {{u"sync"_qs, list, dest},
         65536,
         u"Sync failed. Could not copy file '%1/b.mp3'.\n\nSystem error:\n%2"_qs.arg(dest, reason)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arrArgs.join(u' ').toStdString());
        const tagLIMITED_RUN run = RunUnderFileSizeLimit(test.arrArgs, test.nLimit);
        ASSERT_TRUE(run.bExited) << "ended by signal " << run.nStatus;
        EXPECT_EQ(run.nStatus, 1);
        EXPECT_TRUE(QString::fromUtf8(run.baErr).contains(test.strError)) << run.baErr.constData();
        EXPECT_EQ(ReadFileBytes(list), listBytes);
        EXPECT_EQ(FolderTree(dir.Path()), before) << "no temporary file is left behind";
    }
}

// Neither the list (add) nor the playlist (export) is emptied when the disk is full: the
// command fails with the system's reason and the old file stays byte for byte.
TEST(CliSaveFailureTest, AFullDiskLeavesTheListAndThePlaylistAsTheyWere) {
    CTempDir dir;
    const QString song =
        dir.WriteFile(u"b.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(3000));
    const QString list =
        dir.WriteFile(u"l.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">\n\t<Item "
                                   "type=\"folder\" indent=\"0\" data=\"Rock\"/>\n</SyncList>\n");
    const QString playlist = dir.WriteFile(u"p.m3u8"_qs, "#EXTM3U\r\n/old.mp3\r\n");
    const QStringList before = FolderTree(dir.Path());
    const QByteArray listBytes = ReadFileBytes(list);
    const QByteArray playlistBytes = ReadFileBytes(playlist);
    const QString reason = Platform::GetSystemErrorText(EFBIG);

    struct tagCASE {
        QStringList arrArgs;
        QString strError;
    };
    const tagCASE cases[] = {
        {{u"add"_qs, list, song},
         u"corvalen-cli: Failed to save '%1'.\n\n%2\n"_qs.arg(list, reason)},
        {{u"export"_qs, list, playlist},
         u"Could not write the file '%1'.\n\n%2\n"_qs.arg(playlist, reason)},
    };
    for (const tagCASE& test : cases) {
        SCOPED_TRACE(test.arrArgs.join(u' ').toStdString());
        const tagRUN run = RunWithoutSpace(test.arrArgs);
        EXPECT_EQ(run.nStatus, 1);
        EXPECT_TRUE(run.baErr.endsWith(test.strError.toUtf8())) << run.baErr.constData();
        EXPECT_EQ(ReadFileBytes(list), listBytes);
        EXPECT_EQ(ReadFileBytes(playlist), playlistBytes);
        EXPECT_EQ(FolderTree(dir.Path()), before) << "no temporary file is left behind";
    }
}
