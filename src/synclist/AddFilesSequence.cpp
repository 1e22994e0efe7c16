/*
 * Keeps the sync list's rows in order while an add places new ones, so that finding a row, its
 * folder, the end of its subtree or a folder by name, and inserting a row, take log time instead
 * of a scan. Rows are nodes of a treap ordered by position through subtree sizes, with xorshift
 * priorities; each node also keeps the smallest level and the smallest folder level in its
 * subtree, so level searches can skip whole subtrees. The same nodes form a doubly linked list
 * from head node 0, with labels that increase along it. Folders are indexed by name in sets
 * ordered by those labels, so a name's folders come out in list order. Node ids never change:
 * store row r is node r + 1, new nodes are only appended, and ForEachRow gives the final order.
 */
#include "synclist/AddFilesSequence.h"

#include "synclist/RowStore.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Larger than any level, so it never wins a min over folder levels; a subtree without folders has
// this as its nMinFolderLevel.
constexpr int kNoFolder = std::numeric_limits<int>::max();

// Labels lie below 2^62. A range of 2^i labels around a full gap is spread out once it holds
// at most 1.5^i rows; the whole range always qualifies, and the work of spreading amortises to
// a constant number of list steps per level, so to log time per insertion.
constexpr int kLabelBits = 62;
constexpr quint64 kLabelEnd = quint64{1} << kLabelBits;

// Entry i is 1.5^i. For example, a range of 8 labels (i = 3) is spread once it holds at most 3
// rows, since the limit is 3.375.
const std::array<double, kLabelBits + 1>& SpreadLimits() {
    static const std::array<double, kLabelBits + 1> limits = [] {
        std::array<double, kLabelBits + 1> table{};
        double limit = 1.0;
        for (double& entry : table) {
            entry = limit;
            limit *= 1.5;
        }
        return table;
    }();
    return limits;
}

} // namespace

CAddSequence::CAddSequence(const CRowStore& store, bool indexNames) : m_bIndexNames(indexNames) {
    const int count = store.GetRowCount();
    m_arrNodes.reserve(static_cast<size_t>(count) + 1);
    NewNode(0, false, -1, -1); // the head of the list
    // The store's rows get evenly spaced labels. With count 3, gap is 2^60 and the rows get 2^60,
    // 2·2^60 and 3·2^60, leaving room between them and after the last.
    const quint64 gap = kLabelEnd / (static_cast<quint64>(count) + 1);
    for (int row = 0; row < count; ++row) {
        // The node id equals row + 1, which the name index below relies on.
        const int node = NewNode(store.GetRowIndent(row), store.GetItem(row)->IsFolder(), row, -1);
        Node(node).nLabel = gap * static_cast<quint64>(node);
        Node(node).nPrev = node - 1;
        Node(node - 1).nNext = node;
    }
    Build();
    // Folders are indexed in row order, so each one goes at the end of its name's set.
    if (m_bIndexNames) {
        for (int row = 0; row < count; ++row) {
            const CAssocData* item = store.GetItem(row);
            if (item->IsFolder()) {
                IndexFolder(row + 1, static_cast<const CFolderAssocData*>(item)->m_strName, true);
            }
        }
    }
}

int CAddSequence::NewNode(int level, bool folder, int storeRow, int tag) {
    // xorshift32: priorities only need to look random to keep the tree balanced.
    m_nSeed ^= m_nSeed << 13;
    m_nSeed ^= m_nSeed >> 17;
    m_nSeed ^= m_nSeed << 5;
    tagNODE node;
    node.nPriority = m_nSeed;
    node.nLevel = level;
    node.nMinLevel = level;
    node.nMinFolderLevel = folder ? level : kNoFolder;
    node.bFolder = folder;
    node.nStoreRow = storeRow;
    node.nTag = tag;
    m_arrNodes.push_back(node);
    return static_cast<int>(m_arrNodes.size()) - 1;
}

