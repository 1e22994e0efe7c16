/*
 * Tests the main window's commands as a user meets them: each QAction's menu text, shortcut,
 * status prompt and tooltip, then the order of ids in the menus, the Open Recent and Add Files
 * submenus and the toolbar. It also checks how check marks and enabling follow the application's
 * folder options, the row store's rows, selection and move buffer, and the busy state. Commands
 * are found by id through Action, and menu items carry their id in the action's data, which
 * MenuIds and the toolbar walk read back. Other tests drive the frame through real events:
 * shortcuts on the file view, drops on the toolbar, the status bar toggle and Exit.
 */
#include "ui/window/MainFrame.h"

#include "app/BusyState.h"
#include "app/CommandIds.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/FilterField.h"
#include "ui/window/IconLoader.h"
#include "ui/window/ProgressStatusBar.h"

#include "MenuItemText.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UserState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ids of a menu's items, 0 for a separator.
QList<unsigned> MenuIds(const QMenu& menu) {
    // Separators become 0 so the expected lists show where they fall. Other items give the id
    // stored in their data.
    QList<unsigned> arrIds;
    for (const QAction* pAction : menu.actions()) {
        arrIds.append(pAction->isSeparator() ? 0 : pAction->data().toUInt());
    }
    return arrIds;
}

// The main window with its message and dialog boxes answered by recorders; the busy state
// is the window's own.
class MainFrameTest : public ::testing::Test {
protected:
    // State is cleared before the frame is built, so it starts from defaults rather than an
    // earlier test's settings.
    MainFrameTest() {
        ForgetUserState();
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
    }
    ~MainFrameTest() override { ForgetUserState(); }

    CMainFrame& Frame() { return *m_pFrame; }
    // Looks a command up by id and records a failure naming the id when there is none.
    QAction& Command(unsigned nId) {
        QAction* pAction = Frame().Action(nId);
        EXPECT_NE(pAction, nullptr) << nId;
        return *pAction;
    }

