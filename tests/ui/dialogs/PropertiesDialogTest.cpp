/*
 * Tests of the file Properties dialog. Each test writes a file into a temporary folder, built from
 * ID3v2, ID3v1, Xing, MPEG frame or FLAC bytes. It then calls LoadProperties and reads the
 * dialog's tree back through Rows, which flattens the shown groups into "Group|Name|Value" strings
 * that Value looks up. LoadProperties must run before the rows are read, and it also changes the
 * window title from "Properties" to "<name> Properties". A second fixture runs the view's
 * Properties command through ShowFileProperties, closing each modal dialog it opens from a
 * repeating zero timer and collecting any message in a recording host.
 */
#include "ui/dialogs/PropertiesDialog.h"

#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/RowStore.h"
#include "ui/fileview/DialogCommands.h"

#include "DefaultLocale.h"
#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The tree is found by its object name. A missing tree fails the test here but still returns null,
// so callers test the pointer, as the loop condition in Rows does.
QTreeWidget* List(const CFilePropertiesDialog& dialog) {
    auto* pList = dialog.findChild<QTreeWidget*>(u"propertyList"_qs);
    EXPECT_NE(pList, nullptr);
    return pList;
}

// The shown rows in display order as "Group|Name|Value"; hidden groups are left out.
QStringList Rows(const CFilePropertiesDialog& dialog) {
    QStringList arrRows;
    const QTreeWidget* pList = List(dialog);
    for (int g = 0; pList && g < pList->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* pGroup = pList->topLevelItem(g);
        // A group hidden for this file adds no rows, so an expected list names only the groups the
        // dialog shows.
        if (pGroup->isHidden()) {
            continue;
        }
        for (int r = 0; r < pGroup->childCount(); ++r) {
            const QTreeWidgetItem* pRow = pGroup->child(r);
            // Column 0 holds the property name and column 1 its value. An empty value leaves a
            // trailing '|', as in "File|Attributes|".
            arrRows.append(pGroup->text(0) + u'|' + pRow->text(0) + u'|' + pRow->text(1));
        }
    }
    return arrRows;
}

// The value of row `strName` in `strGroup`, or "<missing>".
QString Value(const QStringList& arrRows, const QString& strGroup, const QString& strName) {
    // The closing '|' in the prefix stops a name from matching a longer name that starts with it.
    // The first matching row wins.
    const QString strPrefix = strGroup + u'|' + strName + u'|';
    for (const QString& strRow : arrRows) {
        if (strRow.startsWith(strPrefix)) {
            return strRow.mid(strPrefix.size());
        }
    }
    // The marker is not empty, so a row that exists with an empty value (track 0) stays distinct
    // from a row that is absent.
    return u"<missing>"_qs;
}

QString TimeText(qint64 nUnixSeconds) {
    QString strText;
    // The expected text comes from the application's own time formatter, so the Modified and
    // Accessed rows are compared against whatever format that function gives.
    EXPECT_TRUE(App::FormatFileTime(Platform::FileTimeFromUnix(nUnixSeconds, 0), strText));
    return strText;
}

// An ID3v2.3 tag whose texts differ from those of the ID3v1 tag behind the audio.
QByteArray Id3v23Tag() {
    using Fixture::Id3v2Frame;
    using Fixture::Id3v2TextBody;
    // Every frame is built with version 3. TRCK holds "7/12", of which the dialog shows only the
    // 7.
    const QByteArray frames =
        Id3v2Frame(3, "TIT2", Id3v2TextBody(0, {u"Night Drive"_qs})) +
        Id3v2Frame(3, "TALB", Id3v2TextBody(1, {u"Caf\u00e9 Nights"_qs})) +
        Id3v2Frame(3, "TPE1", Id3v2TextBody(0, {u"The Testers"_qs})) +
        Id3v2Frame(3, "TCON", Id3v2TextBody(0, {u"Synthpop"_qs})) +
        Id3v2Frame(3, "TYER", Id3v2TextBody(0, {u"1999"_qs})) +
        Id3v2Frame(3, "TRCK", Id3v2TextBody(0, {u"7/12"_qs})) +
        Id3v2Frame(3, "COMM", Fixture::Id3v2CommentBody(0, "eng", {}, u"Late mix"_qs));
    // The tag goes at the start of the file, ahead of the audio frame.
    return Fixture::Id3v2Tag(3, frames);
}

