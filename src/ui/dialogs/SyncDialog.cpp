#include "ui/dialogs/SyncDialog.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/VolumeIdentity.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

enum EVolumeColumn { kVolumeName, kVolumeFree, kVolumeFolder, kVolumeColumnCount };

// Long enough to type a few characters in one go, short enough to feel immediate.
constexpr int kTypingPauseMs = 300;

QString DesktopBrowse(QWidget* pParent, const QString& strStart) {
    QFileDialog dialog(
        pParent, QCoreApplication::translate("Corvalen", "Choose the folder to sync to"), strStart);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

// The prompt's first paragraph asks the question; the paragraphs after it are its note.
std::pair<QString, QString> SplitPrompt(const QString& strPrompt) {
    const qsizetype nBreak = strPrompt.indexOf(u"\n\n"_qs);
    if (nBreak < 0) {
        return {strPrompt.trimmed(), QString()};
    }
    return {strPrompt.left(nBreak).trimmed(), strPrompt.mid(nBreak + 2).trimmed()};
}

} // namespace

CSyncDialog::CSyncDialog(const App::tagSYNC_CHOICE& choice,
                         const QList<Ui::tagSYNC_VOLUME>& arrVolumes, QWidget* pParent,
                         FnBrowse fnBrowse)
    : QDialog(pParent), m_options(choice.options), m_fnDescribePlan(choice.fnDescribePlan),
      m_strRememberedDestination(choice.strDestination),
      m_strRememberedVolume(choice.strDestinationVolume),
      m_fnBrowse(fnBrowse ? std::move(fnBrowse) : FnBrowse(DesktopBrowse)),
      m_pDestination(new QLineEdit(choice.strDestination, this)),
      m_pBrowse(new QPushButton(QCoreApplication::translate("Corvalen", "&Browse..."), this)),
      m_pVolumesLabel(new QLabel(QCoreApplication::translate("Corvalen", "&Devices:"), this)),
      m_pVolumes(new QTreeWidget(this)),
      m_pPortableNames(
          new QCheckBox(QCoreApplication::translate(
                            "Corvalen", "&Portable file names (for players and memory cards)"),
                        this)),
      m_pCopyAll(
          new QCheckBox(QCoreApplication::translate("Corvalen", "Copy every file &again"), this)),
      m_pWritePlaylists(new QCheckBox(
          QCoreApplication::translate("Corvalen", "Write play&lists onto the destination"), this)),
      m_pRemoveStale(new QCheckBox(
          QCoreApplication::translate(
              "Corvalen", "&Remove files that were synced before but are no longer in the list"),
          this)),
      m_pSkipMissing(
          new QCheckBox(QCoreApplication::translate("Corvalen", "Skip &missing files"), this)),
      m_pFigures(new QLabel(this)), m_pSync(nullptr) {
    setWindowTitle(QCoreApplication::translate("Corvalen", "Sync"));
    const auto [strQuestion, strNote] = SplitPrompt(choice.strPrompt);

    auto* pQuestion = new QLabel(strQuestion, this);
    pQuestion->setTextFormat(Qt::PlainText);
    pQuestion->setWordWrap(true);
    auto* pDestinationLabel =
        new QLabel(QCoreApplication::translate("Corvalen", "Destination &folder:"), this);
    pDestinationLabel->setBuddy(m_pDestination);
    m_pDestination->setMinimumWidth(m_pDestination->fontMetrics().averageCharWidth() * 48);
    m_pVolumesLabel->setBuddy(m_pVolumes);

    m_pVolumes->setColumnCount(kVolumeColumnCount);
    m_pVolumes->setHeaderLabels({QCoreApplication::translate("Corvalen", "Name"),
                                 QCoreApplication::translate("Corvalen", "Free space"),
                                 QCoreApplication::translate("Corvalen", "Folder")});
    m_pVolumes->setRootIsDecorated(false);
    m_pVolumes->setUniformRowHeights(true);
    m_pVolumes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pVolumes->setAllColumnsShowFocus(true);
    m_pVolumes->header()->setStretchLastSection(true);
    // As tall as its few rows, not as the default square of a list.
    m_pVolumes->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    FillVolumes(arrVolumes);

    m_pPortableNames->setChecked(choice.options.bPortableNames);
    m_pCopyAll->setChecked(choice.options.bCopyAll);
    m_pWritePlaylists->setChecked(choice.options.bWritePlaylists);
    m_pRemoveStale->setChecked(choice.options.bRemoveStale);
    m_pSkipMissing->setChecked(choice.options.bSkipMissing);

    m_pFigures->setTextFormat(Qt::PlainText);
    m_pFigures->setWordWrap(true);
    m_pFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_pSync = pButtons->addButton(QCoreApplication::translate("Corvalen", "&Sync"),
                                  QDialogButtonBox::AcceptRole);
    m_pSync->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pDestinationRow = new QGridLayout;
    pDestinationRow->addWidget(pDestinationLabel, 0, 0);
    pDestinationRow->addWidget(m_pDestination, 0, 1);
    pDestinationRow->addWidget(m_pBrowse, 0, 2);
    pDestinationRow->setColumnStretch(1, 1);

    auto* pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pQuestion);
    pLayout->addLayout(pDestinationRow);
    pLayout->addWidget(m_pVolumesLabel);
    pLayout->addWidget(m_pVolumes, 1);
    pLayout->addWidget(m_pPortableNames);
    pLayout->addWidget(m_pCopyAll);
    pLayout->addWidget(m_pWritePlaylists);
    pLayout->addWidget(m_pRemoveStale);
    pLayout->addWidget(m_pSkipMissing);
    pLayout->addWidget(m_pFigures);
    if (!strNote.isEmpty()) {
        m_pNote = new QWidget(this);
        auto* pIcon = new QLabel(m_pNote);
        const int nIconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        pIcon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(nIconSize));
        auto* pNoteText = new QLabel(strNote, m_pNote);
        pNoteText->setTextFormat(Qt::PlainText);
        pNoteText->setWordWrap(true);
        auto* pNoteRow = new QHBoxLayout(m_pNote);
        pNoteRow->setContentsMargins(0, 0, 0, 0);
        pNoteRow->addWidget(pIcon, 0, Qt::AlignTop);
        pNoteRow->addWidget(pNoteText, 1);
        pLayout->addWidget(m_pNote);
    }
    pLayout->addWidget(pLine);
    pLayout->addWidget(pButtons);

    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &CSyncDialog::Refresh);
    connect(m_pDestination, &QLineEdit::textEdited, this, &CSyncDialog::OnDestinationEdited);
    connect(m_pBrowse, &QPushButton::clicked, this, &CSyncDialog::OnBrowse);
    connect(m_pVolumes, &QTreeWidget::itemSelectionChanged, this, &CSyncDialog::OnVolumeChosen);
    connect(m_pPortableNames, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pCopyAll, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pWritePlaylists, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pRemoveStale, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pSkipMissing, &QCheckBox::toggled, this, &CSyncDialog::Refresh);

    MarkVolumeOf(choice.strDestination);
    Refresh();
    m_pDestination->setFocus();
}

