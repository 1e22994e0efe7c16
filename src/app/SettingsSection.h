#pragma once

#include <QSettings>

namespace App {

// The program's own settings store, opened in its section Settings (and, when `subGroup` is
// given, in that group inside the section). Every reader and writer of the settings opens
// the store through this class, so they all meet the same section.
class CSettingsSection : public QSettings {
public:
    explicit CSettingsSection(const QString& subGroup = QString());
};

} // namespace App
