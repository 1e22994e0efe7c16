/*
 * Decides per command id whether it is enabled, making the same tests of selection, move buffer,
 * current row and row count that the CommandRules functions make. Ids outside the switch fall to
 * the default and are disabled.
 */
#include "synclist/CommandIds.h"

#include "synclist/RowStore.h"

bool IsCommandEnabled(const CRowStore& store, unsigned id) {
    switch (id) {
    case ID_EDIT_REMOVE:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_MOVEUP:
    case ID_EDIT_MOVEDOWN:
    case ID_FILE_PLAY:
        return store.GetSelectedCount() > 0;
    case ID_EDIT_PASTE:
        return !store.GetMoveBuffer().empty();
    case ID_FILE_PROPERTIES:
    // Both need a file's path, so only a current row holding a file item enables them; a folder or
    // no item disables them.
    case ID_FILE_OPENLOCATION: {
        const CAssocData* item = store.GetItem(store.GetCurrentRow());
        return item && item->IsFile();
    }
    case ID_EDIT_RENAME: {
        const CAssocData* item = store.GetItem(store.GetCurrentRow());
        return item && item->IsFolder();
    }
    case ID_FILE_CREATEPLAYLIST:
    case ID_FILE_SYNC:
        return store.GetRowCount() > 0;
    case ID_EDIT_NEWFOLDER:
    case ID_EDIT_ADDFILES:
    case ID_EDIT_SELECTALL:
    case ID_COLUMNS_CHOOSE:
    case ID_COLUMNS_SIZETOFIT:
    case ID_COLUMNS_RESET:
        return true;
    // Any unlisted id, including every id not defined in CommandIds.h, lands here and stays
    // disabled.
    default:
        return false;
    }
}
