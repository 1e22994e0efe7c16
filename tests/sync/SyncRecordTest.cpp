#include "sync/StaleFiles.h"

#include "app/StringTable.h"
#include "synclist/AssocData.h"

#include "StaleScene.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

// What the record lets a sync remove: only what a sync of the same list file wrote, never a
// row's source, and removals only once everything else is written, flushed and recorded.
namespace {

// The list first synced, and the one synced second, which has lost Artist/Album/b.mp3 and
// Other/c.mp3 and gained new.mp3.
const QString kFirst =
    u"F:Artist/0 F:Album/1 f:a.mp3/2 f:b.mp3/2 F:Other/0 f:c.mp3/1 f:top.mp3/0"_qs;
const QString kSecond = u"F:Artist/0 F:Album/1 f:a.mp3/2 f:top.mp3/0 f:new.mp3/0"_qs;

QStringList Section(const tagSYNC_MANIFEST& record, const QString& listPath) {
    QStringList paths;
    for (const tagMANIFEST_LIST& list : record.arrLists) {
        if (!list.bNameOnly && list.strListPath == listPath) {
            for (const tagMANIFEST_FILE& file : list.arrFiles) {
                paths.append(file.strPath);
            }
        }
    }
    paths.sort();
    return paths;
}

// The file at `path` as a record names it at `recorded`.
tagMANIFEST_FILE Recorded(const QString& path, const QString& recorded) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return {recorded, static_cast<quint64>(st.st_size), {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
}

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Gives every file row the source folder `folder`.
void SourcesIn(CRowStore& store, const QString& folder) {
    for (int row = 0; row < store.GetRowCount(); ++row) {
        if (store.GetItem(row)->IsFile()) {
            static_cast<CFileAssocData*>(store.GetItem(row))->m_strFolder = folder;
        }
    }
}

// Sets or clears the immutable flag (rename over the file then fails with EPERM); false where
// the file system has no such flag.
bool SetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

// Runs `fnAct` at the `number`-th pump while the files no longer in the list are removed; it
// answers whether to cancel there.
class CAtRemoval : public CRecordingBusyHost {
public:
    CAtRemoval(int number, std::function<bool()> fnAct)
        : m_number(number), m_fnAct(std::move(fnAct)) {}
    bool OnPumpMessages() override {
        const bool removing =
            !m_arrProgress.isEmpty() && m_arrProgress.back().strText.startsWith(u"Removing"_qs);
        const bool cancel = CRecordingBusyHost::OnPumpMessages();
        return (removing && ++m_removalPumps == m_number) ? m_fnAct() : cancel;
    }

private:
    int m_number;
    int m_removalPumps = 0;
    std::function<bool()> m_fnAct;
};

// (a) Songs the user put on the card with their times (cp -p) are skipped but never adopted,
// so they are not removed once the list drops them; the list's own files still are.
TEST(SyncRecordTest, AFileFoundUnchangedIsOursOnlyWhenTheListsRecordNamesIt) {
    CStaleScene scene;
    scene.Rows(u"f:mine.mp3/0 f:ours.mp3/0"_qs);
    const QString source = scene.m_dir.FilePath(u"src/mine.mp3"_qs);
    ASSERT_TRUE(QFile::copy(source, scene.Dest(u"mine.mp3"_qs)));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &st), 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(scene.Dest(u"mine.mp3"_qs)).constData(), times, 0),
        0);

    ASSERT_TRUE(scene.Sync(false));
    EXPECT_EQ(scene.m_result.nSkipped, 1);
    EXPECT_EQ(Section(scene.Record(), u"/lists/road.xml"_qs), QStringList{u"ours.mp3"_qs});
    ASSERT_TRUE(scene.Sync(false)) << "a second sync adopts nothing either";
    EXPECT_EQ(Section(scene.Record(), u"/lists/road.xml"_qs), QStringList{u"ours.mp3"_qs});

    scene.Rows(u"f:other.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(true));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"mine.mp3"_qs)));
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"ours.mp3"_qs)));
}

