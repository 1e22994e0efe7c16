/*
 * Picks the rows whose cell texts are likely widest without laying out each text. A per-font cache
 * sums the advances of single characters, and a bounded min-heap keeps the widest estimates seen
 * so far.
 */
#include "ui/columns/ColumnFit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace Ui {

namespace {

// The advance of each character, looked up once.
class CCharAdvances {
public:
    // The first 256 code points are measured up front; any other character is measured the first
    // time it is seen and then cached in m_mapOther.
    explicit CCharAdvances(const QFont& font) : m_metrics(font) {
        for (size_t code = 0; code < m_arrLatin1.size(); ++code) {
            m_arrLatin1[code] = m_metrics.horizontalAdvance(QChar(static_cast<char16_t>(code)));
        }
    }

    // Advances are summed one character at a time, so kerning and shaping between characters are
    // not counted; that is why the result is only an estimate.
    int TextWidth(const QString& text) {
        int width = 0;
        for (const QChar ch : text) {
            const char16_t code = ch.unicode();
            if (code < m_arrLatin1.size()) {
                width += m_arrLatin1[code];
                continue;
            }
            auto found = m_mapOther.find(code);
            if (found == m_mapOther.end()) {
                found = m_mapOther.insert(code, m_metrics.horizontalAdvance(ch));
            }
            width += *found;
        }
        return width;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 256> m_arrLatin1{};
    QHash<char16_t, int> m_mapOther;
};

} // namespace

std::vector<int> WidestTextRows(const QAbstractItemModel& model, int column, const QFont& font,
                                int count, const std::function<int(int)>& extraWidth) {
    CCharAdvances advances(font);
    // A min-heap of (estimated width, row): its top is the narrowest of the widest so far.
    std::vector<std::pair<int, int>> widest;
    // Comparing with > turns the std heap functions into a min-heap.
    const auto wider = [](const auto& a, const auto& b) { return a.first > b.first; };
    const int rows = model.rowCount();
    // A count of 0 or less reads no row and returns an empty list.
    for (int row = 0; row < rows && count > 0; ++row) {
        const QString text = model.data(model.index(row, column)).toString();
        const int width = advances.TextWidth(text) + extraWidth(row);
        if (static_cast<int>(widest.size()) < count) {
            widest.emplace_back(width, row);
            std::push_heap(widest.begin(), widest.end(), wider);
        } else if (width > widest.front().first) {
            std::pop_heap(widest.begin(), widest.end(), wider);
            widest.back() = {width, row};
            std::push_heap(widest.begin(), widest.end(), wider);
        }
    }
    std::vector<int> result;
    result.reserve(widest.size());
    for (const auto& entry : widest) {
        result.push_back(entry.second);
    }
    return result;
}

} // namespace Ui
