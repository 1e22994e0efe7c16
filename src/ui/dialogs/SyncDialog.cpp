/*
 * Lets the user choose where and how a list is synced: a destination folder (typed, browsed or
 * picked from a list of volumes), a device profile, naming, playlist and cover options, and how
 * lossless files are converted, with figures describing the plan shown before Sync is pressed. The
 * constructor builds every widget from a tagSYNC_CHOICE, then marks the destination's volume and
 * calls Refresh once. Most control changes end in Refresh, which asks DestinationProblem whether
 * the folder will do, enables Sync to match, and passes Destination() and Options() to the
 * caller's plan describer. Typing is the exception: it checks the folder at once but leaves device
 * following, the folder's stored conversion and the plan to a 300 ms single-shot timer. m_basis
 * holds the profile last shown, so OnOptionChanged can tell which preset the controls still match,
 * and m_conversion holds the conversion last shown, so Conversion keeps what the dialog has no
 * control for.
 */
#include "ui/dialogs/SyncDialog.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "convert/ConvertSettings.h"
#include "platform/VolumeIdentity.h"
#include "ui/dialogs/ConvertChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Column indexes of the volume list; kVolumeColumnCount is both the column count and the loop
// bound in FillVolumes, and the folder column comes last so that it takes the stretch.
enum EVolumeColumn { kVolumeName, kVolumeFree, kVolumeFolder, kVolumeColumnCount };

// Long enough to type a few characters in one go, short enough to feel immediate.
constexpr int kTypingPauseMs = 300;

// The default browse function when the caller passes none. It returns an empty string when the
// user cancels or selects nothing, and OnBrowse treats an empty string as "keep the typed folder".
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

// The qualities offered for each target, best first; the target's default among them.
QStringList QualityWords(Convert::ETargetFormat target) {
    // None falls through to the empty list. FillQualities then appends a chosen text only when it
    // is not empty, and it disables the quality box when the list stays empty.
    switch (target) {
    case Convert::ETargetFormat::Mp3:
        return {u"V0"_qs,   u"V2"_qs,   u"V4"_qs,   u"V6"_qs,
                u"320k"_qs, u"256k"_qs, u"192k"_qs, u"128k"_qs};
    case Convert::ETargetFormat::Opus:
        return {u"256k"_qs, u"192k"_qs, u"160k"_qs, u"128k"_qs, u"96k"_qs, u"64k"_qs};
    case Convert::ETargetFormat::Aac:
        return {u"320k"_qs, u"256k"_qs, u"192k"_qs, u"160k"_qs, u"128k"_qs};
    case Convert::ETargetFormat::None:
        break;
    }
    return {};
}

// The prompt's first paragraph asks the question; the paragraphs after it are its note.
std::pair<QString, QString> SplitPrompt(const QString& strPrompt) {
    // For the prompt "Sync now?\n\nSome files differ." the question is "Sync now?" and the note is
    // "Some files differ."; the +2 skips both newlines. A prompt with no blank line is all
    // question, and its empty note means the constructor builds no note row.
    const qsizetype nBreak = strPrompt.indexOf(u"\n\n"_qs);
    if (nBreak < 0) {
        return {strPrompt.trimmed(), QString()};
    }
    return {strPrompt.left(nBreak).trimmed(), strPrompt.mid(nBreak + 2).trimmed()};
}

} // namespace

