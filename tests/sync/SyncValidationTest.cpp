#include "sync/SyncValidation.h"
#include "sync/SafeNames.h"
#include "sync/SyncTree.h"

#include "app/BusyState.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

const tagSYNC_OPTIONS kKeptNames{false, false};

class SyncValidationTest : public ::testing::Test {
protected:
    // Sets the rows of `notation`; every file's source is made in the temporary folder, except
    // for files whose name starts with "gone", which do not exist.
    void Rows(const QString& notation) {
        SetRowsWithSources(m_store, notation, m_dir, {},
                           [](const QString& name) -> std::optional<QByteArray> {
                               if (name.startsWith(u"gone"_qs)) {
                                   return std::nullopt;
                               }
                               return "ID3";
                           });
    }
    bool Validate(const tagSYNC_OPTIONS& options = {}) {
        tagSYNC_VIEW view;
        view.fnEnsureRowVisible = [this](int row) {
            m_arrScrolled.append(row);
            EXPECT_FALSE(App::IsBusy()) << "the busy state ends before the row is shown";
            EXPECT_TRUE(m_store.IsRowFocused(row) && m_store.IsRowSelected(row));
        };
        return ShowOutcomeFailure(ValidateSyncList(m_store, view, options));
    }
    // The one message shown, or 0.
    unsigned Message() const {
        EXPECT_LE(m_messages.m_arrMessages.size(), 1);
        return m_messages.m_arrMessages.isEmpty() ? 0 : m_messages.m_arrMessages[0].nStringId;
    }

    CTempDir m_dir;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
    QList<int> m_arrScrolled;
};

