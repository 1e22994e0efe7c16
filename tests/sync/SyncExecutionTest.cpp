#include "sync/SyncExecution.h"

#include "app/BusyState.h"
#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"
#include "synclist/RowStore.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SyncExecutionTest : public ::testing::Test {
protected:
    SyncExecutionTest()
        : m_strSource(m_dir.FilePath(u"src"_qs)), m_strDest(m_dir.FilePath(u"dest"_qs)) {
        QDir().mkpath(m_strDest);
    }

    // Sets the rows of `notation`; each file's source is "src/<name>" with the bytes given for
    // that name, else a small MP3 stream.
    void Rows(const QString& notation, const QHash<QString, QByteArray>& bytes = {}) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs, [&bytes](const QString& name) {
            return bytes.value(name,
                               Fixture::FirstFrame() + Fixture::AudioFiller(3000) + name.toUtf8());
        });
    }
    bool Sync(const QString& destination, const tagSYNC_OPTIONS& options = {}) {
        tagSYNC_VIEW view;
        view.fnEnsureRowVisible = [this](int row) {
            m_arrShown.append(row);
            // While the sync runs a row is marked before it is shown; the row it stopped at is
            // shown unmarked, once the sync has ended.
            EXPECT_EQ(m_store.GetRowImage(row) == kImageArrow, App::IsBusy())
                << "marked before it is shown";
        };
        view.fnRepaintNow = [this] { ++m_nRepaints; };
        return ShowOutcomeFailure(SyncToFolder(m_store, destination, view, options), &m_result);
    }
    // The progress text of the `number`-th file to copy of `count`, `written` of `total` bytes
    // written before it.
    static QString FileText(const QString& name, int number, int count, quint64 written,
                            quint64 total) {
        return u"%1 (file %2 of %3, %4 of %5 written)"_qs.arg(name).arg(number).arg(count).arg(
            App::FormatFileSize(written), App::FormatFileSize(total));
    }
    quint64 SourceSize(const QString& name) const {
        return static_cast<quint64>(QFileInfo(Source(name)).size());
    }
    QString Source(const QString& name) const { return m_strSource + u'/' + name; }
    QString Dest(const QString& path) const { return m_strDest + u'/' + path; }

    CTempDir m_dir;
    QString m_strSource;
    QString m_strDest;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
    QList<int> m_arrShown;
    int m_nRepaints = 0;
    tagSYNC_RESULT m_result;
};

TEST_F(SyncExecutionTest, CopiesTheTreeTwiceAndDeletesNothing) {
    Rows(u"F:A/0 F:B/1 f:x.mp3/2 f:y.mp3/1 F:Empty/1 f:top.mp3/0 f:e.mp3/0"_qs,
         {{u"e.mp3"_qs, QByteArray()}});
    m_dir.WriteFile(u"dest/A/other.txt"_qs, "kept");
    CRecordingBusyHost busy;
    ASSERT_TRUE(Sync(m_strDest));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty()) << "the command shows the success";
    EXPECT_EQ(FolderTree(m_strDest),
              (QStringList{u".corvalen-sync.json"_qs, u"A/"_qs, u"A/B/"_qs, u"A/B/x.mp3"_qs,
                           u"A/Empty/"_qs, u"A/other.txt"_qs, u"A/y.mp3"_qs, u"e.mp3"_qs,
                           u"top.mp3"_qs}));
    EXPECT_EQ(ReadFileBytes(Dest(u"A/B/x.mp3"_qs)), ReadFileBytes(Source(u"x.mp3"_qs)));
    EXPECT_EQ(ReadFileBytes(Dest(u"top.mp3"_qs)), ReadFileBytes(Source(u"top.mp3"_qs)));
    EXPECT_EQ(QFileInfo(Dest(u"e.mp3"_qs)).size(), 0);

    ASSERT_EQ(busy.m_arrBegins.size(), 1);
    EXPECT_TRUE(busy.m_arrBegins[0].bCancellable);
    EXPECT_EQ(busy.m_arrBegins[0].strMessage, App::LoadString(App::IDS_SYNC_IN_PROGRESS));
    EXPECT_EQ(busy.m_arrBegins[0].nRange, 100);
    EXPECT_FALSE(busy.m_arrBegins[0].bIndeterminate);
    EXPECT_EQ(busy.m_arrCalls.back(), u"end"_qs);
    // A folder's row names it and leaves the bar; a file's names it with its number and the
    // bytes written so far. The bar follows the bytes of the whole sync, to its end at the
    // flush.
    QStringList progress;
    for (const auto& p : busy.m_arrProgress) {
        progress.append(QString::number(p.nPosition) + u' ' + p.strText);
    }
    const quint64 x = SourceSize(u"x.mp3"_qs);
    const quint64 y = SourceSize(u"y.mp3"_qs);
    const quint64 top = SourceSize(u"top.mp3"_qs);
    const quint64 total = x + y + top;
    const auto at = [total](quint64 bytes) { return QString::number(bytes * 100 / total) + u' '; };
    const QString xText = FileText(u"x.mp3"_qs, 1, 4, 0, total);
    const QString yText = FileText(u"y.mp3"_qs, 2, 4, x, total);
    const QString topText = FileText(u"top.mp3"_qs, 3, 4, x + y, total);
    const QString eText = FileText(u"e.mp3"_qs, 4, 4, x + y + top, total);
    EXPECT_EQ(progress, (QStringList{u"-1 A"_qs, u"-1 B"_qs, u"0 "_qs + xText, u"0 "_qs + xText,
                                     at(x) + xText, at(x) + yText, at(x) + yText, at(x + y) + yText,
                                     u"-1 Empty"_qs, at(x + y) + topText, at(x + y) + topText,
                                     u"100 "_qs + topText, u"100 "_qs + eText, u"100 "_qs + eText,
                                     u"100 Writing to the device..."_qs}));
    EXPECT_EQ(m_result.nCopied, 4);
    EXPECT_EQ(m_result.nSkipped, 0);
    EXPECT_EQ(m_result.nFailed, 0);
    EXPECT_EQ(m_result.nBytesWritten, total);

    // Every row marked in turn, shown and painted, and back to its own image afterwards.
    EXPECT_EQ(m_arrShown, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_nRepaints, 7);
    for (int row = 0; row < m_store.GetRowCount(); ++row) {
        EXPECT_EQ(m_store.GetRowImage(row),
                  m_store.GetItem(row)->IsFolder() ? kImageFolder : kImageFile);
    }

    // The second time the directories exist, the changed file is replaced and the others are
    // left alone.
    m_dir.WriteFile(u"src/x.mp3"_qs, "new x");
    ASSERT_TRUE(Sync(m_strDest + u'/'));
    EXPECT_EQ(ReadFileBytes(Dest(u"A/B/x.mp3"_qs)), QByteArray("new x"));
    EXPECT_EQ(m_result.nCopied, 1);
    EXPECT_EQ(m_result.nSkipped, 3);
    EXPECT_EQ(m_result.nBytesWritten, 5u);
    EXPECT_EQ(ReadFileBytes(Dest(u"A/other.txt"_qs)), QByteArray("kept"));
    EXPECT_EQ(FolderTree(m_strDest).size(), 9);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(SyncExecutionTest, CopiesKeepTimeAndPermissions) {
    Rows(u"f:a.mp3/0"_qs);
    const QByteArray source = QFile::encodeName(Source(u"a.mp3"_qs));
    ASSERT_EQ(::chmod(source.constData(), 0604), 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 250000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.constData(), times, 0), 0);
    ASSERT_TRUE(Sync(m_strDest));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Dest(u"a.mp3"_qs)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 250000000);
}

