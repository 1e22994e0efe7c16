// The commands of the file view: each one calls the row store or the engine and shows what
// they ask to be shown.
#include "ui/fileview/FileView.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/AddFiles.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/DialogCommands.h"
#include "ui/fileview/RowModel.h"
#include "ui/window/CommandTable.h"
#include "ui/window/UndoCommands.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace {

// Every audio format read first, so that a mixed folder shows all its songs; then each format
// alone, the playlists and every file.
QString AddFilesFilter() {
    // Each entry of kAudioExtensions gets a '*' in front, and the results are joined with spaces
    // into the %1 of the first filter, so that one filter covers every audio format.
    QStringList patterns;
    for (const QStringView extension : kAudioExtensions) {
        patterns.append(u'*' + extension.toString());
    }
    return QCoreApplication::translate(
               "Corvalen", "Audio Files (%1);;MP3 Audio Files (*.mp3);;FLAC Audio Files "
                           "(*.flac);;"
                           "Ogg Audio Files (*.ogg *.oga *.opus);;MPEG-4 Audio Files (*.m4a "
                           "*.m4b);;Playlist Files (*.m3u *.m3u8);;All Files (*)")
        .arg(patterns.join(u' '));
}

} // namespace

// Returns false only when no command has this id or its command has no view handler, which leaves
// the id to other handlers. A command whose rows rule refuses still returns true, so nothing else
// runs it.
bool CFileView::OnCommand(unsigned id) {
    const Ui::tagCOMMAND* command = Ui::CCommandTable::Find(id);
    if (!command || !command->fnView) {
        return false;
    }
    // Hidden rows count as selected exactly when their collapsed folder is.
    NormalizeHiddenSelection();
    // The rule is checked after normalizing, so it sees the hidden rows selected with their
    // collapsed folders.
    if (!command->fnRowsRule(m_store)) {
        return true;
    }
    // The handler gets the view, the store, callbacks that scroll a row into view and repaint at
    // once, and the list path.
    const Ui::tagVIEW_CONTEXT context{this, &m_store, [this](int row) { EnsureRowVisible(row); },
                                      [this] { RepaintNow(); }, m_strListPath};
    command->fnView(*this, context);
    // Normalizing again brings the hidden rows' selection back in line after whatever the handler
    // changed.
    NormalizeHiddenSelection();
    return true;
}

// Takes ownership of `command`. The stack keeps it, or it is deleted here, so the caller must not
// use it after the call.
void CFileView::Record(QUndoCommand* command) {
    if (m_pUndoStack) {
        m_pUndoStack->push(command);
    } else {
        delete command;
    }
}

