#pragma once

#include "platform/FolderHandle.h"

#include <QString>

#include <vector>

// The destination's folders that are open along the path of the row being synced: the root,
// then the folder rows that later rows may go into. Rows come in list order, so this follows
// the rule of ComputeParentRows: a folder row closes every open folder at its level or deeper,
// and a row goes into the deepest open folder of a smaller level. At most one folder per level
// is open, so a sync holds as many descriptors as the list is deep, however long it is.
class CDestinationFolders {
public:
    // What entering a folder row does.
    enum class EMode {
        Look,                  // opens the folder when it is there, never makes one (the plan)
        Make,                  // makes or opens it (the copy)
        MakeAndRemoveLeftovers // the same, and removes what killed copies left in it
    };

    struct tagFOLDER {
        int nLevel;
        // Not open in Look mode where the folder is not there (yet).
        Platform::CFolderHandle handle;
        QString strPath; // the full path as the user sees it, ending in "/"
    };

    // Starts at the open `root`, whose path `strRootPath` ends in "/". With
    // MakeAndRemoveLeftovers the root and every folder entered later lose the temporary files a
    // killed copy left in them (RemoveLeftoverCopies).
    CDestinationFolders(Platform::CFolderHandle root, const QString& strRootPath, EMode eMode);

    const tagFOLDER& Root() const { return m_arrOpen.front(); }
    // The folder entered last (the root before any).
    const tagFOLDER& Deepest() const { return m_arrOpen.back(); }
    // The folder that a row at `nLevel` goes into.
    const tagFOLDER& ParentOf(int nLevel) const;
    // Makes or opens the directory `strComponent` (one path component) of a folder row at
    // `nLevel` inside its parent, without following a symbolic link, and keeps it for the rows
    // below. False with the error number in `pnError` (see OpenSubfolder). In Look mode it
    // makes nothing and never fails: a folder that is not there, or not a folder, or inside a
    // parent that is not there, is kept without a handle, and why goes to `pnError` (see
    // OpenExistingSubfolder; ENOENT inside a parent that is not there). `bThere` says the
    // folder was there when it was looked for, so it is opened before it would be made.
    bool Enter(int nLevel, const QString& strComponent, int* pnError, bool bThere = false);

private:
    // The index of the first open folder at `nLevel` or deeper (never the root's 0).
    size_t FirstAtOrBelow(int nLevel) const;

    std::vector<tagFOLDER> m_arrOpen;
    EMode m_eMode;
};
