// The file view driven through its actions, keys, mouse and drops, as the frame drives it:
// Select All and Remove, New Folder and label editing with its refusals, Escape, the context
// menu, Add File(s) and files dropped from the file manager.
#include "ui/fileview/FileView.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/window/CommandTable.h"

#include "Id3v1Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

// The frame's part: one action per command id with the command table's keys, routed to the
// view's OnCommand, enabled by the command rules.
class FileViewTest : public ::testing::Test {
protected:
    // The lookup lambda reads m_actions only when the view calls it, so the actions created below
    // are found although the map is still empty while the view is being built.
    FileViewTest() {
        m_pView = new CFileView(
            m_store, [this](unsigned id) { return Action(id); }, &m_window);
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_pView);
        // Each id in this list gets one action; an id left out, such as ID_FILE_OPEN, makes Action
        // return nullptr.
        const unsigned commands[] = {
            App::ID_NEW_FOLDER,
            App::ID_ADD_FILES,
            App::ID_REMOVE,
            App::ID_CUT,
            App::ID_COPY,
            App::ID_PASTE,
            App::ID_MOVE_UP,
            App::ID_MOVE_DOWN,
            App::ID_RENAME,
            App::ID_SELECT_ALL,
            App::ID_PROPERTIES,
            App::ID_PLAY,
            App::ID_SYNC,
            App::ID_OPEN_FILE_LOCATION,
            App::ID_REMOVE_KEEP_CONTENTS,
        };
        for (const unsigned id : commands) {
            auto* action = new QAction(&m_window);
            // Find's result is dereferenced without a check, so every id in the list must be in
            // the command table; the table's keys become the action's shortcuts.
            action->setShortcuts(Ui::CommandShortcuts(*Ui::CCommandTable::Find(id)));
            // With m_pView as the context object, the connection ends when the view is destroyed;
            // id is copied on each pass, so each action sends its own command.
            QObject::connect(action, &QAction::triggered, m_pView,
                             [this, id = id] { m_pView->OnCommand(id); });
            // Added to the window, the shortcut fires while focus is anywhere in the window,
            // whether on the view or on its label editor.
            m_window.addAction(action);
            m_actions[id] = action;
        }
        // Showing the window, activating it and focusing the view let QTest key clicks and
        // shortcuts reach the view; the wait makes sure the window is active before a test sends
        // its first key.
        m_window.resize(900, 500);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        m_pView->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    QAction* Action(unsigned id) {
        const auto found = m_actions.find(id);
        return found == m_actions.end() ? nullptr : found->second;
    }

    // What the frame does whenever rows, selection or the move buffer change.
    void RefreshEnabling() {
        for (const auto& [id, action] : m_actions) {
            // Each action is enabled by its command's rule, applied to the store as it stands now;
            // the states do not change until this is called again.
            action->setEnabled(Ui::CCommandTable::Find(id)->fnRowsRule(m_store));
        }
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        // While a label editor has focus, the key goes to the editor, so Return and Escape end the
        // edit; otherwise the view gets the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_pView;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        // The editor hands its text over in a queued call.
        QCoreApplication::processEvents();
    }

