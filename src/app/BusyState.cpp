/*
 * Keeps the process-wide busy and cancel flags in file-local globals and forwards each busy event
 * to the registered host, if there is one. BeginBusy resets the cancel flag before it tells the
 * host; PumpBusyMessages keeps a cancel request set until the next BeginBusy.
 */
#include "app/BusyState.h"

#include "app/StringTable.h"

#include <utility>

namespace App {

namespace {

// Touched only by the one thread that runs the operations, so no locking.
bool g_bBusy = false;
bool g_bCancelled = false;
CBusyHost* g_pHost = nullptr;

// A bar is shown when a range or indeterminate mode is asked for; otherwise only a cancellable
// operation changes the layout, e.g. (true, -1, false) gives Cancel.
EStatusLayout ChooseLayout(bool bCancellable, int nRange, bool bIndeterminate) {
    if (nRange >= 0 || bIndeterminate) {
        return bCancellable ? EStatusLayout::ProgressAndCancel : EStatusLayout::Progress;
    }
    return bCancellable ? EStatusLayout::Cancel : EStatusLayout::Unchanged;
}

} // namespace

CBusyHost* SetBusyHost(CBusyHost* pHost) {
    return std::exchange(g_pHost, pHost);
}

void BeginBusy(bool bCancellable, unsigned nMessageId, int nRange, bool bIndeterminate) {
    // A nested begin is ignored entirely, which keeps the outer message and cancel flag.
    if (g_bBusy) {
        return;
    }
    g_bBusy = true;
    g_bCancelled = false;
    if (g_pHost) {
        g_pHost->OnBeginBusy(bCancellable, LoadString(nMessageId), nRange, bIndeterminate,
                             ChooseLayout(bCancellable, nRange, bIndeterminate));
    }
}

bool PumpBusyMessages() {
    if (g_pHost && g_pHost->OnPumpMessages()) {
        g_bCancelled = true;
    }
    return g_bCancelled;
}

void StepProgress() {
    if (g_pHost) {
        g_pHost->OnStepProgress();
    }
}

void SetProgress(int nPosition, const QString& strText) {
    if (g_pHost) {
        g_pHost->OnSetProgress(nPosition, strText);
    }
}

void EndBusy() {
    g_bBusy = false;
    if (g_pHost) {
        g_pHost->OnEndBusy(LoadString(IDS_READY));
    }
}

bool IsBusy() {
    return g_bBusy;
}

bool IsCancelled() {
    return g_bCancelled;
}

} // namespace App
