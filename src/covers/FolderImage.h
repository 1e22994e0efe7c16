#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Covers {

// The picture a player shows beside a folder's songs, made from `picture` (the bytes of any
// image Qt reads: JPEG, progressive or not, PNG, BMP...): scaled down, never up, so that neither
// side exceeds `maxPixels` (0 keeps the size), transparent parts put on white, and written as a
// baseline JPEG, the one form every player's decoder reads. Nothing when the bytes are no image
// Qt can read.
std::optional<QByteArray> MakeFolderImage(const QByteArray& picture, int maxPixels);

// The image file that `folder` holds for its album, as taggers and file managers name it:
// cover, folder or front, in this order of preference, with the extension jpg, jpeg or png in
// any letter case. Empty when the folder holds none.
QString FindFolderImageFile(const QString& folder);

} // namespace Covers