// m_fnBrowse falls back to DesktopBrowse, so a caller can pass its own chooser. m_strDeviceKey
// starts as the initial destination's device, so FollowDevice does not reload that device's
// profile over the given options. m_basis is a default profile when the choice names no preset.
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
      m_pConvertTarget(new QComboBox(this)), m_pConvertQuality(new QComboBox(this)),
      m_pKeepFlac(new QCheckBox(
          QCoreApplication::translate("Corvalen", "Copy &FLAC files as they are"), this)),
      m_pProfile(new QComboBox(this)),
      m_pAsciiNames(new QCheckBox(
          QCoreApplication::translate("Corvalen", "AS&CII names only (é as e, ß as ss, others "
                                                  "as _)"),
          this)),
      m_pKeepOrder(new QCheckBox(
          QCoreApplication::translate("Corvalen", "Keep the list's play order in each folder "
                                                  "(for car s&tereos and simple players)"),
          this)),
      m_pCovers(new QComboBox(this)), m_pCoverFile(new QLineEdit(this)),
      m_pCoverSize(new QSpinBox(this)), m_strDeviceKey(Platform::DeviceKey(choice.strDestination)),
      m_basis(App::FindDevicePreset(choice.strProfile).value_or(App::tagDEVICE_PROFILE{})),
      m_pFigures(new QLabel(this)), m_pSync(nullptr) {
    setWindowTitle(QCoreApplication::translate("Corvalen", "Sync"));
    const auto [strQuestion, strNote] = SplitPrompt(choice.strPrompt);

    auto* pQuestion = new QLabel(strQuestion, this);
    pQuestion->setTextFormat(Qt::PlainText);
    pQuestion->setWordWrap(true);
    auto* pDestinationLabel =
        new QLabel(QCoreApplication::translate("Corvalen", "Destination &folder:"), this);
    pDestinationLabel->setBuddy(m_pDestination);
    // About 48 average characters wide, so a typical full path fits without scrolling.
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
    // Filled before the options are set; FillVolumes also decides whether the list and its label
    // are shown.
    FillVolumes(arrVolumes);

    m_pPortableNames->setChecked(choice.options.bPortableNames);
    m_pCopyAll->setChecked(choice.options.bCopyAll);
    m_pWritePlaylists->setChecked(choice.options.bWritePlaylists);
    m_pRemoveStale->setChecked(choice.options.bRemoveStale);
    m_pSkipMissing->setChecked(choice.options.bSkipMissing);
    m_pAsciiNames->setChecked(choice.options.bAsciiNames);
    m_pKeepOrder->setChecked(choice.options.bKeepPlayOrder);

    m_pProfile->addItem(QCoreApplication::translate("Corvalen", "Own settings"), QString());
    for (const App::tagDEVICE_PROFILE& preset : App::DevicePresets()) {
        m_pProfile->addItem(preset.strName, preset.strKey);
    }
    // findData gives -1 for a key that is in no item, and std::max turns that into index 0, "Own
    // settings".
    m_pProfile->setCurrentIndex(std::max(0, m_pProfile->findData(choice.strProfile)));
    auto* pProfileLabel =
        new QLabel(QCoreApplication::translate("Corvalen", "Device pr&ofile:"), this);
    pProfileLabel->setBuddy(m_pProfile);

    m_pCovers->addItem(QCoreApplication::translate("Corvalen", "None"),
                       static_cast<int>(App::ECoverPlace::None));
    m_pCovers->addItem(QCoreApplication::translate("Corvalen", "Folder image"),
                       static_cast<int>(App::ECoverPlace::FolderImage));
    m_pCovers->addItem(QCoreApplication::translate("Corvalen", "Embedded in converted files"),
                       static_cast<int>(App::ECoverPlace::Embedded));
    m_pCovers->addItem(QCoreApplication::translate("Corvalen", "Folder image and embedded"),
                       static_cast<int>(App::ECoverPlace::Both));
    // The cover place is derived from two stored fields. For example, cover file "cover.jpg" with
    // convert.bCover true gives Both, while an empty cover file with bCover false gives None.
    const bool bFolderImage = !choice.options.strCoverFile.isEmpty();
    const auto eCovers = bFolderImage
                             ? (choice.options.convert.bCover ? App::ECoverPlace::Both
                                                              : App::ECoverPlace::FolderImage)
                         : choice.options.convert.bCover ? App::ECoverPlace::Embedded
                                                         : App::ECoverPlace::None;
    m_pCovers->setCurrentIndex(m_pCovers->findData(static_cast<int>(eCovers)));
    // Without a folder image, the name box still shows the profile's cover file, so choosing
    // Folder image later starts with a name.
    m_pCoverFile->setText(bFolderImage ? choice.options.strCoverFile : m_basis.strCoverFile);
    // 0 shows as "any size" through the special value text; the largest accepted size is 10000.
    m_pCoverSize->setRange(0, 10000);
    m_pCoverSize->setSuffix(QCoreApplication::translate("Corvalen", " pixels"));
    m_pCoverSize->setSpecialValueText(QCoreApplication::translate("Corvalen", "any size"));
    m_pCoverSize->setValue(choice.options.nCoverSize);
    auto* pCoversLabel = new QLabel(QCoreApplication::translate("Corvalen", "Co&vers:"), this);
    pCoversLabel->setBuddy(m_pCovers);
    auto* pCoverFileLabel =
        new QLabel(QCoreApplication::translate("Corvalen", "Image &name:"), this);
    pCoverFileLabel->setBuddy(m_pCoverFile);
    auto* pCoverSizeLabel =
        new QLabel(QCoreApplication::translate("Corvalen", "Largest si&ze:"), this);
    pCoverSizeLabel->setBuddy(m_pCoverSize);

    auto* pConvert = new QGroupBox(QCoreApplication::translate("Corvalen", "Convert"), this);
    m_pConvertTarget->addItem(
        QCoreApplication::translate("Corvalen", "Nothing: copy every file as it is"),
        static_cast<int>(Convert::ETargetFormat::None));
    m_pConvertTarget->addItem(QCoreApplication::translate("Corvalen", "MP3"),
                              static_cast<int>(Convert::ETargetFormat::Mp3));
    m_pConvertTarget->addItem(QCoreApplication::translate("Corvalen", "Opus"),
                              static_cast<int>(Convert::ETargetFormat::Opus));
    m_pConvertTarget->addItem(QCoreApplication::translate("Corvalen", "AAC (.m4a)"),
                              static_cast<int>(Convert::ETargetFormat::Aac));
    m_pKeepFlac->setToolTip(App::Translate(
        "Lossless files are converted unless the device plays them; other formats are always "
        "copied as they are."));
    auto* pConvertForm = new QFormLayout(pConvert);
    pConvertForm->addRow(QCoreApplication::translate("Corvalen", "Lossless files &to:"),
                         m_pConvertTarget);
    pConvertForm->addRow(QCoreApplication::translate("Corvalen", "&Quality:"), m_pConvertQuality);
    pConvertForm->addRow(m_pKeepFlac);
    // Selects the target, fills the qualities and the FLAC box, and stores the settings in
    // m_conversion, which Conversion reads later.
    ShowConversion(choice.options.convert);

    m_pFigures->setTextFormat(Qt::PlainText);
    m_pFigures->setWordWrap(true);
    m_pFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Sync carries AcceptRole, so it emits accepted, and the overridden accept only closes the
    // dialog while Sync is enabled.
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
    auto* pProfileRow = new QHBoxLayout;
    pProfileRow->addWidget(pProfileLabel);
    pProfileRow->addWidget(m_pProfile, 1);
    pLayout->addLayout(pProfileRow);
    pLayout->addWidget(m_pPortableNames);
    pLayout->addWidget(m_pAsciiNames);
    pLayout->addWidget(m_pCopyAll);
    pLayout->addWidget(m_pWritePlaylists);
    pLayout->addWidget(m_pRemoveStale);
    pLayout->addWidget(m_pSkipMissing);
    pLayout->addWidget(m_pKeepOrder);
    auto* pCoversRow = new QHBoxLayout;
    pCoversRow->addWidget(pCoversLabel);
    pCoversRow->addWidget(m_pCovers);
    pCoversRow->addWidget(pCoverFileLabel);
    pCoversRow->addWidget(m_pCoverFile, 1);
    pCoversRow->addWidget(pCoverSizeLabel);
    pCoversRow->addWidget(m_pCoverSize);
    pLayout->addLayout(pCoversRow);
    pLayout->addWidget(pConvert);
    pLayout->addWidget(m_pFigures);
    // The note row exists only when the prompt had a second paragraph; ShowFigures shows or hides
    // it according to whether the plan overwrites files.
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

    // Each textEdited restarts this single shot, so the slot runs only once the typing has stopped
    // for kTypingPauseMs.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    // The typing paused on a folder: it brings its device's settings and its conversion, and
    // the figures follow.
    connect(&m_typingPause, &QTimer::timeout, this, [this] {
        // A device profile is loaded only for a folder that passes every check, so a half-typed
        // path loads no profile.
        if (DestinationProblem().isEmpty()) {
            FollowDevice(m_pDestination->text());
        }
        TakeDestinationsConversion();
        Refresh();
    });
    // textEdited fires on user typing only, so the setText calls in OnVolumeChosen and OnBrowse do
    // not start the typing pause.
    connect(m_pDestination, &QLineEdit::textEdited, this, &CSyncDialog::OnDestinationEdited);
    connect(m_pBrowse, &QPushButton::clicked, this, &CSyncDialog::OnBrowse);
    connect(m_pVolumes, &QTreeWidget::itemSelectionChanged, this, &CSyncDialog::OnVolumeChosen);
    // Options that a device profile sets go through OnOptionChanged, which matches the profile
    // again; copying all, removing stale and skipping missing are not part of a profile and only
    // refresh the figures.
    connect(m_pPortableNames, &QCheckBox::toggled, this, &CSyncDialog::OnOptionChanged);
    connect(m_pCopyAll, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pWritePlaylists, &QCheckBox::toggled, this, &CSyncDialog::OnOptionChanged);
    connect(m_pRemoveStale, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pSkipMissing, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    // activated fires on a user's choice only, so the setCurrentIndex calls in ShowConversion and
    // ShowProfile do not come back here.
    connect(m_pConvertTarget, &QComboBox::activated, this, &CSyncDialog::OnTargetChosen);
    connect(m_pConvertQuality, &QComboBox::activated, this, &CSyncDialog::Refresh);
    connect(m_pKeepFlac, &QCheckBox::toggled, this, &CSyncDialog::Refresh);
    connect(m_pAsciiNames, &QCheckBox::toggled, this, &CSyncDialog::OnOptionChanged);
    connect(m_pKeepOrder, &QCheckBox::toggled, this, &CSyncDialog::OnOptionChanged);
    connect(m_pCovers, &QComboBox::activated, this, &CSyncDialog::OnOptionChanged);
    // editingFinished rather than textEdited, so the profile is matched once the name is complete,
    // not on each keystroke.
    connect(m_pCoverFile, &QLineEdit::editingFinished, this, &CSyncDialog::OnOptionChanged);
    connect(m_pCoverSize, &QSpinBox::valueChanged, this, &CSyncDialog::OnOptionChanged);
    connect(m_pProfile, &QComboBox::activated, this, &CSyncDialog::OnProfileChosen);

    m_pCoverFile->setEnabled(bFolderImage);
    m_pCoverSize->setEnabled(bFolderImage);
    // Selects the list row whose folder is the initial destination, with the list's signals
    // blocked so no OnVolumeChosen runs.
    MarkVolumeOf(choice.strDestination);
    Refresh();
    m_pDestination->setFocus();
}

QString CSyncDialog::Destination() const {
    return m_pDestination->text();
}

// Starts from the options the dialog was given, so fields without a control pass through
// unchanged.
tagSYNC_OPTIONS CSyncDialog::Options() const {
    tagSYNC_OPTIONS options = m_options;
    options.bPortableNames = m_pPortableNames->isChecked();
    options.bCopyAll = m_pCopyAll->isChecked();
    options.bWritePlaylists = m_pWritePlaylists->isChecked();
    options.bRemoveStale = m_pRemoveStale->isChecked();
    options.bSkipMissing = m_pSkipMissing->isChecked();
    options.convert = Conversion();
    options.bAsciiNames = m_pAsciiNames->isChecked();
    options.bKeepPlayOrder = m_pKeepOrder->isChecked();
    const auto eCovers = static_cast<App::ECoverPlace>(m_pCovers->currentData().toInt());
    const bool bFolderImage =
        eCovers == App::ECoverPlace::FolderImage || eCovers == App::ECoverPlace::Both;
    // A name that is no single file name writes no image.
    const QString strCoverFile = m_pCoverFile->text().trimmed();
    options.strCoverFile = bFolderImage && !strCoverFile.contains(u'/') ? strCoverFile : QString();
    options.nCoverSize = m_pCoverSize->value();
    // Set after Conversion(), which builds its settings afresh and so carries no cover choice.
    options.convert.bCover =
        eCovers == App::ECoverPlace::Embedded || eCovers == App::ECoverPlace::Both;
    return options;
}

void CSyncDialog::ShowConversion(const Convert::tagCONVERT_SETTINGS& settings) {
    // Without these blockers, the FLAC box's toggled signal would call Refresh while the target
    // and qualities are only half updated.
    const QSignalBlocker blockTarget(m_pConvertTarget);
    const QSignalBlocker blockKeep(m_pKeepFlac);
    // A target that is in no item falls back to index 0, copying every file as it is.
    m_pConvertTarget->setCurrentIndex(
        std::max(0, m_pConvertTarget->findData(static_cast<int>(settings.eTarget))));
    // FillQualities reads the target from the combo box, so it must come after setCurrentIndex.
    FillQualities(Convert::QualityText(settings));
    m_pKeepFlac->setChecked(settings.setKept.count(Tags::EAudioFormat::Flac) != 0);
    m_pKeepFlac->setEnabled(settings.eTarget != Convert::ETargetFormat::None);
    // The kept formats the dialog does not show (set with corvalen-cli) stay as they were.
    m_conversion = settings;
}

// Lists the target's qualities and selects `quality`, or the target's default when `quality` is
// empty. A quality that is not offered, such as a hand-set "V3" for MP3, is appended at the end
// and selected, so loading settings never changes them silently.
void CSyncDialog::FillQualities(const QString& quality) {
    const auto target =
        static_cast<Convert::ETargetFormat>(m_pConvertTarget->currentData().toInt());
    QStringList words = QualityWords(target);
    const QString chosen =
        quality.isEmpty() ? Convert::QualityText(Convert::DefaultSettings(target)) : quality;
    if (!chosen.isEmpty() && !words.contains(chosen)) {
        words.append(chosen);
    }
    const QSignalBlocker blocker(m_pConvertQuality);
    m_pConvertQuality->clear();
    m_pConvertQuality->addItems(words);
    // indexOf gives -1 when the chosen text is empty, and that selects the first, best quality.
    m_pConvertQuality->setCurrentIndex(std::max<int>(0, static_cast<int>(words.indexOf(chosen))));
    m_pConvertQuality->setEnabled(!words.isEmpty());
}

void CSyncDialog::OnTargetChosen() {
    // An empty quality selects the new target's default, because the old target's quality words
    // may not apply.
    FillQualities(QString());
    m_pKeepFlac->setEnabled(m_pConvertTarget->currentData().toInt() !=
                            static_cast<int>(Convert::ETargetFormat::None));
    Refresh();
}

// Builds the settings from the target's defaults and then lays the dialog's choices over them. The
// kept formats come from the last shown conversion only when that had a target, and ReplayGain is
// always carried over. ParseConvertSettings applies the chosen quality text. The FLAC box decides
// last whether FLAC is kept, whatever the earlier steps left.
Convert::tagCONVERT_SETTINGS CSyncDialog::Conversion() const {
    const auto target =
        static_cast<Convert::ETargetFormat>(m_pConvertTarget->currentData().toInt());
    Convert::tagCONVERT_SETTINGS settings = Convert::DefaultSettings(target);
    if (target == Convert::ETargetFormat::None) {
        return settings;
    }
    if (m_conversion.eTarget != Convert::ETargetFormat::None) {
        settings.setKept = m_conversion.setKept;
    }
    settings.bReplayGain = m_conversion.bReplayGain;
    Convert::tagSETTINGS_ERROR error;
    Convert::ParseConvertSettings(Convert::TargetText(target), m_pConvertQuality->currentText(),
                                  Convert::KeptFormatsText(settings), &settings, &error);
    if (m_pKeepFlac->isChecked()) {
        settings.setKept.insert(Tags::EAudioFormat::Flac);
    } else {
        settings.setKept.erase(Tags::EAudioFormat::Flac);
    }
    return settings;
}

void CSyncDialog::TakeDestinationsConversion() {
    const QString destination = m_pDestination->text();
    // Only a destination with a saved conversion choice replaces the controls; otherwise the
    // current conversion stays.
    if (Ui::HasConvertChoice(destination)) {
        ShowConversion(Ui::LoadConvertChoice(destination));
    }
}

QString CSyncDialog::ProfileKey() const {
    return m_pProfile->currentData().toString();
}

// Applies the profile to default options and copies the profile-driven fields into the controls.
// The blockers stop toggled and valueChanged from calling OnOptionChanged, which would match the
// profile again and refresh halfway through. m_basis becomes this profile, the base for later
// matching.
void CSyncDialog::ShowProfile(const App::tagDEVICE_PROFILE& profile) {
    tagSYNC_OPTIONS options;
    App::ApplyDeviceProfile(profile, &options);
    const QSignalBlocker portable(m_pPortableNames);
    const QSignalBlocker ascii(m_pAsciiNames);
    const QSignalBlocker playlists(m_pWritePlaylists);
    const QSignalBlocker order(m_pKeepOrder);
    const QSignalBlocker size(m_pCoverSize);
    m_pPortableNames->setChecked(options.bPortableNames);
    m_pAsciiNames->setChecked(options.bAsciiNames);
    m_pWritePlaylists->setChecked(options.bWritePlaylists);
    m_pKeepOrder->setChecked(options.bKeepPlayOrder);
    m_pCovers->setCurrentIndex(m_pCovers->findData(static_cast<int>(profile.eCovers)));
    m_pCoverFile->setText(profile.strCoverFile);
    m_pCoverSize->setValue(profile.nCoverSize);
    m_pProfile->setCurrentIndex(std::max(0, m_pProfile->findData(profile.strKey)));
    m_basis = profile;
    // A device that plays only some formats has the others converted.
    if (Convert::SettingsForPlayableFormats(profile.strFormats, &options.convert)) {
        // The conversion changes only when the profile's playable formats call for one; otherwise
        // the user's conversion is kept.
        ShowConversion(options.convert);
    }
    // The cover name and size boxes are enabled only when the profile writes a folder image.
    m_pCoverFile->setEnabled(options.strCoverFile.size() > 0);
    m_pCoverSize->setEnabled(options.strCoverFile.size() > 0);
}

void CSyncDialog::OnProfileChosen() {
    // Selecting an entry with no preset, such as "Own settings", leaves the controls as they are
    // and only refreshes the figures.
    if (const auto preset = App::FindDevicePreset(ProfileKey())) {
        ShowProfile(*preset);
    }
    Refresh();
}

void CSyncDialog::OnOptionChanged() {
    // After any profile-driven change, the profile box shows the preset that the controls now
    // match against m_basis, or index 0 when DeviceProfileOf gives a key that is in no item.
    const tagSYNC_OPTIONS options = Options();
    const App::tagDEVICE_PROFILE profile = App::DeviceProfileOf(options, m_basis);
    m_pProfile->setCurrentIndex(std::max(0, m_pProfile->findData(profile.strKey)));
    const auto eCovers = static_cast<App::ECoverPlace>(m_pCovers->currentData().toInt());
    const bool bFolderImage =
        eCovers == App::ECoverPlace::FolderImage || eCovers == App::ECoverPlace::Both;
    m_pCoverFile->setEnabled(bFolderImage);
    m_pCoverSize->setEnabled(bFolderImage);
    Refresh();
}

// An empty key, or the device already followed, changes nothing. A new key is remembered even when
// no profile is saved for it, so further typing on the same device does not look it up again.
void CSyncDialog::FollowDevice(const QString& strPath) {
    const QString strKey = Platform::DeviceKey(strPath);
    if (strKey.isEmpty() || strKey == m_strDeviceKey) {
        return;
    }
    m_strDeviceKey = strKey;
    if (const auto profile = App::LoadDeviceProfile(strKey)) {
        ShowProfile(*profile);
    }
}

void CSyncDialog::accept() {
    // Enter also reaches here while Sync is disabled.
    if (m_pSync->isEnabled()) {
        QDialog::accept();
    }
}

// Adds one row for each volume. A negative free size is shown as 0, and an unknown one as
// "unknown".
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
    // Every column but the last is sized to its text; the last one stretches.
    for (int nColumn = 0; nColumn < kVolumeColumnCount - 1; ++nColumn) {
        m_pVolumes->resizeColumnToContents(nColumn);
    }
    // Nothing to offer: the list would only take room.
    m_pVolumesLabel->setVisible(!arrVolumes.isEmpty());
    m_pVolumes->setVisible(!arrVolumes.isEmpty());
    // Room for 2 to 5 rows at 1.5 font heights each. With 7 volumes and a 16-pixel font, that is 5
    // rows: the header height plus 5 × 16 × 3 / 2 = 120 pixels.
    const int nRows = static_cast<int>(std::clamp<qsizetype>(arrVolumes.size(), 2, 5));
    m_pVolumes->setMinimumHeight(m_pVolumes->header()->sizeHint().height() +
                                 nRows * m_pVolumes->fontMetrics().height() * 3 / 2);
}

