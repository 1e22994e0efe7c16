// Reads the metadata of many generated MP3 files through ReadFileInfo, with the page cache
// warm, and prints the time per file. bench/run-metadata-bench compares it with the system
// call floor (syscall_floor).
#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "synclist/AssocData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// About 40 KB of a variable stream without a Xing header, as `lame -t` writes one: frames of
// 128, 64 and 192 kbit/s in turn, which the reader walks to count.
QByteArray VariableFrames() {
    using namespace Fixture;
    QByteArray frames;
    for (int i = 0; i < 100; ++i) {
        CFrameFields fields;
        fields.m_nBitrateIndex = (i % 3 == 0) ? 9 : (i % 3 == 1) ? 5 : 11;
        frames += Layer3Frame(fields);
    }
    return frames;
}

QByteArray MakeFile(int index, bool variable) {
    using namespace Fixture;
    const QString n = QString::number(index);
    QByteArray frames;
    frames += Id3v2Frame(3, "TIT2", Id3v2TextBody(1, {u"Song number "_qs + n}));
    frames +=
        Id3v2Frame(3, "TPE1", Id3v2TextBody(0, {u"Artist "_qs + QString::number(index % 97)}));
    frames += Id3v2Frame(3, "TALB", Id3v2TextBody(0, {u"Album "_qs + QString::number(index % 13)}));
    frames +=
        Id3v2Frame(3, "TRCK", Id3v2TextBody(0, {QString::number(index % 20 + 1) + u"/20"_qs}));
    frames += Id3v2Frame(3, "TYER", Id3v2TextBody(0, {u"1999"_qs}));
    frames += Id3v2Frame(3, "TCON", Id3v2TextBody(0, {u"(17)"_qs}));
    frames += Id3v2Frame(3, "COMM", Id3v2CommentBody(0, "eng", QString(), u"A comment"_qs));
    QByteArray picture = QByteArray(1, 0) + "image/jpeg" + QByteArray(1, 0) + '\x03' +
                         QByteArray(1, 0) + QByteArray(8000, '\x5A');
    frames += Id3v2Frame(3, "APIC", picture);
    CId3v2TagOptions options;
    options.m_nPadding = 2048;
    CFrameFields header;
    CXingFields xing;
    xing.m_nFrames = 10000;
    xing.m_nBytes = 5000000;
    const QByteArray audio =
        variable ? VariableFrames() : FirstFrame(header, xing) + AudioFiller(32000);
    return Id3v2Tag(3, frames, options) + audio +
           Id3v1Tag("Song", "Artist", "Album", "1999", "comment", index % 20 + 1, 17);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 10000;
    const QString folder = args.size() > 2 ? args.at(2) : QDir::tempPath() + u"/corvalen-bench"_qs;
    // Every VBR_EVERY-th file is a variable stream without a Xing header; 0: none.
    const int variableEvery = args.size() > 3 ? args.at(3).toInt() : 10;
    const int rounds = 5;

    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
        paths << path;
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(
                    MakeFile(i, variableEvery > 0 && i % variableEvery == variableEvery - 1)) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }

    double best = 1e300;
    qint64 check = 0;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms the page cache
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : paths) {
            CFileAssocData item;
            if (item.ReadFileInfo(path))
                check += item.m_nLength + item.m_strTitle.size();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (round > 0)
            best = std::min(best, took.count());
    }
    std::printf("ReadFileInfo: %lld files in %s, best of %d rounds %.1f ms, %.2f us per file "
                "(%lld)\n",
                static_cast<long long>(count), qPrintable(folder), rounds, best * 1e3,
                best * 1e6 / count, static_cast<long long>(check % 10));
    return 0;
}
