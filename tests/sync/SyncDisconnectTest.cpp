#include "sync/SyncExecution.h"

#include "app/StringTable.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A card that goes away while the sync writes to it: a FAT32 image mounted with fusefat whose
// FUSE connection is aborted part way, so that every later call on it fails with ENOTCONN, as
// when a phone or a FUSE-mounted card is unplugged. Skipped where FUSE or the tools are missing.
namespace {

constexpr const char* kConnections = "/sys/fs/fuse/connections";

bool Run(const QString& name, const QStringList& args, QString* pError) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(
                      name, {u"/usr/sbin"_qs, u"/sbin"_qs, u"/usr/bin"_qs, u"/bin"_qs}),
                  args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *pError = name + u": "_qs + QString::fromLocal8Bit(process.readAllStandardError()) +
                  process.errorString();
        return false;
    }
    return true;
}

// A FAT32 image in `dir` mounted with fusefat at `dir`/card while the object lives; Abort()
// ends its FUSE connection. Skip() says why it could not be mounted (empty: mounted).
class CFuseCard {
public:
    explicit CFuseCard(const CTempDir& dir)
        : m_strImage(dir.FilePath(u"card.img"_qs)), m_strMount(dir.FilePath(u"card"_qs)) {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_strSkip = u"/dev/fuse cannot be used"_qs;
            return;
        }
        // The control file system of FUSE; already mounted is fine.
        ::mount("fusectl", kConnections, "fusectl", 0, nullptr);
        QFile image(m_strImage);
        if (!QDir().mkpath(m_strMount) || !image.open(QIODevice::WriteOnly) ||
            !image.resize(qint64{64} << 20)) {
            m_strSkip = u"cannot make the image"_qs;
            return;
        }
        image.close();
        m_bMounted = Run(u"mkfs.vfat"_qs, {u"-F"_qs, u"32"_qs, m_strImage}, &m_strSkip) &&
                     Run(u"fusefat"_qs, {u"-o"_qs, u"rw+"_qs, m_strImage, m_strMount}, &m_strSkip);
        struct stat st {};
        if (m_bMounted && ::stat(QFile::encodeName(m_strMount).constData(), &st) == 0) {
            m_strAbort = QString::fromLatin1(kConnections) + u'/' +
                         QString::number(minor(st.st_dev)) + u"/abort"_qs;
        }
        if (m_bMounted && !QFile::exists(m_strAbort)) {
            m_strSkip = u"the FUSE connection cannot be aborted: no "_qs + m_strAbort;
        }
    }
    ~CFuseCard() {
        if (m_bMounted) {
            ::umount2(QFile::encodeName(m_strMount).constData(), MNT_DETACH);
        }
    }
    CFuseCard(const CFuseCard&) = delete;
    CFuseCard& operator=(const CFuseCard&) = delete;

    QString Skip() const { return m_bMounted ? m_strSkip : m_strSkip + u" (not mounted)"_qs; }
    const QString& Path() const { return m_strMount; }
    bool Abort() const {
        QFile abort(m_strAbort);
        return abort.open(QIODevice::WriteOnly) && abort.write("1") == 1;
    }

private:
    QString m_strImage;
    QString m_strMount;
    QString m_strAbort;
    QString m_strSkip;
    bool m_bMounted = false;
};

// The card goes away after the first folder and its file are written: the sync stops at the
// next folder, the message says the device was disconnected and how many files were copied,
// and that folder's row is selected.
TEST(SyncDisconnectTest, ACardThatGoesAwaySaysTheDeviceWasDisconnected) {
    CTempDir dir;
    const CFuseCard card(dir);
    if (!card.Skip().isEmpty()) {
        GTEST_SKIP() << card.Skip().toStdString();
    }
    CRowStore store;
    SetRowsWithSources(store, u"F:A/0 f:a.mp3/1 F:B/0 f:b.mp3/1"_qs, dir, u"src"_qs,
                       [](const QString& name) { return QByteArray(5000, 'x') + name.toUtf8(); });
    // Pumps: A (1), a.mp3's row, its copy's start and chunk (2 to 4), B (5).
    class CUnplug : public CRecordingBusyHost {
    public:
        explicit CUnplug(const CFuseCard& card) : m_card(card) {}
        bool OnPumpMessages() override {
            if (m_nPumps + 1 == 5) {
                EXPECT_TRUE(m_card.Abort());
            }
            return CRecordingBusyHost::OnPumpMessages();
        }
        const CFuseCard& m_card;
    } busy(card);
    const tagSYNC_OUTCOME outcome = SyncToFolder(store, card.Path());
    ASSERT_EQ(outcome.eStatus, ESyncStatus::Failed);
    EXPECT_EQ(outcome.failure.nStringId, App::IDS_SYNC_DISCONNECTED);
    EXPECT_EQ(outcome.failure.arrArgs.value(0), card.Path());
    EXPECT_EQ(PrintRows(store), u"F:A/0 f:a.mp3/1 F:B/0*! f:b.mp3/1"_qs);
    const tagSYNC_FAILURE message = SyncOutcomeMessage(outcome);
    EXPECT_EQ(message.nStringId, App::IDS_SYNC_STOPPED_COUNTS);
    const QString text = SyncFailureText(message);
    EXPECT_TRUE(text.startsWith(u"Sync failed. The device of '"_qs + card.Path() +
                                u"' was disconnected while the sync wrote to it."_qs))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"\n\n1 of 2 file(s) were copied before the sync stopped."_qs))
        << text.toStdString();
}

} // namespace