std::vector<int> CFileView::SelectedRows() const {
    std::vector<int> rows;
    // Rows are scanned from the top, so the result is ascending; the selected count only sizes the
    // reserve.
    rows.reserve(static_cast<size_t>(m_store.GetSelectedCount()));
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        if (m_store.IsRowSelected(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The current row's subtree span and its first item are taken before the move. The item is then
// found again from row 0 to get the new start. For example, a folder at rows 4..6 moved up to row
// 2 gives before {4,5,6} and after {2,3,4}.
void CFileView::MoveRows(bool up) {
    // The subtree that moves, found again after the move by its first item.
    const int from = m_store.GetCurrentRow();
    const int end = m_store.GetSubtreeEnd(from);
    const CAssocData* item = m_store.GetItem(from);
    if (up ? m_store.MoveUp() : m_store.MoveDown()) {
        int to = 0;
        while (m_store.GetItem(to) != item) {
            ++to;
        }
        std::vector<int> before(static_cast<size_t>(end - from + 1));
        std::vector<int> after(before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            before[i] = from + static_cast<int>(i);
            after[i] = to + static_cast<int>(i);
        }
        // A move that left the subtree where it was records no undo step.
        if (from != to) {
            Record(
                CRowsUndoCommand::Moved(m_store,
                                        up ? QCoreApplication::translate("Corvalen", "Move Up")
                                           : QCoreApplication::translate("Corvalen", "Move Down"),
                                        std::move(before), std::move(after), {}));
        }
        EnsureRowVisible(m_store.GetCurrentRow());
    }
    RepaintNow();
}

void CFileView::NewFolder() {
    const int row = m_store.NewFolder();
    // A negative row means no folder was made, so nothing is recorded or edited.
    if (row < 0) {
        return;
    }
    Record(CRowsUndoCommand::Inserted(
        m_store, QCoreApplication::translate("Corvalen", "New Folder"), {row}));
    EnsureRowVisible(row);
    // The name editor opens at once on the new folder's file-name column. closeEditor may use the
    // edit fields kept in the header.
    edit(m_pModel->index(row, kColumnFileName));
    RepaintNow();
}

void CFileView::AddFiles() {
    // A pending Cut is dropped before the dialog, so its rows are no longer marked for moving.
    if (m_store.IsCutPending()) {
        m_store.EmptyMoveBuffer(true);
    }
    const QStringList paths = App::AskOpenFiles(AddFilesFilter(), true);
    if (!paths.isEmpty()) {
        AddPathsAt(paths, m_store.GetFocusedRow());
    }
}

void CFileView::AddFolder() {
    if (m_store.IsCutPending()) {
        m_store.EmptyMoveBuffer(true);
    }
    const QString folder = App::AskFolder(QCoreApplication::translate("Corvalen", "Add Folder"));
    if (!folder.isEmpty()) {
        AddPathsAt({folder}, m_store.GetFocusedRow());
    }
}

void CFileView::RemoveSelection(bool foldersOnly) {
    App::CBusyScope busy(true, App::IDS_REMOVING, -1, false);
    // A Remove cancelled part-way is recorded for the rows it did remove.
    CRowStore::tagREMOVED_ROWS removed;
    if (foldersOnly) {
        m_store.RemoveSelectedFolders(&App::PumpBusyMessages, &removed);
    } else {
        m_store.RemoveSelectedRows(&App::PumpBusyMessages, &removed);
    }
    busy.End();
    // Nothing is recorded when no row was removed, for example when the remove was cancelled
    // before its first row.
    if (!removed.arrRows.empty()) {
        const QString text =
            foldersOnly ? QCoreApplication::translate("Corvalen", "Remove Folder, Keep Contents")
                        : QCoreApplication::translate("Corvalen", "Remove");
        Record(CRowsUndoCommand::Removed(m_store, text, std::move(removed)));
    }
    RepaintNow();
}

void CFileView::CutOrCopy(bool cut) {
    const App::CBusyScope busy(false, App::IDS_PLEASE_WAIT, -1, false);
    m_store.CollectSelection(cut);
}

void CFileView::Paste() {
    tagCOMMAND_MESSAGE message;
    App::CBusyScope busy(false, App::IDS_PLEASE_WAIT, -1, false);
    PasteAndRecord(m_store.GetCurrentRow(), false, QCoreApplication::translate("Corvalen", "Paste"),
                   &message);
    busy.End();
    RepaintNow();
    // The cannot-paste-into-cut id shows as a warning, any other nonzero id as an error, and zero
    // shows nothing.
    if (message.nStringId == App::IDS_CANNOT_PASTE_IN_CUT) {
        App::ShowMessage(message.nStringId, App::EMessageIcon::Warning, App::EMessageButtons::Ok);
    } else if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId, App::EMessageIcon::Error, App::EMessageButtons::Ok);
    }
}

void CFileView::SelectMissingFiles() {
    const int row = m_store.SelectMissingFiles();
    // A negative row means no file is missing, so nothing scrolls.
    if (row >= 0) {
        EnsureRowVisible(row);
    }
}

void CFileView::Rename() {
    const int row = m_store.GetRenameRow();
    if (row >= 0) {
        EnsureRowVisible(row);
        edit(m_pModel->index(row, kColumnFileName));
    }
}

void CFileView::PasteAndRecord(int row, bool fromDrop, const QString& text,
                               tagCOMMAND_MESSAGE* message) {
    // The cut state and the row count are read before pasting, since the paste changes both.
    const bool cut = m_store.IsCutPending();
    const int count = m_store.GetRowCount();
    // A Cut's rows, in the order the buffer holds them, which is the order of the rows.
    std::vector<int> before;
    std::vector<int> levels;
    if (cut) {
        for (const CRowStore::tagITEM_MOVE_DATA& record : m_store.GetMoveBuffer()) {
            before.push_back(record.nRow);
            // Each cut row's indent is kept so that the Moved step can put the rows back at their
            // old levels.
            levels.push_back(m_store.GetRowIndent(record.nRow));
        }
    }
    const bool complete = m_store.PasteMoveBuffer(row, fromDrop, message);
    // Pasting leaves exactly the pasted rows selected. A copy that stopped part-way is
    // recorded for the copies it made.
    if (cut && complete) {
        Record(CRowsUndoCommand::Moved(m_store, text, std::move(before), SelectedRows(),
                                       std::move(levels)));
    } else if (!cut && m_store.GetRowCount() > count) {
        Record(CRowsUndoCommand::Inserted(m_store, text, SelectedRows()));
    }
}
