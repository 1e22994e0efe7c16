#include "sync/StaleFiles.h"

#include "app/BusyState.h"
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

// The paths the sync writes, and whether a path of the destination is one of them: the same
// path, or one that differs only in letter case where the destination takes both names as the
// same entry (on FAT and exFAT they reach one file; on ext4 they are two).
class CSyncPaths {
public:
    CSyncPaths(const Platform::CFolderHandle& root, const std::vector<QString>& arrPaths)
        : m_root(root), m_setPaths(arrPaths.begin(), arrPaths.end()) {
        m_hashByKey.reserve(static_cast<qsizetype>(arrPaths.size()));
        for (const QString& strPath : arrPaths) {
            m_hashByKey.insert(PathKey(strPath), strPath);
        }
    }

    bool HasExactly(const QString& strPath) const { return m_setPaths.contains(strPath); }

    // Whether `strPath`, the entry `identity`, is one the sync writes.
    bool Holds(const QString& strPath, const Platform::tagFILE_IDENTITY& identity) const {
        if (m_setPaths.contains(strPath)) {
            return true;
        }
        const auto it = m_hashByKey.constFind(PathKey(strPath));
        Platform::tagFILE_IDENTITY written;
        return it != m_hashByKey.constEnd() && Platform::ReadEntryIdentity(m_root, *it, &written) &&
               written == identity;
    }

private:
    const Platform::CFolderHandle& m_root;
    QSet<QString> m_setPaths;
    QHash<QString, QString> m_hashByKey;
};

bool IsSource(const QSet<Platform::tagFILE_IDENTITY>& setSources,
              const Platform::CFolderHandle& folder, const QString& strName) {
    Platform::tagFILE_IDENTITY identity;
    return Platform::ReadEntryIdentity(folder, strName, &identity) && setSources.contains(identity);
}

// The folders of the destination along the path of the file being looked at, each opened from
// the one above it without following a symbolic link. Files come in path order, so each folder
// is opened once and left once. When it removes, a folder that lost an entry is removed as it is
// left, if that emptied it and the sync does not write it.
class CFolderWalk {
public:
    // `pKeepFolders` null: nothing is removed.
    CFolderWalk(const Platform::CFolderHandle& root, const CSyncPaths* pKeepFolders)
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
            Platform::tagFILE_IDENTITY identity;
            const bool bRemove =
                m_pKeepFolders && m_arrOpen.back().bLostEntry &&
                Platform::ReadEntryIdentity(m_arrOpen.back().handle, u"."_qs, &identity) &&
                !m_pKeepFolders->Holds(OpenPath(), identity);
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
    const CSyncPaths* m_pKeepFolders;
    std::vector<tagOPEN> m_arrOpen;
    int m_nFoldersRemoved = 0;
};

const tagMANIFEST_LIST* FindList(const tagSYNC_MANIFEST& manifest, const QString& strListPath) {
    const auto it = std::find_if(manifest.arrLists.begin(), manifest.arrLists.end(),
                                 [&strListPath](const tagMANIFEST_LIST& list) {
                                     return !list.bNameOnly && list.strListPath == strListPath;
                                 });
    return it == manifest.arrLists.end() ? nullptr : &*it;
}

QSet<Platform::tagFILE_IDENTITY> SourceIdentities(const std::vector<QString>& arrSourcePaths) {
    QSet<Platform::tagFILE_IDENTITY> setSources;
    for (const QString& strPath : arrSourcePaths) {
        Platform::tagFILE_IDENTITY identity;
        if (Platform::ReadFileIdentity(strPath, &identity)) {
            setSources.insert(identity);
        }
    }
    return setSources;
}

} // namespace

void ReadStaleRecord(const Platform::CFolderHandle& root, const QString& strListPath, bool bRemove,
                     bool bLocalTimes, tagSTALE_PLAN* pStale) {
    *pStale = {};
    pStale->bLocalTimes = bLocalTimes;
    EManifestState eState = EManifestState::None;
    pStale->manifest = ReadSyncManifest(root, &eState);
    pStale->bUnreadable = eState == EManifestState::Unreadable;
    // What is left of a record that cannot be read whole may not be all: nothing is removed.
    pStale->bRemove = bRemove && !pStale->bUnreadable;
    pStale->strListPath = strListPath;
    const tagMANIFEST_LIST* pOwn = FindList(pStale->manifest, strListPath);
    if (!pOwn) {
        return;
    }
    for (const tagMANIFEST_FILE& file : pOwn->arrFiles) {
        pStale->hashOwn.insert(file.strPath, file);
    }
}

