#pragma once

#include "ui/columns/ColumnLayout.h"

#include <QString>
#include <Qt>
#include <QtGlobal>

#include <vector>

class CAssocData;
class CFileAssocData;
class QHeaderView;

// The columns of the file view. A column's id says which fact it shows; the model has one
// column per id (model column = id), and the header shows, hides, orders and sizes them.
enum EColumnId : int {
    kColumnFileName = 0,
    kColumnSize = 1,
    kColumnCreated = 2,
    kColumnModified = 3,
    kColumnAccessed = 4,
    kColumnTrack = 5,
    kColumnLength = 6,
    kColumnTitle = 7,
    kColumnArtist = 8,
    kColumnAlbum = 9,
    kColumnGenre = 10,
    kColumnYear = 11,
    kColumnComment = 12,
    kColumnBitRate = 13,
    kColumnSampleRate = 14,
    kColumnChannels = 15,
    kColumnFolder = 16,
    kColumnFormat = 17,
    kColumnCount = 18,
};

// Bits of a column's flags: the alignment in bits 0-1 (0 left, 1 right, 2 centre), shown in
// the default layout, always shown (cannot be switched off).
inline constexpr quint16 kColumnAlignMask = 0x03;
inline constexpr quint16 kColumnDefault = 0x04;
inline constexpr quint16 kColumnAlwaysShown = 0x08;

// The fixed description of one column, by id.
struct tagCOLUMN_DEF {
    const char* szTitle;
    quint16 wFlags;
    int nDefaultWidth;
    int nMinWidth;
};

// The description of column `id`; id 0 for an id outside 0..17.
const tagCOLUMN_DEF& ColumnDef(int id);
// The translated title of column `id`.
QString ColumnTitle(int id);
// The alignment that column `id` draws its texts with (vertically centred).
Qt::Alignment ColumnAlignment(int id);

// The text that column `id` shows for `item`: a folder shows its name under "File name" and
// nothing elsewhere; a file shows its facts, a missing file only its name and folder. A figure
// the reader could not tell (a length, bit rate, sample rate, channel count or track of 0, a
// time of 0) is blank. Empty for a null item or an unknown id.
QString GetColumnText(const CAssocData* item, int id);
// The field that text column `id` shows and sorts by; null for the columns that show numbers.
const QString* ColumnTextField(const CFileAssocData& file, int id);

// The view's column table and the operations that put its columns into the header. A "view
// column" is the header's logical section, which is the table index and the id.
class CColumnManager {
public:
    // One entry of the column table.
    struct tagCOLUMNDATA {
        QString strTitle;
        quint16 wFlags = 0;
        int nId = 0;
        int nWidth = 0;        // width to use when the column is next put into the view
        int nDefaultWidth = 0; // width of the default layout
        int nMinWidth = 0;     // the header never makes the column narrower
        int nDialogWidth = 0;  // width being edited in the Choose Columns dialog
        bool bShown = false;
        int nViewColumn = -1; // the header section the column got when it was last shown
    };

    // `header` is the view's header over a model with one column per id; the table gets the
    // entries in id order. The header is borrowed and must outlive the manager's use of it.
    explicit CColumnManager(QHeaderView* header);

    // Appends an entry and returns its index.
    int AddColumn(const QString& title, quint16 flags, int width, int minWidth, int id);
    // Shows entry `index` at display position `position` (counted among the shown columns),
    // at the larger of its width and its minimum width. Returns the view column, -1 for an
    // index outside the table.
    int InsertViewColumn(int position, int index);
    // Hides every column (the rows stay).
    void DeleteAllViewColumns();
    // Shows File name, Size, Length, Title, Artist, Album and Folder, in this order, at their
    // default widths; hides the others.
    void ApplyDefaultLayout();
    // Applies the layout saved in the settings value ColumnsOrder; false when there is none or
    // it is invalid, and the view is then left without columns (in ColumnLayout.cpp).
    bool LoadLayout();
    // Writes the shown columns, in display order and with their widths, as ColumnsOrder; true
    // when the value was written (in ColumnLayout.cpp).
    bool SaveLayout() const;
    // The shown columns from left to right, at their widths in the header now.
    std::vector<Ui::tagLAYOUT_RECORD> ShownColumns() const;

    // The id behind view column `viewColumn`; -1 when it has no entry.
    int GetColumnId(int viewColumn) const;

    int GetColumnCount() const { return static_cast<int>(m_arrColumns.size()); }
    const tagCOLUMNDATA& GetColumn(int index) const { return m_arrColumns.at(index); }
    tagCOLUMNDATA& GetColumn(int index) { return m_arrColumns.at(index); }
    // The minimum width of view column `viewColumn`, 0 when it has no entry.
    int GetMinWidth(int viewColumn) const;

private:
    std::vector<tagCOLUMNDATA> m_arrColumns;
    QHeaderView* m_pHeader;
};
