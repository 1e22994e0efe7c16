/*
 * Runs the UI test suite in a sandbox. It selects Qt's offscreen platform unless one is already
 * set. It points HOME and the XDG folders into a temporary directory that lives until main
 * returns, and it switches QStandardPaths into test mode. It then builds the one application
 * object that the tests reach, before Google Test takes the arguments and runs every test.
 */
#include "ui/window/CorvalenApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Points HOME and the XDG folders into `root`, so that no test reads or writes the user's
// settings, default list or temporary playlist.
void IsolateUserFolders(const QString& strRoot) {
    // Creates the subfolder under the root and sets the variable to its path in the file-system
    // encoding.
    const auto setFolder = [&strRoot](const char* pszVariable, const QString& strSub) {
        const QString strPath = QDir(strRoot).filePath(strSub);
        QDir().mkpath(strPath);
        qputenv(pszVariable, QFile::encodeName(strPath));
    };
    setFolder("HOME", QStringLiteral("home"));
    setFolder("XDG_CONFIG_HOME", QStringLiteral("config"));
    setFolder("XDG_DATA_HOME", QStringLiteral("data"));
    setFolder("XDG_CACHE_HOME", QStringLiteral("cache"));
    setFolder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The XDG base directory specification requires the runtime directory to be accessible to its
    // owner only, mode 0700.
    QFile::setPermissions(QDir(strRoot).filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

int main(int argc, char** argv) {
    // A platform chosen by the caller is kept; otherwise the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The directory is removed when main returns, after all the tests have run.
    QTemporaryDir userFolders;
    if (!userFolders.isValid()) {
        return EXIT_FAILURE;
    }
    IsolateUserFolders(userFolders.path());
    // Test mode sends QStandardPaths locations to test-specific folders; a test that needs the
    // real lookup turns it off and restores it.
    QStandardPaths::setTestModeEnabled(true);

    // Tests reach this object through CCorvalenApp::Instance(), so it must exist before any test
    // runs.
    CCorvalenApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