TEST_F(SyncValidationTest, FirstProblemInListOrderAndTheRowsItMarks) {
    const struct {
        const char16_t* rows;
        unsigned message; // 0: the list passes
        const char16_t* marked;
        tagSYNC_OPTIONS options = {};
    } cases[] = {
        // File names that differ in ASCII case only, in one folder; in two folders they pass.
        {u"F:A/0 f:x.mp3/1 f:X.MP3/1", 220, u"F:A/0 f:x.mp3/1*! f:X.MP3/1*"},
        {u"F:A/0 f:x.mp3/1 f:X.MP3/1", 220, u"F:A/0 f:x.mp3/1*! f:X.MP3/1*", kKeptNames},
        {u"F:A/0 f:x.mp3/1 F:B/0 f:X.mp3/1", 0, nullptr},
        // Portable names: letter case counts in all of Unicode, and names that are written
        // alike are the same. With names kept as they are, only A to Z and "/" count.
        {u"F:\u00C4rtist/0 F:B/1 F:\u00E4rtist/0", 220,
         u"F:\u00C4rtist/0*! F:B/1 F:\u00E4rtist/0*"},
        {u"F:A/0 f:\u00C4rger.mp3/1 f:\u00E4rger.mp3/1", 220,
         u"F:A/0 f:\u00C4rger.mp3/1*! f:\u00E4rger.mp3/1*"},
        {u"F:A/0 f:a:b.mp3/1 f:a_b.mp3/1", 220, u"F:A/0 f:a:b.mp3/1*! f:a_b.mp3/1*"},
        {u"F:x./0 F:x/0", 220, u"F:x./0*! F:x/0*"},
        {u"F:\u00C4/0 F:\u00E4/0 F:\u00C9t\u00E9/0 F:\u00E9T\u00C9/0", 0, nullptr, kKeptNames},
        {u"F:A/0 f:a:b.mp3/1 f:a_b.mp3/1 f:x./1 f:x/1", 0, nullptr, kKeptNames},
        // One accented letter written precomposed or as a letter and a combining accent is one
        // name wherever the destination ignores the difference, whatever the setting.
        {u"F:Caf\u00E9/0 F:Cafe\u0301/0", 220, u"F:Caf\u00E9/0*! F:Cafe\u0301/0*"},
        {u"F:Caf\u00E9/0 F:Cafe\u0301/0", 220, u"F:Caf\u00E9/0*! F:Cafe\u0301/0*", kKeptNames},
        // A folder and a file of the same name pass.
        {u"F:A/0 f:x/1 F:x/1", 0, nullptr},
        // Top level: two folders of one name fail, also with rows between them; a folder one
        // level down passes.
        {u"F:A/0 F:B/1 F:a/0", 220, u"F:A/0*! F:B/1 F:a/0*"},
        {u"F:A/0 F:a/1", 0, nullptr},
        // Every row that shares a name is marked, the first focused.
        {u"F:A/0 f:x/1 f:y/1 f:X/1 f:x/1", 220, u"F:A/0 f:x/1*! f:y/1 f:X/1* f:x/1*"},
        {u"F:A/0 f:x/1 f:y/1 f:X/1 F:B/0 F:C/0 f:c/1 F:b/0", 220,
         u"F:A/0 f:x/1*! f:y/1 f:X/1* F:B/0* F:C/0 f:c/1 F:b/0*"},
        // Names compare as they are written: "a/b" is "a_b"; kept, ".." is "_..", "." is "_.";
        // portable, both are "_".
        {u"F:a/b/0 F:a_b/0", 220, u"F:a/b/0*! F:a_b/0*", kKeptNames},
        {u"F:R/0 F:../1 F:_../1", 220, u"F:R/0 F:../1*! F:_../1*", kKeptNames},
        {u"F:./0 F:_./0", 220, u"F:./0*! F:_./0*", kKeptNames},
        {u"F:R/0 F:../1 F:./1", 220, u"F:R/0 F:../1*! F:./1*"},
        // A missing source is reported before the row's own duplicate, with every other missing
        // source of the list...
        {u"F:A/0 f:gone.mp3/1 f:gone.mp3/1", 222, u"F:A/0 f:gone.mp3/1*! f:gone.mp3/1*"},
        {u"F:A/0 f:gone.mp3/1 f:x/1 f:x/1 f:gone2/0", 222,
         u"F:A/0 f:gone.mp3/1*! f:x/1 f:x/1 f:gone2/0*"},
        // ...but a row's duplicate comes before a later row's failure.
        {u"F:A/0 f:x/1 f:gone/1 f:x/1", 220, u"F:A/0 f:x/1*! f:gone/1 f:x/1*"},
        {u"f:gone/0", 221, u"f:gone/0*!"},
        // Every earlier selection is cleared; a list that passes has no row selected.
        {u"F:A/0*! f:x/1* F:B/0*", 0, nullptr},
        {u"", 0, nullptr},
    };
    for (const auto& c : cases) {
        const QString rows = QString::fromUtf16(c.rows);
        SCOPED_TRACE(rows.toStdString());
        m_messages.m_arrMessages.clear();
        m_arrScrolled.clear();
        Rows(rows);
        EXPECT_EQ(Validate(c.options), c.message == 0);
        EXPECT_EQ(Message(), c.message);
        if (c.message == 0) {
            EXPECT_EQ(m_store.GetSelectedCount(), 0);
            EXPECT_EQ(m_store.GetFocusRow(), -1);
            EXPECT_TRUE(m_arrScrolled.isEmpty());
            continue;
        }
        EXPECT_EQ(PrintRows(m_store), QString::fromUtf16(c.marked));
        EXPECT_EQ(m_arrScrolled, QList<int>{m_store.GetFocusedRow()});
        ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
        const auto& message = m_messages.m_arrMessages[0];
        EXPECT_EQ(message.eIcon, App::EMessageIcon::Error);
        EXPECT_EQ(message.eButtons, App::EMessageButtons::Ok);
        EXPECT_TRUE(message.strText.startsWith(u"Sync failed. "_qs))
            << message.strText.toStdString();
    }
}

