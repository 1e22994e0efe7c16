#pragma once

#include "app/HostGuard.h"

#include <QString>

// The process-wide busy state that every long operation runs in. The operation calls the free
// functions below; they keep the busy and cancel flags and forward what is to be shown to the
// one registered host (the window's status bar, the terminal, or a test recorder). With no
// host registered the flags still work and nothing is shown.
namespace App {

// Status-bar layouts: which panes follow the message pane.
enum class EStatusLayout {
    Unchanged = -1,
    MessageOnly = 0,
    ProgressAndCancel = 1,
    Progress = 2,
    Cancel = 3,
};

class CBusyHost {
public:
    virtual ~CBusyHost() = default;

    // Enter the busy look: wait cursor, input disabled, `strMessage` in the message pane.
    // `eLayout` is ProgressAndCancel or Progress when a bar is to be shown (in the progress
    // pane, 0..nRange or indeterminate), Cancel for the hint alone, or Unchanged.
    virtual void OnBeginBusy(bool bCancellable, const QString& strMessage, int nRange,
                             bool bIndeterminate, EStatusLayout eLayout) = 0;
    // Handle at most one pending event without waiting; true when it was a cancel request
    // (Escape in the window, Ctrl-C on the terminal).
    virtual bool OnPumpMessages() = 0;
    // Advance the bar by one step (in indeterminate mode: show activity).
    virtual void OnStepProgress() = 0;
    // Text of the progress pane (null: none) and, when `nPosition` >= 0, the bar's position.
    virtual void OnSetProgress(int nPosition, const QString& strText) = 0;
    // Leave the busy look: bar hidden, layout MessageOnly, `strReady` in the message pane.
    virtual void OnEndBusy(const QString& strReady) = 0;
};

// Registers `pHost` (null: none) and returns the host registered before.
CBusyHost* SetBusyHost(CBusyHost* pHost);

// Registers a host for its own lifetime and then puts the previous one back.
using CBusyHostGuard = CHostGuard<CBusyHost, &SetBusyHost>;

// Enters the busy state with string `nMessageId` as message. `nRange` >= 0 asks for a bar
// 0..nRange, `bIndeterminate` for a bar without position (callers then pass -1). A nested
// call while busy changes nothing at all.
void BeginBusy(bool bCancellable, unsigned nMessageId, int nRange, bool bIndeterminate);
// Lets the host handle one pending event; returns the cancel flag.
bool PumpBusyMessages();
void StepProgress();
// `strText` null: no text; `nPosition` < 0 leaves the bar's position.
void SetProgress(int nPosition, const QString& strText);
// Leaves the busy state, also when it was not entered (and so ends a nesting outer one too).
// The cancel flag stays as it is until the next BeginBusy.
void EndBusy();

bool IsBusy();
bool IsCancelled();

// The busy state for the lifetime of the scope: BeginBusy when made, EndBusy on every way out.
// End() leaves it early (before a message box is shown); the scope then does nothing more.
class CBusyScope {
public:
    CBusyScope(bool bCancellable, unsigned nMessageId, int nRange, bool bIndeterminate) {
        BeginBusy(bCancellable, nMessageId, nRange, bIndeterminate);
    }
    ~CBusyScope() { End(); }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

    void End() {
        if (m_bActive) {
            m_bActive = false;
            EndBusy();
        }
    }

private:
    bool m_bActive = true;
};

} // namespace App
