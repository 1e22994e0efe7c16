/*
 * Shows an audio file's properties in a read-only, two-column tree under five bold group captions.
 * The constructor builds the empty groups, and LoadProperties must then be called. It clears the
 * groups, opens the file and fills them through AddPropertyRow: the Tags and MPEG Info groups only
 * for MP3 files, the Stream group only for other files. FitToRows then hides the empty groups and
 * grows the dialog so that every row fits, within nine tenths of the screen height.
 */
#include "ui/dialogs/PropertiesDialog.h"

#include "app/FileFormat.h"
#include "tags/AudioFile.h"
#include "tags/mpeg/MpegFile.h"
#include "ui/columns/LocaleFormat.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The first widths of the name and value columns. FitToRows widens the name column beyond 120 when
// its texts need more room, but never narrows it.
constexpr int kPropertyColumnWidth = 120;
constexpr int kValueColumnWidth = 200;
// The dialog's first size in dialog units: a horizontal unit is a quarter of the font's
// average character width, a vertical one an eighth of its height.
constexpr int kDialogWidthUnits = 247;
// For example, with an average character width of 7 and a line height of 16, the dialog opens at
// 432 by 542 pixels.
constexpr int kDialogHeightUnits = 271;

// The translated Yes or No for a flag.
QString YesNo(bool bYes) {
    return bYes ? CFilePropertiesDialog::tr("Yes") : CFilePropertiesDialog::tr("No");
}

// The label of a coded value; empty for a code outside the table.
QString Label(const QStringList& arrLabels, int nCode) {
    // A code outside the list gives an empty text: -1 or 4 for a four-label list, for example.
    return nCode >= 0 && nCode < arrLabels.size() ? arrLabels.at(nCode) : QString();
}

} // namespace

CFilePropertiesDialog::CFilePropertiesDialog(const QString& strPath, QWidget* parent)
    : QDialog(parent), m_strPath(strPath), m_pList(new QTreeWidget(this)) {
    setWindowTitle(tr("Properties"));

    m_pList->setObjectName(u"propertyList"_qs);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({tr("Property"), tr("Value")});
    // The header neither sorts nor reorders, so the property and value columns stay in place.
    m_pList->header()->setSectionsClickable(false);
    m_pList->header()->setSectionsMovable(false);
    m_pList->setColumnWidth(0, kPropertyColumnWidth);
    m_pList->setColumnWidth(1, kValueColumnWidth);
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const QStringList arrGroupNames = {tr("Media"), tr("Tags"), tr("MPEG Info"), tr("Stream"),
                                       tr("File")};
    QFont boldFont = m_pList->font();
    boldFont.setBold(true);
    // The loop count comes from m_arrGroups, and it reads one caption per slot, so the caption
    // list needs at least as many entries as there are slots.
    for (size_t i = 0; i < m_arrGroups.size(); ++i) {
        auto* pGroup = new QTreeWidgetItem(m_pList, {arrGroupNames.at(static_cast<int>(i))});
        // A group header is a caption over its rows, not a row that can be selected.
        pGroup->setFlags(Qt::ItemIsEnabled);
        pGroup->setFirstColumnSpanned(true);
        pGroup->setFont(0, boldFont);
        // The group items are kept so that AddPropertyRow can add rows under them and
        // LoadProperties can empty them.
        m_arrGroups[i] = pGroup;
    }

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList);
    pLayout->addWidget(m_pButtons);

    const QFontMetrics metrics(font());
    // The first size follows the dialog's font, so a larger font gives a larger dialog.
    resize(kDialogWidthUnits * metrics.averageCharWidth() / 4,
           kDialogHeightUnits * metrics.height() / 8);
}

// Can be called again: each call first deletes the previous rows but keeps the group items. The
// object from OpenAudioFile is used without a null check, and failure is read from IsOpen; on
// failure the groups stay empty.
bool CFilePropertiesDialog::LoadProperties() {
    for (QTreeWidgetItem* pGroup : m_arrGroups) {
        qDeleteAll(pGroup->takeChildren());
    }
    const std::unique_ptr<Tags::CAudioFile> pFile = Tags::OpenAudioFile(m_strPath);
    if (!pFile->IsOpen()) {
        return false;
    }
    setWindowTitle(tr("%1 Properties").arg(pFile->GetFileName()));
    AddMediaRows(*pFile);
    if (pFile->GetFormat() == Tags::EAudioFormat::Mp3) {
        // The static cast relies on the Mp3 format meaning that the object is a CMpegFile.
        const auto& mpegFile = static_cast<const Tags::CMpegFile&>(*pFile);
        AddTagsRows(mpegFile);
        AddMpegInfoRows(mpegFile);
    } else {
        AddStreamRows(*pFile);
    }
    AddFileRows(*pFile);
    FitToRows();
    return true;
}