// Reads the children's sums, so it must run bottom-up after a node's children change. The size
// lets rows be found by position, and the mins let the searches prune.
void CAddSequence::Update(int node) {
    tagNODE& n = Node(node);
    n.nSize = 1;
    n.nMinLevel = n.nLevel;
    n.nMinFolderLevel = n.bFolder ? n.nLevel : kNoFolder;
    for (const int child : {n.nLeft, n.nRight}) {
        if (child >= 0) {
            const tagNODE& c = Node(child);
            n.nSize += c.nSize;
            n.nMinLevel = std::min(n.nMinLevel, c.nMinLevel);
            n.nMinFolderLevel = std::min(n.nMinFolderLevel, c.nMinFolderLevel);
        }
    }
}

void CAddSequence::SetLeft(int node, int child) {
    Node(node).nLeft = child;
    if (child >= 0) {
        Node(child).nParent = node;
    }
}

void CAddSequence::SetRight(int node, int child) {
    Node(node).nRight = child;
    if (child >= 0) {
        Node(child).nParent = node;
    }
}

// The row nodes made so far, in row order, become a tree in one pass (the right spine on a
// stack), then get their sizes and levels bottom-up.
void CAddSequence::Build() {
    std::vector<int> spine;
    for (int node = 1; node < static_cast<int>(m_arrNodes.size()); ++node) {
        int last = -1;
        // A node with a higher priority than the spine's tail becomes the parent of the popped
        // nodes, which become its left child. In-order then matches row order and no child
        // outranks its parent, in linear time.
        while (!spine.empty() && Node(spine.back()).nPriority < Node(node).nPriority) {
            last = spine.back();
            spine.pop_back();
        }
        SetLeft(node, last);
        if (!spine.empty()) {
            SetRight(spine.back(), node);
        }
        spine.push_back(node);
    }
    // The bottom of the spine is the root; a list with no rows leaves an empty tree (-1).
    m_nRoot = spine.empty() ? -1 : spine.front();
    if (m_nRoot < 0) {
        return;
    }
    Node(m_nRoot).nParent = -1;
    // Post-order without recursion: a node is updated once both its children are.
    std::vector<std::pair<int, bool>> stack{{m_nRoot, false}};
    while (!stack.empty()) {
        auto [node, childrenDone] = stack.back();
        stack.pop_back();
        if (childrenDone) {
            Update(node);
            continue;
        }
        stack.emplace_back(node, true);
        for (const int child : {Node(node).nLeft, Node(node).nRight}) {
            if (child >= 0) {
                stack.emplace_back(child, false);
            }
        }
    }
}

// The first `count` rows of `node`'s subtree go to `left`, the others to `right`.
void CAddSequence::Split(int node, int count, int& left, int& right) {
    if (node < 0) {
        left = right = -1;
        return;
    }
    // Example: count 3 with a left subtree of 2 rows sends those rows and the node (row 2) left,
    // then splits the right subtree with 3 - 2 - 1 = 0, so all of it goes right.
    const int leftSize = Size(Node(node).nLeft);
    if (leftSize < count) {
        int rest = -1;
        Split(Node(node).nRight, count - leftSize - 1, rest, right);
        SetRight(node, rest);
        left = node;
    } else {
        int rest = -1;
        Split(Node(node).nLeft, count, left, rest);
        SetLeft(node, rest);
        right = node;
    }
    Update(node);
    // Each returned root is detached from its old parent, which RowOf's walk upward depends on.
    Node(node).nParent = -1;
}

int CAddSequence::Merge(int left, int right) {
    if (left < 0 || right < 0) {
        return left < 0 ? right : left;
    }
    // The root with the higher priority stays on top, with ties going to `right`, which keeps the
    // heap order Build set up.
    if (Node(left).nPriority > Node(right).nPriority) {
        SetRight(left, Merge(Node(left).nRight, right));
        Update(left);
        Node(left).nParent = -1;
        return left;
    }
    SetLeft(right, Merge(left, Node(right).nLeft));
    Update(right);
    Node(right).nParent = -1;
    return right;
}

// Returns -1 for a row out of range.
int CAddSequence::NodeAt(int row) const {
    int node = m_nRoot;
    while (node >= 0) {
        const int leftSize = Size(Node(node).nLeft);
        if (row < leftSize) {
            node = Node(node).nLeft;
        } else if (row == leftSize) {
            return node;
        } else {
            row -= leftSize + 1;
            node = Node(node).nRight;
        }
    }
    return -1;
}

