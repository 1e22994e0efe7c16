/*
 * Saves and loads each list's view state (collapsed folders, selection, focus and top row) in the
 * settings, as a list of maps keyed by the list's path with the most recent first. Rows are named
 * by the paths RowTreePaths builds, so the state can be matched to the rows again when the list is
 * loaded later.
 */
#include "ui/fileview/ViewState.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

namespace {

// Lists whose state is kept, most recent first.
constexpr qsizetype kMaxLists = 10;
// A larger selection (a whole long list, say) is not worth the settings' space.
constexpr qsizetype kMaxSelected = 2000;

const QString kPathKey = QStringLiteral("Path");
const QString kCollapsedKey = QStringLiteral("Collapsed");
const QString kSelectedKey = QStringLiteral("Selected");
const QString kFocusKey = QStringLiteral("Focus");
const QString kTopKey = QStringLiteral("Top");

QString StatesKey() {
    return QString::fromLatin1(App::Settings::kListViewStates);
}

} // namespace

// A row's path is the names of its enclosing folders and its own, joined by '/'. A repeated path
// gets "|n". Example: folder "A", then two files "x" inside it give "A", "A/x" and "A/x|2".
QStringList RowTreePaths(const CRowStore& store) {
    QStringList paths;
    const int count = store.GetRowCount();
    paths.reserve(count);
    // The names of the folders above the row, one per level.
    QStringList above;
    QHash<QString, int> seen;
    for (int row = 0; row < count; ++row) {
        const int level = store.GetRowIndent(row);
        while (above.size() > level) {
            above.removeLast();
        }
        const QString name = ItemName(*store.GetItem(row));
        QString path = above.isEmpty() ? name : above.join(u'/') + u'/' + name;
        const int repeats = seen[path]++;
        if (store.GetItem(row)->IsFolder()) {
            // Levels skipped above a folder count as unnamed ones.
            while (above.size() < level) {
                above.append(QString());
            }
            above.append(name);
        }
        paths.append(repeats == 0 ? path : path + u'|' + QString::number(repeats + 1));
    }
    return paths;
}

tagVIEW_STATE LoadViewState(const QString& listPath) {
    const QVariantList states = App::CSettingsSection().value(StatesKey()).toList();
    for (const QVariant& value : states) {
        const QVariantMap map = value.toMap();
        if (map.value(kPathKey).toString() == listPath) {
            return {map.value(kCollapsedKey).toStringList(), map.value(kSelectedKey).toStringList(),
                    map.value(kFocusKey).toString(), map.value(kTopKey).toString()};
        }
    }
    // A list with no saved entry gets an empty state.
    return {};
}

void SaveViewState(const QString& listPath, const tagVIEW_STATE& state) {
    App::CSettingsSection settings;
    QVariantList states = settings.value(StatesKey()).toList();
    // The list's old entry is dropped, so the new one is stored once, at the front.
    states.removeIf(
        [&](const QVariant& value) { return value.toMap().value(kPathKey) == listPath; });
    QVariantMap map;
    map.insert(kPathKey, listPath);
    map.insert(kCollapsedKey, state.arrCollapsed);
    // A selection of more than kMaxSelected rows is saved as empty, while the other fields are
    // still kept.
    map.insert(kSelectedKey,
               state.arrSelected.size() <= kMaxSelected ? state.arrSelected : QStringList());
    map.insert(kFocusKey, state.strFocus);
    map.insert(kTopKey, state.strTop);
    states.prepend(map);
    while (states.size() > kMaxLists) {
        states.removeLast();
    }
    settings.setValue(StatesKey(), states);
}