    // Declared before m_pFrame, so the recorders are built before the frame and destroyed after
    // it.
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

TEST_F(MainFrameTest, CommandsCarryTheirTextsShortcutsPromptsAndTooltips) {
    struct tagCASE {
        unsigned nId;
        const char* pszText;
        QKeySequence shortcut;
        const char* pszPrompt;
        const char* pszTooltip;
    };
    const tagCASE arrCases[] = {
        {App::ID_FILE_NEW, "&New\tCtrl+N", QKeySequence(Qt::CTRL | Qt::Key_N),
         "Create a new sync list", "New"},
        {App::ID_FILE_OPEN, "&Open...\tCtrl+O", QKeySequence(Qt::CTRL | Qt::Key_O),
         "Open an existing sync list", "Open"},
        {App::ID_FILE_SAVE, "&Save\tCtrl+S", QKeySequence(Qt::CTRL | Qt::Key_S),
         "Save the current sync list to its file", "Save (Ctrl+S)"},
        {App::ID_FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Save the current sync list as a new file",
         "Save As"},
        {App::ID_PROPERTIES, "&Properties", QKeySequence(Qt::ALT | Qt::Key_Return),
         "Show the properties of the selected file", "Properties (Alt+Enter)"},
        {App::ID_NEW_FOLDER, "New Folder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
         "Create new folder in the selected location", "New Folder (Ctrl+Shift+N)"},
        {App::ID_ADD_FILES, "Add File(s)", QKeySequence(Qt::Key_Insert),
         "Add file(s) to the selected location", "Add File(s) (Insert)"},
        {App::ID_ADD_FOLDER, "Add &Folder...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         "Add the audio files of a folder and its subfolders to the selected "
         "location",
         "Add Folder (Ctrl+Shift+O)"},
        {App::ID_REMOVE, "&Remove\tDel", QKeySequence(Qt::Key_Delete), "Remove the selected items",
         "Remove (Delete)"},
        {App::ID_MOVE_UP, "Move &Up\tAlt+Up", QKeySequence(Qt::ALT | Qt::Key_Up),
         "Move the selected items up among their siblings", "Move Up (Alt+Up)"},
        {App::ID_MOVE_DOWN, "Move &Down\tAlt+Down", QKeySequence(Qt::ALT | Qt::Key_Down),
         "Move the selected items down among their siblings", "Move Down (Alt+Down)"},
        {App::ID_REMOVE_KEEP_CONTENTS, "Remove Folder, &Keep Contents", QKeySequence(),
         "Remove the selected folders and keep the files and folders in them",
         "Remove Folder, Keep Contents"},
        {App::ID_RENAME, "Rena&me\tF2", QKeySequence(Qt::Key_F2), "Rename the selected folder",
         "Rename (F2)"},
        {App::ID_SELECT_ALL, "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), "", ""},
        {App::ID_SYNC, "S&ync...\tCtrl+Shift+Y", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y),
         "Start the sync operation", "Sync (Ctrl+Shift+Y)"},
        {App::ID_CREATE_ARTIST_FOLDER, "Create &Artist Folder", QKeySequence(),
         "Create a folder for each artist", "Create Artist Folder"},
        {App::ID_KEEP_FOLDER_STRUCTURE, "&Keep Folder Structure", QKeySequence(),
         "Add a folder with its subfolders as folders of the list", "Keep Folder Structure"},
        {App::ID_APP_ABOUT, "&About Corvalen...", QKeySequence(),
         "Show the program's information, version number and copyright", "About"},
    };
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.nId);
        const QAction& action = Command(test.nId);
        // A text with a key after the tab is what the menus show: the text, then the shortcut.
        const QString strText = QString::fromUtf8(test.pszText);
        // MenuItemText gives the text as the menu shows it: the text, a tab, then the shortcut.
        // Entries without a tab compare the plain action text.
        EXPECT_EQ(strText.contains(u'\t') ? MenuItemText(action) : action.text(), strText);
        EXPECT_EQ(action.shortcut(), test.shortcut);
        EXPECT_EQ(action.statusTip(), QString::fromUtf8(test.pszPrompt));
        // An empty tooltip in the table leaves the tooltip unchecked, as for Select All.
        if (*test.pszTooltip) {
            EXPECT_EQ(action.toolTip(), QString::fromUtf8(test.pszTooltip));
        }
    }
    // Besides Alt+Return, Alt+Enter is also bound to Properties.
    EXPECT_TRUE(
        Command(App::ID_PROPERTIES).shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Enter)));
    // An id no command has gives null.
    EXPECT_EQ(Frame().Action(1234), nullptr);
}

