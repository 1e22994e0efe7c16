#include "cli/CliMain.h"

#include "app/PlatformSettings.h"
#include "cli/AddCommand.h"
#include "cli/BaseCommand.h"
#include "cli/ExportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/SyncCommand.h"
#include "platform/FileSizeLimit.h"

#include <QCoreApplication>

namespace Cli {
namespace {

constexpr const char* kUsage = QT_TRANSLATE_NOOP(
    "Corvalen",
    "Usage: corvalen-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Corvalen's command-line companion: the same engine as the desktop program, without a "
    "window.\n"
    "\n"
    "Commands:\n"
    "  info FILE...    print what Corvalen reads from each audio file (tags, MPEG stream,\n"
    "                  file facts) as one JSON object per line\n"
    "  add LIST.xml [--artist-folders [--album-folders] | --flat] PATH...\n"
    "                  add audio files, M3U/M3U8 playlists and folders at the end of the sync\n"
    "                  list LIST.xml (made when it does not exist); a folder adds every\n"
    "                  audio file under it in path order (subfolders too, playlists, hidden\n"
    "                  entries and links to folders not) into list folders that repeat the\n"
    "                  folder and its subfolders\n"
    "      --artist-folders  file each song into a folder per artist instead\n"
    "      --album-folders   and, inside it, into a folder per album\n"
    "      --flat            add a folder's files without folders, one after another\n"
    "  list LIST.xml [--paths]\n"
    "                  print the sync list as a tree: two blanks per level, folders end\n"
    "                  with '/', files by name (by full path with --paths), a file that\n"
    "                  cannot be opened marked '(missing)'\n"
    "  sync LIST.xml DEST [--keep-names] [--all] [--playlists] [--remove-stale]\n"
    "                  [--skip-missing] [--dry-run]\n"
    "                  check the list, then copy it into the existing folder DEST: a\n"
    "                  directory per folder, files of the same name replaced unless\n"
    "                  unchanged (same size, modification time within 2 seconds),\n"
    "                  nothing deleted unless asked; names made valid for FAT32, exFAT\n"
    "                  and NTFS; refused before copying when the files do not fit; the\n"
    "                  device flushed before success is reported; Ctrl-C cancels\n"
    "      --keep-names  write names as the list holds them (for a Linux file system)\n"
    "      --all         copy every file again, unchanged ones too\n"
    "      --playlists   also write FOLDER.m3u8 into each folder that holds files and\n"
    "                    LIST.m3u8 with every file into DEST, paths relative to them\n"
    "      --remove-stale  remove the files an earlier sync of this list wrote that the\n"
    "                    list no longer holds, when they are unchanged (never other files)\n"
    "      --skip-missing  leave out the files whose source is missing and name them,\n"
    "                    instead of stopping before anything is copied\n"
    "      --dry-run     print each folder to make, file to copy or overwrite, missing\n"
    "                    file to leave out and file to remove, then the totals and the\n"
    "                    free space; change nothing\n"
    "  export LIST.xml OUT [--legacy-encoding|--utf8]\n"
    "                  write the list's files as an extended M3U playlist, in the legacy\n"
    "                  8-bit encoding for a name ending in .m3u, else in UTF-8; fails when\n"
    "                  the legacy encoding cannot hold a file's name, unless told\n"
    "      --legacy-encoding  write the legacy encoding, names it cannot hold with '?'\n"
    "      --utf8        write UTF-8, whatever the name\n"
    "\n"
    "Options:\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "  --              end of options: what follows are file names\n"
    "\n"
    "Exit status: 0 on success (for sync --dry-run: the plan was printed, also when it\n"
    "does not fit), 1 when a file could not be read or written or the sync failed or did\n"
    "not fit, 2 on a usage error, 130 when Ctrl-C cancelled a sync or an add (143 for\n"
    "SIGTERM, 129 for SIGHUP, which cancel the same way).\n");

// The help, translated.
void PrintUsage(std::FILE* out) {
    std::fputs(QCoreApplication::translate("Corvalen", kUsage).toUtf8().constData(), out);
}

int UsageError(std::FILE* err, const QString& message) {
    std::fprintf(err, "corvalen-cli: %s\n%s\n", qUtf8Printable(message),
                 qUtf8Printable(QCoreApplication::translate(
                     "Corvalen", "Try 'corvalen-cli --help' for more information.")));
    return kExitUsage;
}

bool IsHelp(const QString& arg) {
    return arg == u"-h" || arg == u"--help";
}

// The arguments of one command: its flags (from the ones it knows) and the rest in order.
struct tagCOMMAND_ARGS {
    QStringList arrFlags;
    QStringList arrOperands;
    bool bHelp = false;
};

// Splits `args` into the flags of `known` and operands; "--" ends the flags, and "-" alone is
// an operand. False with `error` for an option the command does not know.
bool SplitArguments(const QStringList& args, const QStringList& known, tagCOMMAND_ARGS& result,
                    QString& error) {
    bool bOptions = true;
    for (const QString& arg : args) {
        if (bOptions && arg == u"--") {
            bOptions = false;
        } else if (bOptions && IsHelp(arg)) {
            result.bHelp = true;
        } else if (bOptions && arg.startsWith(u'-') && arg.size() > 1) {
            if (!known.contains(arg)) {
                error = QCoreApplication::translate("Corvalen", "unknown option '%1'").arg(arg);
                return false;
            }
            if (!result.arrFlags.contains(arg)) {
                result.arrFlags.append(arg);
            }
        } else {
            result.arrOperands.append(arg);
        }
    }
    return true;
}

// Checks the number of operands: at least `nMin`, at most `nMax` (-1: no limit).
bool CountOperands(const tagCOMMAND_ARGS& args, qsizetype nMin, qsizetype nMax, QString& error) {
    if (args.arrOperands.size() < nMin) {
        error = QCoreApplication::translate("Corvalen", "missing arguments");
        return false;
    }
    if (nMax >= 0 && args.arrOperands.size() > nMax) {
        error = QCoreApplication::translate("Corvalen", "too many arguments");
        return false;
    }
    if (args.arrOperands.contains(QString())) {
        error = QCoreApplication::translate("Corvalen", "an empty file name");
        return false;
    }
    return true;
}

int RunCommand(const QString& command, const tagCOMMAND_ARGS& args, std::FILE* out,
               std::FILE* err) {
    const QStringList& operands = args.arrOperands;
    QString error;
    if (command == u"add") {
        tagADD_OPTIONS options;
        options.bCreateArtistFolder = args.arrFlags.contains(u"--artist-folders"_qs);
        options.bCreateAlbumFolder = args.arrFlags.contains(u"--album-folders"_qs);
        options.bKeepFolderStructure = !args.arrFlags.contains(u"--flat"_qs);
        if (!options.bKeepFolderStructure && options.bCreateArtistFolder) {
            return UsageError(
                err, QCoreApplication::translate(
                         "Corvalen", "add: --flat and --artist-folders exclude each other"));
        }
        if (options.bCreateAlbumFolder && !options.bCreateArtistFolder) {
            return UsageError(err, QCoreApplication::translate(
                                       "Corvalen", "add: --album-folders needs --artist-folders "
                                                   "(album folders go inside artist "
                                                   "folders)"));
        }
        if (!CountOperands(args, 2, -1, error)) {
            return UsageError(err, QCoreApplication::translate(
                                       "Corvalen", "add: %1 (LIST.xml and at least one PATH)")
                                       .arg(error));
        }
        return RunAdd(operands.first(), operands.mid(1), options, out, err);
    }
    if (command == u"list") {
        if (!CountOperands(args, 1, 1, error)) {
            return UsageError(
                err, QCoreApplication::translate("Corvalen", "list: %1 (LIST.xml)").arg(error));
        }
        return RunList(operands.first(), args.arrFlags.contains(u"--paths"_qs), out, err);
    }
    if (command == u"sync") {
        if (!CountOperands(args, 2, 2, error)) {
            return UsageError(
                err,
                QCoreApplication::translate("Corvalen", "sync: %1 (LIST.xml and DEST)").arg(error));
        }
        tagSYNC_COMMAND sync;
        sync.options.bPortableNames = !args.arrFlags.contains(u"--keep-names"_qs);
        sync.options.bCopyAll = args.arrFlags.contains(u"--all"_qs);
        sync.options.bWritePlaylists = args.arrFlags.contains(u"--playlists"_qs);
        sync.options.strListPath = operands.at(0);
        sync.options.bRemoveStale = args.arrFlags.contains(u"--remove-stale"_qs);
        sync.options.bSkipMissing = args.arrFlags.contains(u"--skip-missing"_qs);
        sync.bDryRun = args.arrFlags.contains(u"--dry-run"_qs);
        return RunSync(operands.at(0), operands.at(1), sync, out, err);
    }
    // --ansi is the flag's earlier name, kept for the scripts that use it.
    const bool bLegacy =
        args.arrFlags.contains(u"--legacy-encoding"_qs) || args.arrFlags.contains(u"--ansi"_qs);
    const bool bUtf8 = args.arrFlags.contains(u"--utf8"_qs);
    if (bLegacy && bUtf8) {
        return UsageError(
            err, QCoreApplication::translate(
                     "Corvalen", "export: --legacy-encoding and --utf8 exclude each other"));
    }
    if (!CountOperands(args, 2, 2, error)) {
        return UsageError(
            err,
            QCoreApplication::translate("Corvalen", "export: %1 (LIST.xml and OUT)").arg(error));
    }
    const EPlaylistEncoding eEncoding = bLegacy ? EPlaylistEncoding::Legacy
                                        : bUtf8 ? EPlaylistEncoding::Utf8
                                                : EPlaylistEncoding::ByName;
    return RunExport(operands.at(0), operands.at(1), eEncoding, err);
}

// The flags of each list command.
QStringList KnownFlags(const QString& command) {
    if (command == u"add") {
        return {u"--artist-folders"_qs, u"--album-folders"_qs, u"--flat"_qs};
    }
    if (command == u"list") {
        return {u"--paths"_qs};
    }
    if (command == u"export") {
        return {u"--legacy-encoding"_qs, u"--ansi"_qs, u"--utf8"_qs};
    }
    if (command == u"sync") {
        return {u"--keep-names"_qs,   u"--all"_qs,          u"--playlists"_qs,
                u"--remove-stale"_qs, u"--skip-missing"_qs, u"--dry-run"_qs};
    }
    return {};
}

} // namespace

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    Platform::FailWritesPastFileSizeLimit();
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return UsageError(err, QCoreApplication::translate("Corvalen", "no command given"));
    const QString& command = args.first();
    if (IsHelp(command)) {
        PrintUsage(out);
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
            PrintUsage(out);
            return 0;
        }
        // "--" ends the options, so that a file whose name starts with "-" can be named.
        if (!files.isEmpty() && files.first() == u"--")
            files.removeFirst();
        if (files.isEmpty())
            return UsageError(err, QCoreApplication::translate("Corvalen", "info: no file given"));
        return RunInfo(files, out, err);
    }
    if (command == u"add" || command == u"list" || command == u"sync" || command == u"export") {
        tagCOMMAND_ARGS commandArgs;
        QString error;
        if (!SplitArguments(args.mid(1), KnownFlags(command), commandArgs, error)) {
            return UsageError(err, command + u": "_qs + error);
        }
        if (commandArgs.bHelp) {
            PrintUsage(out);
            return 0;
        }
        return RunCommand(command, commandArgs, out, err);
    }
    return UsageError(err,
                      QCoreApplication::translate("Corvalen", "unknown command '%1'").arg(command));
}

} // namespace Cli
