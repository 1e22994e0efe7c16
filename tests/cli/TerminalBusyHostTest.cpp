#include "cli/TerminalBusyHost.h"

#include "app/BusyState.h"
#include "app/StringTable.h"

#include "CliRunner.h"
#include "QtPrinters.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

// Runs `body` with a host of `options` writing to a temporary file, and returns what it wrote.
template <class Body> QByteArray Output(const Cli::tagTERMINAL_OPTIONS& options, Body body) {
    std::FILE* stream = std::tmpfile();
    {
        Cli::CTerminalBusyHost host(stream, options);
        body();
    }
    return ReadAndCloseStream(stream);
}

// What a sync shows: a folder, then a file in steps, then a second file of the same name.
void SyncLikeProgress() {
    App::BeginBusy(true, App::IDS_SYNC_IN_PROGRESS, 100, false);
    App::SetProgress(0, u"Rock"_qs);
    App::SetProgress(0, u"a.mp3"_qs);
    App::SetProgress(42, u"a.mp3"_qs);
    App::SetProgress(100, u"a.mp3"_qs);
    App::SetProgress(0, u"a.mp3"_qs);
    App::SetProgress(7, u"a-name-far-too-long-for-the-line.mp3"_qs);
    App::SetProgress(9, u"bad\x1B[2J.mp3"_qs);
    App::EndBusy();
}

TEST(TerminalBusyHostTest, BarRedrawsOneLineThatFitsAndIsClearedAtTheEnd) {
    const QByteArray bytes = Output({Cli::EBusyStyle::Bar, 40, 0}, SyncLikeProgress);
    const QList<QByteArray> frames = bytes.split('\r');
    QList<QByteArray> shown; // each frame without the blanks that wipe a longer one
    for (const QByteArray& frame : frames)
        shown.append(frame.trimmed());
    ASSERT_GE(frames.size(), 3);
    EXPECT_TRUE(frames.first().isEmpty());
    EXPECT_EQ(shown[1], QByteArray("[--------------------]   0% ...gress..."));
    EXPECT_EQ(shown[2], QByteArray("[--------------------]   0% Rock"));
    EXPECT_TRUE(shown.contains("[########------------]  42% a.mp3")) << bytes.constData();
    EXPECT_TRUE(shown.contains("[#-------------------]   7% ...line.mp3")) << bytes.constData();
    EXPECT_TRUE(shown.contains("[#-------------------]   9% ...B[2J.mp3")) << bytes.constData();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains('\x1B'));
    for (const QByteArray& frame : frames)
        EXPECT_LE(frame.size(), 39) << frame.constData();
    // The last frame blanks the line and the cursor goes back to its start.
    EXPECT_TRUE(frames[frames.size() - 2].trimmed().isEmpty());
    EXPECT_TRUE(frames.last().isEmpty());
}

TEST(TerminalBusyHostTest, LinesShowEachOperationAndEachNewTextOnceAndQuietShowsNothing) {
    EXPECT_EQ(Output({Cli::EBusyStyle::Lines}, SyncLikeProgress),
              QByteArray("Sync in progress...\nRock\na.mp3\na.mp3\n"
                         "a-name-far-too-long-for-the-line.mp3\nbad\\x1B[2J.mp3\n"));
    EXPECT_TRUE(Output({Cli::EBusyStyle::Quiet}, SyncLikeProgress).isEmpty());
}

// Ctrl-C, a `kill` and a closed terminal all ask for one cancel.
TEST(TerminalBusyHostTest, FirstSignalIsOneCancelAndPutsTheDefaultActionBack) {
    for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        struct sigaction before {};
        ASSERT_EQ(sigaction(nSignal, nullptr, &before), 0);
        {
            Cli::CTerminalBusyHost host(stderr, {Cli::EBusyStyle::Quiet});
            struct sigaction now {};
            ASSERT_EQ(sigaction(nSignal, nullptr, &now), 0);
            ASSERT_NE(now.sa_handler, SIG_DFL);
            ASSERT_NE(now.sa_handler, SIG_IGN);

            App::BeginBusy(true, App::IDS_PREPARING, -1, true);
            EXPECT_FALSE(App::PumpBusyMessages());
            std::raise(nSignal);
            // A second signal of the kind would now end the program.
            ASSERT_EQ(sigaction(nSignal, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
            EXPECT_TRUE(App::PumpBusyMessages());
            EXPECT_TRUE(App::IsCancelled());
            EXPECT_EQ(Cli::CancelledExitStatus(), 128 + nSignal);
            App::EndBusy();
            // The request was consumed: the next operation is not cancelled by it.
            App::BeginBusy(true, App::IDS_PREPARING, -1, true);
            EXPECT_FALSE(App::PumpBusyMessages());
            App::EndBusy();
        }
        struct sigaction after {};
        ASSERT_EQ(sigaction(nSignal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

// A signal that the caller ignores (nohup ignores SIGHUP) stays ignored.
TEST(TerminalBusyHostTest, AnIgnoredSignalStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        Cli::CTerminalBusyHost host(stderr, {Cli::EBusyStyle::Quiet});
        struct sigaction now {};
        ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
    }
    ASSERT_EQ(sigaction(SIGHUP, &before, nullptr), 0);
}

} // namespace
