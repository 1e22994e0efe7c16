#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What the status bar (or the terminal's bar) shows while a sync copies: the bar follows the
// bytes of the whole sync, not of the file being copied, and the text names the file with its
// number, the bytes written so far and, once it can be estimated, the time left.

// The bar's position, 0 to 100, for `nDone` of `nTotal` bytes; with no bytes to write (only
// empty files), for `nFilesDone` of `nFiles` files.
int SyncBarPosition(quint64 nDone, quint64 nTotal, int nFilesDone, int nFiles);

// The seconds the rest of the bytes will take at the rate of the first `nDone` in `nElapsedMs`;
// -1 while that says too little: in the first three seconds, before the first bytes, and at the
// end.
qint64 EstimateSecondsLeft(qint64 nElapsedMs, quint64 nDone, quint64 nTotal);

// "12 s", "4 min", "1 h 05 min": the seconds left, rounded up to whole minutes past a minute.
QString TimeLeftText(qint64 nSeconds);

// The progress of one sync, shown through the busy state (App::SetProgress).
class CSyncProgress {
public:
    // Milliseconds since some fixed moment; a test gives its own clock.
    using FnClock = std::function<qint64()>;

    CSyncProgress(int nFilesToCopy, quint64 nBytesToWrite, FnClock fnClock = {});

    // The text names folder `strName`; the bar stays.
    void ShowFolder(const QString& strName);
    // The copy of file `strName` begins.
    void BeginFile(const QString& strName);
    // `nCopied` bytes of the current file are copied: the bar moves, and the text (bytes
    // written, time left) follows at most once a second.
    void FileCopied(quint64 nCopied);
    // The current file was copied whole, `nBytes` long.
    void EndFile(quint64 nBytes);
    // Of the `nTotal` files the sync converts, `nFinished` are converted: the text says so
    // from the next file on.
    void SetConverted(int nFinished, int nTotal);
    // The current file waits for its conversion: the text says so, the bar stays.
    void ShowConverting();

private:
    void Show(bool bNewText);
    QString Text() const;

    int m_nFiles;
    quint64 m_nBytes;
    FnClock m_fnClock;
    qint64 m_nStartMs;
    qint64 m_nTextMs = 0;
    int m_nFileNumber = 0;
    quint64 m_nBytesDone = 0; // of the files copied whole
    quint64 m_nFileBytes = 0; // of the current file
    QString m_strName;
    QString m_strText;
    int m_nConverted = 0;
    int m_nToConvert = 0;
};
