/*
 * Checks that the main frame's undo stack records each edit of the row list as one named step, and
 * that undo and redo give the list back exactly. Each test sets rows from the row notation,
 * selects rows, issues commands through OnCommand and compares tagLIST_STATE snapshots taken
 * before and after. The snapshots hold the item pointers and a print of the rows with the
 * selection, focus and cut marks stripped. The tests cover fixed cases, sort, rename, added files,
 * random sequences, a step that no longer matches the list, and New clearing the stack.
 */
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "synclist/AssocData.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"

#include "MenuItemText.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UserState.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// What an undo has to give back exactly: each row's item object (so every field of it,
// missing mark included), its level and its name, in order.
struct tagLIST_STATE {
    // Pointers are compared by address, so an undo that builds an equal but new item object counts
    // as a mismatch.
    std::vector<const CAssocData*> arrItems;
    QString strRows;

    // The defaulted equality compares the pointer vector element by element and then the printed
    // rows.
    bool operator==(const tagLIST_STATE&) const = default;
};

tagLIST_STATE StateOf(const CRowStore& store) {
    tagLIST_STATE state;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        state.arrItems.push_back(store.GetItem(row));
    }
    // The marks (selection, focus, cut) are not part of what an undo restores.
    state.strRows = PrintRows(store).remove(u'*').remove(u'!').remove(u'~');
    return state;
}

class UndoTest : public ::testing::Test {
protected:
    UndoTest() {
        ForgetUserState();
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        // The stack is emptied after construction, so any step left by the frame's own setup is
        // not counted by the tests.
        Frame().UndoStack().clear();
    }
    ~UndoTest() override { ForgetUserState(); }

    CMainFrame& Frame() { return *m_pFrame; }
    CRowStore& Rows() { return Frame().Rows(); }
    // Clears every row state, selects the given rows and focuses the first one; an empty list
    // leaves nothing selected or focused.
    void Select(std::initializer_list<int> rows) {
        Rows().ClearRowStates(kRowStatesAll);
        for (const int row : rows) {
            Rows().SetRowSelected(row, true);
        }
        if (rows.size() > 0) {
            Rows().SetRowFocused(*rows.begin(), true);
        }
    }

