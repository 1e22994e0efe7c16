// `corvalen-cli sync` against the standard tools on FILES files of about 100 KB (default
// 10,000) in artist and album folders, page cache warm, best of ROUNDS (default 3), each side
// by side in one run:
//
// - a first sync into an empty folder, with its flush, against `cp -r` of the same files
//   followed by `sync`;
// - a sync onto its up-to-date destination against `rsync -a` onto its up-to-date copy (left
//   out with a note when rsync is not installed);
// - a sync with --all onto its up-to-date destination (every file overwritten, each one
//   written to the device before its rename), for the cost of those writes;
// - where the phone-like test file system was built (tests/fixtures/phonefs) and can be
//   mounted: a sync onto its up-to-date copy on that file system against
//   `rsync -a --size-only` onto its own (rsync cannot set times there, and says so in its exit
//   status 23, which counts as done).
//
// The flush's share is the time from the tool's "Writing to the device..." line to its exit.
// The whole system is flushed (sync) before each timed run, so a run flushes only its own
// writes.
//
//   build/rel/bench/sync_bench [FILES] [ROUNDS] [FOLDER]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

constexpr int kAlbumsPerArtist = 10;
constexpr int kTracksPerAlbum = 10;
constexpr qsizetype kFileBytes = 100000;

// Writes the source tree and the sync list that holds it, in the same artist/album layout.
bool MakeSources(const QString& strMusic, const QString& strList, int nFiles) {
    QByteArray baBody;
    quint64 x = 0x9E3779B97F4A7C15ull;
    QByteArray baBytes(kFileBytes + 4096, Qt::Uninitialized);
    for (int i = 0; i < nFiles; ++i) {
        const int nAlbum = i / kTracksPerAlbum;
        const QString strArtist =
            QStringLiteral("Artist %1").arg(nAlbum / kAlbumsPerArtist, 3, 10, QLatin1Char('0'));
        const QString strAlbum = QStringLiteral("Album %1").arg(nAlbum % kAlbumsPerArtist);
        if (i % (kTracksPerAlbum * kAlbumsPerArtist) == 0) {
            baBody +=
                "\t<Item type=\"folder\" indent=\"0\" data=\"" + strArtist.toUtf8() + "\"/>\n";
        }
        if (i % kTracksPerAlbum == 0) {
            baBody += "\t<Item type=\"folder\" indent=\"1\" data=\"" + strAlbum.toUtf8() + "\"/>\n";
            QDir(strMusic).mkpath(strArtist + u'/' + strAlbum);
        }
        const QString strPath = QStringLiteral("%1/%2/%3/Track %4.mp3")
                                    .arg(strMusic, strArtist, strAlbum)
                                    .arg(i % kTracksPerAlbum);
        for (char& ch : baBytes) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            ch = static_cast<char>(x);
        }
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(baBytes.left(kFileBytes + (i * 37) % 4096)) < 0) {
            return false;
        }
        baBody += "\t<Item type=\"file\" indent=\"2\" data=\"" + strPath.toUtf8() + "\"/>\n";
    }
    QFile list(strList);
    return list.open(QIODevice::WriteOnly) &&
           list.write("<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">\n" + baBody +
                      "</SyncList>\n") > 0;
}

// Runs the tool; true when it exits with 0 or `nAlsoDone`.
bool RunTool(const QString& strProgram, const QStringList& arrArgs, int nAlsoDone = 0) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(strProgram, arrArgs);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           (process.exitCode() == 0 || process.exitCode() == nAlsoDone);
}

void FlushAll() {
    ::sync();
}

struct tagTIMES {
    double dTotal = std::numeric_limits<double>::max();
    double dFlush = 0; // of the best run
};

