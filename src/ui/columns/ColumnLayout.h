#pragma once

#include <QByteArray>

#include <vector>

// The saved column layout: the settings value ColumnsOrder holds one 8-byte record per shown
// column, left to right: the column's table index, then its width in pixels, each a 32-bit
// signed little-endian number. No header and no count; bytes past the last whole record are
// ignored.
namespace Ui {

struct tagLAYOUT_RECORD {
    int nIndex = 0;
    int nWidth = 0;
};

// The widest a column is put into the view from a saved layout; wider values are damaged.
inline constexpr int kMaxLayoutWidth = 10000;

QByteArray EncodeColumnsOrder(const std::vector<tagLAYOUT_RECORD>& records);
// The records of `bytes`; false when the value holds no record, more records than `columns`,
// or a table index outside 0 .. columns - 1.
bool DecodeColumnsOrder(const QByteArray& bytes, int columns,
                        std::vector<tagLAYOUT_RECORD>& records);

} // namespace Ui
