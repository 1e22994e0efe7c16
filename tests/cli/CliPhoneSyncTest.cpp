#include "CliRunner.h"

#include "MpegBuilder.h"
#include "PhoneFileSystem.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

// `corvalen-cli sync` onto a file system that behaves like a phone (PhoneFileSystem.h), killed in
// the middle of a file.
namespace {

constexpr qint64 kStallAfter = 65536;

// The size of the largest file below `folder`.
qint64 LargestFile(const QString& folder) {
    qint64 nLargest = -1;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        nLargest = std::max(nLargest, it.fileInfo().size());
    }
    return nLargest;
}

class CliPhoneSyncTest : public ::testing::TestWithParam<const char*> {};

// A sync killed while it writes a file leaves at most an incomplete file (under its own name
// where the phone renames nothing, else a temporary one), which the next sync writes whole; the
// sync after that copies nothing.
TEST_P(CliPhoneSyncTest, AFileLeftIncompleteByAKillIsWrittenAgain) {
    CTempDir dir;
    const QString stall = dir.WriteFile(u"stall"_qs, "");
    QStringList options{u"--stall-file="_qs + stall,
                        u"--stall-after="_qs + QString::number(kStallAfter)};
    if (QString::fromLatin1(GetParam()) == u"--no-rename"_qs) {
        options.append(u"--no-rename"_qs);
    }
    const CPhoneFileSystem phone(dir.FilePath(u"fs"_qs), options);
    if (!phone.Skip().isEmpty()) {
        GTEST_SKIP() << phone.Skip().toStdString();
    }
    const QString song =
        dir.WriteFile(u"music/big.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(300000));
    const QString list = dir.WriteFile(u"l.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList "
                                                    "version=\"1.0\">\n\t<Item type=\"file\" "
                                                    "indent=\"0\" data=\"" +
                                                        song.toUtf8() + "\"/>\n</SyncList>\n");
    const QStringList args{u"sync"_qs, list, phone.Path()};

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::fopen("/dev/null", "w");
        ::_exit(out ? Cli::Run(QStringList{u"corvalen-cli"_qs} + args, out, out) : 99);
    }
    ASSERT_GT(pid, 0);
    QElapsedTimer timer;
    timer.start();
    while (LargestFile(phone.Files()) < kStallAfter && timer.elapsed() < 30000) {
        QThread::msleep(10);
    }
    ::kill(pid, SIGKILL);
    QFile::remove(stall);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the sync ended before it was killed";
    const qint64 nLeft = LargestFile(phone.Files());
    EXPECT_GE(nLeft, kStallAfter);
    EXPECT_LT(nLeft, QFileInfo(song).size());

    CliResult result = RunCli(args);
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(ReadFileBytes(phone.Files() + u"/big.mp3"_qs), ReadFileBytes(song));
    result = RunCli(args);
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("0 file(s) copied, 1 skipped")) << result.err.constData();
}

INSTANTIATE_TEST_SUITE_P(Phones, CliPhoneSyncTest, ::testing::Values("", "--no-rename"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] ? "NoRename" : "RenameWithinAFolder");
                         });

} // namespace