    // The recording hosts are declared before the frame, so they are built before it and destroyed
    // after it.
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// Eleven rows, indices 0 to 10: folder B at row 3 and folder C at row 7, each followed by its
// deeper rows, and "top" last at row 10.
constexpr const char* kList = "F:A/0 f:a1/1 f:a2/1 F:B/1 f:b1/2 f:b2/2 f:a3/1 F:C/0 f:c1/1 f:c2/1 "
                              "f:top/0";

// Each edit is one step named in the menu; undo gives back the list before it (the restored
// rows selected), redo the list after it.
TEST_F(UndoTest, EachEditUndoesAndRedoes) {
    struct tagCASE {
        const char* pszName;
        std::vector<int> arrSelect;
        std::vector<unsigned> arrCommands;
        const char* pszUndoText;
        const char* pszSelectedAfterUndo;
        // The row selected before the last command, when not negative.
        int nSelectBeforeLast = -1;
    };
    // In the first case, removing rows 3 and 7 takes B and C with their contents, and undo brings
    // all six rows back selected.
    const tagCASE arrCases[] = {
        {"remove folders with everything in them",
         {3, 7},
         {App::ID_REMOVE},
         "&Undo Remove\tCtrl+Z",
         "F:B/1 f:b1/2 f:b2/2 F:C/0 f:c1/1 f:c2/1"},
        {"remove a folder whose rows move up",
         {0},
         {App::ID_REMOVE_KEEP_CONTENTS},
         "&Undo Remove Folder, Keep Contents\tCtrl+Z",
         "F:A/0"},
        {"move up", {7}, {App::ID_MOVE_UP}, "&Undo Move Up\tCtrl+Z", "F:C/0 f:c1/1 f:c2/1"},
        {"move down", {1}, {App::ID_MOVE_DOWN}, "&Undo Move Down\tCtrl+Z", "f:a1/1"},
        {"cut and paste",
         {4, 8},
         {App::ID_CUT, App::ID_PASTE},
         "&Undo Paste\tCtrl+Z",
         "f:b1/2 f:c1/1",
         10},
        {"copy and paste", {3}, {App::ID_COPY, App::ID_PASTE}, "&Undo Paste\tCtrl+Z", "", 0},
        {"new folder", {8}, {App::ID_NEW_FOLDER}, "&Undo New Folder\tCtrl+Z", ""},
    };
    // Every case restores kList and an empty stack, so no case depends on the one before it.
    for (const tagCASE& test : arrCases) {
        SCOPED_TRACE(test.pszName);
        SetRows(Rows(), QString::fromUtf8(kList));
        Frame().UndoStack().clear();
        Rows().ClearRowStates(kRowStatesAll);
        for (const int row : test.arrSelect) {
            Rows().SetRowSelected(row, true);
        }
        // Every case's arrSelect is non-empty, so front() is valid.
        Rows().SetRowFocused(test.arrSelect.front(), true);
        const tagLIST_STATE before = StateOf(Rows());
        for (size_t i = 0; i < test.arrCommands.size(); ++i) {
            // Only the last command sees the new selection. For instance, rows 4 and 8 are cut and
            // then pasted with row 10 (f:top) selected.
            if (i + 1 == test.arrCommands.size() && test.nSelectBeforeLast >= 0) {
                Select({test.nSelectBeforeLast});
            }
            Frame().OnCommand(test.arrCommands[i]);
        }
        const tagLIST_STATE after = StateOf(Rows());
        ASSERT_NE(after, before);
        // Count 1 after cut or copy and paste means only the paste is a step.
        ASSERT_EQ(Frame().UndoStack().count(), 1);
        EXPECT_EQ(MenuItemText(*Frame().Action(App::ID_EDIT_UNDO)),
                  QString::fromUtf8(test.pszUndoText));
        EXPECT_TRUE(Frame().Action(App::ID_EDIT_UNDO)->isEnabled());

        Frame().OnCommand(App::ID_EDIT_UNDO);
        EXPECT_EQ(StateOf(Rows()), before);
        // Builds the selected rows' names from the mark-free print, taking the row-th
        // space-separated token, which relies on one token per row.
        QString selected;
        for (int row = 0; row < Rows().GetRowCount(); ++row) {
            if (Rows().IsRowSelected(row)) {
                selected += (selected.isEmpty() ? u""_qs : u" "_qs) +
                            StateOf(Rows()).strRows.section(u' ', row, row);
            }
        }
        EXPECT_EQ(selected, QString::fromUtf8(test.pszSelectedAfterUndo));
        EXPECT_TRUE(Frame().Action(App::ID_EDIT_REDO)->isEnabled());
        EXPECT_TRUE(Frame().Action(App::ID_EDIT_REDO)->text().startsWith(u"&Redo "_qs));

        // Redo and a second undo check that the step can be replayed in both directions, not only
        // once.
        Frame().OnCommand(App::ID_EDIT_REDO);
        EXPECT_EQ(StateOf(Rows()), after);
        Frame().OnCommand(App::ID_EDIT_UNDO);
        EXPECT_EQ(StateOf(Rows()), before);
    }
}

TEST_F(UndoTest, RenameAndSortUndo) {
    SetRows(Rows(), u"F:B/0 f:z/1 f:y/1 F:A/0 f:x/1"_qs);
    const tagLIST_STATE before = StateOf(Rows());
    CFileView& view = Frame().FileView();
    // The sort is itself an undo step; undoing it also resets the view's sort column to -1.
    view.SortByColumn(0, true);
    ASSERT_NE(StateOf(Rows()), before);
    EXPECT_EQ(Frame().UndoStack().undoText(), u"Sort"_qs);
    Frame().OnCommand(App::ID_EDIT_UNDO);
    EXPECT_EQ(StateOf(Rows()), before);
    EXPECT_EQ(view.GetSortColumn(), -1);
    Frame().OnCommand(App::ID_EDIT_REDO);
    EXPECT_EQ(view.GetSortColumn(), 0);
    // Undoes the redone sort, so the rename starts from the original order, where row 3 is folder
    // A.
    Frame().OnCommand(App::ID_EDIT_UNDO);

    Select({3});
    Frame().show();
    Frame().OnCommand(App::ID_RENAME);
    // The rename opens a QLineEdit as a child of the view; the test types into it and presses
    // Return.
    auto* editor = view.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"Albums"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over in a queued call.
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().UndoStack().undoText(), u"Rename"_qs);
    // The static_cast relies on row 3 being a folder row.
    EXPECT_EQ(static_cast<const CFolderAssocData*>(Rows().GetItem(3))->m_strName, u"Albums"_qs);
    Frame().OnCommand(App::ID_EDIT_UNDO);
    EXPECT_EQ(StateOf(Rows()), before);
    // Undoing the rename restores the rows and selects the renamed row again.
    EXPECT_TRUE(Rows().IsRowSelected(3));
}