// (b) A list made from the card's own songs and synced onto the card: each file is its own
// source, skipped, never adopted. (c) Whatever a record says, a row's source stays, found by
// device and inode through any path (here a link to the card): rows moved into a folder are
// copied there and their sources kept, so every later sync still finds them.
TEST(SyncRecordTest, ARowsSourceIsNeverRemoved) {
    CStaleScene scene;
    scene.m_dir.WriteFile(u"dest/x.mp3"_qs, "x song");
    scene.m_dir.WriteFile(u"dest/y.mp3"_qs, "y song");
    const QString card = scene.m_dir.FilePath(u"card"_qs);
    ASSERT_TRUE(QFile::link(scene.Dest(), card));
    scene.Rows(u"f:x.mp3/0 f:y.mp3/0"_qs);
    SourcesIn(scene.m_store, card);
    ASSERT_TRUE(scene.Sync(false));
    EXPECT_EQ(scene.m_result.nSkipped, 2);
    scene.Rows(u"f:x.mp3/0"_qs);
    SourcesIn(scene.m_store, card);
    ASSERT_TRUE(scene.Sync(true));
    EXPECT_EQ(ReadFileBytes(scene.Dest(u"y.mp3"_qs)), QByteArray("y song"));

    tagSYNC_MANIFEST record;
    record.arrLists.push_back({kListName,
                               {Recorded(scene.Dest(u"x.mp3"_qs), u"x.mp3"_qs),
                                Recorded(scene.Dest(u"y.mp3"_qs), u"y.mp3"_qs)},
                               u"/lists/road.xml"_qs});
    scene.WriteRecord(record);
    scene.Rows(u"F:Sub/0 f:x.mp3/1 f:y.mp3/1"_qs);
    SourcesIn(scene.m_store, card);
    ASSERT_TRUE(scene.Sync(true));
    EXPECT_EQ(scene.m_result.stale.nRemoved, 0);
    EXPECT_EQ(FolderTree(scene.Dest()),
              (QStringList{u".corvalen-sync.json"_qs, u"Sub/"_qs, u"Sub/x.mp3"_qs, u"Sub/y.mp3"_qs,
                           u"x.mp3"_qs, u"y.mp3"_qs}));
    EXPECT_EQ(Section(scene.Record(), u"/lists/road.xml"_qs),
              (QStringList{u"Sub/x.mp3"_qs, u"Sub/y.mp3"_qs}));
    ASSERT_TRUE(scene.Sync(true));
}

