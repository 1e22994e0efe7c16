/*
 * A recording observer turns each store notification into a short string that includes the row
 * count the store has at that moment. The tests can then see which notifications an operation
 * sends and in what order, and whether an "about to" call comes before the change. Single-row
 * edits send matching insert, remove, change, image or state calls. Bulk removals, a paste and
 * ReplaceAllRows send a reset pair, and MoveUp or MoveDown send one block move.
 */
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <gtest/gtest.h>

namespace {

// Records every notification with the row count the store has at that moment, so that the
// "about to" calls can be seen to come before the change.
class CRecorder : public CRowStoreObserver {
public:
    explicit CRecorder(const CRowStore& store) : m_store(store) {}

    void OnRowsAboutToBeInserted(int first, int last) override { Add("+?", first, last); }
    void OnRowsInserted(int first, int last) override { Add("+", first, last); }
    void OnRowsAboutToBeRemoved(int first, int last) override { Add("-?", first, last); }
    void OnRowsRemoved(int first, int last) override { Add("-", first, last); }
    void OnRowsAboutToBeMoved(int first, int last, int to) override { Add("m?", first, last, to); }
    void OnRowsMoved(int first, int last, int to) override { Add("m", first, last, to); }
    void OnAboutToReset() override { Add("reset?"); }
    void OnReset() override { Add("reset"); }
    void OnRowsChanged(int first, int last) override { Add("changed", first, last); }
    void OnRowImageChanged(int row) override { Add("image", row, row); }
    void OnRowStatesChanged(int first, int last) override { Add("states", first, last); }
    void OnMoveBufferChanged() override { Add("buffer"); }

    QString Take() {
        const QString all = m_events.join(u' ');
        m_events.clear();
        return all;
    }

private:
    // Events read as name(first-last>to)#count. A negative first leaves out the range, and a
    // negative to leaves out the move destination.
    void Add(const char* what, int first = -1, int last = -1, int to = -1) {
        QString event = QString::fromLatin1(what);
        if (first >= 0) {
            event += u'(' + QString::number(first) + u'-' + QString::number(last);
            if (to >= 0) {
                event += u'>' + QString::number(to);
            }
            event += u')';
        }
        m_events.append(event + u'#' + QString::number(m_store.GetRowCount()));
    }

