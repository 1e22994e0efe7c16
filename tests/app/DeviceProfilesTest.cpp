// The presets of kinds of devices, and the settings remembered for each device.
#include "app/DeviceProfiles.h"

#include "QtPrinters.h"
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using App::ECoverPlace;
using App::tagDEVICE_PROFILE;

// What each preset decides, found by its key or its shown name in any letter case.
TEST(DeviceProfilesTest, PresetsGiveTheOptionsTheirDevicesWant) {
    const struct {
        const char* szName;
        const char* szKey;
        bool bAscii;
        bool bOrder;
        bool bPlaylists;
        const char* szCoverFile;
        bool bEmbed;
        const char* szFormats;
    } cases[] = {
        {"Phone", "phone", false, false, true, "", true, ""},
        {"ROCKBOX", "rockbox", false, false, true, "cover.jpg", false, ""},
        {"car stereo / simple mp3 player", "car", true, true, false, "", false, "mp3"},
        {"Generic card", "card", false, false, false, "cover.jpg", false, ""},
    };
    ASSERT_EQ(App::DevicePresets().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const auto byName = App::FindDevicePreset(QString::fromUtf8(c.szName));
        ASSERT_TRUE(byName);
        EXPECT_EQ(byName->strKey, QString::fromLatin1(c.szKey));
        EXPECT_EQ(App::FindDevicePreset(QString::fromLatin1(c.szKey).toUpper()), byName);
        EXPECT_EQ(byName->strFormats, QString::fromLatin1(c.szFormats));
        tagSYNC_OPTIONS options;
        options.bSkipMissing = true;
        App::ApplyDeviceProfile(*byName, &options);
        EXPECT_TRUE(options.bPortableNames);
        EXPECT_EQ(options.bAsciiNames, c.bAscii);
        EXPECT_EQ(options.bKeepPlayOrder, c.bOrder);
        EXPECT_EQ(options.bWritePlaylists, c.bPlaylists);
        EXPECT_EQ(options.strCoverFile, QString::fromLatin1(c.szCoverFile));
        EXPECT_EQ(options.convert.bCover, c.bEmbed);
        EXPECT_TRUE(options.bSkipMissing); // not the profile's to decide
        // The options give the preset back, by name; one change makes them the user's own.
        EXPECT_EQ(App::DeviceProfileOf(options, *byName).strKey, byName->strKey);
        options.bAsciiNames = !options.bAsciiNames;
        const tagDEVICE_PROFILE own = App::DeviceProfileOf(options, *byName);
        EXPECT_TRUE(own.strKey.isEmpty());
        EXPECT_EQ(own.strFormats, byName->strFormats);
    }
    EXPECT_FALSE(App::FindDevicePreset(u"walkman"_qs));
}

// Each device keeps its own settings under its key; a device never synced to has none.
TEST(DeviceProfilesTest, SettingsAreRememberedPerDevice) {
    // Outlives the test: the settings keep the path for the rest of the run.
    static QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    tagDEVICE_PROFILE car = *App::FindDevicePreset(u"car"_qs);
    tagDEVICE_PROFILE own;
    own.eCovers = ECoverPlace::Both;
    own.strCoverFile = u"folder.jpg"_qs;
    own.nCoverSize = 240;
    own.bAsciiNames = true;
    const QString carKey = u"label:CAR / USB size:8000000000"_qs;
    const QString ownKey = u"uuid:1234-ABCD"_qs;
    App::SaveDeviceProfile(carKey, car);
    App::SaveDeviceProfile(ownKey, own);
    App::SaveDeviceProfile(QString(), car);

    EXPECT_EQ(App::LoadDeviceProfile(carKey), car);
    EXPECT_EQ(App::LoadDeviceProfile(ownKey), own);
    EXPECT_FALSE(App::LoadDeviceProfile(u"label: size:1"_qs));
    EXPECT_FALSE(App::LoadDeviceProfile(QString()));
}

} // namespace