// A first frame with a Xing header of 11025 frames of 1152 samples at 44100 Hz (288 seconds)
// and 128 kbit/s.
QByteArray XingFrame() {
    // 11025 frames × 1152 samples / 44100 Hz = 288 s, shown as 04:48. 16000 bytes × 8 = 128000
    // bit/s, so 16000 × 288 bytes gives the 128 kbit/s average.
    Fixture::CXingFields xing;
    xing.m_nFrames = 11025;
    xing.m_nBytes = 16000 * 288;
    // The frame fields are left at their defaults ({}), which the first test reads as MPEG1 Layer
    // III, 44100 Hz, Joint Stereo.
    return Fixture::FirstFrame({}, xing);
}

class PropertiesDialogTest : public ::testing::Test {
protected:
    CTempDir m_dir;
};

TEST_F(PropertiesDialogTest, FileWithBothTagsShowsEveryRowInItsGroup) {
    // The layout is the ID3v2 tag and Xing frame, then filler, then the ID3v1 tag. The filler
    // length makes the total exactly 3072 bytes.
    const QByteArray head = Id3v23Tag() + XingFrame();
    const QByteArray tail =
        Fixture::Id3v1Tag("Old Title", "Old Artist", "Old Album", "1980", "old comment", 3, 17);
    // 3072 bytes in all, so the size reads "3.00 KB".
    const QString strPath = m_dir.WriteFile(
        u"track.mp3"_qs, head + Fixture::AudioFiller(3072 - head.size() - tail.size()) + tail);
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Modification and access times are fixed, so their rows can be compared exactly. The
        // creation time is not set and is checked by its shape only.
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1583298367, Qt::UTC),
                                     QFileDevice::FileModificationTime));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1614834367, Qt::UTC),
                                     QFileDevice::FileAccessTime));
    }

    CFilePropertiesDialog dialog(strPath);
    EXPECT_EQ(dialog.windowTitle(), u"Properties"_qs);
    ASSERT_TRUE(dialog.LoadProperties());
    EXPECT_EQ(dialog.windowTitle(), u"track.mp3 Properties"_qs);

    QStringList arrRows = Rows(dialog);
    ASSERT_GE(arrRows.size(), 1);
    const QString strCreated = Value(arrRows, u"File"_qs, u"Created"_qs);
    // Only the MM/dd/yyyy HH:mm:ss shape is checked; the matched text is then reused in the
    // expected list.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_qs)
                    .match(strCreated)
                    .hasMatch())
        << strCreated.toStdString();
    // The ID3v2 texts win over the ID3v1 "Old ..." texts. 3072 / 1024 gives 3.00 KB, followed by
    // the exact count with a group separator.
    const QStringList arrExpected = {
        u"Media|Length|04:48"_qs,
        u"Media|Title|Night Drive"_qs,
        u"Media|Album|Caf\u00e9 Nights"_qs,
        u"Media|Artist|The Testers"_qs,
        u"Media|Genre|Synthpop"_qs,
        u"Media|Year|1999"_qs,
        u"Media|Track|7"_qs,
        u"Media|Comment|Late mix"_qs,
        u"Tags|ID3v1|Yes"_qs,
        u"Tags|ID3v2|Yes (v2.3)"_qs,
        u"MPEG Info|Version|MPEG1 Layer III"_qs,
        u"MPEG Info|Bit rate|128Kbps"_qs,
        u"MPEG Info|Sample Rate|44100Hz"_qs,
        u"MPEG Info|Channel Mode|Joint Stereo"_qs,
        u"MPEG Info|Protected|No"_qs,
        u"MPEG Info|Copyrighted|No"_qs,
        u"MPEG Info|Original|Yes"_qs,
        u"MPEG Info|Emphasis|None"_qs,
        u"File|Name|track.mp3"_qs,
        u"File|Folder|"_qs + m_dir.Path(),
        u"File|Size|3.00 KB (3,072 bytes)"_qs,
        u"File|Created|"_qs + strCreated,
        u"File|Modified|"_qs + TimeText(1583298367),
        u"File|Accessed|"_qs + TimeText(1614834367),
        u"File|Attributes|"_qs,
    };
    EXPECT_EQ(arrRows, arrExpected);

    const QTreeWidget* pList = List(dialog);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->headerItem()->text(0), u"Property"_qs);
    EXPECT_EQ(pList->headerItem()->text(1), u"Value"_qs);
    EXPECT_GE(pList->columnWidth(0), 120);
    EXPECT_FALSE(pList->header()->sectionsClickable());
    // Group headers are captions, not rows the user selects.
    EXPECT_FALSE(pList->topLevelItem(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(pList->topLevelItem(0)->child(0)->flags() & Qt::ItemIsSelectable);
}

TEST_F(PropertiesDialogTest, SizeAndTimesInTheUsersLocale) {
    // Just the Xing frame plus filler, 1536 bytes, which is 1536 / 1024 = 1.50 KB.
    const QByteArray head = XingFrame();
    const QString strPath =
        m_dir.WriteFile(u"track.mp3"_qs, head + Fixture::AudioFiller(1536 - head.size()));
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(1583298367, Qt::UTC);
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(utc, QFileDevice::FileModificationTime));
    }
    // The expected local clock is the UTC instant moved by the current UTC offset; an offset of
    // 3600 seconds reads one hour later.
    const QDateTime local = utc.addSecs(QDateTime::currentDateTime().offsetFromUtc());
    const struct {
        const char* szLocale;
        const char* szSize;
        const char* szPattern;
    } cases[] = {
        {"en_US", "1.50 KB (1,536 bytes)", "MM/dd/yyyy HH:mm:ss"},
        {"de_DE", "1,50 KB (1.536 bytes)", "dd.MM.yyyy HH:mm:ss"},
    };
    // The locale object lasts one pass, and a fresh dialog is loaded under it. In German, the
    // decimal comma (1,50) and the group dot (1.536) both change.
    for (const auto& c : cases) {
        const CDefaultLocale locale(QString::fromLatin1(c.szLocale));
        CFilePropertiesDialog dialog(strPath);
        ASSERT_TRUE(dialog.LoadProperties());
        const QStringList arrRows = Rows(dialog);
        EXPECT_EQ(Value(arrRows, u"File"_qs, u"Size"_qs), QString::fromLatin1(c.szSize));
        EXPECT_EQ(Value(arrRows, u"File"_qs, u"Modified"_qs),
                  local.toString(QString::fromLatin1(c.szPattern)));
    }
}

