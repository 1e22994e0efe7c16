// Times the bulk operations of the row store at 10,000, 100,000 and 1,000,000 rows, to show
// that ten times the rows costs about ten times the time. Each figure is the best of five runs,
// in CPU time of the running thread, so that other busy processes on the machine do not count.
#include "synclist/RowStore.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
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

double ThreadMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Millis(const std::function<void(CRowStore&)>& prepare,
              const std::function<void(CRowStore&)>& run) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        CRowStore store;
        prepare(store);
        const double start = ThreadMillis();
        run(store);
        best = std::min(best, ThreadMillis() - start);
    }
    return best;
}

// Copies made by the cloning floor, kept out of the timed part until the next round.
std::vector<std::unique_ptr<CAssocData>> g_arrCopies;

struct tagCASE {
    const char* name;
    std::function<void(CRowStore&)> prepare;
    std::function<void(CRowStore&)> run;
};

} // namespace

int main() {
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
        {"Remove nested chain", [&](CRowStore& s) { s.ReplaceAllRows(MakeChain(size)); },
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
        {"Insert a tenth, spread", load,
         [](CRowStore& s) {
             std::vector<CRowStore::tagROW_INSERT> rows;
             std::vector<CRowStore::tagROW> made = MakeRows(s.GetRowCount() / 10);
             for (size_t i = 0; i < made.size(); ++i) {
                 rows.push_back({static_cast<int>(i * 10 + 3), std::move(made[i])});
             }
             s.InsertRows(std::move(rows));
         }},
        // The floors: what freeing all items, or copying half of them, costs by itself.
        {"Floor: free all items", load, [](CRowStore& s) { s.RemoveAllRows(); }},
        {"Floor: clone half the items",
         [&](CRowStore& s) {
             g_arrCopies.clear();
             load(s);
         },
         [](CRowStore& s) {
             g_arrCopies.reserve(static_cast<size_t>(s.GetRowCount() / 2));
             for (int row = 0; row < s.GetRowCount(); row += 2) {
                 g_arrCopies.emplace_back(s.GetItem(row)->Clone());
             }
         }},
    };
    std::printf("%-28s %12s %12s %12s %10s %10s\n", "operation", "10k rows", "100k rows", "1M rows",
                "100k/10k", "1M/100k");
    for (const tagCASE& c : cases) {
        double ms[3] = {};
        for (int i = 0; i < 3; ++i) {
            size = sizes[i];
            ms[i] = Millis(c.prepare, c.run);
        }
        std::printf("%-28s %9.2f ms %9.2f ms %9.2f ms %10.1f %10.1f\n", c.name, ms[0], ms[1], ms[2],
                    ms[1] / ms[0], ms[2] / ms[1]);
    }
    return 0;
}
