/*
 * Puts files, playlists and the audio files of folders into the sync list in one add operation.
 * AddPaths sorts each path by kind and passes it to a CFileAdder. The adder reads each file's
 * metadata and places its row in a CAddSequence, which is built from the store's rows when the
 * first row is placed; artist, album and source folders are found or made there as rows too. The
 * new items wait in m_arrPending, indexed by the tags their sequence rows carry, until Commit
 * turns the sequence into one batch of inserts for the store. The sequence does not see store
 * changes made between the first placement and Commit. Progress text and cancel checks go through
 * the busy state that AddPaths opens.
 */
#include "synclist/AddFiles.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"
#include "platform/UndecodableName.h"
#include "synclist/AddFilesSequence.h"
#include "synclist/FolderWalk.h"
#include "synclist/RowStore.h"
#include "tags/AudioFile.h"
#include "tags/FileEx.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// A count with the digit grouping of the user's locale ("10,000"); US English for the C locale,
// as the window's counts.
QString CountText(qsizetype count) {
    const QLocale locale = QLocale().language() == QLocale::C
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale();
    return locale.toString(static_cast<qint64>(count));
}

// A level one deeper than `level`, within the store's range.
int ChildLevel(int level) {
    // Clamping keeps a child of a row at kMaxRowLevel at that same level: with kMaxRowLevel as L,
    // ChildLevel(L) is L, so such rows become siblings instead of leaving the store's range.
    return std::clamp(level + 1, 0, kMaxRowLevel);
}

// `folder` without the trailing "/" that names it as a folder ("/" stays).
QString WithoutTrailingSlash(QString folder) {
    // Example: "/music//" becomes "/music"; the size check leaves "/" alone, so the root is never
    // emptied.
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder;
}

