#include "cli/CliMain.h"

#include "app/PlatformSettings.h"
#include "cli/InfoCommand.h"

namespace Cli {
namespace {

constexpr const char* kUsage =
    "Usage: corvalen-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Corvalen's command-line companion: the same engine as the desktop program, without a "
    "window.\n"
    "\n"
    "Commands:\n"
    "  info FILE...    print what Corvalen reads from each audio file (tags, MPEG stream,\n"
    "                  file facts) as one JSON object per line\n"
    "\n"
    "Options:\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a file could not be read, 2 on a usage error.\n";

int UsageError(std::FILE* err, const QString& message) {
    std::fprintf(err, "corvalen-cli: %s\nTry 'corvalen-cli --help' for more information.\n",
                 qUtf8Printable(message));
    return 2;
}

bool IsHelp(const QString& arg) { return arg == u"-h" || arg == u"--help"; }

} // namespace

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return UsageError(err, QStringLiteral("no command given"));
    const QString& command = args.first();
    if (IsHelp(command)) {
        std::fputs(kUsage, out);
        return 0;
    }
    if (command == u"-V" || command == u"--version") {
        std::fputs("corvalen-cli " CORVALEN_VERSION "\n", out);
        return 0;
    }
    App::ApplyPlatformSettings();
    if (command == u"info") {
        QStringList files = args.mid(1);
        if (!files.isEmpty() && IsHelp(files.first())) {
            std::fputs(kUsage, out);
            return 0;
        }
        // "--" ends the options, so that a file whose name starts with "-" can be named.
        if (!files.isEmpty() && files.first() == u"--")
            files.removeFirst();
        if (files.isEmpty())
            return UsageError(err, QStringLiteral("info: no file given"));
        return RunInfo(files, out, err);
    }
    return UsageError(err, QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace Cli