// Times `corvalen-cli sync ARGS`, reading its progress lines as they come to find when the flush
// began. False when it failed.
bool TimeCli(const QStringList& arrArgs, tagTIMES& times) {
    FlushAll();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(CORVALEN_CLI_PATH), QStringList{u"sync"_qs} + arrArgs);
    process.setReadChannel(QProcess::StandardError);
    qint64 nFlushStart = -1;
    QByteArray baPending;
    for (;;) {
        const bool bMore = process.waitForReadyRead(100);
        baPending += process.readAllStandardError();
        if (nFlushStart < 0 && baPending.contains("Writing to the device...")) {
            nFlushStart = timer.nsecsElapsed();
        }
        if (!bMore && process.state() == QProcess::NotRunning) {
            break;
        }
        // A tail long enough to hold a line cut between two reads, and the last message.
        if (baPending.size() > 4096) {
            baPending = baPending.right(4096);
        }
    }
    process.waitForFinished(-1);
    const double dTotal = timer.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "corvalen-cli sync failed: %s\n", baPending.constData());
        return false;
    }
    if (dTotal < times.dTotal) {
        times.dTotal = dTotal;
        times.dFlush = nFlushStart < 0 ? 0 : dTotal - nFlushStart / 1e9;
    }
    return true;
}

// Times `strProgram ARGS` (then `sync` when `bThenSync`); an exit status of `nAlsoDone` counts
// as done.
bool TimeTool(const QString& strProgram, const QStringList& arrArgs, bool bThenSync,
              tagTIMES& times, int nAlsoDone = 0) {
    FlushAll();
    QElapsedTimer timer;
    timer.start();
    if (!RunTool(strProgram, arrArgs, nAlsoDone) || (bThenSync && !RunTool(u"sync"_qs, {}))) {
        std::fprintf(stderr, "%s failed\n", qPrintable(strProgram));
        return false;
    }
    times.dTotal = std::min(times.dTotal, timer.nsecsElapsed() / 1e9);
    return true;
}

void PrintPair(const char* pszWhat, const tagTIMES& cli, const char* pszOther,
               const tagTIMES& other) {
    std::printf("%s\n  corvalen-cli sync %8.3f s (flush %.3f s)\n  %-17s %8.3f s\n  ratio %19.2f\n",
                pszWhat, cli.dTotal, cli.dFlush, pszOther, other.dTotal, cli.dTotal / other.dTotal);
}