// Names as the list holds them (no portable names): each still one component.
TEST_F(SyncExecutionTest, NamesStayInsideTheDestination) {
    Rows(u"F:../0 f:a.mp3/1 F:x/../1 f:b.mp3/2 F:./0 F:../1 f:c.mp3/2 F:/0"_qs);
    tagSYNC_OPTIONS keepNames;
    keepNames.bPortableNames = false;
    ASSERT_TRUE(Sync(m_strDest, keepNames));
    QStringList expected = {
        u".corvalen-sync.json"_qs, u"_/"_qs,  u"_../"_qs,    u"_../a.mp3"_qs,   u"_../x_../"_qs,
        u"_../x_../b.mp3"_qs,      u"_./"_qs, u"_./_../"_qs, u"_./_../c.mp3"_qs};
    expected.sort();
    EXPECT_EQ(FolderTree(m_strDest), expected);
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"dest"_qs, u"src"_qs}));
    EXPECT_EQ(FolderTree(m_strSource), (QStringList{u"a.mp3"_qs, u"b.mp3"_qs, u"c.mp3"_qs}));
}

TEST_F(SyncExecutionTest, DestinationSubPaths) {
    SetRows(m_store, u"F:A/0 F:B/1 f:x/2 F:a/b/2 f:y/3 f:t/0 F:C/0 f:f/1 f:g/2"_qs);
    const struct {
        int row;
        bool includeSelf;
        const char16_t* path;
    } cases[] = {
        {0, true, u"A"},
        {1, true, u"A/B"},
        {2, false, u"A/B/"},
        {3, true, u"A/B/a_b"},
        {4, false, u"A/B/a_b/"},
        {5, false, u""},
        {6, true, u"C"},
        {6, false, u""},
        // A file with a deeper row after it: that row's parent is the folder above both.
        {8, false, u"C/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDestinationSubPath(m_store, c.row, c.includeSelf), QString::fromUtf16(c.path))
            << c.row;
    }
}

// A folder that cannot be made once the sync runs (a file put at its name after the plan) stops
// it with 149, the path and the reason; a name too long for the destination is found by the
// plan, before anything is written.
TEST_F(SyncExecutionTest, DirectoryFailureGives149WithPathAndReason) {
    Rows(u"F:A/0 f:a.mp3/1 F:B/0 f:b.mp3/1"_qs);
    // Writes a file where the folder B goes once a.mp3 is copied.
    class CFileInTheWay : public CRecordingBusyHost {
    public:
        CFileInTheWay(const QString& copied, const QString& folder)
            : m_strCopied(copied), m_strFolder(folder) {}
        bool OnPumpMessages() override {
            if (!QFileInfo::exists(m_strFolder) && QFileInfo::exists(m_strCopied)) {
                QFile file(m_strFolder);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            }
            return CRecordingBusyHost::OnPumpMessages();
        }
        QString m_strCopied;
        QString m_strFolder;
    } busy(Dest(u"A/a.mp3"_qs), Dest(u"B"_qs));
    EXPECT_FALSE(Sync(m_strDest + u'/'));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    const auto& message = m_messages.m_arrMessages[0];
    EXPECT_EQ(message.nStringId, App::IDS_SYNC_CREATE_DIRECTORY_FAILED);
    EXPECT_EQ(message.eIcon, App::EMessageIcon::Error);
    EXPECT_EQ(message.strText, u"Sync failed. Could not create directory '"_qs + Dest(u"B"_qs) +
                                   u"'.\n\nSystem error:\n"_qs +
                                   Platform::GetSystemErrorText(EEXIST));
    EXPECT_EQ(busy.m_arrCalls.back(), u"end"_qs);
    EXPECT_EQ(m_store.GetRowImage(2), kImageFolder) << "unmarked";
    EXPECT_FALSE(QFileInfo::exists(Dest(u"B/b.mp3"_qs))) << "later rows are not done";
    EXPECT_TRUE(QFileInfo::exists(Dest(u"A/a.mp3"_qs)));

    QDir(m_strDest).removeRecursively();
    QDir().mkpath(m_strDest);
    m_messages.m_arrMessages.clear();
    // Names kept as they are: portable names would shorten the long one.
    static_cast<CFolderAssocData*>(m_store.GetItem(2))->m_strName = QString(300, u'n');
    EXPECT_FALSE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, {}, {.bPortableNames = false}),
                                    &m_result));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_NAME_TOO_LONG);
    EXPECT_EQ(PrintRows(m_store),
              u"F:A/0 f:a.mp3/1 F:"_qs + QString(300, u'n') + u"/0*! f:b.mp3/1"_qs);
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
}

