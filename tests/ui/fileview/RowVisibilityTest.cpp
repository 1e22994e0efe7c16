// Collapsed folders and the filter: which rows the view hides, how the commands treat the rows
// it hides, and the keys and clicks that collapse and expand.
#include "ui/fileview/RowVisibility.h"

#include "app/CommandIds.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"
#include "ui/fileview/FolderNameDelegate.h"
#include "ui/fileview/RowModel.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The rows the view hides, as "1 2 5".
QString HiddenRows(const CRowVisibility& visibility, int count) {
    QStringList rows;
    for (int row = 0; row < count; ++row) {
        if (visibility.IsHidden(row)) {
            rows << QString::number(row);
        }
    }
    return rows.join(QLatin1Char(' '));
}

void SetTags(CRowStore& store, int row, const QString& title, const QString& artist,
             const QString& album) {
    auto* file = static_cast<CFileAssocData*>(store.GetItem(row));
    file->m_strTitle = title;
    file->m_strArtist = artist;
    file->m_strAlbum = album;
}

} // namespace

TEST(RowVisibility, FoldsCaseAndAccents) {
    EXPECT_EQ(CRowVisibility::Fold(u"Café Ærø ÉCOLE"_qs), u"cafe ærø ecole"_qs);
    // Already decomposed input folds the same.
    EXPECT_EQ(CRowVisibility::Fold(u"Cafe\u0301"_qs), u"cafe"_qs);
    // Full folding, as the sync compares names: one letter may stand for two.
    EXPECT_EQ(CRowVisibility::Fold(u"Straße"_qs), CRowVisibility::Fold(u"STRASSE"_qs));
    EXPECT_EQ(CRowVisibility::Fold(u"ﬃ"_qs), u"ffi"_qs);
}

TEST(RowVisibility, HidesCollapsedContentsAndFilteredRows) {
    struct tagCASE {
        const char* pszName;
        QList<int> arrCollapse;
        QString strFilter;
        int nKeep;
        QString strHidden;
    };
    // Rows: 0 Rock { 1 a, 2 Live { 3 b, 4 c }, 5 d }, 6 Jazz { 7 e }, 8 f
    const QString rows =
        u"F:Rock/0 f:Anna.mp3/1 F:Live/1 f:Bell.mp3/2 f:Cafe.mp3/2 f:Dune.mp3/1 F:Jazz/0 "
        "f:Echo.mp3/1 f:Fall.mp3/0"_qs;
    const tagCASE cases[] = {
        {"nothing", {}, {}, -1, u""_qs},
        {"inner folder", {2}, {}, -1, u"3 4"_qs},
        {"outer folder hides nested", {0, 2}, {}, -1, u"1 2 3 4 5"_qs},
        {"file name, with its folders", {}, u"CAFÉ"_qs, -1, u"1 3 5 6 7 8"_qs},
        {"title artist album", {}, u"blue"_qs, -1, u"0 1 2 3 4 5 8"_qs},
        {"no match", {}, u"zzz"_qs, -1, u"0 1 2 3 4 5 6 7 8"_qs},
        {"filter inside collapsed", {2}, u"cafe"_qs, -1, u"1 3 4 5 6 7 8"_qs},
        {"kept row opens its folders", {0, 2}, {}, 3, u""_qs},
        {"kept row passes the filter", {}, u"zzz"_qs, 5, u"1 2 3 4 6 7 8"_qs},
    };
    for (const tagCASE& test : cases) {
        SCOPED_TRACE(test.pszName);
        CRowStore store;
        SetRows(store, rows);
        SetTags(store, 7, u"Blue in Green"_qs, u"Miles"_qs, u"Kind of Blue"_qs);
        CRowVisibility visibility(store);
        for (const int row : test.arrCollapse) {
            visibility.SetCollapsed(row, true);
        }
        visibility.SetFilter(test.strFilter);
        visibility.Update(test.nKeep);
        EXPECT_EQ(HiddenRows(visibility, store.GetRowCount()), test.strHidden);
    }
}

TEST(RowVisibility, CollapsedStateFollowsTheFolderAndForgetsRemovedOnes) {
    CRowStore store;
    SetRows(store, u"F:A/0 f:a.mp3/1 F:B/0 f:b.mp3/1"_qs);
    CRowVisibility visibility(store);
    visibility.SetCollapsed(2, true);
    // A folder without contents has no arrow and does not collapse.
    EXPECT_FALSE(visibility.HasContents(1));
    ASSERT_TRUE(store.MoveSubtree(2, 0));
    visibility.ForgetLeftItems();
    visibility.Update(-1);
    EXPECT_TRUE(visibility.IsCollapsed(0));
    EXPECT_EQ(HiddenRows(visibility, store.GetRowCount()), u"1"_qs);
    store.SetRowSelected(0, true);
    store.RemoveSelectedRows();
    visibility.ForgetLeftItems();
    visibility.Update(-1);
    EXPECT_FALSE(visibility.IsActive());
    EXPECT_EQ(HiddenRows(visibility, store.GetRowCount()), u""_qs);
}

