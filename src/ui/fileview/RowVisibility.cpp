/*
 * Decides which store rows the file view hides, from a set of collapsed folder items and a folded
 * filter text. Update runs ComputeHidden, a single pass over the rows that tracks the folders
 * enclosing each row. The pass fills m_arrHidden and m_arrThrough, and Update then builds the
 * ascending m_arrShown list, which IsHidden, PassesFilter and NextShownRow read. File texts are
 * folded once and cached per item. Because both the cache and the collapsed set are keyed by item
 * address, ForgetLeftItems must run after the rows change, and ForgetTexts after an item's texts
 * change.
 */
#include "ui/fileview/RowVisibility.h"

#include "sync/CaseFolding.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <algorithm>

CRowVisibility::CRowVisibility(const CRowStore& store) : m_store(store) {}

QString CRowVisibility::Fold(const QString& text) {
    // Most names and tags are plain ASCII, which folds to lower case without decomposing.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        return text.toLower();
    }
    // Outside ASCII, decomposing splits an accented letter into its base and a combining mark, for
    // example "é" into "e" plus a mark. The loop below then drops the mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark()) {
            bare.append(c);
        }
    }
    // Full folding, as the sync compares names: "Straße" is found by "strasse".
    return FullCaseFold(bare);
}

bool CRowVisibility::HasContents(int row) const {
    const CAssocData* item = m_store.GetItem(row);
    // The folder has contents when the next row is indented deeper. Example: folder row 4 at level
    // 1 followed by row 5 at level 2 gives true. A folder on the last row gives false, because row
    // + 1 is not a row.
    return item && item->IsFolder() && m_store.IsRow(row + 1) &&
           m_store.GetRowIndent(row + 1) > m_store.GetRowIndent(row);
}

bool CRowVisibility::IsCollapsed(int row) const {
    const CAssocData* item = m_store.GetItem(row);
    return item && m_setCollapsed.contains(item);
}

void CRowVisibility::SetCollapsed(int row, bool collapsed) {
    const CAssocData* item = m_store.GetItem(row);
    if (!item) {
        return;
    }
    // A folder without contents is never stored as collapsed, so the set holds only folders that
    // draw an arrow.
    if (collapsed && HasContents(row)) {
        m_setCollapsed.insert(item);
    } else {
        m_setCollapsed.remove(item);
    }
}

void CRowVisibility::SetAllCollapsed(bool collapsed) {
    // Clearing first makes "expand all" a plain clear, and drops collapsed items that no longer
    // have contents.
    m_setCollapsed.clear();
    if (!collapsed) {
        return;
    }
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        if (HasContents(row)) {
            m_setCollapsed.insert(m_store.GetItem(row));
        }
    }
}

void CRowVisibility::ExpandSubtree(int row) {
    const int end = m_store.GetSubtreeEnd(row);
    // The inner >= 0 test makes a negative row do nothing.
    for (int inner = row; inner >= 0 && inner <= end; ++inner) {
        m_setCollapsed.remove(m_store.GetItem(inner));
    }
}

void CRowVisibility::SetFilter(const QString& text) {
    // A line break cannot be typed into the field; it would also join two fields' texts.
    QString needle = Fold(text);
    needle.remove(QLatin1Char('\n'));
    m_strNeedle = needle;
}

void CRowVisibility::FoldAllTexts() {
    m_mapFolded.reserve(m_store.GetRowCount());
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        const CAssocData* item = m_store.GetItem(row);
        // Only file items are folded, since folders never match the filter themselves.
        if (item->IsFile()) {
            FoldedText(*item);
        }
    }
}

void CRowVisibility::ForgetTexts(int first, int last) {
    // A negative first is clamped to 0, and the loop stops at the first row the store does not
    // have.
    for (int row = std::max(first, 0); row <= last && m_store.IsRow(row); ++row) {
        m_mapFolded.remove(m_store.GetItem(row));
    }
}

const QString& CRowVisibility::FoldedText(const CAssocData& item) {
    auto it = m_mapFolded.find(&item);
    if (it == m_mapFolded.end()) {
        // Example: name "Song", title "Live", empty artist and album "X" give "song\nlive\n\nx".
        // Since the needle can hold no line break, "glive" cannot match across two fields.
        const auto& file = static_cast<const CFileAssocData&>(item);
        // One text per item; the line breaks keep a match from spanning two fields.
        // Each field on its own: most are plain ASCII and take the short way.
        it = m_mapFolded.insert(&item, Fold(file.m_strName) + QLatin1Char('\n') +
                                           Fold(file.m_strTitle) + QLatin1Char('\n') +
                                           Fold(file.m_strArtist) + QLatin1Char('\n') +
                                           Fold(file.m_strAlbum));
    }
    return *it;
}

