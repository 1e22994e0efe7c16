// The look of the popup menus: the grey copy of an icon, the item geometry measured once per
// command id, and the choice between icon, grey icon and check mark.
#include "ui/window/MenuStyle.h"

#include "app/CommandIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool IsNeutral(const QColor& colour) {
    return colour.red() == colour.green() && colour.green() == colour.blue();
}

QAction* AddCommand(QMenu& menu, const QString& text, unsigned id) {
    QAction* action = menu.addAction(text);
    action->setData(id);
    return action;
}

// The 16 by 16 box beside `action` where its icon or check mark is drawn, as shown.
QImage IconBox(QMenu& menu, QAction* action) {
    const QRect item = menu.actionGeometry(action);
    const QImage shot = menu.grab().toImage();
    return shot.copy(item.left() + 3, item.top() + (item.height() - 16) / 2, 16, 16);
}

int CountColoured(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += IsNeutral(image.pixelColor(x, y)) ? 0 : 1;
        }
    }
    return count;
}

class MenuStyleTest : public ::testing::Test {
protected:
    void Show(QMenu& menu) {
        menu.setStyle(&m_style);
        menu.popup(QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }

    Ui::CMenuStyle m_style;
};

} // namespace

TEST(MakeGrayBitmapTest, WeighsGreenRedBlueAndCutsTowardZero) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(100, 200, 50, 255)); // 153.5
    image.setPixel(1, 0, qRgba(0, 110, 10, 40));    // 65.999... in double precision
    image.setPixel(2, 0, qRgba(255, 255, 255, 0));
    image.setPixel(3, 0, qRgba(0, 17, 255, 128)); // 38.08
    const QImage gray = Ui::MakeGrayBitmap(image);
    ASSERT_EQ(gray.size(), image.size());
    EXPECT_EQ(gray.pixel(0, 0), qRgba(153, 153, 153, 255));
    EXPECT_EQ(gray.pixel(1, 0), qRgba(65, 65, 65, 40));
    EXPECT_EQ(gray.pixel(2, 0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(gray.pixel(3, 0), qRgba(38, 38, 38, 128));
    // The source is left alone; an image without alpha comes back opaque; no image, no copy.
    EXPECT_EQ(image.pixel(0, 0), qRgba(100, 200, 50, 255));
    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(10, 20, 30));
    EXPECT_EQ(Ui::MakeGrayBitmap(opaque).pixel(0, 0), qRgba(18, 18, 18, 255));
    EXPECT_TRUE(Ui::MakeGrayBitmap(QImage()).isNull());
}

TEST(MenuImageTableTest, CommandsInTheirRows) {
    const unsigned table[] = {
        App::ID_FILE_NEW,   App::ID_FILE_OPEN, App::ID_FILE_SAVE_AS, App::ID_CREATE_PLAYLIST,
        App::ID_PROPERTIES, App::ID_REMOVE,    App::ID_CUT,          App::ID_COPY,
        App::ID_PASTE,      App::ID_MOVE_UP,   App::ID_MOVE_DOWN,    App::ID_PLAY,
        App::ID_FILE_SAVE,  App::ID_EDIT_UNDO, App::ID_EDIT_REDO,    App::ID_ADD_FOLDER};
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(Ui::CMenuStyle::MenuImageIndex(table[row]), row);
    }
    EXPECT_EQ(Ui::CMenuStyle::MenuImageIndex(App::ID_NEW_FOLDER), -1);
    EXPECT_EQ(Ui::CMenuStyle::MenuImageIndex(App::ID_SYNC), -1);
}

