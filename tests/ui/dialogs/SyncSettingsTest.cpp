// What the window remembers for the Sync dialog: the portable-names and playlists options and
// the destination of each list, in the program's settings.
#include "ui/dialogs/SyncSettings.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"

#include "QtPrinters.h"
#include "UserState.h"

#include <gtest/gtest.h>

namespace {

class SyncSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetUserState(); }
    void TearDown() override { ForgetUserState(); }

    static void Save(const QString& strList, const QString& strDestination, bool bPortable,
                     bool bPlaylists = false, bool bSkipMissing = false) {
        App::tagSYNC_CHOICE choice;
        choice.strDestination = strDestination;
        choice.options = {bPortable, true, bPlaylists};
        choice.options.bSkipMissing = bSkipMissing;
        Ui::SaveSyncChoice(strList, choice);
    }
};

TEST_F(SyncSettingsTest, FirstSyncOffersPortableNamesAndNoDestination) {
    const App::tagSYNC_CHOICE choice = Ui::LoadSyncChoice(u"/home/anna/a.xml"_qs);
    EXPECT_TRUE(choice.strDestination.isEmpty());
    EXPECT_TRUE(choice.options.bPortableNames);
    EXPECT_FALSE(choice.options.bCopyAll);
    EXPECT_FALSE(choice.options.bWritePlaylists);
    EXPECT_FALSE(choice.options.bSkipMissing);
    EXPECT_EQ(choice.options.strListPath, u"/home/anna/a.xml"_qs);
}

TEST_F(SyncSettingsTest, RemembersEachListsDestinationAndThePortableNamesAndPlaylistsChoices) {
    const QString strListA = u"/home/anna/a.xml"_qs;
    Save(strListA, u"/media/anna/PLAYER"_qs, false, true, true);
    EXPECT_TRUE(Ui::LoadSyncChoice(strListA).options.bSkipMissing);
    // The unsaved default list has its own entry.
    Save(QString(), u"/media/anna/CARD"_qs, false, true);

    App::tagSYNC_CHOICE choice = Ui::LoadSyncChoice(strListA);
    EXPECT_EQ(choice.strDestination, u"/media/anna/PLAYER"_qs);
    EXPECT_FALSE(choice.options.bPortableNames);
    EXPECT_TRUE(choice.options.bWritePlaylists);
    // Copying every file again is chosen anew each time.
    EXPECT_FALSE(choice.options.bCopyAll);
    EXPECT_EQ(Ui::LoadSyncChoice(QString()).strDestination, u"/media/anna/CARD"_qs);
    // A list never synced is offered the last destination of any list.
    EXPECT_EQ(Ui::LoadSyncChoice(u"/home/anna/new.xml"_qs).strDestination, u"/media/anna/CARD"_qs);

    // Syncing a list again replaces its entry; a cancelled choice's empty destination keeps it.
    Save(strListA, u"/mnt/usb"_qs, true);
    Save(strListA, QString(), true);
    choice = Ui::LoadSyncChoice(strListA);
    EXPECT_EQ(choice.strDestination, u"/mnt/usb"_qs);
    EXPECT_TRUE(choice.options.bPortableNames);
    EXPECT_FALSE(choice.options.bWritePlaylists);
    EXPECT_FALSE(choice.options.bSkipMissing);
    EXPECT_EQ(Ui::LoadSyncChoice(u"/home/anna/new.xml"_qs).strDestination, u"/mnt/usb"_qs);
    App::CSettingsSection settings;
    EXPECT_EQ(settings.beginReadArray(QString::fromLatin1(App::Settings::kSyncDestinations)), 2);
}

TEST_F(SyncSettingsTest, ForgetsTheListsSyncedLongestAgo) {
    const QString strFirst = u"/lists/first.xml"_qs;
    Save(strFirst, u"/media/first"_qs, true);
    for (int i = 0; i < 50; ++i) {
        Save(u"/lists/%1.xml"_qs.arg(i), u"/media/%1"_qs.arg(i), true);
    }
    EXPECT_EQ(Ui::LoadSyncChoice(strFirst).strDestination, u"/media/49"_qs);
    EXPECT_EQ(Ui::LoadSyncChoice(u"/lists/0.xml"_qs).strDestination, u"/media/0"_qs);
}

} // namespace
