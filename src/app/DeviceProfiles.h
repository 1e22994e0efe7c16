#pragma once

#include "app/SyncOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The settings a kind of device wants from a sync (names it can read, covers it shows, the
// order it plays), offered as presets and remembered for each device the user syncs to.
namespace App {

// Where a device finds the covers it shows.
enum class ECoverPlace {
    None,
    FolderImage, // an image file in each folder that holds songs
    Embedded,    // inside the converted files
    Both,
};

struct tagDEVICE_PROFILE {
    // The preset's name as the window shows it; empty for settings of the user's own.
    QString strName;
    // The name `corvalen-cli sync --profile` takes ("phone"); empty for the user's own.
    QString strKey;
    bool bPortableNames = true;
    bool bAsciiNames = false;
    bool bWritePlaylists = false;
    bool bKeepPlayOrder = false;
    ECoverPlace eCovers = ECoverPlace::None;
    // The folder image's name and largest size in pixels (0: any size).
    QString strCoverFile = QStringLiteral("cover.jpg");
    int nCoverSize = 500;
    // The only formats the device plays, as the conversion names them ("mp3"); empty: every
    // format the list holds.
    QString strFormats = {};
    bool operator==(const tagDEVICE_PROFILE&) const = default;
};

// The presets, in the order the window offers them: "Phone", "Rockbox", "Car stereo / simple
// MP3 player", "Generic card".
const QList<tagDEVICE_PROFILE>& DevicePresets();

// The keys of the presets, for messages ("phone", "rockbox", "car", "card").
QStringList DevicePresetKeys();

// The preset whose key or name is `name`, in any letter case; nothing when there is none.
std::optional<tagDEVICE_PROFILE> FindDevicePreset(const QString& name);

// Sets the options `profile` decides: names, playlists, the play order and the covers (a
// folder image only where it places one; options.convert.bCover where it embeds them).
void ApplyDeviceProfile(const tagDEVICE_PROFILE& profile, tagSYNC_OPTIONS* pOptions);

// The profile that `options` amount to, with the folder image's name and the formats of `base`
// where the options do not say them; named after the preset that decides the same, if any.
tagDEVICE_PROFILE DeviceProfileOf(const tagSYNC_OPTIONS& options, const tagDEVICE_PROFILE& base);

// The settings remembered for the device with key `deviceKey` (Platform::DeviceKey); nothing
// for a device never synced to, or an empty key.
std::optional<tagDEVICE_PROFILE> LoadDeviceProfile(const QString& deviceKey);

// Remembers `profile` for the device with key `deviceKey` (an empty key: nothing).
void SaveDeviceProfile(const QString& deviceKey, const tagDEVICE_PROFILE& profile);

} // namespace App
