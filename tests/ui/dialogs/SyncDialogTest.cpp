// The Sync dialog over real folders: what it returns, the figures that follow the destination
// and the options, the destinations it refuses, and the window's dialog host that shows it.
#include "ui/dialogs/SyncDialog.h"

#include "app/DeviceProfiles.h"
#include "ui/dialogs/ConvertChoice.h"
#include "ui/dialogs/SyncSettings.h"
#include "ui/window/GuiHosts.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"
#include "UserState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

#include <sys/mount.h>

namespace {

// A plan function that tells what it was asked for.
QString DescribeAsked(const QString& strDestination, const tagSYNC_OPTIONS& options) {
    return u"plan %1 portable=%2 all=%3 playlists=%4 list=%5 remove=%6 skip=%7"_qs
        .arg(strDestination)
        .arg(int(options.bPortableNames))
        .arg(int(options.bCopyAll))
        .arg(int(options.bWritePlaylists))
        .arg(options.strListPath)
        .arg(int(options.bRemoveStale))
        .arg(int(options.bSkipMissing));
}

class SyncDialogTest : public ::testing::Test {
protected:
    SyncDialogTest() {
        m_strHome = m_dir.FilePath(u"home"_qs);
        m_strCard = m_dir.FilePath(u"card"_qs);
        QDir().mkpath(m_strHome);
        QDir().mkpath(m_strCard);
        m_choice.strPrompt = u"Select destination.\n\nNote: Existing files will be overwritten."_qs;
        m_choice.strDestination = m_strHome;
        m_choice.fnDescribePlan = [this](const QString& strDestination,
                                         const tagSYNC_OPTIONS& options) {
            ++m_nPlans;
            return App::tagSYNC_FIGURES{DescribeAsked(strDestination, options) + m_strExtraFigures,
                                        m_bOverwrites};
        };
    }

    // Types `strText` over the destination, as a user would.
    static void Type(CSyncDialog& dialog, const QString& strText) {
        dialog.DestinationEdit()->selectAll();
        QTest::keyClicks(dialog.DestinationEdit(), strText);
    }

    CTempDir m_dir;
    QString m_strHome;
    QString m_strCard;
    App::tagSYNC_CHOICE m_choice;
    int m_nPlans = 0;
    // Whether the plan function says the plan overwrites files.
    bool m_bOverwrites = true;
    // Lines the plan function adds to its figures.
    QString m_strExtraFigures;
};

TEST_F(SyncDialogTest, ReturnsTheChosenDestinationAndOptionsWithTheirFigures) {
    CSyncDialog dialog(m_choice, {{m_strCard, u"CARD"_qs, 1536}});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Sync"_qs);
    // The prompt's question and its note are shown apart.
    QStringList arrLabels;
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>()) {
        arrLabels << pLabel->text();
    }
    EXPECT_TRUE(arrLabels.contains(u"Select destination."_qs));
    EXPECT_TRUE(arrLabels.contains(u"Note: Existing files will be overwritten."_qs));

    // Opens at the proposed folder, with its figures.
    EXPECT_EQ(dialog.DestinationEdit()->text(), m_strHome);
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strHome, {true, false, false}));
    EXPECT_TRUE(dialog.SyncButton()->isEnabled());
    QTreeWidget& volumes = *dialog.VolumeList();
    ASSERT_EQ(volumes.topLevelItemCount(), 1);
    EXPECT_EQ(volumes.topLevelItem(0)->text(0), u"CARD"_qs);
    EXPECT_EQ(volumes.topLevelItem(0)->text(1), u"1.50 KB"_qs);
    EXPECT_EQ(volumes.topLevelItem(0)->text(2), m_strCard);
    EXPECT_TRUE(volumes.selectedItems().isEmpty());

    // The card chosen from the list with the keyboard, then both options switched.
    volumes.setFocus();
    QTest::keyClick(&volumes, Qt::Key_Down);
    QTest::keyClick(&volumes, Qt::Key_Space);
    EXPECT_EQ(dialog.DestinationEdit()->text(), m_strCard);
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strCard, {true, false, false}));
    QTest::keyClick(dialog.PortableNamesBox(), Qt::Key_Space);
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strCard, {false, false, false}));
    QTest::keyClick(dialog.CopyAllBox(), Qt::Key_Space);
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strCard, {false, true, false}));
    EXPECT_FALSE(dialog.RemoveStaleBox()->isChecked());
    QTest::keyClick(dialog.RemoveStaleBox(), Qt::Key_Space);
    tagSYNC_OPTIONS removing{false, true};
    removing.bRemoveStale = true;
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strCard, removing));

    QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Destination(), m_strCard);
    EXPECT_FALSE(dialog.Options().bPortableNames);
    EXPECT_TRUE(dialog.Options().bCopyAll);
    EXPECT_TRUE(dialog.Options().bRemoveStale);
}

