// Moving rows by dragging them: the drag with the mouse, the drop placement rules (before a row,
// into a folder), folders moved with their contents, and the drag picture.
#include "ui/fileview/DragPicture.h"
#include "ui/fileview/FileView.h"

#include "app/StringTable.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The file view with a scripted drag loop: the offscreen platform ends a drag at once, so the
// drag's way over the rows comes from the test while the drag runs, as the platform's drag
// loop would send it.
class CScriptedDragView : public CFileView {
public:
    using CFileView::CFileView;

    std::function<void(const QDrag&)> m_fnDragLoop;

protected:
    void RunDrag(QDrag& drag) override {
        if (m_fnDragLoop) {
            m_fnDragLoop(drag);
        }
        drag.deleteLater();
    }
};

class FileViewDragTest : public ::testing::Test {
protected:
    FileViewDragTest() {
        m_pView = new CScriptedDragView(m_store, {}, &m_window);
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_pView);
        m_window.resize(700, 400);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    QRect RowRect(int row) const {
        return m_pView->visualRect(m_pView->model()->index(row, kColumnTitle));
    }
    // A point in the title column of `row`, `dy` pixels below its top.
    QPoint RowPoint(int row, int dy) const {
        const QRect rect = RowRect(row);
        return QPoint(rect.left() + 40, rect.top() + dy);
    }

    void Select(std::initializer_list<int> rows) {
        for (const int row : rows) {
            m_store.SetRowSelected(row, true);
        }
    }

    // Presses the left button at `from` and moves the mouse, as a user starts dragging rows;
    // while the drag runs, `dragLoop` moves it over the rows (DragOver) and drops it (DropAt)
    // or not.
    void DragRows(const QPoint& from, const std::function<void(const QMimeData*)>& dragLoop) {
        bool started = false;
        m_pView->m_fnDragLoop = [&](const QDrag& drag) {
            started = true;
            EXPECT_EQ(drag.pixmap().deviceIndependentSize(), QSizeF(96, 96));
            EXPECT_EQ(drag.pixmap().devicePixelRatio(), m_pView->devicePixelRatioF());
            dragLoop(drag.mimeData());
        };
        QWidget* viewport = m_pView->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 4));
        QTest::mouseRelease(&m_window, Qt::LeftButton);
        m_pView->m_fnDragLoop = nullptr;
        EXPECT_TRUE(started) << "no drag started";
    }

    // The mouse of a running drag over the viewport at `pos`: whether the view takes it.
    bool DragOver(const QMimeData* mime, const QPoint& pos) {
        QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(m_pView->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(m_pView->viewport(), &move);
        return enter.isAccepted() && move.isAccepted();
    }

    bool DropAt(const QMimeData* mime, const QPoint& pos) {
        QDropEvent drop(pos, Qt::MoveAction, mime, Qt::NoButton, {});
        QApplication::sendEvent(m_pView->viewport(), &drop);
        return drop.isAccepted();
    }

    QWidget* InsertionLine() const {
        return m_pView->viewport()->findChild<QWidget*>(u"insertionLine"_qs);
    }
    bool LineShown() const { return InsertionLine() && InsertionLine()->isVisible(); }
    // Whether `row` is drawn with the frame of a drop target: the selection colour at its top
    // edge, in the middle of the viewport's width.
    bool HighlightedForDrop(int row) const {
        const QImage image = m_pView->viewport()->grab().toImage();
        const QRect rect = RowRect(row);
        return image.pixelColor(m_pView->viewport()->width() / 2, rect.top() + 1) ==
               m_pView->palette().color(QPalette::Highlight);
    }

    CRowStore m_store;
    CRecordingBusyHost m_busy;
    CRecordingMessageHost m_messages;
    QWidget m_window;
    CScriptedDragView* m_pView;
};

} // namespace