    // This is null whenever focus is not on a line editor, and the tests read that as no edit in
    // progress.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    QPoint RowPoint(int row, int id = kColumnFileName) {
        // The point is the cell's centre in viewport coordinates, which is the frame that mouse
        // clicks and drops use.
        return m_pView->visualRect(m_pView->model()->index(row, id)).center();
    }

    QString WriteMp3(const QString& name) {
        // Writes a file built from a first frame, filler and an ID3v1 tag titled "Title" into the
        // temporary directory, and returns what WriteFile gives back.
        return m_dir.WriteFile(name, Fixture::FirstFrame() + Fixture::AudioFiller(1000) +
                                         Fixture::Id3v1Tag("Title", "", ""));
    }

    // Drops `urls` on the view's viewport at `pos`, offered for copy and move; returns the
    // action the view chose.
    Qt::DropAction Drop(const QList<QUrl>& urls, const QPoint& pos) {
        QMimeData mime;
        mime.setUrls(urls);
        // The enter event comes first, as in a real drag; only the drop event's accepted flag and
        // its chosen action are read.
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(m_pView->viewport(), &enter);
        QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(m_pView->viewport(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    CTempDir m_dir;
    CRowStore m_store;
    CRecordingBusyHost m_busy;
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    // The window is declared after m_store, so it is destroyed first and takes the view it owns
    // with it while the store still exists.
    QWidget m_window;
    CFileView* m_pView;
    std::map<unsigned, QAction*> m_actions;
};

} // namespace

TEST_F(FileViewTest, SelectAllAndRemoveByKeys) {
    // In the row notation, F: and f: begin a folder and a file, /n is the indent, * marks a
    // selected row and ! the focused one, as the checks below bear out.
    SetRows(m_store, u"F:A/0 f:a/1 F:B/1 f:b/2 f:c/0"_qs);
    // Ctrl+A reaches ID_SELECT_ALL through the action's shortcut; the store and the view's
    // selection must agree on all five rows.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_store.GetSelectedCount(), 5);
    EXPECT_EQ(m_pView->selectionModel()->selectedRows().size(), 5);
    // Delete removes every row, including folders with their children, inside a single cancellable
    // busy operation that begins once and ends once.
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_store.GetRowCount(), 0);
    ASSERT_EQ(m_busy.m_arrBegins.size(), 1);
    EXPECT_EQ(m_busy.m_arrBegins[0].strMessage, App::LoadString(App::IDS_REMOVING));
    EXPECT_TRUE(m_busy.m_arrBegins[0].bCancellable);
    EXPECT_EQ(m_busy.Count(u"end"_qs), 1);
}

TEST(FileViewRemoveTest, EscapeDuringRemoveKeepsTheRowsNotYetHandled) {
    // This test is built outside the fixture, and the view gets an empty action lookup.
    CRecordingBusyHost busy(2);
    CRowStore store;
    CFileView view(store, {});
    SetRows(store, u"f:a/0* f:b/0* f:c/0* f:d/0*"_qs);
    EXPECT_TRUE(view.OnCommand(App::ID_REMOVE));
    // Only the last row is gone: the removal ends early, the rows it had not handled stay and
    // remain selected, and the busy operation still ends once.
    EXPECT_EQ(PrintRows(store), u"f:a/0* f:b/0* f:c/0*"_qs);
    EXPECT_EQ(busy.Count(u"end"_qs), 1);
    // OnCommand answers false for an id this view does not handle.
    EXPECT_FALSE(view.OnCommand(App::ID_FILE_OPEN));
}

