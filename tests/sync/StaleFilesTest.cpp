/*
 * Checks the removal of stale files after a sync and the per-destination record that drives it.
 * Each case fills a destination from one list with CStaleScene, changes the destination or its
 * record, then syncs a smaller list with removal on. The test then compares the resulting folder
 * tree, the result's stale report and the rewritten record. The later tests cover the report text,
 * the window's Yes/No question, cancel and failure, a record that cannot be written, the record's
 * JSON form with its refusals, and the rules that decide whether a recorded file is unchanged.
 */
#include "sync/StaleFiles.h"

#include "app/StringTable.h"
#include "sync/SyncExecution.h"
#include "sync/SyncManifest.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "StaleScene.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The list first synced, and the one synced second, which has lost Artist/Album/b.mp3 and the
// folder Other with c.mp3.
const QString kFirstList =
    u"F:Artist/0 F:Album/1 f:a.mp3/2 f:b.mp3/2 F:Other/0 f:c.mp3/1 f:top.mp3/0"_qs;
// Relative to kFirstList, this list drops Artist/Album/b.mp3 and Other/c.mp3, so a removal sync
// has exactly those two files, and the folder Other that c.mp3 empties, as candidates.
const QString kSecondList = u"F:Artist/0 F:Album/1 f:a.mp3/2 f:top.mp3/0"_qs;

// Sorted so comparisons do not depend on the order in which the record stores its files.
QStringList Paths(const tagMANIFEST_LIST& list) {
    QStringList arrPaths;
    for (const tagMANIFEST_FILE& file : list.arrFiles) {
        arrPaths.append(file.strPath);
    }
    arrPaths.sort();
    return arrPaths;
}

