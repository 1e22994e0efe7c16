// Timing of hiding rows in the file view with 117,000 rows in 1,700 album folders under 170
// artist folders, on the real widget shown offscreen: Collapse All, Expand All, each keystroke
// of a filter and clearing it, and counting the status bar's totals. Each figure includes the
// repaint that follows.
//
//   QT_QPA_PLATFORM=offscreen ./view_rows_bench [rows]
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/fileview/FileView.h"

#include "WindowBenchSupport.h"
#include "ui/window/ListTotals.h"

#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kWords[] = {"Amber",  "Blue", "Cedar",   "Dawn", "Écho",    "Fable",  "Glass",
                              "Harbor", "Iron", "Juniper", "Kite", "Lantern", "Meadow", "North"};

QString Words(QRandomGenerator& random, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        // The texts are read as UTF-8 because one entry has a non-ASCII letter, so the texts
        // include an accented word for the filter's folding to work on.
        words << QString::fromUtf8(kWords[random.bounded(int(std::size(kWords)))]);
    }
    return words.join(u' ');
}

std::vector<CRowStore::tagROW> MakeRows(int count) {
    constexpr int kArtists = 170;
    constexpr int kAlbums = 10;
    QRandomGenerator random(42);
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(static_cast<size_t>(count));
    // This is the ceiling of the rows left after the 1,870 folder rows, divided among the 1,700
    // albums. For 117,000 rows: (115,130 + 1,699) / 1,700 = 68 files per album. That makes 170 ×
    // (1 + 10 × 69) = 117,470 rows, so the list is never shorter than asked. The store's count
    // printed below shows the real total.
    const int perAlbum =
        (count - kArtists * (kAlbums + 1) + kArtists * kAlbums - 1) / (kArtists * kAlbums);
    // Appends one folder row at the given level. Artists sit at level 0, their albums at 1 and the
    // album files at 2.
    const auto folder = [&rows](const QString& name, int level) {
        CRowStore::tagROW row;
        row.pItem = std::make_unique<CFolderAssocData>(name);
        row.nLevel = level;
        rows.push_back(std::move(row));
    };
    for (int a = 0; a < kArtists; ++a) {
        folder(QStringLiteral("Artist %1").arg(a), 0);
        for (int b = 0; b < kAlbums; ++b) {
            folder(QStringLiteral("Album %1").arg(b), 1);
            for (int i = 0; i < perAlbum; ++i) {
                auto file = std::make_unique<CFileAssocData>();
                file->m_strName = Words(random, 3) + QStringLiteral(" %1.mp3").arg(i);
                file->m_strFolder = QStringLiteral("/home/user/Music/") + Words(random, 2);
                file->m_strTitle = Words(random, 3);
                file->m_strArtist = Words(random, 2);
                file->m_strAlbum = Words(random, 2);
                file->m_nSize = random.bounded(100000, 12000000);
                file->m_nLength = random.bounded(30, 900);
                CRowStore::tagROW row;
                row.pItem = std::move(file);
                row.nLevel = 2;
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    KeepUserSettingsUntouched();
    const int count = argc > 1 ? std::atoi(argv[1]) : 117000;

    CRowStore store;
    CFileView view(store, {});
    view.resize(1280, 800);
    view.show();
    // Building and showing the list happens before the timer starts, so it is not part of any
    // figure.
    store.ReplaceAllRows(MakeRows(count));
    view.RepaintNow();
    std::printf("rows: %d\n", store.GetRowCount());

    QElapsedTimer timer;
    timer.start();
    // Runs twice, so the first pass can be compared with a repeat of the same collapse and expand.
    for (int round = 0; round < 2; ++round) {
        view.CollapseAll();
        view.RepaintNow();
        std::printf("Collapse All: %.1f ms\n", Ms(timer));
        view.ExpandAll();
        view.RepaintNow();
        std::printf("Expand All: %.1f ms\n", Ms(timer));
    }
    // Timed on its own, so each keystroke figure after it leaves this preparation out.
    view.PrepareFilter();
    std::printf("folding every file's texts as the filter field takes the focus: %.1f ms\n",
                Ms(timer));
    QString typed;
    // Adds one character at a time and applies each growing prefix, as a user typing would.
    for (const QChar c : u"blue ech"_qs) {
        typed += c;
        view.SetFilterText(typed);
        view.RepaintNow();
        std::printf("filter \"%s\": %.1f ms\n", qPrintable(typed), Ms(timer));
    }
    view.SetFilterText(QString());
    view.RepaintNow();
    std::printf("clearing the filter: %.1f ms\n", Ms(timer));
    // Selecting everything is not counted: the Ms call after it throws that time away. The totals
    // figure then covers only counting and formatting the text.
    store.SelectAll();
    Ms(timer);
    // The count gets the store together with the view's visibility state, so the rows left visible
    // by the collapse and filter steps above are part of what it reads.
    const QString totals = ListTotalsText(CountListTotals(store, &view.Visibility()));
    std::printf("totals (%s): %.2f ms\n", qPrintable(totals), Ms(timer));
    return 0;
}
