// The totals in the status bar: the figures, their texts, and the window keeping them up to
// date, with the filter field beside them in the toolbar.
#include "ui/window/ListTotals.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/fileview/FileView.h"
#include "ui/fileview/RowVisibility.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/FilterField.h"
#include "ui/window/MainFrame.h"
#include "ui/window/ProgressStatusBar.h"

#include "DefaultLocale.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "UserState.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The row must be a file row, since its item is cast to CFileAssocData. The size in bytes and the
// length in seconds set here are the figures the totals add up.
void SetFigures(CRowStore& store, int row, quint64 bytes, qint32 seconds) {
    auto* file = static_cast<CFileAssocData*>(store.GetItem(row));
    file->m_nSize = bytes;
    file->m_nLength = seconds;
}

} // namespace

// Below 1024 bytes the size is a whole count of Bytes; from 1024 on it has one decimal in KB, MB
// or GB. For example, 50,541,363 / 1,048,576 is about 48.2, so "48.2 MB". GB is the largest unit,
// so 1024 GB stays "1024.0 GB".
TEST(ListTotals, SizesAndLengthsReadAsTheColumnsDo) {
    const std::pair<quint64, const char*> sizes[] = {
        {0, "0 Bytes"},          {1023, "1023 Bytes"},         {1024, "1.0 KB"},
        {50'541'363, "48.2 MB"}, {1024ULL << 30, "1024.0 GB"}, {1536ULL << 20, "1.5 GB"}};
    for (const auto& [bytes, text] : sizes) {
        EXPECT_EQ(TotalSizeText(bytes), QString::fromLatin1(text)) << bytes;
    }
    // Minutes and seconds below one hour, hours unpadded from then on. For example, 2,563,990 s =
    // 712 h (2,563,200 s) + 790 s, which is 13 min 10 s.
    const std::pair<qint64, const char*> lengths[] = {
        {0, "00:00"}, {3130, "52:10"}, {3599, "59:59"}, {3600, "1:00:00"}, {2563990, "712:13:10"}};
    for (const auto& [seconds, text] : lengths) {
        EXPECT_EQ(TotalLengthText(seconds), QString::fromLatin1(text)) << seconds;
    }
}

TEST(ListTotals, CountsAndSizesInTheUsersLocale) {
    tagLIST_TOTALS totals;
    // Each figure set is a file count, bytes and seconds. nMissing adds the missing-files note
    // after the figures.
    totals.all = {10000, 1024ULL << 30, 2563990};
    totals.selected = {1234, 50'541'363, 3130};
    totals.nMissing = 1500;
    const QString missing = App::LoadString(App::IDS_FILES_MISSING);
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "1,234 of 10,000 files selected, 48.2 MB, 52:10|10,000 files, 1024.0 GB, "
                  "712:13:10|1,500"},
        // Sizes are never grouped, as in the Size column.
        {"de_DE", "1.234 of 10.000 files selected, 48,2 MB, 52:10|10.000 files, 1024,0 GB, "
                  "712:13:10|1.500"},
    };
    for (const auto& [name, texts] : cases) {
        const CDefaultLocale locale(QString::fromLatin1(name));
        const QStringList expected = QString::fromLatin1(texts).split(u'|');
        // The note follows two spaces, an em dash and two spaces, with %1 taking the
        // locale-grouped missing count.
        const QString tail = u"  \u2014  "_qs + QString(missing).replace(u"%1"_qs, expected[2]);
        // bSelection chooses the "of N files selected" form over the plain total.
        totals.bSelection = true;
        EXPECT_EQ(ListTotalsText(totals), expected[0] + tail) << name;
        totals.bSelection = false;
        EXPECT_EQ(ListTotalsText(totals), expected[1] + tail) << name;
        // Still ungrouped under each locale, as the Size column shows it.
        EXPECT_EQ(TotalSizeText(1023), u"1023 Bytes"_qs) << name;
    }
}

