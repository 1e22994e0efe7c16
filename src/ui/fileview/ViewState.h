#pragma once

#include <QString>
#include <QStringList>

class CRowStore;

// Where the user was in a list: its collapsed folders, the selected rows, the focused row and
// the row at the top of the view. Each row is named by its path of names in the list's tree
// ("Rock/Live/01.mp3"; a path that several rows share gets "|2", "|3"... for the second, third
// one), so a list that changed since gets back what still has a row of that path.
struct tagVIEW_STATE {
    QStringList arrCollapsed;
    QStringList arrSelected;
    QString strFocus;
    QString strTop;
};

// The tree path of every row of `store`, in row order.
QStringList RowTreePaths(const CRowStore& store);

// The state kept in the settings for the list whose file is `listPath` (empty: the untitled
// default list); an empty state when none is kept.
tagVIEW_STATE LoadViewState(const QString& listPath);
// Keeps `state` for that list, in front of the others; the states of the last few lists are
// kept, and a selection too large to keep is left out.
void SaveViewState(const QString& listPath, const tagVIEW_STATE& state);
