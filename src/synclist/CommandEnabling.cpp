#include "synclist/CommandEnabling.h"

#include "synclist/RowStore.h"

bool IsCommandEnabled(const CRowStore& store, unsigned id) {
    switch (id) {
    case App::ID_REMOVE:
    case App::ID_CUT:
    case App::ID_COPY:
    case App::ID_MOVE_UP:
    case App::ID_MOVE_DOWN:
    case App::ID_PLAY:
        return store.GetSelectedCount() > 0;
    case App::ID_PASTE:
        return !store.GetMoveBuffer().empty();
    case App::ID_PROPERTIES:
    case App::ID_OPEN_FILE_LOCATION: {
        const CAssocData* item = store.GetItem(store.GetCurrentRow());
        return item && item->IsFile();
    }
    case App::ID_RENAME: {
        const CAssocData* item = store.GetItem(store.GetCurrentRow());
        return item && item->IsFolder();
    }
    case App::ID_SELECT_MISSING_FILES:
        return store.GetMissingCount() > 0;
    case App::ID_CREATE_PLAYLIST:
    case App::ID_SYNC:
        return store.GetRowCount() > 0;
    case App::ID_NEW_FOLDER:
    case App::ID_ADD_FILES:
    case App::ID_ADD_FOLDER:
    case App::ID_SELECT_ALL:
    case App::ID_CHOOSE_COLUMNS:
    case App::ID_SIZE_ALL_COLUMNS_TO_FIT:
    case App::ID_RESET_COLUMNS_TO_DEFAULT:
        return true;
    default:
        return false;
    }
}
