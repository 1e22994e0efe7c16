#include "sync/SyncExecution.h"

#include "app/FileFormat.h"
#include "app/StringTable.h"
#include "platform/SystemError.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/statvfs.h>

// Syncs onto a small real file system (a 1 MiB tmpfs): too little room, a disk that fills up
// during a copy, a read-only destination. Skipped where a tmpfs cannot be mounted.
namespace {

constexpr quint64 kMiB = quint64{1} << 20;

class SyncFaultsTest : public ::testing::Test {
protected:
    SyncFaultsTest() : m_fs(m_dir.FilePath(u"card"_qs), "1m") {}

    void SetUp() override {
        if (!m_fs.Skip().isEmpty()) {
            GTEST_SKIP() << m_fs.Skip().toStdString();
        }
    }
    // Sets the rows of `notation`; each file's source is "src/<name>" of the size given.
    void Rows(const QString& notation, const QHash<QString, int>& sizes) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs, [&sizes](const QString& name) {
            return QByteArray(sizes.value(name), 's');
        });
    }
    QString Card(const QString& path) const { return m_fs.Path() + u'/' + path; }
    quint64 FreeBytes() const {
        struct statvfs st {};
        EXPECT_EQ(::statvfs(QFile::encodeName(m_fs.Path()).constData(), &st), 0);
        return quint64{st.f_bavail} * st.f_frsize;
    }
    quint64 Blocks(quint64 bytes) const {
        struct statvfs st {};
        EXPECT_EQ(::statvfs(QFile::encodeName(m_fs.Path()).constData(), &st), 0);
        return (bytes + st.f_frsize - 1) / st.f_frsize * st.f_frsize;
    }
    bool Sync() { return ShowOutcomeFailure(SyncToFolder(m_store, m_fs.Path()), &m_result); }
    // The one message shown.
    QString Message(unsigned nStringId) {
        EXPECT_EQ(m_messages.m_arrMessages.size(), 1);
        if (m_messages.m_arrMessages.isEmpty()) {
            return QString();
        }
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, nStringId);
        EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
        return m_messages.m_arrMessages[0].strText;
    }

    CTempDir m_dir;
    CSmallFileSystem m_fs;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
    tagSYNC_RESULT m_result;
};

