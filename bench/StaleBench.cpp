// Removing the files a list no longer holds against `rm` of the same files, on destinations of
// 5,000, 10,000 and 20,000 small files in artist and album folders of which every other album
// (half the files) is stale. The sync's part is what it does for them: reading the record,
// finding the stale files (one stat each), and removing them, each looked at once more, with the
// album folders they empty. `rm -f` gets the same files as arguments, run in the destination.
// Each run gets a fresh copy of the destination; the whole system is flushed (sync) before each
// timed run. Best of ROUNDS (default 3); the time per removed file should stay flat (linear).
//
//   build/rel/bench/stale_bench [ROUNDS] [FOLDER]
#include "platform/FileFacts.h"
#include "platform/FolderHandle.h"
#include "sync/StaleFiles.h"
#include "sync/SyncManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAlbumsPerArtist = 10;
constexpr int kTracksPerAlbum = 10;
constexpr qsizetype kFileBytes = 1000;
const QString kListName = QStringLiteral("bench.xml");

struct tagDESTINATION {
    std::vector<QString> arrKept; // the list's paths (files and folders)
    QStringList arrStale;         // the stale files' paths
};

// Writes `nFiles` files into `strDest` and the record of a sync that wrote them all; every other
// album is stale.
bool MakeDestination(const QString& strDest, int nFiles, tagDESTINATION* pDest) {
    *pDest = {};
    const QByteArray baBytes(kFileBytes, 'x');
    tagMANIFEST_LIST list{kListName, {}, kListName};
    Platform::CFolderHandle root;
    if (!QDir().mkpath(strDest) || !root.Open(strDest)) {
        return false;
    }
    for (int i = 0; i < nFiles; ++i) {
        const int nAlbum = i / kTracksPerAlbum;
        const QString strArtist =
            QStringLiteral("Artist %1").arg(nAlbum / kAlbumsPerArtist, 3, 10, QLatin1Char('0'));
        const QString strAlbum =
            strArtist + QStringLiteral("/Album %1").arg(nAlbum % kAlbumsPerArtist);
        const bool bStale = nAlbum % 2 == 1;
        if (i % kTracksPerAlbum == 0) {
            QDir(strDest).mkpath(strAlbum);
            if (!bStale) {
                pDest->arrKept.push_back(strArtist);
                pDest->arrKept.push_back(strAlbum);
            }
        }
        const QString strPath = strAlbum + QStringLiteral("/Track %1.mp3").arg(i % kTracksPerAlbum);
        QFile file(strDest + u'/' + strPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(baBytes) != kFileBytes) {
            return false;
        }
        file.close();
        Platform::CFolderHandle folder;
        Platform::tagFILE_FACTS facts;
        if (!folder.Open(strDest + u'/' + strAlbum) ||
            !Platform::ReadEntryFacts(folder, strPath.section(u'/', -1), &facts)) {
            return false;
        }
        list.arrFiles.push_back({strPath, facts.nSize, facts.modified});
        if (bStale) {
            pDest->arrStale.append(strPath);
        } else {
            pDest->arrKept.push_back(strPath);
        }
    }
    tagSYNC_MANIFEST manifest;
    manifest.arrLists.push_back(std::move(list));
    return WriteSyncManifest(root, manifest);
}

// Times one run on a fresh destination: `bRm` runs rm, else the sync's removal. -1 on failure.
double TimeOne(const QString& strFolder, int nFiles, bool bRm) {
    const QString strDest = strFolder + QStringLiteral("/dest");
    QDir(strDest).removeRecursively();
    tagDESTINATION dest;
    if (!MakeDestination(strDest, nFiles, &dest)) {
        return -1;
    }
    ::sync();
    QElapsedTimer timer;
    if (bRm) {
        QProcess process;
        process.setWorkingDirectory(strDest);
        timer.start();
        process.start(QStringLiteral("rm"),
                      QStringList{QStringLiteral("-f"), QStringLiteral("--")} + dest.arrStale);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            return -1;
        }
        return static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    timer.start();
    Platform::CFolderHandle root;
    if (!root.Open(strDest)) {
        return -1;
    }
    tagSTALE_PLAN stale;
    ReadStaleRecord(root, kListName, true, false, &stale);
    FindStaleFiles(root, dest.arrKept, {}, &stale);
    tagSTALE_RESULT result;
    RemoveStaleFiles(root, stale, dest.arrKept, &result);
    const double dSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (result.nRemoved != static_cast<int>(dest.arrStale.size())) {
        std::fprintf(stderr, "removed %d of %d\n", result.nRemoved,
                     static_cast<int>(dest.arrStale.size()));
        return -1;
    }
    return dSeconds;
}

double BestOf(const QString& strFolder, int nFiles, bool bRm, int nRounds) {
    double dBest = std::numeric_limits<double>::max();
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        const double dSeconds = TimeOne(strFolder, nFiles, bRm);
        if (dSeconds < 0) {
            std::fprintf(stderr, "stale_bench: a run failed\n");
            std::exit(1);
        }
        dBest = std::min(dBest, dSeconds);
    }
    return dBest;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arrArgs = app.arguments();
    const int nRounds = arrArgs.size() > 1 ? arrArgs[1].toInt() : 3;
    QTemporaryDir folder(arrArgs.size() > 2
                             ? arrArgs[2] + QStringLiteral("/stale-bench-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/stale-bench-XXXXXX"));
    if (nRounds < 1 || !folder.isValid()) {
        std::fprintf(stderr, "usage: stale_bench [ROUNDS] [FOLDER]\n");
        return 2;
    }
    std::printf("%-22s %12s %12s %8s %16s\n", "stale of files", "removal ms", "rm ms", "ratio",
                "removal us/file");
    for (const int nFiles : {5000, 10000, 20000}) {
        const double dRemoval = BestOf(folder.path(), nFiles, false, nRounds);
        const double dRm = BestOf(folder.path(), nFiles, true, nRounds);
        const int nStale = nFiles / 2;
        std::printf("%6d of %-12d %12.1f %12.1f %8.2f %16.2f\n", nStale, nFiles, dRemoval * 1e3,
                    dRm * 1e3, dRemoval / dRm, dRemoval * 1e6 / nStale);
        std::fflush(stdout);
    }
    return 0;
}