TEST_F(FileViewDragTest, DraggingFilesFromTwoFoldersPutsThemIntoAThird) {
    SetRows(m_store, u"F:A/0 f:a1/1 F:B/0 f:b1/1 F:C/0 f:c1/1 F:D/1 f:d1/2 f:d2/2 f:top/0"_qs);
    Select({1, 3});
    DragRows(RowPoint(1, 3), [&](const QMimeData* mime) {
        // A drag of rows, not of files.
        EXPECT_FALSE(mime->hasUrls());
        EXPECT_EQ(PrintRows(m_store).count(u'*'), 2);
        // Over the lower half of d1 the line stands after d1, in the rows' text colour.
        ASSERT_TRUE(DragOver(mime, RowPoint(7, RowRect(7).height() - 2)));
        ASSERT_TRUE(InsertionLine());
        EXPECT_TRUE(InsertionLine()->isVisible());
        EXPECT_NEAR(InsertionLine()->geometry().center().y(), RowRect(8).top(), 1);
        EXPECT_EQ(InsertionLine()->grab().toImage().pixelColor(5, 0),
                  m_pView->palette().color(QPalette::Text));
        // Released in the upper half of d2, inside folder D at level 2: the files go before
        // d2, once the drag is over.
        ASSERT_TRUE(DragOver(mime, RowPoint(8, 2)));
        EXPECT_TRUE(DropAt(mime, RowPoint(8, 2)));
        EXPECT_FALSE(InsertionLine()->isVisible());
        EXPECT_EQ(m_busy.Count(u"begin"_qs), 0);
    });
    EXPECT_EQ(PrintRows(m_store),
              u"F:A/0 F:B/0 F:C/0 f:c1/1 F:D/1 f:d1/2 f:a1/2* f:b1/2* f:d2/2 f:top/0"_qs);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    ASSERT_EQ(m_busy.m_arrBegins.size(), 1);
    EXPECT_EQ(m_busy.m_arrBegins[0].strMessage, App::LoadString(App::IDS_PLEASE_WAIT));
    EXPECT_FALSE(m_busy.m_arrBegins[0].bCancellable);
    EXPECT_EQ(m_busy.Count(u"end"_qs), 1);

    // A drag that ends without a drop (Escape, or a release outside the view) moves nothing;
    // the press only gave the pressed row the focus.
    DragRows(RowPoint(6, 3), [&](const QMimeData* mime) {
        ASSERT_TRUE(DragOver(mime, RowPoint(0, 2)));
        QDragLeaveEvent leave;
        QApplication::sendEvent(m_pView->viewport(), &leave);
        EXPECT_FALSE(InsertionLine()->isVisible());
    });
    EXPECT_EQ(PrintRows(m_store),
              u"F:A/0 F:B/0 F:C/0 f:c1/1 F:D/1 f:d1/2 f:a1/2*! f:b1/2* f:d2/2 f:top/0"_qs);
}

TEST_F(FileViewDragTest, DropRowFollowsTheMiddleOfTheRow) {
    SetRows(m_store, u"F:A/0 f:a1/1 f:a2/1 f:top/0"_qs);
    const int height = RowRect(1).height();
    ASSERT_GT(height, 4);
    const int middle = height / 2;
    const struct {
        QPoint ptAt;
        int nDropRow;
        int nLineRow;
    } cases[] = {
        {RowPoint(1, 0), 1, 1},
        {RowPoint(1, middle - 1), 1, 1},
        // The exact middle: the line shows after the row, the drop goes before it.
        {RowPoint(1, middle), 1, 2},
        {RowPoint(1, middle + 1), 2, 2},
        {RowPoint(1, height - 1), 2, 2},
        // Below the last row: the end of the list.
        {QPoint(40, m_pView->viewport()->height() - 2), 4, 4},
    };
    // The same with the file name column hidden by a stored layout that leaves it out.
    for (const bool hidden : {false, true}) {
        m_pView->header()->setSectionHidden(kColumnFileName, hidden);
        for (const auto& c : cases) {
            EXPECT_EQ(m_pView->DropRowAt(c.ptAt), c.nDropRow) << c.ptAt.y() << " " << hidden;
            EXPECT_EQ(m_pView->InsertionLineRowAt(c.ptAt), c.nLineRow)
                << c.ptAt.y() << " " << hidden;
        }
    }
    m_pView->header()->setSectionHidden(kColumnFileName, false);
    SetRows(m_store, QString());
    EXPECT_EQ(m_pView->DropRowAt(QPoint(40, 5)), -1);

    // Rows dragged from another view, or from another running copy, are not taken.
    SetRows(m_store, u"f:a/0* f:b/0"_qs);
    QMimeData foreign;
    foreign.setData(u"application/x-corvalen-rows"_qs, "1:2");
    EXPECT_FALSE(DragOver(&foreign, RowPoint(1, 2)));
    EXPECT_FALSE(DropAt(&foreign, RowPoint(1, RowRect(1).height() - 2)));
    EXPECT_EQ(PrintRows(m_store), u"f:a/0* f:b/0"_qs);
}