TEST(ListTotals, CountsFilesAndTheSelectionWithCollapsedContents) {
    CRowStore store;
    // Folder A holds a.mp3 and b.mp3 at indent 1, and c.mp3 is at indent 0. The folder is no file
    // and is not counted.
    SetRows(store, u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
    SetFigures(store, 1, 1024, 60);
    SetFigures(store, 2, 2048, 120);
    SetFigures(store, 3, 4096, 3600);
    // 1024 + 2048 + 4096 = 7168 bytes, which is 7.0 KB. 60 + 120 + 3600 = 3780 s, which is
    // 1:03:00.
    EXPECT_EQ(ListTotalsText(CountListTotals(store, nullptr)), u"3 files, 7.0 KB, 1:03:00"_qs);

    store.SetRowSelected(3, true);
    EXPECT_EQ(ListTotalsText(CountListTotals(store, nullptr)),
              u"1 of 3 files selected, 4.0 KB, 1:00:00"_qs);
    // A selected collapsed folder counts the files it hides.
    store.SetRowSelected(0, true);
    CRowVisibility visibility(store);
    visibility.SetCollapsed(0, true);
    visibility.Update(-1);
    // With its rows hidden, selected folder A brings in a.mp3 and b.mp3, and together with c.mp3
    // all three files count as selected.
    EXPECT_EQ(ListTotalsText(CountListTotals(store, &visibility)),
              u"3 of 3 files selected, 7.0 KB, 1:03:00"_qs);

    // Missing files are named after the totals.
    std::vector<CRowStore::tagROW> missing = ParseRows(u"f:x.mp3/0"_qs);
    static_cast<CFileAssocData&>(*missing.front().pItem).m_bMissing = true;
    store.ReplaceAllRows(std::move(missing));
    EXPECT_EQ(ListTotalsText(CountListTotals(store, nullptr)),
              u"1 file, 0 Bytes, 00:00  \u2014  "_qs +
                  App::LoadString(App::IDS_FILES_MISSING).replace(u"%1"_qs, u"1"_qs));
}

namespace {

class TotalsWindowTest : public ::testing::Test {
protected:
    // Each test gets a fresh, shown window with no saved user state.
    TotalsWindowTest() {
        ForgetUserState();
        m_pFrame = std::make_unique<CMainFrame>(*CCorvalenApp::Instance());
        m_pFrame->show();
    }
    ~TotalsWindowTest() override { ForgetUserState(); }

    // Processing events first lets the window's idle update write the totals before the message is
    // read.
    QString Message() {
        QCoreApplication::processEvents();
        return m_pFrame->StatusBar().GetMessage();
    }

    CRecordingMessageHost m_messages;
    CRecordingDialogHost m_dialogs;
    std::unique_ptr<CMainFrame> m_pFrame;
};

} // namespace

TEST_F(TotalsWindowTest, StatusBarShowsTotalsWhenIdleAndKeepsOtherMessages) {
    CRowStore& rows = m_pFrame->Rows();
    SetRows(rows, u"F:A/0 f:a.mp3/1 f:b.mp3/1"_qs);
    // 1 MiB each gives "2.0 MB", and 61 + 60 = 121 s gives "02:01".
    SetFigures(rows, 1, 1 << 20, 61);
    SetFigures(rows, 2, 1 << 20, 60);
    EXPECT_EQ(Message(), u"2 files, 2.0 MB, 02:01"_qs);
    rows.SetRowSelected(1, true);
    EXPECT_EQ(Message(), u"1 of 2 files selected, 1.0 MB, 01:01"_qs);

    // Another message stays until the list or the selection changes; "Ready" shows the totals.
    m_pFrame->StatusBar().SetMessage(u"Something else"_qs);
    EXPECT_EQ(Message(), u"Something else"_qs);
    m_pFrame->StatusBar().SetMessage(App::LoadString(App::IDS_READY));
    EXPECT_EQ(Message(), u"1 of 2 files selected, 1.0 MB, 01:01"_qs);
    m_pFrame->StatusBar().SetMessage(u"Something else"_qs);
    rows.SetRowSelected(1, false);
    EXPECT_EQ(Message(), u"2 files, 2.0 MB, 02:01"_qs);
}

TEST_F(TotalsWindowTest, WhileFilteringTheStatusBarSaysHowManyFilesAreShown) {
    const CDefaultLocale locale(u"en_US"_qs);
    CRowStore& rows = m_pFrame->Rows();
    // The 1000 extra files contain neither "s" nor "strasse", so they stay hidden while either
    // filter is set.
    QString notation = u"F:A/0 f:Song.mp3/1 f:Straße.mp3/1"_qs;
    for (int file = 0; file < 1000; ++file) {
        notation += u" f:other%1.mp3/1"_qs.arg(file);
    }
    SetRows(rows, notation);
    SetFigures(rows, 1, 1 << 20, 61);
    SetFigures(rows, 2, 1 << 20, 60);
    EXPECT_EQ(Message(), u"1,002 files, 2.0 MB, 02:01"_qs);

    // "strasse" shows only Straße.mp3, so the filter ignores case and matches "ß" with "ss". Only
    // the shown file is added up: 1.0 MB and 01:00.
    m_pFrame->FilterField().setText(u"strasse"_qs);
    EXPECT_EQ(Message(), u"1 of 1,002 files shown, 1.0 MB, 01:00"_qs);
    m_pFrame->FilterField().setText(u"s"_qs);
    EXPECT_EQ(Message(), u"2 of 1,002 files shown, 2.0 MB, 02:01"_qs);
    // With a selection, the selected totals come first and the shown count follows after the em
    // dash.
    rows.SetRowSelected(1, true);
    EXPECT_EQ(Message(),
              u"1 of 1,002 files selected, 1.0 MB, 01:01  \u2014  2 of 1,002 files shown"_qs);
    m_pFrame->FilterField().clear();
    EXPECT_EQ(Message(), u"1 of 1,002 files selected, 1.0 MB, 01:01"_qs);
}

TEST_F(TotalsWindowTest, CtrlFFocusesTheFilterAndEscapeEmptiesIt) {
    CRowStore& rows = m_pFrame->Rows();
    SetRows(rows, u"F:A/0 f:Song.mp3/1 f:Other.mp3/1"_qs);
    QAction* find = m_pFrame->Action(App::ID_FIND);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // OnCommand runs the command without the shortcut. The typing that follows goes into the
    // filter field it focuses.
    m_pFrame->OnCommand(App::ID_FIND);
    CFilterField& field = m_pFrame->FilterField();
    EXPECT_FALSE(field.placeholderText().isEmpty());
    QTest::keyClicks(&field, u"song"_qs);
    // Row 2, Other.mp3, does not match "song" and is hidden.
    EXPECT_TRUE(m_pFrame->FileView().isRowHidden(2, QModelIndex()));
    EXPECT_EQ(m_pFrame->focusWidget(), &field);
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_FALSE(m_pFrame->FileView().isRowHidden(2, QModelIndex()));
    // The focus goes back to the rows, where Ctrl+Z undoes the last edit, not the typing.
    EXPECT_EQ(m_pFrame->focusWidget(), &m_pFrame->FileView());

    // Collapse All hides row 1, the file under folder A, and Expand All shows it again.
    m_pFrame->OnCommand(App::ID_COLLAPSE_ALL);
    EXPECT_TRUE(m_pFrame->FileView().isRowHidden(1, QModelIndex()));
    m_pFrame->OnCommand(App::ID_EXPAND_ALL);
    EXPECT_FALSE(m_pFrame->FileView().isRowHidden(1, QModelIndex()));
}