TEST_F(PropertiesDialogTest, Id3v1OnlyFileShowsItsTextsAndNoForId3v2) {
    const QString strPath =
        m_dir.WriteFile(u"old.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(2000) +
                                           Fixture::Id3v1Tag("Old Title", "Old Artist", "Old Album",
                                                             "1980", "old comment", 0, 17));
    // Without an ID3v2 tag the Media texts come from the ID3v1 tag; its genre index 17 shows as
    // "Rock".
    CFilePropertiesDialog dialog(strPath);
    ASSERT_TRUE(dialog.LoadProperties());
    const QStringList arrRows = Rows(dialog);
    EXPECT_EQ(Value(arrRows, u"Media"_qs, u"Title"_qs), u"Old Title"_qs);
    EXPECT_EQ(Value(arrRows, u"Media"_qs, u"Artist"_qs), u"Old Artist"_qs);
    EXPECT_EQ(Value(arrRows, u"Media"_qs, u"Genre"_qs), u"Rock"_qs);
    EXPECT_EQ(Value(arrRows, u"Media"_qs, u"Track"_qs), QString()) << "track 0 shows nothing";
    EXPECT_EQ(Value(arrRows, u"Tags"_qs, u"ID3v1"_qs), u"Yes"_qs);
    EXPECT_EQ(Value(arrRows, u"Tags"_qs, u"ID3v2"_qs), u"No"_qs);
}

TEST_F(PropertiesDialogTest, FileWithoutTagsOrFramesShowsTheTextsForZero) {
    // The empty file has no tag and no frame, so every stream field comes out as zero.
    const QString strPath = m_dir.WriteFile(u"empty.mp3"_qs, {});
    CFilePropertiesDialog dialog(strPath);
    ASSERT_TRUE(dialog.LoadProperties());
    const QStringList arrRows = Rows(dialog);
    // The version text ends in a space with no layer name, and the channel mode and emphasis show
    // the labels for field value 0. Only the leading rows are compared, because the File group's
    // times vary.
    const QStringList arrExpected = {
        u"Media|Length|00:00"_qs,
        u"Tags|ID3v1|No"_qs,
        u"Tags|ID3v2|No"_qs,
        u"MPEG Info|Version|MPEG1 "_qs,
        u"MPEG Info|Bit rate|0Kbps"_qs,
        u"MPEG Info|Sample Rate|0Hz"_qs,
        u"MPEG Info|Channel Mode|Stereo"_qs,
        u"MPEG Info|Protected|No"_qs,
        u"MPEG Info|Copyrighted|No"_qs,
        u"MPEG Info|Original|No"_qs,
        u"MPEG Info|Emphasis|None"_qs,
    };
    EXPECT_EQ(arrRows.mid(0, arrExpected.size()), arrExpected);
    // Both halves of the size text read zero.
    EXPECT_EQ(Value(arrRows, u"File"_qs, u"Size"_qs), u"0 Bytes (0 bytes)"_qs);
}