TEST_F(FileViewDragTest, DropAtTheEndAndOntoItsOwnPlace) {
    SetRows(m_store, u"F:A/0 f:a1/1 f:a2/1 f:top/0"_qs);
    Select({1, 2});
    m_pView->DropSelectedRows(4, false);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:top/0 f:a1/0* f:a2/0*"_qs);

    SetRows(m_store, u"F:A/0 f:a1/1*! f:a2/1"_qs);
    m_pView->DropSelectedRows(1, false);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a1/1* f:a2/1"_qs);
}

TEST_F(FileViewDragTest, AFolderDroppedOnTheMiddleOfAFolderGoesIntoItAsOneStep) {
    QUndoStack undo;
    m_pView->SetUndoStack(&undo);
    const QString rows = u"F:A/0 F:Sub/1 f:s1/2 f:a1/1 F:B/0 f:b1/1 f:top/0"_qs;
    SetRows(m_store, rows);
    Select({0});
    const int height = RowRect(4).height();
    ASSERT_GE(height, 8);
    DragRows(RowPoint(0, 3), [&](const QMimeData* mime) {
        // Near B's upper and lower edges the line stands before or after B, as between files.
        ASSERT_TRUE(DragOver(mime, RowPoint(4, 0)));
        EXPECT_TRUE(LineShown());
        EXPECT_NEAR(InsertionLine()->geometry().center().y(), RowRect(4).top(), 1);
        EXPECT_FALSE(HighlightedForDrop(4));
        ASSERT_TRUE(DragOver(mime, RowPoint(4, height - 1)));
        EXPECT_NEAR(InsertionLine()->geometry().center().y(), RowRect(5).top(), 1);
        // Over the middle of B's row: B is highlighted, no line.
        ASSERT_TRUE(DragOver(mime, RowPoint(4, height / 2)));
        EXPECT_FALSE(LineShown());
        EXPECT_TRUE(HighlightedForDrop(4));
        EXPECT_TRUE(DropAt(mime, RowPoint(4, height / 2)));
        EXPECT_FALSE(HighlightedForDrop(4));
    });
    EXPECT_EQ(PrintRows(m_store), u"F:B/0 F:A/1* F:Sub/2* f:s1/3* f:a1/2* f:b1/1 f:top/0"_qs);
    EXPECT_TRUE(m_messages.m_arrMessages.isEmpty());
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    ASSERT_EQ(undo.count(), 1);
    undo.undo();
    m_store.ClearRowStates(kRowStatesAll);
    EXPECT_EQ(PrintRows(m_store), rows);
    m_pView->SetUndoStack(nullptr);
}

TEST_F(FileViewDragTest, AFolderIsNotDroppedInsideItself) {
    SetRows(m_store, u"F:A/0* F:Sub/1 f:s1/2 f:a1/1 f:top/0"_qs);
    const int height = RowRect(1).height();
    DragRows(RowPoint(0, height / 2), [&](const QMimeData* mime) {
        // Its own middle, a folder inside it, a row inside it: no place to drop.
        for (const QPoint& at : {RowPoint(0, height / 2), RowPoint(1, height / 2),
                                 RowPoint(2, height / 2), RowPoint(3, 1)}) {
            EXPECT_FALSE(DragOver(mime, at)) << at.y();
            EXPECT_FALSE(LineShown());
            EXPECT_FALSE(HighlightedForDrop(0));
            EXPECT_FALSE(HighlightedForDrop(1));
            EXPECT_FALSE(DropAt(mime, at));
        }
    });
    EXPECT_EQ(PrintRows(m_store), u"F:A/0*! F:Sub/1 f:s1/2 f:a1/1 f:top/0"_qs);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());

    // Asked to all the same, the view leaves the rows as they were and says why.
    m_pView->DropSelectedRows(1, true);
    EXPECT_EQ(PrintRows(m_store), u"F:A/0*! F:Sub/1 f:s1/2 f:a1/1 f:top/0"_qs);
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    EXPECT_FALSE(m_store.IsRowCut(0));
    ASSERT_EQ(m_messages.m_arrMessages.size(), 1);
    EXPECT_EQ(m_messages.m_arrMessages[0].nStringId, App::IDS_CANNOT_PASTE_IN_CUT);
}

