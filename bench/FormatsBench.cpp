// Reads the metadata of many files of each format through ReadFileInfo, with the page cache
// warm, against the system-call floor (SyscallFloor.h) over the same files, and prints the
// ratio per format. The files are copies of one file per format that ffmpeg makes
// (tests/support/make-audio.sh), under different names; they are made once and kept.
#include "SyscallFloor.h"

#include "synclist/AssocData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct tagFORMAT {
    const char* szName;   // the format, as `info` names it
    const char* szSample; // the file the script makes
    // The reads its reader makes on that file (seen with strace), for the floor; none: the MP3
    // reader's floor (ReadLikeTheReader).
    std::vector<tagFLOOR_READ> arrReads;
};

// The Ogg reader reads the first block and a tail block, where the last page is; the MP4 reader
// the first block and the `moov` box, which ffmpeg puts at the end.
const tagFORMAT kFormats[] = {
    {"mp3", "song.mp3", {}},
    {"flac", "song.flac", {{0, 4096, false}}},
    {"vorbis", "song.ogg", {{0, 4096, false}, {8192, 8192, true}}},
    {"opus", "song.opus", {{0, 4096, false}, {8192, 8192, true}}},
    {"aac", "song-aac.m4a", {{0, 4096, false}, {1976, 1976, true}}},
    {"alac", "song-alac.m4a", {{0, 4096, false}, {1192, 1192, true}}},
};

constexpr int kRounds = 5;

double BestOf(const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the page cache
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (round > 0)
            best = std::min(best, took.count());
    }
    return best;
}

bool MakeSamples(const QString& folder) {
    if (QFile::exists(folder + u"/song-alac.m4a"_qs))
        return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(u"bash"_qs, {QString::fromUtf8(CORVALEN_MAKE_AUDIO), folder});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// `count` copies of `sample` in `folder`, made when missing; their paths.
QStringList Copies(const QString& sample, const QString& folder, int count) {
    QDir().mkpath(folder);
    const QString extension = sample.mid(sample.lastIndexOf(u'.'));
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path =
            folder + QStringLiteral("/%1").arg(i, 6, 10, QLatin1Char('0')) + extension;
        if (!QFile::exists(path) && !QFile::copy(sample, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return {};
        }
        paths << path;
    }
    return paths;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 10000;
    const QString folder =
        args.size() > 2 ? args.at(2) : QDir::tempPath() + u"/corvalen-formats-bench"_qs;
    if (count < 1 || !MakeSamples(folder + u"/samples"_qs)) {
        std::fprintf(stderr, "usage: %s [COUNT] [FOLDER]; needs ffmpeg\n", argv[0]);
        return 2;
    }

    std::printf("%d files per format in %s, best of %d rounds, page cache warm\n", count,
                qPrintable(folder), kRounds);
    std::printf("%-7s %12s %12s %7s\n", "format", "read us/file", "floor us/file", "ratio");
    for (const tagFORMAT& format : kFormats) {
        const QString name = QString::fromLatin1(format.szName);
        const QStringList paths =
            Copies(folder + u"/samples/"_qs + QString::fromLatin1(format.szSample),
                   folder + u'/' + name, count);
        if (paths.isEmpty())
            return 1;
        std::vector<std::string> floorPaths;
        for (const QString& path : paths)
            floorPaths.push_back(QFile::encodeName(path).toStdString());

        qint64 check = 0;
        const double read = BestOf([&] {
            for (const QString& path : paths) {
                CFileAssocData item;
                if (item.ReadFileInfo(path))
                    check += item.m_nLength + item.m_strTitle.size();
            }
        });
        unsigned sum = 0;
        const double floor = BestOf([&] {
            for (const std::string& path : floorPaths)
                sum += format.arrReads.empty() ? ReadLikeTheReader(path)
                                               : ReadBlocks(path, format.arrReads);
        });
        std::printf("%-7s %12.2f %12.2f %7.2f (%lld)\n", format.szName, read * 1e6 / count,
                    floor * 1e6 / count, read / floor, static_cast<long long>((check + sum) % 10));
    }
    return 0;
}