TEST_F(MainFrameTest, MenusAndToolbarListTheCommandsInOrder) {
    const QList<QAction*> arrPopups = Frame().menuBar()->actions();
    ASSERT_EQ(arrPopups.size(), 4);
    EXPECT_EQ(arrPopups[0]->text(), u"&File"_qs);
    EXPECT_EQ(arrPopups[1]->text(), u"&Edit"_qs);
    EXPECT_EQ(arrPopups[2]->text(), u"&View"_qs);
    EXPECT_EQ(arrPopups[3]->text(), u"&Help"_qs);
    EXPECT_EQ(MenuIds(*arrPopups[0]->menu()),
              (QList<unsigned>{57600, 57601, 0, 32840, 57604, 0, 311, 32820, 0, 321, 32779, 0, 319,
                               0, 57665}));
    // Open Recent, between Open and Save: its eight entries, and Clear Recent.
    const QAction* pRecent = arrPopups[0]->menu()->actions().at(2);
    EXPECT_EQ(pRecent->text(), u"Open &Recent"_qs);
    // The very submenu the frame exposes through RecentMenu.
    ASSERT_EQ(pRecent->menu(), &Frame().RecentMenu());
    EXPECT_EQ(MenuIds(*pRecent->menu()),
              (QList<unsigned>{32841, 32842, 32843, 32844, 32845, 32846, 32847, 32848, 0, 32849}));
    EXPECT_EQ(MenuIds(*arrPopups[1]->menu()),
              (QList<unsigned>{32812, 32813, 0, 313, 314, 315, 0, 310, 322, 312, 200, 0, 316, 317,
                               0, 324, 32811}));
    EXPECT_EQ(MenuIds(*arrPopups[2]->menu()),
              (QList<unsigned>{59393, 0, 32771, 0, 32830, 32831, 32832}));
    EXPECT_EQ(MenuIds(*arrPopups[3]->menu()), (QList<unsigned>{32809, 32810, 0, 57664}));
    // The drop-down menu of the Add Files toolbar button.
    EXPECT_EQ(MenuIds(Frame().AddFilesMenu()), (QList<unsigned>{32820, 0, 32778, 32776, 32777}));

    // Left to right, with the three buttons that show their text.
    QList<unsigned> arrButtons;
    QStringList arrTexts;
    for (QAction* pItem : Frame().ToolBar().actions()) {
        if (pItem->isSeparator()) {
            arrButtons.append(0);
            continue;
        }
        QWidget* pWidget = Frame().ToolBar().widgetForAction(pItem);
        // The filter field is a widget, not a tool button, so it is recorded under ID_FIND instead
        // of a data id.
        if (pWidget == &Frame().FilterField()) {
            // The filter field ends the toolbar (ID_FIND focuses it).
            arrButtons.append(App::ID_FIND);
            continue;
        }
        auto* pButton = qobject_cast<QToolButton*>(pWidget);
        ASSERT_NE(pButton, nullptr);
        arrButtons.append(pButton->defaultAction()->data().toUInt());
        // Only buttons styled with text beside the icon contribute their text.
        if (pButton->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            arrTexts.append(pButton->text());
        }
        // Drawn, not only named: the SVG drawings need Qt's SVG icon engine at run time.
        EXPECT_FALSE(pButton->icon().pixmap(16, 16).isNull())
            << pButton->defaultAction()->data().toUInt();
    }
    EXPECT_EQ(arrButtons,
              (QList<unsigned>{310, 311, 0,   312, 0,   32812, 32813, 0,   313, 314,  315,
                               0,   316, 317, 0,   319, 320,   0,     321, 0,   32832}));
    EXPECT_EQ(arrTexts, (QStringList{u"New Folder"_qs, u"Play"_qs, u"Sync..."_qs}));
    const QToolButton* pAddFiles = Frame().ToolButton(App::ID_ADD_FILES);
    ASSERT_NE(pAddFiles, nullptr);
    EXPECT_EQ(pAddFiles->menu(), &Frame().AddFilesMenu());
    // With MenuButtonPopup, the button triggers Add Files and its arrow opens the menu.
    EXPECT_EQ(pAddFiles->popupMode(), QToolButton::MenuButtonPopup);
    // Icons used outside the toolbar are loaded too, so a drawing that fails to load shows up
    // here.
    for (const Ui::EIcon eIcon : {Ui::EIcon::Sync, Ui::EIcon::Arrow, Ui::EIcon::MissingFile,
                                  Ui::EIcon::Application, Ui::EIcon::AddFolder}) {
        EXPECT_FALSE(Ui::LoadIcon(eIcon).pixmap(16, 16).isNull()) << static_cast<int>(eIcon);
    }
}

