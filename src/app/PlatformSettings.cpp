#include "app/PlatformSettings.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "platform/LegacyText.h"

namespace App {

void ApplyPlatformSettings() {
    const QString codePage = CSettingsSection()
                                 .value(QString::fromLatin1(Settings::kLegacyCodePage),
                                        QString::fromLatin1(Platform::kDefaultLegacyCodePage))
                                 .toString();
    // An unknown name keeps the default rather than making every legacy text unreadable.
    Platform::SetLegacyCodePage(codePage);
}

} // namespace App
