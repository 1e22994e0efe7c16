// Adding N generated MP3 files into artist and album folders (2,000 and 20,000 by default),
// against the cost of just reading the same files' metadata, with the page cache warm. Also
// times the placement alone (items already read) and, for contrast, the same placement done
// row by row on the row store (one search over the list and one vector insertion per row).
#include "BenchSupport.h"
#include "synclist/AddFiles.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 5;

// Twenty songs per artist in five albums; every other artist's name in capitals, so that the
// folder search meets both letter cases.
QByteArray MakeFile(int index, int artists) {
    const int artist = index % artists;
    QString artistName = u"Artist "_qs + QString::number(artist);
    if (artist % 2 == 1 && index % 3 == 0) {
        artistName = artistName.toUpper();
    }
    const QString album = u"Album "_qs + QString::number(index / artists % 5);
    return TaggedSong(u"Song "_qs + QString::number(index), artistName, album, index % 20 + 1);
}

// The placement rules applied row by row on the store, for contrast.
void AddRowByRow(CRowStore& store, std::unique_ptr<CFileAssocData> item) {
    int parent = store.FindFolderByName(0, -1, item->m_strArtist);
    if (parent < 0) {
        parent = store.InsertFolderRow(-1, item->m_strArtist, 0);
    }
    const int artistEnd = store.GetSubtreeEnd(parent);
    int album = store.FindFolderByName(parent + 1, artistEnd, item->m_strAlbum);
    if (album < 0) {
        album = store.InsertFolderRow(artistEnd + 1, item->m_strAlbum, 1);
    }
    const int row = store.InsertRow(std::move(item), true, -1, store.GetSubtreeEnd(album) + 1);
    store.SetRowIndent(row, 2);
    store.SetRowState(row, kRowStateSelected | kRowStateFocused, true);
}

bool Run(int count) {
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    const int artists = std::max(1, count / 20);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path =
            folder.filePath(QStringLiteral("%1.mp3").arg(i, 6, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeFile(i, artists)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        paths << path;
    }
    const tagADD_OPTIONS options{true, true};
    int rows = 0;

    // Round 0 of the first measure warms the page cache.
    const double read = BestOf(kRounds + 1, [&] {
        for (const QString& path : paths) {
            CFileAssocData item;
            item.ReadFileInfo(path);
        }
    });
    double add = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        CRowStore store;
        const auto start = std::chrono::steady_clock::now();
        AddPaths(store, -1, paths, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        add = std::min(add, took.count());
        rows = store.GetRowCount();
    }

    std::vector<std::unique_ptr<CFileAssocData>> items;
    for (const QString& path : paths) {
        items.push_back(std::make_unique<CFileAssocData>());
        items.back()->ReadFileInfo(path);
    }
    const auto copies = [&] {
        std::vector<std::unique_ptr<CFileAssocData>> copy;
        for (const auto& item : items) {
            copy.push_back(std::make_unique<CFileAssocData>(*item));
        }
        return copy;
    };
    double place = 1e300;
    double rowByRow = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        auto batch = copies();
        CRowStore store;
        const auto start = std::chrono::steady_clock::now();
        {
            CFileAdder adder(store, options);
            for (auto& item : batch) {
                adder.AddFileItem(-1, std::move(item));
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        place = std::min(place, took.count());
    }
    {
        auto batch = copies();
        CRowStore store;
        const auto start = std::chrono::steady_clock::now();
        for (auto& item : batch) {
            AddRowByRow(store, std::move(item));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rowByRow = took.count();
        if (store.GetRowCount() != rows) {
            std::fprintf(stderr, "row by row made %d rows, the adder %d\n", store.GetRowCount(),
                         rows);
            return false;
        }
    }

    std::printf("%6d files -> %6d rows: read metadata %8.1f ms | AddPaths %8.1f ms (%.2fx the "
                "read) | placement alone %7.1f ms | row by row placement %9.1f ms\n",
                count, rows, read * 1e3, add * 1e3, add / read, place * 1e3, rowByRow * 1e3);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        counts << arg.toInt();
    }
    if (counts.isEmpty()) {
        counts = {2000, 20000};
    }
    for (const int count : counts) {
        if (count <= 0 || !Run(count)) {
            return 1;
        }
    }
    return 0;
}