TEST_F(MainFrameTest, FolderOptionsFlipWithCheckMarksAndTheAlbumItemFollowsTheArtistItem) {
    QAction& structure = Command(App::ID_KEEP_FOLDER_STRUCTURE);
    QAction& artist = Command(App::ID_CREATE_ARTIST_FOLDER);
    QAction& album = Command(App::ID_CREATE_ALBUM_FOLDER);
    // The default of -1 tells a key never written from a stored 0.
    const auto stored = [](const char* pszKey) {
        return App::CSettingsSection().value(QString::fromLatin1(pszKey), -1).toInt();
    };
    EXPECT_TRUE(structure.isChecked()) << "a folder keeps its structure unless told otherwise";
    EXPECT_TRUE(structure.isEnabled());
    EXPECT_FALSE(artist.isChecked());
    EXPECT_TRUE(artist.isEnabled());
    EXPECT_FALSE(album.isEnabled());
    // Each trigger flips the check and writes the value at once: 0 after the first, 1 after the
    // second.
    structure.trigger();
    EXPECT_FALSE(CCorvalenApp::Instance()->IsKeepFolderStructure());
    EXPECT_EQ(stored(App::Settings::kKeepFolderStructure), 0);
    structure.trigger();
    EXPECT_EQ(stored(App::Settings::kKeepFolderStructure), 1);

    artist.trigger();
    EXPECT_TRUE(CCorvalenApp::Instance()->IsCreateArtistFolder());
    EXPECT_TRUE(artist.isChecked());
    EXPECT_TRUE(album.isEnabled());
    EXPECT_FALSE(structure.isEnabled()) << "artist folders take the place of the structure";
    // The structure item keeps its checked value while greyed.
    EXPECT_TRUE(structure.isChecked());
    album.trigger();
    EXPECT_TRUE(CCorvalenApp::Instance()->IsCreateAlbumFolder());
    EXPECT_TRUE(album.isChecked());
    // The add operation reads the options from the settings, so they are there at once.
    EXPECT_EQ(stored(App::Settings::kCreateArtistFolder), 1);
    EXPECT_EQ(stored(App::Settings::kCreateAlbumFolder), 1);

    // Artist off: the album item greys but keeps its own value, and comes back with it.
    artist.trigger();
    EXPECT_FALSE(album.isEnabled());
    EXPECT_TRUE(album.isChecked());
    EXPECT_TRUE(CCorvalenApp::Instance()->IsCreateAlbumFolder());
    artist.trigger();
    EXPECT_TRUE(album.isEnabled());
    EXPECT_TRUE(album.isChecked());
}

TEST_F(MainFrameTest, EnablingFollowsRowsSelectionAndMoveBuffer) {
    // With no rows nothing can be synced or removed, yet a new folder or a new list can still be
    // started.
    EXPECT_FALSE(Command(App::ID_SYNC).isEnabled());
    EXPECT_FALSE(Command(App::ID_REMOVE).isEnabled());
    EXPECT_TRUE(Command(App::ID_NEW_FOLDER).isEnabled());
    EXPECT_TRUE(Command(App::ID_FILE_NEW).isEnabled());

    SetRows(Frame().Rows(), u"F:Rock/0 F:Live/1"_qs);
    EXPECT_TRUE(Command(App::ID_SYNC).isEnabled());
    EXPECT_FALSE(Command(App::ID_REMOVE).isEnabled());

    // With row 1 selected and focused, Remove and Rename enable. Properties stays off, and Paste
    // stays off while the move buffer is empty.
    Frame().Rows().SetRowSelected(1, true);
    Frame().Rows().SetRowFocused(1, true);
    EXPECT_TRUE(Command(App::ID_REMOVE).isEnabled());
    EXPECT_TRUE(Command(App::ID_RENAME).isEnabled());
    EXPECT_FALSE(Command(App::ID_PROPERTIES).isEnabled());
    EXPECT_FALSE(Command(App::ID_PASTE).isEnabled());

    // Copy fills the move buffer, which enables Paste; emptying the buffer turns Paste off again.
    Command(App::ID_COPY).trigger();
    EXPECT_TRUE(Command(App::ID_PASTE).isEnabled());
    Frame().Rows().EmptyMoveBuffer(true);
    EXPECT_FALSE(Command(App::ID_PASTE).isEnabled());
}

