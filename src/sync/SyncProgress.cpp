/*
 * Turns the counts of a running sync into the busy state's bar position and text through
 * App::SetProgress. The caller builds CSyncProgress with the plan's file and byte totals, then
 * calls BeginFile, FileCopied and EndFile for each file. Its bytes are counted in m_nFileBytes
 * while they copy and added to m_nBytesDone once the file is whole. The text is rebuilt on each
 * new file and at most once a second while copying. Between those rebuilds the bar still moves.
 */
#include "sync/SyncProgress.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

// Less than this says too little of the rate: the first files fill the cache of the device.
constexpr qint64 kEstimateAfterMs = 3000;
// The text changes at most this often while a file is copied.
constexpr qint64 kTextIntervalMs = 1000;

// The default clock: one timer for the process, started on its first call, so the first reading is
// near 0.
qint64 SteadyMs() {
    static QElapsedTimer s_timer;
    if (!s_timer.isValid()) {
        s_timer.start();
    }
    return s_timer.elapsed();
}

} // namespace

int SyncBarPosition(quint64 nDone, quint64 nTotal, int nFilesDone, int nFiles) {
    double dFraction = 0.0;
    if (nTotal > 0) {
        dFraction = static_cast<double>(nDone) / static_cast<double>(nTotal);
    } else if (nFiles > 0) {
        dFraction = static_cast<double>(nFilesDone) / static_cast<double>(nFiles);
    }
    // For example, 250 of 1000 bytes gives 25. The clamp keeps the bar at 100 if more bytes are
    // done than planned. With no bytes and no files the bar stays at 0.
    return std::clamp(static_cast<int>(dFraction * 100.0), 0, 100);
}

qint64 EstimateSecondsLeft(qint64 nElapsedMs, quint64 nDone, quint64 nTotal) {
    if (nElapsedMs < kEstimateAfterMs || nDone == 0 || nDone >= nTotal) {
        return -1;
    }
    // Assumes the rate so far holds: 100 of 400 bytes in 5000 ms leaves 15000 ms, or 15 s.
    const double dLeftMs = static_cast<double>(nElapsedMs) * static_cast<double>(nTotal - nDone) /
                           static_cast<double>(nDone);
    return static_cast<qint64>(std::ceil(dLeftMs / 1000.0));
}

QString TimeLeftText(qint64 nSeconds) {
    if (nSeconds < 60) {
        // A time under one second still shows as 1 s rather than 0.
        return App::FillArguments(App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 s")),
                                  {QString::number(std::max<qint64>(nSeconds, 1))});
    }
    // Rounds up: 61 s gives 2 min, and 3660 s gives 61 min, shown as "1 h 01 min".
    const qint64 nMinutes = (nSeconds + 59) / 60;
    if (nMinutes < 60) {
        return App::FillArguments(App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 min")),
                                  {QString::number(nMinutes)});
    }
    return App::FillArguments(
        App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 h %2 min")),
        {QString::number(nMinutes / 60), QString::number(nMinutes % 60).rightJustified(2, u'0')});
}

CSyncProgress::CSyncProgress(int nFilesToCopy, quint64 nBytesToWrite, FnClock fnClock)
    : m_nFiles(nFilesToCopy), m_nBytes(nBytesToWrite),
      m_fnClock(fnClock ? std::move(fnClock) : FnClock(SteadyMs)), m_nStartMs(m_fnClock()) {}

void CSyncProgress::ShowFolder(const QString& strName) {
    App::SetProgress(-1, strName);
}

void CSyncProgress::BeginFile(const QString& strName) {
    ++m_nFileNumber;
    m_strName = strName;
    m_nFileBytes = 0;
    Show(true);
}

void CSyncProgress::FileCopied(quint64 nCopied) {
    m_nFileBytes = nCopied;
    // Between rebuilds the bar moves under the old text.
    Show(m_fnClock() - m_nTextMs >= kTextIntervalMs);
}

void CSyncProgress::EndFile(quint64 nBytes) {
    m_nBytesDone += nBytes;
    // Clearing the file's bytes keeps them from being counted twice, since they are now in
    // m_nBytesDone.
    m_nFileBytes = 0;
}

void CSyncProgress::SetConverted(int nFinished, int nTotal) {
    m_nConverted = nFinished;
    m_nToConvert = nTotal;
}

void CSyncProgress::ShowConverting() {
    m_strText = App::FillArguments(
        App::LoadString(App::IDS_SYNC_CONVERTING),
        {m_strName, App::FormatCount(m_nConverted), App::FormatCount(m_nToConvert)});
    Show(false);
}

void CSyncProgress::Show(bool bNewText) {
    if (bNewText) {
        m_nTextMs = m_fnClock();
        m_strText = Text();
    }
    // The files before the current one count as done, which matters only when there are no bytes
    // to write.
    App::SetProgress(
        SyncBarPosition(m_nBytesDone + m_nFileBytes, m_nBytes, m_nFileNumber - 1, m_nFiles),
        m_strText);
}

QString CSyncProgress::Text() const {
    const quint64 nWritten = m_nBytesDone + m_nFileBytes;
    const QStringList arrArgs = {m_strName, App::FormatCount(m_nFileNumber),
                                 App::FormatCount(m_nFiles), App::FormatFileSize(nWritten),
                                 App::FormatFileSize(m_nBytes)};
    const qint64 nSecondsLeft = EstimateSecondsLeft(m_fnClock() - m_nStartMs, nWritten, m_nBytes);
    const QString strText =
        nSecondsLeft < 0 ? App::FillArguments(App::LoadString(App::IDS_SYNC_FILE_PROGRESS), arrArgs)
                         : App::FillArguments(App::LoadString(App::IDS_SYNC_PROGRESS_TIME_LEFT),
                                              arrArgs + QStringList{TimeLeftText(nSecondsLeft)});
    // The converted count is added only while the sync has files to convert.
    if (m_nToConvert == 0) {
        return strText;
    }
    return App::FillArguments(
        App::LoadString(App::IDS_SYNC_CONVERTED_PROGRESS),
        {strText, App::FormatCount(m_nConverted), App::FormatCount(m_nToConvert)});
}