TEST_F(PropertiesDialogTest, StreamHeaderFieldsGiveTheirLabels) {
    // Each case holds the frame header fields and the labels the MPEG Info group must show for
    // them.
    struct tagCASE {
        Fixture::CFrameFields fields;
        const char* pszVersion;
        const char* pszChannelMode;
        const char* pszFlags; // Protected, Copyrighted, Original
        const char* pszEmphasis;
    };
    // Version code 2 gives MPEG2, layer code 2 gives Layer II, channel mode 3 gives Single Channel
    // and emphasis 3 gives CCIT J.17.
    Fixture::CFrameFields mpeg2;
    mpeg2.m_nVersionCode = 2;
    mpeg2.m_nLayerCode = 2;
    mpeg2.m_nBitrateIndex = 8;
    mpeg2.m_nChannelMode = 3;
    mpeg2.m_bProtected = true;
    mpeg2.m_bCopyright = true;
    mpeg2.m_bOriginal = false;
    mpeg2.m_nEmphasis = 3;
    Fixture::CFrameFields mpeg25;
    mpeg25.m_nVersionCode = 0;
    mpeg25.m_nLayerCode = 1;
    mpeg25.m_nBitrateIndex = 4;
    mpeg25.m_nChannelMode = 2;
    mpeg25.m_nEmphasis = 1;
    // The default version is MPEG1, layer code 3 gives Layer I, and emphasis 2 reads "Reserved".
    Fixture::CFrameFields layer1;
    layer1.m_nLayerCode = 3;
    // Unprotected MPEG-1 Layer I has FF as its second byte, which the frame search skips.
    layer1.m_bProtected = true;
    layer1.m_nChannelMode = 0;
    layer1.m_nEmphasis = 2;
    const tagCASE arrCases[] = {
        {mpeg2, "MPEG2 Layer II", "Single Channel", "Yes Yes No", "CCIT J.17"},
        {mpeg25, "MPEG2.5 Layer III", "Dual Channel", "No No Yes", "50/15"},
        {layer1, "MPEG1 Layer I", "Stereo", "Yes No Yes", "Reserved"},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszVersion);
        // Every pass rewrites the same file name with the new first frame.
        const QString strPath = m_dir.WriteFile(u"stream.mp3"_qs, Fixture::FirstFrame(test.fields) +
                                                                      Fixture::AudioFiller(1000));
        CFilePropertiesDialog dialog(strPath);
        ASSERT_TRUE(dialog.LoadProperties());
        const QStringList arrRows = Rows(dialog);
        const QString strGroup = u"MPEG Info"_qs;
        EXPECT_EQ(Value(arrRows, strGroup, u"Version"_qs), QString::fromLatin1(test.pszVersion));
        EXPECT_EQ(Value(arrRows, strGroup, u"Channel Mode"_qs),
                  QString::fromLatin1(test.pszChannelMode));
        // The three flags are joined with spaces, so one expectation checks them in order.
        EXPECT_EQ(Value(arrRows, strGroup, u"Protected"_qs) + u' ' +
                      Value(arrRows, strGroup, u"Copyrighted"_qs) + u' ' +
                      Value(arrRows, strGroup, u"Original"_qs),
                  QString::fromLatin1(test.pszFlags));
        EXPECT_EQ(Value(arrRows, strGroup, u"Emphasis"_qs), QString::fromLatin1(test.pszEmphasis));
    }
}