// A failure on the destination's side names the target (151); a source that vanished during the
// sync (at the pump of its row, after the plan) is named itself and marked missing. Either stops
// the sync with the later file not copied, the failed one counted, its row selected.
TEST_F(SyncExecutionTest, CopyFailuresNameTheSideThatFailed) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1"_qs);
    const struct {
        bool removeSource;
        unsigned id;
        QString text;
    } cases[] = {
        {false, App::IDS_SYNC_COPY_FAILED,
         u"Sync failed. Could not copy file '"_qs + Dest(u"A/a.mp3"_qs) +
             u"'.\n\nSystem error:\n"_qs + Platform::GetSystemErrorText(EISDIR)},
        {true, App::IDS_SYNC_SOURCE_GONE,
         App::FillArguments(App::LoadString(App::IDS_SYNC_SOURCE_GONE), {Source(u"a.mp3"_qs)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_messages.m_arrMessages.clear();
        if (c.removeSource) {
            QDir(Dest(u"A/a.mp3"_qs)).removeRecursively();
        }
        // Pumps: the folder's row (1), a.mp3's row (2), where the source goes away or a folder
        // comes to stand at the target's name, after the plan.
        class CSourceRemover : public CRecordingBusyHost {
        public:
            CSourceRemover(const QString& source, const QString& target, bool remove)
                : m_strSource(source), m_strTarget(target), m_bRemove(remove) {}
            bool OnPumpMessages() override {
                if (m_nPumps + 1 == 2) {
                    EXPECT_TRUE(m_bRemove ? QFile::remove(m_strSource)
                                          : QDir().mkpath(m_strTarget + u"/inside"_qs));
                }
                return CRecordingBusyHost::OnPumpMessages();
            }
            QString m_strSource;
            QString m_strTarget;
            bool m_bRemove;
        } busy(Source(u"a.mp3"_qs), Dest(u"A/a.mp3"_qs), c.removeSource);
        EXPECT_FALSE(Sync(m_strDest));
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, c.id);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText, c.text);
        EXPECT_FALSE(QFileInfo::exists(Dest(u"A/b.mp3"_qs)));
        EXPECT_EQ(m_store.GetRowImage(1), kImageFile);
        EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1"_qs);
        EXPECT_EQ(m_store.GetMissingCount(), c.removeSource ? 1 : 0);
        EXPECT_EQ(m_arrShown.back(), 1);
        EXPECT_EQ(m_result.nCopied, 0);
        EXPECT_EQ(m_result.nFailed, 1);
    }
    EXPECT_EQ(FolderTree(m_strDest), QStringList{u"A/"_qs});
}

// A source that vanished after the list was checked is found by the plan: its path for its row,
// which is selected and marked missing as validation does, and nothing is written at all.
TEST_F(SyncExecutionTest, ASourceMissingAtThePlanStopsBeforeAnythingIsWritten) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1"_qs);
    ASSERT_TRUE(QFile::remove(Source(u"b.mp3"_qs)));
    tagSYNC_VIEW view;
    view.fnEnsureRowVisible = [this](int row) { m_arrShown.append(row); };
    EXPECT_FALSE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest, view), &m_result));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_SOURCE_GONE);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
    EXPECT_TRUE(m_messages.m_arrMessages[0].strText.contains(Source(u"b.mp3"_qs)));
    EXPECT_EQ(m_store.GetMissingCount(), 1);
    EXPECT_TRUE(m_store.IsRowSelected(2));
    EXPECT_TRUE(m_store.IsRowFocused(2));
    EXPECT_FALSE(m_store.IsRowSelected(1));
    EXPECT_EQ(m_arrShown, QList<int>{2});
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
    EXPECT_EQ(m_result.nFailed, 1);
}