// The rules of the removal, each on a destination that a first sync of kFirstList filled and
// the setup then changed, synced again with kSecondList (or the case's own list) and removal on.
TEST(StaleFilesTest, RemovesOnlyWhatTheListsOwnRecordNamesUnchanged) {
    // Entries every case ends with. Folders carry a trailing slash in the form the expected lists
    // give them. The record file itself is listed because each second sync writes a new one.
    const QStringList kKeptList = {u".corvalen-sync.json"_qs, u"Artist/"_qs, u"Artist/Album/"_qs,
                                   u"Artist/Album/a.mp3"_qs, u"top.mp3"_qs};
    // One scenario. The setup runs between the two syncs, and an empty function means the
    // destination is left exactly as the first sync wrote it.
    struct tagCASE {
        const char* pszName;
        std::function<void(CStaleScene&)> fnSetup;
        QStringList arrTree;    // the destination afterwards, besides kKeptList
        QStringList arrChanged; // named as kept because they changed
        QString strSecondList = kSecondList;
    };
    // The three stale entries that survive when the removal decides it may remove nothing at all.
    const QString kAllThere = u"Artist/Album/b.mp3 Other/ Other/c.mp3"_qs;
    const std::vector<tagCASE> arrCases = {
        {"unchanged files go, with the folder they emptied", {}, {}, {}},
        {"a changed file stays and is named",
         [](CStaleScene& s) { s.m_dir.WriteFile(u"dest/Other/c.mp3"_qs, "edited on the player"); },
         {u"Other/"_qs, u"Other/c.mp3"_qs},
         {u"Other/c.mp3"_qs}},
        {"a new time alone is a change",
         [](CStaleScene& s) { CStaleScene::ShiftTime(s.Dest(u"Other/c.mp3"_qs), 10); },
         {u"Other/"_qs, u"Other/c.mp3"_qs},
         {u"Other/c.mp3"_qs}},
        {"FAT's two seconds are no change",
         [](CStaleScene& s) { CStaleScene::ShiftTime(s.Dest(u"Other/c.mp3"_qs), 2); },
         {},
         {}},
        {"a foreign file stays, and so does its folder",
         [](CStaleScene& s) { s.m_dir.WriteFile(u"dest/Other/mine.txt"_qs, "mine"); },
         {u"Other/"_qs, u"Other/mine.txt"_qs},
         {}},
        {"a folder that was empty before stays, and keeps its parent",
         [](CStaleScene& s) {
             // A folder the first sync did not create, so no record names it and the removal
             // leaves it.
             QDir().mkpath(s.Dest(u"Empty"_qs));
             // Sub keeps Other from becoming empty, so Other stays even though its recorded file
             // c.mp3 is removed.
             QDir().mkpath(s.Dest(u"Other/Sub"_qs));
         },
         {u"Empty/"_qs, u"Other/"_qs, u"Other/Sub/"_qs},
         {}},
        {"a folder the list still holds stays when emptied",
         {},
         {u"Other/"_qs},
         {},
         u"F:Artist/0 F:Album/1 f:a.mp3/2 F:Other/0 f:top.mp3/0"_qs},
        {"a file of another list's record stays",
         [](CStaleScene& s) {
             // Adds a second list, gym.xml, that also names Other/c.mp3. A file any other list
             // still records stays even though this list no longer holds it.
             tagSYNC_MANIFEST record = s.Record();
             record.arrLists.push_back({u"gym.xml"_qs, {record.arrLists[0].arrFiles[2]}});
             // The new list is appended after the first, so index 1 is gym.xml. This guards that
             // the file copied from index 2 is really Other/c.mp3.
             ASSERT_EQ(record.arrLists[1].arrFiles[0].strPath, u"Other/c.mp3"_qs);
             s.WriteRecord(record);
         },
         {u"Other/"_qs, u"Other/c.mp3"_qs},
         {}},
        {"another list's record alone removes nothing",
         [](CStaleScene& s) {
             // Renames the only list in the record, so the list being synced finds no entry of its
             // own and has nothing to remove.
             tagSYNC_MANIFEST record = s.Record();
             record.arrLists[0].strListName = u"gym.xml"_qs;
             record.arrLists[0].strListPath = u"/lists/gym.xml"_qs;
             s.WriteRecord(record);
         },
         kAllThere.split(u' '),
         {}},
        {"a folder that became a symbolic link is not followed",
         [](CStaleScene& s) {
             // Moves the real folder outside and links it back. The removal must not reach through
             // the link to c.mp3.
             ASSERT_TRUE(QDir().rename(s.Dest(u"Other"_qs), s.Outside(u"Other"_qs)));
             ASSERT_TRUE(QFile::link(s.Outside(u"Other"_qs), s.Dest(u"Other"_qs)));
         },
         // FolderTree follows the link: the file behind it is still there.
         {u"Other/"_qs, u"Other/c.mp3"_qs},
         {}},
        {"a damaged record removes nothing",
         [](CStaleScene& s) {
             // Dropping the last two bytes makes the JSON unparseable. The expected tree shows
             // that such a record is set aside as .corvalen-sync.unreadable.json rather than used.
             QByteArray bytes = ReadFileBytes(s.Dest(SyncManifestName()));
             bytes.chop(2);
             QFile::remove(s.Dest(SyncManifestName()));
             s.m_dir.WriteFile(u"dest/"_qs + SyncManifestName(), bytes);
         },
         kAllThere.split(u' ') + QStringList{u".corvalen-sync.unreadable.json"_qs},
         {}},
        {"a path out of the destination damages the record",
         [](CStaleScene& s) {
             // One entry whose path climbs out of the destination makes the whole record refused,
             // not just that entry, so nothing is removed and the outside file checked below keeps
             // its bytes.
             tagSYNC_MANIFEST record = s.Record();
             tagMANIFEST_FILE escape = record.arrLists[0].arrFiles[0];
             escape.strPath = u"../outside/x.mp3"_qs;
             record.arrLists[0].arrFiles.push_back(escape);
             s.WriteRecord(record);
         },
         kAllThere.split(u' ') + QStringList{u".corvalen-sync.unreadable.json"_qs},
         {}},
        {"a record behind a symbolic link is no record",
         [](CStaleScene& s) {
             // A link to a file outside stands where the record should be. It counts as no record
             // at all and, unlike damaged JSON, is not set aside as unreadable.
             ASSERT_TRUE(QFile::rename(s.Dest(SyncManifestName()), s.Outside(u"record.json"_qs)));
             ASSERT_TRUE(QFile::link(s.Outside(u"record.json"_qs), s.Dest(SyncManifestName())));
         },
         kAllThere.split(u' '),
         {}},
        {"a FIFO in place of the record is no record",
         [](CStaleScene& s) {
             QFile::remove(s.Dest(SyncManifestName()));
             // A named pipe at the record's path. The case expects reading to treat it as absent
             // instead of blocking, and mkfifo returning 0 confirms the pipe was made.
             ASSERT_EQ(::mkfifo(QFile::encodeName(s.Dest(SyncManifestName())).constData(), 0644),
                       0);
         },
         kAllThere.split(u' '),
         {}},
        {"a record too large is no record",
         [](CStaleScene& s) {
             QFile record(s.Dest(SyncManifestName()));
             // One byte over the limit is enough to refuse the record and set it aside as
             // unreadable.
             ASSERT_TRUE(record.resize(kMaxManifestBytes + 1));
         },
         kAllThere.split(u' ') + QStringList{u".corvalen-sync.unreadable.json"_qs},
         {}},
    };
    // Each case gets a fresh scene, so no setup leaks into the next case.
    for (const tagCASE& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        CStaleScene scene;
        scene.Rows(kFirstList);
        // The first sync runs without removal; it only writes files and the first record.
        ASSERT_TRUE(scene.Sync(false));
        if (c.fnSetup) {
            c.fnSetup(scene);
        }
        scene.Rows(c.strSecondList);
        ASSERT_TRUE(scene.Sync(true));
        // FolderTree's order is compared against a sorted list, so the concatenation is sorted
        // first.
        QStringList expected = kKeptList + c.arrTree;
        expected.sort();
        EXPECT_EQ(FolderTree(scene.Dest()), expected);
        EXPECT_EQ(scene.m_result.stale.arrChanged, c.arrChanged);
        EXPECT_TRUE(scene.m_result.stale.arrFailed.isEmpty());
        // The scene's file outside the destination must hold "outside" in every case, including
        // the case whose record points at ../outside/x.mp3.
        EXPECT_EQ(ReadFileBytes(scene.Outside(u"x.mp3"_qs)), QByteArray("outside"));
        // With removal on but no confirmation asked for, a sync that completes shows no message.
        EXPECT_TRUE(scene.m_messages.m_arrMessages.isEmpty());
        // The new record names what this sync wrote or left, never a file that changed.
        const tagSYNC_MANIFEST record = scene.Record();
        // The synced list must be the last one in the new record, even when another list such as
        // gym.xml was kept ahead of it.
        ASSERT_FALSE(record.arrLists.empty());
        EXPECT_EQ(record.arrLists.back().strListName, kListName);
        // A changed file stays on disk but leaves the record, so a later removal will never take
        // it.
        for (const QString& changed : c.arrChanged) {
            EXPECT_FALSE(Paths(record.arrLists.back()).contains(changed));
        }
    }
}