// Adds the audio files under `folder` by `target` (a row of the store as it was before the
// add), together and in path order, in list folders that repeat the source's folders when
// `sourceFolders`; pumps and steps once per file as for the paths given; false when a cancel
// stopped it.
bool AddFolderFiles(CFileAdder& adder, int target, const QString& folder, bool sourceFolders) {
    // The walk reports how many files it has found so far. The text shows them as found while the
    // walk still runs, and the callback returns the pump's result, which is true on a cancel, so
    // the walk can stop.
    const tagFOLDER_FILES found = WalkAudioFiles(folder, [&](qsizetype count) {
        adder.ShowProgress(count);
        return App::PumpBusyMessages();
    });
    // Folders the walk could not read become failures even when the walk was then cancelled, so
    // they are reported along with whatever was added.
    for (const tagADD_FAILURE& failure : found.arrFailed) {
        adder.AddFailure(failure);
    }
    if (found.bCancelled) {
        return false;
    }
    // The files count as found from now on; through m_nFoundAhead, AddFileRow does not count them
    // again.
    adder.NoteFilesFound(found.arrFiles.size());
    // Shown at once, so the final found count replaces the last throttled count from the walk.
    adder.ShowProgress(0, true);
    EAddPlace place = EAddPlace::AtTarget;
    if (sourceFolders) {
        adder.StartSourceFolders(target, WithoutTrailingSlash(folder));
        place = EAddPlace::InSourceFolders;
    }
    for (const QString& file : found.arrFiles) {
        if (App::PumpBusyMessages()) {
            return false;
        }
        App::StepProgress();
        // The rest follow with AfterLast only after the first file that could be read. A file that
        // fails leaves no row, so until one succeeds each file is still placed by the target. In
        // source folders the place stays InSourceFolders throughout.
        if (adder.AddFileRow(target, file, place) && !sourceFolders) {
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
    // The || short-circuits, so a trailing "/" marks a folder without asking the file system.
    if (path.endsWith(u'/') || QFileInfo(path).isDir()) {
        return kPathDirectory;
    }
    return ClassifyName(path);
}

int ClassifyName(QStringView path) {
    // This is the last "." of the whole path, not of its file name: "/a.b/c" gives ".b/c", which
    // matches nothing and is kPathOther.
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
    // Whole extensions are compared, with the dot kept, so ".m3u8" never matches ".m3u".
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
    // A missing setting takes the default given to value(). Any stored number other than 0 turns
    // an option on, so 2 is on.
    options.bCreateArtistFolder =
        settings.value(QString::fromLatin1(App::Settings::kCreateArtistFolder), 0).toInt() != 0;
    options.bCreateAlbumFolder =
        settings.value(QString::fromLatin1(App::Settings::kCreateAlbumFolder), 0).toInt() != 0;
    options.bKeepFolderStructure =
        settings.value(QString::fromLatin1(App::Settings::kKeepFolderStructure), 1).toInt() != 0;
    return options;
}

void WriteAddOptions(const tagADD_OPTIONS& options) {
    App::CSettingsSection settings;
    settings.setValue(QString::fromLatin1(App::Settings::kCreateArtistFolder),
                      options.bCreateArtistFolder ? 1 : 0);
    settings.setValue(QString::fromLatin1(App::Settings::kCreateAlbumFolder),
                      options.bCreateAlbumFolder ? 1 : 0);
    settings.setValue(QString::fromLatin1(App::Settings::kKeepFolderStructure),
                      options.bKeepFolderStructure ? 1 : 0);
}

CFileAdder::CFileAdder(CRowStore& store, const tagADD_OPTIONS& options)
    : m_store(store), m_options(options) {}

// Rows placed but not committed still reach the store when the adder is destroyed. After an
// explicit Commit there is no sequence, and this does nothing.
CFileAdder::~CFileAdder() {
    Commit();
}

CAddSequence& CFileAdder::Sequence() {
    // The sequence is built on first use, so it holds the store as it is when the first row is
    // placed, and an adder that places nothing never reads the store.
    if (!m_pSequence) {
        // Folders are looked up by name for artist folders and for the source folders.
        m_pSequence = std::make_unique<CAddSequence>(m_store, m_options.bCreateArtistFolder ||
                                                                  m_options.bKeepFolderStructure);
    }
    return *m_pSequence;
}

int CFileAdder::InsertFolderRow(int pos, const QString& name, int level) {
    // The tag is the item's index in m_arrPending, which Commit uses to find the item for each new
    // sequence row. A pos of -1 or past the end appends the row.
    const int tag = static_cast<int>(m_arrPending.size());
    m_arrPending.push_back(std::make_unique<CFolderAssocData>(name));
    return Sequence().InsertRow(pos, level, true, name, tag);
}

void CFileAdder::StartSourceFolders(int target, const QString& root) {
    // Open folders left from an earlier added folder are dropped, so the next file starts the
    // chain again from this root.
    m_arrSourceFolders.clear();
    // The files' folders are full paths made clean (Tags::CFileEx::FullPath); so is the root.
    m_strSourceRoot = Tags::CFileEx::FullPath(root);
    m_nSourceTarget = target;
}

int CFileAdder::FindChildFolder(int parent, const QString& name) {
    CAddSequence& rows = Sequence();
    // Children sit one level below their folder. For the top level the level is 0, and last = -1
    // searches the whole list.
    const int level = parent < 0 ? 0 : ChildLevel(rows.GetRowIndent(parent));
    const int last = parent < 0 ? -1 : rows.GetSubtreeEnd(parent);
    // Each hit in the parent's subtree is checked for the exact child level. A folder of the same
    // name deeper down, such as a grandchild, is passed over and the search goes on after it.
    for (int row = rows.FindFolderByName(parent + 1, last, name); row >= 0;
         row = rows.FindFolderByName(row + 1, last, name)) {
        if (rows.GetRowIndent(row) == level) {
            return row;
        }
    }
    return -1;
}

int CFileAdder::SourceFolderRow(const QString& folder) {
    // Files come in path order, so consecutive files often share a folder; that case reuses the
    // deepest open folder without building the chain.
    if (!m_arrSourceFolders.empty() && m_arrSourceFolders.back().strPath == folder) {
        return m_arrSourceFolders.back().nRow;
    }
    CAddSequence& rows = Sequence();
    // The chain of source folders from the root down to `folder`.
    QStringList chain{m_strSourceRoot};
    // Example: root "/m" and folder "/m/a/b" give start 3 and the chain "/m", "/m/a", "/m/a/b";
    // with root "/", start is 1. A folder equal to the root leaves the chain as the root alone.
    if (folder.size() > m_strSourceRoot.size() && folder.startsWith(m_strSourceRoot)) {
        const qsizetype start =
            m_strSourceRoot.endsWith(u'/') ? m_strSourceRoot.size() : m_strSourceRoot.size() + 1;
        for (qsizetype slash = folder.indexOf(u'/', start); slash >= 0;
             slash = folder.indexOf(u'/', slash + 1)) {
            chain.append(folder.left(slash));
        }
        chain.append(folder);
    }
    // Folders shared with the open chain keep their rows, and the rest are closed. Going from
    // "/m/a/b" to "/m/c" keeps "/m" and closes "/m/a" and "/m/a/b".
    size_t kept = 0;
    while (kept < m_arrSourceFolders.size() && kept < static_cast<size_t>(chain.size()) &&
           m_arrSourceFolders[kept].strPath == chain[static_cast<qsizetype>(kept)]) {
        ++kept;
    }
    m_arrSourceFolders.resize(kept);
    for (qsizetype i = static_cast<qsizetype>(kept); i < chain.size(); ++i) {
        const QString& path = chain[i];
        // The name is the text after the last "/". For "/" it is empty, and the root branch below
        // treats that as no folder.
        const QString name = path.sliced(path.lastIndexOf(u'/') + 1);
        int row = -1;
        if (i > 0) {
            const int parent = m_arrSourceFolders.back().nRow;
            row = FindChildFolder(parent, name);
            if (row < 0) {
                // A new subfolder goes at the end of its parent's subtree, after what is already
                // there, so source order is kept. At the top level (parent -1) it is appended to
                // the list.
                const int end = parent < 0 ? -1 : rows.GetSubtreeEnd(parent) + 1;
                row = InsertFolderRow(end, name,
                                      parent < 0 ? 0 : ChildLevel(rows.GetRowIndent(parent)));
            }
        } else {
            // The root: by the target, as a file given by itself would go.
            const int target = m_nSourceTarget < 0 ? -1 : rows.GetRowOfStoreRow(m_nSourceTarget);
            const int parent = target < 0 ? -1 : rows.GetFolderRow(target, false);
            if (name.isEmpty()) {
                row = parent; // "/": its folders go straight into the target's folder
            } else {
                row = FindChildFolder(parent, name);
                if (row < 0) {
                    // Example: a folder target gets the root folder as its first child (parent +
                    // 1), and a file target gets it just before the file, in the file's folder.
                    // With no target, the root folder is appended at the top level.
                    const int pos = target < 0 ? -1 : parent == target ? parent + 1 : target;
                    row = InsertFolderRow(pos, name,
                                          parent < 0 ? 0 : ChildLevel(rows.GetRowIndent(parent)));
                }
            }
        }
        // m_arrSourceFolders and chain stay aligned index by index, which the prefix match above
        // relies on.
        m_arrSourceFolders.push_back({path, row});
    }
    return m_arrSourceFolders.back().nRow;
}

void CFileAdder::NoteFilesFound(qsizetype count) {
    m_nFound += count;
    m_nFoundAhead += count;
}

void CFileAdder::ShowProgress(qsizetype walking, bool now) {
    // Often enough to look alive, seldom enough to cost nothing next to reading the files.
    constexpr qint64 kIntervalMs = 40;
    // A timer that was never started is invalid, so the first call always shows the text.
    if (!now && m_progressShown.isValid() && m_progressShown.elapsed() < kIntervalMs) {
        return;
    }
    m_progressShown.start();
    // The found count includes `walking`, the files a running walk has reported that
    // NoteFilesFound has not yet counted.
    App::SetProgress(-1, App::FillArguments(App::LoadString(App::IDS_ADD_PROGRESS),
                                            {CountText(m_nFound + walking), CountText(m_nAdded)}));
}

bool CFileAdder::AddFileRow(int target, const QString& path, EAddPlace place) {
    // Files a walk counted ahead use up that count. A file given by itself or by a playlist is
    // counted here.
    if (m_nFoundAhead > 0) {
        --m_nFoundAhead;
    } else {
        ++m_nFound;
    }
    // One open gives both the metadata and, when it fails, the reason.
    QString error;
    const std::unique_ptr<Tags::CAudioFile> reader = Tags::OpenAudioFile(path, &error);
    auto item = std::make_unique<CFileAssocData>();
    const bool read = item->ReadFileInfo(*reader);
    // A file that cannot be read leaves no row and no pending item. Its reason is the system's, or
    // the UTF-8 message when its name cannot be decoded.
    if (read) {
        AddFileItem(target, std::move(item), place);
    } else {
        m_arrFailed.append({path, UndecodableNameReason(path, error)});
    }
    // Throttled, so most files do not update the text.
    ShowProgress();
    return read;
}

void CFileAdder::AddFileItem(int target, std::unique_ptr<CFileAssocData> item, EAddPlace place) {
    CAddSequence& rows = Sequence();
    int parent = -1;
    int pos = -1;
    int level = 0;
    if (m_options.bCreateArtistFolder) {
        // Files without an artist share the one kUnknownArtistFolder folder.
        const QString artist =
            item->m_strArtist.isEmpty() ? kUnknownArtistFolder.toString() : item->m_strArtist;
        // The first folder of that name anywhere in the list is used, at any level. When there is
        // none, a top-level one is appended at the end of the list.
        parent = rows.FindFolderByName(0, -1, artist);
        if (parent < 0) {
            parent = InsertFolderRow(-1, artist, 0);
        }
        const int artistEnd = rows.GetSubtreeEnd(parent);
        // The file goes at the end of the artist folder, after what the folder already holds.
        pos = artistEnd + 1;
        // A file without an artist or an album gets no album folder and goes straight into its
        // artist folder, Unknown Artist included.
        if (m_options.bCreateAlbumFolder && !item->m_strArtist.isEmpty() &&
            !item->m_strAlbum.isEmpty()) {
            // The album is looked up only inside this artist's subtree, so equal album names under
            // two artists stay apart.
            int album = rows.FindFolderByName(parent + 1, artistEnd, item->m_strAlbum);
            if (album < 0) {
                // A new album folder goes at the end of the artist folder, one level deeper.
                album = InsertFolderRow(artistEnd + 1, item->m_strAlbum,
                                        ChildLevel(rows.GetRowIndent(parent)));
            }
            pos = rows.GetSubtreeEnd(album) + 1;
            parent = album;
        }
        level = ChildLevel(rows.GetRowIndent(parent));
    } else if (place == EAddPlace::InSourceFolders) {
        // A file right in "/" has no folder path.
        parent = SourceFolderRow(item->m_strFolder.isEmpty() ? u"/"_qs : item->m_strFolder);
        // The file goes at the end of its list folder. A parent of -1 (the top level, as for "/"
        // with no target folder) appends it to the list.
        pos = parent < 0 ? -1 : rows.GetSubtreeEnd(parent) + 1;
        level = parent < 0 ? 0 : ChildLevel(rows.GetRowIndent(parent));
    } else if (place == EAddPlace::AfterLast && m_nLastRow >= 0) {
        // The file goes right after the last file, at its level. Inserting after m_nLastRow does
        // not move m_nLastRow, so the rows of a folder keep their walk order.
        pos = m_nLastRow + 1;
        level = m_nLastLevel;
    } else if (target != -1) {
        // Into the target folder as its first child, or just before the target file.
        parent = rows.GetFolderRow(target, false);
        pos = parent == target ? parent + 1 : target;
        level = parent >= 0 ? ChildLevel(rows.GetRowIndent(parent)) : 0;
    }
    // When no branch applied (no target, no artist folder, and nothing placed yet for AfterLast),
    // pos -1 and level 0 append the file at the top level.
    const int tag = static_cast<int>(m_arrPending.size());
    m_arrPending.push_back(std::move(item));
    m_nLastRow = rows.InsertRow(pos, level, false, QString(), tag);
    m_nLastLevel = level;
    // The last file placed is the one Commit focuses.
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
    // Walking the sequence in order, each new row gets the number of original store rows before
    // it, which is its insertion point in the store as it was. Example: S0, new A, S1, new B, new
    // C gives A before 1, and B and C both before 2.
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
        // Only file rows get states; new folders stay unselected.
        if (!folder) {
            insert.row.nState =
                kRowStateSelected | (tag == m_nFocusTag ? kRowStateFocused : quint32{0});
        }
        batch.push_back(std::move(insert));
    });
    // The sequence and pending items are dropped, so a later add starts from the store as it will
    // then be.
    m_pSequence.reset();
    m_arrPending.clear();
    m_nLastRow = -1;
    // The old focus is cleared before the insert, while GetFocusRow still refers to the rows as
    // they were. This is skipped when no file was placed, so an add that made only folders keeps
    // the old focus.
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
        // The scope ends before `repaint` is called, so the busy state is over when the window
        // repaints.
        App::CBusyScope busy(true, App::IDS_ADDING_FILES, -1, true);
        // Clearing every state first leaves only the new file rows selected after Commit.
        store.ClearRowStates(kRowStatesAll);
        CFileAdder adder(store, options);
        for (const QString& path : paths) {
            // result.bCancelled may have been set by a folder walk in the previous round; either
            // that or a cancel pumped now ends the loop.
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
            // A file with an unknown extension is still tried as a file; only a failed read keeps
            // it out.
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
                // Source folders are used only when the structure is kept and no artist folder
                // takes the files.
                result.bCancelled =
                    !AddFolderFiles(adder, target, path,
                                    options.bKeepFolderStructure && !options.bCreateArtistFolder);
                break;
            // Only kPathLst reaches this case.
            default:
                result.arrIgnored.append(path);
                break;
            }
        }
        // A cancel inside the last playlist is seen here too.
        result.bCancelled = result.bCancelled || App::IsCancelled();
        adder.ShowProgress(0, true);
        // Committed here rather than by the destructor, so the rows reach the store while the busy
        // state is still on.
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