// One forward pass. The stack `open` holds the folders enclosing the current row, and nCollapsed
// counts the collapsed ones among them, so a row is hidden when any of them is collapsed.
std::vector<const CAssocData*> CRowVisibility::ComputeHidden(int keep) {
    const int count = m_store.GetRowCount();
    const bool filtering = IsFiltering();
    m_arrHidden.assign(static_cast<size_t>(count), 0);
    if (filtering && m_mapFolded.isEmpty()) {
        m_mapFolded.reserve(count);
    }
    // Rows that the filter lets through: matching files, `keep`, and the folders above them.
    std::vector<char>& through = m_arrThrough;
    through.assign(filtering ? static_cast<size_t>(count) : 0, 0);
    struct tagOPEN {
        int nRow;
        int nLevel;
        // Collapsed folders among this one and those above it.
        int nCollapsed;
        bool bCollapsed;
    };
    std::vector<tagOPEN> open;
    std::vector<const CAssocData*> expand;
    const auto letThrough = [&](int row) {
        through[static_cast<size_t>(row)] = 1;
        // Marking climbs the open folders only until one is already marked, because the folders
        // above that one were marked with it; this keeps the pass linear.
        for (auto it = open.rbegin(); it != open.rend() && !through[static_cast<size_t>(it->nRow)];
             ++it) {
            through[static_cast<size_t>(it->nRow)] = 1;
        }
    };
    for (int row = 0; row < count; ++row) {
        const int level = m_store.GetRowIndent(row);
        // A folder at the same or a deeper level than this row has ended, so it no longer encloses
        // anything.
        while (!open.empty() && open.back().nLevel >= level) {
            open.pop_back();
        }
        const int collapsedAbove = open.empty() ? 0 : open.back().nCollapsed;
        // Example: collapsed folder A at level 0, folder B at level 1, then a file at level 2. The
        // stack holds A and B with nCollapsed 1, so the file is hidden.
        m_arrHidden[static_cast<size_t>(row)] = collapsedAbove > 0;
        const CAssocData* item = m_store.GetItem(row);
        // `keep` is let through even when it is a folder or does not match; its collapsed folders
        // are handed to Update to expand.
        if (row == keep) {
            for (const tagOPEN& above : open) {
                if (above.bCollapsed) {
                    expand.push_back(m_store.GetItem(above.nRow));
                }
            }
            if (filtering) {
                letThrough(row);
            }
        }
        if (item->IsFolder()) {
            const bool collapsed = m_setCollapsed.contains(item);
            open.push_back({row, level, collapsedAbove + (collapsed ? 1 : 0), collapsed});
        } else if (filtering && FoldedText(*item).contains(m_strNeedle)) {
            letThrough(row);
        }
    }
    if (filtering) {
        for (size_t row = 0; row < m_arrHidden.size(); ++row) {
            // A row stays shown only when no collapsed folder hides it and the filter lets it
            // through.
            m_arrHidden[row] = m_arrHidden[row] || !through[row];
        }
    }
    return expand;
}

void CRowVisibility::ForgetLeftItems() {
    // Both containers are rebuilt from the items still in the store, keeping only the entries that
    // already existed.
    if (m_setCollapsed.isEmpty() && m_mapFolded.isEmpty()) {
        return;
    }
    QSet<const CAssocData*> live;
    QHash<const CAssocData*, QString> folded;
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        const CAssocData* item = m_store.GetItem(row);
        if (m_setCollapsed.contains(item)) {
            live.insert(item);
        }
        if (!m_mapFolded.isEmpty()) {
            const auto it = m_mapFolded.constFind(item);
            if (it != m_mapFolded.cend()) {
                folded.insert(item, *it);
            }
        }
    }
    m_setCollapsed = std::move(live);
    m_mapFolded = std::move(folded);
}

void CRowVisibility::Update(int keep) {
    // With nothing collapsed and no filter, the arrays are cleared; IsHidden is then false for
    // every row and NextShownRow is row + 1.
    m_bActive = !m_setCollapsed.isEmpty() || IsFiltering();
    m_arrShown.clear();
    if (!m_bActive) {
        m_arrHidden.clear();
        m_arrThrough.clear();
        return;
    }
    const std::vector<const CAssocData*> expand = ComputeHidden(keep);
    // Expanding the folders above `keep` changes which rows they hide, so the pass runs again
    // before the shown list is built.
    if (!expand.empty()) {
        for (const CAssocData* item : expand) {
            m_setCollapsed.remove(item);
        }
        ComputeHidden(keep);
    }
    for (int row = 0; row < static_cast<int>(m_arrHidden.size()); ++row) {
        if (!m_arrHidden[static_cast<size_t>(row)]) {
            m_arrShown.push_back(row);
        }
    }
}

bool CRowVisibility::PassesFilter(int row) const {
    if (!IsFiltering()) {
        return true;
    }
    return row >= 0 && row < static_cast<int>(m_arrThrough.size()) &&
           m_arrThrough[static_cast<size_t>(row)] != 0;
}

bool CRowVisibility::IsHidden(int row) const {
    return m_bActive && row >= 0 && row < static_cast<int>(m_arrHidden.size()) &&
           m_arrHidden[static_cast<size_t>(row)] != 0;
}

// Example: shown rows [0, 3, 4]. Row 0 gives 3, and row 4 gives the row count.
int CRowVisibility::NextShownRow(int row) const {
    if (!m_bActive) {
        return std::min(row + 1, m_store.GetRowCount());
    }
    const auto it = std::upper_bound(m_arrShown.begin(), m_arrShown.end(), row);
    return it == m_arrShown.end() ? m_store.GetRowCount() : *it;
}
