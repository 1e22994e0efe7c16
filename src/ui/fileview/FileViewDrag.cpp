// Moving rows by dragging them with the left button: the drag picture, the insertion line or
// the highlighted folder that follows the mouse, the rows scrolling under a drag near the
// view's edges, and the drop, a Cut followed by a Paste at the drop place. Files dragged in
// from the file manager take the add-files path in FileView.cpp instead.
#include "ui/fileview/FileView.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/fileview/DragPicture.h"
#include "ui/fileview/RowModel.h"
#include "ui/fileview/RowVisibility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

namespace {

// The format of a row drag; its data names the view that started it, so that a drag from
// another view or another running copy of the program is not taken for one of ours.
const QString kRowDragFormat = u"application/x-corvalen-rows"_qs;

constexpr int kInsertionLineHeight = 2;
// A drop on a folder row goes into the folder, except within a quarter of the row's height
// from its upper and lower edges, where it goes before or after the row.
constexpr int kFolderEdgeParts = 4;
// The rows scroll every 50 ms under a drag near an edge, one step further each time, up to
// 20 rows (or 20 horizontal steps) at once.
constexpr int kAutoScrollInterval = 50;
constexpr int kMaxAutoScrollSpeed = 20;

} // namespace

QByteArray CFileView::RowDragToken() const {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(this));
}

void CFileView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !App::IsBusy() &&
        ArrowClick(event->position().toPoint())) {
        // The arrow only opens or closes its folder; the selection stays as it is.
        m_bDragArmed = false;
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
    m_bDragArmed =
        event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    m_ptDragStart = event->position().toPoint();
}