// A row named as a file of the sync's own is refused before anything is written, under either
// name setting, as it would be written: a file named as the temporary file of a copy (a later
// sync would remove it as a leftover), and a top-level folder or file named as the record
// (the two would overwrite each other).
TEST_F(SyncValidationTest, NamesOfTheSyncsOwnFilesAreRefused) {
    const struct {
        const char16_t* rows;
        const char16_t* portable; // the rows marked; nullptr: the list passes
        const char16_t* kept;
        const char16_t* written; // the name the message gives with portable names
    } cases[] = {
        {u"F:A/0 f:.Intro.mp3.corvalen-tmp-Bonus1/1", u"F:A/0 f:.Intro.mp3.corvalen-tmp-Bonus1/1*!",
         u"F:A/0 f:.Intro.mp3.corvalen-tmp-Bonus1/1*!", u".Intro.mp3.corvalen-tmp-Bonus1"},
        {u"f:a.mp3/0 f:.corvalen-sync.json/0", u"f:a.mp3/0 f:.corvalen-sync.json/0*!",
         u"f:a.mp3/0 f:.corvalen-sync.json/0*!", u".corvalen-sync.json"},
        {u"F:.Corvalen-Sync.JSON/0 f:a.mp3/1", u"F:.Corvalen-Sync.JSON/0*! f:a.mp3/1",
         u"F:.Corvalen-Sync.JSON/0*! f:a.mp3/1", u".Corvalen-Sync.JSON"},
        // Named so only once written as a portable name.
        {u"f:.x.corvalen-tmp-abcdef./0", u"f:.x.corvalen-tmp-abcdef./0*!", nullptr,
         u".x.corvalen-tmp-abcdef"},
        // Below the top level the record's name is free; a folder is never taken for a
        // leftover, nor is a name that only looks like one.
        {u"F:A/0 f:.corvalen-sync.json/1", nullptr, nullptr, nullptr},
        {u"F:.x.corvalen-tmp-abcdef/0 f:a.mp3/1", nullptr, nullptr, nullptr},
        {u"f:.x.corvalen-tmp-abcde/0 f:x.corvalen-tmp-abcdef/0 f:.x.corvalen-tmp-abc_ef/0", nullptr,
         nullptr, nullptr},
    };
    for (const bool portable : {true, false}) {
        for (const auto& c : cases) {
            const QString rows = QString::fromUtf16(c.rows);
            SCOPED_TRACE(rows.toStdString() + (portable ? " portable" : " kept"));
            const char16_t* marked = portable ? c.portable : c.kept;
            m_messages.m_arrMessages.clear();
            Rows(rows);
            EXPECT_EQ(Validate({portable, false}), marked == nullptr);
            if (!marked) {
                EXPECT_EQ(Message(), 0u);
                continue;
            }
            EXPECT_EQ(PrintRows(m_store), QString::fromUtf16(marked));
            ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
            EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_SYNC_NAME_OF_THE_SYNC);
            EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
            if (portable) {
                EXPECT_EQ(m_messages.m_arrMessages[0].strText,
                          App::FillArguments(App::LoadString(App::IDS_SYNC_NAME_OF_THE_SYNC),
                                             {QString::fromUtf16(c.written)}));
            }
        }
    }
}

// A row whose file was missing when the list was read fails as a file deleted since; once the
// file is back it passes, as its name and folder are all that a sync needs.
TEST_F(SyncValidationTest, ARowMarkedMissingFailsUntilItsFileIsBack) {
    auto item = std::make_unique<CFileAssocData>();
    ASSERT_FALSE(item->ReadFileInfo(m_dir.FilePath(u"gone.mp3"_qs)));
    ASSERT_TRUE(item->m_bMissing);
    SetRows(m_store, u"F:A/0"_qs);
    m_store.InsertRow(std::move(item), true, -1, -1);
    m_store.SetRowIndent(1, 1);
    EXPECT_FALSE(Validate());
    EXPECT_EQ(Message(), App::IDS_SYNC_SOURCE_GONE);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:gone.mp3/1*!"_qs);

    m_messages.m_arrMessages.clear();
    m_dir.WriteFile(u"gone.mp3"_qs, "ID3");
    EXPECT_TRUE(Validate());
    EXPECT_EQ(Message(), 0u);
}