int CAddSequence::RowOf(int node) const {
    int row = Size(Node(node).nLeft);
    // Climbing to the root, each step up from a right child adds the parent's left subtree and the
    // parent itself. This needs nParent to be right at every node, which SetLeft, SetRight and the
    // root resets keep.
    for (int parent = Node(node).nParent; parent >= 0; parent = Node(node).nParent) {
        if (Node(parent).nRight == node) {
            row += Size(Node(parent).nLeft) + 1;
        }
        node = parent;
    }
    return row;
}

// Finds the first row at index `from` or later whose level is at most maxLevel; `offset` is the
// row of the first row in `node`'s subtree. Subtrees whose smallest level is too high, or that end
// before `from`, are skipped whole.
int CAddSequence::FindLevelAtMost(int node, int offset, int from, int maxLevel) const {
    if (node < 0 || Node(node).nMinLevel > maxLevel || offset + Size(node) <= from) {
        return -1;
    }
    const tagNODE& n = Node(node);
    const int self = offset + Size(n.nLeft);
    const int inLeft = FindLevelAtMost(n.nLeft, offset, from, maxLevel);
    if (inLeft >= 0) {
        return inLeft;
    }
    if (self >= from && n.nLevel <= maxLevel) {
        return self;
    }
    return FindLevelAtMost(n.nRight, self + 1, from, maxLevel);
}

// The mirror search: the last folder row at index `upto` or earlier whose level is at most
// maxLevel, trying the right subtree first.
int CAddSequence::FindFolderAtMost(int node, int offset, int upto, int maxLevel) const {
    if (node < 0 || Node(node).nMinFolderLevel > maxLevel || offset > upto) {
        return -1;
    }
    const tagNODE& n = Node(node);
    const int self = offset + Size(n.nLeft);
    const int inRight = FindFolderAtMost(n.nRight, self + 1, upto, maxLevel);
    if (inRight >= 0) {
        return inRight;
    }
    if (self <= upto && n.bFolder && n.nLevel <= maxLevel) {
        return self;
    }
    return FindFolderAtMost(n.nLeft, offset, upto, maxLevel);
}

int CAddSequence::GetRowIndent(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return -1;
    }
    return Node(NodeAt(row)).nLevel;
}

// Example: with rows F (folder, level 0), a (1), G (folder, 1) and b (2), row 3 gives G and row 1
// gives F. Row 2 gives itself, or F with parentOnly. A file at level 0 gives -1.
int CAddSequence::GetFolderRow(int row, bool parentOnly) const {
    if (row < 0 || row >= GetRowCount()) {
        return -1;
    }
    const tagNODE& n = Node(NodeAt(row));
    if (!parentOnly && n.bFolder) {
        return row;
    }
    // The nearest folder at or above the row with a smaller level.
    return n.nLevel == 0 ? -1 : FindFolderAtMost(m_nRoot, 0, row, n.nLevel - 1);
}

// With the rows above, F's subtree ends at 3 because no later row has level 0. G's also ends at 3,
// and a's ends at 1 because G, at level 1, follows it.
int CAddSequence::GetSubtreeEnd(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return -1;
    }
    // The subtree runs up to the first row below it whose level is not greater.
    const int next = FindLevelAtMost(m_nRoot, 0, row + 1, Node(NodeAt(row)).nLevel);
    return next < 0 ? GetRowCount() - 1 : next - 1;
}

// A `last` of -1 means the end of the list.
int CAddSequence::FindFolderByName(int first, int last, const QString& name) const {
    if (last == -1 || last >= GetRowCount()) {
        last = GetRowCount() - 1;
    }
    const auto folders = m_mapFolders.find(name);
    if (folders == m_mapFolders.end()) {
        return -1;
    }
    first = std::max(first, 0);
    if (first >= GetRowCount()) {
        return -1;
    }
    // The sets are ordered by label, which follows list order, so the lower bound of the label at
    // `first` is the name's first folder at or after `first`. If that one lies after `last`, none
    // lies in range.
    const auto found = folders->second.lower_bound(tagLABEL{Node(NodeAt(first)).nLabel});
    if (found == folders->second.end()) {
        return -1;
    }
    const int row = RowOf(*found);
    return row <= last ? row : -1;
}

