#pragma once

#include <QString>

#include <functional>

class CRowStore;
class QWidget;

// The file view's commands that open a dialog or hand files to another program: Properties,
// Play, Open file location, Sync and Create Playlist. The view calls them with what they need
// of it; each acts on the row store and shows its own messages.
namespace Ui {

struct tagVIEW_CONTEXT {
    // Owner of the dialogs.
    QWidget* pParent = nullptr;
    CRowStore* pStore = nullptr;
    // Scroll a row into view, and repaint the view and the window at once (used by the sync).
    std::function<void(int)> fnEnsureRowVisible;
    std::function<void()> fnRepaintNow;
    // The list's file (CFileView::SetListPath).
    QString strListPath;
};

// Properties: the Properties dialog of the current row's file; nothing for a folder row.
void ShowFileProperties(const tagVIEW_CONTEXT&);
// Play: the files that the selection covers (a selected folder's files in list order, nested
// folders included); one file is opened with the user's associated application, several
// through the temporary playlist.
void PlaySelection(const tagVIEW_CONTEXT&);
// Open file location: the file manager shows the current row's file selected.
void OpenFileLocation(const tagVIEW_CONTEXT&);
// Sync: validates the list, asks for the destination and the options in the Sync dialog (with
// the plan's figures), remembers them for the list, and copies the list there; the row being
// copied is scrolled into view and painted at most every 50 ms (CRowShowThrottle). The message
// tells how it ended; the rows it is about are selected (the missing files it skipped, the rows
// that failed it).
void RunSync(const tagVIEW_CONTEXT&);
// Create Playlist: asks for a playlist file and its encoding and writes every file row to it.
void CreatePlaylist(const tagVIEW_CONTEXT&);

} // namespace Ui
