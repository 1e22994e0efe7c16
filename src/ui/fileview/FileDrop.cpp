/*
 * Reduces dragged data to its local file paths, and accepts a drag as a copy only when it carries
 * some and offers copying.
 */
#include "ui/fileview/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Ui {

QStringList LocalFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

bool AcceptFileDrag(QDropEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace Ui