// Select Missing Files (View menu): enabled while a row's file is missing; selects exactly
// those rows and shows the first.
TEST_F(MainFrameTest, SelectMissingFilesSelectsExactlyThemAndShowsTheFirst) {
    QAction& command = Command(App::ID_SELECT_MISSING_FILES);
    EXPECT_EQ(command.text(), u"Select &Missing Files"_qs);
    EXPECT_EQ(command.statusTip(), u"Select the files of the list that are missing"_qs);
    SetRows(Frame().Rows(), u"F:Rock/0*!"_qs);
    // This one-row list leaves the command disabled.
    EXPECT_FALSE(command.isEnabled());

    QString strRows = u"F:Rock/0*!"_qs;
    // Rows 1 to 399 follow the first row, so the list is 400 rows long.
    for (int nRow = 1; nRow < 400; ++nRow) {
        strRows += u" f:%1.mp3/1"_qs.arg(nRow);
    }
    std::vector<CRowStore::tagROW> arrRows = ParseRows(strRows);
    for (const int nRow : {250, 300}) {
        // The flag is set on the parsed items before they enter the store, marking rows 250 and
        // 300 missing.
        static_cast<CFileAssocData&>(*arrRows[static_cast<size_t>(nRow)].pItem).m_bMissing = true;
    }
    Frame().Rows().ReplaceAllRows(std::move(arrRows));
    EXPECT_TRUE(command.isEnabled());

    Frame().resize(800, 500);
    // Shown and exposed so the view has a real viewport, which the scrolling check at the end
    // needs.
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    command.trigger();
    QList<int> arrSelected;
    for (int nRow = 0; nRow < Frame().Rows().GetRowCount(); ++nRow) {
        if (Frame().Rows().IsRowSelected(nRow)) {
            arrSelected.append(nRow);
        }
    }
    EXPECT_EQ(arrSelected, (QList<int>{250, 300}));
    EXPECT_EQ(Frame().Rows().GetFocusedRow(), 250);
    CFileView& view = Frame().FileView();
    EXPECT_EQ(view.currentIndex().row(), 250);
    // The row's rectangle meets the viewport: the view has scrolled to row 250.
    EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(view.model()->index(250, 0))));
}

TEST_F(MainFrameTest, ShortcutsReachTheViewsCommands) {
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Ctrl+Shift+N sent to the file view reaches New Folder, which adds one folder row.
    QTest::keyClick(&Frame().FileView(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Frame().Rows().GetRowCount(), 1);
    EXPECT_TRUE(Frame().Rows().GetItem(0)->IsFolder());
}

TEST_F(MainFrameTest, NoCommandStartsWhileBusy) {
    // While busy, both commands do nothing until EndBusy, and no message says so.
    App::BeginBusy(false, App::IDS_PLEASE_WAIT, -1, false);
    Command(App::ID_FILE_NEW).trigger();
    Command(App::ID_NEW_FOLDER).trigger();
    App::EndBusy();
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
}

TEST_F(MainFrameTest, FilesDroppedOnTheFrameAreAdded) {
    CTempDir dir;
    const QString strFile =
        dir.WriteFile(u"song.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(4000));
    QMimeData data;
    // A local file and a web address; only the local file becomes a row.
    data.setUrls({QUrl::fromLocalFile(strFile), QUrl(u"https://example.org/x.mp3"_qs)});
    // The drop point is the toolbar's centre, outside the file view.
    const QPointF ptToolBar = Frame().ToolBar().geometry().center();
    // Offered only for moving: refused, so the file manager never deletes the originals.
    QDragEnterEvent moveOnly(ptToolBar.toPoint(), Qt::MoveAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
    QDropEvent moveDrop(ptToolBar, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &moveDrop);
    EXPECT_FALSE(moveDrop.isAccepted());
    EXPECT_EQ(Frame().Rows().GetRowCount(), 0);
    // On the toolbar, outside the view: the files go to the end of the list, as a copy.
    QDragEnterEvent enter(ptToolBar.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(ptToolBar, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    // The frame sets the accepted drop to a copy.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_EQ(Frame().Rows().GetRowCount(), 1);
    // The row's name is read from the printed notation: the text after the first colon, up to the
    // slash.
    EXPECT_EQ(PrintRows(Frame().Rows()).section(u':', 1).section(u'/', 0, 0), u"song.mp3"_qs);
}

TEST_F(MainFrameTest, StatusBarCommandShowsAndHidesTheStatusBar) {
    QAction& toggle = Command(App::ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(toggle.isChecked());
    toggle.trigger();
    // Hidden, not just unchecked.
    EXPECT_TRUE(Frame().StatusBar().isHidden());
    EXPECT_FALSE(toggle.isChecked());
    toggle.trigger();
    EXPECT_FALSE(Frame().StatusBar().isHidden());
    EXPECT_TRUE(toggle.isChecked());
}

TEST_F(MainFrameTest, ExitClosesTheWindow) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    Command(App::ID_APP_EXIT).trigger();
    // The frame is hidden by the time trigger returns.
    EXPECT_FALSE(Frame().isVisible());
}

} // namespace
