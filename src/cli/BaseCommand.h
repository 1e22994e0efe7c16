#pragma once

#include "app/Messages.h"
#include "persist/SyncListXml.h"

#include <QList>
#include <QString>

#include <cstdio>

// What the list commands of the command-line tool share: exit statuses, error lines, the
// message host, and loading a SyncList file with a reason for every failure.
namespace Cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// `text` with every control character written as "\xNN" (C1 controls as "\uNNNN"), so a name
// taken from a tag stays on one line and cannot send the terminal an escape sequence.
QString PrintableText(const QString& text);

// Writes `text` and a line feed to `stream` in UTF-8.
void PrintLine(std::FILE* stream, const QString& text);
// "corvalen-cli: " and `text`, on `err`.
void PrintError(std::FILE* err, const QString& text);

// Shows the program's messages on a stream (standard error): the text with its arguments
// filled in, trailing line breaks dropped, control characters escaped; the default answer.
// Registers itself for its lifetime.
class CStreamMessageHost : public App::CMessageHost {
public:
    explicit CStreamMessageHost(std::FILE* stream) : m_pStream(stream) {}

    App::EMessageAnswer OnShowMessage(unsigned nStringId, const QString& strText,
                                      App::EMessageIcon eIcon,
                                      App::EMessageButtons eButtons) override;

private:
    std::FILE* m_pStream;
    App::CMessageHostGuard m_guard{this};
};

// Reads the SyncList file at `path` into `store` (replacing its rows) in the busy state
// ("Loading..."). False after printing why on `err`: the file cannot be opened (or is not a
// regular file: a FIFO is refused, not waited on), or it is not a SyncList document (with the
// XML error and its line where there is one). `unreadable` receives the file rows whose file
// cannot be opened; they are in `store`, marked missing. `eDetails` says how much of each file
// is read (a sync needs no tags).
bool LoadListFile(const QString& path, CRowStore& store, std::FILE* err,
                  QList<tagUNREADABLE_FILE>& unreadable, EFileDetails eDetails = EFileDetails::All);

// What a command does with the rows whose file cannot be opened.
enum class EMissingRows {
    Kept,              // they stay in the list that is written back
    LeftOutOfPlaylist, // the playlist written does not list them
};
// Prints, for each of `unreadable`, what became of its row of the list at `listPath`, and why
// its file cannot be opened.
void ReportMissingFiles(std::FILE* err, const QString& listPath,
                        const QList<tagUNREADABLE_FILE>& unreadable, EMissingRows eWhat);

// The row's place in the tree: its ancestor folders' names and its own, joined by "/".
QString TreePath(const CRowStore& store, int row);

} // namespace Cli
