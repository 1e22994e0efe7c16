// The Sync command in the real window against the command-line tool's sync of the same list:
// FILES small files (default 10,000) in folders of 100, copied into a fresh destination by each,
// best of ROUNDS (default 3). The window is shown offscreen at 1440x900 with every column, so
// the row marker, the scrolling and the repaints cost what they cost on a desktop.
//
//   QT_QPA_PLATFORM=offscreen ./window_sync_bench [FILES] [ROUNDS]
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "cli/TerminalBusyHost.h"
#include "sync/SyncExecution.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kFilesPerFolder = 100;
constexpr qsizetype kFileBytes = 16 * 1024;

// Answers the folder picker with the next destination and every message box with OK.
class CAnswers : public App::CMessageHost, public App::CDialogHost {
public:
    QString m_strFolder;

    App::EMessageAnswer OnShowMessage(unsigned, const QString&, App::EMessageIcon,
                                      App::EMessageButtons eButtons) override {
        return App::DefaultAnswer(eButtons);
    }
    QStringList OnAskOpenFiles(const QString&, bool) override { return {}; }
    QString OnAskSaveFile(const QString&, const QString&, const QString&, bool, int&) override {
        return {};
    }
    QString OnAskFolder(const QString&) override { return m_strFolder; }
};

// The source files and the rows that name them: a folder row, then its files, one level down.
std::vector<CRowStore::tagROW> MakeList(const QString& strSources, int nFiles) {
    const QByteArray bytes(kFileBytes, 'x');
    std::vector<CRowStore::tagROW> rows;
    for (int i = 0; i < nFiles; ++i) {
        const QString strFolder = QStringLiteral("Folder %1").arg(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) {
            QDir(strSources).mkpath(strFolder);
            rows.push_back({std::make_unique<CFolderAssocData>(strFolder), 0, 0, kImageOnDemand});
        }
        auto file = std::make_unique<CFileAssocData>();
        file->m_strFolder = QDir(strSources).filePath(strFolder);
        file->m_strName = QStringLiteral("Song number %1.mp3").arg(i);
        file->m_nSize = static_cast<quint64>(bytes.size());
        QFile out(file->GetFullPath());
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            std::exit(EXIT_FAILURE);
        }
        rows.push_back({std::move(file), 1, 0, kImageOnDemand});
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("data"))));
    CCorvalenApp app(argc, argv);
    const int nFiles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 3;

    CAnswers answers;
    App::CMessageHostGuard messageGuard(&answers);
    App::CDialogHostGuard dialogGuard(&answers);
    CMainFrame frame(app);
    frame.Rows().ReplaceAllRows(MakeList(work.filePath(QStringLiteral("sources")), nFiles));
    for (int id = 0; id < kColumnCount; ++id) {
        frame.FileView().Columns().InsertViewColumn(id, id);
    }
    frame.setGeometry(0, 0, 1440, 900);
    frame.show();
    QCoreApplication::processEvents();

    std::FILE* pNull = std::fopen("/dev/null", "w");
    double dBestWindow = std::numeric_limits<double>::max();
    double dBestCli = std::numeric_limits<double>::max();
    for (int round = 0; round < nRounds; ++round) {
        const QString strWindowDest = work.filePath(QStringLiteral("window%1").arg(round));
        const QString strCliDest = work.filePath(QStringLiteral("cli%1").arg(round));
        QDir().mkpath(strWindowDest);
        QDir().mkpath(strCliDest);

        answers.m_strFolder = strWindowDest;
        QElapsedTimer timer;
        timer.start();
        frame.Action(App::ID_SYNC)->trigger();
        dBestWindow = std::min(dBestWindow, timer.nsecsElapsed() / 1e9);

        {
            // What corvalen-cli sync runs: the same command with a quiet terminal host.
            Cli::CTerminalBusyHost busy(pNull, {Cli::EBusyStyle::Quiet});
            timer.start();
            RunSyncCommand(frame.Rows(), {}, {strCliDest, {}}, {});
            dBestCli = std::min(dBestCli, timer.nsecsElapsed() / 1e9);
        }
        if (QDir(strWindowDest).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() !=
            (nFiles + kFilesPerFolder - 1) / kFilesPerFolder) {
            std::fprintf(stderr, "the window's sync did not complete\n");
            return EXIT_FAILURE;
        }
    }
    std::fclose(pNull);
    std::printf("%d files of %lld bytes, best of %d\n", nFiles, static_cast<long long>(kFileBytes),
                nRounds);
    std::printf("window sync: %8.3f s\ncli sync:    %8.3f s\nratio:       %8.2f\n", dBestWindow,
                dBestCli, dBestWindow / dBestCli);
    return EXIT_SUCCESS;
}
