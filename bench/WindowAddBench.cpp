// The Add Folder command in the real window against what `corvalen-cli add` runs, on the same
// folder of FILES small tagged MP3 files (default 10,000, in artist folders of ten album folders
// of ten songs), best of ROUNDS (default 3). The window starts each round on an empty list,
// shown offscreen at 1440x900 with every column, so the model, the repaints and the status bar
// cost what they cost on a desktop; the command-line side adds the folder to a new list and
// saves it, in this process.
//
//   QT_QPA_PLATFORM=offscreen ./window_add_bench [FILES] [ROUNDS]
#include "BenchSupport.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "cli/AddCommand.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/MainFrame.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kSongsPerAlbum = 10;
constexpr int kAlbumsPerArtist = 10;

// Answers the folder picker with the folder to add and every message box with its default.
class CAnswers : public App::CMessageHost, public App::CDialogHost {
public:
    QString m_strFolder;

    App::EMessageAnswer OnShowMessage(unsigned, const QString&, App::EMessageIcon,
                                      App::EMessageButtons buttons) override {
        return App::DefaultAnswer(buttons);
    }
    QStringList OnAskOpenFiles(const QString&, bool) override { return {}; }
    QString OnAskSaveFile(const QString&, const QString&, const QString&, bool, int&) override {
        return {};
    }
    QString OnAskFolder(const QString&) override { return m_strFolder; }
};

// Writes `count` songs below `folder`; false when one cannot be written.
bool MakeSongs(const QString& folder, int count) {
    for (int i = 0; i < count; ++i) {
        const int album = i / kSongsPerAlbum;
        const int artist = album / kAlbumsPerArtist;
        const QString artistName = u"Artist %1"_qs.arg(artist);
        const QString albumName = u"Album %1"_qs.arg(album);
        const QString albumFolder = folder + u'/' + artistName + u'/' + albumName;
        if (i % kSongsPerAlbum == 0 && !QDir().mkpath(albumFolder)) {
            return false;
        }
        const int track = i % kSongsPerAlbum + 1;
        QFile file(albumFolder + u"/%1 Song %2.mp3"_qs.arg(track, 2, 10, QLatin1Char('0')).arg(i));
        const QByteArray bytes = TaggedSong(u"Song %1"_qs.arg(i), artistName, albumName, track);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(u"config"_qs)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(u"data"_qs)));
    CCorvalenApp app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const QString songs = work.filePath(u"Music"_qs);
    if (!MakeSongs(songs, files)) {
        std::fprintf(stderr, "cannot write the songs in %s\n", qPrintable(songs));
        return EXIT_FAILURE;
    }

    CAnswers answers;
    answers.m_strFolder = songs;
    App::CMessageHostGuard messageGuard(&answers);
    App::CDialogHostGuard dialogGuard(&answers);
    CMainFrame frame(app);
    for (int id = 0; id < kColumnCount; ++id) {
        frame.FileView().Columns().InsertViewColumn(id, id);
    }
    frame.setGeometry(0, 0, 1440, 900);
    frame.show();
    QCoreApplication::processEvents();

    std::FILE* null = std::fopen("/dev/null", "w");
    double bestWindow = std::numeric_limits<double>::max();
    double bestCli = std::numeric_limits<double>::max();
    // Round 0 warms the page cache and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        frame.Rows().ReplaceAllRows({});
        frame.UndoStack().clear();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        frame.Action(App::ID_ADD_FOLDER)->trigger();
        const double window = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (frame.Rows().GetRowCount() < files) {
            std::fprintf(stderr, "the window's add did not complete\n");
            return EXIT_FAILURE;
        }

        const QString list = work.filePath(u"list%1.xml"_qs.arg(round));
        timer.start();
        if (Cli::RunAdd(list, {songs}, tagADD_OPTIONS{}, null, null) != 0) {
            std::fprintf(stderr, "the command-line add failed\n");
            return EXIT_FAILURE;
        }
        const double cli = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (round > 0) {
            bestWindow = std::min(bestWindow, window);
            bestCli = std::min(bestCli, cli);
        }
    }
    std::fclose(null);
    std::printf("%d files, best of %d\n", files, rounds);
    std::printf(
        "window Add Folder: %8.3f s\ncli add:           %8.3f s\nratio:             %8.2f\n",
        bestWindow, bestCli, bestWindow / bestCli);
    return EXIT_SUCCESS;
}
