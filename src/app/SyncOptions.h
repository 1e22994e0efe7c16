#pragma once

#include "convert/ConvertSettings.h"

#include <QString>

// The choices a user makes for one sync, the same in the window and in the command-line tool;
// the window keeps them in its settings and offers them in its Sync dialog.
struct tagSYNC_OPTIONS {
    // Names are written so that FAT32, exFAT and NTFS can hold them, and two names count as
    // the same when those file systems would take them as one (see DestinationComponent).
    // Off: names are written as the list holds them, apart from the rule that keeps every name
    // one path component.
    bool bPortableNames = true;
    // Every file is copied again, even when the destination already holds it unchanged.
    bool bCopyAll = false;
    // After the files, a playlist goes into each folder that directly holds files, and one of
    // every file into the destination itself (see DestinationPlaylists.h).
    bool bWritePlaylists = false;
    // The list's file; empty for a list without one (the window's default list). The playlist
    // at the destination's root is named after it.
    QString strListPath = {};
    // The files that an earlier sync of the list put into the destination and that the list no
    // longer holds are removed, when they are there unchanged (see StaleFiles.h).
    bool bRemoveStale = false;
    // A file whose source is missing is left out and named in the result, instead of stopping
    // the sync.
    bool bSkipMissing = false;
    // What the files become on the way to the destination, and which formats are copied as
    // they are (see ConvertedName.h); the default converts nothing.
    Convert::tagCONVERT_SETTINGS convert = {};
    // Names are written in 7-bit ASCII (AsciiName), for players that read nothing else; names
    // that become the same are found by the check before the sync, as other duplicates are.
    bool bAsciiNames = false;
    // The name of the folder image written into each destination folder that holds files
    // ("cover.jpg"); empty: no folder images (see FolderImages.h).
    QString strCoverFile = {};
    // The largest width and height of a folder image in pixels: a larger picture is scaled
    // down, a smaller one kept. 0 keeps every size.
    int nCoverSize = 0;
    // After every sync each destination folder lists its entries in the list's order, for
    // players that play a folder in the order of its directory entries (see PlayOrder.h).
    bool bKeepPlayOrder = false;
};
