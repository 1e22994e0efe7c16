#include "ui/fileview/FileSorting.h"

#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// A signed number as an unsigned one of the same order.
quint64 SignedKey(qint32 value) {
    return static_cast<quint64>(static_cast<qint64>(value)) ^ (quint64{1} << 63);
}

// The number that a number column sorts by, as an unsigned key of the same order; false for
// the other columns.
bool NumberField(const CFileAssocData& file, int id, quint64& key) {
    switch (id) {
    case kColumnSize:
        key = file.m_nSize;
        return true;
    case kColumnCreated:
        key = file.m_ftCreated;
        return true;
    case kColumnModified:
        key = file.m_ftModified;
        return true;
    case kColumnAccessed:
        key = file.m_ftAccessed;
        return true;
    case kColumnTrack:
        key = SignedKey(file.m_nTrack);
        return true;
    case kColumnLength:
        key = SignedKey(file.m_nLength);
        return true;
    case kColumnBitRate:
        key = SignedKey(file.m_nBitRate);
        return true;
    case kColumnSampleRate:
        key = SignedKey(file.m_nSampleRate);
        return true;
    case kColumnChannels:
        key = SignedKey(file.m_nChannels);
        return true;
    default:
        return false;
    }
}

const CFileAssocData* AsFile(const CAssocData* item) {
    return item && item->IsFile() ? static_cast<const CFileAssocData*>(item) : nullptr;
}

// The parent folder of every row (-1 at the top level), in one pass: a stack of the folders
// above that can still be a parent, with strictly rising levels. A folder hides every folder
// above it whose level is not below its own, so those leave the stack when it comes.
std::vector<int> ParentFolders(const CRowStore& store) {
    const int count = store.GetRowCount();
    std::vector<int> parents(static_cast<size_t>(count), -1);
    std::vector<std::pair<int, int>> folders; // level, row
    for (int row = 0; row < count; ++row) {
        const int level = store.GetRowIndent(row);
        const auto below = std::lower_bound(
            folders.begin(), folders.end(), level,
            [](const std::pair<int, int>& folder, int value) { return folder.first < value; });
        parents[static_cast<size_t>(row)] =
            below == folders.begin() ? -1 : std::prev(below)->second;
        if (store.GetItem(row)->IsFolder()) {
            while (!folders.empty() && folders.back().first >= level) {
                folders.pop_back();
            }
            folders.emplace_back(level, row);
        }
    }
    return parents;
}

// Sorts order[first..first+count) (rows of files of one parent folder) stably by column `id`.
void SortRun(const CRowStore& store, int id, bool ascending, const QCollator& collator,
             std::vector<int>& order, size_t first, size_t count) {
    std::vector<size_t> places(count);
    std::iota(places.begin(), places.end(), size_t{0});
    const auto file = [&](size_t place) { return AsFile(store.GetItem(order[first + place])); };
    if (ColumnTextField(*file(0), id)) {
        // Sort keys once per row, so each comparison is a plain byte comparison.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(count);
        for (size_t place = 0; place < count; ++place) {
            keys.push_back(collator.sortKey(*ColumnTextField(*file(place), id)));
        }
        std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
            const int order = keys[a].compare(keys[b]);
            return ascending ? order < 0 : order > 0;
        });
    } else {
        std::vector<quint64> keys(count);
        for (size_t place = 0; place < count; ++place) {
            NumberField(*file(place), id, keys[place]);
        }
        std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
            return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    }
    std::vector<int> rows(count);
    for (size_t place = 0; place < count; ++place) {
        rows[place] = order[first + places[place]];
    }
    std::copy(rows.begin(), rows.end(), order.begin() + static_cast<std::ptrdiff_t>(first));
}

} // namespace

int CompareItems(const CAssocData* item1, const CAssocData* item2, int id,
                 const QCollator& collator) {
    const CFileAssocData* file1 = AsFile(item1);
    const CFileAssocData* file2 = AsFile(item2);
    if (!file1 || !file2) {
        return 0;
    }
    if (const QString* text1 = ColumnTextField(*file1, id)) {
        const int order = collator.compare(*text1, *ColumnTextField(*file2, id));
        return (order > 0) - (order < 0);
    }
    quint64 key1 = 0;
    quint64 key2 = 0;
    if (!NumberField(*file1, id, key1)) {
        return 0;
    }
    NumberField(*file2, id, key2);
    return (key1 > key2) - (key1 < key2);
}

QCollator SortCollator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

std::vector<int> SortedRowOrder(const CRowStore& store, int id, bool ascending) {
    const int count = store.GetRowCount();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (id < 0 || id >= kColumnCount) {
        return order;
    }
    const std::vector<int> parents = ParentFolders(store);
    const QCollator collator = SortCollator();
    // Runs of neighbouring files with the same parent folder are sorted; nothing else moves.
    int first = 0;
    while (first < count) {
        if (!AsFile(store.GetItem(first))) {
            ++first;
            continue;
        }
        const int parent = parents[static_cast<size_t>(first)];
        int end = first + 1;
        while (end < count && AsFile(store.GetItem(end)) &&
               parents[static_cast<size_t>(end)] == parent) {
            ++end;
        }
        if (end - first > 1) {
            SortRun(store, id, ascending, collator, order, static_cast<size_t>(first),
                    static_cast<size_t>(end - first));
        }
        first = end;
    }
    return order;
}

Qt::SortOrder HeaderSortOrder(bool ascending) {
    return ascending ? Qt::DescendingOrder : Qt::AscendingOrder;
}
