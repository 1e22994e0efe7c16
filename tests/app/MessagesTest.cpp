/*
 * Tests App's message and dialog functions against the recording hosts. The message tests cover
 * filling %n arguments, the answers given with or without a host, and writing to stderr. The
 * dialog tests cover file and folder questions answered from queued answers, and the Sync
 * question, which falls back to the folder question when the host has no Sync dialog of its own.
 */
#include "app/Messages.h"
#include "app/StringTable.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"

#include <gtest/gtest.h>

namespace {

using App::EMessageAnswer;
using App::EMessageButtons;
using App::EMessageIcon;

TEST(MessagesTest, FillsArgumentsInOnePass) {
    struct tagCASE {
        QString strText;
        QStringList arrArgs;
        QString strExpected;
    };
    // Arguments are filled in one pass, so text brought in by an argument, such as "%2", is not
    // replaced again. A marker without an argument, a lone % and %0 stay as written.
    const tagCASE cases[] = {
        {u"'%1' then %2"_qs, {u"%2"_qs, u"x"_qs}, u"'%2' then x"_qs},
        {u"%2 before %1"_qs, {u"a"_qs, u"b"_qs}, u"b before a"_qs},
        {u"%1 and %1"_qs, {u"%1"_qs}, u"%1 and %1"_qs},
        {u"%1 and %2"_qs, {u"a"_qs}, u"a and %2"_qs},
        {u"100% sure, %"_qs, {u"a"_qs}, u"100% sure, %"_qs},
        {u"%0 %1"_qs, {u"a"_qs}, u"%0 a"_qs},
    };
    for (const tagCASE& c : cases) {
        EXPECT_EQ(App::FillArguments(c.strText, c.arrArgs), c.strExpected);
    }
}

TEST(MessagesTest, HookGetsTheFilledTextAndGivesItsAnswers) {
    CRecordingMessageHost host;
    host.m_arrAnswers = {EMessageAnswer::No};
    // The host hands out its queued answers in order.
    EXPECT_EQ(App::ShowMessage(App::IDS_SAVE_CURRENT_LIST, EMessageIcon::Warning,
                               EMessageButtons::YesNoCancel),
              EMessageAnswer::No);
    // The queue is already used up here, yet the Ok box still answers Ok.
    EXPECT_EQ(App::ShowMessage(App::IDS_SYNC_CREATE_DIRECTORY_FAILED, EMessageIcon::Error,
                               EMessageButtons::Ok, {u"/d/%2"_qs, u"No space left on device"_qs}),
              EMessageAnswer::Ok);

    ASSERT_EQ(host.m_arrMessages.size(), 2);
    EXPECT_EQ(host.m_arrMessages[0].nStringId, App::IDS_SAVE_CURRENT_LIST);
    EXPECT_EQ(host.m_arrMessages[0].eIcon, EMessageIcon::Warning);
    EXPECT_EQ(host.m_arrMessages[0].eButtons, EMessageButtons::YesNoCancel);
    // The argument's own "%2" survives in the text, again because of the single pass.
    EXPECT_EQ(host.m_arrMessages[1].strText,
              u"Sync failed. Could not create directory '/d/%2'.\n\nSystem error:\nNo space left "
              u"on device"_qs);
    EXPECT_EQ(host.m_arrMessages[1].eIcon, EMessageIcon::Error);
}

TEST(MessagesTest, WithoutHostGivesTheAnswerOfAClosedBox) {
    // With no host, each box gets the answer of closing it: Ok for Ok, Cancel for Yes/No/Cancel.
    EXPECT_EQ(App::ShowMessage(App::IDS_FAILED_TO_COPY, EMessageIcon::Error, EMessageButtons::Ok),
              EMessageAnswer::Ok);
    EXPECT_EQ(App::ShowMessage(App::IDS_SAVE_CURRENT_LIST, EMessageIcon::Warning,
                               EMessageButtons::YesNoCancel),
              EMessageAnswer::Cancel);
}

TEST(MessagesTest, StderrHostWritesTheTextAndGivesTheDefaultAnswer) {
    App::CStderrMessageHost host;
    // The guard installs the stderr host for this scope.
    const App::CMessageHostGuard guard(&host);
    testing::internal::CaptureStderr();
    const EMessageAnswer answer = App::ShowMessage(App::IDS_FAILED_TO_LOAD, EMessageIcon::Error,
                                                   EMessageButtons::Ok, {u"/x/list.xml"_qs});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load '/x/list.xml'.\n");
    EXPECT_EQ(answer, EMessageAnswer::Ok);
}

TEST(MessagesTest, DialogSeamForwardsAndCountsNoHostAsCancelled) {
    int nFilter = -1;
    EXPECT_TRUE(App::AskOpenFiles(u"All Files (*)"_qs, true).isEmpty());
    EXPECT_TRUE(
        App::AskSaveFile(u"X (*.xml)"_qs, u"SyncList"_qs, u"xml"_qs, true, &nFilter).isEmpty());
    // With no host, the save question returns an empty name and sets the filter index to 0,
    // overwriting the -1.
    EXPECT_EQ(nFilter, 0);
    EXPECT_TRUE(App::AskFolder(u"Where?"_qs).isEmpty());

    CRecordingDialogHost host;
    // Each queue entry answers one dialog of its kind.
    host.m_arrOpenAnswers = {{u"/a.mp3"_qs, u"/b.m3u"_qs}};
    host.m_arrSaveAnswers = {{u"/out.m3u8"_qs, 1}};
    host.m_arrFolderAnswers = {u"/media/player"_qs};
    EXPECT_EQ(App::AskOpenFiles(u"MP3 (*.mp3)"_qs, true),
              (QStringList{u"/a.mp3"_qs, u"/b.m3u"_qs}));
    EXPECT_EQ(
        App::AskSaveFile(u"A (*.m3u);;U (*.m3u8)"_qs, u"Untitled"_qs, u"m3u"_qs, false, &nFilter),
        u"/out.m3u8"_qs);
    EXPECT_EQ(nFilter, 1);
    EXPECT_EQ(App::AskFolder(u"Where?"_qs), u"/media/player"_qs);
    // The queues are used up: the next dialog is cancelled.
    EXPECT_TRUE(
        App::AskSaveFile(u"X (*.xml)"_qs, u"SyncList"_qs, u"xml"_qs, true, &nFilter).isEmpty());
    // The cancelled dialog resets the filter index to 0, even after the answer of 1 above.
    EXPECT_EQ(nFilter, 0);

    // Four requests in order: open, save, folder, save. Index 1 is the first save, and index 2 is
    // the folder question.
    ASSERT_EQ(host.m_arrRequests.size(), 4);
    EXPECT_EQ(host.m_arrRequests[1].strKind, u"save"_qs);
    EXPECT_EQ(host.m_arrRequests[1].strProposedName, u"Untitled"_qs);
    EXPECT_EQ(host.m_arrRequests[1].strDefaultSuffix, u"m3u"_qs);
    EXPECT_FALSE(host.m_arrRequests[1].bConfirmOverwrite);
    EXPECT_EQ(host.m_arrRequests[2].strPrompt, u"Where?"_qs);
}

TEST(MessagesTest, SyncChoiceFallsBackToTheFolderQuestionAndKeepsTheOptions) {
    App::tagSYNC_CHOICE choice;
    choice.strPrompt = u"Where to?\n\nNote: files are overwritten."_qs;
    choice.strDestination = u"/media/old"_qs;
    choice.options.bPortableNames = false;
    // No host: cancelled, the choice untouched.
    EXPECT_FALSE(App::AskSyncChoice(choice));
    EXPECT_EQ(choice.strDestination, u"/media/old"_qs);

    // A host without a Sync dialog of its own asks for the folder with the whole prompt.
    CRecordingDialogHost host;
    // The null second answer makes the later folder question count as cancelled.
    host.m_arrFolderAnswers = {u"/media/player"_qs, QString()};
    ASSERT_TRUE(App::AskSyncChoice(choice));
    EXPECT_EQ(choice.strDestination, u"/media/player"_qs);
    // The folder fallback changes only the destination: the options keep their values.
    EXPECT_FALSE(choice.options.bPortableNames);
    EXPECT_FALSE(choice.options.bCopyAll);
    ASSERT_EQ(host.m_arrRequests.size(), 1);
    EXPECT_EQ(host.m_arrRequests[0].strKind, u"folder"_qs);
    EXPECT_EQ(host.m_arrRequests[0].strPrompt, choice.strPrompt);
    // The folder question cancelled: so is the sync, and the choice stays.
    EXPECT_FALSE(App::AskSyncChoice(choice));
    EXPECT_EQ(choice.strDestination, u"/media/player"_qs);

    // Answers for the sync question give the destination and the options.
    host.m_arrSyncAnswers = {{u"/media/card"_qs, {true, true}}, {QString(), {}}};
    ASSERT_TRUE(App::AskSyncChoice(choice));
    EXPECT_EQ(choice.strDestination, u"/media/card"_qs);
    EXPECT_TRUE(choice.options.bPortableNames);
    EXPECT_TRUE(choice.options.bCopyAll);
    EXPECT_FALSE(App::AskSyncChoice(choice));
    EXPECT_EQ(choice.strDestination, u"/media/card"_qs);
    // Each question shows what was offered.
    ASSERT_EQ(host.m_arrSyncChoices.size(), 4);
    EXPECT_EQ(host.m_arrSyncChoices[0].strDestination, u"/media/old"_qs);
    EXPECT_EQ(host.m_arrRequests.size(), 2);
}

} // namespace
