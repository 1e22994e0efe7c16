#pragma once

#include "platform/FileFacts.h"

class CFileAssocData;

// Where a sync takes each source file's existence, size and modification time from.
enum class ESourceFacts {
    // One stat per source when the list is checked and one when the plan is made: the window's
    // list may have been read long before, and the Sync dialog stands between the two.
    Read,
    // The rows' items, whose facts the caller read with one stat per file just before
    // (corvalen-cli reads the list for the sync and refuses it when a file is missing): a
    // missing item is a missing source, and nothing is stat'ed again.
    FromItems,
};

// The facts an item read from its file: a regular file of its size and modification time.
Platform::tagFILE_FACTS SourceFactsOfItem(const CFileAssocData& item);
