#pragma once

#include <QString>
#include <QtGlobal>

class CRowStore;
class CRowVisibility;

// What the status bar says about the list when idle: how many files, their size and playing
// time, and the same for the selected files.
struct tagLIST_TOTALS {
    struct tagFIGURES {
        qint64 nFiles = 0;
        quint64 nBytes = 0;
        qint64 nSeconds = 0;
    };
    tagFIGURES all;
    tagFIGURES selected;
    // The files the filter lets through; only counted while a filter is set (bFiltering).
    tagFIGURES shown;
    bool bFiltering = false;
    // Whether any row is selected (a selected folder may hold no file).
    bool bSelection = false;
    int nMissing = 0;
};

// One pass over the rows. A file counts as selected when its row is, or when it lies inside a
// selected folder that `visibility` (when given) shows collapsed: the commands take it along.
// While `visibility` filters, the files it lets through count as shown.
tagLIST_TOTALS CountListTotals(const CRowStore& store, const CRowVisibility* visibility);

// "10,000 files, 40.1 GB, 712:03:10", or with a selection "12 of 10,000 files selected,
// 48.2 MB, 52:10"; while a filter is set, "12 of 10,000 files shown, 48.2 MB, 52:10" with the
// figures of the shown files, or after a selection's figures "—  12 of 10,000 files shown";
// the missing files' count follows when there are any. Counts are grouped and
// sizes written with the separators of the user's locale ("10.000 files, 40,1 GB" in German).
QString ListTotalsText(const tagLIST_TOTALS& totals);
// A size in the Size column's units (Bytes, KB, MB, and GB for the larger totals), one decimal,
// with the user's decimal separator and never grouped.
QString TotalSizeText(quint64 bytes);
// A playing time as the Length column shows it, minutes:seconds, with hours in front from one
// hour on.
QString TotalLengthText(qint64 seconds);
