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

struct tagDRAG_PICTURE {
    QPixmap pixPicture;
    QRect rcLabel;    // the label's rectangle in the picture
    QPoint ptHotSpot; // the label's right-bottom corner: the picture hangs above-left of the cursor
};

tagDRAG_PICTURE MakeDragPicture(int nCount);

} // namespace Ui