// With missing files skipped, one missing at the plan and one that vanishes while the sync runs
// are left out, the rest copied; both are marked missing, counted in the report and selected
// at the end. A recorded copy of a skipped file stays the list's, so removing the files no
// longer in the list keeps it.
TEST_F(SyncExecutionTest, SkippedMissingFilesAreLeftOutNamedAndSelected) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0 f:d.mp3/0"_qs);
    ASSERT_TRUE(Sync(m_strDest));
    ASSERT_TRUE(QFile::remove(Source(u"a.mp3"_qs)));
    m_dir.WriteFile(u"src/c.mp3"_qs, "changed");
    // Pumps: A (1), b.mp3 (2), c.mp3 (3), where c's source goes after the plan.
    class CSourceRemover : public CRecordingBusyHost {
    public:
        explicit CSourceRemover(const QString& source) : m_strSource(source) {}
        bool OnPumpMessages() override {
            if (m_nPumps + 1 == 3) {
                EXPECT_TRUE(QFile::remove(m_strSource));
            }
            return CRecordingBusyHost::OnPumpMessages();
        }
        QString m_strSource;
    } busy(Source(u"c.mp3"_qs));
    tagSYNC_OPTIONS options;
    options.bSkipMissing = true;
    options.bRemoveStale = true;
    tagSYNC_REQUEST request;
    request.strDestination = m_strDest;
    request.options = options;
    tagSYNC_VIEW view;
    view.fnEnsureRowVisible = [this](int row) { m_arrShown.append(row); };
    const tagSYNC_OUTCOME outcome = SyncToFolder(m_store, request, view);
    ASSERT_EQ(outcome.eStatus, ESyncStatus::Completed);
    EXPECT_EQ(outcome.result.arrMissingRows, (std::vector<int>{1, 3}));
    EXPECT_EQ(outcome.result.nCopied, 0);
    EXPECT_EQ(outcome.result.nSkipped, 2);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1 f:c.mp3/0* f:d.mp3/0"_qs);
    EXPECT_EQ(m_arrShown.back(), 1);
    EXPECT_EQ(m_store.GetMissingCount(), 2);
    EXPECT_TRUE(SyncCountsText(outcome.result).contains(u"\n2 missing file(s) skipped."_qs));
    // The earlier copies stay, and so does the record of them: removing again keeps them.
    EXPECT_TRUE(QFileInfo::exists(Dest(u"A/a.mp3"_qs)));
    EXPECT_TRUE(QFileInfo::exists(Dest(u"c.mp3"_qs)));
    EXPECT_TRUE(outcome.result.stale.arrRemoved.isEmpty());
    const tagSYNC_OUTCOME again = SyncToFolder(m_store, request, view);
    ASSERT_EQ(again.eStatus, ESyncStatus::Completed);
    EXPECT_TRUE(again.result.stale.arrRemoved.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Dest(u"A/a.mp3"_qs)));
}

// Once copying began, a cancel tells how many of the files were copied and a failure adds that
// to its own text; before it began, the messages stay as they were.
TEST_F(SyncExecutionTest, CancelAndFailureMessagesCountTheFilesCopied) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
    {
        // Pumps: A (1), a.mp3's row (2), its copy's start (3) and chunk (4), b.mp3's row (5):
        // cancelled between rows.
        CRecordingBusyHost busy(5);
        const tagSYNC_OUTCOME outcome = SyncToFolder(m_store, m_strDest);
        ASSERT_EQ(outcome.eStatus, ESyncStatus::Cancelled);
        const tagSYNC_FAILURE message = SyncOutcomeMessage(outcome);
        EXPECT_EQ(message.nStringId, App::IDS_SYNC_CANCELLED_COUNTS);
        EXPECT_EQ(message.eIcon, App::EMessageIcon::Information);
        EXPECT_EQ(SyncFailureText(message),
                  u"Sync cancelled. 1 of 3 file(s) copied, "_qs +
                      App::FormatFileSize(SourceSize(u"a.mp3"_qs)) + u" of "_qs +
                      App::FormatFileSize(SourceSize(u"a.mp3"_qs) + SourceSize(u"b.mp3"_qs) +
                                          SourceSize(u"c.mp3"_qs)) +
                      u" written. The files copied so far stay on the destination."_qs);
    }
    QDir().mkpath(Dest(u"c.mp3"_qs) + u"/inside"_qs);
    {
        // The plan finds a folder where c.mp3 goes: nothing was copied, nothing counted.
        const tagSYNC_OUTCOME outcome = SyncToFolder(m_store, m_strDest);
        EXPECT_EQ(SyncOutcomeMessage(outcome).nStringId, App::IDS_SYNC_NOT_A_FILE);
    }
    QDir(Dest(u"c.mp3"_qs)).removeRecursively();
    {
        // a.mp3 is there unchanged. A folder comes to stand where c.mp3 goes after the plan, at
        // its row's pump: A (1), a.mp3 (2), b.mp3's row, start and chunk (3 to 5), c.mp3 (6).
        class CFolderInTheWay : public CRecordingBusyHost {
        public:
            explicit CFolderInTheWay(const QString& target) : m_strTarget(target) {}
            bool OnPumpMessages() override {
                if (m_nPumps + 1 == 6) {
                    EXPECT_TRUE(QDir().mkpath(m_strTarget + u"/inside"_qs));
                }
                return CRecordingBusyHost::OnPumpMessages();
            }
            QString m_strTarget;
        } busy(Dest(u"c.mp3"_qs));
        const tagSYNC_OUTCOME outcome = SyncToFolder(m_store, m_strDest);
        ASSERT_EQ(outcome.eStatus, ESyncStatus::Failed);
        const tagSYNC_FAILURE message = SyncOutcomeMessage(outcome);
        EXPECT_EQ(message.nStringId, App::IDS_SYNC_STOPPED_COUNTS);
        EXPECT_EQ(message.nRow, 3);
        EXPECT_EQ(SyncFailureText(message),
                  SyncFailureText(outcome.failure) +
                      u"\n\n1 of 2 file(s) were copied before the sync stopped."_qs);
        EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0*!"_qs);
    }
}

