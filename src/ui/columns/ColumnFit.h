#pragma once

#include <QFont>

#include <functional>
#include <vector>

class QAbstractItemModel;

namespace Ui {

// The rows of `column` whose display texts look widest in `font`, at most `count` of them in
// no particular order. The estimate is the sum of the characters' own advances plus
// `extraWidth(row)` (an indent, say): cheap enough for every row of a long list, and close
// enough that the truly widest cell is among the rows returned, which the caller then
// measures exactly.
std::vector<int> WidestTextRows(const QAbstractItemModel& model, int column, const QFont& font,
                                int count, const std::function<int(int)>& extraWidth);

} // namespace Ui
