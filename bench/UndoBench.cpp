// Timing of undoing and redoing large edits on the real file view, offscreen: Remove of most
// rows of a large list, then its Undo and Redo; a sort and its Undo; a Move Up of a folder
// that holds most of the list. Each figure includes the view's repaint.
//   QT_QPA_PLATFORM=offscreen ./undo_bench [rows]
#include "app/CommandIds.h"
#include "synclist/RowStore.h"
#include "ui/fileview/FileView.h"

#include "WindowBenchSupport.h"

#include <QApplication>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>

namespace {

// A folder holding a tenth of the rows, then folders of ten files each.
std::vector<CRowStore::tagROW> MakeRows(int count) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CRowStore::tagROW row;
        if (i % 11 == 0) {
            row.pItem = std::make_unique<CFolderAssocData>(QStringLiteral("Album %1").arg(i));
        } else {
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = QStringLiteral("Track %1.mp3").arg(count - i);
            file->m_strFolder = QStringLiteral("/home/user/Music");
            file->m_strTitle = QStringLiteral("Title %1").arg(i);
            file->m_nSize = 4000000 + static_cast<quint64>(i);
            row.pItem = std::move(file);
            row.nLevel = 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    KeepUserSettingsUntouched();
    const int count = argc > 1 ? std::atoi(argv[1]) : 110000;

    CRowStore store;
    QUndoStack stack;
    CFileView view(store, {});
    view.SetUndoStack(&stack);
    view.resize(1280, 800);
    view.show();
    store.ReplaceAllRows(MakeRows(count));
    view.RepaintNow();
    QApplication::processEvents();

    QElapsedTimer timer;
    // Every file selected: the folders stay and lose their files.
    for (int row = 0; row < store.GetRowCount(); ++row) {
        store.SetRowSelected(row, row % 11 != 0);
    }
    timer.start();
    view.OnCommand(App::ID_REMOVE);
    view.RepaintNow();
    const int removed = count - store.GetRowCount();
    std::printf("rows: %d\nRemove of %d rows: %.1f ms\n", count, removed, Ms(timer));
    stack.undo();
    view.RepaintNow();
    std::printf("Undo Remove: %.1f ms (%d rows, %d selected)\n", Ms(timer), store.GetRowCount(),
                store.GetSelectedCount());
    stack.redo();
    view.RepaintNow();
    std::printf("Redo Remove: %.1f ms (%d rows)\n", Ms(timer), store.GetRowCount());
    stack.undo();
    view.RepaintNow();
    Ms(timer);

    view.SortByColumn(0, true);
    view.RepaintNow();
    std::printf("sort by name: %.1f ms\n", Ms(timer));
    stack.undo();
    view.RepaintNow();
    std::printf("Undo sort: %.1f ms\n", Ms(timer));

    // The last folder moves up past all the others, one at a time, then back.
    store.ClearRowStates(kRowStatesAll);
    const int last = (store.GetRowCount() - 1) / 11 * 11;
    store.SetRowState(last, kRowStateSelected | kRowStateFocused, true);
    Ms(timer);
    view.OnCommand(App::ID_MOVE_UP);
    view.RepaintNow();
    std::printf("Move Up: %.2f ms\n", Ms(timer));
    stack.undo();
    view.RepaintNow();
    std::printf("Undo Move Up: %.2f ms\n", Ms(timer));
    return 0;
}
