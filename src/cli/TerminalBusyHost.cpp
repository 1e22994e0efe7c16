/*
 * Shows the busy state on a stream and turns SIGINT, SIGTERM and SIGHUP into cancels. The handlers
 * only store the signal's number. OnPumpMessages hands that number on as the cancel signal, which
 * CancelledExitStatus turns into an exit status. In Bar style, begin, step and progress calls mark
 * the line dirty, and Redraw rewrites it in place at most once per nRedrawMs. In Lines style each
 * new text goes on a line of its own instead.
 */
#include "cli/TerminalBusyHost.h"

#include "cli/BaseCommand.h"

#include <algorithm>
#include <iterator>

#include <sys/ioctl.h>
#include <unistd.h>

namespace Cli {
namespace {

// The signal that asked for a cancel and that no pump has read yet; 0 for none.
volatile std::sig_atomic_t g_nInterrupted = 0;
// The signal whose cancel a pump reported last.
int g_nCancelSignal = SIGINT;

// Kept in the same order as m_arrPrevious and m_arrInstalled, which are indexed alike.
constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler only stores to a volatile sig_atomic_t, a write allowed inside a handler. A
// different signal arriving before a pump overwrites the number.
extern "C" void OnInterrupt(int nSignal) {
    g_nInterrupted = nSignal;
}

constexpr int kBarCells = 20;
constexpr int kDefaultColumns = 80;
constexpr char16_t kSpinner[] = u"|/-\\";

// Asks the terminal behind `stream` for its width. A failed query, or a width of zero, gives 80.
int TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kDefaultColumns;
}

// The end of `text` in at most `width` characters, "..." in front when it had to be cut; the
// end keeps a file's extension in sight.
QString FitEnd(const QString& text, int width) {
    if (text.size() <= width) {
        return text;
    }
    if (width <= 3) {
        return QString(width, u'.');
    }
    // Example: a 10-character text at width 8 keeps the last 5 characters from index 5, so "..."
    // plus 5 characters makes 8.
    qsizetype start = text.size() - (width - 3);
    // Starting on the second half of a surrogate pair would split a character. Skipping it leaves
    // the result one character shorter than `width`.
    if (text.at(start).isLowSurrogate()) {
        ++start;
    }
    return u"..."_qs + text.sliced(start);
}

} // namespace

EBusyStyle BusyStyleFor(std::FILE* stream, EBusyStyle eOtherwise) {
    return ::isatty(::fileno(stream)) ? EBusyStyle::Bar : eOtherwise;
}

int CancelledExitStatus() {
    return 128 + g_nCancelSignal;
}

CTerminalBusyHost::CTerminalBusyHost(std::FILE* stream, const tagTERMINAL_OPTIONS& options)
    : m_pStream(stream), m_options(options) {
    // Clears what an earlier host may have left, so a stale cancel is not reported by this host's
    // first pump.
    g_nInterrupted = 0;
    g_nCancelSignal = SIGINT;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // One-shot: the first signal asks for a cancel, the next one ends the program.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(kCancelSignals); ++i) {
        // A signal ignored by whoever started us (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction(kCancelSignals[i], nullptr, &current) == 0 &&
            current.sa_handler == SIG_IGN) {
            continue;
        }
        m_arrInstalled[i] = ::sigaction(kCancelSignals[i], &action, &m_arrPrevious[i]) == 0;
    }
}

CTerminalBusyHost::~CTerminalBusyHost() {
    ClearLine();
    for (size_t i = 0; i < std::size(kCancelSignals); ++i) {
        if (m_arrInstalled[i]) {
            ::sigaction(kCancelSignals[i], &m_arrPrevious[i], nullptr);
        }
    }
    g_nInterrupted = 0;
}

void CTerminalBusyHost::OnBeginBusy(bool, const QString& strMessage, int nRange,
                                    bool bIndeterminate, App::EStatusLayout) {
    m_bBusy = true;
    m_strMessage = PrintableText(strMessage);
    m_strText.clear();
    m_strLastLine.clear();
    // A range of -1 makes BarLine draw the spinner and the message instead of a percentage.
    m_nRange = bIndeterminate ? -1 : nRange;
    m_nPosition = 0;
    m_nLastLinePosition = 0;
    if (m_options.eStyle == EBusyStyle::Lines && !m_strMessage.isEmpty()) {
        Write(m_strMessage + u'\n');
    }
    m_bDirty = true;
    // Forced, so the first line shows at once whatever the timer says.
    Redraw(true);
}