// The errors that say the destination's device went away; EIO only where it is removable.
TEST(SyncDeviceGoneTest, ErrorsThatMeanTheDeviceWentAway) {
    const struct {
        int error;
        bool removable;
        bool gone;
    } cases[] = {
        {ENOTCONN, false, true}, {ECONNABORTED, false, true},
        {ENODEV, false, true},   {EIO, true, true},
        {EIO, false, false},     {ENOSPC, true, false},
        {EACCES, true, false},   {0, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDeviceGone(c.error, c.removable), c.gone) << c.error << ' ' << c.removable;
    }
}

// A second sync of an unchanged list writes nothing: every target keeps its inode and its
// change time. A source whose size or modification time changed (by more than FAT's two
// seconds) is copied again; one within two seconds is not; bCopyAll copies everything.
TEST_F(SyncExecutionTest, UnchangedFilesAreSkippedAndChangedOnesCopied) {
    Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
    ASSERT_TRUE(Sync(m_strDest));
    const auto targetStat = [this](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(Dest(path)).constData(), &st), 0);
        return st;
    };
    const QStringList targets = {u"A/a.mp3"_qs, u"A/b.mp3"_qs, u"c.mp3"_qs};
    const auto sameTarget = [&](const QString& path, const struct stat& before) {
        const struct stat now = targetStat(path);
        return now.st_ino == before.st_ino && now.st_ctim.tv_sec == before.st_ctim.tv_sec &&
               now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
    };
    const auto shiftTime = [this](const QString& name, time_t seconds) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(Source(name));
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec += seconds;
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    };

    struct stat before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = targetStat(targets[i]);
    }
    CRecordingBusyHost busy;
    ASSERT_TRUE(Sync(m_strDest));
    EXPECT_EQ(m_result.nCopied, 0);
    EXPECT_EQ(m_result.nSkipped, 3);
    EXPECT_EQ(m_result.nBytesWritten, 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sameTarget(targets[i], before[i])) << targets[i].toStdString();
    }
    // Skipped files show no progress of their own.
    EXPECT_EQ(busy.m_arrProgress.size(), 2);

    // a: one byte more; b: three seconds later; c: one second later (within FAT's step).
    m_dir.WriteFile(u"src/a.mp3"_qs, ReadFileBytes(Source(u"a.mp3"_qs)) + 'x');
    shiftTime(u"b.mp3"_qs, 3);
    shiftTime(u"c.mp3"_qs, 1);
    ASSERT_TRUE(Sync(m_strDest));
    EXPECT_EQ(m_result.nCopied, 2);
    EXPECT_EQ(m_result.nSkipped, 1);
    EXPECT_FALSE(sameTarget(targets[0], before[0]));
    EXPECT_FALSE(sameTarget(targets[1], before[1]));
    EXPECT_TRUE(sameTarget(targets[2], before[2]));
    EXPECT_EQ(ReadFileBytes(Dest(targets[0])), ReadFileBytes(Source(u"a.mp3"_qs)));

    tagSYNC_OPTIONS copyAll;
    copyAll.bCopyAll = true;
    ASSERT_TRUE(Sync(m_strDest, copyAll));
    EXPECT_EQ(m_result.nCopied, 3);
    EXPECT_EQ(m_result.nSkipped, 0);
    EXPECT_FALSE(sameTarget(targets[2], before[2]));
}