TEST_F(FileViewTest, NewFolderOpensTheNameForEditing) {
    SetRows(m_store, u"F:Rock/0*! f:a/1"_qs);
    // The expected name is taken before the key press, from the counter as it stands at that
    // moment.
    const QString name = NewFolderName(NewFolderCounter());
    Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The new folder lands at row 2, after Rock's child and one level in, so it goes inside the
    // focused folder; it becomes the only selected row and the focus.
    ASSERT_EQ(m_store.GetRowCount(), 3);
    EXPECT_EQ(GetColumnText(m_store.GetItem(2), kColumnFileName), name);
    EXPECT_EQ(m_store.GetRowIndent(2), 1);
    EXPECT_EQ(m_store.GetFocusedRow(), 2);
    EXPECT_EQ(m_store.GetSelectedCount(), 1);
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->text(), name);
    // The stored result, "Live Sets", shows that typing replaced the proposed text and that the
    // spaces around the typed name were trimmed on commit, with no message.
    QTest::keyClicks(Editor(), u"  Live Sets "_qs);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Editor());
    EXPECT_EQ(GetColumnText(m_store.GetItem(2), kColumnFileName), u"Live Sets"_qs);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());

    // Enter at once keeps the name New Folder gave, and F2 then Enter the folder's own name.
    Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Editor());
    // This is the name given to the second folder, and it is expected to survive both edits
    // unchanged.
    const QString given = Editor()->text();
    Key(Qt::Key_Return);
    EXPECT_FALSE(Editor());
    // F2 reopens the editor on the focused new folder; Enter with the text untouched is not
    // refused as an existing name.
    Key(Qt::Key_F2);
    ASSERT_TRUE(Editor());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Editor());
    EXPECT_EQ(GetColumnText(m_store.GetItem(m_store.GetFocusedRow()), kColumnFileName), given);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(FileViewTest, RenameRefusalsShowTheirMessage) {
    // Each case types text into Rock's editor and expects a refusal: the name stays Rock and
    // exactly one message appears, with the given string id.
    const struct {
        const char* szTyped;
        unsigned nMessage;
        const char* szArgument;
    } cases[] = {
        {"a/b", App::IDS_INVALID_NAME, nullptr},
        {"   ", App::IDS_INVALID_NAME, nullptr},
        {"Jazz", App::IDS_NAME_EXISTS, "Jazz"},
        {" jAZZ ", App::IDS_NAME_EXISTS, "jAZZ"}, // another folder's name in other letters
    };
    for (const auto& c : cases) {
        // The rows are reset for each case, so Rock is focused and selected again for the next F2.
        SetRows(m_store, u"F:Rock/0*! f:song.mp3/1 F:Jazz/0 f:Ska/0"_qs);
        m_messages.m_arrMessages.clear();
        Key(Qt::Key_F2);
        ASSERT_TRUE(Editor()) << c.szTyped;
        // setText replaces the whole editor text, whereas typing would have gone through the key
        // events.
        Editor()->setText(QString::fromLatin1(c.szTyped));
        Key(Qt::Key_Return);
        EXPECT_FALSE(Editor());
        EXPECT_EQ(GetColumnText(m_store.GetItem(0), kColumnFileName), u"Rock"_qs);
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1) << c.szTyped;
        EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, c.nMessage);
        // For a name clash the message quotes the trimmed typed text; for example, " jAZZ "
        // appears as 'jAZZ'.
        if (c.szArgument) {
            EXPECT_TRUE(m_messages.m_arrMessages[0].strText.contains(
                u"'%1'"_qs.arg(QString::fromLatin1(c.szArgument))));
        }
    }
    // Its own name in other letters is a rename like any other.
    SetRows(m_store, u"F:Rock/0*! F:Jazz/0"_qs);
    // Messages are cleared so that any message from this rename would show up in the check.
    m_messages.m_arrMessages.clear();
    Key(Qt::Key_F2);
    ASSERT_TRUE(Editor());
    // " ROCK " trims to ROCK, which matches Rock only when case is ignored; because it is the
    // folder's own name, it is accepted and stored as typed.
    Editor()->setText(u" ROCK "_qs);
    Key(Qt::Key_Return);
    EXPECT_EQ(GetColumnText(m_store.GetItem(0), kColumnFileName), u"ROCK"_qs);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    // A name that only a file beside it has is taken.
    SetRows(m_store, u"F:Rock/0*! f:Ska/0"_qs);
    Key(Qt::Key_F2);
    ASSERT_TRUE(Editor());
    Editor()->setText(u"Ska"_qs);
    Key(Qt::Key_Return);
    EXPECT_EQ(GetColumnText(m_store.GetItem(0), kColumnFileName), u"Ska"_qs);
}

TEST_F(FileViewTest, OnlyFolderNamesCanBeEdited) {
    SetRows(m_store, u"F:Rock/0 f:song.mp3/1*!"_qs);
    // F2 on a focused file opens no editor, and no index widget appears on the file's name cell.
    Key(Qt::Key_F2);
    EXPECT_FALSE(Editor());
    EXPECT_FALSE(m_pView->indexWidget(m_pView->model()->index(1, kColumnFileName)));
    // Clicking the name of a selected folder starts editing it.
    m_store.ClearRowStates(kRowStatesAll);
    m_store.SetRowState(0, kRowStateSelected | kRowStateFocused, true);
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, RowPoint(0));
    // Qt's item views start an edit from a click on a selected item only after the double-click
    // interval, to tell it apart from a double click; the extra 50 ms covers that timer.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_TRUE(m_pView->indexWidget(m_pView->model()->index(0, kColumnFileName)));
}

TEST_F(FileViewTest, EscapeEndsACutAndAnEdit) {
    SetRows(m_store, u"F:Rock/0*! f:a/1 f:b/0"_qs);
    // Ctrl+X on Rock leaves a cut pending, and it is set up under a please-wait busy message.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(m_store.IsCutPending());
    EXPECT_EQ(m_busy.m_arrBegins.last().strMessage, App::LoadString(App::IDS_PLEASE_WAIT));
    // Escape empties the move buffer; the printed rows are identical because the notation does not
    // show the cut.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_EQ(PrintRows(m_store), u"F:Rock/0*! f:a/1 f:b/0"_qs);

    // Copy fills the move buffer too, so the Escape below is checked against both the edit and the
    // buffer.
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(m_store.GetMoveBuffer().empty());
    Key(Qt::Key_F2);
    ASSERT_TRUE(Editor());
    Editor()->setText(u"Other"_qs);
    // One Escape both cancels the edit, keeping the name Rock, and empties the move buffer,
    // without any message.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_EQ(GetColumnText(m_store.GetItem(0), kColumnFileName), u"Rock"_qs);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
}

