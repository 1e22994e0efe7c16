#include "sync/StaleFiles.h"

#include "platform/FileFacts.h"
#include "platform/FolderEntries.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/CaseFolding.h"

#include <QSet>

#include <algorithm>

namespace {

// The key under which two paths name the same file where names compare without regard to case
// and normalisation (CaselessNameKey).
QString PathKey(const QString& strPath) {
    return CaselessNameKey(strPath);
}

QSet<QString> PathKeys(const std::vector<QString>& arrPaths) {
    QSet<QString> setKeys;
    setKeys.reserve(static_cast<qsizetype>(arrPaths.size()));
    for (const QString& strPath : arrPaths) {
        setKeys.insert(PathKey(strPath));
    }
    return setKeys;
}

bool IsUnchanged(const tagMANIFEST_FILE& file, const Platform::tagFILE_FACTS& facts) {
    return facts.eKind == Platform::EFileKind::Regular && facts.nSize == file.nSize &&
           Platform::IsSameModificationTime(facts.modified, file.modified);
}

// The folders of the destination along the path of the file being looked at, each opened from
// the one above it without following a symbolic link. Files come in path order, so each folder
// is opened once and left once. When it removes, a folder that lost an entry is removed as it is
// left, if that emptied it and the sync does not write it.
class CFolderWalk {
public:
    // `pKeepFolders` null: nothing is removed.
    CFolderWalk(const Platform::CFolderHandle& root, const QSet<QString>* pKeepFolders)
        : m_root(root), m_pKeepFolders(pKeepFolders) {}
    ~CFolderWalk() { LeaveAll(); }
    CFolderWalk(const CFolderWalk&) = delete;
    CFolderWalk& operator=(const CFolderWalk&) = delete;

    // The folder that holds the last of `arrParts`; null when one of the folders before it is
    // not there or is not a folder (a symbolic link included).
    const Platform::CFolderHandle* FolderOf(const QStringList& arrParts) {
        const size_t nFolders = static_cast<size_t>(arrParts.size()) - 1;
        size_t nSame = 0;
        while (nSame < std::min(nFolders, m_arrOpen.size()) &&
               m_arrOpen[nSame].strName == arrParts[static_cast<qsizetype>(nSame)]) {
            ++nSame;
        }
        LeaveTo(nSame);
        while (m_arrOpen.size() < nFolders) {
            tagOPEN folder{arrParts[static_cast<qsizetype>(m_arrOpen.size())], {}, false};
            if (!folder.handle.OpenExistingSubfolder(Deepest(), folder.strName)) {
                return nullptr;
            }
            m_arrOpen.push_back(std::move(folder));
        }
        return &Deepest();
    }

    // The folder last returned by FolderOf lost an entry.
    void LostEntry() {
        if (!m_arrOpen.empty()) {
            m_arrOpen.back().bLostEntry = true;
        }
    }

    // Leaves every folder, removing those that this emptied.
    void LeaveAll() { LeaveTo(0); }

    int FoldersRemoved() const { return m_nFoldersRemoved; }

private:
    struct tagOPEN {
        QString strName;
        Platform::CFolderHandle handle;
        bool bLostEntry;
    };

    const Platform::CFolderHandle& Deepest() const {
        return m_arrOpen.empty() ? m_root : m_arrOpen.back().handle;
    }

    QString OpenPath() const {
        QString strPath;
        for (const tagOPEN& folder : m_arrOpen) {
            strPath += (strPath.isEmpty() ? QString() : u"/"_qs) + folder.strName;
        }
        return strPath;
    }

    // Leaves the folders deeper than `nDepth`, deepest first.
    void LeaveTo(size_t nDepth) {
        while (m_arrOpen.size() > nDepth) {
            const bool bRemove = m_pKeepFolders && m_arrOpen.back().bLostEntry &&
                                 !m_pKeepFolders->contains(PathKey(OpenPath()));
            const QString strName = m_arrOpen.back().strName;
            m_arrOpen.pop_back();
            // Fails, as it should, when anything is left in the folder.
            if (bRemove && Platform::RemoveEntry(Deepest(), strName, true)) {
                ++m_nFoldersRemoved;
                LostEntry();
            }
        }
    }

    const Platform::CFolderHandle& m_root;
    const QSet<QString>* m_pKeepFolders;
    std::vector<tagOPEN> m_arrOpen;
    int m_nFoldersRemoved = 0;
};

const tagMANIFEST_LIST* FindList(const tagSYNC_MANIFEST& manifest, const QString& strListName) {
    const auto it = std::find_if(
        manifest.arrLists.begin(), manifest.arrLists.end(),
        [&strListName](const tagMANIFEST_LIST& list) { return list.strListName == strListName; });
    return it == manifest.arrLists.end() ? nullptr : &*it;
}

} // namespace

