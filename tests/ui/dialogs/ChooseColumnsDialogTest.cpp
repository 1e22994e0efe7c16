// The Choose Columns dialog over a real view's header: what it opens with, the always-shown
// File name, OK and Cancel, and the column layout commands of the view.
#include "ui/dialogs/ChooseColumnsDialog.h"

#include "app/CommandIds.h"
#include "app/SettingsSection.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"

#include "QtPrinters.h"
#include "RowNotation.h"
#include "ViewLayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

QStringList RowTitles(const QListWidget& list) {
    QStringList titles;
    for (int row = 0; row < list.count(); ++row) {
        titles << list.item(row)->text() +
                      (list.item(row)->checkState() == Qt::Checked ? u" [x]"_qs : u""_qs);
    }
    return titles;
}

int RowOf(const QListWidget& list, const QString& title) {
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text() == title) {
            return row;
        }
    }
    return -1;
}

class ChooseColumnsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { App::CSettingsSection().remove(u"ColumnsOrder"_qs); }
    void TearDown() override { App::CSettingsSection().remove(u"ColumnsOrder"_qs); }

    CRowStore m_store;
};

} // namespace

TEST_F(ChooseColumnsDialogTest, OpensWithTheShownColumnsFirstAndFileNameFixed) {
    CFileView view(m_store, {});
    QHeaderView* header = view.header();
    header->moveSection(header->visualIndex(kColumnArtist), header->visualIndex(kColumnTitle));
    CChooseColumnsDialog dialog(view.Columns());
    QListWidget& list = *dialog.ColumnList();
    EXPECT_EQ(RowTitles(list),
              QStringList({u"File name [x]"_qs, u"Size [x]"_qs, u"Length [x]"_qs, u"Artist [x]"_qs,
                           u"Title [x]"_qs, u"Album [x]"_qs, u"Folder [x]"_qs, u"Date created"_qs,
                           u"Date modified"_qs, u"Date accessed"_qs, u"Track#"_qs, u"Genre"_qs,
                           u"Year"_qs, u"Comment"_qs, u"Bit rate"_qs, u"Sample rate"_qs,
                           u"Channels"_qs, u"Format"_qs}));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_FALSE(dialog.MoveUpButton()->isEnabled());
    EXPECT_TRUE(dialog.MoveDownButton()->isEnabled());
    EXPECT_EQ(dialog.WidthEdit()->text(), u"240"_qs);

    // File name keeps its check mark and is drawn grey; another column's box toggles.
    dialog.show();
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(0)->foreground().color(),
              dialog.palette().color(QPalette::Disabled, QPalette::Text));
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    // A hidden column shows its default width; the last row cannot move down.
    list.setCurrentRow(list.count() - 1);
    EXPECT_EQ(dialog.WidthEdit()->text(), u"70"_qs);
    EXPECT_FALSE(dialog.MoveDownButton()->isEnabled());
}

TEST_F(ChooseColumnsDialogTest, OkPutsTheCheckedColumnsIntoTheViewInTheListsOrder) {
    CFileView view(m_store, {});
    // Wider than the three digits a user may type: kept as it is.
    view.header()->resizeSection(kColumnArtist, 1200);
    CChooseColumnsDialog dialog(view.Columns());
    QListWidget& list = *dialog.ColumnList();

    // Genre checked and moved to the top.
    list.item(RowOf(list, u"Genre"_qs))->setCheckState(Qt::Checked);
    list.setCurrentRow(RowOf(list, u"Genre"_qs));
    while (dialog.MoveUpButton()->isEnabled()) {
        QTest::mouseClick(dialog.MoveUpButton(), Qt::LeftButton);
    }
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);

    // Title typed below its minimum: the field keeps the text until the row is chosen again.
    list.setCurrentRow(RowOf(list, u"Title"_qs));
    dialog.WidthEdit()->clear();
    QTest::keyClicks(dialog.WidthEdit(), u"10"_qs);
    EXPECT_EQ(dialog.WidthEdit()->text(), u"10"_qs);
    list.setCurrentRow(0);
    list.setCurrentRow(RowOf(list, u"Title"_qs));
    EXPECT_EQ(dialog.WidthEdit()->text(), u"60"_qs);
    // Album's field emptied, Size switched off, Folder typed wider.
    list.setCurrentRow(RowOf(list, u"Album"_qs));
    dialog.WidthEdit()->clear();
    list.item(RowOf(list, u"Size"_qs))->setCheckState(Qt::Unchecked);
    list.setCurrentRow(RowOf(list, u"Artist"_qs));
    EXPECT_EQ(dialog.WidthEdit()->text(), u"1200"_qs);
    list.setCurrentRow(RowOf(list, u"Folder"_qs));
    dialog.WidthEdit()->clear();
    QTest::keyClicks(dialog.WidthEdit(), u"4000"_qs);
    EXPECT_EQ(dialog.WidthEdit()->text(), u"400"_qs);

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ViewLayout(view),
              (Layout{{10, 90}, {0, 240}, {6, 80}, {7, 60}, {8, 1200}, {9, 60}, {16, 400}}));
}

TEST_F(ChooseColumnsDialogTest, CancelLeavesTheViewAndTheLayoutIsStillWritten) {
    CFileView view(m_store, {});
    view.header()->resizeSection(kColumnFolder, 250);
    const Layout before = ViewLayout(view);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CChooseColumnsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ColumnList()->item(1)->setCheckState(Qt::Unchecked);
        dialog->reject();
    });
    EXPECT_TRUE(view.OnCommand(App::ID_CHOOSE_COLUMNS));
    EXPECT_EQ(ViewLayout(view), before);
    const QByteArray stored = App::CSettingsSection().value(u"ColumnsOrder"_qs).toByteArray();
    ASSERT_EQ(stored.size(), 56);
    EXPECT_EQ(stored.right(8), QByteArray::fromHex("10000000 fa000000"));
}