// The note that files will be overwritten shows only while the plan of the destination and
// options overwrites some; "Skip missing files" is offered as given and returned.
TEST_F(SyncDialogTest, TheOverwriteNoteShowsOnlyWhileThePlanOverwrites) {
    m_bOverwrites = false;
    m_choice.options.bSkipMissing = true;
    CSyncDialog dialog(m_choice, {});
    dialog.show();
    ASSERT_NE(dialog.OverwriteNote(), nullptr);
    EXPECT_FALSE(dialog.OverwriteNote()->isVisible());
    EXPECT_TRUE(dialog.SkipMissingBox()->isChecked());

    m_bOverwrites = true;
    QTest::keyClick(dialog.CopyAllBox(), Qt::Key_Space);
    EXPECT_TRUE(dialog.OverwriteNote()->isVisible());
    QTest::keyClick(dialog.SkipMissingBox(), Qt::Key_Space);
    tagSYNC_OPTIONS options{true, true};
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strHome, options));
    EXPECT_FALSE(dialog.Options().bSkipMissing);

    // No plan for a folder that is not there: no note either.
    Type(dialog, m_dir.FilePath(u"missing"_qs));
    EXPECT_FALSE(dialog.OverwriteNote()->isVisible());

    // Figures of more lines than the dialog had room for are shown whole.
    m_bOverwrites = false;
    m_strExtraFigures = QString(u"\nA line more"_qs).repeated(12);
    Type(dialog, m_strHome);
    QTest::keyClick(dialog.CopyAllBox(), Qt::Key_Space);
    QLabel& figures = *dialog.FiguresLabel();
    ASSERT_TRUE(figures.text().endsWith(u"A line more"_qs));
    EXPECT_GE(figures.height(), figures.heightForWidth(figures.width()));
}

// The playlists option is offered as given and switched like the others; the list that names
// the destination's playlist goes with the options the dialog returns.
TEST_F(SyncDialogTest, PlaylistsOptionKeepsTheListThatNamesThePlaylist) {
    m_choice.options.bWritePlaylists = true;
    m_choice.options.strListPath = u"/lists/a.xml"_qs;
    CSyncDialog dialog(m_choice, {});
    dialog.show();
    tagSYNC_OPTIONS expected = m_choice.options;
    EXPECT_TRUE(dialog.WritePlaylistsBox()->isChecked());
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strHome, expected));
    QTest::keyClick(dialog.WritePlaylistsBox(), Qt::Key_Space);
    expected.bWritePlaylists = false;
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strHome, expected));
    EXPECT_FALSE(dialog.Options().bWritePlaylists);
    EXPECT_EQ(dialog.Options().strListPath, u"/lists/a.xml"_qs);
}

TEST_F(SyncDialogTest, TypingRefreshesTheFiguresOnceThePauseIsOver) {
    CSyncDialog dialog(m_choice, {{m_strCard, u"CARD"_qs, 0}});
    dialog.show();
    const int nPlansBefore = m_nPlans;
    Type(dialog, m_strCard);
    // Typing a folder in the list marks it there.
    ASSERT_EQ(dialog.VolumeList()->selectedItems().size(), 1);
    EXPECT_EQ(m_nPlans, nPlansBefore);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return dialog.FiguresLabel()->text() == DescribeAsked(m_strCard, {true, false, false});
    }));
    EXPECT_EQ(m_nPlans, nPlansBefore + 1);
    // One key makes a folder that does not exist, the next the card again: Sync follows each
    // key, and Enter right after typing takes the folder typed.
    QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(dialog.VolumeList()->selectedItems().isEmpty());
    EXPECT_FALSE(dialog.SyncButton()->isEnabled());
    QTest::keyClicks(dialog.DestinationEdit(), u"d"_qs);
    EXPECT_TRUE(dialog.SyncButton()->isEnabled());
    QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Destination(), m_strCard);
}