// Two list files of the same name have a section each; a list that moved finds none and removes
// nothing; a section of the record's first form (named by the file name alone) is used by no
// list and kept as it is.
TEST(SyncRecordTest, EachListFileHasASectionOfItsOwn) {
    CStaleScene scene;
    scene.Rows(u"f:a.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(false, u"a/music.xml"_qs));
    scene.Rows(u"f:b.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(true, u"b/music.xml"_qs));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"a.mp3"_qs)));
    tagSYNC_MANIFEST record = scene.Record();
    ASSERT_EQ(record.arrLists.size(), 2u);
    EXPECT_EQ(record.arrLists[0].strListName, u"music.xml"_qs);
    EXPECT_EQ(record.arrLists[1].strListName, u"music.xml"_qs);
    EXPECT_EQ(Section(record, u"/lists/a/music.xml"_qs), QStringList{u"a.mp3"_qs});
    EXPECT_EQ(Section(record, u"/lists/b/music.xml"_qs), QStringList{u"b.mp3"_qs});

    scene.Rows(u"f:c.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(true, u"moved/music.xml"_qs));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"a.mp3"_qs)));
    EXPECT_EQ(Section(scene.Record(), u"/lists/a/music.xml"_qs), QStringList{u"a.mp3"_qs});

    const tagMANIFEST_FILE a = Recorded(scene.Dest(u"a.mp3"_qs), u"a.mp3"_qs);
    QFile::remove(scene.Dest(SyncManifestName()));
    scene.m_dir.WriteFile(
        u"dest/"_qs + SyncManifestName(),
        u"{\"version\":1,\"lists\":[{\"list\":\"music.xml\",\"files\":[[\"a.mp3\",%1,%2,%3]]}]}"_qs
            .arg(a.nSize)
            .arg(a.modified.nSeconds)
            .arg(a.modified.nNanoseconds)
            .toUtf8());
    scene.Rows(u"f:b.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(true, u"a/music.xml"_qs));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"a.mp3"_qs)));
    record = scene.Record();
    ASSERT_EQ(record.arrLists.size(), 2u);
    EXPECT_TRUE(record.arrLists[0].bNameOnly);
    EXPECT_EQ(record.arrLists[0].arrFiles, std::vector<tagMANIFEST_FILE>{a});
    EXPECT_FALSE(QJsonDocument::fromJson(ReadFileBytes(scene.Dest(SyncManifestName())))
                     .object()
                     .value(u"lists"_qs)[0]
                     .toObject()
                     .contains(u"path"_qs));
}

// Removals come after every copy is flushed and recorded: a record that cannot be replaced
// (EPERM) fails the sync with nothing removed and the old record as it was; a failure after
// removals names the files removed.
TEST(SyncRecordTest, NothingIsRemovedBeforeTheRecordIsWritten) {
    CStaleScene scene;
    scene.Rows(kFirst);
    ASSERT_TRUE(scene.Sync(false));
    const QString recordPath = scene.Dest(SyncManifestName());
    const QByteArray before = ReadFileBytes(recordPath);
    if (!SetImmutable(recordPath, true)) {
        GTEST_SKIP() << "no immutable flag on this file system";
    }
    scene.Rows(kSecond);
    EXPECT_FALSE(scene.Sync(true));
    ASSERT_TRUE(SetImmutable(recordPath, false));
    EXPECT_EQ(scene.m_outcome.failure.nStringId, App::IDS_SYNC_RECORD_FAILED);
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Artist/Album/b.mp3"_qs)));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    EXPECT_EQ(ReadFileBytes(recordPath), before);

    {
        CAtRemoval host(1, [&recordPath] { return !SetImmutable(recordPath, true); });
        EXPECT_FALSE(scene.Sync(true));
    }
    ASSERT_TRUE(SetImmutable(recordPath, false));
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    ASSERT_EQ(scene.m_messages.m_arrMessages.size(), 2);
    const QString text = scene.m_messages.m_arrMessages[1].strText;
    EXPECT_EQ(scene.m_messages.m_arrMessages[1].nStringId, App::IDS_SYNC_STOPPED_AFTER_REMOVALS);
    EXPECT_TRUE(text.startsWith(u"Sync failed. Could not write the record"_qs))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nRemoved: Artist/Album/b.mp3\nRemoved: Other/c.mp3\n2 file(s) no "
                              u"longer in the list removed"_qs))
        << text.toStdString();
}

// A cancel while files are removed stops between two removals and says what was removed; the
// record still names the file not removed.
TEST(SyncRecordTest, CancelStopsBetweenTwoRemovals) {
    CStaleScene scene;
    scene.Rows(kFirst);
    ASSERT_TRUE(scene.Sync(false));
    scene.Rows(kSecond);
    {
        CAtRemoval host(2, [] { return true; });
        EXPECT_FALSE(scene.Sync(true));
    }
    EXPECT_EQ(scene.m_outcome.eStatus, ESyncStatus::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"Artist/Album/b.mp3"_qs)));
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    ASSERT_EQ(scene.m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(scene.m_messages.m_arrMessages[0].strText,
              u"Sync operation aborted by user.\n\nBefore it stopped, the sync removed files no "
              u"longer in the list:\nRemoved: Artist/Album/b.mp3\n1 file(s) no longer in the list "
              u"removed, 5 Bytes freed, 0 folder(s) removed."_qs);
    EXPECT_TRUE(Section(scene.Record(), u"/lists/road.xml"_qs).contains(u"Other/c.mp3"_qs));
    EXPECT_FALSE(Section(scene.Record(), u"/lists/road.xml"_qs).contains(u"Artist/Album/b.mp3"_qs));
}

// A record that cannot be read whole is kept aside under a name of its own, the result says
// so, nothing is removed, and every section still readable is carried over.
TEST(SyncRecordTest, AnUnreadableRecordIsKeptAsideAndItsReadableSectionsCarriedOver) {
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> fnDamage;
        bool gymKept;
    } cases[] = {
        {"a bad entry in another section",
         [](const QByteArray& json) {
             return QByteArray(json).replace(
                 "\"lists\":[",
                 R"("lists":[{"list":"bad.xml","path":"/b","files":[["../x",1,1,0]]},)");
         },
         true},
        {"an unknown version",
         [](const QByteArray& json) {
             return QByteArray(json).replace("\"version\":2", "\"version\":9");
         },
         false},
        {"over the size cap",
         [](const QByteArray& json) { return json + QByteArray(kMaxManifestBytes, ' '); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStaleScene scene;
        scene.Rows(kFirst);
        ASSERT_TRUE(scene.Sync(false));
        tagSYNC_MANIFEST record = scene.Record();
        record.arrLists.push_back(
            {u"gym.xml"_qs, {record.arrLists[0].arrFiles[0]}, u"/lists/gym.xml"_qs});
        const QByteArray damaged = c.fnDamage(SyncManifestJson(record));
        QFile::remove(scene.Dest(SyncManifestName()));
        scene.m_dir.WriteFile(u"dest/"_qs + SyncManifestName(), damaged);

        scene.Rows(kSecond);
        ASSERT_TRUE(scene.Sync(true));
        EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
        EXPECT_EQ(ReadFileBytes(scene.Dest(u".corvalen-sync.unreadable.json"_qs)), damaged);
        EXPECT_TRUE(SyncCountsText(scene.m_result)
                        .endsWith(u"\nThe record of the synced files could not be read, so no "
                                  u"files were removed. It was kept as "
                                  u"'.corvalen-sync.unreadable.json'."_qs))
            << SyncCountsText(scene.m_result).toStdString();
        record = scene.Record();
        EXPECT_EQ(Section(record, u"/lists/gym.xml"_qs).size(), c.gymKept ? 1 : 0);
        EXPECT_TRUE(Section(record, u"/lists/road.xml"_qs).contains(u"new.mp3"_qs));
    }
}

// On ext4 a folder renamed only in letter case is a new folder: the old copy is stale, stays in
// the record while nothing is removed, and goes with its folders when removal is asked.
TEST(SyncRecordTest, AFolderRenamedInLetterCaseLeavesNoOldCopy) {
    CStaleScene scene;
    scene.Rows(kFirst);
    ASSERT_TRUE(scene.Sync(false));
    scene.Rows(u"F:ARTIST/0 F:Album/1 f:a.mp3/2 f:top.mp3/0"_qs);
    ASSERT_TRUE(scene.Sync(false));
    if (!QFileInfo(scene.Dest(u"ARTIST"_qs)).isDir() ||
        QFileInfo(scene.Dest(u"ARTIST"_qs)).fileName() != u"ARTIST"_qs ||
        !QFileInfo::exists(scene.Dest(u"Artist"_qs)) ||
        Inode(scene.Dest(u"Artist/Album/a.mp3"_qs)) ==
            Inode(scene.Dest(u"ARTIST/Album/a.mp3"_qs))) {
        GTEST_SKIP() << "the file system takes names of other letter case as one";
    }
    EXPECT_TRUE(Section(scene.Record(), u"/lists/road.xml"_qs).contains(u"Artist/Album/a.mp3"_qs));
    ASSERT_TRUE(scene.Sync(true));
    EXPECT_EQ(FolderTree(scene.Dest()),
              (QStringList{u".corvalen-sync.json"_qs, u"ARTIST/"_qs, u"ARTIST/Album/"_qs,
                           u"ARTIST/Album/a.mp3"_qs, u"top.mp3"_qs}));
    EXPECT_EQ(Section(scene.Record(), u"/lists/road.xml"_qs),
              (QStringList{u"ARTIST/Album/a.mp3"_qs, u"top.mp3"_qs}));
}

// The plan is made before the copies: a file changed after it (same size, new time) is looked
// at again before it is removed, and kept.
TEST(SyncRecordTest, AFileChangedSinceThePlanIsKept) {
    CStaleScene scene;
    scene.Rows(kFirst);
    ASSERT_TRUE(scene.Sync(false));
    scene.Rows(kSecond);
    tagSYNC_REQUEST request;
    request.strDestination = scene.Dest();
    request.options.bRemoveStale = true;
    request.options.strListPath = u"/lists/road.xml"_qs;
    request.fnConfirmRemoval = [&scene](const tagSTALE_PLAN& stale) {
        EXPECT_EQ(stale.arrStale.size(), 2u);
        CStaleScene::ShiftTime(scene.Dest(u"Other/c.mp3"_qs), 60);
        return true;
    };
    const tagSYNC_OUTCOME outcome = SyncToFolder(scene.m_store, request);
    ASSERT_EQ(outcome.eStatus, ESyncStatus::Completed);
    EXPECT_TRUE(QFileInfo::exists(scene.Dest(u"Other/c.mp3"_qs)));
    EXPECT_FALSE(QFileInfo::exists(scene.Dest(u"Artist/Album/b.mp3"_qs)));
    EXPECT_EQ(outcome.result.stale.arrChanged, QStringList{u"Other/c.mp3"_qs});
}

// A sync into a folder removes the temporary files a killed copy left there, never the one a
// running copy (of a sync into a folder below) holds locked; a copy holds its own locked.
TEST(SyncRecordTest, TheTemporaryFileOfARunningCopyIsNoLeftover) {
    CStaleScene scene;
    const QString live = scene.m_dir.WriteFile(u"dest/Sub/.a.mp3.corvalen-tmp-Ab3dE9"_qs, "live");
    scene.m_dir.WriteFile(u"dest/Sub/.b.mp3.corvalen-tmp-Zz9yX8"_qs, "left");
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    scene.Rows(u"F:Sub/0 f:a.mp3/1"_qs);

    // Whether the temporary file being written could be locked by anyone else.
    bool lockedWhileWritten = false;
    class CLooker : public CRecordingBusyHost {
    public:
        explicit CLooker(std::function<void()> fnLook) : m_fnLook(std::move(fnLook)) {}
        bool OnPumpMessages() override {
            m_fnLook();
            return CRecordingBusyHost::OnPumpMessages();
        }
        std::function<void()> m_fnLook;
    } looker([&] {
        for (const QString& name :
             QDir(scene.Dest(u"Sub"_qs))
                 .entryList({u".a.mp3.corvalen-tmp-*"_qs}, QDir::Files | QDir::Hidden)) {
            const QString path = scene.Dest(u"Sub/"_qs + name);
            if (path == live) {
                continue;
            }
            const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            lockedWhileWritten =
                lockedWhileWritten ||
                (other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
            if (other >= 0) {
                ::close(other);
            }
        }
    });
    ASSERT_TRUE(scene.Sync(false));
    ::close(fd);
    EXPECT_TRUE(lockedWhileWritten);
    EXPECT_EQ(FolderTree(scene.Dest(u"Sub"_qs)),
              (QStringList{u".a.mp3.corvalen-tmp-Ab3dE9"_qs, u"a.mp3"_qs}));
}

} // namespace
