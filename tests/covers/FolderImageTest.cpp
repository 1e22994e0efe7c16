// Folder images made from real pictures encoded by Qt, and the image files of a source folder.
#include "covers/FolderImage.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

using Covers::FindFolderImageFile;
using Covers::MakeFolderImage;

// A picture of `width` × `height` in `format`: red, its left half transparent when it has alpha.
QByteArray Picture(int width, int height, const char* format, bool progressive = false) {
    // Only formats with alpha, such as PNG here, keep the transparent left half; bAlpha in the
    // cases marks them.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::transparent);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Progressive scan matters only for JPEG; it gives the SOF2 source that has to come out as
    // baseline.
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A JPEG's frame markers: SOF0 for baseline, SOF2 for progressive.
bool HasMarker(const QByteArray& jpeg, char marker) {
    // A plain search over all the bytes for 0xFF followed by the marker, not a walk of the
    // segments.
    return jpeg.contains(QByteArray("\xFF") + marker);
}

struct tagIMAGE_CASE {
    const char* szName;
    QByteArray baPicture;
    int nMaxPixels;
    QSize expected;
    bool bAlpha; // the picture's format keeps the transparent half
};

// Lets SCOPED_TRACE name the case instead of printing the picture bytes.
void PrintTo(const tagIMAGE_CASE& test, std::ostream* os) {
    *os << test.szName;
}

TEST(FolderImageTest, EveryPictureBecomesABaselineJpegNoLargerThanAsked) {
    const QByteArray progressive = Picture(1200, 800, "jpeg", true);
    // Confirms the source really is progressive, so the baseline check below means something.
    ASSERT_TRUE(HasMarker(progressive, '\xC2'));
    // The longer side is scaled to nMaxPixels and the aspect ratio is kept: 1200×800 at 500 gives
    // 500×333, and 300×900 at 300 gives 100×300. Smaller pictures keep their size, and 0 sets no
    // limit.
    const tagIMAGE_CASE cases[] = {
        {"progressive JPEG scaled down", progressive, 500, {500, 333}, false},
        {"tall PNG scaled down", Picture(300, 900, "png"), 300, {100, 300}, true},
        {"small PNG never scaled up", Picture(200, 100, "png"), 500, {200, 100}, true},
        {"no limit keeps the size", Picture(640, 480, "bmp"), 0, {640, 480}, false},
    };
    for (const tagIMAGE_CASE& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test));
        const std::optional<QByteArray> made = MakeFolderImage(test.baPicture, test.nMaxPixels);
        ASSERT_TRUE(made);
        // FF D8 starts every JPEG; then C0 must be present and C2 absent.
        EXPECT_TRUE(made->startsWith("\xFF\xD8"));
        EXPECT_TRUE(HasMarker(*made, '\xC0'));
        EXPECT_FALSE(HasMarker(*made, '\xC2'));
        const QImage image = QImage::fromData(*made, "jpeg");
        EXPECT_EQ(image.size(), test.expected);
        // Transparent parts are white, the rest keeps its colour.
        const QColor left = image.pixelColor(2, image.height() / 2);
        const QColor right = image.pixelColor(image.width() - 3, image.height() / 2);
        // Left is sampled 2 px from the left edge and right 3 px from the right edge, both at
        // mid-height and away from the boundary between the halves; only formats with alpha are
        // checked for a white left.
        if (test.bAlpha) {
            EXPECT_GT(left.lightness(), 240) << left.name().toStdString();
        }
        EXPECT_GT(right.red(), 200);
        EXPECT_LT(right.green(), 60);
    }
}

TEST(FolderImageTest, BytesThatAreNoImageGiveNothing) {
    EXPECT_FALSE(MakeFolderImage(QByteArray(), 500));
    EXPECT_FALSE(MakeFolderImage(QByteArray("\xFF\xD8\xFF\xE0 not a picture"), 500));
    const QByteArray png = Picture(50, 50, "png");
    // A PNG cut to its first third is refused instead of being partly decoded.
    EXPECT_FALSE(MakeFolderImage(png.first(png.size() / 3), 500));
}

TEST(FolderImageTest, TheFolderImageFileIsFoundByNameInOrderOfPreference) {
    struct tagFILES {
        QStringList files;
        QString expected;
    };
    // Preference shown here: cover before folder before front, with names compared regardless of
    // case; cover.gif and back.jpg are not taken, so the last case finds nothing.
    const tagFILES cases[] = {
        {{u"front.png"_qs, u"Folder.JPG"_qs}, u"Folder.JPG"_qs},
        {{u"folder.jpg"_qs, u"COVER.png"_qs, u"front.jpeg"_qs}, u"COVER.png"_qs},
        {{u"back.jpg"_qs, u"cover.gif"_qs, u"01 Song.mp3"_qs}, QString()},
    };
    for (const tagFILES& test : cases) {
        CTempDir dir;
        for (const QString& name : test.files)
            dir.WriteFile(name, "x");
        const QString found = FindFolderImageFile(dir.Path());
        EXPECT_EQ(found, test.expected.isEmpty() ? QString() : dir.FilePath(test.expected))
            << test.files.join(u", ").toStdString();
    }
    // A folder of that name is no image.
    CTempDir dir;
    // A directory called cover.jpg has to be passed over; only files count.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(u"cover.jpg"_qs));
    EXPECT_EQ(FindFolderImageFile(dir.Path()), QString());
}

} // namespace