void CFileView::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragArmed && !(event->buttons() & Qt::LeftButton)) {
        m_bDragArmed = false;
    }
    if (m_bDragArmed) {
        // A press on a row never starts a rubber band: it is the start of a drag.
        if ((event->position().toPoint() - m_ptDragStart).manhattanLength() >=
            QApplication::startDragDistance()) {
            m_bDragArmed = false;
            StartRowDrag();
        }
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void CFileView::StartRowDrag() {
    const int count = m_store.GetSelectedCount();
    if (count <= 0 || App::IsBusy()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(kRowDragFormat, RowDragToken());
    const Ui::tagDRAG_PICTURE picture = Ui::MakeDragPicture(count, devicePixelRatioF());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(picture.pixPicture);
    drag->setHotSpot(picture.ptHotSpot);
    m_bRowDragRunning = true;
    m_nPendingDropRow = -1;
    RunDrag(*drag);
    m_bRowDragRunning = false;
    ScrollWhenNearEdge(std::nullopt);
    ShowDropPlace(std::nullopt);
    const int row = m_nPendingDropRow;
    m_nPendingDropRow = -1;
    if (row >= 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DropSelectedRows(row, m_bPendingDropInto);
        QApplication::restoreOverrideCursor();
    }
}

bool CFileView::RowDragEvent(QDropEvent* event, bool drop) {
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasFormat(kRowDragFormat) || mime->data(kRowDragFormat) != RowDragToken()) {
        return false;
    }
    const QPoint pos = event->position().toPoint();
    const tagDROP_PLACE place = DropPlaceAt(pos, drop);
    if (place.bRefused) {
        // A folder cannot go into itself. The drag stays this view's (its entry is taken), but
        // shows that it cannot be dropped here.
        ShowDropPlace(std::nullopt);
        event->setDropAction(Qt::IgnoreAction);
        event->setAccepted(event->type() == QEvent::DragEnter);
        return true;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!drop) {
        ShowDropPlace(pos);
        return true;
    }
    ShowDropPlace(std::nullopt);
    // The rows move once the drag is over, outside the platform's drag loop.
    if (m_bRowDragRunning) {
        m_nPendingDropRow = place.nRow;
        m_bPendingDropInto = place.bIntoFolder;
    }
    return true;
}

void CFileView::RunDrag(QDrag& drag) {
    drag.exec(Qt::MoveAction, Qt::MoveAction);
}

void CFileView::dragLeaveEvent(QDragLeaveEvent* event) {
    ScrollWhenNearEdge(std::nullopt);
    ShowDropPlace(std::nullopt);
    QTreeView::dragLeaveEvent(event);
}

int CFileView::NearestRow(int y, QRect* bounds) const {
    const int count = m_store.GetRowCount();
    if (count <= 0) {
        return -1;
    }
    QModelIndex index = indexAt(QPoint(0, y));
    if (!index.isValid()) {
        const QModelIndex top = indexAt(QPoint(0, 0));
        index =
            top.isValid() && y < visualRect(top).top() ? top : m_pModel->index(LastShownRow(), 0);
    }
    *bounds = RowBounds(index.row());
    return index.row();
}

int CFileView::DropFolderAt(const QPoint& pos) const {
    QRect bounds;
    const int row = NearestRow(pos.y(), &bounds);
    const CAssocData* item = m_store.GetItem(row);
    if (!item || !item->IsFolder()) {
        return -1;
    }
    const int edge = bounds.height() / kFolderEdgeParts;
    return pos.y() >= bounds.top() + edge && pos.y() < bounds.top() + bounds.height() - edge ? row
                                                                                             : -1;
}

int CFileView::DropRowAt(const QPoint& pos) const {
    QRect bounds;
    const int row = NearestRow(pos.y(), &bounds);
    if (row < 0) {
        return -1;
    }
    // After a row means after the rows hidden below it, a collapsed folder's contents too.
    return pos.y() > bounds.top() + bounds.height() / 2 ? m_pVisibility->NextShownRow(row) : row;
}

int CFileView::InsertionLineRowAt(const QPoint& pos) const {
    QRect bounds;
    const int row = NearestRow(pos.y(), &bounds);
    if (row < 0) {
        return -1;
    }
    return pos.y() >= bounds.top() + bounds.height() / 2 ? m_pVisibility->NextShownRow(row) : row;
}

CFileView::tagDROP_PLACE CFileView::DropPlaceAt(const QPoint& pos, bool forDrop) const {
    tagDROP_PLACE place;
    place.nRow = DropFolderAt(pos);
    place.bIntoFolder = place.nRow >= 0;
    if (!place.bIntoFolder) {
        place.nRow = forDrop ? DropRowAt(pos) : InsertionLineRowAt(pos);
    }
    // The folder that would hold the rows: the target folder, else the one around the row.
    const int holder = place.bIntoFolder ? place.nRow : m_store.GetFolderRow(place.nRow, true);
    place.bRefused = holder >= 0 && m_store.IsInSelectedFolder(holder);
    return place;
}

void CFileView::ShowDropPlace(std::optional<QPoint> pos) {
    tagDROP_PLACE place;
    if (pos) {
        place = DropPlaceAt(*pos, false);
    }
    const bool shown = pos && !place.bRefused;
    HighlightDropFolder(shown && place.bIntoFolder ? place.nRow : -1);
    ShowInsertionLine(shown && !place.bIntoFolder ? place.nRow : -1);
}

void CFileView::HighlightDropFolder(int row) {
    if (row == m_nDropFolderRow) {
        return;
    }
    const int before = m_nDropFolderRow;
    m_nDropFolderRow = row;
    for (const int changed : {before, row}) {
        if (m_store.IsRow(changed)) {
            const QRect bounds = RowBounds(changed);
            viewport()->update(QRect(0, bounds.top(), viewport()->width(), bounds.height()));
        }
    }
}

void CFileView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (index.row() != m_nDropFolderRow || m_nDropFolderRow < 0) {
        return;
    }
    // The folder a drop goes into: a frame in the selection colour over a light wash of it.
    const QColor colour = palette().color(QPalette::Highlight);
    QColor wash = colour;
    wash.setAlpha(70);
    const QRect band(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->save();
    painter->fillRect(band, wash);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(band.adjusted(1, 1, -1, -1));
    painter->restore();
}

void CFileView::ShowInsertionLine(int row) {
    if (row < 0 || !m_store.IsRow(std::min(row, m_store.GetRowCount() - 1))) {
        if (m_pInsertionLine) {
            m_pInsertionLine->hide();
        }
        return;
    }
    if (!m_pInsertionLine) {
        m_pInsertionLine = new QWidget(viewport());
        m_pInsertionLine->setObjectName(u"insertionLine"_qs);
        m_pInsertionLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Drawn in the colour of the rows' text; a child of the viewport would otherwise take
        // the viewport's own background colour.
        m_pInsertionLine->setBackgroundRole(QPalette::Text);
        m_pInsertionLine->setAutoFillBackground(true);
    }
    const bool atEnd = row >= m_store.GetRowCount();
    const QRect bounds = RowBounds(atEnd ? LastShownRow() : row);
    const int y = (atEnd ? bounds.bottom() + 1 : bounds.top()) - kInsertionLineHeight / 2;
    m_pInsertionLine->setGeometry(0, y, viewport()->width(), kInsertionLineHeight);
    m_pInsertionLine->show();
    m_pInsertionLine->raise();
}

void CFileView::ScrollWhenNearEdge(std::optional<QPoint> pos) {
    const int margin = autoScrollMargin();
    const QRect inner = viewport()->rect().adjusted(margin, margin, -margin, -margin);
    if (!pos || !hasAutoScroll() || inner.contains(*pos)) {
        m_autoScrollTimer.stop();
        return;
    }
    m_ptAutoScroll = *pos;
    if (!m_autoScrollTimer.isActive()) {
        m_nAutoScrollSpeed = 0;
        m_autoScrollTimer.start(kAutoScrollInterval, this);
    }
}

void CFileView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        AutoScrollStep();
        return;
    }
    QTreeView::timerEvent(event);
}

