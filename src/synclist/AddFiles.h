#pragma once

#include "synclist/AssocData.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CRowStore;
class CAddSequence;

// Adding files and playlists to the sync list.

// Kinds of path, by ClassifyPath.
inline constexpr int kPathOther = 0;     // added as a file row
inline constexpr int kPathDirectory = 1; // its audio files are added (WalkAudioFiles)
inline constexpr int kPathAudio = 2;     // one of kAudioExtensions: added as a file row
inline constexpr int kPathM3u = 3;       // playlist in the legacy encoding
inline constexpr int kPathM3u8 = 4;      // playlist in UTF-8
inline constexpr int kPathLst = 5;       // ignored

// The extensions of the audio files a folder or a playlist gives, in any letter case: MPEG audio,
// FLAC, Ogg (Vorbis and Opus) and MPEG-4 audio. ".mp4" (mostly video) and ".aac" (a raw stream
// none of the readers reads) are left out; such a file given by itself is still added.
inline constexpr std::array<QStringView, 9> kAudioExtensions = {
    u".mp3", u".mp2", u".mp1", u".flac", u".ogg", u".oga", u".opus", u".m4a", u".m4b"};

// In this order: a null path is 0; a path ending with "/" or naming an existing directory 1;
// a path without any "." 0; else the text from the last "." of the whole path decides, in any
// letter case (an extension not listed above gives 0).
int ClassifyPath(const QString& path);
// The same by the text alone, without asking the file system: never kPathDirectory.
int ClassifyName(QStringView path);

// The name of the folder made for files without an artist, spelt as the program always has.
inline constexpr QStringView kUnknownArtistFolder = u"Unknown Artist";

// Where added files go besides the target row: into a folder named after their artist and,
// inside it (only with the artist folder on), one named after their album. Without the artist
// folder, the files of an added folder go into list folders that repeat the source folders
// (the added folder itself and every folder below it that holds audio files), unless
// bKeepFolderStructure is off: then they go by the target row as files given one by one.
struct tagADD_OPTIONS {
    bool bCreateArtistFolder = false;
    bool bCreateAlbumFolder = false;
    bool bKeepFolderStructure = true;
};

// The options from the application's settings (CreateArtistFolder, CreateAlbumFolder: off when
// missing; KeepFolderStructure: on when missing; any number but 0 is on). Read once per
// operation.
tagADD_OPTIONS ReadAddOptions();
// Stores the options (as 1 and 0).
void WriteAddOptions(const tagADD_OPTIONS& options);

// A path that an add operation could not read.
struct tagADD_FAILURE {
    QString strPath;
    QString strError; // the system's reason when the file or folder could not be opened, else
                      // empty
};

// The reason to give for `path`, which could not be opened for `reason`: that its name is not
// valid UTF-8 when it stands for such a file or folder (Platform::NamesUndecodableEntry), where
// the system would say there is no such file; else `reason`.
QString UndecodableNameReason(const QString& path, const QString& reason);

// Where CFileAdder::AddFileRow puts a file that no artist folder takes.
enum class EAddPlace {
    AtTarget,        // by the target row, as a file given by itself
    AfterLast,       // right after the file placed last, at its level: files found together in a
                     // folder keep their order
    InSourceFolders, // at the end of the list folder that stands for the file's own folder,
                     // below the folder given to StartSourceFolders (see there)
};

// One add operation on a row store. Every file and playlist entry goes into place by the
// rules of the row store (folder of the target row, artist and album folders), but the rows
// reach the store only in Commit (or when the adder is destroyed), all in one batch with one
// reset of the views, so that adding many files costs n log n rather than one search and one
// insertion per row over the whole list. Until then the store must not be changed by anyone
// else, and its rows do not show what was added yet.
//
// Each added file row ends up selected, and the last one focused; the folders made for
// artists and albums are not selected.
class CFileAdder {
public:
    CFileAdder(CRowStore& store, const tagADD_OPTIONS& options);
    ~CFileAdder();
    CFileAdder(const CFileAdder&) = delete;
    CFileAdder& operator=(const CFileAdder&) = delete;

    // Reads the file's metadata and places its row
    // relative to `target` (a row of the list as it stands with the rows added so far, or -1),
    // or after the file placed last as `place` says (by the target when none was placed yet).
    // False, and no row, when the file cannot be opened.
    bool AddFileRow(int target, const QString& path, EAddPlace place = EAddPlace::AtTarget);
    // Places a file row for an item already read (what AddFileRow does after reading).
    void AddFileItem(int target, std::unique_ptr<CFileAssocData> item,
                     EAddPlace place = EAddPlace::AtTarget);
    // Adds every file that the M3U playlist at `path` lists (UTF-8 when `utf8`, else the legacy
    // encoding), pumping the busy state once per byte and stopping when it reports a cancel.
    // False when the playlist cannot be read or does not start with "#EXTM3U". The playlist is
    // read in blocks of kPlaylistBlockSize bytes and its lines are used as they are completed;
    // a line longer than a block is passed over, as no path is that long.
    bool ImportPlaylist(int target, const QString& path, bool utf8);
    static constexpr qint64 kPlaylistBlockSize = 64 * 1024;

