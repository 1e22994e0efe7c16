/*
 * Enabling rules that read only the store's counts, move buffer and current row, so each answer is
 * a single query on `store`.
 */
#include "synclist/CommandEnabling.h"

#include "synclist/RowStore.h"

namespace CommandRules {

bool Always(const CRowStore&) {
    return true;
}

bool HasSelection(const CRowStore& store) {
    return store.GetSelectedCount() > 0;
}

bool HasSelectedFolder(const CRowStore& store) {
    return store.GetSelectedFolderCount() > 0;
}

bool HasMoveBuffer(const CRowStore& store) {
    return !store.GetMoveBuffer().empty();
}

bool IsCurrentFile(const CRowStore& store) {
    // A current row with no item gets null from GetItem, and the null check then makes the rule
    // false rather than dereferencing it.
    const CAssocData* item = store.GetItem(store.GetCurrentRow());
    return item && item->IsFile();
}

bool IsCurrentFolder(const CRowStore& store) {
    const CAssocData* item = store.GetItem(store.GetCurrentRow());
    return item && item->IsFolder();
}

bool HasMissingFiles(const CRowStore& store) {
    return store.GetMissingCount() > 0;
}

bool HasRows(const CRowStore& store) {
    return store.GetRowCount() > 0;
}

} // namespace CommandRules
