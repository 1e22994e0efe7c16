#pragma once

#include "app/DeviceProfiles.h"
#include "app/Messages.h"
#include "ui/dialogs/SyncVolumes.h"

#include <QDialog>
#include <QList>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The Sync dialog: the destination folder (typed, picked from the mounted players and cards,
// or chosen with Browse...), the options of the sync, its Convert part (the conversion last
// chosen for each destination comes with it), what the sync would do there, and, while
// the plan overwrites files, the note that they will be overwritten. Sync stays disabled, with the
// reason in place of the figures, while the destination is not a folder that can be written, or is
// the destination last used and no longer on the file system it was on then. A device profile
// sets the options a kind of device wants (App::DevicePresets); a destination on a device synced
// to before takes the settings remembered for it (App::LoadDeviceProfile). The figures follow
// every change of the destination or an option; while the user types they wait for a short pause,
// and the check of the folder does not.
class CSyncDialog : public QDialog {
    Q_OBJECT

public:
    // Asks for a folder, starting at `strStart` (may be empty), over `pParent`; empty when
    // cancelled.
    using FnBrowse = std::function<QString(QWidget* pParent, const QString& strStart)>;

    // `choice` gives the prompt, the proposed destination, the options and the plan function;
    // `arrVolumes` the players and cards to offer. Without `fnBrowse` Browse... opens the
    // desktop's folder dialog.
    CSyncDialog(const App::tagSYNC_CHOICE& choice, const QList<Ui::tagSYNC_VOLUME>& arrVolumes,
                QWidget* pParent = nullptr, FnBrowse fnBrowse = {});

    QString Destination() const;
    tagSYNC_OPTIONS Options() const;
    // The key of the preset the options follow; empty for the user's own settings.
    QString ProfileKey() const;

    QLineEdit* DestinationEdit() const { return m_pDestination; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QTreeWidget* VolumeList() const { return m_pVolumes; }
    QCheckBox* PortableNamesBox() const { return m_pPortableNames; }
    QCheckBox* CopyAllBox() const { return m_pCopyAll; }
    QCheckBox* WritePlaylistsBox() const { return m_pWritePlaylists; }
    QCheckBox* RemoveStaleBox() const { return m_pRemoveStale; }
    QCheckBox* SkipMissingBox() const { return m_pSkipMissing; }
    // The Convert part: what the files become, at which quality, and whether FLAC files are
    // copied as they are.
    QComboBox* ConvertTargetBox() const { return m_pConvertTarget; }
    QComboBox* ConvertQualityBox() const { return m_pConvertQuality; }
    QCheckBox* KeepFlacBox() const { return m_pKeepFlac; }
    QComboBox* ProfileBox() const { return m_pProfile; }
    QCheckBox* AsciiNamesBox() const { return m_pAsciiNames; }
    QCheckBox* KeepOrderBox() const { return m_pKeepOrder; }
    QComboBox* CoversBox() const { return m_pCovers; }
    QLineEdit* CoverFileEdit() const { return m_pCoverFile; }
    QSpinBox* CoverSizeBox() const { return m_pCoverSize; }
    QPushButton* SyncButton() const { return m_pSync; }
    // The plan's figures, or why Sync is disabled.
    QLabel* FiguresLabel() const { return m_pFigures; }
    // The note that files will be overwritten (null when the prompt has none).
    QWidget* OverwriteNote() const { return m_pNote; }

    void accept() override;

private:
    void FillVolumes(const QList<Ui::tagSYNC_VOLUME>& arrVolumes);
    void OnDestinationEdited();
    void OnVolumeChosen();
    void OnBrowse();
    void OnProfileChosen();
    // Follows a change of an option: the profile shown is the preset that decides the same, if
    // any, and the figures are made again.
    void OnOptionChanged();
    // Sets the options' boxes to `profile`'s.
    void ShowProfile(const App::tagDEVICE_PROFILE& profile);
    // Takes the settings remembered for the device of `strPath` when it is another device than
    // the one before.
    void FollowDevice(const QString& strPath);
    // Marks the volume at the typed folder, or none.
    void MarkVolumeOf(const QString& strPath);
    // Enables Sync when the destination is a folder that can be written, else shows why not;
    // true when it is.
    bool CheckDestination();
    // Checks the destination and shows the plan or the reason.
    void Refresh();
    void ShowFigures(const App::tagSYNC_FIGURES& figures);
    // Sets the Convert part to `settings`.
    void ShowConversion(const Convert::tagCONVERT_SETTINGS& settings);
    // Offers the qualities of the chosen target, `quality` (its text form) chosen.
    void FillQualities(const QString& quality);
    void OnTargetChosen();
    // The conversion the Convert part shows.
    Convert::tagCONVERT_SETTINGS Conversion() const;
    // A destination chosen or typed brings the conversion last chosen for it, if any.
    void TakeDestinationsConversion();
    // Why the sync cannot go to the destination now; empty when it can.
    QString DestinationProblem() const;
    // Whether `strPath` is the destination proposed first and is on another file system than
    // the one it was on when it was last used (a card unplugged, its mount folder left behind).
    bool IsOffTheRememberedVolume(const QString& strPath) const;

    // The options the dialog was given; its check boxes change their choices.
    tagSYNC_OPTIONS m_options;
    // The conversion the Convert part was last set to, for what it does not show.
    Convert::tagCONVERT_SETTINGS m_conversion;
    std::function<App::tagSYNC_FIGURES(const QString&, const tagSYNC_OPTIONS&)> m_fnDescribePlan;
    // The destination proposed first and the file system it was on when it was last used;
    // the latter is forgotten once the user picks a folder with Browse... or from the devices.
    QString m_strRememberedDestination;
    QString m_strRememberedVolume;
    FnBrowse m_fnBrowse;
    QLineEdit* m_pDestination;
    QPushButton* m_pBrowse;
    QLabel* m_pVolumesLabel;
    QTreeWidget* m_pVolumes;
    QCheckBox* m_pPortableNames;
    QCheckBox* m_pCopyAll;
    QCheckBox* m_pWritePlaylists;
    QCheckBox* m_pRemoveStale;
    QCheckBox* m_pSkipMissing;
    QComboBox* m_pConvertTarget;
    QComboBox* m_pConvertQuality;
    QCheckBox* m_pKeepFlac;
    QComboBox* m_pProfile;
    QCheckBox* m_pAsciiNames;
    QCheckBox* m_pKeepOrder;
    QComboBox* m_pCovers;
    QLineEdit* m_pCoverFile;
    QSpinBox* m_pCoverSize;
    // The device whose settings the boxes show (Platform::DeviceKey), and the preset they
    // were last set from (its formats and cover name carry over to the user's own changes).
    QString m_strDeviceKey;
    App::tagDEVICE_PROFILE m_basis;
    QLabel* m_pFigures;
    QWidget* m_pNote = nullptr;
    QPushButton* m_pSync;
    // Typing refreshes the figures once the user pauses, not at every key.
    QTimer m_typingPause;
};
