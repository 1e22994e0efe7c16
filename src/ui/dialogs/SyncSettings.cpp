/*
 * Loads and saves the choice the Sync dialog opens with, in one settings section: three options
 * kept as 1 or 0, a conversion per destination, a profile per device, and an array of remembered
 * syncs (list path, destination folder, volume identity) kept newest first. LoadSyncChoice picks
 * the list's own entry, or else the first one, and then lets the device's profile and then the
 * destination's own conversion override the stored values. SaveSyncChoice writes the same parts
 * back in the same order, then moves the list's entry to the front and rewrites the whole array.
 */
#include "ui/dialogs/SyncSettings.h"

#include "app/DeviceProfiles.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "platform/VolumeIdentity.h"
#include "ui/dialogs/ConvertChoice.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace Ui {

namespace {

// Lists synced long ago make way for new ones; a list keeps its place while it is synced.
constexpr qsizetype kMaxRememberedLists = 50;

// One remembered sync: the list's path, the folder it went to, and the identity of the volume that
// held that folder when it was saved.
struct tagREMEMBERED {
    QString strList;
    QString strDestination;
    QString strVolume;
};

QString Key(const char* pszKey) {
    return QString::fromLatin1(pszKey);
}

// Returns the entries in stored order, which SaveSyncChoice keeps newest first; entries with an
// empty destination are dropped, so the first one returned is the newest that is usable.
QList<tagREMEMBERED> ReadRemembered(QSettings& settings) {
    QList<tagREMEMBERED> arrRemembered;
    const int nCount = settings.beginReadArray(Key(App::Settings::kSyncDestinations));
    for (int i = 0; i < nCount; ++i) {
        settings.setArrayIndex(i);
        tagREMEMBERED entry{settings.value(Key(App::Settings::kSyncDestinationList)).toString(),
                            settings.value(Key(App::Settings::kSyncDestinationFolder)).toString(),
                            settings.value(Key(App::Settings::kSyncDestinationVolume)).toString()};
        if (!entry.strDestination.isEmpty()) {
            arrRemembered.append(std::move(entry));
        }
    }
    settings.endArray();
    return arrRemembered;
}

} // namespace

App::tagSYNC_CHOICE LoadSyncChoice(const QString& strListPath) {
    App::CSettingsSection settings;
    App::tagSYNC_CHOICE choice;
    choice.options.bPortableNames =
        settings.value(Key(App::Settings::kPortableNames), App::Settings::kDefaultPortableNames)
            .toBool();
    // Copy-all is never stored, so each sync starts with it off.
    choice.options.bCopyAll = false;
    choice.options.bWritePlaylists =
        settings.value(Key(App::Settings::kWritePlaylists), App::Settings::kDefaultWritePlaylists)
            .toBool();
    choice.options.bSkipMissing =
        settings.value(Key(App::Settings::kSkipMissing), App::Settings::kDefaultSkipMissing)
            .toBool();
    choice.options.strListPath = strListPath;
    const QList<tagREMEMBERED> arrRemembered = ReadRemembered(settings);
    const auto own = std::find_if(
        arrRemembered.cbegin(), arrRemembered.cend(),
        [&strListPath](const tagREMEMBERED& entry) { return entry.strList == strListPath; });
    // A new list most likely goes to the player the last one went to.
    const auto chosen = own != arrRemembered.cend() ? own : arrRemembered.cbegin();
    // With nothing remembered, cbegin equals cend, and the destination and its volume stay empty.
    if (chosen != arrRemembered.cend()) {
        choice.strDestination = chosen->strDestination;
        choice.strDestinationVolume = chosen->strVolume;
    }
    // The device there wants the settings it was last synced with.
    if (const std::optional<App::tagDEVICE_PROFILE> profile =
            App::LoadDeviceProfile(Platform::DeviceKey(choice.strDestination))) {
        // The device's profile overrides the stored options and names the preset; its playable
        // formats then set the conversion.
        App::ApplyDeviceProfile(*profile, &choice.options);
        choice.strProfile = profile->strKey;
        Convert::SettingsForPlayableFormats(profile->strFormats, &choice.options.convert);
    }
    // The conversion chosen for the destination itself comes before the device's formats.
    if (!choice.strDestination.isEmpty() && HasConvertChoice(choice.strDestination)) {
        // The destination's stored conversion replaces the whole conversion except bCover, which
        // is kept as the profile set it.
        const bool cover = choice.options.convert.bCover;
        choice.options.convert = LoadConvertChoice(choice.strDestination);
        choice.options.convert.bCover = cover;
    }
    return choice;
}

void SaveSyncChoice(const QString& strListPath, const App::tagSYNC_CHOICE& choice) {
    App::CSettingsSection settings;
    settings.setValue(Key(App::Settings::kPortableNames), choice.options.bPortableNames ? 1 : 0);
    settings.setValue(Key(App::Settings::kWritePlaylists), choice.options.bWritePlaylists ? 1 : 0);
    settings.setValue(Key(App::Settings::kSkipMissing), choice.options.bSkipMissing ? 1 : 0);
    // Without a destination only the three options are saved; no conversion, profile or remembered
    // entry is written.
    if (choice.strDestination.isEmpty()) {
        return;
    }
    SaveConvertChoice(choice.strDestination, choice.options.convert);
    const QString deviceKey = Platform::DeviceKey(choice.strDestination);
    // The profile is saved relative to the chosen preset when that key names one, else to the
    // device's saved profile, else to a default profile.
    const App::tagDEVICE_PROFILE base =
        App::FindDevicePreset(choice.strProfile)
            .value_or(App::LoadDeviceProfile(deviceKey).value_or(App::tagDEVICE_PROFILE{}));
    App::SaveDeviceProfile(deviceKey, App::DeviceProfileOf(choice.options, base));
    QList<tagREMEMBERED> arrRemembered = ReadRemembered(settings);
    // Removing and then prepending moves this list to the front. With 50 entries and a list not
    // yet among them, the new entry makes 51 and the oldest is cut off.
    arrRemembered.removeIf(
        [&strListPath](const tagREMEMBERED& entry) { return entry.strList == strListPath; });
    arrRemembered.prepend(
        {strListPath, choice.strDestination, Platform::VolumeIdentity(choice.strDestination)});
    if (arrRemembered.size() > kMaxRememberedLists) {
        arrRemembered.resize(kMaxRememberedLists);
    }
    // The old array is removed first, so the keys of a longer earlier array leave nothing behind.
    settings.remove(Key(App::Settings::kSyncDestinations));
    settings.beginWriteArray(Key(App::Settings::kSyncDestinations),
                             static_cast<int>(arrRemembered.size()));
    for (int i = 0; i < arrRemembered.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(Key(App::Settings::kSyncDestinationList), arrRemembered.at(i).strList);
        settings.setValue(Key(App::Settings::kSyncDestinationFolder),
                          arrRemembered.at(i).strDestination);
        settings.setValue(Key(App::Settings::kSyncDestinationVolume),
                          arrRemembered.at(i).strVolume);
    }
    settings.endArray();
}

} // namespace Ui
