#pragma once

#include "app/BusyState.h"

#include <QElapsedTimer>
#include <QString>

#include <csignal>
#include <cstdio>

namespace Cli {

// How the busy state shows on a stream.
enum class EBusyStyle {
    Bar,   // one line redrawn in place: a bar (or a spinner) with the percentage and the text
    Lines, // the message of each busy operation and each new progress text on a line of its own
    Quiet, // nothing
};

struct tagTERMINAL_OPTIONS {
    EBusyStyle eStyle = EBusyStyle::Quiet;
    // Width of the bar's line in characters; 0 asks the terminal (80 when it cannot tell).
    int nColumns = 0;
    // The bar is redrawn at most once in this many milliseconds, so a pass that steps once per
    // row does not flood the terminal.
    int nRedrawMs = 50;
};

// Bar when `stream` is a terminal, else `eOtherwise`.
EBusyStyle BusyStyleFor(std::FILE* stream, EBusyStyle eOtherwise);

// The exit status of a command that a signal cancelled: 128 plus the signal's number, as the
// shells report a program ended by it (130 for Ctrl-C).
int CancelledExitStatus();

// The busy host of the command-line tool: shows progress on a stream (standard error) and turns
// Ctrl-C into the cancel request that the next pump reports, as Escape does in the window.
//
// While the host lives, the first SIGINT only sets a flag, which the next pump reads and clears.
// SIGTERM and SIGHUP (a `kill`, a closed terminal) are taken the same way, so a sync they stop
// removes its temporary file as a cancel does. Each handler is a one-shot (SA_RESETHAND): the
// first signal puts that signal's default action back, so a second one ends the program at
// once, even while an operation runs that does not pump. The destructor restores the handlers
// that were there before. The host registers itself for its lifetime; one at a time.
//
// Texts from the list (folder names come from tags) are shown with control characters escaped,
// so nothing in a file can move the cursor or send the terminal an escape sequence.
class CTerminalBusyHost : public App::CBusyHost {
public:
    CTerminalBusyHost(std::FILE* stream, const tagTERMINAL_OPTIONS& options);
    ~CTerminalBusyHost() override;
    CTerminalBusyHost(const CTerminalBusyHost&) = delete;
    CTerminalBusyHost& operator=(const CTerminalBusyHost&) = delete;

    void OnBeginBusy(bool bCancellable, const QString& strMessage, int nRange, bool bIndeterminate,
                     App::EStatusLayout eLayout) override;
    bool OnPumpMessages() override;
    void OnStepProgress() override;
    void OnSetProgress(int nPosition, const QString& strText) override;
    void OnEndBusy(const QString& strReady) override;

private:
    // The bar's line as it is now, at most `nWidth` characters.
    QString BarLine(int nWidth) const;
    void Redraw(bool bForce);
    void ClearLine();
    void Write(const QString& strText);

    std::FILE* m_pStream;
    tagTERMINAL_OPTIONS m_options;
    // The handlers that were there before, for SIGINT, SIGTERM and SIGHUP in that order.
    struct sigaction m_arrPrevious[3]{};
    bool m_arrInstalled[3]{};

    bool m_bBusy = false;
    QString m_strMessage;
    QString m_strText;
    QString m_strLastLine; // the text last written on its own line (Lines)
    int m_nRange = -1;
    int m_nPosition = 0;
    int m_nLastLinePosition = 0;
    int m_nSpinner = 0;
    bool m_bDirty = false;
    int m_nDrawnWidth = 0; // characters on the bar's line now
    QElapsedTimer m_timer; // since the last redraw

    App::CBusyHostGuard m_guard{this};
};

} // namespace Cli