// The phone-like test file system mounted at `strMount`, its files in `strFiles`, while the
// object lives; IsMounted() false where it was not built or cannot be mounted.
class CPhoneMount {
public:
    CPhoneMount(const QString& strFiles, const QString& strMount) : m_strMount(strMount) {
#ifdef CORVALEN_PHONEFS
        QDir().mkpath(strFiles);
        QDir().mkpath(strMount);
        m_process.start(QStringLiteral(CORVALEN_PHONEFS), {strFiles, strMount, u"-f"_qs});
        for (int nTries = 0; nTries < 500 && !m_bMounted; ++nTries) {
            struct statfs st {};
            m_bMounted = ::statfs(QFile::encodeName(strMount).constData(), &st) == 0 &&
                         st.f_type == FUSE_SUPER_MAGIC;
            if (!m_bMounted) {
                QThread::msleep(10);
            }
        }
#else
        Q_UNUSED(strFiles);
#endif
    }
    ~CPhoneMount() {
        if (m_bMounted) {
            ::umount2(QFile::encodeName(m_strMount).constData(), MNT_DETACH);
        }
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    CPhoneMount(const CPhoneMount&) = delete;
    CPhoneMount& operator=(const CPhoneMount&) = delete;

    bool IsMounted() const {
        return m_bMounted;
    }

private:
    QString m_strMount;
    QProcess m_process;
    bool m_bMounted = false;
};

// A sync onto its up-to-date copy on the phone-like file system against rsync -a --size-only
// onto its own; false when one of them failed.
bool BenchPhone(const QString& strMusic, const QString& strList, const QString& strWork,
                const QString& strRsync, int nRounds) {
    const CPhoneMount phone(strWork + u"/phone-files"_qs, strWork + u"/phone"_qs);
    if (!phone.IsMounted() || strRsync.isEmpty()) {
        std::printf("sync onto an up-to-date phone: %s, left out\n",
                    strRsync.isEmpty() ? "rsync is not installed"
                                       : "the phone-like file system cannot be mounted");
        return true;
    }
    const QString strCliDest = strWork + u"/phone/cli"_qs;
    const QString strRsyncDest = strWork + u"/phone/rsync"_qs;
    const QStringList arrRsyncArgs = {u"-a"_qs, u"--size-only"_qs, strMusic + u'/', strRsyncDest};
    constexpr int kRsyncPartial = 23; // the times could not be set
    tagTIMES firstCli;
    QDir().mkpath(strCliDest);
    if (!TimeCli({strList, strCliDest}, firstCli) ||
        !RunTool(strRsync, arrRsyncArgs, kRsyncPartial)) {
        return false;
    }
    tagTIMES upToDateCli;
    tagTIMES upToDateRsync;
    for (int round = 0; round < nRounds; ++round) {
        if (!TimeCli({strList, strCliDest}, upToDateCli) ||
            !TimeTool(strRsync, arrRsyncArgs, false, upToDateRsync, kRsyncPartial)) {
            return false;
        }
    }
    PrintPair("sync onto an up-to-date phone (no times, no rename over a file)", upToDateCli,
              "rsync --size-only", upToDateRsync);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int nFiles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir work(argc > 3 ? QString::fromLocal8Bit(argv[3]) + u"/sync-bench-XXXXXX"_qs
                                : QDir::tempPath() + u"/sync-bench-XXXXXX"_qs);
    if (nFiles <= 0 || nRounds <= 0 || !work.isValid()) {
        std::fprintf(stderr, "usage: sync_bench [FILES] [ROUNDS] [FOLDER]\n");
        return EXIT_FAILURE;
    }
    const QString strMusic = work.filePath(u"music"_qs);
    const QString strList = work.filePath(u"list.xml"_qs);
    const QString strCliDest = work.filePath(u"cli"_qs);
    const QString strCopyDest = work.filePath(u"cp"_qs);
    const QString strRsyncDest = work.filePath(u"rsync"_qs);
    std::printf("%d files of about %lld bytes in %s\n", nFiles, static_cast<long long>(kFileBytes),
                qPrintable(work.path()));
    if (!MakeSources(strMusic, strList, nFiles)) {
        std::fprintf(stderr, "cannot write the sources\n");
        return EXIT_FAILURE;
    }

    tagTIMES firstCli;
    tagTIMES firstCopy;
    for (int round = 0; round < nRounds; ++round) {
        QDir(strCliDest).removeRecursively();
        QDir(strCopyDest).removeRecursively();
        QDir().mkpath(strCliDest);
        if (!TimeCli({strList, strCliDest}, firstCli) ||
            !TimeTool(u"cp"_qs, {u"-r"_qs, strMusic, strCopyDest}, true, firstCopy)) {
            return EXIT_FAILURE;
        }
    }
    PrintPair("first sync into an empty folder, with the flush", firstCli, "cp -r + sync",
              firstCopy);

    tagTIMES upToDateCli;
    tagTIMES upToDateRsync;
    const QString strRsync = QStandardPaths::findExecutable(u"rsync"_qs);
    if (!strRsync.isEmpty() && !RunTool(strRsync, {u"-a"_qs, strMusic + u'/', strRsyncDest})) {
        return EXIT_FAILURE;
    }
    for (int round = 0; round < nRounds; ++round) {
        if (!TimeCli({strList, strCliDest}, upToDateCli) ||
            (!strRsync.isEmpty() && !TimeTool(strRsync, {u"-a"_qs, strMusic + u'/', strRsyncDest},
                                              false, upToDateRsync))) {
            return EXIT_FAILURE;
        }
    }
    if (strRsync.isEmpty()) {
        std::printf("sync onto an up-to-date folder\n  corvalen-cli sync %8.3f s (flush %.3f s)\n"
                    "  rsync -a: not installed, left out\n",
                    upToDateCli.dTotal, upToDateCli.dFlush);
    } else {
        PrintPair("sync onto an up-to-date folder", upToDateCli, "rsync -a", upToDateRsync);
    }

    tagTIMES allCli;
    for (int round = 0; round < nRounds; ++round) {
        if (!TimeCli({u"--all"_qs, strList, strCliDest}, allCli)) {
            return EXIT_FAILURE;
        }
    }
    std::printf("every file overwritten (--all)\n  corvalen-cli sync %8.3f s (flush %.3f s)\n",
                allCli.dTotal, allCli.dFlush);
    return BenchPhone(strMusic, strList, work.path(), strRsync, nRounds) ? EXIT_SUCCESS
                                                                         : EXIT_FAILURE;
}
