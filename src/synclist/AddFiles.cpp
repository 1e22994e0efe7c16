#include "synclist/AddFiles.h"

#include "app/BusyState.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"
#include "platform/UndecodableName.h"
#include "synclist/AddFilesSequence.h"
#include "synclist/FolderWalk.h"
#include "synclist/RowStore.h"
#include "tags/AudioFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A level one deeper than `level`, within the store's range.
int ChildLevel(int level) {
    return std::clamp(level + 1, 0, kMaxRowLevel);
}

// Adds the audio files under `folder` by `target`, together and in path order, pumping and
// stepping once per file as for the paths given; false when a cancel stopped it.
bool AddFolderFiles(CFileAdder& adder, int target, const QString& folder) {
    const tagFOLDER_FILES found = WalkAudioFiles(folder, &App::PumpBusyMessages);
    for (const tagADD_FAILURE& failure : found.arrFailed) {
        adder.AddFailure(failure);
    }
    if (found.bCancelled) {
        return false;
    }
    EAddPlace place = EAddPlace::AtTarget;
    for (const QString& file : found.arrFiles) {
        if (App::PumpBusyMessages()) {
            return false;
        }
        App::StepProgress();
        if (adder.AddFileRow(target, file, place)) {
            place = EAddPlace::AfterLast;
        }
    }
    return true;
}

} // namespace

QString UndecodableNameReason(const QString& path, const QString& reason) {
    return Platform::NamesUndecodableEntry(path) ? App::LoadString(App::IDS_NAME_NOT_UTF8) : reason;
}

int ClassifyPath(const QString& path) {
    if (path.isNull()) {
        return kPathOther;
    }
    if (path.endsWith(u'/') || QFileInfo(path).isDir()) {
        return kPathDirectory;
    }
    return ClassifyName(path);
}

int ClassifyName(QStringView path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) {
        return kPathOther;
    }
    const QStringView extension = path.sliced(dot);
    const auto is = [&](QStringView known) {
        return extension.compare(known, Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(kAudioExtensions.begin(), kAudioExtensions.end(), is)) {
        return kPathAudio;
    }
    if (is(u".m3u")) {
        return kPathM3u;
    }
    if (is(u".m3u8")) {
        return kPathM3u8;
    }
    if (is(u".lst")) {
        return kPathLst;
    }
    return kPathOther;
}

tagADD_OPTIONS ReadAddOptions() {
    const App::CSettingsSection settings;
    tagADD_OPTIONS options;
    options.bCreateArtistFolder =
        settings.value(QString::fromLatin1(App::Settings::kCreateArtistFolder), 0).toInt() != 0;
    options.bCreateAlbumFolder =
        settings.value(QString::fromLatin1(App::Settings::kCreateAlbumFolder), 0).toInt() != 0;
    return options;
}

void WriteAddOptions(const tagADD_OPTIONS& options) {
    App::CSettingsSection settings;
    settings.setValue(QString::fromLatin1(App::Settings::kCreateArtistFolder),
                      options.bCreateArtistFolder ? 1 : 0);
    settings.setValue(QString::fromLatin1(App::Settings::kCreateAlbumFolder),
                      options.bCreateAlbumFolder ? 1 : 0);
}

CFileAdder::CFileAdder(CRowStore& store, const tagADD_OPTIONS& options)
    : m_store(store), m_options(options) {}

CFileAdder::~CFileAdder() {
    Commit();
}

CAddSequence& CFileAdder::Sequence() {
    if (!m_pSequence) {
        m_pSequence = std::make_unique<CAddSequence>(m_store, m_options.bCreateArtistFolder);
    }
    return *m_pSequence;
}

int CFileAdder::InsertFolderRow(int pos, const QString& name, int level) {
    const int tag = static_cast<int>(m_arrPending.size());
    m_arrPending.push_back(std::make_unique<CFolderAssocData>(name));
    return Sequence().InsertRow(pos, level, true, name, tag);
}

bool CFileAdder::AddFileRow(int target, const QString& path, EAddPlace place) {
    // The file's name as the file manager shows it.
    App::SetProgress(-1, path.sliced(path.lastIndexOf(u'/') + 1));
    // One open gives both the metadata and, when it fails, the reason.
    QString error;
    const std::unique_ptr<Tags::CAudioFile> reader = Tags::OpenAudioFile(path, &error);
    auto item = std::make_unique<CFileAssocData>();
    if (!item->ReadFileInfo(*reader)) {
        m_arrFailed.append({path, UndecodableNameReason(path, error)});
        return false;
    }
    AddFileItem(target, std::move(item), place);
    return true;
}

