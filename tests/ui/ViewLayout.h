#pragma once

#include "ui/fileview/FileView.h"

#include <QHeaderView>

#include <utility>
#include <vector>

// The columns a file view shows, as (table index, width) from left to right.
using Layout = std::vector<std::pair<int, int>>;

inline const Layout kDefaultLayout = {{0, 240}, {1, 80}, {6, 80},  {7, 90},
                                      {8, 90},  {9, 90}, {16, 320}};

inline Layout ViewLayout(const CFileView& view) {
    Layout layout;
    const QHeaderView* header = view.header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (!header->isSectionHidden(section)) {
            layout.emplace_back(section, header->sectionSize(section));
        }
    }
    return layout;
}