TEST(DragPictureTest, LabelNamesTheCountOnLightBlue) {
    EXPECT_EQ(Ui::DragPictureText(1), u"1 item"_qs);
    EXPECT_EQ(Ui::DragPictureText(2), u"2 items"_qs);
    EXPECT_EQ(Ui::DragPictureText(12), u"12 items"_qs);

    const Ui::tagDRAG_PICTURE picture = Ui::MakeDragPicture(3, 1.0);
    const QImage image = picture.pixPicture.toImage();
    ASSERT_EQ(image.size(), QSize(96, 96));
    const QRect label = picture.rcLabel;
    EXPECT_TRUE(QRect(0, 0, 96, 96).contains(label));
    EXPECT_EQ(picture.ptHotSpot, label.bottomRight() + QPoint(1, 1));
    EXPECT_EQ(image.pixelColor(label.topLeft()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(label.topLeft() + QPoint(1, 1)), QColor(53, 180, 240));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // The label sits in the middle, the triangles above and below it.
    EXPECT_NEAR(label.center().x(), 48, 3);
    EXPECT_NEAR(label.center().y(), 48, 3);
    EXPECT_GT(image.pixelColor(48, 12).alpha(), 0);
    EXPECT_GT(image.pixelColor(48, 84).alpha(), 0);

    // On a screen of ratio 2 the picture has twice the pixels a side, drawn at that size: the
    // label's one-pixel white border is one physical pixel wide, not two.
    const Ui::tagDRAG_PICTURE sharp = Ui::MakeDragPicture(3, 2.0);
    EXPECT_EQ(sharp.pixPicture.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.pixPicture.deviceIndependentSize(), QSizeF(96, 96));
    EXPECT_EQ(sharp.rcLabel, label);
    const QImage big = sharp.pixPicture.toImage();
    ASSERT_EQ(big.size(), QSize(192, 192));
    const QPoint corner = label.topLeft() * 2;
    EXPECT_EQ(big.pixelColor(corner), QColor(Qt::white));
    EXPECT_EQ(big.pixelColor(corner + QPoint(2, 2)), QColor(53, 180, 240));
}

TEST_F(FileViewDragTest, RowsScrollUnderADragNearTheBottomEdge) {
    QString rows;
    for (int row = 0; row < 300; ++row) {
        rows += u"f:r%1/0 "_qs.arg(row);
    }
    SetRows(m_store, rows.trimmed());
    Select({0});
    const QPoint nearBottom(40, m_pView->viewport()->height() - 3);
    QScrollBar* scroll = m_pView->verticalScrollBar();
    int dropRow = -1;
    DragRows(RowPoint(0, 3), [&](const QMimeData* mime) {
        ASSERT_TRUE(DragOver(mime, nearBottom));
        EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->value() > 20; }, 5000));
        // The line stands at the rows that are under the cursor now, and the drop goes there.
        const int lineRow = m_pView->InsertionLineRowAt(nearBottom);
        ASSERT_GT(lineRow, 20);
        EXPECT_NEAR(InsertionLine()->geometry().center().y(), RowRect(lineRow).top(), 1);
        dropRow = m_pView->DropRowAt(nearBottom);
        EXPECT_TRUE(DropAt(mime, nearBottom));
    });
    const int scrolled = scroll->value();
    QTest::qWait(200);
    EXPECT_EQ(scroll->value(), scrolled);
    // The first row left its place above, so it now stands just before the drop row.
    EXPECT_EQ(m_store.GetSelectedCount(), 1);
    EXPECT_TRUE(m_store.IsRowSelected(dropRow - 1));
}
