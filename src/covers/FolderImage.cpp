/*
 * Prepares album art for players: decodes image bytes, shrinks them to a bound, puts transparency
 * on white and re-encodes them as baseline JPEG; separately, finds a folder's existing cover file
 * by its name. The two functions share no state and may be called in any order.
 */
#include "covers/FolderImage.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace Covers {
namespace {

// High enough that a cover shows no blocks, low enough to keep a 500-pixel picture near 50 KB.
constexpr int kJpegQuality = 90;

} // namespace

std::optional<QByteArray> MakeFolderImage(const QByteArray& picture, int maxPixels) {
    QImage image;
    if (!image.loadFromData(picture) || image.isNull())
        return std::nullopt;
    // For example 1000×600 with maxPixels 500 becomes 500×300; a picture already within the bound
    // keeps its size.
    if (maxPixels > 0 && (image.width() > maxPixels || image.height() > maxPixels))
        image = image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    // Baseline, as some players decode nothing else.
    writer.setProgressiveScanWrite(false);
    // A failed encode yields nothing, as an undecodable input does.
    if (!writer.write(image))
        return std::nullopt;
    return jpeg;
}

QString FindFolderImageFile(const QString& folder) {
    static const char* const kNames[] = {"cover", "folder", "front"};
    static const char* const kExtensions[] = {"jpg", "jpeg", "png"};
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Readable);
    // Names form the outer loop, so cover.png wins over folder.jpg; entries are compared without
    // case, so COVER.JPG matches as well.
    for (const char* name : kNames) {
        for (const char* extension : kExtensions) {
            const QString wanted = QLatin1StringView(name) + u'.' + QLatin1StringView(extension);
            for (const QString& entry : entries) {
                if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                    return QDir(folder).filePath(entry);
            }
        }
    }
    return {};
}

} // namespace Covers
