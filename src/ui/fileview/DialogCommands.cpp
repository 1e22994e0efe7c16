#include "ui/fileview/DialogCommands.h"

#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "platform/LegacyText.h"
#include "platform/desktop/DesktopServices.h"
#include "playlist/PlaylistWriter.h"
#include "sync/StaleReport.h"
#include "sync/SyncExecution.h"
#include "sync/SyncPlan.h"
#include "synclist/RowStore.h"
#include "ui/dialogs/PropertiesDialog.h"
#include "ui/dialogs/SyncSettings.h"
#include "ui/fileview/RowShowThrottle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <vector>

namespace Ui {
namespace {

// The file item of the current row (the focused selected row, else the first selected one);
// null when that row is a folder or there is none.
const CFileAssocData* CurrentFile(const CRowStore& store) {
    const CAssocData* pItem = store.GetItem(store.GetCurrentRow());
    return pItem && pItem->IsFile() ? static_cast<const CFileAssocData*>(pItem) : nullptr;
}

// The files that Play hands to the player: those the selection covers (selected files and
// the files in selected folders), in list order, leaving out the files marked missing.
std::vector<const CFileAssocData*> FilesToPlay(const CRowStore& store) {
    std::vector<const CFileAssocData*> files;
    for (const int row : store.GetSelectedFileRows()) {
        const CAssocData* item = store.GetItem(row);
        if (!IsMissingFile(item)) {
            files.push_back(static_cast<const CFileAssocData*>(item));
        }
    }
    return files;
}

// Before a playlist in the legacy encoding is written to `path`: when that encoding cannot hold
// some of the files' names, asks whether to write UTF-8 instead (`ansi` false, `path` then
// ending in ".m3u8"). False when the user cancelled.
bool MayWriteLegacy(const CRowStore& store, QString& path, bool& ansi) {
    const QStringList unfit = LegacyUnfitPaths(store);
    if (unfit.isEmpty()) {
        return true;
    }
    const QString utf8Path = path.endsWith(u".m3u"_qs, Qt::CaseInsensitive) ? path + u'8' : path;
    switch (App::ShowMessage(App::IDS_PLAYLIST_LEGACY_UNFIT, App::EMessageIcon::Warning,
                             App::EMessageButtons::YesNoCancel,
                             {App::FormatCount(unfit.size()), Platform::LegacyCodePage(),
                              QDir::toNativeSeparators(unfit.constFirst()),
                              QFileInfo(utf8Path).fileName()})) {
    case App::EMessageAnswer::Yes:
        ansi = false;
        path = utf8Path;
        return true;
    case App::EMessageAnswer::No:
        return true;
    default:
        return false;
    }
}

} // namespace

void ShowFileProperties(const tagVIEW_CONTEXT& context) {
    if (!context.pStore) {
        return;
    }
    const CFileAssocData* pFile = CurrentFile(*context.pStore);
    if (!pFile) {
        return;
    }
    // The dialog reads the file again: a missing file fails here as an unreadable one does, and
    // one that has come back since the list was read is shown.
    const QString strPath = pFile->GetFullPath();
    CFilePropertiesDialog dialog(strPath, context.pParent);
    if (!dialog.LoadProperties()) {
        App::ShowMessage(App::IDS_FAILED_TO_READ, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {strPath});
        return;
    }
    dialog.exec();
}

void PlaySelection(const tagVIEW_CONTEXT& context) {
    if (!context.pStore || context.pStore->GetSelectedCount() == 0) {
        return;
    }
    const CRowStore& store = *context.pStore;
    QString strTarget;
    bool bHaveTarget = false;
    // Files marked missing are not handed to the player; with nothing else covered there is
    // nothing to play.
    const std::vector<const CFileAssocData*> files = FilesToPlay(store);
    if (files.size() == 1) {
        strTarget = files.front()->GetFullPath();
        bHaveTarget = true;
    } else if (!files.empty()) {
        bHaveTarget = WriteTempPlaylist(store, strTarget);
    }
    if (!bHaveTarget) {
        App::ShowMessage(App::IDS_SELECT_FILES_TO_PLAY, App::EMessageIcon::None,
                         App::EMessageButtons::Ok);
        return;
    }
    if (!Platform::OpenWithAssociatedApplication(strTarget)) {
        App::ShowMessage(App::IDS_PLAY_FAILED, App::EMessageIcon::Error, App::EMessageButtons::Ok);
    }
}

void OpenFileLocation(const tagVIEW_CONTEXT& context) {
    if (!context.pStore) {
        return;
    }
    if (const CFileAssocData* pFile = CurrentFile(*context.pStore)) {
        Platform::ShowInFileManager(pFile->GetFullPath(), [](const QString& strFolder) {
            App::ShowMessage(App::IDS_OPEN_LOCATION_FAILED, App::EMessageIcon::Error,
                             App::EMessageButtons::Ok, {QDir::toNativeSeparators(strFolder)});
        });
    }
}

void RunSync(const tagVIEW_CONTEXT& context) {
    if (!context.pStore) {
        return;
    }
    CRowShowThrottle throttle(context.fnEnsureRowVisible, context.fnRepaintNow);
    const tagSYNC_VIEW view{[&throttle](int row) { throttle.EnsureRowVisible(row); },
                            [&throttle] { throttle.RepaintNow(); }};
    // The dialog opens with this list's last destination and the remembered options; the list
    // is checked under those options before it is shown.
    App::tagSYNC_CHOICE choice = LoadSyncChoice(context.strListPath);
    choice.strPrompt = SyncDestinationPrompt();
    const CRowStore& store = *context.pStore;
    choice.fnDescribePlan = [&store](const QString& strDestination,
                                     const tagSYNC_OPTIONS& options) {
        return DescribeSyncPlan(store, strDestination, options);
    };
    tagSYNC_REQUEST request;
    request.strDestination = choice.strDestination;
    request.options = choice.options;
    request.fnConfirmRemoval = [](const tagSTALE_PLAN& stale) {
        return App::ShowMessage(App::IDS_SYNC_CONFIRM_REMOVE, App::EMessageIcon::Warning,
                                App::EMessageButtons::YesNo,
                                StaleRemovalQuestionArgs(stale)) == App::EMessageAnswer::Yes;
    };
    const tagSYNC_OUTCOME outcome =
        RunSyncCommand(*context.pStore, view, request, [&](tagSYNC_REQUEST& chosen) {
            if (!App::AskSyncChoice(choice)) {
                return false;
            }
            SaveSyncChoice(context.strListPath, choice);
            chosen.strDestination = choice.strDestination;
            chosen.options = choice.options;
            return true;
        });
    tagSYNC_FAILURE message = SyncOutcomeMessage(outcome);
    // The sync selected the files it left out.
    if (outcome.eStatus == ESyncStatus::Completed && !outcome.result.arrMissingRows.empty() &&
        !message.arrArgs.isEmpty()) {
        message.arrArgs.first() += u'\n' + App::LoadString(App::IDS_SYNC_MISSING_SELECTED);
    }
    if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId, message.eIcon, App::EMessageButtons::Ok,
                         message.arrArgs);
    }
}

