#include "app/PlatformSettings.h"

#include "app/SettingsKeys.h"
#include "platform/LegacyText.h"

#include <QSettings>

namespace App {

void ApplyPlatformSettings() {
    QSettings settings(QString::fromLatin1(Settings::kOrganization),
                       QString::fromLatin1(Settings::kApplication));
    settings.beginGroup(QString::fromLatin1(Settings::kGroup));
    const QString codePage = settings
                                 .value(QString::fromLatin1(Settings::kLegacyCodePage),
                                        QString::fromLatin1(Platform::kDefaultLegacyCodePage))
                                 .toString();
    // An unknown name keeps the default rather than making every legacy text unreadable.
    Platform::SetLegacyCodePage(codePage);
}

} // namespace App
