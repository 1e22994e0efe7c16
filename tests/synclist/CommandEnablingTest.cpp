#include "synclist/CommandEnabling.h"
#include "synclist/RowStore.h"

#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

TEST(RowStoreEnablingTest, EveryCommandFollowsItsRule) {
    const unsigned always[] = {App::ID_NEW_FOLDER,
                               App::ID_ADD_FILES,
                               App::ID_SELECT_ALL,
                               App::ID_CHOOSE_COLUMNS,
                               App::ID_SIZE_ALL_COLUMNS_TO_FIT,
                               App::ID_RESET_COLUMNS_TO_DEFAULT};
    const unsigned onSelection[] = {App::ID_REMOVE,  App::ID_CUT,       App::ID_COPY,
                                    App::ID_MOVE_UP, App::ID_MOVE_DOWN, App::ID_PLAY};
    const struct {
        const char16_t* rows;
        bool copy; // Copy the selection before asking
        bool selection, paste, file, folder, rows_;
    } cases[] = {
        {u"", false, false, false, false, false, false},
        {u"F:A/0 f:a/1", false, false, false, false, false, true},
        {u"F:A/0* f:a/1", false, true, false, false, true, true},
        {u"F:A/0* f:a/1*!", false, true, false, true, false, true},
        {u"F:A/0*! f:a/1*", true, true, true, false, true, true},
        // Focus without selection does not make a current row.
        {u"F:A/0! f:a/1*", false, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.rows).toStdString());
        CRowStore store;
        SetRows(store, QString::fromUtf16(c.rows));
        if (c.copy) {
            store.CollectSelection(false);
        }
        for (unsigned id : always) {
            EXPECT_TRUE(IsCommandEnabled(store, id)) << id;
        }
        for (unsigned id : onSelection) {
            EXPECT_EQ(IsCommandEnabled(store, id), c.selection) << id;
        }
        EXPECT_EQ(IsCommandEnabled(store, App::ID_PASTE), c.paste);
        EXPECT_EQ(IsCommandEnabled(store, App::ID_PROPERTIES), c.file);
        EXPECT_EQ(IsCommandEnabled(store, App::ID_OPEN_FILE_LOCATION), c.file);
        EXPECT_EQ(IsCommandEnabled(store, App::ID_RENAME), c.folder);
        EXPECT_EQ(IsCommandEnabled(store, App::ID_SYNC), c.rows_);
        EXPECT_EQ(IsCommandEnabled(store, App::ID_CREATE_PLAYLIST), c.rows_);
        EXPECT_FALSE(IsCommandEnabled(store, 318));
    }
}

TEST(RowStoreEnablingTest, PasteFollowsTheBuffer) {
    CRowStore store;
    SetRows(store, u"f:a/0* F:B/0"_qs);
    store.CollectSelection(true);
    EXPECT_TRUE(IsCommandEnabled(store, App::ID_PASTE));
    store.Escape();
    EXPECT_FALSE(IsCommandEnabled(store, App::ID_PASTE));
    store.CollectSelection(true);
    store.PasteMoveBuffer(1, false);
    EXPECT_FALSE(IsCommandEnabled(store, App::ID_PASTE)) << "a pasted Cut is over";
}

} // namespace
