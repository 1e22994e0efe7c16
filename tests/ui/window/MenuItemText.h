#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>

// The text a menu shows for `action`: its text, then its first shortcut after a tab when it has one
// (as AddFolderTest sees the menus draw it).
inline QString MenuItemText(const QAction& action) {
    const QKeySequence key = action.shortcut();
    return key.isEmpty() ? action.text()
                         : action.text() + u'\t' + key.toString(QKeySequence::NativeText);
}