int CAddSequence::InsertRow(int pos, int level, bool folder, const QString& name, int tag) {
    const int count = GetRowCount();
    // A pos below 0 or past the end appends the row.
    const int row = (pos < 0 || pos > count) ? count : pos;
    const int node = NewNode(level, folder, -1, tag);
    // The node is linked after the row now before `pos`, or after the head for row 0. This gives
    // it a label before it is indexed, since the name sets order nodes by label.
    LinkAfter(row == 0 ? 0 : NodeAt(row - 1), node);
    int left = -1;
    int right = -1;
    // Split at the row, then merge back with the new node between the halves.
    Split(m_nRoot, row, left, right);
    m_nRoot = Merge(Merge(left, node), right);
    if (folder && m_bIndexNames) {
        IndexFolder(node, name, false);
    }
    return row;
}

void CAddSequence::LinkAfter(int prev, int node) {
    const int next = Node(prev).nNext;
    Node(node).nPrev = prev;
    Node(node).nNext = next;
    Node(prev).nNext = node;
    if (next >= 0) {
        Node(next).nPrev = node;
    }
    // Example: with prev at 8 and next at 12, the new node gets 10. After the last node, the upper
    // bound is kLabelEnd.
    const quint64 low = Node(prev).nLabel;
    const quint64 high = next >= 0 ? Node(next).nLabel : kLabelEnd;
    if (high - low >= 2) {
        Node(node).nLabel = low + (high - low) / 2;
        return;
    }
    // No room: find the smallest aligned range of labels around `prev` that is sparse enough
    // and spread its rows (the new one among them) evenly over it.
    Node(node).nLabel = low;
    // The new node shares prev's label for now, so the window aligned around `low` holds it. The
    // count starts at 2, for prev and the new node.
    int first = prev;
    int last = node;
    quint64 count = 2;
    // Each round doubles the window, aligned to its size, and takes in the neighbours whose labels
    // fall inside it. Example: with low 9 and bits 3, base is 8 and the window is [8, 16); prev,
    // the new node and one more make count 3 ≤ 3.375, so gap 8/3 = 2 gives labels 8, 10 and 12.
    for (int bits = 1; bits <= kLabelBits; ++bits) {
        const quint64 size = quint64{1} << bits;
        const quint64 base = low & ~(size - 1);
        while (Node(first).nPrev >= 0 && Node(Node(first).nPrev).nLabel >= base) {
            first = Node(first).nPrev;
            ++count;
        }
        while (Node(last).nNext >= 0 && Node(Node(last).nNext).nLabel < base + size) {
            last = Node(last).nNext;
            ++count;
        }
        if (static_cast<double>(count) <= SpreadLimits()[static_cast<size_t>(bits)]) {
            const quint64 gap = size / count;
            quint64 label = base;
            // Relabelling keeps the order of labels along the list, so the name sets, which
            // compare labels, stay sorted without being rebuilt.
            for (int n = first;; n = Node(n).nNext) {
                Node(n).nLabel = label;
                label += gap;
                if (n == last) {
                    break;
                }
            }
            return;
        }
    }
}

void CAddSequence::IndexFolder(int node, const QString& name, bool atEnd) {
    // A name's set is made on first use, with a comparator built on this sequence.
    auto folders = m_mapFolders.try_emplace(name, CByLabel(this)).first;
    if (atEnd) {
        // With atEnd the node is known to come last, so it is inserted with the end as its hint.
        folders->second.insert(folders->second.end(), node);
    } else {
        folders->second.insert(node);
    }
}

void CAddSequence::ForEachRow(
    const std::function<void(int storeRow, int tag, int level)>& visit) const {
    // An in-order walk with an explicit stack rather than recursion, so rows come in list order
    // however deep the tree is.
    std::vector<int> stack;
    int node = m_nRoot;
    while (node >= 0 || !stack.empty()) {
        while (node >= 0) {
            stack.push_back(node);
            node = Node(node).nLeft;
        }
        node = stack.back();
        stack.pop_back();
        visit(Node(node).nStoreRow, Node(node).nTag, Node(node).nLevel);
        node = Node(node).nRight;
    }
}