TEST_F(SyncValidationTest, WrongItemComesFirstOnItsRow) {
    Rows(u"F:A/0 f:x/1 f:x/1 F:B/0"_qs);
    m_store.GetItem(1)->m_nType = 5; // neither folder nor file
    EXPECT_FALSE(Validate());
    EXPECT_EQ(Message(), 146u);
    EXPECT_EQ(m_messages.m_arrMessages[0].eIcon, App::EMessageIcon::Error);
    EXPECT_TRUE(m_store.IsRowFocused(1) && m_store.IsRowSelected(1));
    EXPECT_EQ(m_store.GetSelectedCount(), 1);
    EXPECT_EQ(m_arrScrolled, QList<int>{1});

    // Such a row is never a duplicate of another: the list is checked past it.
    m_messages.m_arrMessages.clear();
    Rows(u"F:A/0 f:x/1 f:x/1 F:B/0"_qs);
    m_store.GetItem(2)->m_nType = 5;
    EXPECT_EQ(FindFirstDuplicates(m_store), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(SyncValidationTest, BusyStatePumpsAndStepsOncePerRow) {
    Rows(u"F:A/0 f:a/1 f:b/1 f:c/1 f:d/1 f:e/1 F:B/0"_qs);
    CRecordingBusyHost busy;
    EXPECT_TRUE(Validate());
    ASSERT_EQ(busy.m_arrBegins.size(), 1);
    EXPECT_TRUE(busy.m_arrBegins[0].bCancellable);
    EXPECT_EQ(busy.m_arrBegins[0].strMessage, App::LoadString(App::IDS_PREPARING));
    EXPECT_EQ(busy.m_arrBegins[0].nRange, -1);
    EXPECT_TRUE(busy.m_arrBegins[0].bIndeterminate);
    EXPECT_EQ(busy.Count(u"pump"_qs), 7);
    EXPECT_EQ(busy.Count(u"step"_qs), 7);
    EXPECT_EQ(busy.m_arrCalls.back(), u"end"_qs);
    EXPECT_FALSE(App::IsBusy());
}

TEST_F(SyncValidationTest, EscapeStopsWithoutMessageAndWithSelectionCleared) {
    for (const int cancelAt : {1, 3, 4}) {
        SCOPED_TRACE(cancelAt);
        // Row 3 has a duplicate, so the fourth pump comes before its message.
        Rows(u"F:A/0* f:a/1*! f:b/1 f:c/1 f:c/1"_qs);
        CRecordingBusyHost busy(cancelAt);
        EXPECT_FALSE(Validate());
        EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
        EXPECT_EQ(busy.Count(u"pump"_qs), cancelAt);
        EXPECT_EQ(busy.Count(u"step"_qs), cancelAt - 1);
        EXPECT_EQ(busy.m_arrCalls.back(), u"end"_qs);
        EXPECT_EQ(m_store.GetSelectedCount(), 0);
        EXPECT_EQ(m_store.GetFocusRow(), -1);
    }
}

TEST_F(SyncValidationTest, ManySiblingsPumpOncePerRow) {
    // 20,000 folders under one parent: one pump per row, not per pair of rows.
    std::vector<CRowStore::tagROW> rows;
    rows.push_back({std::make_unique<CFolderAssocData>(u"Top"_qs), 0, 0, kImageOnDemand});
    for (int i = 0; i < 20000; ++i) {
        rows.push_back(
            {std::make_unique<CFolderAssocData>(QString::number(i)), 1, 0, kImageOnDemand});
    }
    rows.push_back({std::make_unique<CFolderAssocData>(u"0"_qs), 1, 0, kImageOnDemand});
    m_store.ReplaceAllRows(std::move(rows));
    CRecordingBusyHost busy;
    EXPECT_FALSE(Validate());
    EXPECT_EQ(Message(), App::IDS_SYNC_DUPLICATES);
    EXPECT_EQ(busy.Count(u"pump"_qs), 2) << "the first row fails at the second pump";
    EXPECT_TRUE(m_store.IsRowFocused(1));
    EXPECT_TRUE(m_store.IsRowSelected(20001));
}

// Every name written twice is reported at once: the message counts the rows (with the digit
// grouping of the status bar), all of them are selected, the first focused and shown, and the
// failure holds every pair for the command line to name.
TEST_F(SyncValidationTest, EveryDuplicateIsReportedAtOnce) {
    std::vector<CRowStore::tagROW> rows;
    rows.push_back({std::make_unique<CFolderAssocData>(u"Top"_qs), 0, 0, kImageOnDemand});
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 600; ++i) {
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = QString::number(i) + (pass == 0 ? u".mp3"_qs : u".MP3"_qs);
            rows.push_back({std::move(file), 1, 0, kImageOnDemand});
        }
    }
    rows.push_back({std::make_unique<CFolderAssocData>(u"top"_qs), 0, 0, kImageOnDemand});
    m_store.ReplaceAllRows(std::move(rows));
    const tagSYNC_OUTCOME outcome = ValidateSyncList(m_store, {}, {}, ESourceFacts::FromItems);
    EXPECT_EQ(outcome.eStatus, ESyncStatus::Failed);
    EXPECT_EQ(outcome.failure.nStringId, App::IDS_SYNC_DUPLICATES);
    EXPECT_EQ(outcome.failure.arrArgs, QStringList{u"1,202"_qs});
    EXPECT_EQ(outcome.failure.nRow, 0);
    EXPECT_EQ(outcome.failure.nOtherRow, 1201);
    ASSERT_EQ(outcome.failure.arrPairs.size(), 601u);
    EXPECT_EQ(outcome.failure.arrPairs.front(), std::make_pair(0, 1201));
    EXPECT_EQ(outcome.failure.arrPairs[1], std::make_pair(1, 601));
    EXPECT_EQ(outcome.failure.arrPairs.back(), std::make_pair(600, 1200));
    EXPECT_EQ(m_store.GetSelectedCount(), 1202);
    EXPECT_EQ(m_store.GetFocusedRow(), 0);
}