// A FLAC file of 3 seconds at 44100 Hz in stereo with a title and a track number in its Vorbis
// comment, and 48000 bytes of audio (128 kbit/s): the tags as for MP3, then a Stream group
// instead of the ID3 and MPEG groups.
TEST_F(PropertiesDialogTest, OtherFormatsShowTheirCodecInAStreamGroup) {
    // Writes a 32-bit value least significant byte first, the byte order of the Vorbis comment
    // lengths below.
    const auto littleEndian = [](quint32 value) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    // Block header: last-block flag and type, then the 24-bit length.
    const auto block = [](int type, bool last, const QByteArray& body) {
        // The 24-bit length follows the type byte, most significant byte first.
        const auto size = static_cast<quint32>(body.size());
        return QByteArray(1, static_cast<char>((last ? 0x80 : 0) | type)) +
               static_cast<char>(size >> 16) + static_cast<char>((size >> 8) & 0xFF) +
               static_cast<char>(size & 0xFF) + body;
    };
    // STREAMINFO: block sizes 4096, frame sizes unknown, then 20 bits of sample rate, 3 of
    // channels - 1, 5 of bits per sample - 1 and 36 of total samples (132300), and the MD5.
    const quint64 packed =
        (quint64(44100) << 44) | (quint64(1) << 41) | (quint64(15) << 36) | quint64(44100 * 3);
    QByteArray streamInfo = QByteArray::fromHex("10001000000000000000");
    // The 64-bit field is written most significant byte first. It holds 44100 Hz, 1 + 1 = 2
    // channels, 15 + 1 = 16 bits and 132300 samples, and 132300 / 44100 = 3 s.
    for (int shift = 56; shift >= 0; shift -= 8) {
        streamInfo += static_cast<char>((packed >> shift) & 0xFF);
    }
    streamInfo += QByteArray(16, '\0');
    // A vendor string of length 4 ("test"), then a count of 2 comment fields, each preceded by its
    // length.
    QByteArray comments = littleEndian(4) + "test" + littleEndian(2);
    for (const QByteArray& field :
         {u"TITLE=Zw\u00f6lf"_qs.toUtf8(), QByteArray("TRACKNUMBER=3/12")}) {
        comments += littleEndian(static_cast<quint32>(field.size())) + field;
    }
    // After "fLaC" come STREAMINFO (type 0, not last) and the comment block (type 4, marked last).
    // Then 48000 × 8 bits / 3 s = 128000 bit/s, shown as 128Kbps.
    const QString strPath =
        m_dir.WriteFile(u"song.flac"_qs, "fLaC" + block(0, false, streamInfo) +
                                             block(4, true, comments) + QByteArray(48000, '\x55'));

    CFilePropertiesDialog dialog(strPath);
    ASSERT_TRUE(dialog.LoadProperties());
    const QStringList arrRows = Rows(dialog);
    // TRACKNUMBER "3/12" shows as 3, and tags the comment lacks show empty values rather than
    // missing rows.
    const QStringList arrExpected = {
        u"Media|Length|00:03"_qs,
        u"Media|Title|Zw\u00f6lf"_qs,
        u"Media|Album|"_qs,
        u"Media|Artist|"_qs,
        u"Media|Genre|"_qs,
        u"Media|Year|"_qs,
        u"Media|Track|3"_qs,
        u"Media|Comment|"_qs,
        u"Stream|Codec|FLAC"_qs,
        u"Stream|Bit rate|128Kbps"_qs,
        u"Stream|Sample Rate|44100Hz"_qs,
        u"Stream|Channels|2"_qs,
        u"File|Name|song.flac"_qs,
    };
    EXPECT_EQ(arrRows.mid(0, arrExpected.size()), arrExpected);
}

TEST_F(PropertiesDialogTest, LengthCountsMinutesBeyondAnHour) {
    const struct {
        int nSeconds;
        const char* pszLength;
    } arrCases[] = {{600, "10:00"}, {3907, "65:07"}};
    for (const auto& test : arrCases) {
        // Enough frames of 1152 samples at 44100 Hz to reach the whole seconds.
        Fixture::CXingFields xing;
        // The frame count is rounded up so the length is not cut short. 3907 × 44100 / 1152 leaves
        // remainder 972, so the count becomes 149565 frames, just over 3907 s, which reads 65:07.
        xing.m_nFrames = static_cast<quint32>((qint64(test.nSeconds) * 44100 + 1151) / 1152);
        xing.m_nBytes = static_cast<quint32>(test.nSeconds) * 16000;
        // The file holds only the first frame, so the length comes from the Xing frame count and
        // not from the file size.
        const QString strPath = m_dir.WriteFile(u"long.mp3"_qs, Fixture::FirstFrame({}, xing));
        CFilePropertiesDialog dialog(strPath);
        ASSERT_TRUE(dialog.LoadProperties());
        EXPECT_EQ(Value(Rows(dialog), u"Media"_qs, u"Length"_qs),
                  QString::fromLatin1(test.pszLength));
    }
}