void CSyncDialog::OnDestinationEdited() {
    // The row selection follows the typed text as each character arrives.
    MarkVolumeOf(m_pDestination->text());
    // Whether the folder will do is known at once; the plan waits for a pause in the typing.
    if (CheckDestination()) {
        m_typingPause.start();
    }
}

void CSyncDialog::OnVolumeChosen() {
    // Runs only on a user's choice, because MarkVolumeOf blocks the list's signals; an emptied
    // selection leaves the destination as typed.
    const QList<QTreeWidgetItem*> arrSelected = m_pVolumes->selectedItems();
    if (arrSelected.isEmpty()) {
        return;
    }
    m_pDestination->setText(arrSelected.constFirst()->text(kVolumeFolder));
    // Chosen as it is now: the file system it was on before no longer counts.
    m_strRememberedVolume.clear();
    FollowDevice(m_pDestination->text());
    TakeDestinationsConversion();
    Refresh();
}

// Starts the chooser at the typed folder only when it exists as a directory.
void CSyncDialog::OnBrowse() {
    const QString strTyped = m_pDestination->text();
    const QString strStart = QFileInfo(strTyped).isDir() ? strTyped : QString();
    const QString strFolder = m_fnBrowse(this, strStart);
    if (strFolder.isEmpty()) {
        return;
    }
    m_pDestination->setText(strFolder);
    m_strRememberedVolume.clear();
    // Unlike a chosen row, a browsed folder has no row selected yet, so the matching row, if any,
    // is marked here.
    MarkVolumeOf(strFolder);
    FollowDevice(strFolder);
    TakeDestinationsConversion();
    Refresh();
}

