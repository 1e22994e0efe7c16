#pragma once

#include "app/HostGuard.h"
#include "app/SyncOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

// Asking the user: message boxes by string number, and file and folder choices. The engine
// calls the free functions; they forward to the one registered host (the window's dialogs, the
// terminal, or a test recorder that answers from a queue). With no host nobody can answer: a
// message gets the answer of a closed box and a dialog counts as cancelled.
namespace App {

// Question: an ordinary question (save the changes?); Warning: a question or a note about
// something that cannot be undone or went wrong in part.
enum class EMessageIcon { None, Information, Question, Warning, Error };
enum class EMessageButtons { Ok, YesNo, YesNoCancel };
enum class EMessageAnswer { Ok, Cancel, Yes, No };

// What closing the box without a choice gives: Ok for an OK box, No for a yes-or-no question,
// Cancel for a question that can be cancelled.
EMessageAnswer DefaultAnswer(EMessageButtons eButtons);

// Replaces "%1" to "%9" by the arguments of the same number in one pass, so a "%1" inside an
// inserted text stays as it is. A marker without an argument is left in place.
QString FillArguments(const QString& strText, const QStringList& arrArgs);

class CMessageHost {
public:
    virtual ~CMessageHost() = default;
    // `strText` is string `nStringId` with its arguments filled in.
    virtual EMessageAnswer OnShowMessage(unsigned nStringId, const QString& strText,
                                         EMessageIcon eIcon, EMessageButtons eButtons) = 0;
};

// Registers `pHost` (null: none) and returns the host registered before.
CMessageHost* SetMessageHost(CMessageHost* pHost);

using CMessageHostGuard = CHostGuard<CMessageHost, &SetMessageHost>;

// Shows string `nStringId` with `arrArgs` filled in and returns the answer.
EMessageAnswer ShowMessage(unsigned nStringId, EMessageIcon eIcon, EMessageButtons eButtons,
                           const QStringList& arrArgs = {});

// For programs without a window: writes each message on its own line to standard error and
// gives the default answer.
class CStderrMessageHost : public CMessageHost {
public:
    EMessageAnswer OnShowMessage(unsigned nStringId, const QString& strText, EMessageIcon eIcon,
                                 EMessageButtons eButtons) override;
};

// What a sync to a destination would do, for the Sync dialog: a few plain lines (files new,
// overwritten, skipped and missing, bytes to write, free space) or why it cannot be done, and
// whether it replaces files that are there.
struct tagSYNC_FIGURES {
    QString strText;
    bool bOverwrites = false;
};

// What the window asks before a sync: where to, and with which options.
struct tagSYNC_CHOICE {
    // The text of the question; its paragraphs after the first blank line are the note that
    // files of the same name will be overwritten, shown while the plan overwrites files.
    QString strPrompt;
    // In: the destination proposed first (the one last used). Out: the folder chosen.
    QString strDestination;
    // In: the file system the proposed destination was on when it was last used
    // (Platform::VolumeIdentity); empty when not known. The proposed folder is refused while it
    // is on another one (its card unplugged, its empty mount folder left behind).
    QString strDestinationVolume;
    // In: the options offered. Out: the options chosen.
    tagSYNC_OPTIONS options;
    // In: the key of the device preset the options follow (App::DevicePresets; empty: the
    // user's own settings). Out: the one chosen.
    QString strProfile;
    // What a sync to a destination with these options would do. Empty: no figures are shown,
    // and the note shows whenever a destination may be synced to.
    std::function<tagSYNC_FIGURES(const QString& strDestination, const tagSYNC_OPTIONS& options)>
        fnDescribePlan;
};

// File and folder choices. Filters are in Qt's form ("MP3 Audio Files (*.mp3);;All Files (*)").
// An empty result means the user cancelled.
class CDialogHost {
public:
    virtual ~CDialogHost() = default;
    // Existing files to open; several only when `bMultiple`.
    virtual QStringList OnAskOpenFiles(const QString& strFilter, bool bMultiple) = 0;
    // A file to write. `strProposedName` is the name offered first, `strDefaultSuffix` is
    // added to a name typed without one; `bConfirmOverwrite` asks before replacing a file.
    // `nChosenFilter` receives the index of the filter the user chose.
    virtual QString OnAskSaveFile(const QString& strFilter, const QString& strProposedName,
                                  const QString& strDefaultSuffix, bool bConfirmOverwrite,
                                  int& nChosenFilter) = 0;
    // An existing folder; `strPrompt` is shown above the choice.
    virtual QString OnAskFolder(const QString& strPrompt) = 0;
    // The destination and options of a sync, filled into `choice`; false when the user
    // cancelled. A host without a dialog of its own asks for a folder with the prompt and keeps
    // the options offered.
    virtual bool OnAskSyncChoice(tagSYNC_CHOICE& choice);
};

// Registers `pHost` (null: none) and returns the host registered before.
CDialogHost* SetDialogHost(CDialogHost* pHost);

using CDialogHostGuard = CHostGuard<CDialogHost, &SetDialogHost>;

QStringList AskOpenFiles(const QString& strFilter, bool bMultiple);
// `pnChosenFilter`, when given, receives the index of the chosen filter (0 when cancelled).
QString AskSaveFile(const QString& strFilter, const QString& strProposedName,
                    const QString& strDefaultSuffix, bool bConfirmOverwrite,
                    int* pnChosenFilter = nullptr);
QString AskFolder(const QString& strPrompt);
// False, with `choice` as it was, when the user cancelled or no host can ask.
bool AskSyncChoice(tagSYNC_CHOICE& choice);

} // namespace App
