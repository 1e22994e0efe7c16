// The batched placement of CFileAdder against the placement rules applied row by row on a
// row store (one search and one insertion per file, as the rules read), on many random lists,
// items, targets and options.
#include "synclist/AddFiles.h"

#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// One file row placed by the rules, row by row.
void AddFileRowByRow(CRowStore& store, const tagADD_OPTIONS& options, int target,
                     std::unique_ptr<CFileAssocData> item) {
    int parent = -1;
    int pos = -1;
    if (options.bCreateArtistFolder && !item->m_strArtist.isEmpty()) {
        parent = store.FindFolderByName(0, -1, item->m_strArtist);
        if (parent < 0) {
            parent = store.InsertFolderRow(-1, item->m_strArtist, 0);
        }
        pos = store.GetSubtreeEnd(parent) + 1;
        if (options.bCreateAlbumFolder && !item->m_strAlbum.isEmpty()) {
            const int artistEnd = store.GetSubtreeEnd(parent);
            int album = store.FindFolderByName(parent + 1, artistEnd, item->m_strAlbum);
            if (album < 0) {
                album = store.InsertFolderRow(artistEnd + 1, item->m_strAlbum,
                                              store.GetRowIndent(parent) + 1);
            }
            pos = store.GetSubtreeEnd(album) + 1;
            parent = album;
        }
    } else if (options.bCreateArtistFolder) {
        parent = store.FindFolderByName(0, -1, u"Unknown Artist"_qs);
        if (parent < 0) {
            parent = store.InsertFolderRow(-1, u"Unknown Artist"_qs, 0);
        }
        pos = store.GetSubtreeEnd(parent) + 1;
    } else if (target != -1) {
        parent = store.GetFolderRow(target, false);
        pos = parent == target ? parent + 1 : target;
    }
    const int row = store.InsertRow(std::move(item), true, -1, pos);
    if (row < 0) {
        return;
    }
    if (parent != -1) {
        store.SetRowIndent(row, store.GetRowIndent(parent) + 1);
    }
    store.SetRowState(row, kRowStateSelected | kRowStateFocused, true);
}

// Everything a row shows: kind, name, level, states and image.
QString Dump(const CRowStore& store) {
    QString text = PrintRows(store);
    for (int row = 0; row < store.GetRowCount(); ++row) {
        text += u' ' + QString::number(store.GetRowImage(row));
    }
    return text;
}

class CRandomLists {
public:
    // `names`: how many names to draw from (fewer names, fuller folders).
    explicit CRandomLists(unsigned seed, int names = 11) : m_random(seed), m_nNames(names) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    // Names that meet in any letter case, "Unknown Artist" among them; past the first eleven,
    // numbered names in either case.
    QString Name() {
        static const char16_t* const names[] = {
            u"Abba", u"ABBA",           u"abba",           u"Gold",  u"GOLD", u"Live",
            u"live", u"Unknown Artist", u"unknown artist", u"Ärzte", u"ÄRZTE"};
        const int pick = Int(0, m_nNames - 1);
        if (pick < static_cast<int>(std::size(names))) {
            return QStringView(names[pick]).toString();
        }
        const QString name = u"Name "_qs + QString::number(pick);
        return Chance(50) ? name : name.toUpper();
    }

