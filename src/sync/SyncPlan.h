#pragma once

#include "app/Messages.h"
#include "app/SyncOptions.h"
#include "platform/FileFacts.h"
#include "sync/SourceFacts.h"
#include "sync/StaleFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

class CRowStore;

namespace Platform {
class CFolderHandle;
}

// What a sync to a destination will do, worked out before anything is written: for the copy,
// for the window's Sync dialog and for `corvalen-cli sync --dry-run` alike.

enum class EPlanAction {
    MakeFolder,  // the folder is not there yet
    EnterFolder, // the folder is there (or something else stands at its name: the sync fails)
    CopyNew,     // nothing stands at the file's name
    Overwrite,   // the file there is replaced
    Skip,        // the file there is unchanged (BuildSyncPlan): it is left alone
};

// One folder or file row of the list.
struct tagPLAN_STEP {
    int nRow = -1;
    EPlanAction eAction = EPlanAction::MakeFolder;
    // The name written in the destination (DestinationComponent).
    QString strComponent;
    // The step of the folder it goes into; -1 for the destination itself.
    int nParentStep = -1;
    // A file's size when the plan was made; for a converted file, its estimated size.
    quint64 nSize = 0;
    // The file is converted on its way (ItemConversion): its name has the target's extension.
    bool bConvert = false;
    // A skipped file that stays the sync's own (bOwn), as the next record keeps it: the entry of
    // the list's record that found it unchanged, or, for a file found unchanged by its size and
    // time that the list's record names as it is there, a new entry with its source.
    bool bOwn = false;
    tagMANIFEST_FILE recorded;
};

// A playlist written after the files (see DestinationPlaylists.h).
struct tagPLAYLIST_STEP {
    // CopyNew, Overwrite, or Skip when the same playlist is there already.
    EPlanAction eAction = EPlanAction::CopyNew;
    // The step of the folder it goes into; -1 for the destination itself.
    int nFolderStep = -1;
    // Its name in that folder and its path below the destination.
    QString strComponent;
    QString strPath;
    QByteArray baContents;
    // The size and modification time of the file it replaces.
    quint64 nOldSize = 0;
    Platform::tagFILE_TIME oldModified;
};

// A folder image written after the files (see FolderImages.h).
struct tagFOLDER_IMAGE_STEP {
    // CopyNew, Overwrite, or Skip when the one there was made from the same source at the same
    // size.
    EPlanAction eAction = EPlanAction::CopyNew;
    // The step of the folder it goes into; -1 for the destination itself.
    int nFolderStep = -1;
    // Its name in that folder and its path below the destination.
    QString strComponent;
    QString strPath;
    // The file the picture comes from: an audio file holding it (bEmbedded) or an image file,
    // with that file's size and modification time when the plan was made.
    QString strSource;
    bool bEmbedded = false;
    Platform::tagFILE_FACTS source;
    // About the size of the JPEG it becomes (it is made while the sync runs), and the size of
    // the file it replaces.
    quint64 nEstimatedSize = 0;
    quint64 nOldSize = 0;
};

struct tagSYNC_PLAN {
    // One step per folder or file row, in row order; other rows have none.
    std::vector<tagPLAN_STEP> arrSteps;
    // With bWritePlaylists: the playlists, folders' in the order of their steps, then the
    // destination's own; they count in the bytes to write and the space needed, not in the files.
    std::vector<tagPLAYLIST_STEP> arrPlaylists;
    // With options.strCoverFile: the folder images, in the order of their folders' steps, then
    // the destination's own; they count in the bytes to write and the space needed.
    std::vector<tagFOLDER_IMAGE_STEP> arrFolderImages;
    int nFoldersToMake = 0;
    int nFilesNew = 0;
    int nFilesOverwritten = 0;
    int nFilesSkipped = 0;
    // The sizes of the files to copy, new or overwritten, converted files by their estimates.
    quint64 nBytesToWrite = 0;
    // The files to convert and write (new or overwritten), and their estimated sizes.
    int nFilesToConvert = 0;
    quint64 nBytesToConvert = 0;
    // The most space the sync takes from the destination at any moment, in whole blocks of the
    // destination's block size: every new folder and file, and each overwrite's copy on top of
    // the old file it replaces (the old one is freed only once its copy is complete).
    quint64 nBytesNeeded = 0;
    // The destination's free space; unknown where the file system does not tell.
    bool bFreeSpaceKnown = false;
    quint64 nFreeBytes = 0;
    // The entries the sync adds to the destination at its peak: every new folder, file and
    // playlist, the record when it is not there yet, and the one temporary file that a copy or
    // the record is written to before it takes its name.
    quint64 nEntriesNeeded = 0;
    // False where the destination may limit its entries in a way that cannot be counted
    // (Platform::tagVOLUME_SPACE::bEntryLimitsKnown).
    bool bEntryLimitsKnown = true;
    // The longest name the destination takes, in bytes; 0 when that is not known
    // (Platform::tagVOLUME_SPACE::nNameMax).
    quint64 nNameMax = 0;
    // With options.bSkipMissing: the file rows whose source is missing, which have no step, and
    // their paths below the destination.
    std::vector<int> arrMissingRows;
    std::vector<QString> arrMissingPaths;
    // What an earlier sync of the list wrote that it no longer holds. They are removed (when
    // asked) after every file is copied, so their space does not count as free above.
    tagSTALE_PLAN stale;
};