void CFilePropertiesDialog::AddPropertyRow(const QString& strName, const QString& strValue,
                                           EGroup eGroup) {
    // A group outside the range is dropped. The check relies on the enumerators from GroupMedia to
    // GroupFile being consecutive, and eGroup - GroupMedia is the slot in m_arrGroups.
    if (eGroup < GroupMedia || eGroup > GroupFile) {
        return;
    }
    // The new item is owned by its group item.
    auto* pRow = new QTreeWidgetItem(m_arrGroups[eGroup - GroupMedia], {strName, strValue});
    // Paths and comments can be wider than the column.
    pRow->setToolTip(1, strValue);
}

void CFilePropertiesDialog::AddMediaRows(const Tags::CAudioFile& file) {
    if (const Tags::CAudioProperties* pProperties = file.GetAudioProperties()) {
        // Minutes are not wrapped into hours: 75 minutes show as 75:00.
        const int nLength = pProperties->GetLength();
        AddPropertyRow(tr("Length"), App::FormatLength(nLength), GroupMedia);
    }
    // One tag only, the one that wins first: a text missing from an MP3 file's ID3v2 tag is not
    // taken from its ID3v1 tag.
    const std::vector<const Tags::CTagBase*> arrTags = file.GetTags();
    if (arrTags.empty()) {
        return;
    }
    const Tags::CTagBase* pTag = arrTags.front();
    AddPropertyRow(tr("Title"), pTag->GetTitle(), GroupMedia);
    AddPropertyRow(tr("Album"), pTag->GetAlbum(), GroupMedia);
    AddPropertyRow(tr("Artist"), pTag->GetArtist(), GroupMedia);
    AddPropertyRow(tr("Genre"), pTag->GetGenre(), GroupMedia);
    AddPropertyRow(tr("Year"), pTag->GetYear(), GroupMedia);
    // A track below 1 is shown blank.
    const int nTrack = pTag->GetTrack();
    AddPropertyRow(tr("Track"), nTrack >= 1 ? QString::number(nTrack) : QString(), GroupMedia);
    AddPropertyRow(tr("Comment"), pTag->GetComment(), GroupMedia);
}

void CFilePropertiesDialog::AddTagsRows(const Tags::CMpegFile& file) {
    AddPropertyRow(u"ID3v1"_qs, YesNo(file.GetID3v1Tag() != nullptr), GroupTags);
    const Tags::ID3v2Tag::CID3v2* pID3v2 = file.GetID3v2Tag();
    // A present ID3v2 tag shows its major version, for example "Yes (v2.3)" for major version 3.
    AddPropertyRow(u"ID3v2"_qs,
                   pID3v2 ? tr("Yes (v2.%1)").arg(pID3v2->GetMajorVersion()) : YesNo(false),
                   GroupTags);
}

void CFilePropertiesDialog::AddMpegInfoRows(const Tags::CMpegFile& file) {
    const Tags::CMpegProperties* pProperties = file.GetProperties();
    if (!pProperties) {
        return;
    }
    // These lists are looked up by the codes the properties return. The layer list holds an empty
    // label at index 0, so "Layer I" is at 1. For example, version 0 with layer 3 shows "MPEG1
    // Layer III".
    const QStringList arrVersions = {u"MPEG1"_qs, u"MPEG2"_qs, u"MPEG2.5"_qs};
    const QStringList arrLayers = {QString(), u"Layer I"_qs, u"Layer II"_qs, u"Layer III"_qs};
    const QStringList arrChannelModes = {tr("Stereo"), tr("Joint Stereo"), tr("Dual Channel"),
                                         tr("Single Channel")};
    const QStringList arrEmphases = {tr("None"), u"50/15"_qs, tr("Reserved"), u"CCIT J.17"_qs};

    // The blank stays when a label is unknown.
    AddPropertyRow(tr("Version"),
                   Label(arrVersions, pProperties->GetVersion()) + u' ' +
                       Label(arrLayers, pProperties->GetLayer()),
                   GroupMpegInfo);
    // Bit rate and sample rate are printed as the numbers the properties give, with no scaling: a
    // bit rate of 128 shows as "128Kbps".
    AddPropertyRow(tr("Bit rate"), tr("%1Kbps").arg(pProperties->GetBitrate()), GroupMpegInfo);
    AddPropertyRow(tr("Sample Rate"), tr("%1Hz").arg(pProperties->GetSampleRate()), GroupMpegInfo);
    AddPropertyRow(tr("Channel Mode"), Label(arrChannelModes, pProperties->GetChannelMode()),
                   GroupMpegInfo);
    AddPropertyRow(tr("Protected"), YesNo(pProperties->IsProtected()), GroupMpegInfo);
    AddPropertyRow(tr("Copyrighted"), YesNo(pProperties->IsCopyrighted()), GroupMpegInfo);
    AddPropertyRow(tr("Original"), YesNo(pProperties->IsOriginal()), GroupMpegInfo);
    AddPropertyRow(tr("Emphasis"), Label(arrEmphases, pProperties->GetEmphasis()), GroupMpegInfo);
}

