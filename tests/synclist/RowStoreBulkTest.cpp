// The bulk operations of the row store against a plain row-by-row model of the same rules
// (one vector erase or insert per row, as the rules read), on many random lists: random kinds,
// random levels with jumps, random selections, random sequences of commands.
#include "app/StringTable.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

namespace {

// bMarked mirrors the store item's IsMarked: it is set while the item sits in the move buffer.
struct CRefItem {
    bool bFolder = false;
    QString strName;
    bool bMarked = false;
};

struct CRefRow {
    std::shared_ptr<CRefItem> pItem;
    int nLevel = 0;
    bool bSelected = false;
    bool bFocused = false;
    bool bCut = false;
};

// One move buffer record: the row it was collected from, and its level relative to the selected
// root, 0 for the root itself.
struct CRefRecord {
    std::shared_ptr<CRefItem> pItem;
    int nRow = 0;
    int nLevel = 0;
};

// The rules, row by row.
class CRefList {
public:
    std::vector<CRefRow> m_arrRows;
    std::vector<CRefRecord> m_arrBuffer;
    bool m_bCutPending = false;

    int Count() const { return static_cast<int>(m_arrRows.size()); }
    int Level(int row) const { return row >= 0 && row < Count() ? m_arrRows[row].nLevel : -1; }
    bool Folder(int row) const { return m_arrRows[row].pItem->bFolder; }

    // Returns `row` when it is a folder and parentOnly is false, otherwise the nearest folder
    // above at a lower level, or -1. Example: in F:A/0 f:a/1, row 1 gives 0 either way, and row 0
    // gives 0, or -1 with parentOnly.
    int FolderRow(int row, bool parentOnly) const {
        if (row < 0 || row >= Count()) {
            return -1;
        }
        if (!parentOnly && Folder(row)) {
            return row;
        }
        for (int m = row; m >= 0; --m) {
            if (Level(m) < Level(row) && Folder(m)) {
                return m;
            }
        }
        return -1;
    }

    // The last row of the run below `row` at deeper levels, or `row` itself. Files count too, so
    // rows deeper than a file form its subtree.
    int SubtreeEnd(int row) const {
        int m = row;
        while (m + 1 < Count() && Level(m + 1) > Level(row)) {
            ++m;
        }
        return m;
    }

    // Scans up to the first row not deeper than `row`; that row is a sibling only when it has the
    // same level.
    int PrevSibling(int row) const {
        for (int m = row - 1; m >= 0; --m) {
            if (Level(m) <= Level(row)) {
                return Level(m) == Level(row) ? m : -1;
            }
        }
        return -1;
    }

    int NextSibling(int row) const {
        for (int m = row + 1; m < Count(); ++m) {
            if (Level(m) <= Level(row)) {
                // The sibling must also share the parent folder, so a same-level row that follows
                // a level jump under another folder does not count.
                return Level(m) == Level(row) && FolderRow(m, true) == FolderRow(row, true) ? m
                                                                                            : -1;
            }
        }
        return -1;
    }

    // The focused row if it is also selected, else the first selected row, else -1.
    int CurrentRow() const {
        for (int i = 0; i < Count(); ++i) {
            if (m_arrRows[i].bFocused && m_arrRows[i].bSelected) {
                return i;
            }
        }
        for (int i = 0; i < Count(); ++i) {
            if (m_arrRows[i].bSelected) {
                return i;
            }
        }
        return -1;
    }

    void ClearStates() {
        for (CRefRow& r : m_arrRows) {
            r.bSelected = r.bFocused = r.bCut = false;
        }
    }

    // The cut flag is always cleared, but items are unmarked, and cut marks cleared, only when the
    // buffer held records.
    void EmptyBuffer(bool clearCutMarks) {
        m_bCutPending = false;
        if (m_arrBuffer.empty()) {
            return;
        }
        for (CRefRecord& record : m_arrBuffer) {
            record.pItem->bMarked = false;
        }
        m_arrBuffer.clear();
        if (clearCutMarks) {
            for (CRefRow& r : m_arrRows) {
                r.bCut = false;
            }
        }
    }

