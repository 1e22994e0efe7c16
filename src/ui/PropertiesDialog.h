#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Tags {
class CMpegFile;
}

// The read-only Properties dialog of one file: what the audio metadata library reads from the
// file now (not what the row's item holds): the tag texts, which tags the file carries, its
// MPEG stream facts and the file system's facts, as rows of a name and a value in four groups.
class CFilePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // The groups in display order.
    enum EGroup { GroupMedia = 1, GroupTags = 2, GroupMpegInfo = 3, GroupFile = 4 };

    explicit CFilePropertiesDialog(const QString& strPath, QWidget* parent = nullptr);

    // Opens the file and fills the rows; the caption becomes the file's name followed by
    // " Properties". False, with no rows added, when the file cannot be opened.
    bool LoadProperties();

    // Appends a row at the end of `eGroup`.
    void AddPropertyRow(const QString& strName, const QString& strValue, EGroup eGroup);

private:
    void AddMediaRows(const Tags::CMpegFile& file);
    void AddTagsRows(const Tags::CMpegFile& file);
    void AddMpegInfoRows(const Tags::CMpegFile& file);
    void AddFileRows(const Tags::CMpegFile& file);
    // Widens the name column to its texts and makes the dialog tall enough for every row.
    void FitToRows();

    QString m_strPath;
    QTreeWidget* m_pList = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    std::array<QTreeWidgetItem*, 4> m_arrGroups{};
};
