// `corvalen-cli sync` with a device profile, ASCII names, folder images and the play order.
#include "CliRunner.h"

#include "FlacBuilder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

class CliSyncProfileTest : public ::testing::Test {
protected:
    CliSyncProfileTest() { QDir().mkpath(m_dest); }

    // The folder "Été" holding "Ça va.mp3" and "Ça va!.mp3" (the same name in ASCII when the
    // second is `clash`, else "Déjà.mp3"), its source folder holding a PNG cover.
    void WriteList(bool clash) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(QDir().mkpath(m_dir.FilePath(u"music"_qs)));
        ASSERT_TRUE(image.save(m_dir.FilePath(u"music/cover.png"_qs)));
        QByteArray body;
        const auto item = [&body](const char* type, int indent, const QString& data) {
            body += "\n\t<Item type=\"" + QByteArray(type) + "\" indent=\"" +
                    QByteArray::number(indent) + "\" data=\"" + data.toUtf8() + "\"/>";
        };
        item("folder", 0, u"Été"_qs);
        item("file", 1, Song(u"Ça va.mp3"_qs));
        item("file", 1, Song(clash ? u"Ça vä.mp3"_qs : u"Déjà.mp3"_qs));
        m_dir.WriteFile(u"list.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" +
                                            body + "\n</SyncList>\n");
    }
    QString Song(const QString& name) {
        return m_dir.WriteFile(u"music/"_qs + name,
                               Fixture::FirstFrame() + Fixture::AudioFiller(2000) + name.toUtf8());
    }
    CliResult Sync(const QStringList& flags) {
        return RunCli(QStringList{u"sync"_qs} + flags + QStringList{m_list, m_dest});
    }

    CTempDir m_dir;
    QString m_list = m_dir.FilePath(u"list.xml"_qs);
    QString m_dest = m_dir.FilePath(u"dest"_qs);
};

// The car profile writes ASCII names and no folder image; --ascii-names alone does the same
// for the names, and names that become one in ASCII stop the sync before anything is written.
TEST_F(CliSyncProfileTest, ProfilesAndAsciiNamesReachTheSync) {
    WriteList(false);
    for (const QStringList& flags :
         {QStringList{u"--profile"_qs, u"car"_qs}, QStringList{u"--ascii-names"_qs}}) {
        SCOPED_TRACE(flags.join(u' ').toStdString());
        QDir(m_dest).removeRecursively();
        QDir().mkpath(m_dest);
        const CliResult result = Sync(flags);
        EXPECT_EQ(result.status, 0) << result.err.constData();
        EXPECT_EQ(FolderTree(m_dest), (QStringList{u".corvalen-sync.json"_qs, u"Ete/"_qs,
                                                   u"Ete/Ca va.mp3"_qs, u"Ete/Deja.mp3"_qs}));
    }

    WriteList(true);
    QDir(m_dest).removeRecursively();
    QDir().mkpath(m_dest);
    CliResult result = Sync({u"--ascii-names"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("2 item(s) would be written under the same name"))
        << result.err.constData();
    EXPECT_TRUE(FolderTree(m_dest).isEmpty());
    EXPECT_EQ(Sync({}).status, 0);

    result = Sync({u"--profile=walkman"_qs});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("unknown profile 'walkman' (phone, rockbox, car, card)"))
        << result.err.constData();
}

// The car profile's device plays MP3 only: the plan converts a FLAC file to MP3, unless the
// command line chooses another conversion.
TEST_F(CliSyncProfileTest, TheCarProfileConvertsWhatIsNotMp3) {
    const QString flac = m_dir.WriteFile(u"music/Song.flac"_qs, Fixture::FlacFile({}));
    m_dir.WriteFile(u"list.xml"_qs, "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">\n\t<Item "
                                    "type=\"file\" indent=\"0\" data=\"" +
                                        flac.toUtf8() + "\"/>\n</SyncList>\n");
    CliResult result = Sync({u"--profile"_qs, u"car"_qs, u"--dry-run"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.contains("convert     Song.mp3")) << result.out.constData();

    result = Sync({u"--profile"_qs, u"car"_qs, u"--convert-to"_qs, u"none"_qs, u"--dry-run"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_FALSE(result.out.contains("convert ")) << result.out.constData();
    EXPECT_TRUE(result.out.contains("Song.flac")) << result.out.constData();
}

// --cover-file and --cover-size write a scaled baseline JPEG into each folder of songs; the
// Rockbox profile writes cover.jpg, and the plan names the images it writes.
TEST_F(CliSyncProfileTest, CoverOptionsWriteFolderImages) {
    WriteList(false);
    CliResult result = Sync({u"--profile"_qs, u"rockbox"_qs, u"--dry-run"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.contains("folder image \xC3\x89t\xC3\xA9/cover.jpg\n"))
        << result.out.constData();
    EXPECT_TRUE(result.out.contains("\nFolder images to write: 1\n")) << result.out.constData();

    result = Sync({u"--cover-file"_qs, u"folder.jpg"_qs, u"--cover-size"_qs, u"20"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("\n1 folder image(s) written.")) << result.err.constData();
    QImageReader reader(m_dest + u"/Été/folder.jpg"_qs);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(20, 15));

    for (const QStringList& flags :
         {QStringList{u"--cover-size"_qs, u"-5"_qs}, QStringList{u"--cover-file"_qs, u"a/b"_qs},
          QStringList{u"--cover-file"_qs}}) {
        SCOPED_TRACE(flags.join(u' ').toStdString());
        EXPECT_EQ(RunCli(QStringList{u"sync"_qs, m_list, m_dest} + flags).status, 2);
    }
}

} // namespace
