// Timing of the file view with a list of 100,000 rows, on the real widget shown offscreen:
// filling the list, Select All, a header repaint, a sort by each column, Size All Columns to Fit,
// scrolling through the list page by page, and Remove of every row. Each figure includes the
// repaint that follows.
//
//   QT_QPA_PLATFORM=offscreen ./view_bench [rows]
#include "app/CommandIds.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"

#include "WindowBenchSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kWords[] = {"Amber",  "Blue", "Cedar",   "Dawn", "Echo",    "Fable",  "Glass",
                              "Harbor", "Iron", "Juniper", "Kite", "Lantern", "Meadow", "North"};

// Joins `count` words picked from kWords with single spaces. The generator is taken by reference,
// so every call moves one shared sequence forward, and the fixed seed in MakeRows gives the same
// texts on every run.
QString Words(QRandomGenerator& random, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        words << QString::fromLatin1(kWords[random.bounded(int(std::size(kWords)))]);
    }
    return words.join(u' ');
}

// `folders` folders at the top level, the rest files spread evenly into them.
std::vector<CRowStore::tagROW> MakeRows(int count, int folders) {
    // The fixed seed makes each run build, sort and paint the same rows, so figures from different
    // runs can be compared.
    QRandomGenerator random(42);
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    // Each folder row plus its files takes count / folders rows. With the default 100,000 rows and
    // 10 folders, perFolder is 9,999, and the list ends at exactly 100,000 rows. A count that is
    // not a multiple of `folders` leaves the remainder out, so 100,005 rows also give 100,000.
    const int perFolder = count / folders - 1;
    for (int f = 0; f < folders; ++f) {
        CRowStore::tagROW folder;
        folder.pItem = std::make_unique<CFolderAssocData>(QStringLiteral("Folder %1").arg(f));
        rows.push_back(std::move(folder));
        for (int i = 0; i < perFolder && static_cast<int>(rows.size()) < count; ++i) {
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = Words(random, 3) + QStringLiteral(" %1.mp3").arg(i);
            file->m_strFolder = QStringLiteral("/home/user/Music/") + Words(random, 2);
            file->m_strTitle = Words(random, 3);
            file->m_strArtist = Words(random, 2);
            file->m_strAlbum = Words(random, 2);
            file->m_strGenre = Words(random, 1);
            file->m_strYear = QString::number(1950 + random.bounded(75));
            file->m_strComment = Words(random, 4);
            file->m_nSize = random.bounded(100000, 12000000);
            // Each time is built on the one before it, so modified is never earlier than created
            // and accessed is never earlier than modified.
            file->m_ftCreated = 130000000000000000ULL + random.bounded(1000000000);
            file->m_ftModified = file->m_ftCreated + random.bounded(1000000);
            file->m_ftAccessed = file->m_ftModified + random.bounded(1000000);
            file->m_nTrack = random.bounded(30);
            file->m_nLength = random.bounded(30, 900);
            // Bit rates run from 128 to 320 in steps of 32.
            file->m_nBitRate = 128 + 32 * random.bounded(7);
            file->m_nSampleRate = 44100;
            file->m_nChannels = 1 + random.bounded(2);
            CRowStore::tagROW row;
            row.pItem = std::move(file);
            row.nLevel = 1;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    KeepUserSettingsUntouched();
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    CRowStore store;
    CFileView view(store, {});
    view.resize(1280, 800);
    view.show();
    // Every column shown, so the repaints compute every kind of text.
    for (int id = 0; id < kColumnCount; ++id) {
        view.Columns().InsertViewColumn(id, id);
    }
    // Lets the show and the column inserts settle before the first figure is timed.
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    std::vector<CRowStore::tagROW> rows = MakeRows(count, 10);
    std::printf("rows: %d (10 folders)\nmaking the items: %.1f ms\n", count, Ms(timer));
    store.ReplaceAllRows(std::move(rows));
    view.RepaintNow();
    // Ms restarted the timer after making the items, so this figure covers only ReplaceAllRows and
    // the repaint.
    std::printf("showing them: %.1f ms\n", Ms(timer));

    view.OnCommand(App::ID_SELECT_ALL);
    view.RepaintNow();
    std::printf("Select All: %.1f ms (%d selected)\n", Ms(timer), store.GetSelectedCount());

    // The header is repainted many times, and the total is divided by the count, because one
    // repaint is too short to time alone.
    constexpr int kHeaderRepaints = 20;
    for (int i = 0; i < kHeaderRepaints; ++i) {
        view.header()->viewport()->repaint();
    }
    std::printf("header repaint with every row selected: %.2f ms\n", Ms(timer) / kHeaderRepaints);

    double slowest = 0;
    for (int id = 0; id < kColumnCount; ++id) {
        // The second argument alternates between columns, true for even ids, so both of its values
        // are timed across the columns.
        view.SortByColumn(id, id % 2 == 0);
        view.RepaintNow();
        const double ms = Ms(timer);
        slowest = std::max(slowest, ms);
        std::printf("sort by %-14s %.1f ms\n", qPrintable(ColumnTitle(id) + u':'), ms);
    }
    std::printf("slowest sort: %.1f ms\n", slowest);

    view.OnCommand(App::ID_SIZE_ALL_COLUMNS_TO_FIT);
    view.RepaintNow();
    std::printf("Size All Columns to Fit (%d columns): %.1f ms\n", kColumnCount, Ms(timer));

    QScrollBar* bar = view.verticalScrollBar();
    int pages = 0;
    double worst = 0;
    QElapsedTimer page;
    // The loop visits every 37th page from the top up to the scroll bar's maximum inclusive, so
    // `pages` counts the visits. It is at least 1 because the value starts at 0. Each visit has
    // its own timer for the worst case, while `timer` keeps running for the total.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep() * 37) {
        page.start();
        bar->setValue(value);
        view.RepaintNow();
        worst = std::max(worst, static_cast<double>(page.nsecsElapsed()) / 1e6);
        ++pages;
    }
    const double scrolled = Ms(timer);
    std::printf("scroll: %d pages across the list in %.1f ms, %.2f ms a page, worst %.2f ms\n",
                pages, scrolled, scrolled / pages, worst);

    // Selects everything again. The following Ms call throws that time away, so the Remove figure
    // covers only the remove.
    view.OnCommand(App::ID_SELECT_ALL);
    Ms(timer);
    view.OnCommand(App::ID_REMOVE);
    // Runs the queued events so the figure includes the work Remove leaves for the event loop.
    QApplication::processEvents();
    std::printf("Remove of every row: %.1f ms (%d left)\n", Ms(timer), store.GetRowCount());
    return 0;
}