    // Remove (a selected folder with its subtree) or, with `foldersOnly`, Remove Folder, Keep
    // Contents (the selected folders alone). Stops when the pump count reaches `cancelAt` (0:
    // never).
    bool Remove(int cancelAt, bool foldersOnly = false) {
        EmptyBuffer(true);
        std::vector<std::shared_ptr<CRefItem>> going;
        // First pass: a selected file goes alone, and a selected folder goes with its subtree
        // unless foldersOnly. The inner loop walks the subtree, and --r undoes the outer ++r.
        for (int r = 0; r < Count(); ++r) {
            if (m_arrRows[r].bSelected && (Folder(r) || !foldersOnly)) {
                const int end = foldersOnly || !Folder(r) ? r : SubtreeEnd(r);
                for (; r <= end; ++r) {
                    going.push_back(m_arrRows[r].pItem);
                }
                --r;
            }
        }
        int pumps = 0;
        // Bottom-up, so erasing row r keeps the indices above it valid. Each row visited costs a
        // pump: with cancelAt 3 on five rows, rows 4 and 3 are handled and the stop comes before
        // row 2.
        for (int r = Count() - 1; r >= 0; --r) {
            if (++pumps == cancelAt) {
                return false;
            }
            if (std::ranges::find(going, m_arrRows[r].pItem) == going.end()) {
                continue;
            }
            // A removed folder's deeper rows each rise one level, never below 0. Removed subtrees
            // were already erased from below, so this affects only rows that stay.
            if (Folder(r)) {
                const int end = SubtreeEnd(r);
                for (int i = r + 1; i <= end; ++i) {
                    if (m_arrRows[i].nLevel > 0) {
                        --m_arrRows[i].nLevel;
                    }
                }
            }
            m_arrRows.erase(m_arrRows.begin() + r);
        }
        return true;
    }

    // Each selected row not yet taken goes into the buffer, with its whole subtree if it is a
    // folder. bMarked skips selected rows already taken inside a subtree, and cut marks accumulate
    // rather than reset.
    void Collect(bool cut) {
        EmptyBuffer(true);
        for (int r = 0; r < Count(); ++r) {
            if (!m_arrRows[r].bSelected || m_arrRows[r].pItem->bMarked) {
                continue;
            }
            m_arrBuffer.push_back({m_arrRows[r].pItem, r, 0});
            m_arrRows[r].pItem->bMarked = true;
            m_arrRows[r].bCut = m_arrRows[r].bCut || cut;
            const int base = m_arrRows[r].nLevel;
            if (Folder(r)) {
                for (int i = r + 1; i <= SubtreeEnd(r); ++i) {
                    m_arrBuffer.push_back({m_arrRows[i].pItem, i, m_arrRows[i].nLevel - base});
                    m_arrRows[i].pItem->bMarked = true;
                    m_arrRows[i].bCut = m_arrRows[i].bCut || cut;
                }
            }
        }
        m_bCutPending = cut;
    }

    // Returns the refusal's string id, or 0 when the paste goes ahead or the buffer is empty.
    unsigned Paste(int row, bool fromDrop) {
        if (m_arrBuffer.empty()) {
            return 0;
        }
        int at = Count();
        int base = 0;
        // A drop inserts before `row` at one level under its parent folder; a row at the end
        // appends at level 0.
        if (fromDrop) {
            if (row < Count()) {
                at = row;
                const int parent = FolderRow(row, true);
                // Cutting into a subtree that is itself in the buffer is refused.
                if (m_bCutPending && parent >= 0 && m_arrRows[parent].pItem->bMarked) {
                    return App::IDS_CANNOT_PASTE_IN_CUT;
                }
                base = parent < 0 ? 0 : Level(parent) + 1;
            }
        } else if (row >= 0 && row < Count()) {
            if (m_bCutPending && m_arrRows[row].pItem->bMarked) {
                return App::IDS_CANNOT_PASTE_IN_CUT;
            }
            const int folder = FolderRow(row, false);
            if (folder < 0) {
                at = row;
            } else {
                at = folder + 1;
                base = Level(folder) + 1;
            }
        }
        ClearStates();
        // Sources are erased from the last record down, so the recorded rows stay valid; each
        // erase above the target moves the target up one.
        if (m_bCutPending) {
            for (size_t i = m_arrBuffer.size(); i-- > 0;) {
                EXPECT_EQ(m_arrRows[m_arrBuffer[i].nRow].pItem, m_arrBuffer[i].pItem);
                m_arrRows.erase(m_arrRows.begin() + m_arrBuffer[i].nRow);
                if (m_arrBuffer[i].nRow < at) {
                    --at;
                }
            }
        }
        // Copy inserts fresh unmarked items, and cut reinserts the same ones; every pasted row is
        // selected, and none is focused or cut.
        for (size_t i = 0; i < m_arrBuffer.size(); ++i) {
            std::shared_ptr<CRefItem> item = m_arrBuffer[i].pItem;
            if (!m_bCutPending) {
                item = std::make_shared<CRefItem>(*item);
                item->bMarked = false;
            }
            CRefRow r{item, m_arrBuffer[i].nLevel + base, true, false, false};
            m_arrRows.insert(m_arrRows.begin() + at + static_cast<int>(i), r);
        }
        // Only a cut empties the buffer, so a copy can be pasted again.
        if (m_bCutPending) {
            EmptyBuffer(true);
        }
        return 0;
    }