// Added files are one step; undone, the rows before are exactly back.
TEST_F(UndoTest, AddedFilesUndoAsOneStep) {
    CTempDir dir;
    // Both files share the same bytes: a first frame followed by 1000 bytes of filler from the
    // fixture builder.
    const QByteArray mp3 = Fixture::FirstFrame() + Fixture::AudioFiller(1000);
    const QString one = dir.WriteFile(u"one.mp3"_qs, mp3);
    const QString two = dir.WriteFile(u"two.mp3"_qs, mp3);
    SetRows(Rows(), QString::fromUtf8(kList));
    Select({8});
    const tagLIST_STATE before = StateOf(Rows());
    // The recording dialog host answers the open dialog with both paths at once.
    m_dialogs.m_arrOpenAnswers.append({one, two});
    Frame().OnCommand(App::ID_ADD_FILES);
    // The 11 rows of kList plus the two files make 13.
    ASSERT_EQ(Rows().GetRowCount(), 13);
    const tagLIST_STATE after = StateOf(Rows());
    EXPECT_EQ(Frame().UndoStack().count(), 1);
    EXPECT_EQ(Frame().UndoStack().undoText(), u"Add File(s)"_qs);
    Frame().OnCommand(App::ID_EDIT_UNDO);
    EXPECT_EQ(StateOf(Rows()), before);
    Frame().OnCommand(App::ID_EDIT_REDO);
    EXPECT_EQ(StateOf(Rows()), after);
}

// Random edits, then undoing them all gives back the list as it was, and redoing them all the
// list as it was after them.
TEST_F(UndoTest, RandomEditSequencesUndoToTheStart) {
    // A failure prints its seed; CORVALEN_TEST_SEED runs that sequence again.
    const unsigned seed = qEnvironmentVariableIsSet("CORVALEN_TEST_SEED")
                              ? qEnvironmentVariableIntValue("CORVALEN_TEST_SEED")
                              : std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const unsigned kEdits[] = {
        App::ID_REMOVE, App::ID_MOVE_UP, App::ID_MOVE_DOWN, App::ID_NEW_FOLDER,
        App::ID_CUT,    App::ID_COPY,    App::ID_PASTE,     App::ID_REMOVE_KEEP_CONTENTS};
    // Each of the 20 rounds starts from kList with an empty stack and tries 12 random steps.
    for (int round = 0; round < 20; ++round) {
        SetRows(Rows(), QString::fromUtf8(kList));
        Frame().UndoStack().clear();
        const tagLIST_STATE start = StateOf(Rows());
        for (int step = 0; step < 12; ++step) {
            const int count = Rows().GetRowCount();
            Rows().ClearRowStates(kRowStatesAll);
            if (count > 0) {
                // A first row plus one to three more random picks, which may repeat; the first is
                // selected and focused last.
                const int first = static_cast<int>(random() % static_cast<unsigned>(count));
                const int picks = static_cast<int>(random() % 3);
                for (int i = 0; i <= picks; ++i) {
                    Rows().SetRowSelected(static_cast<int>(random() % static_cast<unsigned>(count)),
                                          true);
                }
                Rows().SetRowSelected(first, true);
                Rows().SetRowFocused(first, true);
            }
            // Kinds 0 to 7 index kEdits, 8 is a sort in a random direction, and 9 is a drag drop.
            const unsigned kind = random() % 10;
            if (kind == 8) {
                Frame().FileView().SortByColumn(0, random() % 2 == 0);
            } else if (kind == 9) {
                // Before a row, or into the folder of that row.
                const int row = static_cast<int>(random() % static_cast<unsigned>(count + 1));
                const bool into =
                    random() % 2 == 0 && Rows().GetItem(row) && Rows().GetItem(row)->IsFolder();
                Frame().FileView().DropSelectedRows(row, into);
            } else {
                Frame().OnCommand(kEdits[kind]);
            }
            // A dialog would stop a folder's rename: closed at once.
            if (QWidget* editor = Frame().FileView().findChild<QLineEdit*>()) {
                editor->close();
            }
        }
        const tagLIST_STATE end = StateOf(Rows());
        // The undo loop runs as many times as the stack holds steps, which can differ from the 12
        // steps tried.
        const int steps = Frame().UndoStack().count();
        for (int i = 0; i < steps; ++i) {
            Frame().OnCommand(App::ID_EDIT_UNDO);
        }
        // The text is compared first, so a failure prints readable rows before the full comparison
        // that includes the item pointers.
        ASSERT_EQ(StateOf(Rows()).strRows, start.strRows) << "round " << round;
        ASSERT_EQ(StateOf(Rows()), start) << "round " << round;
        for (int i = 0; i < steps; ++i) {
            Frame().OnCommand(App::ID_EDIT_REDO);
        }
        // After all the redos the list must match the snapshot taken at the end of the edits,
        // pointers included.
        ASSERT_EQ(StateOf(Rows()), end) << "round " << round;
        ExpectCachedStates(Rows());
    }
}