// Files that do not fit are refused with the space needed and free, before anything is written;
// an overwrite's copy must fit beside the old file it replaces, though the sync would end with
// as much used as before.
TEST_F(SyncFaultsTest, TooLittleRoomIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char16_t* rows;
        int size;
        int oldSize; // of a target of each file's name; 0: none
        bool fits;
    } cases[] = {
        {u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/1", 400000, 0, false},
        {u"f:big.mp3/0", 600001, 600000, false},
        {u"f:big.mp3/0", 300001, 300000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        m_messages.m_arrMessages.clear();
        QDir(m_fs.Path()).removeRecursively();
        Rows(QString::fromUtf16(c.rows), {{u"a.mp3"_qs, c.size},
                                          {u"b.mp3"_qs, c.size},
                                          {u"c.mp3"_qs, c.size},
                                          {u"big.mp3"_qs, c.size}});
        if (c.oldSize > 0) {
            m_dir.WriteFile(u"card/big.mp3"_qs, QByteArray(c.oldSize, 'o'));
        }
        const QStringList before = FolderTree(m_fs.Path());
        const quint64 free = FreeBytes();
        if (c.fits) {
            EXPECT_TRUE(Sync());
            EXPECT_EQ(QFileInfo(Card(u"big.mp3"_qs)).size(), c.size);
            continue;
        }
        EXPECT_FALSE(Sync());
        const quint64 needed = c.oldSize > 0 ? Blocks(c.size) : Blocks(1) + 3 * Blocks(c.size);
        EXPECT_EQ(Message(App::IDS_SYNC_NO_SPACE),
                  u"Sync failed. There is not enough free space in '"_qs + m_fs.Path() +
                      u"'.\n\nThe files to copy need "_qs + App::FormatFileSize(needed) +
                      u", and "_qs + App::FormatFileSize(free) +
                      u" is free. Nothing was copied."_qs);
        EXPECT_EQ(FolderTree(m_fs.Path()), before);
        EXPECT_EQ(m_result.nCopied + m_result.nFailed, 0);
    }
}

// The disk fills up (another program writes) after the plan, while a file is copied over an old
// one: 151 with the target and the system's reason, the old file intact, no temporary file left,
// the file before it copied.
TEST_F(SyncFaultsTest, ADiskThatFillsUpDuringACopyKeepsTheOldTarget) {
    Rows(u"f:a.mp3/0 f:b.mp3/0"_qs, {{u"a.mp3"_qs, 100000}, {u"b.mp3"_qs, 300000}});
    m_dir.WriteFile(u"card/b.mp3"_qs, "old");
    // Pumps: a.mp3's row (1), its copy's start (2) and end (3), b.mp3's row (4).
    class CFiller : public CRecordingBusyHost {
    public:
        explicit CFiller(std::function<void()> fnFill) : m_fnFill(std::move(fnFill)) {}
        bool OnPumpMessages() override {
            if (m_nPumps + 1 == 4) {
                m_fnFill();
            }
            return CRecordingBusyHost::OnPumpMessages();
        }
        std::function<void()> m_fnFill;
    } filler(
        [this] { m_dir.WriteFile(u"card/filler"_qs, QByteArray(int(FreeBytes() - 50000), 'f')); });
    EXPECT_FALSE(Sync());
    EXPECT_EQ(Message(App::IDS_SYNC_COPY_FAILED),
              u"Sync failed. Could not copy file '"_qs + Card(u"b.mp3"_qs) +
                  u"'.\n\nSystem error:\n"_qs + Platform::GetSystemErrorText(ENOSPC));
    EXPECT_EQ(ReadFileBytes(Card(u"b.mp3"_qs)), QByteArray("old"));
    EXPECT_EQ(FolderTree(m_fs.Path()), (QStringList{u"a.mp3"_qs, u"b.mp3"_qs, u"filler"_qs}));
    EXPECT_EQ(m_result.nCopied, 1);
    EXPECT_EQ(m_result.nFailed, 1);
    EXPECT_EQ(m_result.nBytesWritten, 100000u);
    EXPECT_EQ(filler.m_arrCalls.back(), u"end"_qs);
}

// A destination mounted read-only: the folder that cannot be made (149) or the file that cannot
// be written (151) is named with the system's reason, and the old file stays.
TEST_F(SyncFaultsTest, AReadOnlyDestinationFailsWithTheSystemsReason) {
    m_dir.WriteFile(u"card/a.mp3"_qs, "old");
    ASSERT_TRUE(m_fs.MakeReadOnly()) << std::strerror(errno);
    const struct {
        const char16_t* rows;
        unsigned id;
        QString text;
    } cases[] = {
        {u"F:New/0 f:a.mp3/1", App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
         u"Sync failed. Could not create directory '"_qs + Card(u"New"_qs) +
             u"'.\n\nSystem error:\n"_qs + Platform::GetSystemErrorText(EROFS)},
        {u"f:a.mp3/0", App::IDS_SYNC_COPY_FAILED,
         u"Sync failed. Could not copy file '"_qs + Card(u"a.mp3"_qs) +
             u"'.\n\nSystem error:\n"_qs + Platform::GetSystemErrorText(EROFS)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_messages.m_arrMessages.clear();
        Rows(QString::fromUtf16(c.rows), {{u"a.mp3"_qs, 1000}});
        EXPECT_FALSE(Sync());
        EXPECT_EQ(Message(c.id), c.text);
        EXPECT_EQ(FolderTree(m_fs.Path()), QStringList{u"a.mp3"_qs});
        EXPECT_EQ(ReadFileBytes(Card(u"a.mp3"_qs)), QByteArray("old"));
    }
}

} // namespace