    void MoveSubtree(int from, int to) {
        const int end = SubtreeEnd(from);
        std::vector<CRefRow> moved(m_arrRows.begin() + from, m_arrRows.begin() + end + 1);
        for (int i = end; i >= from; --i) {
            m_arrRows.erase(m_arrRows.begin() + i);
        }
        const int k = end - from + 1;
        // `to` is a row of the list before removal; a target below drops by the k rows taken out.
        // Example: in five rows, moving rows 1..2 to 4 inserts at 2.
        const int at = to <= from ? to : to - k;
        for (int i = 0; i < k; ++i) {
            m_arrRows.insert(m_arrRows.begin() + at + i, moved[i]);
        }
    }

    void MoveUp() {
        EmptyBuffer(true);
        const int r = CurrentRow();
        if (r <= 0 || PrevSibling(r) < 0) {
            return;
        }
        MoveSubtree(r, PrevSibling(r));
    }

    void MoveDown() {
        EmptyBuffer(true);
        const int r = CurrentRow();
        if (r < 0 || NextSibling(r) < 0) {
            return;
        }
        // Moving down places the subtree after the next sibling's whole subtree.
        MoveSubtree(r, SubtreeEnd(NextSibling(r)) + 1);
    }

    void SelectAll() {
        for (CRefRow& r : m_arrRows) {
            r.bSelected = true;
        }
    }

    QString Print() const {
        QStringList tokens;
        for (const CRefRow& r : m_arrRows) {
            QString token = (r.pItem->bFolder ? u"F:"_qs : u"f:"_qs) + r.pItem->strName + u'/' +
                            QString::number(r.nLevel);
            if (r.bSelected) {
                token += u'*';
            }
            if (r.bFocused) {
                token += u'!';
            }
            if (r.bCut) {
                token += u'~';
            }
            tokens.append(token);
        }
        return tokens.join(u' ');
    }

    QString PrintMarksAndBuffer() const {
        QString out;
        for (const CRefRow& r : m_arrRows) {
            out += r.pItem->bMarked ? u'^' : u'.';
        }
        out += m_bCutPending ? u" cut" : u" copy";
        for (const CRefRecord& record : m_arrBuffer) {
            out += u' ' + record.pItem->strName + u'@' + QString::number(record.nRow) + u'+' +
                   QString::number(record.nLevel);
        }
        return out;
    }
};

// Builds the same text as PrintMarksAndBuffer from the store, so one string comparison checks
// marks, cut flag and buffer.
QString StoreMarksAndBuffer(const CRowStore& store) {
    QString out;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        out += store.GetItem(row)->IsMarked() ? u'^' : u'.';
    }
    out += store.IsCutPending() ? u" cut" : u" copy";
    for (const CRowStore::tagITEM_MOVE_DATA& record : store.GetMoveBuffer()) {
        out += u' ' + ItemName(*record.pItem) + u'@' + QString::number(record.nRow) + u'+' +
               QString::number(record.nLevel);
    }
    return out;
}

