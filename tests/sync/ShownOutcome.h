#pragma once

#include "app/Messages.h"
#include "app/StringTable.h"
#include "sync/StaleReport.h"
#include "sync/SyncExecution.h"

// What the window does with the engine's outcomes, for the suites that check the messages the
// user sees.

inline void ShowSyncMessage(const tagSYNC_FAILURE& message) {
    if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId, message.eIcon, App::EMessageButtons::Ok,
                         message.arrArgs);
    }
}

// Shows the failure of a check or a sync (a completed one shows nothing: the success message is
// the command's), gives what the sync did to `pResult`, and tells whether it completed.
inline bool ShowOutcomeFailure(const tagSYNC_OUTCOME& outcome, tagSYNC_RESULT* pResult = nullptr) {
    ShowSyncMessage(outcome.failure);
    if (pResult) {
        *pResult = outcome.result;
    }
    return outcome.eStatus == ESyncStatus::Completed;
}

// Shows the outcome of the Sync command as the window does, success included.
inline bool ShowOutcome(const tagSYNC_OUTCOME& outcome, tagSYNC_RESULT* pResult = nullptr) {
    ShowSyncMessage(SyncOutcomeMessage(outcome));
    if (pResult) {
        *pResult = outcome.result;
    }
    return outcome.eStatus == ESyncStatus::Completed;
}

// The window's question before files are removed.
inline bool AskBeforeRemoving(const tagSTALE_PLAN& stale) {
    return App::ShowMessage(App::IDS_SYNC_CONFIRM_REMOVE, App::EMessageIcon::Warning,
                            App::EMessageButtons::YesNo,
                            StaleRemovalQuestionArgs(stale)) == App::EMessageAnswer::Yes;
}
