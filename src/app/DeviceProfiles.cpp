/*
 * Builds the four device presets once, converts between a profile and the sync options it decides,
 * and stores profiles per device under a percent-encoded settings group. ApplyDeviceProfile and
 * DeviceProfileOf map in opposite directions: the covers place becomes a folder-image name plus
 * the embed flag, and back. Loading takes the covers entry as the sign that a device was ever
 * saved.
 */
#include "app/DeviceProfiles.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"

#include <QByteArray>

#include <algorithm>

namespace App {
namespace {

// Every other field keeps the struct defaults: portable names on, covers None, cover.jpg at 500
// pixels, every format.
tagDEVICE_PROFILE Preset(const char* name, const char* key) {
    tagDEVICE_PROFILE profile;
    profile.strName = Translate(name);
    profile.strKey = QString::fromLatin1(key);
    return profile;
}

QList<tagDEVICE_PROFILE> MakePresets() {
    // Phones show the covers inside the files and read playlists.
    tagDEVICE_PROFILE phone = Preset(QT_TRANSLATE_NOOP("Corvalen", "Phone"), "phone");
    phone.bWritePlaylists = true;
    phone.eCovers = ECoverPlace::Embedded;
    // Rockbox shows a baseline JPEG beside the songs, and embedded ones only in MP3 and MP4.
    tagDEVICE_PROFILE rockbox = Preset(QT_TRANSLATE_NOOP("Corvalen", "Rockbox"), "rockbox");
    rockbox.bWritePlaylists = true;
    rockbox.eCovers = ECoverPlace::FolderImage;
    // Car stereos read MP3 and 7-bit names, show no covers and play a folder in the order of
    // its entries.
    tagDEVICE_PROFILE car =
        Preset(QT_TRANSLATE_NOOP("Corvalen", "Car stereo / simple MP3 player"), "car");
    car.bAsciiNames = true;
    car.bKeepPlayOrder = true;
    car.strFormats = QStringLiteral("mp3");
    tagDEVICE_PROFILE card = Preset(QT_TRANSLATE_NOOP("Corvalen", "Generic card"), "card");
    card.eCovers = ECoverPlace::FolderImage;
    return {phone, rockbox, car, card};
}

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// The settings group of a device: its key percent-encoded, as a group name holds no "/".
QString DeviceGroup(const QString& deviceKey) {
    // Example: key "a/b" gives kDeviceProfiles + "/a%2Fb"; other UTF-8 bytes outside the
    // unreserved set are escaped as well.
    return Key(Settings::kDeviceProfiles) + u'/' +
           QString::fromLatin1(deviceKey.toUtf8().toPercentEncoding());
}

} // namespace

const QList<tagDEVICE_PROFILE>& DevicePresets() {
    // Built on the first call and then kept, so the preset names stay in the language that was
    // active at that moment.
    static const QList<tagDEVICE_PROFILE> presets = MakePresets();
    return presets;
}

QStringList DevicePresetKeys() {
    QStringList keys;
    for (const tagDEVICE_PROFILE& preset : DevicePresets()) {
        keys.append(preset.strKey);
    }
    return keys;
}

std::optional<tagDEVICE_PROFILE> FindDevicePreset(const QString& name) {
    for (const tagDEVICE_PROFILE& preset : DevicePresets()) {
        // The first match wins; key and name are both compared case-insensitively, so "PHONE"
        // finds the phone preset.
        if (name.compare(preset.strKey, Qt::CaseInsensitive) == 0 ||
            name.compare(preset.strName, Qt::CaseInsensitive) == 0) {
            return preset;
        }
    }
    return std::nullopt;
}

void ApplyDeviceProfile(const tagDEVICE_PROFILE& profile, tagSYNC_OPTIONS* pOptions) {
    pOptions->bPortableNames = profile.bPortableNames;
    pOptions->bAsciiNames = profile.bAsciiNames;
    pOptions->bWritePlaylists = profile.bWritePlaylists;
    pOptions->bKeepPlayOrder = profile.bKeepPlayOrder;
    // A folder image is named only for FolderImage or Both; otherwise strCoverFile becomes empty,
    // which DeviceProfileOf reads back as no folder image.
    const bool folderImage =
        profile.eCovers == ECoverPlace::FolderImage || profile.eCovers == ECoverPlace::Both;
    pOptions->strCoverFile = folderImage ? profile.strCoverFile : QString();
    pOptions->nCoverSize = profile.nCoverSize;
    pOptions->convert.bCover =
        profile.eCovers == ECoverPlace::Embedded || profile.eCovers == ECoverPlace::Both;
}

tagDEVICE_PROFILE DeviceProfileOf(const tagSYNC_OPTIONS& options, const tagDEVICE_PROFILE& base) {
    tagDEVICE_PROFILE profile = base;
    profile.bPortableNames = options.bPortableNames;
    profile.bAsciiNames = options.bAsciiNames;
    profile.bWritePlaylists = options.bWritePlaylists;
    profile.bKeepPlayOrder = options.bKeepPlayOrder;
    // An empty cover file name means no folder image; together with convert.bCover this picks one
    // of four places, e.g. a name and bCover false give FolderImage.
    const bool folderImage = !options.strCoverFile.isEmpty();
    profile.eCovers = folderImage
                          ? (options.convert.bCover ? ECoverPlace::Both : ECoverPlace::FolderImage)
                      : options.convert.bCover ? ECoverPlace::Embedded
                                               : ECoverPlace::None;
    // Without a folder image the base's file name is kept, so turning the folder image off and on
    // again brings back the same name.
    if (folderImage) {
        profile.strCoverFile = options.strCoverFile;
    }
    profile.nCoverSize = options.nCoverSize;
    // Named after the preset that decides the same, if any.
    profile.strName.clear();
    profile.strKey.clear();
    for (const tagDEVICE_PROFILE& preset : DevicePresets()) {
        tagDEVICE_PROFILE unnamed = preset;
        unnamed.strName.clear();
        unnamed.strKey.clear();
        // Every field is compared, strFormats and the cover name too, so base values that differ
        // from the preset's leave the profile unnamed.
        if (unnamed == profile) {
            return preset;
        }
    }
    return profile;
}

std::optional<tagDEVICE_PROFILE> LoadDeviceProfile(const QString& deviceKey) {
    if (deviceKey.isEmpty()) {
        return std::nullopt;
    }
    const CSettingsSection settings(DeviceGroup(deviceKey));
    // SaveDeviceProfile always writes the covers entry, so its absence means this device was never
    // saved.
    if (!settings.contains(Key(Settings::kProfileCovers))) {
        return std::nullopt;
    }
    tagDEVICE_PROFILE profile;
    profile.strKey = settings.value(Key(Settings::kProfilePreset)).toString();
    // A stored key matching no preset's key or name is cleared; otherwise the shown name comes
    // from the preset.
    if (const std::optional<tagDEVICE_PROFILE> preset = FindDevicePreset(profile.strKey)) {
        profile.strName = preset->strName;
    } else {
        profile.strKey.clear();
    }
    profile.bPortableNames = settings.value(Key(Settings::kPortableNames), true).toBool();
    profile.bAsciiNames = settings.value(Key(Settings::kProfileAsciiNames), false).toBool();
    profile.bWritePlaylists = settings.value(Key(Settings::kWritePlaylists), false).toBool();
    profile.bKeepPlayOrder = settings.value(Key(Settings::kProfilePlayOrder), false).toBool();
    const int covers = settings.value(Key(Settings::kProfileCovers)).toInt();
    // A number outside 0..3, e.g. 7, gives None; text that is no number reads as 0, which is also
    // None.
    profile.eCovers = covers >= 0 && covers <= static_cast<int>(ECoverPlace::Both)
                          ? static_cast<ECoverPlace>(covers)
                          : ECoverPlace::None;
    const QString coverFile = settings.value(Key(Settings::kProfileCoverFile)).toString();
    if (!coverFile.isEmpty()) {
        profile.strCoverFile = coverFile;
    }
    // Negative stored sizes are clamped to 0, which the struct takes as any size.
    profile.nCoverSize =
        std::max(0, settings.value(Key(Settings::kProfileCoverSize), profile.nCoverSize).toInt());
    profile.strFormats = settings.value(Key(Settings::kProfileFormats)).toString();
    return profile;
}

void SaveDeviceProfile(const QString& deviceKey, const tagDEVICE_PROFILE& profile) {
    if (deviceKey.isEmpty()) {
        return;
    }
    CSettingsSection settings(DeviceGroup(deviceKey));
    settings.setValue(Key(Settings::kProfilePreset), profile.strKey);
    settings.setValue(Key(Settings::kPortableNames), profile.bPortableNames ? 1 : 0);
    settings.setValue(Key(Settings::kProfileAsciiNames), profile.bAsciiNames ? 1 : 0);
    settings.setValue(Key(Settings::kWritePlaylists), profile.bWritePlaylists ? 1 : 0);
    settings.setValue(Key(Settings::kProfilePlayOrder), profile.bKeepPlayOrder ? 1 : 0);
    // The enum is stored as its number, 0 to 3, the range LoadDeviceProfile accepts.
    settings.setValue(Key(Settings::kProfileCovers), static_cast<int>(profile.eCovers));
    settings.setValue(Key(Settings::kProfileCoverFile), profile.strCoverFile);
    settings.setValue(Key(Settings::kProfileCoverSize), profile.nCoverSize);
    settings.setValue(Key(Settings::kProfileFormats), profile.strFormats);
}

} // namespace App
