// Throughput of the sync's chunked file copy against cp on one large file.
//
// Usage: filecopy_bench [FOLDER] [SIZE_MIB] [ROUNDS]
// Writes a file of SIZE_MIB (default 1024) of pseudo-random bytes into a temporary folder
// inside FOLDER (default: the system's temporary folder), then copies it ROUNDS times
// (default 5) with CopyFileWithProgress and with "cp", alternating which goes first, with the
// page cache flushed (sync) before each copy. Prints the best and the median time of each and
// their ratio.
#include "platform/FileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

bool WriteSource(const QString& path, qint64 nMiB) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qint64 i = 0; i < nMiB; ++i) {
        auto* words = reinterpret_cast<quint64*>(block.data());
        for (qsizetype w = 0; w < block.size() / 8; ++w) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            words[w] = x;
        }
        if (file.write(block) != block.size()) {
            return false;
        }
    }
    return file.flush();
}

// Milliseconds of one copy by our copy; -1 on failure.
double TimeOurCopy(const QString& source, const QString& target, int& nCallbacks) {
    nCallbacks = 0;
    QElapsedTimer timer;
    timer.start();
    const bool bOk = Platform::CopyFileWithProgress(source, target, [&](quint64, quint64) {
        ++nCallbacks;
        return true;
    });
    return bOk ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : -1.0;
}

// Milliseconds of one copy by cp (started with an argument list, no shell); -1 on failure.
double TimeCp(const QString& source, const QString& target) {
    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("--"), source, target});
    if (!cp.waitForFinished(-1) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0) {
        return -1.0;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QDir::tempPath();
    const qint64 nMiB = args.size() > 2 ? std::max(args[2].toLongLong(), qint64{1}) : 1024;
    const int nRounds = args.size() > 3 ? std::max(args[3].toInt(), 1) : 5;

    QTemporaryDir dir(folder + QStringLiteral("/filecopy-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(folder));
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString ours = dir.filePath(QStringLiteral("ours.bin"));
    const QString theirs = dir.filePath(QStringLiteral("cp.bin"));
    if (!WriteSource(source, nMiB)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }

    std::vector<double> arrOurs;
    std::vector<double> arrCp;
    int nCallbacks = 0;
    for (int round = 0; round < nRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            QFile::remove(ours);
            QFile::remove(theirs);
            ::sync();
            const bool bOursNow = (round + turn) % 2 == 0;
            const double dMs =
                bOursNow ? TimeOurCopy(source, ours, nCallbacks) : TimeCp(source, theirs);
            if (dMs < 0) {
                std::fprintf(stderr, "%s failed\n", bOursNow ? "our copy" : "cp");
                return 1;
            }
            (bOursNow ? arrOurs : arrCp).push_back(dMs);
        }
    }

    const double dMiB = static_cast<double>(nMiB);
    const double dOursBest = *std::min_element(arrOurs.begin(), arrOurs.end());
    const double dCpBest = *std::min_element(arrCp.begin(), arrCp.end());
    std::printf("file: %lld MiB, %d rounds, %d progress calls per copy\n",
                static_cast<long long>(nMiB), nRounds, nCallbacks);
    std::printf("our copy: best %8.1f ms (%7.1f MiB/s), median %8.1f ms\n", dOursBest,
                dMiB / dOursBest * 1000.0, Median(arrOurs));
    std::printf("cp:       best %8.1f ms (%7.1f MiB/s), median %8.1f ms\n", dCpBest,
                dMiB / dCpBest * 1000.0, Median(arrCp));
    std::printf("ratio (ours / cp): best %.3f, median %.3f\n", dOursBest / dCpBest,
                Median(arrOurs) / Median(arrCp));
    return 0;
}