TEST_F(MenuStyleTest, ItemsAreMeasuredOncePerCommand) {
    QMenu first;
    QAction* cut = AddCommand(first, u"Cu&t"_qs, App::ID_CUT);
    cut->setShortcut(QKeySequence(u"Ctrl+X"_qs));
    QAction* separator = first.addSeparator();
    AddCommand(first, u"&Copy"_qs, App::ID_COPY);
    Show(first);
    const QFontMetrics metrics(first.font());
    EXPECT_EQ(first.actionGeometry(separator).height(), Ui::CMenuStyle::kSeparatorHeight);
    EXPECT_EQ(first.actionGeometry(cut).height(), metrics.height() + 6);
    const int measured = m_style.MeasuredCount();
    EXPECT_EQ(measured, 3);

    // The same command with a longer text in another menu keeps the size measured first.
    QMenu second;
    QAction* longer =
        AddCommand(second, u"Cut the selected rows out of the list\tCtrl+X"_qs, App::ID_CUT);
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.font = second.font();
    option.text = longer->text();
    const QSize size = m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), &second);
    option.text = cut->text() + u"\tCtrl+X"_qs;
    EXPECT_EQ(size, m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), &first));
    EXPECT_LT(size.width(), metrics.horizontalAdvance(longer->text().section(u'\t', 0, 0)));
    EXPECT_EQ(m_style.MeasuredCount(), measured);
    // An item without a command id is measured by its text.
    QAction* plain = second.addAction(u"Plain"_qs);
    option.text = plain->text();
    EXPECT_EQ(m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), &second),
              QSize(metrics.horizontalAdvance(u"Plain"_qs) + Ui::CMenuStyle::kExtraWidth,
                    metrics.height() + 6));
}

TEST_F(MenuStyleTest, AnItemIsAsWideAsItsWholeTextMeasured) {
    // The text with the tab expanded to the next stop of eight average characters, the
    // accelerator after it, and the room of the check area, gutter and margins.
    QMenu menu;
    QAction* open = AddCommand(menu, u"&Open...\tCtrl+O"_qs, App::ID_FILE_OPEN);
    Show(menu);
    const QFontMetrics metrics(menu.font());
    const int label =
        metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, u"&Open..."_qs)
            .width();
    const int tabStop = 8 * metrics.averageCharWidth();
    EXPECT_EQ(menu.actionGeometry(open).width(), (label / tabStop + 1) * tabStop +
                                                     metrics.horizontalAdvance(u"Ctrl+O"_qs) +
                                                     Ui::CMenuStyle::kExtraWidth);
}

TEST_F(MenuStyleTest, ComboBoxListsKeepTheStylesOwnLook) {
    QComboBox combo;
    combo.setStyle(&m_style);
    combo.addItems({u"One"_qs, u"Two"_qs});
    combo.show();
    combo.showPopup();
    ASSERT_TRUE(combo.view()->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(combo.view()->window()));
    combo.view()->window()->grab();
    EXPECT_EQ(m_style.MeasuredCount(), 0);
    combo.hidePopup();
}

TEST_F(MenuStyleTest, TheLongestItemIsShownWhole) {
    QMenu menu;
    const QString longest = u"Size All Columns to Fit"_qs;
    QAction* item = AddCommand(menu, longest, App::ID_SIZE_ALL_COLUMNS_TO_FIT);
    AddCommand(menu, u"&Reset to Default"_qs, App::ID_RESET_COLUMNS_TO_DEFAULT);
    Show(menu);
    const QRect rect = menu.actionGeometry(item);
    // The text rectangle runs from 32 pixels into the item to 17 before its right edge.
    EXPECT_GE(rect.width() - 32 - 17, QFontMetrics(menu.font()).horizontalAdvance(longest));
}

TEST_F(MenuStyleTest, DisabledCommandsShowTheGreyIconCheckedItemsTheCheckMark) {
    QMenu menu;
    QAction* remove = AddCommand(menu, u"&Remove"_qs, App::ID_REMOVE);
    QAction* disabled = AddCommand(menu, u"Remove &again"_qs, App::ID_REMOVE);
    disabled->setEnabled(false);
    QAction* checked = AddCommand(menu, u"&Checked"_qs, App::ID_REMOVE);
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction* none = AddCommand(menu, u"&New Folder"_qs, App::ID_NEW_FOLDER);
    Show(menu);
    const QImage background = IconBox(menu, none);
    ASSERT_TRUE(IsNeutral(background.pixelColor(0, 0)));
    EXPECT_EQ(CountColoured(background), 0);
    // The red cross, its grey copy, and a check mark in the text colour instead of the cross.
    EXPECT_GT(CountColoured(IconBox(menu, remove)), 20);
    const QImage grey = IconBox(menu, disabled);
    EXPECT_EQ(CountColoured(grey), 0);
    EXPECT_NE(grey, background);
    const QImage check = IconBox(menu, checked);
    EXPECT_EQ(CountColoured(check), 0);
    EXPECT_NE(check, background);
    EXPECT_NE(check, grey);
}