QString CSyncDialog::Destination() const {
    return m_pDestination->text();
}

tagSYNC_OPTIONS CSyncDialog::Options() const {
    tagSYNC_OPTIONS options = m_options;
    options.bPortableNames = m_pPortableNames->isChecked();
    options.bCopyAll = m_pCopyAll->isChecked();
    options.bWritePlaylists = m_pWritePlaylists->isChecked();
    options.bRemoveStale = m_pRemoveStale->isChecked();
    options.bSkipMissing = m_pSkipMissing->isChecked();
    return options;
}

void CSyncDialog::accept() {
    // Enter also reaches here while Sync is disabled.
    if (m_pSync->isEnabled()) {
        QDialog::accept();
    }
}

void CSyncDialog::FillVolumes(const QList<Ui::tagSYNC_VOLUME>& arrVolumes) {
    for (const Ui::tagSYNC_VOLUME& volume : arrVolumes) {
        auto* pItem = new QTreeWidgetItem(m_pVolumes);
        pItem->setText(kVolumeName, volume.strName);
        pItem->setText(kVolumeFree, volume.bFreeKnown
                                        ? App::FormatFileSize(static_cast<quint64>(
                                              std::max<qint64>(0, volume.nBytesFree)))
                                        : App::Translate(QT_TRANSLATE_NOOP("Corvalen", "unknown")));
        pItem->setTextAlignment(kVolumeFree, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setText(kVolumeFolder, volume.strPath);
        pItem->setToolTip(kVolumeFolder, volume.strPath);
    }
    for (int nColumn = 0; nColumn < kVolumeColumnCount - 1; ++nColumn) {
        m_pVolumes->resizeColumnToContents(nColumn);
    }
    // Nothing to offer: the list would only take room.
    m_pVolumesLabel->setVisible(!arrVolumes.isEmpty());
    m_pVolumes->setVisible(!arrVolumes.isEmpty());
    const int nRows = static_cast<int>(std::clamp<qsizetype>(arrVolumes.size(), 2, 5));
    m_pVolumes->setMinimumHeight(m_pVolumes->header()->sizeHint().height() +
                                 nRows * m_pVolumes->fontMetrics().height() * 3 / 2);
}

void CSyncDialog::OnDestinationEdited() {
    MarkVolumeOf(m_pDestination->text());
    // Whether the folder will do is known at once; the plan waits for a pause in the typing.
    if (CheckDestination()) {
        m_typingPause.start();
    }
}

void CSyncDialog::OnVolumeChosen() {
    const QList<QTreeWidgetItem*> arrSelected = m_pVolumes->selectedItems();
    if (arrSelected.isEmpty()) {
        return;
    }
    m_pDestination->setText(arrSelected.constFirst()->text(kVolumeFolder));
    // Chosen as it is now: the file system it was on before no longer counts.
    m_strRememberedVolume.clear();
    Refresh();
}

void CSyncDialog::OnBrowse() {
    const QString strTyped = m_pDestination->text();
    const QString strStart = QFileInfo(strTyped).isDir() ? strTyped : QString();
    const QString strFolder = m_fnBrowse(this, strStart);
    if (strFolder.isEmpty()) {
        return;
    }
    m_pDestination->setText(strFolder);
    m_strRememberedVolume.clear();
    MarkVolumeOf(strFolder);
    Refresh();
}

void CSyncDialog::MarkVolumeOf(const QString& strPath) {
    const QString strClean = strPath.isEmpty() ? QString() : QDir::cleanPath(strPath);
    QSignalBlocker blocker(m_pVolumes);
    m_pVolumes->clearSelection();
    for (int nRow = 0; nRow < m_pVolumes->topLevelItemCount(); ++nRow) {
        QTreeWidgetItem* pItem = m_pVolumes->topLevelItem(nRow);
        if (pItem->text(kVolumeFolder) == strClean) {
            m_pVolumes->setCurrentItem(pItem);
            pItem->setSelected(true);
            return;
        }
    }
}

QString CSyncDialog::DestinationProblem() const {
    const QString strPath = m_pDestination->text();
    if (strPath.isEmpty()) {
        return QCoreApplication::translate("Corvalen", "Choose the folder to sync to.");
    }
    if (!QDir::isAbsolutePath(strPath)) {
        return QCoreApplication::translate("Corvalen",
                                           "Type the folder's full path, starting with /.");
    }
    const QFileInfo info(strPath);
    if (!info.exists()) {
        return QCoreApplication::translate("Corvalen", "This folder does not exist.");
    }
    if (!info.isDir()) {
        return QCoreApplication::translate("Corvalen", "This is a file, not a folder.");
    }
    if (IsOffTheRememberedVolume(strPath)) {
        return App::LoadString(App::IDS_SYNC_VOLUME_CHANGED);
    }
    if (!info.isWritable()) {
        return QCoreApplication::translate("Corvalen", "This folder cannot be written to.");
    }
    return {};
}

bool CSyncDialog::IsOffTheRememberedVolume(const QString& strPath) const {
    if (m_strRememberedVolume.isEmpty() ||
        QDir::cleanPath(strPath) != QDir::cleanPath(m_strRememberedDestination)) {
        return false;
    }
    // A file system that cannot be told now is not taken for another one.
    const QString strVolume = Platform::VolumeIdentity(strPath);
    return !strVolume.isEmpty() && strVolume != m_strRememberedVolume;
}

bool CSyncDialog::CheckDestination() {
    const QString strProblem = DestinationProblem();
    m_pSync->setEnabled(strProblem.isEmpty());
    if (!strProblem.isEmpty()) {
        m_typingPause.stop();
        ShowFigures({strProblem, false});
    }
    return strProblem.isEmpty();
}

void CSyncDialog::Refresh() {
    m_typingPause.stop();
    if (CheckDestination()) {
        ShowFigures(m_fnDescribePlan ? m_fnDescribePlan(m_pDestination->text(), Options())
                                     : App::tagSYNC_FIGURES{QString(), true});
    }
}

void CSyncDialog::ShowFigures(const App::tagSYNC_FIGURES& figures) {
    m_pFigures->setText(figures.strText);
    m_pFigures->setVisible(!figures.strText.isEmpty());
    if (m_pNote) {
        m_pNote->setVisible(figures.bOverwrites);
    }
    // Figures that wrap onto more lines than there is room for make the open dialog taller, so
    // that none of their lines is cut off.
    if (isVisible()) {
        const int nHeight = layout()->totalHeightForWidth(width());
        if (nHeight > height()) {
            resize(width(), nHeight);
        }
    }
}
