// Times the bulk operations of the row store at 10,000, 100,000 and 1,000,000 rows, to show
// that ten times the rows costs about ten times the time. Plain steady-clock timing of one
// run each, best of three.
#include "synclist/RowStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Artist folders at level 0, each with an album folder at level 1 and eight files at level 2.
std::vector<CRowStore::tagROW> MakeRows(int count) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CRowStore::tagROW row;
        const int inGroup = i % 10;
        if (inGroup < 2) {
            row.pItem = std::make_unique<CFolderAssocData>(QString::number(i));
            row.nLevel = inGroup;
        } else {
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = QString::number(i) + u".mp3"_qs;
            file->m_strFolder = u"/music"_qs;
            row.pItem = std::move(file);
            row.nLevel = 2;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A chain of nested folders over the first half, files one level below the deepest after it:
// removing the selected chain lowers every file once per folder unless done in n log n.
std::vector<CRowStore::tagROW> MakeChain(int count) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    const int half = count / 2;
    for (int i = 0; i < count; ++i) {
        CRowStore::tagROW row;
        if (i < half) {
            row.pItem = std::make_unique<CFolderAssocData>(QString::number(i));
            row.nLevel = i;
            row.nState = kRowStateSelected;
        } else {
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = QString::number(i) + u".mp3"_qs;
            row.pItem = std::move(file);
            row.nLevel = half;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Selects every other artist with its album and files: half of the rows.
void SelectHalf(CRowStore& store) {
    for (int row = 0; row < store.GetRowCount(); row += 20) {
        store.SetRowSelected(row, true);
    }
}

double Millis(const std::function<void(CRowStore&)>& prepare,
              const std::function<void(CRowStore&)>& run) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        CRowStore store;
        prepare(store);
        const auto start = std::chrono::steady_clock::now();
        run(store);
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return best;
}

struct tagCASE {
    const char* name;
    std::function<void(CRowStore&)> prepare;
    std::function<void(CRowStore&)> run;
};

} // namespace

int main() {
    std::function<void(CRowStore&)> tree;
    const int sizes[] = {10000, 100000, 1000000};
    int size = 0;
    auto load = [&](CRowStore& store) { store.ReplaceAllRows(MakeRows(size)); };
    const tagCASE cases[] = {
        {"Select All", load, [](CRowStore& s) { s.SelectAll(); }},
        {"Select All + Remove", load,
         [](CRowStore& s) {
             s.SelectAll();
             s.RemoveSelectedRows([] { return false; });
         }},
        {"Remove half (folders only)",
         [&](CRowStore& s) {
             load(s);
             for (int row = 0; row < s.GetRowCount(); row += 10) {
                 s.SetRowSelected(row, (row / 10) % 2 == 0);
             }
         },
         [](CRowStore& s) { s.RemoveSelectedRows([] { return false; }); }},
        {"Remove nested chain",
         [&](CRowStore& s) { s.ReplaceAllRows(MakeChain(size)); },
         [](CRowStore& s) { s.RemoveSelectedRows([] { return false; }); }},
        {"Cut + Paste half",
         [&](CRowStore& s) {
             load(s);
             SelectHalf(s);
         },
         [](CRowStore& s) {
             s.CollectSelection(true);
             s.PasteMoveBuffer(-1, false);
         }},
        {"Copy + Paste half",
         [&](CRowStore& s) {
             load(s);
             SelectHalf(s);
         },
         [](CRowStore& s) {
             s.CollectSelection(false);
             s.PasteMoveBuffer(-1, false);
         }},
        {"Replace all rows (load)", [](CRowStore&) {}, load},
    };
    std::printf("%-28s %12s %12s %12s %8s %8s\n", "operation", "10k rows", "100k rows",
                "1M rows", "x10", "x100");
    for (const tagCASE& c : cases) {
        double ms[3] = {};
        for (int i = 0; i < 3; ++i) {
            size = sizes[i];
            ms[i] = Millis(c.prepare, c.run);
        }
        std::printf("%-28s %9.2f ms %9.2f ms %9.2f ms %8.1f %8.1f\n", c.name, ms[0], ms[1], ms[2],
                    ms[1] / ms[0], ms[2] / ms[0]);
    }
    return 0;
}
