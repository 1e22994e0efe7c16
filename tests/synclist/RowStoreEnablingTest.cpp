/*
 * One table checks IsCommandEnabled for every command id against the state of a small row list.
 * Some commands are always on, some need any selection, Paste needs a recorded buffer, and
 * Properties, Open Location and Rename depend on whether the current row is a file or a folder.
 * Sync and Create Playlist need any rows, and an unknown id is off.
 */
#include "synclist/CommandIds.h"
#include "synclist/RowStore.h"

#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

TEST(RowStoreEnablingTest, EveryCommandFollowsItsRule) {
    const unsigned always[] = {ID_EDIT_NEWFOLDER, ID_EDIT_ADDFILES,     ID_EDIT_SELECTALL,
                               ID_COLUMNS_CHOOSE, ID_COLUMNS_SIZETOFIT, ID_COLUMNS_RESET};
    const unsigned onSelection[] = {ID_EDIT_REMOVE, ID_EDIT_CUT,      ID_EDIT_COPY,
                                    ID_EDIT_MOVEUP, ID_EDIT_MOVEDOWN, ID_FILE_PLAY};
    const struct {
        const char16_t* rows;
        bool copy; // Copy the selection before asking
        // The current row is the focused row when it is selected, otherwise the first selected
        // row: focus on unselected A with a selected makes a current.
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
        EXPECT_EQ(IsCommandEnabled(store, ID_EDIT_PASTE), c.paste);
        EXPECT_EQ(IsCommandEnabled(store, ID_FILE_PROPERTIES), c.file);
        EXPECT_EQ(IsCommandEnabled(store, ID_FILE_OPENLOCATION), c.file);
        EXPECT_EQ(IsCommandEnabled(store, ID_EDIT_RENAME), c.folder);
        EXPECT_EQ(IsCommandEnabled(store, ID_FILE_SYNC), c.rows_);
        EXPECT_EQ(IsCommandEnabled(store, ID_FILE_CREATEPLAYLIST), c.rows_);
        // 318 stands for an id that matches no command and must never be enabled.
        EXPECT_FALSE(IsCommandEnabled(store, 318));
    }
}

// Paste is on while a Cut is recorded. It goes off after Escape, and off again once the Cut has
// been pasted, because that empties the buffer.
TEST(RowStoreEnablingTest, PasteFollowsTheBuffer) {
    CRowStore store;
    SetRows(store, u"f:a/0* F:B/0"_qs);
    store.CollectSelection(true);
    EXPECT_TRUE(IsCommandEnabled(store, ID_EDIT_PASTE));
    store.Escape();
    EXPECT_FALSE(IsCommandEnabled(store, ID_EDIT_PASTE));
    store.CollectSelection(true);
    store.PasteMoveBuffer(1, false);
    EXPECT_FALSE(IsCommandEnabled(store, ID_EDIT_PASTE)) << "a pasted Cut is over";
}

} // namespace