void CFilePropertiesDialog::AddStreamRows(const Tags::CAudioFile& file) {
    const QString codec = Tags::AudioFormatLabel(file.GetFormat());
    // A format without a label shows Unknown rather than a blank.
    AddPropertyRow(tr("Codec"), codec.isEmpty() ? tr("Unknown") : codec, GroupStream);
    const Tags::CAudioProperties* pProperties = file.GetAudioProperties();
    if (!pProperties) {
        return;
    }
    AddPropertyRow(tr("Bit rate"), tr("%1Kbps").arg(pProperties->GetBitrate()), GroupStream);
    AddPropertyRow(tr("Sample Rate"), tr("%1Hz").arg(pProperties->GetSampleRate()), GroupStream);
    // The channel count is printed as given, so a count of 0 shows as "0".
    AddPropertyRow(tr("Channels"), QString::number(pProperties->GetChannels()), GroupStream);
}

void CFilePropertiesDialog::AddFileRows(const Tags::CAudioFile& file) {
    const QString strName = file.GetFileName();
    AddPropertyRow(tr("Name"), strName, GroupFile);
    AddPropertyRow(tr("Folder"), file.GetFileFolder(), GroupFile);
    const quint64 nSize = file.GetLength();
    AddPropertyRow(
        tr("Size"),
        tr("%1 (%2 bytes)").arg(Ui::LocaleFileSize(nSize), Ui::LocaleCount(qint64(nSize))),
        GroupFile);
    const Platform::FileTimes times = file.GetFileTimes();
    // A time that cannot be converted gives an empty value; the row is still added.
    AddPropertyRow(tr("Created"), Ui::LocaleFileTime(times.created), GroupFile);
    AddPropertyRow(tr("Modified"), Ui::LocaleFileTime(times.modified), GroupFile);
    AddPropertyRow(tr("Accessed"), Ui::LocaleFileTime(times.accessed), GroupFile);
    // Of the letters R, H, A and S only two have a meaning here: R for a file the user cannot
    // write, H for a name that starts with a dot.
    QString strAttributes;
    if (file.IsReadOnly()) {
        strAttributes += u'R';
    }
    if (strName.startsWith(u'.')) {
        strAttributes += u'H';
    }
    // The row is added even when neither letter applies, with an empty value.
    AddPropertyRow(tr("Attributes"), strAttributes, GroupFile);
}

// Counts one line for each visible caption plus its rows, after hiding the groups that have no
// rows.
void CFilePropertiesDialog::FitToRows() {
    int nLines = 0;
    for (QTreeWidgetItem* pGroup : m_arrGroups) {
        pGroup->setHidden(pGroup->childCount() == 0);
        nLines += pGroup->isHidden() ? 0 : 1 + pGroup->childCount();
    }
    // The groups are expanded in code because the user cannot expand them; a collapsed group would
    // hide its rows.
    m_pList->expandAll();
    // The names are short, but a larger font or a translation must not cut them off.
    m_pList->resizeColumnToContents(0);
    m_pList->setColumnWidth(0, std::max(kPropertyColumnWidth, m_pList->columnWidth(0)));

    // Every row in sight without scrolling, as far as the screen allows; rows are all as high
    // as the first.
    const int nRowHeight = m_pList->sizeHintForIndex(m_pList->model()->index(0, 0)).height();
    const int nListHeight =
        m_pList->header()->sizeHint().height() + 2 * m_pList->frameWidth() + nLines * nRowHeight;
    const QMargins margins = layout()->contentsMargins();
    // The layout's margins, its spacing and the button box are added around the list, so that the
    // whole dialog fits the rows and not just the list.
    int nHeight = margins.top() + nListHeight + layout()->spacing() +
                  m_pButtons->sizeHint().height() + margins.bottom();
    if (const QScreen* pScreen = screen()) {
        // The height is capped at nine tenths of the screen's available height, so a longer list
        // scrolls instead. Without a screen there is no cap.
        nHeight = std::min(nHeight, pScreen->availableGeometry().height() * 9 / 10);
    }
    // The dialog only grows: one already taller than needed, such as the first size the
    // constructor set, keeps its height, and the width is kept as it is.
    resize(width(), std::max(height(), nHeight));
}
