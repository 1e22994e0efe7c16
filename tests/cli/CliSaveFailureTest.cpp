#include "cli/CliMain.h"

#include "platform/SystemError.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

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

} // namespace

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
         u"Failed to writing file at '%1'. Close the file that's open in another program.\n\n"
         u"%2\n"_qs.arg(playlist, reason)},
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
