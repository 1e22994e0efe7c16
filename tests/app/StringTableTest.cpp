/*
 * Checks the application's string table through App::LoadString, App::CommandPrompt and
 * App::CommandTooltip. Known ids must give their exact English text, with the %1 and %2
 * placeholders and the line breaks kept. Ids without an entry give empty text. A command entry
 * splits into a prompt and a tooltip.
 */
#include "app/StringTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTableTest, TextsStandAsWritten) {
    // Each case pairs an id with its expected text. The texts are compared as whole strings, so a
    // changed space, escape or placeholder fails the case.
    struct tagCASE {
        unsigned nId;
        QString strText;
    };
    const tagCASE cases[] = {
        {App::IDR_MAINFRAME, u"Corvalen"_qs},
        {App::IDS_INVALID_NAME,
         u"A file name can't contain any of the following characters:\n\\ / : * ? \" < > |"_qs},
        {App::IDS_NAME_EXISTS, u"A folder or file named '%1' already exists here. Type another "
                               u"name."_qs},
        {App::IDS_CANNOT_PASTE_IN_CUT, u"Items cannot be pasted into the items being cut."_qs},
        {App::IDS_FAILED_TO_READ, u"Could not read '%1'."_qs},
        {App::IDS_PLAY_FAILED,
         u"Could not write the playlist or play the file. Make sure a media player or "
         u"another suitable application is installed."_qs},
        {App::IDS_SYNC_COPY_FAILED,
         u"Sync failed. Could not copy file '%1'.\n\nSystem error:\n%2"_qs},
        {App::IDS_WRITE_FILE_FAILED, u"Could not write the file '%1'.\n\n%2"_qs},
        {App::IDS_READY, u"Ready"_qs},
        {App::ID_INDICATOR_CANCEL, u"Press Esc to cancel"_qs},
        {App::ID_INDICATOR_PROGRESS, u" "_qs},
    };
    for (const tagCASE& c : cases) {
        // Streaming the id into the failure message shows which entry differs when the table is
        // checked in a loop.
        EXPECT_EQ(App::LoadString(c.nId), c.strText) << c.nId;
    }
}

TEST(StringTableTest, UnknownNumbersGiveEmptyText) {
    // The ids cover zero, numbers around the known ones, and values past the 16-bit range.
    // ID_SELECT_ALL is a real command id that has no entry in the table.
    for (unsigned nId : {0u, 127u, 318u, 30000u, App::ID_SELECT_ALL, 65535u, 4000000000u}) {
        EXPECT_TRUE(App::LoadString(nId).isEmpty()) << nId;
    }
}

TEST(StringTableTest, SplitsCommandEntriesIntoPromptAndTooltip) {
    EXPECT_EQ(App::CommandPrompt(App::ID_TERM_OF_USE), u"Show the program's terms of use"_qs);
    EXPECT_EQ(App::CommandTooltip(App::ID_TERM_OF_USE), u"Terms of Use"_qs);
    EXPECT_EQ(App::CommandPrompt(App::ID_PASTE), u"Insert the cut or copied items"_qs);
    EXPECT_EQ(App::CommandTooltip(App::ID_PASTE), u"Paste (Ctrl+V)"_qs);
    EXPECT_EQ(App::CommandTooltip(App::ID_CREATE_ARTIST_FOLDER), u"Create Artist Folder"_qs);
    // IDS_READY has no tooltip part, so the whole text becomes the prompt and the tooltip stays
    // empty.
    EXPECT_EQ(App::CommandPrompt(App::IDS_READY), u"Ready"_qs);
    EXPECT_TRUE(App::CommandTooltip(App::IDS_READY).isEmpty());
    EXPECT_TRUE(App::CommandPrompt(App::ID_SELECT_ALL).isEmpty());
    EXPECT_TRUE(App::CommandTooltip(App::ID_SELECT_ALL).isEmpty());
}

} // namespace
