// The built corvalen-cli in the user's language: its help and messages follow LANG, what it
// prints as data (the JSON of `info`) does not.
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// Status stays -1 when the run did not finish within the wait or did not exit normally, so a check
// against 0 or 2 fails instead of reading a stale exit code.
struct tagRUN {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program beside the build's test programs (build/src/cli), found from this test's own file.
QString CliProgram() {
    // /proc/self/exe names this running test program; canonicalPath resolves links and gives its
    // folder, from which the CLI path is built.
    const QString tests = QFileInfo(u"/proc/self/exe"_qs).canonicalPath();
    return QDir::cleanPath(tests + u"/../src/cli/corvalen-cli"_qs);
}

// Runs corvalen-cli with `lang` as the only language setting of its environment.
tagRUN RunInLanguage(const char* lang, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG when messages are looked up, so
    // they are removed and LANG alone decides; numbers and times are removed too so they also fall
    // back to LANG.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(u"LANG"_qs, QString::fromLatin1(lang));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(CliProgram(), args);
    tagRUN run;
    // The wait is 30 seconds; on timeout or crash the output read below is whatever was written so
    // far, which still shows in failure messages.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

TEST(CliTranslationTest, HelpAndMessagesFollowTheLanguage) {
    ASSERT_TRUE(QFileInfo(CliProgram()).isExecutable())
        << "build corvalen-cli first: " << CliProgram().toStdString();
    struct tagCASE {
        const char* szLang;
        const char* szHelp;
        const char* szError;
    };
    // The German case expects „…“ quotes, the English one plain quotes; for "C" only fragments are
    // matched, through startsWith and contains.
    const tagCASE arrCases[] = {
        {"de_DE.UTF-8", "Aufruf: corvalen-cli BEFEHL [ARGUMENTE]\n",
         "corvalen-cli: unbekannter Befehl \u201Efrobnicate\u201C\n"
         "Mit \u201Ecorvalen-cli --help\u201C erhalten Sie weitere Informationen.\n"},
        {"en_US.UTF-8", "Usage: corvalen-cli COMMAND [ARGUMENTS]\n",
         "corvalen-cli: unknown command 'frobnicate'\n"
         "Try 'corvalen-cli --help' for more information.\n"},
        {"C", "Usage: corvalen-cli", "unknown command"},
    };
    for (const tagCASE& c : arrCases) {
        const tagRUN help = RunInLanguage(c.szLang, {u"--help"_qs});
        EXPECT_EQ(help.status, 0) << c.szLang;
        EXPECT_TRUE(help.out.startsWith(c.szHelp)) << c.szLang << ": " << help.out.constData();

        const tagRUN bad = RunInLanguage(c.szLang, {u"frobnicate"_qs});
        // An unknown command is expected to end with status 2, unlike the 0 of --help.
        EXPECT_EQ(bad.status, 2) << c.szLang;
        EXPECT_TRUE(bad.err.contains(c.szError)) << c.szLang << ": " << bad.err.constData();
    }
}

TEST(CliTranslationTest, InfoJsonIsTheSameInEveryLanguage) {
    CTempDir dir;
    const QString song = dir.WriteFile(
        u"song.mp3"_qs, Id3v2Tag(3, Id3v2Frame(3, "TIT2", Id3v2TextBody(0, {u"Title"_qs}))) +
                            FirstFrame() + AudioFiller(4000));
    const QString missing = dir.FilePath(u"gone.mp3"_qs);

    // Both runs name an existing song and a missing file, so status 1 is expected while the song's
    // line is still printed.
    const tagRUN english = RunInLanguage("C", {u"info"_qs, song, missing});
    const tagRUN german = RunInLanguage("de_DE.UTF-8", {u"info"_qs, song, missing});
    EXPECT_EQ(english.status, 1);
    EXPECT_TRUE(english.out.contains("\"size\":")) << english.out.constData();
    EXPECT_EQ(german.status, english.status);
    // Reading the file may have moved its access time between the two runs.
    const auto withoutAccessTime = [](const QByteArray& json) {
        // Static so the pattern is compiled once; it removes the whole "accessed" key and value,
        // so only that field may differ between the runs.
        static const QRegularExpression accessed(u"\"accessed\":\"[^\"]*\""_qs);
        return QString::fromUtf8(json).remove(accessed);
    };
    EXPECT_EQ(withoutAccessTime(german.out), withoutAccessTime(english.out));
}
