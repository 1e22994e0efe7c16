#pragma once

#include <QStringList>

class QDropEvent;
class QMimeData;

namespace Ui {

// The local files among dragged data; other URLs are not taken.
QStringList LocalFiles(const QMimeData* mime);

// Takes a drag of local files as a copy and returns true; refuses anything else, including a
// drag offered only for moving: files dropped from the file manager are added, never moved,
// since a move would let the file manager delete the originals.
bool AcceptFileDrag(QDropEvent* event);

} // namespace Ui