    // Random kinds, levels with jumps up and down, a few very deep ones, random states.
    std::vector<CRowStore::tagROW> Rows(int count) {
        std::vector<CRowStore::tagROW> rows;
        int level = Int(0, 2);
        for (int i = 0; i < count; ++i) {
            CRowStore::tagROW row;
            if (Chance(50)) {
                row.pItem = std::make_unique<CFolderAssocData>(Name());
            } else {
                auto file = std::make_unique<CFileAssocData>();
                file->m_strName = u"old"_qs + QString::number(i);
                row.pItem = std::move(file);
            }
            level = Chance(3) ? kMaxRowLevel : std::max(0, std::min(level, 8) + Int(-2, 3));
            row.nLevel = level;
            row.nState = (Chance(20) ? kRowStateSelected : 0) | (Chance(5) ? kRowStateFocused : 0);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::unique_ptr<CFileAssocData> Item(int index) {
        auto item = std::make_unique<CFileAssocData>();
        item->m_strName = u"new"_qs + QString::number(index);
        item->m_strArtist = Chance(20) ? QString() : Name();
        item->m_strAlbum = Chance(20) ? QString() : Name();
        return item;
    }

    // No row, a folder or a file anywhere, or a number past the last row.
    int Target(int count) {
        switch (Int(0, 5)) {
        case 0:
            return -1;
        case 1:
            return count + Int(0, 2);
        default:
            return count == 0 ? -1 : Int(0, count - 1);
        }
    }

private:
    std::mt19937 m_random;
    int m_nNames;
};

void CompareOnRandomLists(unsigned seed, int cases, int maxRows, int maxFiles, int names = 11) {
    CRandomLists random(seed, names);
    for (int c = 0; c < cases; ++c) {
        std::vector<CRowStore::tagROW> rows = random.Rows(random.Int(0, maxRows));
        CRowStore fast;
        CRowStore reference;
        std::vector<CRowStore::tagROW> copy;
        for (const CRowStore::tagROW& row : rows) {
            copy.push_back({row.pItem->Clone(), row.nLevel, row.nState, row.nImage});
        }
        fast.ReplaceAllRows(std::move(rows));
        reference.ReplaceAllRows(std::move(copy));
        const tagADD_OPTIONS options{random.Chance(60), random.Chance(60)};
        // Mostly one target for the whole operation, as the commands have; sometimes one per
        // file, which the rules allow as well.
        const bool targetPerFile = random.Chance(25);
        int target = random.Target(fast.GetRowCount());
        const QString before = Dump(fast);

        CFileAdder adder(fast, options);
        const int files = random.Int(1, maxFiles);
        for (int i = 0; i < files; ++i) {
            if (targetPerFile) {
                target = random.Target(reference.GetRowCount());
            }
            std::unique_ptr<CFileAssocData> item = random.Item(i);
            AddFileRowByRow(reference, options, target, std::make_unique<CFileAssocData>(*item));
            adder.AddFileItem(target, std::move(item));
        }
        adder.Commit();

        ASSERT_EQ(Dump(fast), Dump(reference))
            << "case " << c << ", artist " << options.bCreateArtistFolder << ", album "
            << options.bCreateAlbumFolder << ", target " << target << ", rows before:\n"
            << before.toStdString();
        EXPECT_EQ(adder.GetAddedCount(), files);
        ExpectCachedStates(fast);
    }
}

} // namespace

TEST(AddFilesRandomTest, SmallListsGiveTheRowByRowResult) {
    CompareOnRandomLists(20240611u, 3000, 24, 12);
}

TEST(AddFilesRandomTest, LargerListsGiveTheRowByRowResult) {
    CompareOnRandomLists(77u, 12, 800, 1500);
}

// Hundreds of files into the same few folders, one after the other at the same place, and
// artist names that are album names too.
TEST(AddFilesRandomTest, ManyFilesIntoFewFoldersGiveTheRowByRowResult) {
    CompareOnRandomLists(4242u, 8, 300, 2500, 4);
}

// Hundreds of artists whose folders are all made at the end of the list, with album names
// shared among them.
TEST(AddFilesRandomTest, ManyArtistsAtTheEndGiveTheRowByRowResult) {
    CompareOnRandomLists(99u, 6, 40, 3000, 400);
}

TEST(AddFilesRandomTest, SeveralCommitsOnOneAdderGiveTheRowByRowResult) {
    CRandomLists random(5u);
    for (int c = 0; c < 200; ++c) {
        CRowStore fast;
        CRowStore reference;
        SetRows(fast, u"F:Abba/0 f:x.mp3/1 F:gold/1 F:Live/0"_qs);
        SetRows(reference, u"F:Abba/0 f:x.mp3/1 F:gold/1 F:Live/0"_qs);
        const tagADD_OPTIONS options{random.Chance(60), random.Chance(60)};
        CFileAdder adder(fast, options);
        for (int i = 0; i < 10; ++i) {
            const int target = random.Target(reference.GetRowCount());
            std::unique_ptr<CFileAssocData> item = random.Item(i);
            AddFileRowByRow(reference, options, target, std::make_unique<CFileAssocData>(*item));
            adder.AddFileItem(target, std::move(item));
            if (random.Chance(30)) {
                adder.Commit();
                ASSERT_EQ(Dump(fast), Dump(reference)) << "case " << c << ", file " << i;
            }
        }
        adder.Commit();
        ASSERT_EQ(Dump(fast), Dump(reference)) << "case " << c;
    }
}
