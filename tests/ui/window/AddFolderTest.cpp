// Add Folder in the real window through the recording dialog host, folders dropped from the
// file manager, the shortcuts the menus show, and the file dialogs' memory of their folder.
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/GuiHosts.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UserState.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records the text of every menu item it draws, as the menu hands it over: the label, and the
// shortcut after a tab when the menu shows one.
class CMenuTextRecorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item &&
            item->menuItemType != QStyleOptionMenuItem::Separator) {
            m_arrTexts.append(item->text);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QStringList m_arrTexts;
};

// The item texts that `menu` draws, after its enabling was refreshed.
QStringList DrawnTexts(QMenu& menu) {
    CMenuTextRecorder recorder;
    menu.setStyle(&recorder);
    emit menu.aboutToShow();
    menu.adjustSize();
    menu.grab();
    menu.setStyle(nullptr);
    return recorder.m_arrTexts;
}

class AddFolderTest : public ::testing::Test {
protected:
    AddFolderTest() {
        ForgetUserState();
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        // An album: its own files, a playlist and a cover, two discs and a link back up.
        for (const char* name : {"Album/10.mp3", "Album/2.mp3", "Album/Disc 10/1.mp3",
                                 "Album/Disc 9/1.mp3", "Album/Disc 9/2.mp3"}) {
            m_dir.WriteFile(QString::fromUtf8(name),
                            Fixture::FirstFrame() + Fixture::AudioFiller(1000));
        }
        m_dir.WriteFile(u"Album/list.m3u"_qs, "#EXTM3U\n2.mp3\n");
        m_dir.WriteFile(u"Album/cover.jpg"_qs, "not audio");
        EXPECT_TRUE(QFile::link(u".."_qs, m_dir.FilePath(u"Album/Disc 9/up"_qs)));
    }
    ~AddFolderTest() override { ForgetUserState(); }

    CMainFrame& Frame() { return *m_pFrame; }

    // The rows' names with their levels, in order: "name/level".
    QStringList Names() {
        QStringList names;
        const CRowStore& rows = Frame().Rows();
        for (int row = 0; row < rows.GetRowCount(); ++row) {
            names << GetColumnText(rows.GetItem(row), kColumnFileName) + u'/' +
                         QString::number(rows.GetRowIndent(row));
        }
        return names;
    }

    CTempDir m_dir;
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

} // namespace

TEST_F(AddFolderTest, AddFolderAsksForAFolderAndAddsItsFilesAtTheFocusedRow) {
    SetRows(Frame().Rows(), u"F:Rock/0*! f:x.mp3/1 F:Jazz/0"_qs);
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    m_dialogs.m_arrFolderAnswers << m_dir.FilePath(u"Album"_qs);

    QTest::keyClick(&Frame().FileView(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);

    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_EQ(m_dialogs.m_arrRequests[0].strKind, u"folder"_qs);
    EXPECT_EQ(m_dialogs.m_arrRequests[0].strPrompt, u"Add Folder"_qs);
    EXPECT_EQ(Names(), (QStringList{u"Rock/0"_qs, u"Album/1"_qs, u"2.mp3/2"_qs, u"10.mp3/2"_qs,
                                    u"Disc 9/2"_qs, u"1.mp3/3"_qs, u"2.mp3/3"_qs, u"Disc 10/2"_qs,
                                    u"1.mp3/3"_qs, u"x.mp3/1"_qs, u"Jazz/0"_qs}))
        << "the folder with its structure in path order; the playlist, the cover and the link "
           "left out";
    EXPECT_EQ(Frame().Rows().GetSelectedCount(), 5);
    EXPECT_EQ(Frame().Rows().GetFocusedRow(), 8);
    EXPECT_FALSE(App::IsBusy());

    // Cancelled: nothing more is asked or added.
    Frame().Action(App::ID_ADD_FOLDER)->trigger();
    EXPECT_EQ(m_dialogs.m_arrRequests.size(), 2);
    EXPECT_EQ(Frame().Rows().GetRowCount(), 11);

    // Without the structure, one file after another.
    Frame().Rows().SetRowFocused(Frame().Rows().GetFocusedRow(), false);
    Frame().Action(App::ID_KEEP_FOLDER_STRUCTURE)->trigger();
    m_dialogs.m_arrFolderAnswers << m_dir.FilePath(u"Album/Disc 9"_qs);
    Frame().Action(App::ID_ADD_FOLDER)->trigger();
    EXPECT_EQ(Names().mid(11), (QStringList{u"1.mp3/0"_qs, u"2.mp3/0"_qs}));

    // With the artist folder option, as for files added one by one.
    Frame().Action(App::ID_CREATE_ARTIST_FOLDER)->trigger();
    m_dialogs.m_arrFolderAnswers << m_dir.FilePath(u"Album/Disc 9"_qs);
    Frame().Action(App::ID_ADD_FOLDER)->trigger();
    EXPECT_EQ(Names().mid(13), (QStringList{u"Unknown Artist/0"_qs, u"1.mp3/1"_qs, u"2.mp3/1"_qs}));
}

TEST_F(AddFolderTest, AFolderDroppedOnTheViewIsAddedAtTheRowUnderIt) {
    SetRows(Frame().Rows(), u"F:Rock/0 f:x.mp3/1 F:Jazz/0"_qs);
    Frame().resize(800, 500);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    CFileView& view = Frame().FileView();
    const QPoint onJazz = view.visualRect(view.model()->index(2, 0)).center();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(m_dir.FilePath(u"Album/Disc 9"_qs)),
                  QUrl::fromLocalFile(m_dir.FilePath(u"Album/10.mp3"_qs))});

    QDragEnterEvent enter(onJazz, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(onJazz, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);

    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(Names(), (QStringList{u"Rock/0"_qs, u"x.mp3/1"_qs, u"Jazz/0"_qs, u"10.mp3/1"_qs,
                                    u"Disc 9/1"_qs, u"1.mp3/2"_qs, u"2.mp3/2"_qs}))
        << "the folder with its files in path order; the file dropped after it before it, as "
           "dropped files go";
}

