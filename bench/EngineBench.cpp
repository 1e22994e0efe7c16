// Whole-list engine work at 10,000 and 100,000 rows: writing a SyncList (into memory and as a
// saved file), reading it back, which reads every file's metadata again, and validating it, with
// no busy host registered. Next to the read stands the cost of just reading the same files'
// metadata with ReadFileInfo, and next to the validation the duplicate search alone and the
// cost of just asking whether each file exists. Two lists: a tree of artist folders, album folders
// and files drawn from a pool of generated MP3 files, and a list of folders only (also at 1,000,000
// rows). The second table divides each time by the time at a tenth of the rows: about 10 means
// linear.
#include "BenchSupport.h"
#include "persist/SyncListXml.h"
#include "sync/SyncValidation.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPoolFiles = 10000;
constexpr int kAlbumsPerArtist = 5;
constexpr int kFilesPerAlbum = 12;
constexpr int kFoldersPerGroup = 10;
constexpr int kGroupRows = 1 + 9 * (1 + kFoldersPerGroup);

// Times of one list; a negative time stands for a figure that does not apply.
struct tagFIGURES {
    QString strList;
    int nRows = 0;
    int nFiles = 0;
    double dWriteMemory = 0;
    double dSave = 0;
    double dRead = 0;
    double dMetadata = -1;
    double dValidate = 0;
    double dDuplicates = 0;
    double dExists = -1;
};

QByteArray MakeFile(int index) {
    return TaggedSong(u"Song "_qs + QString::number(index),
                      u"Artist "_qs + QString::number(index / 60),
                      u"Album "_qs + QString::number(index / 12), index % 12 + 1);
}

// Writes the pool's files into `folder` and reads each one's metadata once, for the rows to
// copy.
bool MakePool(const QString& folder, std::vector<std::unique_ptr<CFileAssocData>>& pool) {
    for (int i = 0; i < kPoolFiles; ++i) {
        const QString path = folder + QStringLiteral("/%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeFile(i)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        file.close();
        pool.push_back(std::make_unique<CFileAssocData>());
        if (!pool.back()->ReadFileInfo(path)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// Artist folders holding album folders holding files, `count` rows in all. The files go
// through the pool in turn, so a path comes back in other albums but never twice in one.
std::vector<CRowStore::tagROW> MakeTree(int count,
                                        const std::vector<std::unique_ptr<CFileAssocData>>& pool) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    const auto add = [&](std::unique_ptr<CAssocData> item, int level) {
        rows.push_back({std::move(item), level, 0, kImageOnDemand});
        return static_cast<int>(rows.size()) < count;
    };
    size_t next = 0;
    for (int artist = 0;; ++artist) {
        if (!add(std::make_unique<CFolderAssocData>(u"Artist "_qs + QString::number(artist)), 0)) {
            return rows;
        }
        for (int album = 0; album < kAlbumsPerArtist; ++album) {
            if (!add(std::make_unique<CFolderAssocData>(u"Album "_qs + QString::number(album)),
                     1)) {
                return rows;
            }
            for (int song = 0; song < kFilesPerAlbum; ++song) {
                if (!add(pool[next]->Clone(), 2)) {
                    return rows;
                }
                next = (next + 1) % pool.size();
            }
        }
    }
}

// Folders only, three levels deep: each top folder holds nine folders of ten folders, 100 rows
// in all.
std::vector<CRowStore::tagROW> MakeFolders(int count) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int inGroup = i % kGroupRows;
        int level = 0;
        int number = i / kGroupRows;
        if (inGroup > 0) {
            level = (inGroup - 1) % (kFoldersPerGroup + 1) == 0 ? 1 : 2;
            number = level == 1 ? (inGroup - 1) / (kFoldersPerGroup + 1)
                                : (inGroup - 1) % (kFoldersPerGroup + 1) - 1;
        }
        rows.push_back({std::make_unique<CFolderAssocData>(u"Folder "_qs + QString::number(number)),
                        level, 0, kImageOnDemand});
    }
    return rows;
}

bool Measure(const QString& name, std::vector<CRowStore::tagROW>&& rows, const QString& listPath,
             int rounds, tagFIGURES& figures) {
    CRowStore store;
    store.AppendRows(std::move(rows));
    figures.strList = name;
    figures.nRows = store.GetRowCount();
    QStringList paths;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (store.GetItem(row)->IsFile()) {
            paths << static_cast<const CFileAssocData*>(store.GetItem(row))->GetFullPath();
        }
    }
    figures.nFiles = static_cast<int>(paths.size());

    bool ok = true;
    figures.dWriteMemory = BestOf(rounds, [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ok = WriteSyncList(store, buffer) && ok;
    });
    figures.dSave = BestOf(rounds, [&] { ok = WriteSyncList(store, listPath) && ok; });
    if (!ok) {
        std::fprintf(stderr, "%s: writing the list failed\n", qPrintable(name));
        return false;
    }

    // A fresh store for each round, made and destroyed outside the timing. The first round
    // also warms the page cache.
    double read = 1e300;
    for (int round = 0; round <= rounds; ++round) {
        auto loaded = std::make_unique<CRowStore>();
        const auto start = std::chrono::steady_clock::now();
        ok = ReadSyncList(*loaded, listPath);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!ok || loaded->GetRowCount() != figures.nRows) {
            std::fprintf(stderr, "%s: read back %d of %d rows\n", qPrintable(name),
                         loaded->GetRowCount(), figures.nRows);
            return false;
        }
        if (round > 0) {
            read = std::min(read, took.count());
        }
    }
    figures.dRead = read;
    if (!paths.isEmpty()) {
        figures.dMetadata = BestOf(rounds, [&] {
            for (const QString& path : paths) {
                CFileAssocData item;
                ok = item.ReadFileInfo(path) && ok;
            }
        });
        figures.dExists = BestOf(rounds, [&] {
            for (const QString& path : paths) {
                ok = QFileInfo::exists(path) && ok;
            }
        });
    }
    figures.dValidate = BestOf(rounds, [&] { ok = ValidateSyncList(store) && ok; });
    figures.dDuplicates = BestOf(rounds, [&] {
        const std::vector<int> duplicates = FindFirstDuplicates(store);
        ok = std::find_if(duplicates.begin(), duplicates.end(), [](int row) { return row >= 0; }) ==
                 duplicates.end() &&
             ok;
    });
    if (!ok) {
        std::fprintf(stderr, "%s: a file could not be read or the list did not validate\n",
                     qPrintable(name));
        return false;
    }
    return true;
}