namespace {

class FileViewRowsTest : public ::testing::Test {
protected:
    FileViewRowsTest()
        : m_view(m_store, {}),
          m_tester(m_view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal) {
        m_view.resize(800, 600);
        m_view.show();
    }

    bool Hidden(int row) { return m_view.isRowHidden(row, QModelIndex()); }
    QString ViewHidden() {
        QStringList rows;
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            if (Hidden(row)) {
                rows << QString::number(row);
            }
        }
        return rows.join(QLatin1Char(' '));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_view.viewport(), static_cast<Qt::Key>(key), modifiers);
    }

    CRecordingBusyHost m_busy;
    CRecordingMessageHost m_messages;
    CRowStore m_store;
    CFileView m_view;
    QAbstractItemModelTester m_tester;
};

} // namespace

TEST_F(FileViewRowsTest, CommandsTakeACollapsedFoldersRowsAlong) {
    SetRows(m_store, u"F:A/0 f:a.mp3/1 f:b.mp3/1 F:B/0 f:c.mp3/1 f:d.mp3/0"_qs);
    m_view.SetFolderCollapsed(0, true);
    EXPECT_EQ(ViewHidden(), u"1 2"_qs);

    // Selecting the collapsed folder selects what it hides: Cut and Paste move it all.
    m_store.SetRowFocused(0, true);
    m_store.SetRowSelected(0, true);
    ASSERT_TRUE(m_view.OnCommand(App::ID_CUT));
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    m_store.SetRowFocused(5, true);
    m_store.SetRowSelected(5, true);
    ASSERT_TRUE(m_view.OnCommand(App::ID_PASTE));
    EXPECT_EQ(PrintRows(m_store).remove(QLatin1Char('*')).remove(QLatin1Char('!')),
              u"F:B/0 f:c.mp3/1 F:A/0 f:a.mp3/1 f:b.mp3/1 f:d.mp3/0"_qs);
    // The folder stays collapsed where it went.
    EXPECT_EQ(ViewHidden(), u"3 4"_qs);

    // Move Up moves the whole subtree; Remove removes the hidden rows with the folder.
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    m_store.SetRowFocused(2, true);
    m_store.SetRowSelected(2, true);
    ASSERT_TRUE(m_view.OnCommand(App::ID_MOVE_UP));
    EXPECT_EQ(PrintRows(m_store).remove(QLatin1Char('*')).remove(QLatin1Char('!')),
              u"F:A/0 f:a.mp3/1 f:b.mp3/1 F:B/0 f:c.mp3/1 f:d.mp3/0"_qs);
    EXPECT_EQ(ViewHidden(), u"1 2"_qs);
    ASSERT_TRUE(m_view.OnCommand(App::ID_REMOVE));
    EXPECT_EQ(PrintRows(m_store).remove(QLatin1Char('*')).remove(QLatin1Char('!')),
              u"F:B/0 f:c.mp3/1 f:d.mp3/0"_qs);
    EXPECT_EQ(ViewHidden(), u""_qs);
}

TEST_F(FileViewRowsTest, FilterHidesUnmatchedRowsAndTheirSelection) {
    SetRows(m_store, u"F:A/0 f:Song.mp3/1 f:Other.mp3/1 F:B/0 f:Tune.mp3/1"_qs);
    m_store.SelectAll();
    m_view.SetFilterText(u"SONG"_qs);
    EXPECT_EQ(ViewHidden(), u"2 3 4"_qs);
    // Hidden rows are no longer selected, so Remove takes only what is shown.
    EXPECT_EQ(PrintRows(m_store), u"F:A/0* f:Song.mp3/1* f:Other.mp3/1 F:B/0 f:Tune.mp3/1"_qs);
    ASSERT_TRUE(m_view.OnCommand(App::ID_SELECT_ALL));
    EXPECT_EQ(m_store.GetSelectedCount(), 2);
    // A file added while filtering is hidden when it does not match; a matching one is shown.
    m_store.SetRowSelected(0, false);
    m_store.SetRowSelected(1, false);
    for (const QString& name : {u"Other song.mp3"_qs, u"Unrelated.mp3"_qs}) {
        auto file = std::make_unique<CFileAssocData>();
        file->m_strName = name;
        m_store.InsertRow(std::move(file), true, -1, -1);
    }
    EXPECT_EQ(ViewHidden(), u"2 3 4 6"_qs);
    m_view.SetFilterText(QString());
    EXPECT_EQ(ViewHidden(), u""_qs);
}

