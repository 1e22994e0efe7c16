#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

// The picture that follows the mouse while rows are dragged: a transparent 96 by 96 field with
// a grey triangle pointing up near the top and one pointing down near the bottom, and in the
// middle a light-blue label with a white border that names the number of dragged rows.
namespace Ui {

// "1 item", "2 items", ...
QString DragPictureText(int nCount);

// The label's rectangle and the hot spot are in the picture's logical pixels (96 by 96).
struct tagDRAG_PICTURE {
    QPixmap pixPicture;
    QRect rcLabel;    // the label's rectangle in the picture
    QPoint ptHotSpot; // the label's right-bottom corner: the picture hangs above-left of the cursor
};

// The picture for `count` rows, drawn for a screen of device pixel ratio `ratio`: its pixmap
// holds 96 * ratio pixels a side and carries the ratio, so that it is sharp there.
tagDRAG_PICTURE MakeDragPicture(int count, qreal ratio);

} // namespace Ui