// The source grows or shrinks after the copy took its size (at the copy's first pump): 158 with
// the source's path, and the old target stays.
TEST_F(SyncExecutionTest, ASourceThatChangesWhileItIsCopiedGives158) {
    class CSourceChanger : public CRecordingBusyHost {
    public:
        CSourceChanger(const QString& source, qint64 size) : m_file(source), m_nSize(size) {}
        bool OnPumpMessages() override {
            if (m_nPumps + 1 == 2) {
                EXPECT_TRUE(m_file.resize(m_nSize));
            }
            return CRecordingBusyHost::OnPumpMessages();
        }
        QFile m_file;
        qint64 m_nSize;
    };
    Rows(u"f:a.mp3/0"_qs);
    m_dir.WriteFile(u"dest/a.mp3"_qs, "old");
    const qint64 size = QFileInfo(Source(u"a.mp3"_qs)).size();
    for (const qint64 changedSize : {size + 10, size - 10}) {
        SCOPED_TRACE(changedSize);
        m_messages.m_arrMessages.clear();
        Rows(u"f:a.mp3/0"_qs);
        CSourceChanger changer(Source(u"a.mp3"_qs), changedSize);
        EXPECT_FALSE(Sync(m_strDest));
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_SOURCE_CHANGED);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText, u"Sync failed. The source file '"_qs +
                                                           Source(u"a.mp3"_qs) +
                                                           u"' changed while it was copied."_qs);
        EXPECT_EQ(FolderTree(m_strDest), QStringList{u"a.mp3"_qs});
        EXPECT_EQ(ReadFileBytes(Dest(u"a.mp3"_qs)), QByteArray("old"));
    }
}

// A symbolic link where a folder goes is taken as a file standing there: the plan stops the sync
// (178), nothing written through it, the link left alone; at the top and deeper down.
TEST_F(SyncExecutionTest, ALinkWhereAFolderGoesStopsTheSyncAndNothingIsWrittenThroughIt) {
    const QString elsewhere = m_dir.WriteFile(u"elsewhere/a.mp3"_qs, "theirs");
    const QString elsewhereFolder = QFileInfo(elsewhere).path();
    const struct {
        QString rows;
        QString link;
    } cases[] = {
        {u"F:Music/0 f:a.mp3/1"_qs, u"Music"_qs},
        {u"F:A/0 F:Music/1 f:a.mp3/2"_qs, u"A/Music"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        m_messages.m_arrMessages.clear();
        Rows(c.rows);
        QDir().mkpath(QFileInfo(Dest(c.link)).path());
        ASSERT_EQ(::symlink(QFile::encodeName(elsewhereFolder).constData(),
                            QFile::encodeName(Dest(c.link)).constData()),
                  0);
        EXPECT_FALSE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest), &m_result));
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText,
                  u"Sync failed. Something that is not a folder stands at '"_qs + Dest(c.link) +
                      u"', where the sync puts a folder. Nothing was copied."_qs);
        EXPECT_EQ(QFileInfo(Dest(c.link)).symLinkTarget(), elsewhereFolder);
        EXPECT_EQ(FolderTree(elsewhereFolder), QStringList{u"a.mp3"_qs});
        EXPECT_EQ(ReadFileBytes(elsewhere), QByteArray("theirs"));
        QFile::remove(Dest(c.link));
    }
}

TEST_F(SyncExecutionTest, ALinkWhereAFileGoesIsReplacedNotFollowed) {
    Rows(u"f:a.mp3/0"_qs);
    const QString elsewhere = m_dir.WriteFile(u"elsewhere/a.mp3"_qs, "theirs");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(Dest(u"a.mp3"_qs)).constData()),
              0);
    ASSERT_TRUE(Sync(m_strDest));
    EXPECT_FALSE(QFileInfo(Dest(u"a.mp3"_qs)).isSymLink());
    EXPECT_EQ(ReadFileBytes(Dest(u"a.mp3"_qs)), ReadFileBytes(Source(u"a.mp3"_qs)));
    EXPECT_EQ(ReadFileBytes(elsewhere), QByteArray("theirs"));
}

// The temporary files a killed sync left go at the next sync, in every folder it writes; names
// that only look like ours, and folders the list does not reach, stay.
TEST_F(SyncExecutionTest, LeftoversOfAKilledSyncAreRemoved) {
    Rows(u"F:A/0 f:a.mp3/1 f:top.mp3/0"_qs);
    const QStringList leftovers = {u".top.mp3.corvalen-tmp-Ab3dE9"_qs,
                                   u"A/.a.mp3.corvalen-tmp-zzzzzz"_qs,
                                   u"A/.x.corvalen-tmp-000000"_qs};
    const QStringList foreign = {
        u".top.mp3.corvalen-tmp-Ab3dE"_qs,  u".top.mp3.corvalen-tmp-Ab3dE9x"_qs,
        u".top.mp3.corvalen-tmp-Ab_dE9"_qs, u"top.mp3.corvalen-tmp-Ab3dE9"_qs,
        u".corvalen-tmp-Ab3dE9"_qs,         u".top.mp3.corvalen-Ab3dE9"_qs,
        u"B/.b.mp3.corvalen-tmp-Ab3dE9"_qs, u"A/.a.mp3.corvalen-tmp-Ab3dE9.mp3"_qs,
    };
    for (const QString& name : leftovers + foreign) {
        m_dir.WriteFile(u"dest/"_qs + name, "x");
    }
    QDir().mkpath(Dest(u"A/.d.corvalen-tmp-folder"_qs));
    ASSERT_TRUE(Sync(m_strDest));
    QStringList expected = foreign + QStringList{u".corvalen-sync.json"_qs,
                                                 u"A/"_qs,
                                                 u"A/.d.corvalen-tmp-folder/"_qs,
                                                 u"A/a.mp3"_qs,
                                                 u"B/"_qs,
                                                 u"top.mp3"_qs};
    expected.sort();
    EXPECT_EQ(FolderTree(m_strDest), expected);
}