// The report and the record after a removal: counts, the bytes freed, the changed file named;
// the first record holds every file written with the size and time it has there.
TEST(StaleFilesTest, RecordAndReport) {
    CStaleScene scene;
    scene.Rows(kFirstList);
    ASSERT_TRUE(scene.Sync(false));
    tagSYNC_MANIFEST record = scene.Record();
    // A first sync writes exactly one list, holding every file it copied, with folders not
    // recorded.
    ASSERT_EQ(record.arrLists.size(), 1u);
    EXPECT_EQ(record.arrLists[0].strListName, kListName);
    EXPECT_EQ(Paths(record.arrLists[0]),
              (QStringList{u"Artist/Album/a.mp3"_qs, u"Artist/Album/b.mp3"_qs, u"Other/c.mp3"_qs,
                           u"top.mp3"_qs}));
    for (const tagMANIFEST_FILE& file : record.arrLists[0].arrFiles) {
        const QFileInfo info(scene.Dest(file.strPath));
        // The recorded size and seconds must match what the destination reports, not what the
        // source had.
        EXPECT_EQ(file.nSize, static_cast<quint64>(info.size()));
        EXPECT_EQ(file.modified.nSeconds, info.lastModified().toSecsSinceEpoch());
    }

    // Without the option nothing goes, and the files stay in the record for a later removal.
    scene.Rows(kSecondList);
    // Syncing the smaller list without removal still rewrites the record, and the record keeps the
    // dropped files' entries so a later sync with removal on can still find them.
    ASSERT_TRUE(scene.Sync(false));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    EXPECT_EQ(Paths(scene.Record().arrLists[0]).size(), 4);
    EXPECT_FALSE(scene.m_result.bStaleRemoved);

    // The rewritten b.mp3 no longer matches its recorded size and time, so only c.mp3 is removed.
    // The 5 bytes freed are c.mp3's, and the emptied Other is the one folder removed.
    scene.m_dir.WriteFile(u"dest/Artist/Album/b.mp3"_qs, "changed");
    ASSERT_TRUE(scene.Sync(true));
    EXPECT_EQ(scene.m_result.stale.nRemoved, 1);
    EXPECT_EQ(scene.m_result.stale.nBytesFreed, 5u);
    EXPECT_EQ(scene.m_result.stale.nFoldersRemoved, 1);
    // Two skipped are a.mp3 and top.mp3, which are unchanged since the last sync.
    EXPECT_EQ(SyncCountsText(scene.m_result),
              u"0 file(s) copied, 2 skipped, 0 failed, 0 Bytes written.\n1 file(s) no longer in "
              u"the list removed, 5 Bytes freed, 1 folder(s) removed.\nKept, changed since it "
              u"was synced: Artist/Album/b.mp3"_qs);
    // Both the removed c.mp3 and the kept-but-changed b.mp3 leave the record.
    EXPECT_EQ(Paths(scene.Record().arrLists[0]),
              (QStringList{u"Artist/Album/a.mp3"_qs, u"top.mp3"_qs}));
}

