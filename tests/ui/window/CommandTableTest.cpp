// The one table of the commands: every row complete, and the menus and the toolbar listing only
// commands that it describes.
#include "ui/window/CommandTable.h"

#include "app/CommandIds.h"
#include "ui/window/MenuLayout.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <vector>

namespace {

TEST(CommandTableTest, EveryCommandHasATextAnEnablingRuleAndAHandler) {
    std::set<unsigned> ids;
    std::map<QKeySequence, unsigned> keys;
    std::set<int> menuImages;
    for (const Ui::tagCOMMAND& command : Ui::CCommandTable::Commands()) {
        SCOPED_TRACE(command.nId);
        EXPECT_TRUE(ids.insert(command.nId).second) << "the id of two rows";
        EXPECT_EQ(Ui::CCommandTable::Find(command.nId), &command);
        ASSERT_NE(command.pszText, nullptr);
        // The menus show the shortcuts of the actions; a text names none.
        for (const QString& text : {Ui::CommandText(command), Ui::ContextMenuText(command)}) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.contains(u'\t')) << text.toStdString();
        }
        EXPECT_NE(command.fnRowsRule == nullptr, command.fnWindowRule == nullptr)
            << "one enabling rule";
        EXPECT_NE(command.fnView == nullptr, command.fnWindow == nullptr) << "one handler";
        // The view runs its commands also without a window, by the rule on the rows.
        if (command.fnView) {
            EXPECT_NE(command.fnRowsRule, nullptr);
        }
        for (const QKeySequence& key : Ui::CommandShortcuts(command)) {
            const auto [found, added] = keys.emplace(key, command.nId);
            EXPECT_TRUE(added) << key.toString().toStdString() << " also of " << found->second;
        }
        if (command.nMenuImage >= 0) {
            EXPECT_TRUE(command.eIcon.has_value()) << "a menu image without an icon";
            EXPECT_TRUE(menuImages.insert(command.nMenuImage).second) << command.nMenuImage;
        }
    }
    // The menu image table has no gaps.
    ASSERT_FALSE(menuImages.empty());
    EXPECT_EQ(*menuImages.begin(), 0);
    EXPECT_EQ(*menuImages.rbegin(), static_cast<int>(menuImages.size()) - 1);
    EXPECT_EQ(Ui::CCommandTable::Find(App::ID_FILE_RECENT_FIRST), nullptr);
}

TEST(CommandTableTest, MenusAndToolbarListOnlyDescribedCommands) {
    std::vector<std::span<const unsigned>> lists{Ui::kAddFilesMenu, Ui::kToolBar,
                                                 Ui::kRowsContextMenu, Ui::kHeaderMenu};
    for (const Ui::tagMENU_BAR_POPUP& popup : Ui::kMenuBar) {
        lists.push_back(popup.arrIds);
    }
    for (const std::span<const unsigned> list : lists) {
        for (const unsigned id : list) {
            EXPECT_TRUE(id == Ui::kSeparator || id == Ui::kRecentSubmenu ||
                        Ui::CCommandTable::Find(id))
                << id;
        }
    }
    // The toolbar shows every button's icon.
    for (const unsigned id : Ui::kToolBar) {
        if (id != Ui::kSeparator) {
            EXPECT_TRUE(Ui::CCommandTable::Find(id)->eIcon.has_value()) << id;
        }
    }
}

// Where a context menu gives a command another mnemonic than the menu bar.
TEST(CommandTableTest, ContextMenusCanReadDifferently) {
    const Ui::tagCOMMAND& properties = *Ui::CCommandTable::Find(App::ID_PROPERTIES);
    EXPECT_EQ(Ui::CommandText(properties), u"&Properties"_qs);
    EXPECT_EQ(Ui::ContextMenuText(properties), u"Propert&ies"_qs);
    const Ui::tagCOMMAND& columns = *Ui::CCommandTable::Find(App::ID_CHOOSE_COLUMNS);
    EXPECT_EQ(Ui::CommandText(columns), u"C&hoose Columns..."_qs);
    EXPECT_EQ(Ui::ContextMenuText(columns), u"Choose Columns..."_qs);
    const Ui::tagCOMMAND& moveDown = *Ui::CCommandTable::Find(App::ID_MOVE_DOWN);
    EXPECT_EQ(Ui::ContextMenuText(moveDown), u"Move &Down"_qs);
}

} // namespace