    // The reference must outlive the recorder; the fixture declares m_store before m_recorder, so
    // the store is built first and destroyed last.
    const CRowStore& m_store;
    QStringList m_events;
};

class RowStoreObserverTest : public ::testing::Test {
protected:
    RowStoreObserverTest() : m_recorder(m_store) {}
    // The observer is registered only for the test body and removed in TearDown, so the store
    // never keeps a pointer to a destroyed recorder.
    void SetUp() override { m_store.AddObserver(&m_recorder); }
    void TearDown() override { m_store.RemoveObserver(&m_recorder); }
    void Rows(const QString& notation) {
        SetRows(m_store, notation);
        // Take discards the events from building the rows, so each check sees only the operation
        // under test.
        m_recorder.Take();
    }
    CRowStore m_store;
    CRecorder m_recorder;
};

TEST_F(RowStoreObserverTest, OneRowChanges) {
    Rows(u"F:A/0 f:a/1 f:b/0"_qs);
    // The "about to" call sees the old count of 3 and the following call sees 4, which shows the
    // order around the insertion.
    m_store.InsertRow(std::make_unique<CFileAssocData>(), true, -1, 1);
    EXPECT_EQ(m_recorder.Take(), u"+?(1-1)#3 +(1-1)#4"_qs);
    m_store.RemoveRow(0);
    EXPECT_EQ(m_recorder.Take(), u"-?(0-0)#4 -(0-0)#3"_qs);
    m_store.SetRowIndent(1, 2);
    m_store.SetRowImage(1, kImageArrow);
    EXPECT_EQ(m_recorder.Take(), u"changed(1-1)#3 image(1-1)#3"_qs);
    // The second SetRowFocused reports the old focus row 0 and the new row 2 as two separate
    // ranges.
    m_store.SetRowFocused(0, true);
    m_store.SetRowFocused(2, true);
    EXPECT_EQ(m_recorder.Take(), u"states(0-0)#3 states(0-0)#3 states(2-2)#3"_qs);
    std::vector<CRowStore::tagROW> more = ParseRows(u"f:c/0 f:d/0"_qs);
    m_store.AppendRows(std::move(more));
    EXPECT_EQ(m_recorder.Take(), u"+?(3-4)#3 +(3-4)#5"_qs);
}

TEST_F(RowStoreObserverTest, ManyRowsChangeWithOneReset) {
    Rows(u"F:A/0* f:a/1* F:B/0 f:b/1* f:c/0"_qs);
    // Removing several selected rows sends one reset pair rather than per-row removals; the count
    // goes from 5 to 2.
    m_store.RemoveSelectedRows();
    EXPECT_EQ(m_recorder.Take(), u"reset?#5 reset#2"_qs);

    Rows(u"F:A/0* f:a/1 F:B/0! f:b/1"_qs);
    m_store.CollectSelection(true);
    // The Cut reports a state change for A and its child at rows 0 to 1, then the buffer change.
    EXPECT_EQ(m_recorder.Take(), u"states(0-1)#4 buffer#4"_qs);
    m_store.PasteMoveBuffer(m_store.GetFocusRow(), false);
    // Pasting into B moves rows without changing the count, sends a reset pair, then reports the
    // emptied buffer.
    EXPECT_EQ(m_recorder.Take(), u"reset?#4 reset#4 buffer#4"_qs);

    m_store.ReplaceAllRows(ParseRows(u"f:x/0"_qs));
    EXPECT_EQ(m_recorder.Take(), u"reset?#4 reset#1"_qs);
}

TEST_F(RowStoreObserverTest, StateChangesOfManyRowsComeAsOneRange) {
    Rows(u"F:A/0 f:a/1 f:b/0"_qs);
    m_store.SelectAll();
    EXPECT_EQ(m_recorder.Take(), u"states(0-2)#3"_qs);
    m_store.ClearRowStates(kRowStatesAll);
    EXPECT_EQ(m_recorder.Take(), u"states(0-2)#3"_qs);
    // Clearing states that are already clear sends nothing.
    m_store.ClearRowStates(kRowStatesAll);
    EXPECT_EQ(m_recorder.Take(), QString()) << "nothing changed";
}

TEST_F(RowStoreObserverTest, MoveUpIsOneBlockMove) {
    Rows(u"F:A/0 f:a/1 F:B/0*! f:b/1"_qs);
    m_store.MoveUp();
    // MoveUp moves B's block at rows 2 to 3 to row 0. MoveDown then reports destination 4, the row
    // count, because the destination is counted in the list before the move.
    EXPECT_EQ(m_recorder.Take(), u"m?(2-3>0)#4 m(2-3>0)#4"_qs);
    m_store.MoveDown();
    EXPECT_EQ(m_recorder.Take(), u"m?(0-1>4)#4 m(0-1>4)#4"_qs);
}

TEST_F(RowStoreObserverTest, RenameAndNewFolder) {
    Rows(u"F:A/0*! f:a/1"_qs);
    m_store.EndLabelEdit(0, u"B"_qs);
    EXPECT_EQ(m_recorder.Take(), u"changed(0-0)#2"_qs);
    m_store.EndLabelEdit(0, u"B"_qs);
    EXPECT_EQ(m_recorder.Take(), QString()) << "its own name again changes nothing";
    m_store.EndLabelEdit(0, u"a/b"_qs);
    EXPECT_EQ(m_recorder.Take(), QString()) << "a refused name changes nothing";
    // A is focused, so the new folder becomes its last child at row 2. The old selection is
    // cleared, the row is inserted and then filled, and its new state is reported.
    m_store.NewFolder();
    EXPECT_EQ(m_recorder.Take(),
              u"states(0-0)#2 +?(2-2)#2 +(2-2)#3 changed(2-2)#3 states(2-2)#3"_qs);
}

TEST_F(RowStoreObserverTest, BufferChangesAreTold) {
    Rows(u"f:a/0* f:b/0"_qs);
    m_store.CollectSelection(false);
    EXPECT_EQ(m_recorder.Take(), u"buffer#2"_qs);
    m_store.Escape();
    EXPECT_EQ(m_recorder.Take(), u"buffer#2"_qs);
    // A second Escape, with the buffer already empty, sends no notification.
    m_store.Escape();
    EXPECT_EQ(m_recorder.Take(), QString());
}

} // namespace