TEST_F(FileViewTest, PasteIntoTheCutRowsIsRefused) {
    SetRows(m_store, u"F:Rock/0*! f:a/1 f:b/0"_qs);
    // Rock and its child a are cut, and then a, a row inside the cut, becomes the selected and
    // focused row.
    Key(Qt::Key_X, Qt::ControlModifier);
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    m_store.SetRowState(1, kRowStateSelected | kRowStateFocused, true);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Pasting into a cut row is refused with one message; the cut stays pending and every busy
    // begin has its matching end.
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_CANNOT_PASTE_IN_CUT);
    EXPECT_TRUE(m_store.IsCutPending());
    EXPECT_EQ(m_busy.Count(u"begin"_qs), m_busy.Count(u"end"_qs));

    // Pasted on the top-level file instead, the folder moves before it.
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    m_store.SetRowState(2, kRowStateSelected | kRowStateFocused, true);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Pasted on b instead, Rock and its child a move before b and end up selected.
    EXPECT_EQ(PrintRows(m_store), u"F:Rock/0* f:a/1* f:b/0"_qs);
}

TEST_F(FileViewTest, AltArrowsMoveRowsAndShiftArrowsExtendTheSelection) {
    SetRows(m_store, u"F:A/0 f:a/1 F:B/0*! f:b/1"_qs);
    // Alt+Up moves B and its child above A and A's child; the view's current row follows B to row
    // 0, and Alt+Down puts it back.
    Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(PrintRows(m_store), u"F:B/0*! f:b/1 F:A/0 f:a/1"_qs);
    EXPECT_EQ(m_pView->currentIndex().row(), 0);
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a/1 F:B/0*! f:b/1"_qs);

    // Shift+Down and Shift+Up select from the focused row on, as in every list of the desktop;
    // no row moves.
    SetRows(m_store, u"f:a/0 f:b/0*! f:c/0 f:d/0"_qs);
    // This makes b the view's current row, which is the anchor the Shift selection grows from.
    m_pView->setCurrentIndex(m_pView->model()->index(1, kColumnFileName));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    // Two Shift+Down presses select b through d and move focus to d; Shift+Up then shrinks the
    // range back to c.
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0* f:c/0* f:d/0*!"_qs);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0* f:c/0*! f:d/0"_qs);
}

TEST_F(FileViewTest, ContextMenuItemsInOrder) {
    SetRows(m_store, u"F:Rock/0*! f:a/1 f:b/0"_qs);
    // The menu holds the frame's actions, so their enabled states must be refreshed before the
    // items are read.
    RefreshEnabling();
    QMenu menu;
    m_pView->FillContextMenu(menu);
    // 0 marks a separator; the list has 17 entries, the same count the keyboard menu test expects.
    const unsigned ids[] = {App::ID_CUT,
                            App::ID_COPY,
                            App::ID_PASTE,
                            0,
                            App::ID_MOVE_UP,
                            App::ID_MOVE_DOWN,
                            0,
                            App::ID_RENAME,
                            App::ID_REMOVE,
                            App::ID_REMOVE_KEEP_CONTENTS,
                            0,
                            App::ID_PLAY,
                            App::ID_OPEN_FILE_LOCATION,
                            0,
                            App::ID_SYNC,
                            0,
                            App::ID_PROPERTIES};
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(ids)));
    for (size_t i = 0; i < std::size(ids); ++i) {
        QAction* item = items[static_cast<qsizetype>(i)];
        if (ids[i] == 0) {
            EXPECT_TRUE(item->isSeparator()) << i;
            continue;
        }
        const Ui::tagCOMMAND& command = *Ui::CCommandTable::Find(ids[i]);
        // Item text is the menu text, a tab, then the shortcut; only the part before the tab is
        // compared with ContextMenuText.
        EXPECT_EQ(item->text().section(u'\t', 0, 0), Ui::ContextMenuText(command));
        EXPECT_EQ(item->isEnabled(), command.fnRowsRule(m_store)) << ids[i];
    }
    // Counting separators, index 0 is Cut, 14 is Sync and 16 is Properties.
    EXPECT_EQ(items[0]->text(), u"Cu&t\tCtrl+X"_qs);
    EXPECT_EQ(items[14]->text(), u"S&ync...\tCtrl+Shift+Y"_qs);
    EXPECT_EQ(items[16]->text(), u"Propert&ies\tAlt+Return"_qs);
    EXPECT_FALSE(items[2]->isEnabled()) << "Paste with an empty buffer";
    // Index 9 is Remove Folder, Keep Contents, which is enabled here because the selected row is a
    // folder.
    EXPECT_TRUE(items[9]->isEnabled()) << "Remove Folder, Keep Contents of a folder";
    EXPECT_FALSE(items[16]->isEnabled()) << "Properties of a folder";

    // An item takes the frame's route.
    items[9]->trigger();
    // Triggering the item ran the command: Rock is gone and its child a has moved out to indent 0.
    EXPECT_EQ(PrintRows(m_store), u"f:a/0 f:b/0"_qs);
    RefreshEnabling();
    // The remaining rows carry no selection marks, so no folder is selected and the action is off
    // once the states are refreshed.
    EXPECT_FALSE(Action(App::ID_REMOVE_KEEP_CONTENTS)->isEnabled()) << "no folder selected";
}