TEST_F(AddFolderTest, MenusShowTheShortcutOfEveryCommandThatHasOne) {
    // As under a desktop theme that leaves shortcuts out of context menus, for which Qt takes
    // every menu not opened from the menu bar (and every menu drawn here).
    const bool hidden = QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
    const auto restore = qScopeGuard(
        [&] { QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, hidden); });
    QList<QMenu*> menus{&Frame().AddFilesMenu()};
    for (QAction* popup : Frame().menuBar()->actions()) {
        menus << popup->menu();
    }
    int shown = 0;
    for (QMenu* menu : menus) {
        const QStringList texts = DrawnTexts(*menu);
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || action->shortcut().isEmpty()) {
                continue;
            }
            const QString label = action->text().section(u'\t', 0, 0);
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            EXPECT_TRUE(texts.contains(label + u'\t' + key))
                << label.toStdString() << " in " << texts.join(u" | "_qs).toStdString();
            ++shown;
        }
    }
    EXPECT_GE(shown, 5);
    EXPECT_TRUE(DrawnTexts(*Frame().menuBar()->actions().constFirst()->menu())
                    .contains(u"Add File(s)\tIns"_qs));
    EXPECT_TRUE(DrawnTexts(Frame().AddFilesMenu()).contains(u"Add &Folder...\tCtrl+Shift+O"_qs));

    // The view's context menu shows them too, also for a text that names none.
    QMenu context;
    Frame().FileView().FillContextMenu(context);
    const QStringList texts = DrawnTexts(context);
    EXPECT_TRUE(texts.contains(u"Cu&t\tCtrl+X"_qs)) << texts.join(u" | "_qs).toStdString();
    EXPECT_TRUE(texts.contains(u"Propert&ies\tAlt+Return"_qs))
        << texts.join(u" | "_qs).toStdString();
}

TEST(GuiDialogHostTest, TheFileDialogOpensWhereTheLastOfItsKindEnded) {
    CTempDir dir;
    const QString song = dir.WriteFile(u"Album/1.mp3"_qs, "x");
    dir.WriteFile(u"Other/2.mp3"_qs, "x");
    const QString filter = u"MP3 Audio Files (*.mp3)"_qs;
    CGuiDialogHost host(nullptr);
    // Acts on the file dialog once it is open, then closes it by `accept`.
    const auto answer = [](const std::function<void(QFileDialog&)>& act, bool accept) {
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // The file dialog's own accept, which checks the choice, through QDialog's.
            QDialog* box = dialog;
            accept ? box->accept() : box->reject();
        });
    };

    answer(
        [&](QFileDialog& dialog) {
            dialog.setDirectory(dir.FilePath(u"Album"_qs));
            dialog.selectFile(song);
        },
        true);
    EXPECT_EQ(host.OnAskOpenFiles(filter, true), QStringList{song});

    QString opened;
    answer([&](QFileDialog& dialog) { opened = dialog.directory().absolutePath(); }, false);
    EXPECT_TRUE(host.OnAskOpenFiles(filter, true).isEmpty());
    EXPECT_EQ(opened, dir.FilePath(u"Album"_qs));

    // A folder question opens beside the folder chosen last.
    answer([&](QFileDialog& dialog) { dialog.selectFile(dir.FilePath(u"Other"_qs)); }, true);
    host.OnAskFolder(u"Add Folder"_qs);
    answer([&](QFileDialog& dialog) { opened = dialog.directory().absolutePath(); }, false);
    host.OnAskFolder(u"Add Folder"_qs);
    EXPECT_EQ(opened, dir.Path());
}

TEST(GuiDialogHostTest, TheFirstQuestionOfAKindOpensInTheMusicFolder) {
    CTempDir dir;
    const QString music = dir.FilePath(u"My Music"_qs);
    ASSERT_TRUE(QDir().mkpath(music));
    // The XDG music directory, as the desktop's user-dirs.dirs names it. Qt reads that file
    // outside its test mode only, from XDG_CONFIG_HOME, which the tests' main points into a
    // temporary folder.
    QStandardPaths::setTestModeEnabled(false);
    const auto testMode = qScopeGuard([] { QStandardPaths::setTestModeEnabled(true); });
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    ASSERT_TRUE(QDir().mkpath(config));
    const QString userDirs = QDir(config).filePath(u"user-dirs.dirs"_qs);
    ASSERT_FALSE(QFileInfo::exists(userDirs));
    const auto removeUserDirs = qScopeGuard([&] { QFile::remove(userDirs); });
    QFile file(userDirs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_MUSIC_DIR=\"" + QFile::encodeName(music) + "\"\n");
    file.close();
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::MusicLocation), music);
    ASSERT_NE(QDir::currentPath(), music);

    CGuiDialogHost host(nullptr);
    QStringList opened;
    const auto look = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened.append(dialog->directory().absolutePath());
            static_cast<QDialog*>(dialog)->reject();
        });
    };
    look();
    host.OnAskOpenFiles(u"MP3 Audio Files (*.mp3)"_qs, true);
    look();
    int filter = 0;
    host.OnAskSaveFile(u"Playlists (*.m3u8)"_qs, u"Untitled"_qs, QString(), false, filter);
    look();
    host.OnAskFolder(u"Add Folder"_qs);
    EXPECT_EQ(opened, QStringList(3, music));
}