void FindStaleFiles(const Platform::CFolderHandle& root, const std::vector<QString>& arrSyncPaths,
                    const std::vector<QString>& arrSourcePaths, tagSTALE_PLAN* pStale) {
    const tagMANIFEST_LIST* pOwn = FindList(pStale->manifest, pStale->strListPath);
    if (!pOwn) {
        return;
    }
    // Most syncs write every file the record names: found by the exact paths, there is nothing
    // stale, and no path needs folding.
    const CSyncPaths syncPaths(root, arrSyncPaths);
    if (std::all_of(pOwn->arrFiles.begin(), pOwn->arrFiles.end(),
                    [&syncPaths](const tagMANIFEST_FILE& file) {
                        return syncPaths.HasExactly(file.strPath);
                    })) {
        return;
    }
    // What must stay: the other lists' files and the record itself, in any letter case.
    QSet<QString> setKeep = {PathKey(SyncManifestName())};
    for (const tagMANIFEST_LIST& list : pStale->manifest.arrLists) {
        if (&list != pOwn) {
            for (const tagMANIFEST_FILE& file : list.arrFiles) {
                setKeep.insert(PathKey(file.strPath));
            }
        }
    }
    std::vector<const tagMANIFEST_FILE*> arrCandidates;
    for (const tagMANIFEST_FILE& file : pOwn->arrFiles) {
        if (!syncPaths.HasExactly(file.strPath) && !setKeep.contains(PathKey(file.strPath))) {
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
    if (arrCandidates.empty()) {
        return;
    }
    pStale->setSources = SourceIdentities(arrSourcePaths);

    CFolderWalk walk(root, nullptr);
    for (const tagMANIFEST_FILE* pFile : arrCandidates) {
        const QStringList arrParts = pFile->strPath.split(u'/');
        const Platform::CFolderHandle* pFolder = walk.FolderOf(arrParts);
        Platform::tagFILE_FACTS facts;
        Platform::tagFILE_IDENTITY identity;
        // Gone, or behind a link: nothing of ours to remove.
        if (!pFolder || !Platform::ReadEntryFacts(*pFolder, arrParts.constLast(), &facts) ||
            !Platform::ReadEntryIdentity(*pFolder, arrParts.constLast(), &identity)) {
            continue;
        }
        // A row's source is the user's song, not a copy of it; and a file the sync writes under
        // a name of other letter case is the same file on FAT. Neither stays in the record.
        if (pStale->setSources.contains(identity) || syncPaths.Holds(pFile->strPath, identity)) {
            continue;
        }
        if (IsAsRecorded(*pFile, facts, pStale->bLocalTimes)) {
            pStale->arrStale.push_back(*pFile);
            pStale->nStaleBytes += pFile->nSize;
        } else {
            pStale->arrChanged.append(pFile->strPath);
        }
    }
}

const tagMANIFEST_FILE* FindOwnFile(const tagSTALE_PLAN& stale, const QString& strPath) {
    const auto it = stale.hashOwn.constFind(strPath);
    return it == stale.hashOwn.constEnd() ? nullptr : &*it;
}

bool IsOwnUnchanged(const tagSTALE_PLAN& stale, const QString& strPath, quint64 nSize,
                    const Platform::tagFILE_TIME& modified) {
    const tagMANIFEST_FILE* pFile = FindOwnFile(stale, strPath);
    return pFile &&
           IsAsRecorded(*pFile, {Platform::EFileKind::Regular, nSize, modified}, stale.bLocalTimes);
}

void RemoveStaleFiles(const Platform::CFolderHandle& root, const tagSTALE_PLAN& stale,
                      const std::vector<QString>& arrSyncPaths, tagSTALE_RESULT* pResult) {
    *pResult = {};
    pResult->arrChanged = stale.arrChanged;
    const CSyncPaths keepFolders(root, arrSyncPaths);
    CFolderWalk walk(root, &keepFolders);
    for (size_t i = 0; i < stale.arrStale.size(); ++i) {
        const tagMANIFEST_FILE& file = stale.arrStale[i];
        if (App::PumpBusyMessages()) {
            pResult->bCancelled = true;
            pResult->arrNotRemoved.insert(pResult->arrNotRemoved.end(),
                                          stale.arrStale.begin() + static_cast<std::ptrdiff_t>(i),
                                          stale.arrStale.end());
            break;
        }
        const QStringList arrParts = file.strPath.split(u'/');
        const Platform::CFolderHandle* pFolder = walk.FolderOf(arrParts);
        Platform::tagFILE_FACTS facts;
        if (!pFolder || !Platform::ReadEntryFacts(*pFolder, arrParts.constLast(), &facts)) {
            continue;
        }
        // The plan was made a while ago: the file is looked at once more.
        if (!IsAsRecorded(file, facts, stale.bLocalTimes)) {
            pResult->arrChanged.append(file.strPath);
            continue;
        }
        if (IsSource(stale.setSources, *pFolder, arrParts.constLast())) {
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
        pResult->arrRemoved.append(file.strPath);
        walk.LostEntry();
    }
    walk.LeaveAll();
    pResult->nFoldersRemoved = walk.FoldersRemoved();
}

tagSYNC_MANIFEST NextSyncManifest(const tagSTALE_PLAN& stale, const QString& strListPath,
                                  const QString& strListName,
                                  std::vector<tagMANIFEST_FILE> arrWritten,
                                  const std::vector<tagMANIFEST_FILE>& arrStillOurs) {
    tagSYNC_MANIFEST manifest;
    for (const tagMANIFEST_LIST& list : stale.manifest.arrLists) {
        if (list.bNameOnly || list.strListPath != strListPath) {
            manifest.arrLists.push_back(list);
        }
    }
    arrWritten.insert(arrWritten.end(), arrStillOurs.begin(), arrStillOurs.end());
    manifest.arrLists.push_back({strListName, std::move(arrWritten), strListPath});
    return manifest;
}
