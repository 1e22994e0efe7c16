/*
 * Keeps the view's columns in a fixed table and turns an item into each column's text, leaving
 * blanks for what is unknown. CColumnManager copies the table into one entry per column, so an
 * entry's index is also its id and its header section. It then shows, hides, places and sizes the
 * QHeaderView's sections from those entries.
 */
#include "ui/columns/Columns.h"
#include "app/StringTable.h"

#include "app/FileFormat.h"
#include "synclist/AssocData.h"
#include "ui/columns/LocaleFormat.h"

#include <QHeaderView>

#include <algorithm>
#include <array>

namespace {

// The column table, in id order.
constexpr std::array<tagCOLUMN_DEF, kColumnCount> kColumns = {{
    // Wide enough for "01 - " and most of a song's name.
    {QT_TRANSLATE_NOOP("Corvalen", "File name"), 12, 240, 80},
    {QT_TRANSLATE_NOOP("Corvalen", "Size"), 5, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Date created"), 1, 120, 80},
    {QT_TRANSLATE_NOOP("Corvalen", "Date modified"), 1, 120, 80},
    {QT_TRANSLATE_NOOP("Corvalen", "Date accessed"), 1, 120, 80},
    {QT_TRANSLATE_NOOP("Corvalen", "Track#"), 1, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Length"), 5, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Title"), 4, 90, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Artist"), 4, 90, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Album"), 4, 90, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Genre"), 0, 90, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Year"), 1, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Comment"), 0, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Bit rate"), 1, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Sample rate"), 1, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Channels"), 1, 80, 60},
    {QT_TRANSLATE_NOOP("Corvalen", "Folder"), 4, 320, 80},
    // Added after the first layouts were stored; shown from the header's menu.
    {QT_TRANSLATE_NOOP("Corvalen", "Format"), 0, 70, 50},
}};

// A file time, blank when unknown (0).
QString KnownFileTime(Platform::FileTime time) {
    return time != 0 ? Ui::LocaleFileTime(time) : QString();
}

// Text columns come straight from their field, and the rest are formatted; a count or rate of 0 or
// less gives an empty cell. Example: a bit rate of 192 gives "192Kbps".
QString FileColumnText(const CFileAssocData& file, int id) {
    if (const QString* text = ColumnTextField(file, id)) {
        return *text;
    }
    switch (id) {
    case kColumnSize:
        return Ui::LocaleFileSize(file.m_nSize);
    case kColumnCreated:
        return KnownFileTime(file.m_ftCreated);
    case kColumnModified:
        return KnownFileTime(file.m_ftModified);
    case kColumnAccessed:
        return KnownFileTime(file.m_ftAccessed);
    case kColumnTrack:
        return file.m_nTrack > 0 ? QString::number(file.m_nTrack) : QString();
    // 0 is what the readers give when they cannot tell.
    case kColumnLength:
        return file.m_nLength > 0 ? App::FormatLength(file.m_nLength) : QString();
    case kColumnBitRate:
        return file.m_nBitRate > 0 ? QString::asprintf("%dKbps", file.m_nBitRate) : QString();
    case kColumnSampleRate:
        return file.m_nSampleRate > 0 ? QString::asprintf("%dHz", file.m_nSampleRate) : QString();
    case kColumnChannels:
        return file.m_nChannels > 0 ? QString::number(file.m_nChannels) : QString();
    default:
        return QString();
    }
}

} // namespace

// Covers the columns whose text is a stored field used as it stands; every other id gives null.
const QString* ColumnTextField(const CFileAssocData& file, int id) {
    switch (id) {
    case kColumnFileName:
        return &file.m_strName;
    case kColumnTitle:
        return &file.m_strTitle;
    case kColumnArtist:
        return &file.m_strArtist;
    case kColumnAlbum:
        return &file.m_strAlbum;
    case kColumnGenre:
        return &file.m_strGenre;
    case kColumnYear:
        return &file.m_strYear;
    case kColumnComment:
        return &file.m_strComment;
    case kColumnFolder:
        return &file.m_strFolder;
    case kColumnFormat:
        return &file.m_strFormat;
    default:
        return nullptr;
    }
}

// An id outside the table falls back to the first entry instead of reading past the end.
const tagCOLUMN_DEF& ColumnDef(int id) {
    return kColumns[static_cast<size_t>(id >= 0 && id < kColumnCount ? id : 0)];
}

QString ColumnTitle(int id) {
    return App::Translate(ColumnDef(id).szTitle);
}

