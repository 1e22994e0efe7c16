#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <set>
#include <vector>

class CRowStore;

// The rows of a store as they stand while one add operation runs: the store's own rows and the
// rows placed so far, which the store only receives at the end, in one batch. Every tree rule
// that placing a file needs costs log time instead of a walk over the rows:
// - the rows are held in a balanced tree by position (a treap whose nodes carry their
//   subtree's size and smallest levels): a row's level, folder and subtree end, inserting;
// - the rows also form a list with order labels (numbers that grow along the list, spread out
//   again over a small range when two neighbours leave no room between them), so that two rows
//   compare in constant time; the folders are indexed by name in any letter case, each name's
//   folders ordered by label: the first folder of a name from a given row on.
// The answers are those of the row store's rules on the same rows.
class CAddSequence {
public:
    // `indexNames`: keep the index of folder names (only FindFolderByName needs it).
    CAddSequence(const CRowStore& store, bool indexNames);
    CAddSequence(const CAddSequence&) = delete;
    CAddSequence& operator=(const CAddSequence&) = delete;

    int GetRowCount() const { return Size(m_nRoot); }
    // -1 when there is no such row.
    int GetRowIndent(int row) const;
    int GetFolderRow(int row, bool parentOnly) const;
    int GetSubtreeEnd(int row) const;
    // The first folder in first..last (-1: the last row) named `name` in any letter case.
    int FindFolderByName(int first, int last, const QString& name) const;

    // Where the store's row `storeRow` stands now, after the rows inserted so far.
    int GetRowOfStoreRow(int storeRow) const { return RowOf(storeRow + 1); }

    // Inserts a new row before `pos` (at the end when `pos` is negative or beyond the last row)
    // and returns its row. `tag` names the row for ForEachRow; `name` is a folder's name.
    int InsertRow(int pos, int level, bool folder, const QString& name, int tag);

    // Visits every row in order: the store row it was (-1 for a new row), the new row's tag and
    // the row's level.
    void ForEachRow(const std::function<void(int storeRow, int tag, int level)>& visit) const;

private:
    struct tagNODE {
        int nLeft = -1; // the treap
        int nRight = -1;
        int nParent = -1;
        int nPrev = -1; // the labelled list
        int nNext = -1;
        quint64 nLabel = 0;
        quint32 nPriority = 0;
        int nSize = 1;
        int nLevel = 0;
        int nMinLevel = 0;       // smallest level in this node's subtree
        int nMinFolderLevel = 0; // smallest level of a folder in it, kNoFolder when none
        bool bFolder = false;
        int nStoreRow = -1;
        int nTag = -1;
    };

    // Orders node numbers by their labels; a bare label compares as itself.
    struct tagLABEL {
        quint64 nLabel;
    };
    class CByLabel {
    public:
        using is_transparent = void;
        explicit CByLabel(const CAddSequence* sequence) : m_pSequence(sequence) {}
        bool operator()(int a, int b) const { return Label(a) < Label(b); }
        bool operator()(int a, tagLABEL b) const { return Label(a) < b.nLabel; }
        bool operator()(tagLABEL a, int b) const { return a.nLabel < Label(b); }

    private:
        quint64 Label(int node) const { return m_pSequence->Node(node).nLabel; }
        const CAddSequence* m_pSequence;
    };
    // The letter-case-blind order of the row store's name comparison, so that two names are
    // one key exactly when the store finds them equal.
    struct CNameLess {
        bool operator()(const QString& a, const QString& b) const {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }
    };
    using FolderSet = std::set<int, CByLabel>;

    int Size(int node) const { return node < 0 ? 0 : m_arrNodes[static_cast<size_t>(node)].nSize; }
    tagNODE& Node(int node) { return m_arrNodes[static_cast<size_t>(node)]; }
    const tagNODE& Node(int node) const { return m_arrNodes[static_cast<size_t>(node)]; }
    int NewNode(int level, bool folder, int storeRow, int tag);
    // Links `node` into the list after `prev` and gives it a label between theirs.
    void LinkAfter(int prev, int node);
    void Update(int node);
    void SetLeft(int node, int child);
    void SetRight(int node, int child);
    void Build();
    void Split(int node, int count, int& left, int& right);
    int Merge(int left, int right);
    int NodeAt(int row) const;
    int RowOf(int node) const;
    // The first row >= `from` in `node`'s subtree (whose first row is `offset`) with a level of
    // at most `maxLevel`; -1 when there is none.
    int FindLevelAtMost(int node, int offset, int from, int maxLevel) const;
    // The last row <= `upto` in `node`'s subtree that is a folder with a level of at most
    // `maxLevel`; -1 when there is none.
    int FindFolderAtMost(int node, int offset, int upto, int maxLevel) const;
    void IndexFolder(int node, const QString& name, bool atEnd);

    // Node 0 heads the list (label 0) and is not a row; the store's row r is node r + 1.
    std::vector<tagNODE> m_arrNodes;
    int m_nRoot = -1;
    quint32 m_nSeed = 0x9E3779B9u;
    bool m_bIndexNames;
    std::map<QString, FolderSet, CNameLess> m_mapFolders;
};