TEST_F(SyncDialogTest, RefusesWhatIsNotAWritableFolderAndSaysWhy) {
    const QString strFile = m_dir.WriteFile(u"song.mp3"_qs, "ID3");
    const struct {
        QString strTyped;
        QString strReason;
    } cases[] = {
        {QString(), u"Choose the folder to sync to."_qs},
        {u"card"_qs, u"Type the folder's full path, starting with /."_qs},
        {m_dir.FilePath(u"missing"_qs), u"This folder does not exist."_qs},
        {strFile, u"This is a file, not a folder."_qs},
    };
    CSyncDialog dialog(m_choice, {});
    dialog.show();
    for (const auto& c : cases) {
        // Checked as typed, without waiting for the pause; Enter does not close the dialog.
        Type(dialog, c.strTyped);
        if (c.strTyped.isEmpty()) {
            QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Delete);
        }
        QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog.SyncButton()->isEnabled()) << c.strTyped.toStdString();
        EXPECT_EQ(dialog.FiguresLabel()->text(), c.strReason);
        EXPECT_TRUE(dialog.isVisible());
    }
    // Without a plan function a good folder shows no figures.
    m_choice.fnDescribePlan = nullptr;
    CSyncDialog plain(m_choice, {});
    EXPECT_TRUE(plain.SyncButton()->isEnabled());
    EXPECT_TRUE(plain.FiguresLabel()->text().isEmpty());
    // No players or cards: no list.
    EXPECT_TRUE(plain.VolumeList()->isHidden());
}

TEST_F(SyncDialogTest, RefusesAReadOnlyFileSystem) {
    const QString strMount = m_dir.FilePath(u"ro"_qs);
    QDir().mkpath(strMount);
    const QByteArray path = QFile::encodeName(strMount);
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    }
    m_choice.strDestination = strMount;
    const bool bRefused = [&] {
        CSyncDialog dialog(m_choice, {});
        return !dialog.SyncButton()->isEnabled() &&
               dialog.FiguresLabel()->text() == u"This folder cannot be written to."_qs;
    }();
    ::umount2(path.constData(), MNT_DETACH);
    EXPECT_TRUE(bRefused);
}

// The destination last used was a card's folder; the card is gone and its mount folder is left
// on the disk around it. The dialog offers it, but Sync stays disabled with the reason and
// Enter does not sync onto the disk. With the card back, or the folder chosen again, it syncs.
TEST_F(SyncDialogTest, RefusesTheLastDestinationOnceItsCardIsGone) {
    ForgetUserState();
    std::optional<CSmallFileSystem> card(std::in_place, m_strCard, "64k");
    if (!card->Skip().isEmpty()) {
        GTEST_SKIP() << card->Skip().toStdString();
    }
    const QString strList = m_dir.FilePath(u"list.xml"_qs);
    m_choice.strDestination = m_strCard;
    Ui::SaveSyncChoice(strList, m_choice);
    card.reset();

    App::tagSYNC_CHOICE remembered = Ui::LoadSyncChoice(strList);
    remembered.fnDescribePlan = m_choice.fnDescribePlan;
    ASSERT_EQ(remembered.strDestination, m_strCard);
    const QString strReason =
        u"This folder is no longer on the device it was on at the last sync; the device may "
        u"have been unplugged. Connect it, or choose this folder again with Browse... to sync "
        u"to it as it is."_qs;
    {
        CSyncDialog dialog(remembered, {}, nullptr,
                           [this](QWidget*, const QString&) { return m_strCard; });
        dialog.show();
        EXPECT_FALSE(dialog.SyncButton()->isEnabled());
        EXPECT_EQ(dialog.FiguresLabel()->text(), strReason);
        QTest::keyClick(dialog.DestinationEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Typed anew it is still the folder last used; chosen with Browse... it is taken.
        Type(dialog, m_strHome);
        EXPECT_TRUE(dialog.SyncButton()->isEnabled());
        Type(dialog, m_strCard);
        EXPECT_FALSE(dialog.SyncButton()->isEnabled());
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.SyncButton()->isEnabled());
    }
    card.emplace(m_strCard, "64k");
    EXPECT_TRUE(CSyncDialog(remembered, {}).SyncButton()->isEnabled());
    card.reset();
    ForgetUserState();
}

