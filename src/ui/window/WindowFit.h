#pragma once

#include <QMargins>
#include <QRect>

namespace Ui {

// Where a window goes so that all of it, frame included, lies in `rcWork` (a screen's area
// without panels): `rcWindow` (the window without its frame) keeps its size where that fits and
// is made smaller where not; then it is moved in by as little as it takes. `frame` is what the
// window system draws around the window (title bar, borders).
QRect FitIntoWorkArea(const QRect& rcWindow, const QMargins& frame, const QRect& rcWork);

} // namespace Ui