// While another sync holds the destination, a sync refuses with 156, writes nothing and takes
// none of the other's temporary files.
TEST_F(SyncExecutionTest, ASecondSyncIsRefusedWith156WhileTheFirstRuns) {
    Rows(u"F:A/0 f:a.mp3/1"_qs);
    const QString running = m_dir.WriteFile(u"dest/.a.mp3.corvalen-tmp-Ab3dE9"_qs, "running");
    {
        Platform::CFileDescriptor holder(
            ::open(QFile::encodeName(m_strDest).constData(), O_RDONLY | O_DIRECTORY));
        ASSERT_EQ(::flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
        CRecordingBusyHost busy;
        EXPECT_FALSE(Sync(m_strDest));
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_DESTINATION_BUSY);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText,
                  u"Another sync is writing to '"_qs + m_strDest +
                      u"'. Try again when it has finished."_qs);
        EXPECT_EQ(FolderTree(m_strDest), QStringList{u".a.mp3.corvalen-tmp-Ab3dE9"_qs});
        EXPECT_EQ(m_store.GetRowImage(0), kImageFolder);
    }
    EXPECT_TRUE(Sync(m_strDest)) << "the lock ends with its holder";
    EXPECT_FALSE(QFileInfo::exists(running));
}

TEST_F(SyncExecutionTest, CancelInsideACopyKeepsTheOldTargetAndEarlierFiles) {
    // 9 MiB: the copy calls back before the first byte and after each 8 MiB chunk.
    const QByteArray big = Fixture::FirstFrame() + QByteArray(9 << 20, 'x');
    Rows(u"f:done.mp3/0 f:big.mp3/0"_qs, {{u"big.mp3"_qs, big}});
    m_dir.WriteFile(u"dest/big.mp3"_qs, "old");
    // Pumps: done.mp3 row, its start, its one chunk; big.mp3 row (4), its start (5), after the
    // first chunk (6).
    for (const int cancelAt : {5, 6}) {
        SCOPED_TRACE(cancelAt);
        m_messages.m_arrMessages.clear();
        QFile::remove(Dest(u"done.mp3"_qs));
        CRecordingBusyHost busy(cancelAt);
        EXPECT_FALSE(Sync(m_strDest));
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_ABORTED);
        EXPECT_EQ(m_messages.m_arrMessages[0].strText, u"Sync operation aborted by user."_qs);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Information);
        EXPECT_EQ(busy.m_nPumps, cancelAt);
        EXPECT_EQ(FolderTree(m_strDest), (QStringList{u"big.mp3"_qs, u"done.mp3"_qs}));
        EXPECT_EQ(ReadFileBytes(Dest(u"big.mp3"_qs)), QByteArray("old"));
        EXPECT_EQ(m_store.GetRowImage(1), kImageFile);
    }
}

TEST_F(SyncExecutionTest, CancelBetweenRowsShowsNothing) {
    Rows(u"F:A/0 F:B/1 F:C/1"_qs);
    CRecordingBusyHost busy(2);
    EXPECT_FALSE(Sync(m_strDest));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(FolderTree(m_strDest), QStringList{u"A/"_qs});
    EXPECT_EQ(busy.m_arrCalls.back(), u"end"_qs);
    EXPECT_EQ(m_store.GetRowImage(0), kImageFolder);
    EXPECT_EQ(m_store.GetRowImage(1), kImageFolder);

    CRecordingBusyHost idle;
    EXPECT_FALSE(Sync(QString())) << "an empty destination does nothing";
    EXPECT_TRUE(idle.m_arrCalls.isEmpty());
}

class SyncCommandTest : public SyncExecutionTest {
protected:
    // Runs the command with default options and a chooser that answers `destination` (and
    // `options`, when given).
    bool Run(const QString& destination, std::optional<tagSYNC_OPTIONS> options = {}) {
        return ShowOutcome(
            RunSyncCommand(m_store, {}, {}, [this, destination, options](tagSYNC_REQUEST& r) {
                ++m_nAsked;
                r.strDestination = destination;
                if (options) {
                    r.options = *options;
                }
                return true;
            }));
    }
    int m_nAsked = 0;
};

TEST_F(SyncCommandTest, ValidatesAsksAndReportsSuccess) {
    Rows(u"F:A/0* f:a.mp3/1"_qs);
    m_store.CollectSelection(true);
    ASSERT_TRUE(m_store.IsCutPending());
    ASSERT_TRUE(Run(m_strDest));
    EXPECT_FALSE(m_store.IsCutPending());
    EXPECT_FALSE(m_store.IsRowCut(0));
    EXPECT_EQ(m_nAsked, 1);
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(
        m_messages.m_arrMessages[0].strText,
        u"Sync operation completed successfully.\n\n1 file(s) copied, 0 skipped, 0 failed, "_qs +
            App::FormatFileSize(SourceSize(u"a.mp3"_qs)) + u" written."_qs);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Information);
    EXPECT_TRUE(QFileInfo::exists(Dest(u"A/a.mp3"_qs)));
    EXPECT_TRUE(SyncDestinationPrompt().startsWith(u"Select destination location to Sync.\n\n"_qs));
}