void CFileView::AutoScrollStep() {
    const int margin = autoScrollMargin();
    const QRect area = viewport()->rect();
    m_nAutoScrollSpeed = std::min(m_nAutoScrollSpeed + 1, kMaxAutoScrollSpeed);
    const auto step = [this](QScrollBar* bar, int pos, int low, int high) {
        const int direction = pos < low ? -1 : pos > high ? 1 : 0;
        const int before = bar->value();
        bar->setValue(before + direction * m_nAutoScrollSpeed * bar->singleStep());
        return bar->value() != before;
    };
    const bool movedVertically =
        step(verticalScrollBar(), m_ptAutoScroll.y(), area.top() + margin, area.bottom() - margin);
    const bool movedHorizontally = step(horizontalScrollBar(), m_ptAutoScroll.x(),
                                        area.left() + margin, area.right() - margin);
    if (!movedVertically && !movedHorizontally) {
        m_autoScrollTimer.stop();
    } else if ((m_pInsertionLine && m_pInsertionLine->isVisible()) || m_nDropFolderRow >= 0) {
        // Other rows are under the drag now.
        ShowDropPlace(m_ptAutoScroll);
    }
}

void CFileView::DropSelectedRows(int row, bool intoFolder) {
    NormalizeHiddenSelection();
    tagCOMMAND_MESSAGE message;
    App::CBusyScope busy(false, App::IDS_PLEASE_WAIT, -1, false);
    m_store.CollectSelection(true);
    // Into a folder is where Paste puts rows pasted onto that folder.
    PasteAndRecord(row, !intoFolder, QCoreApplication::translate("Corvalen", "Drag and Drop"),
                   &message);
    if (m_store.IsCutPending()) {
        // A refused drop leaves nothing cut behind.
        m_store.EmptyMoveBuffer(true);
    }
    busy.End();
    if (intoFolder && message.nStringId == 0) {
        // The folder opens to show the rows that went into it.
        EnsureRowVisible(m_store.GetCurrentRow());
    }
    RepaintNow();
    if (message.nStringId != 0) {
        App::ShowMessage(message.nStringId,
                         message.nStringId == App::IDS_CANNOT_PASTE_IN_CUT
                             ? App::EMessageIcon::Warning
                             : App::EMessageIcon::Error,
                         App::EMessageButtons::Ok);
    }
}
