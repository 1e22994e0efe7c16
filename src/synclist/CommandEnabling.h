#pragma once

class CRowStore;

// The rules that enable the file view's commands: each answers from the rows, the selection and the
// move buffer of `store` alone, so that menu items, toolbar buttons and shortcuts agree and the
// rules are tested without widgets. The command table (ui/window/CommandTable.cpp) names the rule
// of each command.
namespace CommandRules {

// Enabled whatever the rows.
bool Always(const CRowStore& store);
// At least one row is selected.
bool HasSelection(const CRowStore& store);
// At least one folder row is selected.
bool HasSelectedFolder(const CRowStore& store);
// Cut or Copy filled the move buffer, and no paste has used up a Cut since.
bool HasMoveBuffer(const CRowStore& store);
// The current row (CRowStore::GetCurrentRow) is a file, or a folder.
bool IsCurrentFile(const CRowStore& store);
bool IsCurrentFolder(const CRowStore& store);
// A file row is marked missing.
bool HasMissingFiles(const CRowStore& store);
// The list has a row.
bool HasRows(const CRowStore& store);

} // namespace CommandRules