void CFileAdder::AddFileItem(int target, std::unique_ptr<CFileAssocData> item, EAddPlace place) {
    CAddSequence& rows = Sequence();
    int parent = -1;
    int pos = -1;
    int level = 0;
    if (m_options.bCreateArtistFolder) {
        const QString artist =
            item->m_strArtist.isEmpty() ? kUnknownArtistFolder.toString() : item->m_strArtist;
        parent = rows.FindFolderByName(0, -1, artist);
        if (parent < 0) {
            parent = InsertFolderRow(-1, artist, 0);
        }
        const int artistEnd = rows.GetSubtreeEnd(parent);
        pos = artistEnd + 1;
        if (m_options.bCreateAlbumFolder && !item->m_strArtist.isEmpty() &&
            !item->m_strAlbum.isEmpty()) {
            int album = rows.FindFolderByName(parent + 1, artistEnd, item->m_strAlbum);
            if (album < 0) {
                album = InsertFolderRow(artistEnd + 1, item->m_strAlbum,
                                        ChildLevel(rows.GetRowIndent(parent)));
            }
            pos = rows.GetSubtreeEnd(album) + 1;
            parent = album;
        }
        level = ChildLevel(rows.GetRowIndent(parent));
    } else if (place == EAddPlace::AfterLast && m_nLastRow >= 0) {
        pos = m_nLastRow + 1;
        level = m_nLastLevel;
    } else if (target != -1) {
        // Into the target folder as its first child, or just before the target file.
        parent = rows.GetFolderRow(target, false);
        pos = parent == target ? parent + 1 : target;
        level = parent >= 0 ? ChildLevel(rows.GetRowIndent(parent)) : 0;
    }
    const int tag = static_cast<int>(m_arrPending.size());
    m_arrPending.push_back(std::move(item));
    m_nLastRow = rows.InsertRow(pos, level, false, QString(), tag);
    m_nLastLevel = level;
    m_nFocusTag = tag;
    ++m_nAdded;
}

void CFileAdder::Commit() {
    if (!m_pSequence) {
        return;
    }
    std::vector<CRowStore::tagROW_INSERT> batch;
    batch.reserve(m_arrPending.size());
    int storeRowsPassed = 0;
    m_pSequence->ForEachRow([&](int storeRow, int tag, int level) {
        if (storeRow >= 0) {
            ++storeRowsPassed;
            return;
        }
        CRowStore::tagROW_INSERT insert;
        insert.nBefore = storeRowsPassed;
        insert.row.pItem = std::move(m_arrPending[static_cast<size_t>(tag)]);
        insert.row.nLevel = level;
        const bool folder = insert.row.pItem->IsFolder();
        insert.row.nImage = folder ? kImageFolder : kImageOnDemand;
        if (!folder) {
            insert.row.nState =
                kRowStateSelected | (tag == m_nFocusTag ? kRowStateFocused : quint32{0});
        }
        batch.push_back(std::move(insert));
    });
    m_pSequence.reset();
    m_arrPending.clear();
    m_nLastRow = -1;
    if (m_nFocusTag >= 0 && m_store.GetFocusRow() >= 0) {
        // The newest file row takes the focus, as focusing a row does.
        m_store.SetRowFocused(m_store.GetFocusRow(), false);
    }
    m_nFocusTag = -1;
    m_store.InsertRows(std::move(batch));
}

tagADD_RESULT AddPaths(CRowStore& store, int target, const QStringList& paths,
                       const tagADD_OPTIONS& options, const std::function<void()>& repaint) {
    if (store.IsCutPending()) {
        store.EmptyMoveBuffer(true);
    }
    tagADD_RESULT result;
    {
        App::CBusyScope busy(true, App::IDS_ADDING_FILES, -1, true);
        store.ClearRowStates(kRowStatesAll);
        CFileAdder adder(store, options);
        for (const QString& path : paths) {
            if (result.bCancelled || App::PumpBusyMessages()) {
                result.bCancelled = true;
                break;
            }
            App::StepProgress();
            // Whatever its kind, a name that is not UTF-8 cannot be opened by its text.
            if (Platform::NamesUndecodableEntry(path)) {
                adder.AddFailure({path, App::LoadString(App::IDS_NAME_NOT_UTF8)});
                continue;
            }
            switch (ClassifyPath(path)) {
            case kPathOther:
            case kPathAudio:
                adder.AddFileRow(target, path);
                break;
            case kPathM3u:
                adder.ImportPlaylist(target, path, false);
                break;
            case kPathM3u8:
                adder.ImportPlaylist(target, path, true);
                break;
            case kPathDirectory:
                result.bCancelled = !AddFolderFiles(adder, target, path);
                break;
            default:
                result.arrIgnored.append(path);
                break;
            }
        }
        // A cancel inside the last playlist is seen here too.
        result.bCancelled = result.bCancelled || App::IsCancelled();
        adder.Commit();
        result.nAdded = adder.GetAddedCount();
        result.arrFailed = adder.GetFailures();
    }
    if (repaint) {
        repaint();
    }
    return result;
}

tagADD_RESULT AddPaths(CRowStore& store, int target, const QStringList& paths,
                       const std::function<void()>& repaint) {
    return AddPaths(store, target, paths, ReadAddOptions(), repaint);
}