TEST_F(ChooseColumnsDialogTest, ResetToDefaultAndSizeAllColumnsToFit) {
    m_store.NewFolder();
    CFileView view(m_store, {});
    QHeaderView* header = view.header();
    header->moveSection(header->visualIndex(kColumnFolder), 0);
    header->resizeSection(kColumnSize, 200);
    EXPECT_TRUE(view.OnCommand(App::ID_RESET_COLUMNS_TO_DEFAULT));
    EXPECT_EQ(ViewLayout(view), kDefaultLayout);

    // Fitted to the rows' texts; columns without text fall back to their minimum width.
    EXPECT_TRUE(view.OnCommand(App::ID_SIZE_ALL_COLUMNS_TO_FIT));
    EXPECT_EQ(header->sectionSize(kColumnSize), 60);
    EXPECT_EQ(header->sectionSize(kColumnFolder), 80);
    EXPECT_GE(header->sectionSize(kColumnFileName), 80);
}

TEST_F(ChooseColumnsDialogTest, SizeAllColumnsToFitMeasuresEveryRowOfALongList) {
    // Many narrow names, then wider ones deep in folders at the end: names with more but
    // narrower characters, and wide characters outside Latin-1.
    QString rows = u"F:A/0 F:B/1 F:C/2"_qs;
    for (int row = 0; row < 2500; ++row) {
        rows += u" f:i%1.mp3/%2"_qs.arg(row).arg(row % 3);
    }
    rows += u" f:iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii.mp3/0 f:WWWWWWWWWWW.mp3/1"_qs;
    rows += u" f:\u65e5\u672c\u8a9e\u306e\u6b4c.mp3/3"_qs;
    SetRows(m_store, rows);
    CFileView view(m_store, {});
    view.Columns().InsertViewColumn(7, kColumnGenre);
    QHeaderView* header = view.header();

    // Every row measured by the view itself, the slow way.
    header->setResizeContentsPrecision(-1);
    const QAbstractItemView& measure = view;
    Layout expected = ViewLayout(view);
    const int halfView = view.viewport()->width() / 2;
    for (auto& [section, width] : expected) {
        header->resizeSection(section,
                              std::max(std::min(measure.sizeHintForColumn(section), halfView),
                                       header->sectionSizeHint(section)));
        width = header->sectionSize(section);
    }
    EXPECT_GT(expected[0].second, 120);
    header->setResizeContentsPrecision(1000);
    EXPECT_TRUE(view.OnCommand(App::ID_RESET_COLUMNS_TO_DEFAULT));
    view.Columns().InsertViewColumn(7, kColumnGenre);
    EXPECT_TRUE(view.OnCommand(App::ID_SIZE_ALL_COLUMNS_TO_FIT));
    EXPECT_EQ(ViewLayout(view), expected);
}

// Every column shown and the view scrolled to the right, then Reset to Default: the header
// is laid out as on a first start, with no hidden column still taking room.
TEST_F(ChooseColumnsDialogTest, ResetToDefaultAfterEveryColumnLooksLikeAFirstStart) {
    SetRows(m_store, u"f:a.mp3/0"_qs);
    const auto geometry = [](CFileView& view) {
        QHeaderView* header = view.header();
        return std::tuple(ViewLayout(view), header->length(), view.horizontalScrollBar()->value(),
                          header->sectionViewportPosition(header->logicalIndex(0)));
    };
    CFileView first(m_store, {});
    first.resize(700, 300);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    const auto expected = geometry(first);

    CFileView view(m_store, {});
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int id = 0; id < kColumnCount; ++id) {
        view.Columns().InsertViewColumn(id, id);
    }
    view.horizontalScrollBar()->setValue(300);
    EXPECT_TRUE(view.OnCommand(App::ID_RESET_COLUMNS_TO_DEFAULT));
    QApplication::processEvents();
    EXPECT_EQ(geometry(view), expected);
}

// No title is cut ("Sample rate" in a column of numbers), and one long comment does not take
// more than half the view.
TEST_F(ChooseColumnsDialogTest, SizeAllColumnsToFitShowsEveryTitleAndKeepsLongTextsToHalfTheView) {
    SetRows(m_store, u"f:a.mp3/0"_qs);
    static_cast<CFileAssocData*>(m_store.GetItem(0))->m_strComment = QString(400, u'W');
    CFileView view(m_store, {});
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.Columns().InsertViewColumn(1, kColumnComment);
    view.Columns().InsertViewColumn(2, kColumnSampleRate);
    EXPECT_TRUE(view.OnCommand(App::ID_SIZE_ALL_COLUMNS_TO_FIT));
    QHeaderView* header = view.header();
    EXPECT_EQ(header->sectionSize(kColumnComment), view.viewport()->width() / 2);
    for (const auto& [section, width] : ViewLayout(view)) {
        EXPECT_GE(width, header->sectionSizeHint(section)) << section;
    }
}

TEST_F(ChooseColumnsDialogTest, HeaderMenuHoldsTheLayoutCommands) {
    CFileView view(m_store, {});
    view.header()->resizeSection(kColumnSize, 200);
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* item : menu->actions()) {
            texts << (item->isSeparator() ? u"-"_qs : item->text());
        }
        // Reset to Default, the last item.
        menu->actions().last()->trigger();
        menu->close();
    });
    emit view.header()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(texts, QStringList({u"Size All Columns to Fit"_qs, u"-"_qs, u"Choose Columns..."_qs,
                                  u"&Reset to Default"_qs}));
    EXPECT_EQ(ViewLayout(view), kDefaultLayout);
}
