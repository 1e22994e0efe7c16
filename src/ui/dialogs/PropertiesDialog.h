#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Tags {
class CAudioFile;
class CMpegFile;
} // namespace Tags

// The read-only Properties dialog of one file: what the audio metadata library reads from the
// file now (not what the row's item holds): the tag texts, which tags an MP3 file carries, its
// MPEG stream facts (MP3) or its codec and stream figures (the other formats) and the file
// system's facts, as rows of a name and a value in groups; a group without rows is hidden.
class CFilePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // The groups in display order.
    enum EGroup {
        GroupMedia = 1,
        GroupTags = 2,
        GroupMpegInfo = 3,
        GroupStream = 4,
        GroupFile = 5
    };

    explicit CFilePropertiesDialog(const QString& strPath, QWidget* parent = nullptr);

    // Opens the file and fills the rows; the caption becomes the file's name followed by
    // " Properties". False, with no rows added, when the file cannot be opened.
    bool LoadProperties();

    // Appends a row at the end of `eGroup`.
    void AddPropertyRow(const QString& strName, const QString& strValue, EGroup eGroup);

private:
    void AddMediaRows(const Tags::CAudioFile& file);
    void AddTagsRows(const Tags::CMpegFile& file);
    void AddMpegInfoRows(const Tags::CMpegFile& file);
    void AddStreamRows(const Tags::CAudioFile& file);
    void AddFileRows(const Tags::CAudioFile& file);
    // Widens the name column to its texts and makes the dialog tall enough for every row.
    void FitToRows();

    QString m_strPath;
    QTreeWidget* m_pList = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    std::array<QTreeWidgetItem*, 5> m_arrGroups{};
};