// A destination that does not keep the source's modification time (here one past the last time
// the destination's file system can hold, of a source on a memory file system that holds it):
// the sync's result says so and the command shows 155 instead of 153; a second sync finds the
// file unchanged by the record.
TEST_F(SyncCommandTest, ADestinationThatKeepsNoTimesIsReported) {
    if (!QFileInfo(u"/dev/shm"_qs).isWritable()) {
        GTEST_SKIP() << "no /dev/shm";
    }
    const struct timespec times[2] = {{0, UTIME_NOW}, {20000000000, 0}}; // in the year 2603
    const auto keepsTime = [&times](const QString& path) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(path);
        return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0 &&
               ::stat(name.constData(), &st) == 0 && st.st_mtim.tv_sec == times[1].tv_sec;
    };
    if (keepsTime(m_dir.WriteFile(u"probe"_qs, "x"))) {
        GTEST_SKIP() << "the temporary folder's file system keeps such a time";
    }
    QTemporaryDir shm(u"/dev/shm/corvalen-test-XXXXXX"_qs);
    ASSERT_TRUE(shm.isValid());
    Rows(u"F:A/0 f:a.mp3/1"_qs);
    auto* file = static_cast<CFileAssocData*>(m_store.GetItem(1));
    file->m_strFolder = shm.path();
    QFile::copy(Source(u"a.mp3"_qs), file->GetFullPath());
    if (!keepsTime(file->GetFullPath())) {
        GTEST_SKIP() << "/dev/shm does not keep such a time";
    }

    tagSYNC_RESULT result;
    ASSERT_TRUE(ShowOutcomeFailure(SyncToFolder(m_store, m_strDest), &result));
    EXPECT_FALSE(result.bTimesKept);
    ASSERT_TRUE(Run(m_strDest));
    // The record knows the file, though its time is the destination's: it is not copied again,
    // and the message still says that the times are not kept.
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_TIMES_NOT_KEPT);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Information);
    EXPECT_TRUE(m_messages.m_arrMessages[0].strText.startsWith(
        u"Sync operation completed successfully.\n\n0 file(s) copied, 1 skipped, 0 failed, "_qs))
        << m_messages.m_arrMessages[0].strText.toStdString();
}

// A conversion chosen in the dialog gives other names (Song.flac becomes Song.mp3 beside
// Song.mp3): the list is checked again for them, before anything is written.
TEST_F(SyncCommandTest, AConversionChosenIsCheckedForTheNamesItMakes) {
    Rows(u"F:A/0 f:Song.flac/1 f:Song.mp3/1"_qs);
    static_cast<CFileAssocData*>(m_store.GetItem(1))->m_strFormat = u"FLAC"_qs;
    tagSYNC_OPTIONS options;
    options.convert = Convert::DefaultSettings(Convert::ETargetFormat::Mp3);
    EXPECT_FALSE(Run(m_strDest, options));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_DUPLICATES);
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
}

TEST_F(SyncCommandTest, StopsBeforeAskingOrWithoutAFolder) {
    Rows(u"F:A/0 F:a/0"_qs);
    EXPECT_FALSE(Run(m_strDest));
    EXPECT_EQ(m_nAsked, 0) << "a list that fails validation asks for no folder";
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_DUPLICATES);

    m_messages.m_arrMessages.clear();
    Rows(u"F:A/0"_qs);
    {
        CRecordingBusyHost busy(1);
        EXPECT_FALSE(Run(m_strDest));
        EXPECT_EQ(m_nAsked, 0) << "Escape during the preparation";
    }
    EXPECT_FALSE(Run(QString()));
    EXPECT_EQ(m_nAsked, 1);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
}

// The list is checked under the options asked for, and again when the chooser changed how names
// are written (other names may collide); a chooser that says no stops without a message.
TEST_F(SyncCommandTest, ValidatesAgainWhenTheChoiceChangesTheNames) {
    Rows(u"F:A/0 f:a.mp3/1"_qs);
    const auto preparations = [](const CRecordingBusyHost& busy) {
        return std::count_if(busy.m_arrBegins.begin(), busy.m_arrBegins.end(), [](const auto& b) {
            return b.strMessage == App::LoadString(App::IDS_PREPARING);
        });
    };
    tagSYNC_OPTIONS keepNames;
    keepNames.bPortableNames = false;
    tagSYNC_OPTIONS copyAll;
    copyAll.bCopyAll = true;
    const struct {
        tagSYNC_OPTIONS options;
        long preparations;
    } cases[] = {{{}, 1}, {copyAll, 1}, {keepNames, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preparations);
        CRecordingBusyHost busy;
        EXPECT_TRUE(Run(m_strDest, c.options));
        EXPECT_EQ(preparations(busy), c.preparations);
    }

    m_messages.m_arrMessages.clear();
    tagSYNC_REQUEST request;
    request.strDestination = m_strDest;
    EXPECT_FALSE(
        ShowOutcome(RunSyncCommand(m_store, {}, request, [](tagSYNC_REQUEST&) { return false; })));
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

} // namespace
