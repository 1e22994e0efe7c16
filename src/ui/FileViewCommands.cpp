// The commands of the file view: each one calls the row store or the engine and shows what
// they ask to be shown.
#include "ui/FileView.h"

#include "app/BusyState.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/AddFiles.h"
#include "synclist/CommandEnabling.h"
#include "synclist/RowStore.h"
#include "ui/Columns.h"
#include "ui/RowModel.h"
#include "ui/ViewCommands.h"

// Only ids outside this list return false; each listed id returns true whether it runs or not.
bool CFileView::OnCommand(unsigned id) {
    switch (id) {
    case App::ID_NEW_FOLDER:
    case App::ID_ADD_FILES:
    case App::ID_REMOVE:
    case App::ID_CUT:
    case App::ID_COPY:
    case App::ID_PASTE:
    case App::ID_MOVE_UP:
    case App::ID_MOVE_DOWN:
    case App::ID_PROPERTIES:
    case App::ID_PLAY:
    case App::ID_SYNC:
    case App::ID_RENAME:
    case App::ID_OPEN_FILE_LOCATION:
    case App::ID_SELECT_ALL:
    case App::ID_CREATE_PLAYLIST:
    case App::ID_CHOOSE_COLUMNS:
    case App::ID_SIZE_ALL_COLUMNS_TO_FIT:
    case App::ID_RESET_COLUMNS_TO_DEFAULT:
        break;
    default:
        return false;
    }
    // A listed command that the store reports as disabled is taken but does nothing.
    if (!IsCommandEnabled(m_store, id)) {
        return true;
    }
    // The Ui helpers get the view, the store, and callbacks that scroll to a row and repaint at
    // once.
    const Ui::tagVIEW_CONTEXT context{this, &m_store, [this](int row) { EnsureRowVisible(row); },
                                      [this] { RepaintNow(); }};
    switch (id) {
    case App::ID_NEW_FOLDER:
        NewFolder();
        break;
    case App::ID_ADD_FILES:
        AddFiles();
        break;
    case App::ID_REMOVE:
        RemoveSelection();
        break;
    case App::ID_CUT:
        CutOrCopy(true);
        break;
    case App::ID_COPY:
        CutOrCopy(false);
        break;
    case App::ID_PASTE:
        Paste();
        break;
    case App::ID_MOVE_UP:
    case App::ID_MOVE_DOWN:
        // The move calls report whether rows moved; the current row is scrolled into view only
        // then, but the view repaints in either case.
        if (id == App::ID_MOVE_UP ? m_store.MoveUp() : m_store.MoveDown()) {
            EnsureRowVisible(m_store.GetCurrentRow());
        }
        RepaintNow();
        break;
    case App::ID_PROPERTIES:
        Ui::ShowFileProperties(context);
        break;
    case App::ID_PLAY:
        Ui::PlaySelection(context);
        break;
    case App::ID_SYNC:
        Ui::RunSync(context);
        break;
    case App::ID_RENAME:
        Rename();
        break;
    case App::ID_OPEN_FILE_LOCATION:
        Ui::OpenFileLocation(context);
        break;
    case App::ID_SELECT_ALL:
        m_store.SelectAll();
        break;
    case App::ID_CREATE_PLAYLIST:
        Ui::CreatePlaylist(context);
        break;
    case App::ID_CHOOSE_COLUMNS:
        ChooseColumns();
        break;
    case App::ID_SIZE_ALL_COLUMNS_TO_FIT:
        SizeAllColumnsToFit();
        break;
    case App::ID_RESET_COLUMNS_TO_DEFAULT:
        // The stored layout follows at the next save.
        m_pColumns->ApplyDefaultLayout();
        break;
    default:
        break;
    }
    return true;
}

void CFileView::NewFolder() {
    const int row = m_store.NewFolder();
    // A negative row means no folder was made, so nothing is scrolled or edited.
    if (row < 0) {
        return;
    }
    EnsureRowVisible(row);
    // Opens the in-place editor on the new row's file name cell.
    edit(m_pModel->index(row, kColumnFileName));
    RepaintNow();
}

void CFileView::AddFiles() {
    // A pending cut is dropped before files are added, by emptying its move buffer.
    if (m_store.IsCutPending()) {
        m_store.EmptyMoveBuffer(true);
    }
    const QStringList paths =
        App::AskOpenFiles(App::Translate("MP3 Audio Files (*.mp3);;Playlist Files (*.m3u "
                                         "*.m3u8);;All Files (*)"),
                          true);
    if (!paths.isEmpty()) {
        // The chosen paths go in at the focused row.
        AddPathsAt(paths, m_store.GetFocusedRow());
    }
}

void CFileView::RemoveSelection() {
    App::BeginBusy(true, App::IDS_REMOVING, -1, false);
    // The store calls PumpBusyMessages back during the removal while the busy state is shown.
    m_store.RemoveSelectedRows(&App::PumpBusyMessages);
    App::EndBusy();
    RepaintNow();
}

void CFileView::CutOrCopy(bool cut) {
    App::BeginBusy(false, App::IDS_PLEASE_WAIT, -1, false);
    // Collecting the selection for cut or copy runs under the busy state; no repaint follows, as
    // the rows stay where they are.
    m_store.CollectSelection(cut);
    App::EndBusy();
}

void CFileView::Paste() {
    tagCOMMAND_MESSAGE message;
    App::BeginBusy(false, App::IDS_PLEASE_WAIT, -1, false);
    m_store.Paste(&message);
    App::EndBusy();
    // The repaint comes before any message box is shown.
    RepaintNow();
    // A paste refused during a pending cut shows a warning, any other nonzero string id an error,
    // and 0 shows nothing.
    if (message.nStringId == App::IDS_CANNOT_PASTE_IN_CUT) {
        App::ShowMessage(message.nStringId, App::EMessageIcon::Warning, App::EMessageButtons::Ok);
    } else if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId, App::EMessageIcon::Error, App::EMessageButtons::Ok);
    }
}

void CFileView::Rename() {
    const int row = m_store.GetRenameRow();
    // A negative row means no row can be renamed.
    if (row >= 0) {
        EnsureRowVisible(row);
        edit(m_pModel->index(row, kColumnFileName));
    }
}