class CRandomLists {
public:
    explicit CRandomLists(unsigned seed) : m_random(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    // Random kinds and levels: mostly one deeper after a folder, sometimes jumps down or up by
    // several levels, deeper rows after files, and a first row that is not at level 0.
    QString List(int count) {
        QStringList tokens;
        int level = Chance(0.1) ? Uniform(1, 3) : 0;
        bool folder = false;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // Picks 0-3 go one deeper after a folder; 4-5, and 0-3 after a file, drop to any
                // level up to the current one; 6 jumps 1 to 3 deeper; 7 goes one deeper after a
                // file; the rest keep the level.
                const int pick = Uniform(0, 9);
                if (pick < 4 && folder) {
                    ++level;
                } else if (pick < 6) {
                    level = Uniform(0, level);
                } else if (pick == 6) {
                    level += Uniform(1, 3);
                } else if (pick == 7 && !folder) {
                    ++level;
                }
            }
            folder = Chance(0.4);
            // Names are unique across every list from one generator, because m_nNextName keeps
            // counting.
            tokens.append((folder ? u"F:n"_qs : u"f:n"_qs) + QString::number(m_nNextName++) + u'/' +
                          QString::number(level));
        }
        return tokens.join(u' ');
    }

    void Reselect(CRowStore& store, CRefList& ref) {
        // One selection density per call, from none to all; a focus of -1 means no row is focused.
        const double p = std::array{0.0, 0.1, 0.5, 0.9, 1.0}[Uniform(0, 4)];
        const int focus = ref.Count() == 0 ? -1 : Uniform(-1, ref.Count() - 1);
        // Only selection and focus are replaced, in both models; cut marks stay as they were.
        store.ClearRowStates(kRowStateSelected | kRowStateFocused);
        for (int i = 0; i < ref.Count(); ++i) {
            const bool selected = Chance(p);
            ref.m_arrRows[i].bSelected = selected;
            ref.m_arrRows[i].bFocused = i == focus;
            store.SetRowState(i, kRowStateSelected, selected);
        }
        if (focus >= 0) {
            store.SetRowFocused(focus, true);
        }
    }

private:
    std::mt19937 m_random;
    int m_nNextName = 0;
};

// Builds both from the same notation.
void Load(const QString& notation, CRowStore& store, CRefList& ref) {
    SetRows(store, notation);
    ref = CRefList();
    // Parses the notation by hand: the kind from the first letter, the name between "X:" and the
    // last '/', and the level after it. State marks are not read.
    for (const QString& token : notation.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype slash = token.lastIndexOf(u'/');
        auto item = std::make_shared<CRefItem>();
        item->bFolder = token.front() == u'F';
        item->strName = token.mid(2, slash - 2);
        ref.m_arrRows.push_back({item, token.mid(slash + 1).toInt()});
    }
}

void ExpectSame(const CRowStore& store, const CRefList& ref) {
    // Uses ASSERT, so the first mismatch ends the check and callers can test HasFatalFailure.
    ASSERT_EQ(PrintRows(store), ref.Print());
    ASSERT_EQ(StoreMarksAndBuffer(store), ref.PrintMarksAndBuffer());
    ExpectCachedStates(store);
}

TEST(RowStoreBulkTest, RemoveMatchesTheRowByRowRules) {
    CRandomLists random(1);
    for (int round = 0; round < 1500; ++round) {
        CRowStore store;
        CRefList ref;
        Load(random.List(random.Uniform(0, 80)), store, ref);
        random.Reselect(store, ref);
        // cancelAt can reach Count() + 1, beyond the reference's last pump, so then no cancel
        // fires.
        const int cancelAt = random.Chance(0.3) ? random.Uniform(1, ref.Count() + 1) : 0;
        const bool foldersOnly = round % 2 == 1;
        SCOPED_TRACE(ref.Print().toStdString() + " cancel at " + std::to_string(cancelAt) +
                     (foldersOnly ? " folders only" : ""));
        int pumps = 0;
        // Returns true on the same pump count at which the reference stops.
        const auto pump = [&] { return ++pumps == cancelAt; };
        const bool complete =
            foldersOnly ? store.RemoveSelectedFolders(pump) : store.RemoveSelectedRows(pump);
        EXPECT_EQ(complete, ref.Remove(cancelAt, foldersOnly));
        ExpectSame(store, ref);
    }
}