TEST_F(FileViewTest, KeyboardMenuOpensBelowTheLastSelectedRow) {
    SetRows(m_store, u"f:a/0* f:b/0 f:c/0*! f:d/0"_qs);
    const QRect row = m_pView->visualRect(m_pView->model()->index(2, kColumnFileName));
    // The expected point is the viewport's left edge, two pixels below the bottom of row 2 (c, the
    // last selected row), mapped to screen coordinates.
    const QPoint expected = m_pView->viewport()->mapToGlobal(QPoint(0, row.bottom() + 2));
    EXPECT_EQ(m_pView->KeyboardMenuPoint(), expected);

    QPoint shownAt;
    QStringList shownItems;
    // The menu runs its own event loop inside sendEvent, so this zero-time timer fires while the
    // menu is up; it records where the menu is and what it shows, then closes it so that sendEvent
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownAt = popup->pos();
            for (QAction* item : popup->actions()) {
                shownItems << item->text();
            }
            popup->close();
        }
    });
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              m_pView->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_pView, &request);
    // The popup opens at KeyboardMenuPoint, not at the position carried by the keyboard request.
    EXPECT_EQ(shownAt, expected);
    EXPECT_EQ(shownItems.size(), 17);

    m_store.ClearRowStates(kRowStatesAll);
    // With no row selected, the point falls back to the view's own top-left corner rather than the
    // viewport's.
    EXPECT_EQ(m_pView->KeyboardMenuPoint(), m_pView->mapToGlobal(QPoint(0, 0)));
}

TEST_F(FileViewTest, AddFilesGoesIntoTheFocusedFolder) {
    const QString one = WriteMp3(u"one.mp3"_qs);
    const QString two = WriteMp3(u"two.mp3"_qs);
    SetRows(m_store, u"F:Rock/0*! f:x.mp3/1 F:Jazz/0"_qs);
    // Row 1 is added to the selection and then cut, so a move buffer exists when the files are
    // added.
    m_store.SetRowState(1, kRowStateSelected, true);
    m_store.Cut();
    // The dialog host answers the next open request with both paths.
    m_dialogs.m_arrOpenAnswers << QStringList{one, two};
    Key(Qt::Key_Insert);
    // Insert opens the file dialog exactly once, asking for several files with the audio and
    // playlist filters.
    ASSERT_EQ(m_dialogs.m_arrRequests.size(), 1);
    EXPECT_TRUE(m_dialogs.m_arrRequests[0].bMultiple);
    EXPECT_EQ(m_dialogs.m_arrRequests[0].strFilter,
              u"Audio Files (*.mp3 *.mp2 *.mp1 *.flac *.ogg *.oga *.opus *.m4a *.m4b);;"
              "MP3 Audio Files (*.mp3);;FLAC Audio Files (*.flac);;"
              "Ogg Audio Files (*.ogg *.oga *.opus);;MPEG-4 Audio Files (*.m4a *.m4b);;"
              "Playlist Files (*.m3u *.m3u8);;All Files (*)"_qs);
    // Both files become the first children of the focused folder Rock, in the reverse of the
    // dialog's order; the new rows take the selection, two is focused, Rock is deselected, and the
    // cut row x.mp3 stays.
    EXPECT_EQ(PrintRows(m_store), u"F:Rock/0 f:two.mp3/1*! f:one.mp3/1* f:x.mp3/1 F:Jazz/0"_qs);
    EXPECT_EQ(m_busy.m_arrBegins.last().strMessage, App::LoadString(App::IDS_ADDING_FILES));

    // Cancelled dialog: nothing happens.
    Key(Qt::Key_Insert);
    // No answer is queued this time, so the dialog returns nothing and no row is added.
    EXPECT_EQ(m_store.GetRowCount(), 5);
}