// A removal the window asks about: No ends the sync with nothing written; Yes removes. Nothing to
// remove asks nothing.
TEST(StaleFilesTest, TheWindowAsksBeforeRemoving) {
    CStaleScene scene;
    scene.Rows(kFirstList);
    // The third argument has the window ask before removing. The first sync has nothing stale, so
    // nothing is asked.
    ASSERT_TRUE(scene.Sync(false, kListName, true));
    EXPECT_TRUE(scene.m_messages.m_arrMessages.isEmpty()) << "nothing to remove, nothing asked";
    const QByteArray recordBefore = ReadFileBytes(scene.Dest(SyncManifestName()));

    scene.Rows(kSecondList + u" f:new.mp3/0"_qs);
    scene.m_messages.m_arrAnswers = {App::EMessageAnswer::No};
    // Answering No makes Sync report failure: the sync ends without completing.
    EXPECT_FALSE(scene.Sync(true, kListName, true));
    ASSERT_EQ(scene.m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(scene.m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_CONFIRM_REMOVE);
    EXPECT_EQ(scene.m_messages.m_arrMessages[0].eButtons, App::EMessageButtons::YesNo);
    // The two stale files are b.mp3 and c.mp3, 10 bytes together.
    EXPECT_EQ(scene.m_messages.m_arrMessages[0].strText,
              u"The sync will remove 2 file(s) (10 Bytes) that were synced before but are no "
              u"longer in the list.\n\nDo you want to go on?"_qs);
    // The question comes before any copying, so new.mp3 is absent, nothing was removed and the
    // record is byte for byte the old one.
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"new.mp3"_qs)));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    EXPECT_EQ(ReadFileBytes(scene.Dest(SyncManifestName())), recordBefore);

    scene.m_messages.m_arrAnswers = {App::EMessageAnswer::Yes};
    EXPECT_TRUE(scene.Sync(true, kListName, true));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"new.mp3"_qs)));
    // With Yes, Other goes along with c.mp3, the only file it held.
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"Other"_qs)));
}

