// Lists and audio files that are not regular files: refused at once, with a reason that says so.
#include "cli/CliMain.h"

#include "CliRunner.h"
#include "FifoRescuer.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Every case names a FIFO or /dev/zero where a list or audio file belongs, and each must fail with
// status 1 and a message naming that path.
TEST(CliNonRegularInputTest, AFifoOrADeviceIsNotWaitedOnAndIsNamedForWhatItIs) {
    CTempDir dir;
    const QString fifo = dir.FilePath(u"pipe.xml"_qs);
    // The list path becomes a named pipe, and opening a FIFO to read blocks until some writer
    // opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dest = dir.FilePath(u"dest"_qs);
    ASSERT_TRUE(QDir().mkpath(dest));
    const CFifoRescuer rescuer(fifo);
    const QByteArray notRegular = ": not a regular file\n";
    // In the info case both paths are reported, in order, each with the program name as prefix.
    const struct {
        QStringList arrArgs;
        QByteArray baError;
    } cases[] = {
        {{u"list"_qs, fifo}, fifo.toUtf8() + notRegular},
        {{u"add"_qs, fifo, u"/dev/zero"_qs}, fifo.toUtf8() + notRegular},
        {{u"sync"_qs, fifo, dest}, fifo.toUtf8() + notRegular},
        {{u"export"_qs, fifo, dir.FilePath(u"out.m3u8"_qs)}, fifo.toUtf8() + notRegular},
        {{u"add"_qs, dir.FilePath(u"new.xml"_qs), u"/dev/zero"_qs}, "/dev/zero" + notRegular},
        {{u"info"_qs, fifo, u"/dev/zero"_qs},
         fifo.toUtf8() + notRegular + "corvalen-cli: /dev/zero" + notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrArgs.join(u' ').toStdString());
        const CliResult result = RunCli(c.arrArgs);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("corvalen-cli: " + c.baError)) << result.err.constData();
        // No command may replace the FIFO with a regular file, for example by saving the list over
        // it.
        EXPECT_FALSE(QFileInfo(fifo).isFile());
    }
    // The rejected export must not create its playlist.
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath(u"out.m3u8"_qs)));
}