void CSyncDialog::MarkVolumeOf(const QString& strPath) {
    // cleanPath makes "/media/card/" match a row's "/media/card". The comparison is otherwise
    // exact, and no row stays selected when nothing matches. Blocking the list keeps
    // OnVolumeChosen from overwriting the typed text.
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

// The checks run in order and the first failure is returned; an empty string means the folder will
// do. The volume check comes before the writability check, so a swapped file system is reported as
// such.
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

// Applies only while the destination is still the remembered one; choosing a row or browsing
// clears m_strRememberedVolume and so ends this check.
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
    // Sync is enabled exactly when there is no problem.
    m_pSync->setEnabled(strProblem.isEmpty());
    if (!strProblem.isEmpty()) {
        // A pending typing pause is stopped so that a late plan does not replace the problem text.
        m_typingPause.stop();
        ShowFigures({strProblem, false});
    }
    return strProblem.isEmpty();
}

void CSyncDialog::Refresh() {
    // A pending typing pause is dropped, since the figures are worked out now.
    m_typingPause.stop();
    if (CheckDestination()) {
        // Without a plan describer, the figures are empty text with bOverwrites true: the figures
        // label is hidden and any note is shown.
        ShowFigures(m_fnDescribePlan ? m_fnDescribePlan(m_pDestination->text(), Options())
                                     : App::tagSYNC_FIGURES{QString(), true});
    }
}

void CSyncDialog::ShowFigures(const App::tagSYNC_FIGURES& figures) {
    m_pFigures->setText(figures.strText);
    // An empty text hides the label, so it takes no room.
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