TEST_F(FileViewRowsTest, ClearingTheFilterKeepsTheSelectionAndTheScrollPosition) {
    QStringList notation;
    for (int file = 0; file < 200; ++file) {
        notation << (file % 50 == 0 ? u"f:keep%1.mp3/0"_qs : u"f:song%1.mp3/0"_qs).arg(file);
    }
    SetRows(m_store, notation.join(u' '));
    const auto top = [this] { return m_view.indexAt(QPoint(0, 0)).row(); };
    const auto rowTop = [this](int row) {
        return m_view.visualRect(m_view.model()->index(row, kColumnFileName)).top();
    };

    // Untouched while filtered: the selection, the focus and the top row come back.
    m_store.SetRangeSelected(120, 121, true);
    m_store.SetRowFocused(121, true);
    m_view.scrollTo(m_view.model()->index(110, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(top(), 110);
    m_view.SetFilterText(u"keep"_qs);
    EXPECT_EQ(m_store.GetSelectedCount(), 0);
    m_view.SetFilterText(QString());
    EXPECT_EQ(m_store.GetSelectedCount(), 2);
    EXPECT_TRUE(m_store.IsRowSelected(120) && m_store.IsRowSelected(121));
    EXPECT_EQ(m_store.GetFocusRow(), 121);
    EXPECT_EQ(top(), 110);

    // A row chosen while filtered stays chosen, where it stood in the view.
    m_view.SetFilterText(u"keep"_qs);
    m_store.SetRowSelected(150, true);
    m_store.SetRowFocused(150, true);
    const int before = rowTop(150);
    m_view.SetFilterText(QString());
    EXPECT_EQ(m_store.GetSelectedCount(), 1);
    EXPECT_TRUE(m_store.IsRowSelected(150));
    EXPECT_EQ(rowTop(150), before);
    EXPECT_GT(top(), 100);
}

TEST_F(FileViewRowsTest, KeysAndTheArrowCollapseAndExpand) {
    SetRows(m_store, u"F:A/0! F:B/1 f:a.mp3/2 f:b.mp3/1 f:c.mp3/0"_qs);
    m_view.setFocus();
    Key(Qt::Key_Left);
    EXPECT_EQ(ViewHidden(), u"1 2 3"_qs);
    Key(Qt::Key_Right);
    EXPECT_EQ(ViewHidden(), u""_qs);

    // Collapsing a folder that holds the focus moves the focus to it.
    m_view.SetFolderCollapsed(1, true);
    m_store.SetRowFocused(3, true);
    m_view.SetFolderCollapsed(0, true);
    EXPECT_EQ(m_store.GetFocusRow(), 0);
    Key(Qt::Key_Asterisk);
    EXPECT_EQ(ViewHidden(), u""_qs);

    // Left on a file goes to its folder.
    m_store.SetRowFocused(2, true);
    Key(Qt::Key_Left);
    EXPECT_EQ(m_store.GetFocusRow(), 1);

    // Left on a folder chosen with the mouse closes that folder.
    const QRect folderB = m_view.visualRect(m_view.model()->index(1, kColumnFileName + 2));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, folderB.center());
    EXPECT_EQ(m_store.GetFocusRow(), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(ViewHidden(), u"2"_qs);
    Key(Qt::Key_Right);

    // A click on the arrow toggles the folder and leaves the selection alone.
    m_store.ClearRowStates(kRowStateSelected | kRowStateFocused);
    const QModelIndex name = m_view.model()->index(1, kColumnFileName);
    const QRect cell = m_view.visualRect(name);
    const QRect arrow =
        CFolderNameDelegate::ArrowRect(cell, CFolderNameDelegate::IndentOf(name, cell.width()));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(ViewHidden(), u"2"_qs);
    EXPECT_EQ(m_store.GetSelectedCount(), 0);
    m_view.OnCommand(App::ID_SELECT_ALL);
    m_view.ExpandAll();
    EXPECT_EQ(ViewHidden(), u""_qs);
    m_view.CollapseAll();
    EXPECT_EQ(ViewHidden(), u"1 2 3"_qs);
    EXPECT_EQ(m_view.model()->data(m_view.model()->index(0, 0), CRowModel::ArrowRole).toInt(),
              static_cast<int>(CRowModel::EArrow::Collapsed));
}
