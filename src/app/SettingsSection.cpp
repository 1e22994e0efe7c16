/*
 * Opens the QSettings store under the program's organization and application names, then enters
 * the Settings group and, when given, a subgroup inside it.
 */
#include "app/SettingsSection.h"

#include "app/SettingsKeys.h"

namespace App {

CSettingsSection::CSettingsSection(const QString& subGroup)
    : QSettings(QString::fromLatin1(Settings::kOrganization),
                QString::fromLatin1(Settings::kApplication)) {
    beginGroup(QString::fromLatin1(Settings::kGroup));
    if (!subGroup.isEmpty()) {
        beginGroup(subGroup);
    }
}

} // namespace App