TEST_F(FileViewTest, DroppedFilesGoToTheRowUnderThePoint) {
    const QString one = WriteMp3(u"one.mp3"_qs);
    const QString two = WriteMp3(u"two.mp3"_qs);
    SetRows(m_store, u"F:Rock/0 f:x.mp3/1 F:Jazz/0"_qs);

    // On a folder's name: its first children, in the reverse of the dropped order.
    EXPECT_EQ(Drop({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)}, RowPoint(2)),
              Qt::CopyAction);
    // Dropped on Jazz's name, the files become its first children, two before one, both selected
    // with two focused; the drop is taken as a copy.
    EXPECT_EQ(PrintRows(m_store), u"F:Rock/0 f:x.mp3/1 F:Jazz/0 f:two.mp3/1*! f:one.mp3/1*"_qs);

    // On another column of a file: before the file. Other URLs than local files are left out.
    EXPECT_EQ(Drop({QUrl(u"https://example.org/a.mp3"_qs), QUrl::fromLocalFile(one)},
                   RowPoint(1, kColumnTitle)),
              Qt::CopyAction);
    // Only the local file is added, giving six rows; it goes before x.mp3 at row 1, with x.mp3's
    // indent of 1.
    EXPECT_EQ(m_store.GetRowCount(), 6);
    EXPECT_EQ(GetColumnText(m_store.GetItem(1), kColumnFileName), u"one.mp3"_qs);
    EXPECT_EQ(m_store.GetRowIndent(1), 1);

    // Into the indent left of a row's image, or below the rows: the end of the list.
    const QRect indented = m_pView->visualRect(m_pView->model()->index(2, kColumnFileName));
    // Row 2 is now x.mp3 at indent 1: four pixels in lies in the indent and gives -1, the end of
    // the list, while forty pixels in reaches the row.
    EXPECT_EQ(m_pView->DropTargetRow(QPoint(indented.left() + 4, indented.center().y())), -1);
    EXPECT_EQ(m_pView->DropTargetRow(QPoint(indented.left() + 40, indented.center().y())), 2);
    Drop({QUrl::fromLocalFile(two)}, QPoint(10, m_pView->viewport()->height() - 5));
    // Dropped below the last row, two.mp3 is appended as row 6 at indent 0.
    EXPECT_EQ(GetColumnText(m_store.GetItem(6), kColumnFileName), u"two.mp3"_qs);
    EXPECT_EQ(m_store.GetRowIndent(6), 0);

    // Nothing local: the drop is refused.
    EXPECT_EQ(Drop({QUrl(u"https://example.org/b.mp3"_qs)}, RowPoint(0)), Qt::IgnoreAction);
    // A drop with no local file is refused and adds nothing.
    EXPECT_EQ(m_store.GetRowCount(), 7);

    // Files dropped on the frame are placed by the same rule.
    m_pView->AddDroppedFiles({one}, m_pView->viewport()->mapToGlobal(RowPoint(0)));
    // A screen point over Rock's name puts one.mp3 first inside Rock, selected and focused.
    EXPECT_EQ(PrintRows(m_store).section(u' ', 0, 1), u"F:Rock/0 f:one.mp3/1*!"_qs);
    // A point far outside the view has no row under it, so the file is appended at the end of the
    // list.
    m_pView->AddDroppedFiles({two}, QPoint(-5000, -5000));
    EXPECT_EQ(GetColumnText(m_store.GetItem(m_store.GetRowCount() - 1), kColumnFileName),
              u"two.mp3"_qs);
}