    // Starts placing the files of the added folder `root` with EAddPlace::InSourceFolders:
    // each goes at the end of the list folder of its own folder, and the list folders are made
    // as their first file needs them: one named as `root`, placed as a file would be by
    // `target` (a row of the store as it was before this adder placed anything), and below it
    // one per folder between `root` and the file, in the source's order. An existing folder of
    // the same name (in any letter case) where a list folder would be made takes its place, so
    // that adding a folder again fills the folders it made before. `root` is a path without a
    // trailing "/"; the files given next lie below it. The root folder "/" has no name: its own
    // files and folders go at the end of the target's folder.
    void StartSourceFolders(int target, const QString& root);

    // Counts `count` files that a folder walk found, which AddFileRow is given next: they count
    // as found from now on, not again when they are added.
    void NoteFilesFound(qsizetype count);
    // Shows the progress text (App::IDS_ADD_PROGRESS): the files found so far, `walking` more
    // found by a walk still running, and the file rows placed. At most every few hundredths of
    // a second, unless `now`.
    void ShowProgress(qsizetype walking = 0, bool now = false);

    // Notes a path that could not be read without the adder's own reading (a folder).
    void AddFailure(const tagADD_FAILURE& failure) { m_arrFailed.append(failure); }

    // Hands the rows placed so far to the store in one batch.
    void Commit();

    // File rows placed, committed or not.
    int GetAddedCount() const { return m_nAdded; }
    // The paths that could not be read (files that cannot be opened, playlists that cannot be
    // read or lack the header), in the order met.
    const QList<tagADD_FAILURE>& GetFailures() const { return m_arrFailed; }

private:
    CAddSequence& Sequence();
    int InsertFolderRow(int pos, const QString& name, int level);
    // The row of the list folder for the source folder `folder` (below the root of
    // StartSourceFolders), found or made with the folders above it; -1 for the top level.
    int SourceFolderRow(const QString& folder);
    // The folder named `name` (in any letter case) among the children of `parent` (-1: the top
    // level); -1 when there is none.
    int FindChildFolder(int parent, const QString& name);
    void AddPlaylistLine(int target, const QString& baseFolder, QStringView line);

    CRowStore& m_store;
    tagADD_OPTIONS m_options;
    std::unique_ptr<CAddSequence> m_pSequence;
    // The items of the new rows, indexed by the rows' tags in the sequence.
    std::vector<std::unique_ptr<CAssocData>> m_arrPending;
    int m_nFocusTag = -1;
    int m_nAdded = 0;
    qsizetype m_nFound = 0;      // files met, and found by folder walks
    qsizetype m_nFoundAhead = 0; // of those, found by a walk and not given to AddFileRow yet
    QElapsedTimer m_progressShown;
    // Row and level of the file placed last in the sequence, for EAddPlace::AfterLast.
    int m_nLastRow = -1;
    int m_nLastLevel = 0;
    // The source folders open for EAddPlace::InSourceFolders, outermost first, each with the
    // row of its list folder. The rows stay right while files go in: every row placed lies
    // below all of them in the list.
    struct tagSOURCE_FOLDER {
        QString strPath;
        int nRow = -1;
    };
    std::vector<tagSOURCE_FOLDER> m_arrSourceFolders;
    QString m_strSourceRoot;
    int m_nSourceTarget = -1; // the target of StartSourceFolders as a row of the store
    QList<tagADD_FAILURE> m_arrFailed;
};

// What one add operation did.
struct tagADD_RESULT {
    int nAdded = 0;                  // file rows added
    QList<tagADD_FAILURE> arrFailed; // paths that could not be read, as GetFailures
    QStringList arrIgnored;          // .lst playlists, passed over
    bool bCancelled = false;         // stopped by a cancel request; what was added before stays
};

// Add File(s), Add Folder and files dropped on the list: adds `paths` in their order at `target`
// (the focused row for Add File(s) and Add Folder, the row under the drop point for a drop, -1
// for none; a row of the list as it is when called). Empties a pending Cut, then runs in the
// busy state (message 131, cancellable, indeterminate bar): clears every row's states, then for
// each path pumps (stopping on a cancel), steps the bar and adds a file, imports a playlist,
// ignores an .lst file, or adds the audio files under a folder (WalkAudioFiles: its folders
// that cannot be read count as failures), pumping and stepping once per file; a folder's files
// stay together in path order wherever they go, in list folders that repeat the source's
// folders unless the options say otherwise (tagADD_OPTIONS). The rows reach the store in one batch
// before the busy state ends; `repaint`, when given, is called last so the window can repaint at
// once.
tagADD_RESULT AddPaths(CRowStore& store, int target, const QStringList& paths,
                       const tagADD_OPTIONS& options, const std::function<void()>& repaint = {});
// The same with the options read from the settings.
tagADD_RESULT AddPaths(CRowStore& store, int target, const QStringList& paths,
                       const std::function<void()>& repaint = {});
