// The columns of the file view: the texts of every column for a real MP3 file and for a folder,
// the number formats, and the default layout in the real view's header.
#include "ui/columns/Columns.h"

#include "app/FileFormat.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/fileview/FileView.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QHeaderView>

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// Formats a time as the date columns do and fails the test if formatting fails, so the expected
// texts follow the local format.
QString FileTime(Platform::FileTime time) {
    QString text;
    EXPECT_TRUE(App::FormatFileTime(time, text));
    return text;
}

} // namespace

TEST(ColumnsTest, EveryColumnOfARealMp3File) {
    CTempDir dir;
    // A Xing header counting 2297 frames of 1152 samples at 44100 Hz: one minute.
    CXingFields xing;
    xing.m_nFrames = 2297;
    xing.m_nBytes = 960000;
    // The bytes are a first frame carrying the Xing header, the filler, and a 128-byte ID3v1 tag
    // with track 7 and genre number 17, shown as Rock.
    const QString path =
        dir.WriteFile(u"night drive.mp3"_qs, FirstFrame({}, xing) + AudioFiller(4000) +
                                                 Id3v1Tag("Night Drive", "The Lamps", "Late Hours",
                                                          "1987", "live take", 7, 17));
    CFileAssocData file;
    // ReadFileInfo fills the size, the times, the tag fields and the audio properties that the
    // columns then format.
    ASSERT_TRUE(file.ReadFileInfo(path));

    // One text per column id, in table order. The bit rate is whatever the reader derived. The
    // size is 4545 bytes, and 4545 / 1024 = 4.44 KB.
    const QString expected[kColumnCount] = {
        u"night drive.mp3"_qs,
        u"4.44 KB"_qs, // 417 + 4000 + 128 bytes
        FileTime(file.m_ftCreated),
        FileTime(file.m_ftModified),
        FileTime(file.m_ftAccessed),
        u"7"_qs,
        u"01:00"_qs,
        u"Night Drive"_qs,
        u"The Lamps"_qs,
        u"Late Hours"_qs,
        u"Rock"_qs,
        u"1987"_qs,
        u"live take"_qs,
        u"%1Kbps"_qs.arg(file.m_nBitRate),
        u"44100Hz"_qs,
        u"2"_qs,
        QFileInfo(path).absolutePath(),
        u"MP3"_qs,
    };
    for (int id = 0; id < kColumnCount; ++id) {
        EXPECT_EQ(GetColumnText(&file, id), expected[id]) << "column " << id;
    }
    EXPECT_EQ(file.m_nSize, 4545u);
    EXPECT_FALSE(FileTime(file.m_ftModified).isEmpty());
    // An id past the last column, and a null row, both give an empty text.
    EXPECT_EQ(GetColumnText(&file, kColumnCount), QString());
    EXPECT_EQ(GetColumnText(nullptr, kColumnFileName), QString());
}

TEST(ColumnsTest, FolderShowsItsNameUnderFileNameOnly) {
    // A folder row has only a name, so every other column is blank.
    const CFolderAssocData folder(u"Road Trip"_qs);
    EXPECT_EQ(GetColumnText(&folder, kColumnFileName), u"Road Trip"_qs);
    for (int id = 1; id < kColumnCount; ++id) {
        EXPECT_EQ(GetColumnText(&folder, id), QString()) << "column " << id;
    }
}