// A preset sets the options its kind of device wants and a change makes them the user's own;
// a device synced to before brings back the settings it was synced with when it is chosen.
TEST_F(SyncDialogTest, DeviceProfilesSetTheOptionsAndEachDeviceKeepsItsOwn) {
    ForgetUserState();
    std::optional<CSmallFileSystem> card(std::in_place, m_strCard, "64k");
    if (!card->Skip().isEmpty()) {
        GTEST_SKIP() << card->Skip().toStdString();
    }
    App::tagSYNC_CHOICE carStereo = m_choice;
    carStereo.strDestination = m_strCard;
    carStereo.strProfile = u"car"_qs;
    App::ApplyDeviceProfile(*App::FindDevicePreset(u"car"_qs), &carStereo.options);
    Ui::SaveSyncChoice(m_dir.FilePath(u"list.xml"_qs), carStereo);

    CSyncDialog dialog(m_choice, {{m_strCard, u"CARD"_qs, 0}});
    dialog.show();
    QComboBox& profile = *dialog.ProfileBox();
    EXPECT_EQ(profile.currentText(), u"Own settings"_qs);
    EXPECT_FALSE(dialog.CoverFileEdit()->isEnabled());
    profile.setFocus();
    QTest::keyClick(&profile, Qt::Key_Down);
    QTest::keyClick(&profile, Qt::Key_Down);
    EXPECT_EQ(dialog.ProfileKey(), u"rockbox"_qs);
    tagSYNC_OPTIONS options = dialog.Options();
    EXPECT_TRUE(options.bWritePlaylists);
    EXPECT_EQ(options.strCoverFile, u"cover.jpg"_qs);
    EXPECT_EQ(options.nCoverSize, 500);
    EXPECT_FALSE(options.bAsciiNames);
    EXPECT_TRUE(dialog.CoverFileEdit()->isEnabled());
    QTest::keyClick(dialog.AsciiNamesBox(), Qt::Key_Space);
    EXPECT_EQ(profile.currentText(), u"Own settings"_qs);
    EXPECT_TRUE(dialog.Options().bAsciiNames);
    QTest::keyClick(dialog.AsciiNamesBox(), Qt::Key_Space);
    EXPECT_EQ(dialog.ProfileKey(), u"rockbox"_qs);

    QTreeWidget& volumes = *dialog.VolumeList();
    volumes.setFocus();
    QTest::keyClick(&volumes, Qt::Key_Down);
    QTest::keyClick(&volumes, Qt::Key_Space);
    ASSERT_EQ(dialog.DestinationEdit()->text(), m_strCard);
    EXPECT_EQ(profile.currentText(), u"Car stereo / simple MP3 player"_qs);
    options = dialog.Options();
    EXPECT_TRUE(options.bAsciiNames);
    EXPECT_TRUE(options.bKeepPlayOrder);
    EXPECT_FALSE(options.bWritePlaylists);
    EXPECT_TRUE(options.strCoverFile.isEmpty());
    EXPECT_FALSE(dialog.CoverFileEdit()->isEnabled());
    card.reset();
    ForgetUserState();
}

TEST_F(SyncDialogTest, BrowseStartsAtTheTypedFolderAndTakesTheChosenOne) {
    QStringList arrStarts;
    QString strAnswer = m_strCard;
    CSyncDialog dialog(m_choice, {{m_strCard, u"CARD"_qs, 0}}, nullptr,
                       [&](QWidget* pParent, const QString& strStart) {
                           EXPECT_EQ(pParent, &dialog);
                           arrStarts << strStart;
                           return strAnswer;
                       });
    dialog.show();
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.DestinationEdit()->text(), m_strCard);
    EXPECT_EQ(dialog.VolumeList()->selectedItems().size(), 1);
    EXPECT_EQ(dialog.FiguresLabel()->text(), DescribeAsked(m_strCard, {true, false, false}));
    // Cancelled from a folder that does not exist: starts nowhere, changes nothing.
    Type(dialog, m_dir.FilePath(u"missing"_qs));
    strAnswer.clear();
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(arrStarts, QStringList({m_strHome, QString()}));
    EXPECT_EQ(dialog.DestinationEdit()->text(), m_dir.FilePath(u"missing"_qs));
}

