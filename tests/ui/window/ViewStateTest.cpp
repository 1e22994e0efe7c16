// Where the user was in a list comes back across a restart and when the list is opened again:
// collapsed folders, selection, focus and the top row, as far as the rows still fit.
#include "ui/fileview/ViewState.h"

#include "synclist/RowStore.h"
#include "ui/fileview/FileView.h"
#include "ui/fileview/RowVisibility.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/MainFrame.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "TempDir.h"
#include "UserState.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ViewStateTest : public ::testing::Test {
protected:
    ViewStateTest() { ForgetUserState(); }
    ~ViewStateTest() override { ForgetUserState(); }

    CMainFrame& Frame() {
        if (!m_pFrame) {
            m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
            m_pFrame->resize(800, 500);
            m_pFrame->show();
            // The top row is scrolled to once the event loop runs.
            QCoreApplication::processEvents();
        }
        return *m_pFrame;
    }
    CFileView& View() { return Frame().FileView(); }
    int TopRow() { return View().indexAt(QPoint(0, 0)).row(); }
    // Closes the window (which keeps the default list and its state) and opens a new one.
    void Restart() {
        Frame().close();
        m_pFrame.reset();
        Frame();
    }

    CTempDir m_dir;
    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// "F:Rock/0 F:Live/1 f:a.mp3/2 F:Jazz/0" and 120 files in Jazz.
QString ManyRows() {
    QStringList rows{u"F:Rock/0"_qs, u"F:Live/1"_qs, u"f:a.mp3/2"_qs, u"F:Jazz/0"_qs};
    for (int file = 0; file < 120; ++file) {
        rows << u"f:s%1.mp3/1"_qs.arg(file);
    }
    return rows.join(u' ');
}

} // namespace

TEST(ViewStateTreePaths, NameEveryRowByItsFoldersAndCountRepeats) {
    CRowStore store;
    SetRows(store, u"F:Rock/0 F:Live/1 f:a.mp3/2 f:a.mp3/1 F:Rock/0 f:a.mp3/1 f:b.mp3/0"_qs);
    EXPECT_EQ(RowTreePaths(store),
              (QStringList{u"Rock"_qs, u"Rock/Live"_qs, u"Rock/Live/a.mp3"_qs, u"Rock/a.mp3"_qs,
                           u"Rock|2"_qs, u"Rock/a.mp3|2"_qs, u"b.mp3"_qs}));
}

TEST_F(ViewStateTest, CollapsedFoldersSelectionAndTopRowComeBackAfterARestart) {
    SetRows(Frame().Rows(), ManyRows());
    View().SetFolderCollapsed(1, true);
    Frame().Rows().SetRangeSelected(60, 61, true);
    Frame().Rows().SetRowFocused(61, true);
    View().scrollTo(View().model()->index(40, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(TopRow(), 40);
    const QString before = PrintRows(Frame().Rows());

    Restart();
    EXPECT_EQ(PrintRows(Frame().Rows()), before);
    EXPECT_TRUE(View().Visibility().IsCollapsed(1));
    EXPECT_TRUE(View().isRowHidden(2, QModelIndex()));
    EXPECT_EQ(TopRow(), 40);
}

TEST_F(ViewStateTest, AListThatChangedOnDiskGetsBackWhatStillFits) {
    const QString list = m_dir.FilePath(u"list.xml"_qs);
    SetRows(Frame().Rows(), ManyRows());
    m_dialogs.m_arrSaveAnswers = {{list, 0}};
    ASSERT_TRUE(Frame().SaveListAs());
    View().SetFolderCollapsed(0, true);
    Frame().Rows().SetRowSelected(5, true);
    Frame().Rows().SetRowSelected(100, true);
    Frame().Rows().SetRowFocused(100, true);
    Frame().OnFileNew();
    ASSERT_EQ(Frame().Rows().GetRowCount(), 0);

    // Another program took Rock and the first files of Jazz out of the list.
    QByteArray xml = "<?xml version=\"1.0\"?><SyncList version=\"1.0\">"
                     "<Item type=\"folder\" indent=\"0\" data=\"Jazz\"/>";
    for (int file = 50; file < 120; ++file) {
        xml += "<Item type=\"file\" indent=\"1\" data=\"" + QFile::encodeName(m_dir.Path()) + "/s" +
               QByteArray::number(file) + ".mp3\"/>";
    }
    m_dir.WriteFile(u"list.xml"_qs, xml + "</SyncList>");
    ASSERT_TRUE(Frame().OpenList(list));
    // s96.mp3 is still selected and focused; s1.mp3 and Rock are gone.
    ASSERT_EQ(Frame().Rows().GetItem(47)->IsFile(), true);
    EXPECT_EQ(Frame().Rows().GetSelectedCount(), 1);
    EXPECT_TRUE(Frame().Rows().IsRowSelected(47));
    EXPECT_EQ(Frame().Rows().GetFocusRow(), 47);
    EXPECT_FALSE(View().Visibility().IsActive());
}