QByteArray Milliseconds(double seconds) {
    return seconds < 0 ? QByteArray("-") : QByteArray::number(seconds * 1e3, 'f', 1);
}

QByteArray Ratio(double part, double whole) {
    return part < 0 || whole <= 0 ? QByteArray("-") : QByteArray::number(part / whole, 'f', 2);
}

void PrintTimes(const std::vector<tagFIGURES>& all) {
    std::printf("\nTimes in ms, best of the rounds\n");
    std::printf("%-8s %9s %7s %10s %9s %9s %9s %9s %9s %10s %9s\n", "list", "rows", "files",
                "write mem", "save", "read", "metadata", "read/meta", "validate", "duplicates",
                "exists");
    for (const tagFIGURES& f : all) {
        std::printf("%-8s %9d %7d %10s %9s %9s %9s %9s %9s %10s %9s\n", qPrintable(f.strList),
                    f.nRows, f.nFiles, Milliseconds(f.dWriteMemory).constData(),
                    Milliseconds(f.dSave).constData(), Milliseconds(f.dRead).constData(),
                    Milliseconds(f.dMetadata).constData(), Ratio(f.dRead, f.dMetadata).constData(),
                    Milliseconds(f.dValidate).constData(), Milliseconds(f.dDuplicates).constData(),
                    Milliseconds(f.dExists).constData());
    }
}

// Each list's times against the same list at a tenth of the rows.
void PrintScaling(const std::vector<tagFIGURES>& all) {
    std::printf("\nTime against the time at a tenth of the rows (10.00 is linear)\n");
    std::printf("%-8s %9s %10s %9s %9s %9s %9s %10s %9s\n", "list", "rows", "write mem", "save",
                "read", "metadata", "validate", "duplicates", "exists");
    for (const tagFIGURES& f : all) {
        const auto smaller = std::find_if(all.begin(), all.end(), [&](const tagFIGURES& g) {
            return g.strList == f.strList && static_cast<qint64>(g.nRows) * 10 == f.nRows;
        });
        if (smaller == all.end()) {
            continue;
        }
        std::printf("%-8s %9d %10s %9s %9s %9s %9s %10s %9s\n", qPrintable(f.strList), f.nRows,
                    Ratio(f.dWriteMemory, smaller->dWriteMemory).constData(),
                    Ratio(f.dSave, smaller->dSave).constData(),
                    Ratio(f.dRead, smaller->dRead).constData(),
                    Ratio(f.dMetadata, smaller->dMetadata).constData(),
                    Ratio(f.dValidate, smaller->dValidate).constData(),
                    Ratio(f.dDuplicates, smaller->dDuplicates).constData(),
                    Ratio(f.dExists, smaller->dExists).constData());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 5;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: engine_bench [ROUNDS]\n");
        return 1;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::vector<std::unique_ptr<CFileAssocData>> pool;
    if (!MakePool(folder.path(), pool)) {
        return 1;
    }
    const QString listPath = folder.filePath(u"list.xml"_qs);

    std::vector<tagFIGURES> all;
    for (const int count : {10000, 100000}) {
        tagFIGURES figures;
        if (!Measure(u"tree"_qs, MakeTree(count, pool), listPath, rounds, figures)) {
            return 1;
        }
        all.push_back(figures);
        std::fprintf(stderr, "tree %d rows done\n", count);
    }
    for (const int count : {10000, 100000, 1000000}) {
        tagFIGURES figures;
        if (!Measure(u"folders"_qs, MakeFolders(count), listPath, rounds, figures)) {
            return 1;
        }
        all.push_back(figures);
        std::fprintf(stderr, "folders %d rows done\n", count);
    }
    PrintTimes(all);
    PrintScaling(all);
    return 0;
}