// A name starting with a dot gives H, the read-only state gives R, and both together read "RH", R
// first.
TEST_F(PropertiesDialogTest, AttributesShowHiddenAndReadOnly) {
    const struct {
        const char* pszName;
        bool bReadOnly;
        const char* pszAttributes;
    } arrCases[] = {
        {"plain.mp3", false, ""},
        {".hidden.mp3", false, "H"},
        {"locked.mp3", true, "R"},
        {".locked.mp3", true, "RH"},
    };
    for (const auto& test : arrCases) {
        // The superuser may write every file, so a file is never read-only for it.
        if (test.bReadOnly && ::geteuid() == 0) {
            continue;
        }
        SCOPED_TRACE(test.pszName);
        const QString strPath =
            m_dir.WriteFile(QString::fromLatin1(test.pszName), Fixture::FirstFrame());
        if (test.bReadOnly) {
            // With only owner-read permission the file is not writable for its non-root owner.
            ASSERT_TRUE(QFile::setPermissions(strPath, QFileDevice::ReadOwner));
        }
        CFilePropertiesDialog dialog(strPath);
        ASSERT_TRUE(dialog.LoadProperties());
        EXPECT_EQ(Value(Rows(dialog), u"File"_qs, u"Attributes"_qs),
                  QString::fromLatin1(test.pszAttributes));
    }
}

// The Properties command of the view, on the current row.
class PropertiesCommandTest : public ::testing::Test {
protected:
    // The rows are built from the notation, then each file row gets the temporary folder, so the
    // command finds the file on disk; folder rows are left alone.
    void Rows(const QString& strNotation) {
        SetRows(m_store, strNotation);
        for (int nRow = 0; nRow < m_store.GetRowCount(); ++nRow) {
            if (m_store.GetItem(nRow)->IsFile()) {
                static_cast<CFileAssocData*>(m_store.GetItem(nRow))->m_strFolder = m_dir.Path();
            }
        }
    }

    // Runs the command; a modal dialog that it opens is recorded (its caption) and closed.
    QStringList Run() {
        QStringList arrShown;
        // The timer repeats with interval 0 instead of firing once, so it closes the dialog
        // whenever one opens. While no Properties dialog is modal it does nothing, and it stops
        // when it leaves scope at return.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&arrShown] {
            if (auto* pDialog =
                    qobject_cast<CFilePropertiesDialog*>(QApplication::activeModalWidget())) {
                arrShown.append(pDialog->windowTitle());
                pDialog->accept();
            }
        });
        closer.start(0);
        // Only the store is filled in. ShowFileProperties works from the store's rows.
        Ui::tagVIEW_CONTEXT context;
        context.pStore = &m_store;
        Ui::ShowFileProperties(context);
        return arrShown;
    }

    CTempDir m_dir;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
};

TEST_F(PropertiesCommandTest, OpensTheDialogForTheCurrentFile) {
    m_dir.WriteFile(u"a.mp3"_qs, Fixture::FirstFrame());
    m_dir.WriteFile(u"b.mp3"_qs, Fixture::FirstFrame());
    // Only b.mp3's dialog opens, exactly once, and no message is shown.
    Rows(u"f:a.mp3/0* f:b.mp3/0*!"_qs);
    EXPECT_EQ(Run(), QStringList{u"b.mp3 Properties"_qs});
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(PropertiesCommandTest, FolderRowOpensNothing) {
    Rows(u"F:Rock/0*! f:a.mp3/1"_qs);
    EXPECT_TRUE(Run().isEmpty());
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(PropertiesCommandTest, FileThatCannotBeOpenedGivesTheReadingError) {
    // No file is written for this row, so reading fails and the error names the full path in the
    // temporary folder.
    Rows(u"f:gone.mp3/0*!"_qs);
    EXPECT_TRUE(Run().isEmpty()) << "no dialog stays on screen";
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    const CRecordingMessageHost::tagMESSAGE& message = m_messages.m_arrMessages.first();
    EXPECT_EQ(message.nStringId, App::IDS_FAILED_TO_READ);
    EXPECT_EQ(message.strText, u"Could not read '"_qs + m_dir.FilePath(u"gone.mp3"_qs) + u"'."_qs);
    EXPECT_EQ(message.eIcon, App::EMessageIcon::Error);
    EXPECT_EQ(message.eButtons, App::EMessageButtons::Ok);
}

} // namespace
