// Adding a folder of FILES generated MP3 files spread over FOLDERS folders (10,000 in 1,700 by
// default, artists holding albums as a library does), with the page cache
// warm: the walk that finds the files alone, against the whole add (the walk, reading every
// file's metadata and placing the rows) into an empty list.
#include "BenchSupport.h"
#include "synclist/AddFiles.h"
#include "synclist/FolderWalk.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRounds = 5;

// Albums of ten per artist: of `folders` folders, ten in eleven are albums holding the files
// and the rest their artists, so that names like "Album 2" and "Album 10" meet.
int AlbumCount(int folders) {
    return folders * 10 / 11;
}

// The album folder of file `index` of `count`.
QString FolderOf(int index, int count, int folders) {
    const int album = static_cast<int>(static_cast<qint64>(index) * AlbumCount(folders) / count);
    return QStringLiteral("Artist %1/Album %2").arg(album / 10).arg(album % 10 + 1);
}

bool Run(int count, int folders) {
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString folder = root.filePath(FolderOf(i, count, folders));
        const QString path = folder + QStringLiteral("/%1 Song.mp3").arg(i % 40 + 1);
        QFile file(path);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
            file.write(TaggedSong(QString::number(i), u"Artist"_qs, u"Album"_qs, i % 20 + 1)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        // A cover beside the songs, as libraries have; the walk passes over it.
        if (i % 40 == 0) {
            QFile cover(folder + u"/cover.jpg"_qs);
            if (!cover.open(QIODevice::WriteOnly) || cover.write("jpeg") < 0) {
                return false;
            }
        }
    }

    int found = 0;
    // Round 0 warms the page cache.
    const double walk =
        BestOf(kRounds + 1, [&] { found = WalkAudioFiles(root.path()).arrFiles.size(); });
    int added = 0;
    const double add = BestOf(kRounds, [&] {
        CRowStore store;
        added = AddPaths(store, -1, {root.path()}, tagADD_OPTIONS{}).nAdded;
    });
    const int albums = AlbumCount(folders);
    std::printf("%d files in %d folders (%d artists, %d albums)\n", count,
                albums + (albums + 9) / 10, (albums + 9) / 10, albums);
    std::printf("  walk alone:  %8.1f ms  (%d files found)\n", walk * 1e3, found);
    std::printf("  whole add:   %8.1f ms  (%d files added)\n", add * 1e3, added);
    std::printf("  walk / add:  %8.1f %%\n", 100.0 * walk / add);
    return found == count && added == count;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 1700;
    if (count <= 0 || folders <= 0 || folders > count) {
        std::fprintf(stderr, "usage: folderwalk_bench [FILES] [FOLDERS]\n");
        return 2;
    }
    return Run(count, folders) ? 0 : 1;
}
