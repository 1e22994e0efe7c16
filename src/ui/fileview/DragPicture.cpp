/*
 * Builds the row-drag picture: DrawField paints the two grey triangles on a transparent pixmap,
 * then MakeDragPicture centres a bordered label over them whose text DragPictureText gives. All
 * sizes are worked out in logical pixels once the pixmap carries the device pixel ratio.
 */
#include "ui/fileview/DragPicture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QtMath>

#include <algorithm>

namespace Ui {

namespace {

constexpr int kPictureSize = 96;
const QColor kLabelColour(53, 180, 240);

// The field without label: transparent, with the two grey triangles.
void DrawField(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    const int middle = kPictureSize / 2;
    painter.drawPolygon(
        QPolygon({QPoint(middle, 6), QPoint(middle - 7, 14), QPoint(middle + 7, 14)}));
    painter.drawPolygon(
        QPolygon({QPoint(middle, kPictureSize - 6), QPoint(middle - 7, kPictureSize - 14),
                  QPoint(middle + 7, kPictureSize - 14)}));
}

} // namespace

QString DragPictureText(int nCount) {
    QString strText = QString::asprintf("%d item", nCount);
    // Only counts above 1 take the plural, so 0 reads "0 item".
    if (nCount > 1) {
        strText += u's';
    }
    return strText;
}

tagDRAG_PICTURE MakeDragPicture(int count, qreal ratio) {
    tagDRAG_PICTURE picture;
    // Ratios below 1 count as 1; at 1.5 the pixmap gets qCeil(144) = 144 pixels a side.
    ratio = std::max(ratio, qreal(1));
    const int side = qCeil(kPictureSize * ratio);
    picture.pixPicture = QPixmap(side, side);
    // The painter works in logical pixels from here on.
    picture.pixPicture.setDevicePixelRatio(ratio);
    picture.pixPicture.fill(Qt::transparent);

    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setBold(true);
    const QString strText = DragPictureText(count);
    const QFontMetrics metrics(font);
    // The text's size, widened by 4 pixels left and right and 2 above and below.
    const int nRight = metrics.horizontalAdvance(strText) + 4;
    const int nBottom = metrics.height() + 2;
    // With a text 40 wide, nRight is 44 and nLeft is 48 - 22 = 26, so the label, 48 wide, spans 26
    // to 73.
    const int nLeft = kPictureSize / 2 - nRight / 2;
    const int nTop = kPictureSize / 2 - nBottom / 2;
    picture.rcLabel = QRect(nLeft, nTop, nRight + 4, nBottom + 2);
    picture.ptHotSpot = QPoint(picture.rcLabel.right() + 1, picture.rcLabel.bottom() + 1);

    QPainter painter(&picture.pixPicture);
    DrawField(painter);
    painter.fillRect(picture.rcLabel, Qt::white);
    // The inset blue fill leaves a one-pixel white border.
    painter.fillRect(picture.rcLabel.adjusted(1, 1, -1, -1), kLabelColour);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rcLabel, Qt::AlignCenter | Qt::TextSingleLine, strText);
    return picture;
}

} // namespace Ui