// Length is minutes and seconds, each at least two digits, never rolled into hours: 3725 s is 62
// min 5 s, and 6000 s is 100:00.
TEST(ColumnsTest, NumberTexts) {
    const struct {
        int nId;
        qint32 nValue;
        const char* szText;
    } cases[] = {
        // 0 is what a reader gives when it cannot tell: blank.
        {kColumnLength, 3725, "62:05"},
        {kColumnLength, 0, ""},
        {kColumnLength, 6000, "100:00"},
        {kColumnTrack, 0, ""},
        {kColumnTrack, 12, "12"},
        {kColumnBitRate, 0, ""},
        {kColumnSampleRate, 0, ""},
        {kColumnChannels, 0, ""},
        {kColumnBitRate, 320, "320Kbps"},
        {kColumnLength, 1, "00:01"},
        {kColumnSampleRate, 8000, "8000Hz"},
        {kColumnChannels, 1, "1"},
    };
    for (const auto& c : cases) {
        CFileAssocData file;
        // Only the field under test is set and the rest stay 0, so each case shows one column on
        // its own.
        file.m_nLength = c.nId == kColumnLength ? c.nValue : 0;
        file.m_nTrack = c.nId == kColumnTrack ? c.nValue : 0;
        file.m_nBitRate = c.nId == kColumnBitRate ? c.nValue : 0;
        file.m_nSampleRate = c.nId == kColumnSampleRate ? c.nValue : 0;
        file.m_nChannels = c.nId == kColumnChannels ? c.nValue : 0;
        EXPECT_EQ(GetColumnText(&file, c.nId), QString::fromLatin1(c.szText))
            << "column " << c.nId << " value " << c.nValue;
    }
    CFileAssocData file;
    file.m_nSize = 1048576;
    // 1048576 is 1024 * 1024 bytes, shown as one MB with two decimals.
    EXPECT_EQ(GetColumnText(&file, kColumnSize), u"1.00 MB"_qs);
    // A time that is not known is blank too; a size of 0 is a real size.
    for (int id : {kColumnCreated, kColumnModified, kColumnAccessed, kColumnFormat}) {
        EXPECT_EQ(GetColumnText(&file, id), QString()) << "column " << id;
    }
    file.m_nSize = 0;
    EXPECT_EQ(GetColumnText(&file, kColumnSize), u"0 Bytes"_qs);
}

TEST(ColumnsTest, TableTitlesAndAlignment) {
    const char* titles[kColumnCount] = {
        "File name", "Size",     "Date created", "Date modified", "Date accessed", "Track#",
        "Length",    "Title",    "Artist",       "Album",         "Genre",         "Year",
        "Comment",   "Bit rate", "Sample rate",  "Channels",      "Folder",        "Format"};
    // Sizes, dates, numbers and the year align right; texts, Folder and Format align left.
    const bool right[kColumnCount] = {false, true,  true, true,  true, true, true, false, false,
                                      false, false, true, false, true, true, true, false, false};
    for (int id = 0; id < kColumnCount; ++id) {
        EXPECT_EQ(ColumnTitle(id), QString::fromLatin1(titles[id]));
        EXPECT_EQ(ColumnAlignment(id) & Qt::AlignHorizontal_Mask,
                  right[id] ? Qt::AlignRight : Qt::AlignLeft)
            << "column " << id;
    }
    EXPECT_EQ(ColumnDef(kColumnFileName).wFlags & kColumnAlwaysShown, kColumnAlwaysShown);
}

// Seven columns show by default, in table order with these widths. Each column id equals its
// logical index in the header.
TEST(ColumnsTest, DefaultLayoutInTheViewHeader) {
    CRowStore store;
    CFileView view(store, {});
    QHeaderView* header = view.header();
    const struct {
        int nId;
        int nWidth;
    } shown[] = {{kColumnFileName, 240}, {kColumnSize, 80},   {kColumnLength, 80},
                 {kColumnTitle, 90},     {kColumnArtist, 90}, {kColumnAlbum, 90},
                 {kColumnFolder, 320}};
    int position = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) {
            continue;
        }
        ASSERT_LT(position, 7);
        EXPECT_EQ(logical, shown[position].nId) << "display position " << position;
        EXPECT_EQ(header->sectionSize(logical), shown[position].nWidth);
        EXPECT_EQ(view.Columns().GetColumnId(logical), shown[position].nId);
        ++position;
    }
    EXPECT_EQ(position, 7);
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_EQ(view.model()->headerData(kColumnSize, Qt::Horizontal).toString(), u"Size"_qs);

    // A column never gets narrower than its minimum width.
    header->resizeSection(kColumnFolder, 10);
    EXPECT_EQ(header->sectionSize(kColumnFolder), 80);
    // The minimum differs per column: 80 for Folder and 60 for Size.
    header->resizeSection(kColumnSize, 10);
    EXPECT_EQ(header->sectionSize(kColumnSize), 60);

    // Putting a hidden column into the view at a display position.
    view.Columns().InsertViewColumn(1, kColumnGenre);
    EXPECT_FALSE(header->isSectionHidden(kColumnGenre));
    EXPECT_EQ(header->logicalIndex(header->visualIndex(kColumnFileName) + 1), kColumnGenre);
    EXPECT_EQ(header->sectionSize(kColumnGenre), 90);
}