// With missing files to be skipped, the check passes and names them; without, it stops at the
// first. Either way each is marked missing, so that Select Missing Files finds a file that
// disappeared after the list was read.
TEST_F(SyncValidationTest, MissingSourcesAreMarkedAndStopTheSyncUnlessSkipped) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        m_messages.m_arrMessages.clear();
        Rows(u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
        ASSERT_EQ(m_store.GetMissingCount(), 0);
        QFile::remove(m_dir.FilePath(u"a.mp3"_qs));
        QFile::remove(m_dir.FilePath(u"c.mp3"_qs));
        tagSYNC_OPTIONS options;
        options.bSkipMissing = skip;
        const tagSYNC_OUTCOME outcome = ValidateSyncList(m_store, {}, options);
        EXPECT_EQ(outcome.result.arrMissingRows, (std::vector<int>{1, 3}));
        EXPECT_EQ(m_store.GetMissingCount(), 2);
        if (skip) {
            EXPECT_EQ(outcome.eStatus, ESyncStatus::Completed);
            EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1 f:b.mp3/1 f:c.mp3/0"_qs);
        } else {
            EXPECT_EQ(outcome.eStatus, ESyncStatus::Failed);
            EXPECT_EQ(outcome.failure.nStringId, App::IDS_SYNC_SOURCES_GONE);
            EXPECT_EQ(outcome.failure.arrArgs, (QStringList{m_dir.FilePath(u"a.mp3"_qs), u"2"_qs}));
            EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1 f:c.mp3/0*"_qs);
        }
        m_store.ClearRowStates(kRowStatesAll);
        EXPECT_EQ(m_store.SelectMissingFiles(), 1);
        EXPECT_EQ(m_store.GetSelectedCount(), 2);
    }
}