void PlanStaleFiles(const Platform::CFolderHandle& root, const QString& strListName,
                    const std::vector<QString>& arrSyncPaths, bool bRemove, tagSTALE_PLAN* pStale) {
    *pStale = {};
    pStale->bRemove = bRemove;
    pStale->manifest = ReadSyncManifest(root);
    const tagMANIFEST_LIST* pOwn = FindList(pStale->manifest, strListName);
    if (!pOwn) {
        return;
    }
    // Most syncs write every file the record names: found by the exact paths, there is nothing
    // stale, and no path needs folding.
    const QSet<QString> setSyncPaths(arrSyncPaths.begin(), arrSyncPaths.end());
    if (std::all_of(pOwn->arrFiles.begin(), pOwn->arrFiles.end(),
                    [&setSyncPaths](const tagMANIFEST_FILE& file) {
                        return setSyncPaths.contains(file.strPath);
                    })) {
        return;
    }
    // What must stay: the sync's own paths, the other lists' files and the record itself.
    QSet<QString> setKeep = PathKeys(arrSyncPaths);
    setKeep.insert(PathKey(SyncManifestName()));
    for (const tagMANIFEST_LIST& list : pStale->manifest.arrLists) {
        if (&list != pOwn) {
            for (const tagMANIFEST_FILE& file : list.arrFiles) {
                setKeep.insert(PathKey(file.strPath));
            }
        }
    }
    std::vector<const tagMANIFEST_FILE*> arrCandidates;
    for (const tagMANIFEST_FILE& file : pOwn->arrFiles) {
        if (!setKeep.contains(PathKey(file.strPath))) {
            arrCandidates.push_back(&file);
        }
    }
    // Paths below one folder are neighbours in this order, so the walk opens each folder once.
    std::sort(arrCandidates.begin(), arrCandidates.end(),
              [](const tagMANIFEST_FILE* pA, const tagMANIFEST_FILE* pB) {
                  return pA->strPath < pB->strPath;
              });
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end(),
                                    [](const tagMANIFEST_FILE* pA, const tagMANIFEST_FILE* pB) {
                                        return pA->strPath == pB->strPath;
                                    }),
                        arrCandidates.end());

    CFolderWalk walk(root, nullptr);
    for (const tagMANIFEST_FILE* pFile : arrCandidates) {
        const QStringList arrParts = pFile->strPath.split(u'/');
        const Platform::CFolderHandle* pFolder = walk.FolderOf(arrParts);
        Platform::tagFILE_FACTS facts;
        // Gone, or behind a link: nothing of ours to remove.
        if (!pFolder || !Platform::ReadEntryFacts(*pFolder, arrParts.constLast(), &facts)) {
            continue;
        }
        if (IsUnchanged(*pFile, facts)) {
            pStale->arrStale.push_back(*pFile);
            pStale->nStaleBytes += pFile->nSize;
        } else {
            pStale->arrChanged.append(pFile->strPath);
        }
    }
}

void RemoveStaleFiles(const Platform::CFolderHandle& root, const tagSTALE_PLAN& stale,
                      const std::vector<QString>& arrSyncPaths, tagSTALE_RESULT* pResult) {
    *pResult = {};
    pResult->arrChanged = stale.arrChanged;
    const QSet<QString> setKeepFolders = PathKeys(arrSyncPaths);
    CFolderWalk walk(root, &setKeepFolders);
    for (const tagMANIFEST_FILE& file : stale.arrStale) {
        const QStringList arrParts = file.strPath.split(u'/');
        const Platform::CFolderHandle* pFolder = walk.FolderOf(arrParts);
        Platform::tagFILE_FACTS facts;
        if (!pFolder || !Platform::ReadEntryFacts(*pFolder, arrParts.constLast(), &facts)) {
            continue;
        }
        // The plan was made a while ago: the file is looked at once more.
        if (!IsUnchanged(file, facts)) {
            pResult->arrChanged.append(file.strPath);
            continue;
        }
        int nError = 0;
        if (!Platform::RemoveEntry(*pFolder, arrParts.constLast(), false, &nError)) {
            pResult->arrFailed.append(file.strPath + u" ("_qs +
                                      Platform::GetSystemErrorText(nError) + u')');
            pResult->arrNotRemoved.push_back(file);
            continue;
        }
        ++pResult->nRemoved;
        pResult->nBytesFreed += file.nSize;
        walk.LostEntry();
    }
    walk.LeaveAll();
    pResult->nFoldersRemoved = walk.FoldersRemoved();
}

tagSYNC_MANIFEST NextSyncManifest(const tagSTALE_PLAN& stale, const QString& strListName,
                                  std::vector<tagMANIFEST_FILE> arrWritten,
                                  const tagSTALE_RESULT& removal) {
    tagSYNC_MANIFEST manifest;
    for (const tagMANIFEST_LIST& list : stale.manifest.arrLists) {
        if (list.strListName != strListName) {
            manifest.arrLists.push_back(list);
        }
    }
    const std::vector<tagMANIFEST_FILE>& arrStillOurs =
        stale.bRemove ? removal.arrNotRemoved : stale.arrStale;
    arrWritten.insert(arrWritten.end(), arrStillOurs.begin(), arrStillOurs.end());
    manifest.arrLists.push_back({strListName, std::move(arrWritten)});
    return manifest;
}
