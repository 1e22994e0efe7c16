#pragma once

#include <Qt>

#include <vector>

class CAssocData;
class CRowStore;
class QCollator;

// Sorting the rows of the file view by a column.
//
// Two rows compare unequal only when both are files with the same parent folder; every other
// pair is equal, and the sort is stable. So folders and their subtrees keep their order, every
// file stays under its folder at its level, and only the files of one folder change places
// among themselves. Files of one folder that a subfolder separates are sorted within their own
// run of neighbouring files.

// The comparison of two file items by column `id`: negative when item1 goes first in ascending
// order. Texts (name, title, artist, album, genre, year, comment, folder) compare by `collator`
// (the user's locale, case-sensitive), the size and the file times as unsigned numbers, track,
// length, bit rate, sample rate and channels as signed ones. 0 when either item is missing or
// not a file, and for an unknown id. The parent-folder rule is the sort's, by row.
int CompareItems(const CAssocData* item1, const CAssocData* item2, int id,
                 const QCollator& collator);

// The collator for the text columns: the user's locale, case-sensitive.
QCollator SortCollator();

// The new order of the store's rows after a stable sort by column `id`: element i is the row
// that goes to place i. n log n in the number of rows.
std::vector<int> SortedRowOrder(const CRowStore& store, int id, bool ascending);

// The sort order to give the header so that it draws the up arrow for an ascending sort and
// the down arrow for a descending one (Qt's header draws its down arrow for AscendingOrder).
Qt::SortOrder HeaderSortOrder(bool ascending);