// The comparison exactly as the row-by-row rules state it: for row i, the rows from i+1 to
// the end of its parent's subtree (or of the list), same level, same kind, equal names.
std::vector<int> NaiveFirstDuplicates(const CRowStore& store, const tagSYNC_OPTIONS& options) {
    std::vector<int> result(static_cast<size_t>(store.GetRowCount()), -1);
    for (int i = 0; i < store.GetRowCount(); ++i) {
        const CAssocData* a = store.GetItem(i);
        const int parent = store.GetFolderRow(i, true);
        const int last = parent < 0 ? store.GetRowCount() - 1 : store.GetSubtreeEnd(parent);
        for (int j = i + 1; j <= last; ++j) {
            const CAssocData* b = store.GetItem(j);
            if (store.GetRowIndent(j) != store.GetRowIndent(i) || a->GetKind() != b->GetKind() ||
                !(a->IsFolder() || a->IsFile())) {
                continue;
            }
            if (DestinationNameKey(ItemName(*a), options) ==
                DestinationNameKey(ItemName(*b), options)) {
                result[static_cast<size_t>(i)] = j;
                break;
            }
        }
    }
    return result;
}

TEST_F(SyncValidationTest, FastDuplicateSearchMatchesThePairwiseRules) {
    // Few names, case variants and names that map onto each other, irregular levels (jumps,
    // files with deeper rows after them, rows at level 1 before any folder) and a few items
    // of no known kind.
    const QStringList names = {u"a"_qs,      u"A"_qs,      u"b"_qs,  u"a/b"_qs,
                               u"a_b"_qs,    u"."_qs,      u"_."_qs, u"\u00E4"_qs,
                               u"\u00C4"_qs, u"\u00DF"_qs, u"SS"_qs, u"a:b"_qs};
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<CRowStore::tagROW> rows;
        QString trace; // the rows in the row notation, "?" for an item of no known kind
        int level = static_cast<int>(random() % 2);
        for (int r = 0; r < count; ++r) {
            const QString& name = names[static_cast<qsizetype>(random() % names.size())];
            CRowStore::tagROW row;
            if (random() % 2) {
                row.pItem = std::make_unique<CFolderAssocData>(name);
            } else {
                auto file = std::make_unique<CFileAssocData>();
                file->m_strName = name;
                row.pItem = std::move(file);
            }
            if (random() % 25 == 0) {
                row.pItem->m_nType = 3;
            }
            const bool known = row.pItem->IsFolder() || row.pItem->IsFile();
            trace += (known ? (row.pItem->IsFolder() ? u"F:"_qs : u"f:"_qs) : u"?:"_qs) + name +
                     u'/' + QString::number(level) + u' ';
            row.nLevel = level;
            rows.push_back(std::move(row));
            const int step = static_cast<int>(random() % 6);
            level = step == 0 ? level + 2 : step == 1 ? level + 1 : step == 2 ? level - 1 : level;
            level = step == 3 ? 0 : std::max(level, 0);
        }
        m_store.ReplaceAllRows(std::move(rows));
        SCOPED_TRACE(trace.toStdString());
        for (const tagSYNC_OPTIONS& options : {tagSYNC_OPTIONS{}, kKeptNames}) {
            ASSERT_EQ(FindFirstDuplicates(m_store, options),
                      NaiveFirstDuplicates(m_store, options));
        }

        std::vector<int> parents;
        std::vector<int> ends;
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            parents.push_back(m_store.GetFolderRow(row, true));
            ends.push_back(m_store.GetSubtreeEnd(row));
        }
        ASSERT_EQ(ComputeParentRows(m_store), parents);
        ASSERT_EQ(ComputeSubtreeEnds(m_store), ends);
    }
}

} // namespace
