#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class CAssocData;
class CRowStore;

// Which rows of the store the file view hides: the contents of collapsed folders, and while a
// filter is set, every file that does not match it and every folder holding no matching file.
// This is view state only: the store, the saved list and the commands never see it.
//
// Collapsed folders are remembered by their item, which moves with its row, so the state
// survives moves, sorting and pastes; Update forgets the items that left the list.
class CRowVisibility {
public:
    explicit CRowVisibility(const CRowStore& store);

    // Whether `row` is a folder with rows inside it (the ones that draw an arrow).
    bool HasContents(int row) const;
    bool IsCollapsed(int row) const;
    // Collapses or expands one folder with contents; the caller then runs Update.
    void SetCollapsed(int row, bool collapsed);
    // Collapses every folder with contents, or expands every folder.
    void SetAllCollapsed(bool collapsed);
    // Expands `row` and every folder inside it.
    void ExpandSubtree(int row);

    // Shows only the files whose name, title, artist or album holds `text` in any letter case
    // and with or without accents, with their folders; an empty text shows every row.
    void SetFilter(const QString& text);
    bool IsFiltering() const { return !m_strNeedle.isEmpty(); }
    // Folds every file's texts now, so that the first filtered keystroke does not wait for it.
    void FoldAllTexts();
    // The items of rows first..last changed: their texts are read again at the next Update.
    void ForgetTexts(int first, int last);

    // Forgets the collapsed state and the texts of items that left the list, before their
    // addresses can be reused; run after every change of the rows.
    void ForgetLeftItems();
    // Works out the hidden rows again. Row `keep` (none when negative) stays shown with its
    // folders: a collapsed folder above it is expanded and the filter lets it through.
    void Update(int keep);
    // Whether anything may be hidden now; when not, every row is shown.
    bool IsActive() const { return m_bActive; }
    bool IsHidden(int row) const;
    // Whether the filter lets `row` through (a matching file, or a folder above one); every
    // row while no filter is set. Collapsed folders do not count here.
    bool PassesFilter(int row) const;
    // The shown rows, in order (only while IsActive()).
    const std::vector<int>& ShownRows() const { return m_arrShown; }
    // The first shown row after `row`'s hidden followers: the row a drop "after `row`" goes
    // before; the row count at the end.
    int NextShownRow(int row) const;

    // Folds `text` for comparison: decomposed, combining marks dropped, fully case folded
    // (FullCaseFold: "ß" as "ss").
    static QString Fold(const QString& text);

private:
    const QString& FoldedText(const CAssocData& item);
    // Fills m_arrHidden from the collapsed folders and the filter; returns the collapsed
    // folders above `keep` (to expand), or nothing.
    std::vector<const CAssocData*> ComputeHidden(int keep);

    const CRowStore& m_store;
    QSet<const CAssocData*> m_setCollapsed;
    QString m_strNeedle;
    // Folded texts of file items, by item; forgotten when the item changes or leaves.
    QHash<const CAssocData*, QString> m_mapFolded;
    std::vector<char> m_arrHidden;
    // The rows the filter lets through, by row (empty while no filter is set).
    std::vector<char> m_arrThrough;
    std::vector<int> m_arrShown;
    bool m_bActive = false;
};
