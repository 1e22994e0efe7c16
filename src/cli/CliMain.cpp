/*
 * Turns the program's argument list into one command run and its exit status. Run drops the
 * program name and answers help and version at once. It then applies the platform settings and
 * sends `info` straight to RunInfo. For add, list, sync and export, SplitArguments first sorts the
 * remaining words, using each command's tables from KnownFlags and ValuedOptions. RunCommand then
 * checks how options combine and how many operands there are, and fills the options for RunAdd,
 * RunList, RunSync or RunExport. Every usage error goes through UsageError, which writes to `err`
 * and returns kExitUsage.
 */
#include "cli/CliMain.h"

#include "app/DeviceProfiles.h"
#include "app/PlatformSettings.h"
#include "cli/AddCommand.h"
#include "cli/BaseCommand.h"
#include "cli/ExportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/SyncCommand.h"
#include "convert/ConvertSettings.h"
#include "platform/FileSizeLimit.h"

#include <QHash>

#include <QCoreApplication>
#include <optional>

namespace Cli {
namespace {

// QT_TRANSLATE_NOOP only marks the text for the translation tools under the context "Corvalen" and
// keeps it untranslated, so PrintUsage must look it up at run time with that same context.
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
    "  sync LIST.xml DEST [--profile NAME] [--keep-names] [--ascii-names] [--all]\n"
    "                  [--playlists] [--cover-file NAME [--cover-size N]] [--keep-order]\n"
    "                  [--remove-stale] [--skip-missing] [--dry-run]\n"
    "                  [--convert-to mp3|opus|aac|none [--quality Q] [--keep-formats LIST]]\n"
    "                  check the list, then copy it into the existing folder DEST: a\n"
    "                  directory per folder, files of the same name replaced unless\n"
    "                  unchanged (same size, modification time within 2 seconds),\n"
    "                  nothing deleted unless asked; names made valid for FAT32, exFAT\n"
    "                  and NTFS; refused before copying when the files do not fit; the\n"
    "                  device flushed before success is reported; Ctrl-C cancels\n"
    "      --profile NAME  start from the settings of a kind of device: phone, rockbox,\n"
    "                    car (car stereo or simple MP3 player: other formats are\n"
    "                    converted to MP3) or card; the other options add to them\n"
    "      --keep-names  write names as the list holds them (for a Linux file system)\n"
    "      --ascii-names  write names in 7-bit ASCII: accents dropped (e for é, ss\n"
    "                    for ß), other characters as '_'\n"
    "      --all         copy every file again, unchanged ones too\n"
    "      --playlists   also write FOLDER.m3u8 into each folder that holds files and\n"
    "                    LIST.m3u8 with every file into DEST, paths relative to them\n"
    "      --cover-file NAME  write a folder image NAME (e.g. cover.jpg) into each folder\n"
    "                    that holds files, from the first file's embedded cover or the\n"
    "                    source folder's cover, folder or front image, as baseline JPEG\n"
    "      --cover-size N  scale folder images down to at most N pixels wide and high\n"
    "      --keep-order  after the sync, put each folder's entries in the list's order,\n"
    "                    for players that play a folder in directory order\n"
    "      --remove-stale  remove the files an earlier sync of this list wrote that the\n"
    "                    list no longer holds, when they are unchanged (never other files)\n"
    "      --skip-missing  leave out the files whose source is missing and name them,\n"
    "                    instead of stopping before anything is copied\n"
    "      --dry-run     print each folder to make, file to copy, overwrite or convert,\n"
    "                    missing file to leave out and file to remove, then the totals\n"
    "                    and the free space; change nothing\n"
    "      --convert-to FORMAT  convert the files the device cannot play (by default the\n"
    "                    lossless ones: FLAC, ALAC) to mp3, opus or aac (.m4a) on the way,\n"
    "                    with their tags and cover; converted once: a later sync converts\n"
    "                    again only a changed source or other settings; none: copy all\n"
    "      --quality Q   mp3: V0..V9 (default V2) or 128k..320k; opus: 6k..510k (default\n"
    "                    128k); aac: 32k..320k (default 192k)\n"
    "      --keep-formats LIST  the formats copied as they are, comma-separated from\n"
    "                    mp3, aac, vorbis, opus, flac, alac (default mp3,aac,vorbis,opus;\n"
    "                    none: convert every file not already in the target's format)\n"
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
    // The lookup uses the same context as the marker; without a translation it returns the English
    // text, which is encoded to UTF-8 before it is written.
    std::fputs(QCoreApplication::translate("Corvalen", kUsage).toUtf8().constData(), out);
}

// Writes the message after the program name, then a hint line. It returns kExitUsage so that
// callers can write `return UsageError(...)`.
int UsageError(std::FILE* err, const QString& message) {
    std::fprintf(err, "corvalen-cli: %s\n%s\n", qUtf8Printable(message),
                 qUtf8Printable(QCoreApplication::translate(
                     "Corvalen", "Try 'corvalen-cli --help' for more information.")));
    return kExitUsage;
}

// Only these exact words count, so "--help=x" is not help and is treated like any other option.
bool IsHelp(const QString& arg) {
    return arg == u"-h" || arg == u"--help";
}

// The arguments of one command: its flags (from the ones it knows), the values of its options
// that take one, and the rest in order.
struct tagCOMMAND_ARGS {
    // Each flag is held once, in the order it first appears.
    QStringList arrFlags;
    // The options that take a value, with the value given last.
    QHash<QString, QString> hashValues;
    // Operands keep their order on the command line; a lone "-" and every word after "--" end up
    // here.
    QStringList arrOperands;
    // Set by -h or --help anywhere before "--". An unknown option still makes SplitArguments fail
    // first, so Run reports that error instead of printing the help.
    bool bHelp = false;
};

// Splits `args` into the flags of `known`, the options of `valued` with their values (the next
// argument, or after "=") and operands; "--" ends the flags, and "-" alone is an operand. False
// with `error` for an option the command does not know or a value that is missing.
bool SplitArguments(const QStringList& args, const QStringList& known, const QStringList& valued,
                    tagCOMMAND_ARGS& result, QString& error) {
    // Becomes false at the first "--", after which every word is an operand.
    bool bOptions = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Splits at the first '=', so "--quality=V0" gives the name "--quality" and the value
        // "V0", and "--cover-file=a=b" gives the value "a=b".
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        // Only options starting with "--" can take a value. A flag written with '=', such as
        // "--paths=x", fails the whole-word check further down and is reported as unknown.
        if (bOptions && arg.startsWith(u"--"_qs) && valued.contains(name)) {
            // The value is missing only when there is no '=' and no word follows. "--profile
            // --all" takes "--all" as the profile name, and "--profile=" gives an empty value.
            if (equals < 0 && i + 1 >= args.size()) {
                error = u"option '%1' needs a value"_qs.arg(name);
                return false;
            }
            // `++i` uses up the next word as the value. `insert` replaces an earlier value, so
            // with "--quality V0 --quality V2" the value is "V2".
            result.hashValues.insert(name, equals < 0 ? args.at(++i) : arg.mid(equals + 1));
        } else if (bOptions && arg == u"--") {
            bOptions = false;
        } else if (bOptions && IsHelp(arg)) {
            result.bHelp = true;
        } else if (bOptions && arg.startsWith(u'-') && arg.size() > 1) {
            if (!known.contains(arg)) {
                error = QCoreApplication::translate("Corvalen", "unknown option '%1'").arg(arg);
                return false;
            }
            // A repeated flag is accepted and kept once.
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
    // The checks run in this order: too few, too many, then empty; the first one that fails sets
    // the message.
    if (args.arrOperands.size() < nMin) {
        error = QCoreApplication::translate("Corvalen", "missing arguments");
        return false;
    }
    if (nMax >= 0 && args.arrOperands.size() > nMax) {
        error = QCoreApplication::translate("Corvalen", "too many arguments");
        return false;
    }
    // An empty argument, such as '' from the shell, compares equal to QString() and is refused as
    // a file name.
    if (args.arrOperands.contains(QString())) {
        error = QCoreApplication::translate("Corvalen", "an empty file name");
        return false;
    }
    return true;
}

// The conversion of `corvalen-cli sync` from --convert-to, --quality and --keep-formats; false
// after a usage error naming the word that does not fit.
bool ParseConvertOptions(const tagCOMMAND_ARGS& args, Convert::tagCONVERT_SETTINGS* settings,
                         std::FILE* err) {
    // `value()` gives an empty string for an absent key, so leaving out --convert-to and writing
    // "--convert-to=" are treated alike.
    const QString target = args.hashValues.value(u"--convert-to"_qs);
    const QString quality = args.hashValues.value(u"--quality"_qs);
    const QString keep = args.hashValues.value(u"--keep-formats"_qs);
    // With "--quality V0" but no --convert-to, this fails before any settings are touched.
    if (target.isEmpty() && (!quality.isEmpty() || !keep.isEmpty())) {
        UsageError(err, QCoreApplication::translate(
                            "Corvalen", "sync: --quality and --keep-formats need --convert-to"));
        return false;
    }
    // Without --convert-to, `settings` is left as it came in, so the conversion set by a --profile
    // stays.
    if (target.isEmpty()) {
        return true;
    }
    Convert::tagSETTINGS_ERROR error;
    // On failure, `error.eError` chooses the message below, and `error.strValue` holds the word
    // that does not fit.
    if (Convert::ParseConvertSettings(target, quality, keep, settings, &error)) {
        return true;
    }
    QString message;
    switch (error.eError) {
    case Convert::ESettingsError::UnknownTarget:
        message =
            QCoreApplication::translate(
                "Corvalen", "sync: unknown format '%1' for --convert-to (mp3, opus, aac or none)")
                .arg(error.strValue);
        break;
    case Convert::ESettingsError::BadQuality:
        message =
            QCoreApplication::translate("Corvalen", "sync: '%1' is no quality for --convert-to %2")
                .arg(error.strValue, target);
        break;
    case Convert::ESettingsError::UnknownFormat:
        message = QCoreApplication::translate(
                      "Corvalen", "sync: unknown format '%1' for --keep-formats (mp3, aac, "
                                  "vorbis, opus, flac, alac or none)")
                      .arg(error.strValue);
        break;
    case Convert::ESettingsError::QualityWithoutTarget:
        message = QCoreApplication::translate("Corvalen",
                                              "sync: --quality '%1' is given for --convert-to none")
                      .arg(error.strValue);
        break;
    case Convert::ESettingsError::None:
        break;
    }
    // The status returned by UsageError is dropped; the caller returns kExitUsage itself when this
    // function returns false.
    UsageError(err, message);
    return false;
}

// `command` is one of add, list, sync or export, and anything that is not add, list or sync is
// handled as export. SplitArguments has already refused every flag outside KnownFlags(command).
int RunCommand(const QString& command, const tagCOMMAND_ARGS& args, std::FILE* out,
               std::FILE* err) {
    const QStringList& operands = args.arrOperands;
    QString error;
    if (command == u"add") {
        tagADD_OPTIONS options;
        options.bCreateArtistFolder = args.arrFlags.contains(u"--artist-folders"_qs);
        options.bCreateAlbumFolder = args.arrFlags.contains(u"--album-folders"_qs);
        // Folders are kept by default; only --flat turns them off.
        options.bKeepFolderStructure = !args.arrFlags.contains(u"--flat"_qs);
        // Option conflicts are checked before the operands, so "add --flat --artist-folders" with
        // no paths reports the conflict first.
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
        // Needs the list plus at least one path, with no upper limit.
        if (!CountOperands(args, 2, -1, error)) {
            return UsageError(err, QCoreApplication::translate(
                                       "Corvalen", "add: %1 (LIST.xml and at least one PATH)")
                                       .arg(error));
        }
        // The first operand is the list file; the remaining ones are the paths, in order.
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
        // Needs exactly two operands: the list and the destination.
        if (!CountOperands(args, 2, 2, error)) {
            return UsageError(
                err,
                QCoreApplication::translate("Corvalen", "sync: %1 (LIST.xml and DEST)").arg(error));
        }
        tagSYNC_COMMAND sync;
        // A profile gives the device's settings; the flags add to them.
        if (args.hashValues.contains(u"--profile"_qs)) {
            const QString name = args.hashValues.value(u"--profile"_qs);
            // An unknown name gives no value, and the error then lists every key from
            // DevicePresetKeys, joined with ", ".
            const std::optional<App::tagDEVICE_PROFILE> profile = App::FindDevicePreset(name);
            if (!profile) {
                return UsageError(
                    err, QCoreApplication::translate("Corvalen", "sync: unknown profile '%1' (%2)")
                             .arg(name, App::DevicePresetKeys().join(u", "_qs)));
            }
            // The profile is applied first, and its conversion comes from the formats it can play.
            // The flags below work on top of both.
            App::ApplyDeviceProfile(*profile, &sync.options);
            Convert::SettingsForPlayableFormats(profile->strFormats, &sync.options.convert);
        }
        // Can only turn portable names off; without the flag, the default or the profile's value
        // stays.
        if (args.arrFlags.contains(u"--keep-names"_qs)) {
            sync.options.bPortableNames = false;
        }
        // Assigned outright, so a profile's setting is replaced by whether the flag was given.
        sync.options.bCopyAll = args.arrFlags.contains(u"--all"_qs);
        // ORed with the profile's value: a flag can switch these on but never switch off what the
        // profile turned on.
        sync.options.bWritePlaylists =
            sync.options.bWritePlaylists || args.arrFlags.contains(u"--playlists"_qs);
        sync.options.bAsciiNames =
            sync.options.bAsciiNames || args.arrFlags.contains(u"--ascii-names"_qs);
        sync.options.bKeepPlayOrder =
            sync.options.bKeepPlayOrder || args.arrFlags.contains(u"--keep-order"_qs);
        if (args.hashValues.contains(u"--cover-file"_qs)) {
            sync.options.strCoverFile = args.hashValues.value(u"--cover-file"_qs);
            // Refuses an empty name, as from "--cover-file=", and any name with '/', because the
            // value must be a single file name inside each folder.
            if (sync.options.strCoverFile.isEmpty() || sync.options.strCoverFile.contains(u'/')) {
                return UsageError(
                    err, QCoreApplication::translate(
                             "Corvalen", "sync: --cover-file takes a file name, without '/'"));
            }
        }
        if (args.hashValues.contains(u"--cover-size"_qs)) {
            bool ok = false;
            // `toInt` clears `ok` for text such as "abc". "640" gives 640, "-5" is refused just
            // below, and "0" is accepted.
            sync.options.nCoverSize = args.hashValues.value(u"--cover-size"_qs).toInt(&ok);
            if (!ok || sync.options.nCoverSize < 0) {
                return UsageError(
                    err,
                    QCoreApplication::translate(
                        "Corvalen", "sync: --cover-size takes a number of pixels (0: any size)"));
            }
        }
        // The list path is stored exactly as given, not made absolute.
        sync.options.strListPath = operands.at(0);
        // Like --all, these two flags are assigned outright rather than ORed with the profile.
        sync.options.bRemoveStale = args.arrFlags.contains(u"--remove-stale"_qs);
        sync.options.bSkipMissing = args.arrFlags.contains(u"--skip-missing"_qs);
        sync.bDryRun = args.arrFlags.contains(u"--dry-run"_qs);
        // Runs after the profile, so any --convert-to settings are written onto the conversion
        // that the profile set.
        if (!ParseConvertOptions(args, &sync.options.convert, err)) {
            return kExitUsage;
        }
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
    // Neither flag gives ByName, so RunExport decides the encoding from the output name.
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
        return {u"--keep-names"_qs,   u"--all"_qs,     u"--playlists"_qs,   u"--remove-stale"_qs,
                u"--skip-missing"_qs, u"--dry-run"_qs, u"--ascii-names"_qs, u"--keep-order"_qs};
    }
    return {};
}

// The options of each list command that take a value.
QStringList ValuedOptions(const QString& command) {
    if (command == u"sync") {
        return {u"--profile"_qs,    u"--cover-file"_qs, u"--cover-size"_qs,
                u"--convert-to"_qs, u"--quality"_qs,    u"--keep-formats"_qs};
    }
    return {};
}

} // namespace

// Help and version are handled before any other setup. After that the command word decides the
// path, and an unknown command is a usage error.
int Run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    // Done first so that the file-size rule applies to every command, including the ones that
    // return early.
    Platform::FailWritesPastFileSizeLimit();
    // Drops the program name, so `args.first()` is the command.
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return UsageError(err, QCoreApplication::translate("Corvalen", "no command given"));
    const QString& command = args.first();
    // Help and version count only as the first word, and they are answered before the platform
    // settings are applied.
    if (IsHelp(command)) {
        PrintUsage(out);
        return 0;
    }
    if (command == u"-V" || command == u"--version") {
        std::fputs("corvalen-cli " CORVALEN_VERSION "\n", out);
        return 0;
    }
    // Applied once before any command runs.
    App::ApplyPlatformSettings();
    // `info` does not go through SplitArguments: only its first word is checked for help or "--".
    // So "info a.mp3 --help" describes a file named "--help".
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
        // `mid(1)` drops the command word, so the command's own options and operands are all that
        // is split.
        if (!SplitArguments(args.mid(1), KnownFlags(command), ValuedOptions(command), commandArgs,
                            error)) {
            // The command name is added untranslated in front of the already translated error.
            return UsageError(err, command + u": "_qs + error);
        }
        // Help is honoured only once the split has succeeded; the other operands are then ignored.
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