void CreatePlaylist(const tagVIEW_CONTEXT& context) {
    if (!context.pStore) {
        return;
    }
    // UTF-8 first: file names on Linux are UTF-8, and every player reads it.
    const QString strFilter = QCoreApplication::translate(
        "Corvalen", "UTF-8 Playlist Files (*.m3u8);;Legacy Playlist Files (*.m3u)");
    constexpr int kLegacyFilter = 1;
    int nChosenFilter = 0;
    // No default suffix for the dialog: a name typed without an extension takes the extension
    // of the type chosen, which the dialog alone would not follow.
    QString strPath =
        App::AskSaveFile(strFilter, QCoreApplication::translate("Corvalen", "Untitled"), QString(),
                         false, &nChosenFilter);
    if (strPath.isEmpty()) {
        return;
    }
    // A typed ".m3u8" or ".m3u" decides the encoding; the chosen type decides for any other
    // name, and gives a name typed without an extension its own.
    const QString strName = QFileInfo(strPath).fileName();
    bool bAnsi = nChosenFilter == kLegacyFilter;
    if (strName.endsWith(u".m3u8"_qs, Qt::CaseInsensitive)) {
        bAnsi = false;
    } else if (strName.endsWith(u".m3u"_qs, Qt::CaseInsensitive)) {
        bAnsi = true;
    } else if (!strName.contains(u'.')) {
        strPath += bAnsi ? u".m3u"_qs : u".m3u8"_qs;
    }
    if (bAnsi && !MayWriteLegacy(*context.pStore, strPath, bAnsi)) {
        return;
    }
    QString strError;
    if (!WritePlaylist(*context.pStore, strPath, bAnsi, &strError)) {
        App::ShowMessage(App::IDS_WRITE_FILE_FAILED, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {strPath, strError});
    }
}

} // namespace Ui
