/*
 * Keeps the open destination folders as a stack ordered by strictly rising level, with the root
 * first at the lowest int. Enter drops every entry at the new row's level or deeper, then pushes
 * the new folder, so the order holds and lookups can bisect it. The mode sets whether Enter only
 * looks, makes folders, or also clears leftover copies. In that last mode the root is cleared in
 * the constructor.
 */
#include "sync/DestinationFolders.h"

#include "platform/CopyTemporary.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

// Above every row's level.
constexpr int kRootLevel = std::numeric_limits<int>::min();

} // namespace

CDestinationFolders::CDestinationFolders(Platform::CFolderHandle root, const QString& strRootPath,
                                         EMode eMode)
    : m_eMode(eMode) {
    if (m_eMode == EMode::MakeAndRemoveLeftovers) {
        Platform::RemoveLeftoverCopies(root);
    }
    m_arrOpen.push_back({kRootLevel, std::move(root), strRootPath});
}

size_t CDestinationFolders::FirstAtOrBelow(int nLevel) const {
    // Levels rise from the root to the last folder entered.
    const auto it =
        std::partition_point(m_arrOpen.begin() + 1, m_arrOpen.end(),
                             [nLevel](const tagFOLDER& folder) { return folder.nLevel < nLevel; });
    return static_cast<size_t>(it - m_arrOpen.begin());
}

const CDestinationFolders::tagFOLDER& CDestinationFolders::ParentOf(int nLevel) const {
    return m_arrOpen[FirstAtOrBelow(nLevel) - 1];
}

bool CDestinationFolders::Enter(int nLevel, const QString& strComponent, int* pnError,
                                bool bThere) {
    const size_t nFirst = FirstAtOrBelow(nLevel);
    const tagFOLDER& parent = m_arrOpen[nFirst - 1];
    // The path is built even when the parent has no handle in Look mode, so a chain of missing
    // folders still gets full paths.
    tagFOLDER folder{nLevel, {}, parent.strPath + strComponent + u'/'};
    if (m_eMode == EMode::Look) {
        // ENOENT stands in when the parent itself has no handle, since nothing was looked up.
        int nError = ENOENT;
        if (parent.handle.IsOpen()) {
            folder.handle.OpenExistingSubfolder(parent.handle, strComponent, &nError);
        }
        if (pnError && !folder.handle.IsOpen()) {
            *pnError = nError;
        }
    } else if (!(bThere && folder.handle.OpenExistingSubfolder(parent.handle, strComponent)) &&
               !folder.handle.OpenSubfolder(parent.handle, strComponent, pnError)) {
        // When a folder cannot be made or opened, the stack is left as it was, so later rows still
        // see the old folders.
        return false;
    }
    if (m_eMode == EMode::MakeAndRemoveLeftovers) {
        Platform::RemoveLeftoverCopies(folder.handle);
    }
    // `parent` points into the part kept by the erase and is not used after it, so the erase and
    // push_back moving elements does no harm.
    m_arrOpen.erase(m_arrOpen.begin() + static_cast<std::ptrdiff_t>(nFirst), m_arrOpen.end());
    m_arrOpen.push_back(std::move(folder));
    return true;
}
