#include "ui/window/WindowFit.h"

#include <algorithm>

namespace Ui {

QRect FitIntoWorkArea(const QRect& rcWindow, const QMargins& frame, const QRect& rcWork) {
    const QRect rcInner = rcWork.marginsRemoved(frame);
    const QSize size = rcWindow.size().boundedTo(rcInner.size()).expandedTo(QSize(1, 1));
    // The far edge first, then the near one: a window larger than the area keeps its top-left
    // corner (and so its title bar) inside.
    const int nLeft =
        std::max(std::min(rcWindow.left(), rcInner.right() + 1 - size.width()), rcInner.left());
    const int nTop =
        std::max(std::min(rcWindow.top(), rcInner.bottom() + 1 - size.height()), rcInner.top());
    return QRect(QPoint(nLeft, nTop), size);
}

} // namespace Ui