// A sync cancelled or failing while it copies removes nothing and keeps the old record.
TEST(StaleFilesTest, CancelOrFailureKeepsEverythingAndTheOldRecord) {
    // The same checks run once for a cancel and once for a copy failure.
    for (const bool bCancel : {true, false}) {
        SCOPED_TRACE(bCancel ? "cancel" : "failure");
        CStaleScene scene;
        scene.Rows(kFirstList);
        ASSERT_TRUE(scene.Sync(false));
        const QStringList treeBefore = FolderTree(scene.Dest());
        const QByteArray recordBefore = ReadFileBytes(scene.Dest(SyncManifestName()));

        // The last file to copy: a folder at its source's path fails its copy.
        scene.Rows(kSecondList + u" f:late.mp3/0"_qs);
        if (!bCancel) {
            // Replacing the source file with a folder makes the copy of late.mp3, the last row,
            // fail.
            QFile::remove(scene.m_dir.FilePath(u"src/late.mp3"_qs));
            QDir().mkpath(scene.m_dir.FilePath(u"src/late.mp3"_qs));
        }
        // Cancelled at the pump before the last row.
        CRecordingBusyHost busy(bCancel ? 5 : 0);
        // The copy phase stops before the removal phase, so the tree and the record must be
        // unchanged.
        EXPECT_FALSE(scene.Sync(true));
        EXPECT_EQ(FolderTree(scene.Dest()), treeBefore);
        EXPECT_EQ(ReadFileBytes(scene.Dest(SyncManifestName())), recordBefore);
        EXPECT_FALSE(scene.m_result.bStaleRemoved);
    }
}