TEST(RowStoreBulkTest, CommandSequencesMatchTheRowByRowRules) {
    CRandomLists random(2);
    for (int round = 0; round < 300; ++round) {
        CRowStore store;
        CRefList ref;
        Load(random.List(random.Uniform(1, 60)), store, ref);
        random.Reselect(store, ref);
        for (int step = 0; step < 12; ++step) {
            const int op = random.Uniform(0, 9);
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) +
                         " op " + std::to_string(op) + ": " + ref.Print().toStdString() + " | " +
                         ref.PrintMarksAndBuffer().toStdString());
            switch (op) {
            case 0:
            case 1:
                store.CollectSelection(op == 0);
                ref.Collect(op == 0);
                break;
            case 2:
            case 3:
            case 4: {
                const bool drop = op == 4;
                // Drops take rows 0 to Count and pastes take -1 to Count; Count itself means past
                // the end.
                const int row = random.Uniform(drop ? 0 : -1, ref.Count());
                tagCOMMAND_MESSAGE message;
                const bool pasted = store.PasteMoveBuffer(row, drop, &message);
                // Read before Paste, because a cut paste empties the buffer.
                const bool wasFull = !ref.m_arrBuffer.empty();
                const unsigned expected = ref.Paste(row, drop);
                EXPECT_EQ(message.nStringId, expected);
                // The store reports success only when the buffer had records and nothing refused
                // the paste.
                EXPECT_EQ(pasted, wasFull && expected == 0);
                break;
            }
            case 5:
                if (random.Chance(0.5)) {
                    store.RemoveSelectedRows();
                    ref.Remove(0);
                } else {
                    store.RemoveSelectedFolders();
                    ref.Remove(0, true);
                }
                break;
            case 6:
                store.MoveUp();
                ref.MoveUp();
                break;
            case 7:
                store.MoveDown();
                ref.MoveDown();
                break;
            case 8:
                if (random.Chance(0.5)) {
                    store.SelectAll();
                    ref.SelectAll();
                } else {
                    store.Escape();
                    ref.EmptyBuffer(true);
                }
                break;
            default:
                random.Reselect(store, ref);
                break;
            }
            ExpectSame(store, ref);
            // Stops at the first mismatch, so the trace shows the step that diverged.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(RowStoreBulkTest, BatchInsertMatchesOneByOneInsertion) {
    CRandomLists random(3);
    for (int round = 0; round < 300; ++round) {
        CRowStore store;
        CRefList ref;
        Load(random.List(random.Uniform(0, 40)), store, ref);
        random.Reselect(store, ref);
        const int count = ref.Count();
        std::vector<std::pair<int, CRefRow>> batch;
        std::vector<CRowStore::tagROW_INSERT> inserts;
        const int added = random.Uniform(0, 30);
        for (int i = 0; i < added; ++i) {
            // Targets may fall outside 0 to count; the reference maps those to the end.
            const int before = random.Uniform(-2, count + 2);
            auto item = std::make_shared<CRefItem>();
            item->bFolder = random.Chance(0.3);
            item->strName = u"new"_qs + QString::number(i);
            const CRefRow refRow{item, random.Uniform(0, 4), random.Chance(0.5)};
            std::vector<CRowStore::tagROW> row = ParseRows(
                (item->bFolder ? u"F:"_qs : u"f:"_qs) + item->strName + u'/' +
                QString::number(refRow.nLevel) + (refRow.bSelected ? u"*"_qs : QString()));
            batch.emplace_back(before < 0 || before > count ? count : before, refRow);
            inserts.push_back({before, std::move(row[0])});
        }
        // stable_sort keeps batch order among equal targets. Every target is a row of the original
        // list, so the j-th insert goes at its target plus j, past the j rows already inserted
        // before it.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t j = 0; j < batch.size(); ++j) {
            ref.m_arrRows.insert(ref.m_arrRows.begin() + batch[j].first + static_cast<int>(j),
                                 batch[j].second);
        }
        SCOPED_TRACE(ref.Print().toStdString());
        store.InsertRows(std::move(inserts));
        ExpectSame(store, ref);
    }
}

} // namespace