// How a sync, or the check before it, ended.
enum class ESyncStatus {
    Completed, // done (for the check: the list may be synced)
    Failed,
    Cancelled, // by the user, through the busy state (Escape, Ctrl-C)
    Declined,  // the user chose not to go on when asked
};

// Why a sync or its plan stopped: the message to show (string, arguments and icon; string 0:
// nothing to show), and the row it is about (-1: the destination, or no row), which the engine
// has selected and focused, with a second selected row where two rows are at fault.
struct tagSYNC_FAILURE {
    unsigned nStringId = 0;
    QStringList arrArgs;
    int nRow = -1;
    int nOtherRow = -1;
    App::EMessageIcon eIcon = App::EMessageIcon::Error;
    // For names written twice: every pair of rows that share a name, the first of each in list
    // order (the second -1 for a name taken by the destination's own playlist).
    std::vector<std::pair<int, int>> arrPairs = {};
};

// The plan of a sync of `store` to the open folder `root` (path `strDestination`) under
// `options`. Unless options.bCopyAll, a file is skipped when the list's section of the
// destination's record knows its source and says it is unchanged (IsUnchangedByRecord: the
// source as recorded, the target of its recorded size and time, or of any time where the
// destination did not keep the source's time, or shifted by whole hours on FAT and exFAT);
// where the record does not know it, when a regular file of the source's size and modification
// time (within FAT's two seconds) stands at its name. Costs one stat per
// source, one per target in a folder that is there, and one open per such folder; nothing is
// made or changed. With ESourceFacts::FromItems the sources' facts are the items' and no source
// is stat'ed. The stale files are those of the list's section of the destination's sync record
// (SyncManifestListName, PlanStaleFiles).
//
// False with `pFailure` set for what would stop the sync once it had begun, so that nothing is
// written: a name longer in bytes than the destination takes (176, for its row; a playlist's
// for its folder's row, -1 for the destination's own); a folder row where something else
// stands (178), or a file row where a folder stands (179), for that row; more new entries than
// the destination can take (180); a source that cannot be found (221 with its path, for its
// row: one that vanished after the list was checked), unless options.bSkipMissing, which leaves
// it out (arrMissingRows); and the playlist failures of PlanDestinationPlaylists.
bool BuildSyncPlan(const CRowStore& store, const Platform::CFolderHandle& root,
                   const QString& strDestination, const tagSYNC_OPTIONS& options,
                   tagSYNC_PLAN* pPlan, tagSYNC_FAILURE* pFailure,
                   ESourceFacts eSources = ESourceFacts::Read);
// The same for the destination folder at `strDestination`; one that cannot be opened fails
// with 149 and the system's reason.
bool BuildSyncPlan(const CRowStore& store, const QString& strDestination,
                   const tagSYNC_OPTIONS& options, tagSYNC_PLAN* pPlan, tagSYNC_FAILURE* pFailure,
                   ESourceFacts eSources = ESourceFacts::Read);

// Whether the destination takes `strComponent`, the name of a folder, file or playlist, by its
// length in bytes (plan.nNameMax; true when that is not known). False with 176 for `nRow` in
// `pFailure` when it does not.
bool CheckNameLength(const QString& strComponent, const tagSYNC_PLAN& plan, int nRow,
                     tagSYNC_FAILURE* pFailure);

// Whether the destination has room for the plan at its peak (true when it does not tell).
bool PlanFits(const tagSYNC_PLAN& plan);

// The files the plan copies, new or overwritten.
int FilesToCopy(const tagSYNC_PLAN& plan);

// A few plain lines for the user: new, overwritten and skipped files, the size to write and the
// free space (in the units of the Size column), the files to convert with their estimated size,
// the folder images to write, the missing files left out, a line when the files do not fit, and
// one when how many entries the destination takes cannot be known.
QString PlanSummary(const tagSYNC_PLAN& plan);

// One line per folder to make and per file to copy, overwrite or convert (with its estimated
// size), in row order, each with its path below the destination (folders end in "/"), then one
// per playlist and folder image to write, then one per missing file left out.
QStringList PlanStepLines(const tagSYNC_PLAN& plan);

// The path below the destination of each step (relative, "/"-separated, folders without a
// trailing "/"), in step order.
std::vector<QString> PlanStepPaths(const tagSYNC_PLAN& plan);
// The same followed by the path of each playlist and folder image: everything the sync puts in
// the destination.
std::vector<QString> PlanWrittenPaths(const tagSYNC_PLAN& plan);

// The message text of `failure`.
QString SyncFailureText(const tagSYNC_FAILURE& failure);

// Whether the plan replaces a file that is there: a file or a playlist it overwrites.
bool PlanOverwrites(const tagSYNC_PLAN& plan);

// What the window's Sync dialog shows for a destination: PlanSummary and whether the plan
// overwrites, or why no plan could be made.
App::tagSYNC_FIGURES DescribeSyncPlan(const CRowStore& store, const QString& strDestination,
                                      const tagSYNC_OPTIONS& options);