// A record that cannot be written fails the sync with 170 and the system's reason.
TEST(StaleFilesTest, ARecordThatCannotBeWrittenFailsTheSync) {
    CStaleScene scene;
    scene.Rows(kFirstList);
    // A non-empty folder at the record's path keeps the record from being written, even on this
    // first sync.
    QDir().mkpath(scene.Dest(SyncManifestName() + u"/in-the-way"_qs));
    EXPECT_FALSE(scene.Sync(true));
    ASSERT_EQ(scene.m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(scene.m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_RECORD_FAILED);
    EXPECT_TRUE(scene.m_messages.m_arrMessages[0].strText.contains(SyncManifestName()));
    // The folder in the way is left as it was; the failed write does not clear it.
    EXPECT_TRUE(QFileInfo(scene.Dest(SyncManifestName())).isDir());
}

// The record's reader refuses every value out of place and reads back what it wrote, the files'
// sources included; the files themselves keep the form an earlier reader takes.
TEST(StaleFilesTest, RecordParsing) {
    tagSYNC_MANIFEST manifest;
    manifest.arrLists.push_back(
        {u"Röad trip.xml"_qs,
         {{u"Ärtist/Ça va?.mp3"_qs, 123, {1700000000, 999999999}, true, 122, {1600000000, 5}},
          {u"top.mp3"_qs, 0, {-5, 0}}},
         u"/lists/Röad trip.xml"_qs});
    tagSYNC_MANIFEST back;
    const QByteArray json = SyncManifestJson(manifest);
    ASSERT_TRUE(ParseSyncManifest(json, &back));
    EXPECT_EQ(back, manifest);
    // Files stay as four-element arrays of path, size, seconds and nanoseconds, whatever the
    // version.
    EXPECT_TRUE(json.contains(R"("files":[["Ärtist/Ça va?.mp3",123,1700000000,999999999],)"
                              R"(["top.mp3",0,-5,0]])"))
        << json.constData();
    // Sources sit in a parallel array, one per file, as size, seconds and nanoseconds, with null
    // for a file whose source is unknown.
    EXPECT_TRUE(json.contains(R"("sources":[[122,1600000000,5],null])")) << json.constData();
    ASSERT_EQ(back.arrLists.size(), 1u);
    EXPECT_EQ(back.arrLists[0].strListName, u"Röad trip.xml"_qs);
    ASSERT_EQ(back.arrLists[0].arrFiles.size(), 2u);
    EXPECT_EQ(back.arrLists[0].arrFiles[0].strPath, u"Ärtist/Ça va?.mp3"_qs);
    EXPECT_EQ(back.arrLists[0].arrFiles[0].nSize, 123u);
    EXPECT_EQ(back.arrLists[0].arrFiles[0].modified.nNanoseconds, 999999999);
    EXPECT_EQ(back.arrLists[0].arrFiles[1].modified.nSeconds, -5);

    // Wraps given file entries in an otherwise valid version 1 document, so each damaged case
    // differs from a valid one in a single place.
    const auto file = [](const char* pszFields) {
        return QByteArray(R"({"version":1,"lists":[{"list":"a.xml","files":[)") + pszFields +
               "]}]}";
    };
    // Covered refusals: non-object or unknown versions, wrongly typed fields, file arrays of the
    // wrong length, negative, fractional or quoted sizes, nanoseconds of a full second or more,
    // absolute paths or paths with empty, "." or ".." parts, an embedded NUL, very deep nesting,
    // and sources that do not pair one-for-one with well-formed files.
    const std::vector<QByteArray> arrDamaged = {
        "",
        "[]",
        R"({"version":3,"lists":[]})",
        R"({"version":2,"lists":[{"list":"a.xml","path":1,"files":[]}]})",
        R"({"version":1,"lists":{}})",
        R"({"version":1,"lists":[{"files":[]}]})",
        file(R"(["a.mp3",1,1])"),
        file(R"(["a.mp3",1,1,0,0])"),
        file(R"({"path":"a.mp3","size":1,"mtime":1,"mtimeNs":0})"),
        file(R"(["a.mp3",-1,1,0])"),
        file(R"(["a.mp3",1.5,1,0])"),
        file(R"(["a.mp3","1",1,0])"),
        file(R"(["a.mp3",1,1,1000000000])"),
        file(R"(["/etc/passwd",1,1,0])"),
        file(R"(["a/../../b",1,1,0])"),
        file(R"(["a/./b",1,1,0])"),
        file(R"(["a//b",1,1,0])"),
        file(R"(["a/",1,1,0])"),
        file(R"(["",1,1,0])"),
        file(R"(["a\u0000b",1,1,0])"),
        QByteArray(100000, '[') + QByteArray(100000, ']'),
        R"({"version":2,"lists":[{"list":"a.xml","path":"/a.xml","files":[["a.mp3",1,1,0]],)"
        R"("sources":[]}]})",
        R"({"version":2,"lists":[{"list":"a.xml","path":"/a.xml","files":[["a.mp3",1,1,0]],)"
        R"("sources":[[1,1]]}]})",
        R"({"version":2,"lists":[{"list":"a.xml","path":"/a.xml","files":[["a.mp3",1,1,0]],)"
        R"("sources":[[-1,1,0]]}]})",
        R"({"version":2,"lists":[{"list":"a.xml","path":"/a.xml","files":[["a.mp3",1,1,0]],)"
        R"("sources":{}}]})",
    };
    for (const QByteArray& json : arrDamaged) {
        SCOPED_TRACE(json.left(80).toStdString());
        tagSYNC_MANIFEST parsed;
        // Pre-filled so the check below proves a failed parse clears the output instead of leaving
        // earlier contents.
        parsed.arrLists.push_back({});
        EXPECT_FALSE(ParseSyncManifest(json, &parsed));
        EXPECT_TRUE(parsed.arrLists.empty());
    }
}

// What the record counts as unchanged: the source as recorded, and the target of the recorded
// size at the recorded time; shifted by whole hours (1 to 14) on FAT and exFAT; at any time where
// the destination did not keep the source's time. An entry that does not know its source
// decides nothing.
TEST(StaleFilesTest, TheRecordSaysWhatIsUnchanged) {
    using Platform::EFileKind;
    constexpr qint64 kHour = 3600;
    // Recorded target time equals the recorded source time, so the destination kept the source's
    // time.
    const tagMANIFEST_FILE kept{u"a.mp3"_qs, 100, {1000000, 0}, true, 100, {1000000, 0}};
    // The destination's time differs from the source's, so any target time passes and only size
    // and kind count.
    const tagMANIFEST_FILE notKept{u"a.mp3"_qs, 100, {2000000, 0}, true, 100, {1000000, 0}};
    const tagMANIFEST_FILE noSource{u"a.mp3"_qs, 100, {1000000, 0}};
    // Matches the source recorded in both entries.
    const Platform::tagFILE_FACTS source{EFileKind::Regular, 100, {1000000, 0}};
    const struct {
        const tagMANIFEST_FILE& file;
        Platform::tagFILE_FACTS source;
        Platform::tagFILE_FACTS target;
        bool bLocalTimes;
        bool bUnchanged;
    } cases[] = {
        {kept, source, {EFileKind::Regular, 100, {1000002, 0}}, false, true},
        {kept, source, {EFileKind::Regular, 101, {1000000, 0}}, false, false},
        {kept, source, {EFileKind::Other, 100, {1000000, 0}}, false, false},
        {kept, {EFileKind::Regular, 100, {1000003, 0}}, source, false, false},
        {kept, {EFileKind::Regular, 99, {1000000, 0}}, source, false, false},
        {kept, source, {EFileKind::Regular, 100, {1000000 - 9 * kHour, 0}}, false, false},
        {kept, source, {EFileKind::Regular, 100, {1000000 - 9 * kHour, 0}}, true, true},
        {kept, source, {EFileKind::Regular, 100, {1000000 + 14 * kHour + 2, 0}}, true, true},
        {kept, source, {EFileKind::Regular, 100, {1000000 + kHour - 2, 0}}, true, true},
        {kept, source, {EFileKind::Regular, 100, {1000000 + 15 * kHour, 0}}, true, false},
        {kept, source, {EFileKind::Regular, 100, {1000000 + kHour / 2, 0}}, true, false},
        {kept, source, {EFileKind::Regular, 100, {1000000 + kHour + 3, 0}}, true, false},
        {notKept, source, {EFileKind::Regular, 100, {5000000, 0}}, false, true},
        {notKept, source, {EFileKind::Regular, 101, {2000000, 0}}, false, false},
        {noSource, source, {EFileKind::Regular, 100, {1000000, 0}}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        EXPECT_EQ(IsUnchangedByRecord(c.file, c.source, c.target, c.bLocalTimes), c.bUnchanged);
    }
    // Without its source an entry is as recorded by its size and time alone.
    EXPECT_TRUE(IsAsRecorded(noSource, {EFileKind::Regular, 100, {1000001, 0}}, false));
    EXPECT_FALSE(IsAsRecorded(noSource, {EFileKind::Regular, 100, {1000000 + kHour, 0}}, false));
    EXPECT_TRUE(IsAsRecorded(noSource, {EFileKind::Regular, 100, {1000000 + kHour, 0}}, true));
}

} // namespace
