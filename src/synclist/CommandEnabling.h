#pragma once

#include "app/CommandIds.h"

class CRowStore;

// Whether command `id` (App::ID_*) is enabled for the rows, selection and move buffer of
// `store`: the one rule that every menu item, toolbar button and shortcut of the file view's
// commands shares. Ids that are not commands of the file view are never enabled.
bool IsCommandEnabled(const CRowStore& store, unsigned id);