// A step that no longer matches the list (here its rows went behind the stack's back) shows a fault
// in the code that recorded it: a debug build stops on it. Otherwise it changes nothing and leaves
// the stack, rather than give back nothing while the stack moves past it.
TEST_F(UndoTest, AStepThatNoLongerMatchesTheListIsLoud) {
    // In the threadsafe style, gtest runs the death statement in a fresh run of the test program
    // rather than in a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetRows(Rows(), u"f:a/0 f:b/0 f:c/0"_qs);
    Select({2});
    Frame().OnCommand(App::ID_REMOVE);
    ASSERT_EQ(Frame().UndoStack().count(), 1);
    // The step recorded the removal of row 2, but the list it would undo into is now empty.
    Rows().RemoveAllRows();
    // In a debug build the undo must die with that message; otherwise it runs normally and must
    // not die.
    EXPECT_DEBUG_DEATH(Frame().OnCommand(App::ID_EDIT_UNDO), "does not match the list");
#ifdef QT_NO_DEBUG
    // Without debug checks, the undo leaves the list empty and drops the step from the stack.
    EXPECT_EQ(Rows().GetRowCount(), 0);
    EXPECT_EQ(Frame().UndoStack().count(), 0);
#endif
}

TEST_F(UndoTest, NewAndOpenClearTheSteps) {
    SetRows(Rows(), QString::fromUtf8(kList));
    Select({0});
    Frame().OnCommand(App::ID_REMOVE);
    ASSERT_EQ(Frame().UndoStack().count(), 1);
    // Queues the answer No for the question that New asks through the message host before clearing
    // the list.
    m_messages.m_arrAnswers.append(App::EMessageAnswer::No);
    Frame().OnCommand(App::ID_FILE_NEW);
    EXPECT_EQ(Rows().GetRowCount(), 0);
    EXPECT_EQ(Frame().UndoStack().count(), 0);
    EXPECT_FALSE(Frame().Action(App::ID_EDIT_UNDO)->isEnabled());
    // With no step, the undo item falls back to the bare "&Undo" with its shortcut and is
    // disabled.
    EXPECT_EQ(MenuItemText(*Frame().Action(App::ID_EDIT_UNDO)), u"&Undo\tCtrl+Z"_qs);
    // Redo has two shortcuts in this order, so MenuItemText would show only Ctrl+Shift+Z.
    EXPECT_EQ(Frame().Action(App::ID_EDIT_REDO)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
}

} // namespace