// The Convert part gives the options their conversion; a destination chosen brings the
// conversion last kept for it, and a sync's choice is kept for its destination.
TEST_F(SyncDialogTest, ConvertPartChoosesTheConversionRememberedPerDestination) {
    ForgetUserState();
    Convert::tagCONVERT_SETTINGS card = Convert::DefaultSettings(Convert::ETargetFormat::Mp3);
    card.nVbrLevel = 0;
    Ui::SaveConvertChoice(m_strCard, card);
    CSyncDialog dialog(m_choice, {{m_strCard, u"CARD"_qs, 0}});
    dialog.show();
    EXPECT_EQ(dialog.Options().convert.eTarget, Convert::ETargetFormat::None);
    EXPECT_FALSE(dialog.ConvertQualityBox()->isEnabled());

    // Opus offers its qualities with its default; FLAC kept goes into the kept formats.
    dialog.ConvertTargetBox()->setCurrentIndex(2);
    emit dialog.ConvertTargetBox()->activated(2);
    EXPECT_EQ(dialog.ConvertQualityBox()->currentText(), u"128k"_qs);
    dialog.KeepFlacBox()->setChecked(true);
    tagSYNC_OPTIONS options = dialog.Options();
    EXPECT_EQ(Convert::ConversionText(options.convert), u"opus 128k"_qs);
    EXPECT_EQ(Convert::KeptFormatsText(options.convert), u"mp3,flac,vorbis,opus,aac"_qs);

    // The card brings its own conversion.
    dialog.VolumeList()->topLevelItem(0)->setSelected(true);
    options = dialog.Options();
    EXPECT_EQ(Convert::ConversionText(options.convert), u"mp3 V0"_qs);
    EXPECT_FALSE(dialog.KeepFlacBox()->isChecked());
    EXPECT_EQ(dialog.ConvertQualityBox()->currentText(), u"V0"_qs);

    // What a sync chose for the home folder comes back for it, and with the list's choice.
    App::tagSYNC_CHOICE chosen = m_choice;
    chosen.options = options;
    chosen.options.convert = Convert::DefaultSettings(Convert::ETargetFormat::Aac);
    const QString list = m_dir.FilePath(u"list.xml"_qs);
    Ui::SaveSyncChoice(list, chosen);
    EXPECT_EQ(Convert::ConversionText(Ui::LoadSyncChoice(list).options.convert), u"aac 192k"_qs);
    EXPECT_EQ(Convert::ConversionText(Ui::LoadConvertChoice(m_strCard)), u"mp3 V0"_qs);
    ForgetUserState();
}

TEST_F(SyncDialogTest, WindowHostShowsTheDialogAndFillsTheChoice) {
    QWidget window;
    CGuiDialogHost host(&window);
    const App::CDialogHostGuard guard(&host);
    m_choice.options = {false, false, false};
    QString strShownPlan;
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<CSyncDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        strShownPlan = pDialog->FiguresLabel()->text();
        pDialog->CopyAllBox()->setChecked(true);
        Type(*pDialog, m_strCard);
        QTest::mouseClick(pDialog->SyncButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(App::AskSyncChoice(m_choice));
    EXPECT_EQ(strShownPlan, DescribeAsked(m_strHome, {false, false, false}));
    EXPECT_EQ(m_choice.strDestination, m_strCard);
    EXPECT_FALSE(m_choice.options.bPortableNames);
    EXPECT_TRUE(m_choice.options.bCopyAll);

    QTimer::singleShot(0, [] {
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            QTest::keyClick(pModal, Qt::Key_Escape);
        }
    });
    EXPECT_FALSE(App::AskSyncChoice(m_choice));
    EXPECT_EQ(m_choice.strDestination, m_strCard);
}

} // namespace