bool CTerminalBusyHost::OnPumpMessages() {
    if (g_nInterrupted) {
        // Kept for CancelledExitStatus. Clearing the flag means each signal is reported by one
        // pump only.
        g_nCancelSignal = g_nInterrupted;
        g_nInterrupted = 0;
        return true;
    }
    Redraw(false);
    return false;
}

void CTerminalBusyHost::OnStepProgress() {
    m_nSpinner = (m_nSpinner + 1) % 4;
    m_bDirty = true;
    Redraw(false);
}

void CTerminalBusyHost::OnSetProgress(int nPosition, const QString& strText) {
    if (nPosition >= 0) {
        m_nPosition = nPosition;
    }
    m_strText = PrintableText(strText);
    if (m_options.eStyle == EBusyStyle::Lines) {
        // A new text, or the same one starting again (two files of one name in a row).
        const bool bRestarted = nPosition >= 0 && nPosition < m_nLastLinePosition;
        if (!m_strText.isEmpty() && (m_strText != m_strLastLine || bRestarted)) {
            Write(m_strText + u'\n');
            m_strLastLine = m_strText;
        }
        if (nPosition >= 0) {
            m_nLastLinePosition = nPosition;
        }
        return;
    }
    m_bDirty = true;
    Redraw(false);
}

void CTerminalBusyHost::OnEndBusy(const QString&) {
    m_bBusy = false;
    m_bDirty = false;
    ClearLine();
}

QString CTerminalBusyHost::BarLine(int nWidth) const {
    QString head;
    if (m_nRange > 0) {
        // The product is taken in qint64 so position times 100 cannot overflow. Example: position
        // 37 of range 200 gives 18 percent, and 18 * 20 / 100 gives 3 filled cells.
        const int nPercent =
            static_cast<int>(std::clamp<qint64>(qint64{m_nPosition} * 100 / m_nRange, 0, 100));
        const int nFilled = nPercent * kBarCells / 100;
        head = u'[' + QString(nFilled, u'#') + QString(kBarCells - nFilled, u'-') + u"] "_qs +
               QString::number(nPercent).rightJustified(3) + u"% "_qs;
    } else {
        head = QChar(kSpinner[m_nSpinner]) + u' ' + m_strMessage + u' ';
    }
    const int nRoom = nWidth - static_cast<int>(head.size());
    // When the head alone does not fit, only its end is shown and the text is dropped.
    if (nRoom <= 0) {
        return FitEnd(head, nWidth);
    }
    return head + FitEnd(m_strText.isEmpty() && m_nRange > 0 ? m_strMessage : m_strText, nRoom);
}

void CTerminalBusyHost::Redraw(bool bForce) {
    if (m_options.eStyle != EBusyStyle::Bar || !m_bBusy || !m_bDirty) {
        return;
    }
    if (!bForce && m_timer.isValid() && m_timer.elapsed() < m_options.nRedrawMs) {
        return;
    }
    // One column less than the terminal has, so the line never wraps.
    const int nColumns = m_options.nColumns > 0 ? m_options.nColumns : TerminalColumns(m_pStream);
    const QString line = BarLine(std::max(nColumns - 1, 1));
    const int nWidth = static_cast<int>(line.size());
    // The trailing blanks cover what a longer previous line left, since '\r' only moves back to
    // the start of the line.
    Write(u'\r' + line + QString(std::max(m_nDrawnWidth - nWidth, 0), u' '));
    m_nDrawnWidth = nWidth;
    m_bDirty = false;
    m_timer.start();
}

void CTerminalBusyHost::ClearLine() {
    if (m_nDrawnWidth > 0) {
        Write(u'\r' + QString(m_nDrawnWidth, u' ') + u'\r');
        m_nDrawnWidth = 0;
    }
}

void CTerminalBusyHost::Write(const QString& strText) {
    const QByteArray bytes = strText.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_pStream);
    std::fflush(m_pStream);
}

} // namespace Cli