// Only the bits in kColumnAlignMask choose the alignment: 1 is right, 2 is centred, and anything
// else is left; each case is centred vertically.
Qt::Alignment ColumnAlignment(int id) {
    switch (ColumnDef(id).wFlags & kColumnAlignMask) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Folders show only their name, and missing files show only their name and folder. Null items, and
// items that are neither a folder nor a file, give an empty text.
QString GetColumnText(const CAssocData* item, int id) {
    if (!item) {
        return QString();
    }
    if (item->IsFolder()) {
        return id == kColumnFileName ? static_cast<const CFolderAssocData*>(item)->m_strName
                                     : QString();
    }
    if (item->IsFile()) {
        const auto& file = *static_cast<const CFileAssocData*>(item);
        // Nothing but the path is known of a missing file; its zeros are no facts.
        if (file.m_bMissing && id != kColumnFileName && id != kColumnFolder) {
            return QString();
        }
        return FileColumnText(file, id);
    }
    return QString();
}

// Entries are appended in id order, so each entry's index in m_arrColumns equals its id.
CColumnManager::CColumnManager(QHeaderView* header) : m_pHeader(header) {
    for (int id = 0; id < kColumnCount; ++id) {
        const tagCOLUMN_DEF& def = ColumnDef(id);
        AddColumn(ColumnTitle(id), def.wFlags, def.nDefaultWidth, def.nMinWidth, id);
    }
}

// The width and the default width start equal; a layout may change the width later, while
// ApplyDefaultLayout restores the default.
int CColumnManager::AddColumn(const QString& title, quint16 flags, int width, int minWidth,
                              int id) {
    tagCOLUMNDATA entry;
    entry.strTitle = title;
    entry.wFlags = flags;
    entry.nId = id;
    entry.nWidth = width;
    entry.nDefaultWidth = width;
    entry.nMinWidth = minWidth;
    m_arrColumns.push_back(entry);
    return GetColumnCount() - 1;
}

int CColumnManager::InsertViewColumn(int position, int index) {
    if (index < 0 || index >= GetColumnCount() || index >= m_pHeader->count()) {
        return -1;
    }
    tagCOLUMNDATA& entry = m_arrColumns[static_cast<size_t>(index)];
    m_pHeader->showSection(index);
    // Display positions count the shown sections only; hidden ones may stand between them.
    int target = 0;
    // Finds the visual slot of the shown section that should follow this column. It walks visual
    // positions, skipping this column and hidden sections, until `position` others have been
    // passed. If fewer are shown, target ends at the header's count. Example: with A, hidden B, C,
    // and this column at 3, and position 1, the walk passes A, skips B and stops at C, so target
    // is 2.
    for (int shown = 0; target < m_pHeader->count(); ++target) {
        const int logical = m_pHeader->logicalIndex(target);
        if (logical == index || m_pHeader->isSectionHidden(logical)) {
            continue;
        }
        if (shown++ == position) {
            break;
        }
    }
    const int from = m_pHeader->visualIndex(index);
    // Moving a section from left of the target shifts the later ones left by one, hence target -
    // 1. In the example, from is 3, so the column moves to 2, giving A, B, this column, C.
    m_pHeader->moveSection(from, from < target ? target - 1 : target);
    // The header never gets a width below the column's minimum, though nWidth itself is left
    // unchanged.
    m_pHeader->resizeSection(index, std::max(entry.nWidth, entry.nMinWidth));
    entry.nViewColumn = index;
    return index;
}

// Hides every section but leaves each entry's bShown as it was; callers set that flag themselves.
void CColumnManager::DeleteAllViewColumns() {
    for (int section = 0; section < m_pHeader->count(); ++section) {
        m_pHeader->hideSection(section);
    }
}

void CColumnManager::ApplyDefaultLayout() {
    DeleteAllViewColumns();
    int position = 0;
    for (int index = 0; index < GetColumnCount(); ++index) {
        tagCOLUMNDATA& entry = m_arrColumns[static_cast<size_t>(index)];
        // Columns without kColumnDefault are marked hidden but keep their last width; the shown
        // ones go back to their default width.
        entry.bShown = (entry.wFlags & kColumnDefault) != 0;
        if (entry.bShown) {
            entry.nWidth = entry.nDefaultWidth;
            InsertViewColumn(position++, index);
        }
    }
}

// The argument is used as a table index, which is the same number as its header section; anything
// outside the table gives -1.
int CColumnManager::GetColumnId(int viewColumn) const {
    return viewColumn >= 0 && viewColumn < GetColumnCount()
               ? m_arrColumns[static_cast<size_t>(viewColumn)].nId
               : -1;
}

int CColumnManager::GetMinWidth(int viewColumn) const {
    return viewColumn >= 0 && viewColumn < GetColumnCount()
               ? m_arrColumns[static_cast<size_t>(viewColumn)].nMinWidth
               : 0;
}
