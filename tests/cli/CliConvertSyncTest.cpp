// `corvalen-cli sync --convert-to`: lossless files become MP3, Opus or AAC on the way, named with
// the new extension, converted once, and checked with our own readers and with ffprobe.
#include "CliRunner.h"

#include "cli/SyncCommand.h"
#include "sync/SyncManifest.h"
#include "tags/AudioFile.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

bool HaveFfmpeg() {
    return !QStandardPaths::findExecutable(u"ffmpeg"_qs).isEmpty() &&
           !QStandardPaths::findExecutable(u"ffprobe"_qs).isEmpty();
}

QByteArray RunProgram(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

// `seconds` of a tone into `path`, encoded with `codec`, tagged with `title`.
void MakeTone(const QString& path, double seconds, const QStringList& codec, const QString& title) {
    QDir().mkpath(QFileInfo(path).path());
    RunProgram(u"ffmpeg"_qs,
               QStringList{u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs,
                           u"lavfi"_qs, u"-i"_qs,
                           u"sine=frequency=440:sample_rate=44100:duration=%1"_qs.arg(seconds),
                           u"-ac"_qs, u"2"_qs, u"-metadata"_qs, u"title="_qs + title,
                           u"-metadata"_qs, u"album_artist=The Band"_qs} +
                   codec + QStringList{path});
}

// ffprobe's codec name of the audio stream of `path`.
QString ProbedCodec(const QString& path) {
    const QByteArray json =
        RunProgram(u"ffprobe"_qs,
                   {u"-v"_qs, u"error"_qs, u"-select_streams"_qs, u"a:0"_qs, u"-show_entries"_qs,
                    u"stream=codec_name"_qs, u"-of"_qs, u"default=nw=1:nk=1"_qs, path});
    return QString::fromUtf8(json).trimmed();
}

// The title our reader finds in `path`, and its format.
std::pair<Tags::EAudioFormat, QString> ReadBack(const QString& path) {
    const std::unique_ptr<Tags::CAudioFile> file = Tags::OpenAudioFile(path);
    if (!file || !file->IsOpen() || file->GetTags().empty()) {
        return {Tags::EAudioFormat::Unknown, QString()};
    }
    return {file->GetFormat(), file->GetTags().front()->GetTitle()};
}

struct tagSTAMP {
    qint64 nInode = 0;
    qint64 nModifiedNs = 0;
    bool operator==(const tagSTAMP&) const = default;
};

tagSTAMP Stamp(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return {static_cast<qint64>(st.st_ino),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

class CliConvertSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) {
            GTEST_SKIP() << "ffmpeg and ffprobe are needed to make and check the files";
        }
        QDir().mkpath(m_strDest);
        // The converted files wait in the temporary folder: none may be left there.
        m_strOldTmp = qEnvironmentVariable("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.FilePath(u"tmp"_qs)));
        QDir().mkpath(m_dir.FilePath(u"tmp"_qs));
    }
    void TearDown() override {
        if (m_strOldTmp.isEmpty()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", QFile::encodeName(m_strOldTmp));
        }
    }

    // The list of every file in the folder "music", added as `corvalen-cli add` adds a folder.
    void AddMusic() {
        const CliResult added = RunCli({u"add"_qs, m_strList, m_dir.FilePath(u"music"_qs)});
        ASSERT_EQ(added.status, 0) << added.err.constData();
    }
    CliResult Sync(const QStringList& flags) {
        return RunCli(QStringList{u"sync"_qs, m_strList, m_strDest} + flags);
    }
    QString Dest(const QString& name) const { return m_strDest + u"/music/"_qs + name; }
    QStringList LeftInTmp() const {
        return QDir(m_dir.FilePath(u"tmp"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    CTempDir m_dir;
    QString m_strList = m_dir.FilePath(u"list.xml"_qs);
    QString m_strDest = m_dir.FilePath(u"dest"_qs);
    QString m_strOldTmp;
};

// FLAC and ALAC become MP3 with their tags, MP3 and Vorbis are copied as they are, the playlist
// names the converted files, and the record keeps the conversion: a second sync converts and
// writes nothing, other settings convert again.
TEST_F(CliConvertSyncTest, ConvertsLosslessFilesOnceAndCopiesLossyOnes) {
    MakeTone(m_dir.FilePath(u"music/a.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Flac Song"_qs);
    MakeTone(m_dir.FilePath(u"music/b.m4a"_qs), 1, {u"-c:a"_qs, u"alac"_qs}, u"Alac Song"_qs);
    MakeTone(m_dir.FilePath(u"music/c.mp3"_qs), 1, {u"-c:a"_qs, u"libmp3lame"_qs}, u"Mp3 Song"_qs);
    MakeTone(m_dir.FilePath(u"music/d.ogg"_qs), 1, {u"-c:a"_qs, u"libvorbis"_qs}, u"Ogg Song"_qs);
    AddMusic();

    CliResult result = Sync({u"--dry-run"_qs, u"--convert-to"_qs, u"mp3"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    const QString plan = QString::fromUtf8(result.out);
    EXPECT_TRUE(plan.contains(u"convert     music/a.mp3 (about "_qs)) << plan.toStdString();
    EXPECT_TRUE(plan.contains(u"convert     music/b.mp3 (about "_qs)) << plan.toStdString();
    EXPECT_TRUE(plan.contains(u"new file    music/c.mp3 ("_qs)) << plan.toStdString();
    EXPECT_TRUE(plan.contains(u"\nFiles to convert: 2 (estimated "_qs)) << plan.toStdString();
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());

    result = Sync({u"--convert-to"_qs, u"mp3"_qs, u"--playlists"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest),
              (QStringList{u".corvalen-sync.json"_qs, u"list.m3u8"_qs, u"music/"_qs,
                           u"music/a.mp3"_qs, u"music/b.mp3"_qs, u"music/c.mp3"_qs,
                           u"music/d.ogg"_qs, u"music/music.m3u8"_qs}));
    EXPECT_EQ(ReadBack(Dest(u"a.mp3"_qs)),
              std::make_pair(Tags::EAudioFormat::Mp3, u"Flac Song"_qs));
    EXPECT_EQ(ReadBack(Dest(u"b.mp3"_qs)),
              std::make_pair(Tags::EAudioFormat::Mp3, u"Alac Song"_qs));
    EXPECT_EQ(ProbedCodec(Dest(u"a.mp3"_qs)), u"mp3"_qs);
    // The converted file takes its source's permission bits, as a copy does.
    EXPECT_EQ(QFileInfo(Dest(u"a.mp3"_qs)).permissions(),
              QFileInfo(m_dir.FilePath(u"music/a.flac"_qs)).permissions());
    EXPECT_EQ(ReadFileBytes(Dest(u"c.mp3"_qs)), ReadFileBytes(m_dir.FilePath(u"music/c.mp3"_qs)));
    EXPECT_EQ(ReadFileBytes(Dest(u"d.ogg"_qs)), ReadFileBytes(m_dir.FilePath(u"music/d.ogg"_qs)));
    const QByteArray playlist = ReadFileBytes(Dest(u"music.m3u8"_qs));
    EXPECT_TRUE(playlist.contains("a.mp3") && playlist.contains("b.mp3")) << playlist.constData();
    EXPECT_FALSE(playlist.contains(".flac") || playlist.contains(".m4a")) << playlist.constData();
    tagSYNC_MANIFEST record;
    ASSERT_TRUE(ParseSyncManifest(ReadFileBytes(m_strDest + u"/.corvalen-sync.json"_qs), &record));
    ASSERT_EQ(record.arrLists.size(), 1u);
    for (const tagMANIFEST_FILE& file : record.arrLists[0].arrFiles) {
        const bool converted = file.strPath == u"music/a.mp3" || file.strPath == u"music/b.mp3";
        EXPECT_EQ(file.strConversion, converted ? u"mp3 V2"_qs : QString())
            << file.strPath.toStdString();
    }
    EXPECT_EQ(LeftInTmp(), QStringList());

    // Unchanged: nothing converted, nothing written.
    const tagSTAMP before = Stamp(Dest(u"a.mp3"_qs));
    result = Sync({u"--convert-to"_qs, u"mp3"_qs, u"--playlists"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("0 file(s) copied, 4 skipped")) << result.err.constData();
    EXPECT_EQ(Stamp(Dest(u"a.mp3"_qs)), before);

    // Another quality: the converted files are made again, the copies stay.
    result = Sync({u"--convert-to"_qs, u"mp3"_qs, u"--quality"_qs, u"V6"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("2 file(s) copied, 2 skipped")) << result.err.constData();
    EXPECT_EQ(LeftInTmp(), QStringList());
}

// The source's cover goes into the converted file, unless the device profile embeds none (the
// car profile, which converts to MP3): the record then names the conversion apart, so that
// switching covers off converts again.
TEST_F(CliConvertSyncTest, TheCoverIsLeftOutWhereTheProfileEmbedsNone) {
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = m_dir.FilePath(u"cover.png"_qs);
    ASSERT_TRUE(picture.save(png));
    QDir().mkpath(m_dir.FilePath(u"music"_qs));
    RunProgram(u"ffmpeg"_qs, {u"-nostdin"_qs,
                              u"-loglevel"_qs,
                              u"error"_qs,
                              u"-f"_qs,
                              u"lavfi"_qs,
                              u"-i"_qs,
                              u"sine=frequency=440:sample_rate=44100:duration=1"_qs,
                              u"-i"_qs,
                              png,
                              u"-map"_qs,
                              u"0:a"_qs,
                              u"-map"_qs,
                              u"1:v"_qs,
                              u"-c:a"_qs,
                              u"flac"_qs,
                              u"-c:v"_qs,
                              u"png"_qs,
                              u"-disposition:v"_qs,
                              u"attached_pic"_qs,
                              m_dir.FilePath(u"music/a.flac"_qs)});
    AddMusic();
    const auto coverOf = [](const QString& path) {
        const auto file = Tags::OpenAudioFile(path, nullptr, Tags::ECoverRead::Keep);
        return file->GetCover() != nullptr && !file->GetCover()->baData.isEmpty();
    };
    ASSERT_TRUE(coverOf(m_dir.FilePath(u"music/a.flac"_qs)));

    CliResult result = Sync({u"--convert-to"_qs, u"mp3"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(coverOf(Dest(u"a.mp3"_qs)));

    result = Sync({u"--profile"_qs, u"car"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("1 file(s) copied")) << result.err.constData();
    EXPECT_EQ(Tags::OpenAudioFile(Dest(u"a.mp3"_qs))->GetFormat(), Tags::EAudioFormat::Mp3);
    EXPECT_FALSE(coverOf(Dest(u"a.mp3"_qs)));
}

// Opus and AAC targets, FLAC kept with --keep-formats: only ALAC is converted, to each target.
TEST_F(CliConvertSyncTest, ConvertsToOpusAndAacAndKeepsTheFormatsNamed) {
    MakeTone(m_dir.FilePath(u"music/a.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Flac Song"_qs);
    MakeTone(m_dir.FilePath(u"music/b.m4a"_qs), 1, {u"-c:a"_qs, u"alac"_qs}, u"Alac Song"_qs);
    AddMusic();
    struct tagCASE {
        QString strTarget;
        QString strName;
        Tags::EAudioFormat eFormat;
        QString strCodec;
    };
    const tagCASE cases[] = {
        {u"opus"_qs, u"b.opus"_qs, Tags::EAudioFormat::Opus, u"opus"_qs},
        {u"aac"_qs, u"b.m4a"_qs, Tags::EAudioFormat::Aac, u"aac"_qs},
    };
    for (const tagCASE& c : cases) {
        SCOPED_TRACE(c.strTarget.toStdString());
        QDir(m_strDest).removeRecursively();
        QDir().mkpath(m_strDest);
        const CliResult result =
            Sync({u"--convert-to"_qs, c.strTarget, u"--keep-formats"_qs, u"mp3,flac"_qs});
        ASSERT_EQ(result.status, 0) << result.err.constData();
        EXPECT_EQ(ReadFileBytes(Dest(u"a.flac"_qs)),
                  ReadFileBytes(m_dir.FilePath(u"music/a.flac"_qs)));
        EXPECT_EQ(ReadBack(Dest(c.strName)), std::make_pair(c.eFormat, u"Alac Song"_qs));
        EXPECT_EQ(ProbedCodec(Dest(c.strName)), c.strCodec);
    }
}

// Song.flac converted to MP3 would take the name of Song.mp3 beside it: the check finds it
// before anything is written. A source that cannot be decoded fails its file with the library's
// reason, and no file is left under its name or in the temporary folder.
TEST_F(CliConvertSyncTest, NameCollisionsAndUndecodableSourcesStopBeforeWriting) {
    MakeTone(m_dir.FilePath(u"music/Song.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"One"_qs);
    MakeTone(m_dir.FilePath(u"music/Song.mp3"_qs), 1, {u"-c:a"_qs, u"libmp3lame"_qs}, u"Two"_qs);
    AddMusic();
    CliResult result = Sync({u"--convert-to"_qs, u"mp3"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("would be written under the same name"))
        << result.err.constData();
    EXPECT_TRUE(FolderTree(m_strDest).isEmpty());
    // Converted to Opus the names differ.
    result = Sync({u"--convert-to"_qs, u"opus"_qs});
    EXPECT_EQ(result.status, 0) << result.err.constData();

    // The file keeps its FLAC header, so it is listed as FLAC, but its audio is cut off.
    QDir(m_strDest).removeRecursively();
    QDir().mkpath(m_strDest);
    QDir(m_dir.FilePath(u"music"_qs)).removeRecursively();
    MakeTone(m_dir.FilePath(u"music/a.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Good"_qs);
    MakeTone(m_dir.FilePath(u"music/b.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Cut"_qs);
    QFile cut(m_dir.FilePath(u"music/b.flac"_qs));
    ASSERT_TRUE(cut.resize(8000));
    QFile::remove(m_strList);
    AddMusic();
    result = Sync({u"--convert-to"_qs, u"mp3"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("Could not convert file '" +
                                    QFile::encodeName(m_dir.FilePath(u"music/b.flac"_qs)) + "'"))
        << result.err.constData();
    EXPECT_TRUE(result.err.contains("1 file(s) copied, 0 skipped, 1 failed"))
        << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest), (QStringList{u"music/"_qs, u"music/a.mp3"_qs}));
    EXPECT_EQ(LeftInTmp(), QStringList());
}

// A converted file larger than its estimate (a large cover rides along) no longer fits when it
// is to be written: the sync stops before writing it, and the files before it stay.
TEST_F(CliConvertSyncTest, AConvertedFileThatNoLongerFitsStopsTheSyncBeforeItIsWritten) {
    const QString cover = m_dir.FilePath(u"cover.png"_qs);
    RunProgram(u"ffmpeg"_qs, {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-f"_qs, u"lavfi"_qs,
                              u"-i"_qs, u"nullsrc=s=320x320,geq=random(1)*255:random(1)*255:128"_qs,
                              u"-frames:v"_qs, u"1"_qs, cover});
    ASSERT_GT(QFileInfo(cover).size(), 200000);
    MakeTone(m_dir.FilePath(u"music/a.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Small"_qs);
    MakeTone(m_dir.FilePath(u"music/plain.flac"_qs), 1, {u"-c:a"_qs, u"flac"_qs}, u"Big"_qs);
    RunProgram(u"ffmpeg"_qs,
               {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-i"_qs,
                m_dir.FilePath(u"music/plain.flac"_qs), u"-i"_qs, cover, u"-map"_qs, u"0"_qs,
                u"-map"_qs, u"1"_qs, u"-c"_qs, u"copy"_qs, u"-disposition:v"_qs, u"attached_pic"_qs,
                m_dir.FilePath(u"music/b.flac"_qs)});
    QFile::remove(m_dir.FilePath(u"music/plain.flac"_qs));
    AddMusic();
    // Room for the estimates (two seconds at 320 kbit/s each, and a little), not for the cover.
    const CSmallFileSystem small(m_strDest, "220k");
    if (!small.Skip().isEmpty()) {
        GTEST_SKIP() << small.Skip().toStdString();
    }
    const CliResult result = Sync({u"--convert-to"_qs, u"mp3"_qs, u"--quality"_qs, u"320k"_qs});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("There is no longer enough free space in"))
        << result.err.constData();
    EXPECT_TRUE(result.err.contains("1 file(s) copied")) << result.err.constData();
    EXPECT_EQ(FolderTree(m_strDest), (QStringList{u"music/"_qs, u"music/a.mp3"_qs}));
    EXPECT_EQ(LeftInTmp(), QStringList());
}

// Ctrl-C while the first file is converted (or copied, on a fast machine) stops the workers:
// no converted file is left on the destination or in the temporary folder.
TEST_F(CliConvertSyncTest, CtrlCStopsTheConversionsAndLeavesNoFile) {
    MakeTone(m_dir.FilePath(u"music/a.flac"_qs), 3, {u"-c:a"_qs, u"flac"_qs}, u"One"_qs);
    MakeTone(m_dir.FilePath(u"music/b.flac"_qs), 3, {u"-c:a"_qs, u"flac"_qs}, u"Two"_qs);
    AddMusic();
    tagSYNC_VIEW view;
    // Row 0 is the folder, row 1 the first file.
    view.fnRepaintNow = [row = 0]() mutable {
        if (row++ == 1) {
            std::raise(SIGINT);
        }
    };
    Cli::tagSYNC_COMMAND command;
    command.options.convert = Convert::DefaultSettings(Convert::ETargetFormat::Mp3);
    std::FILE* err = std::tmpfile();
    const int status = Cli::RunSync(m_strList, m_strDest, command, stdout, err, view);
    const QByteArray text = ReadAndCloseStream(err);
    EXPECT_EQ(status, 128 + SIGINT);
    EXPECT_TRUE(text.contains("Sync cancelled. 0 of 2 file(s) copied")) << text.constData();
    EXPECT_EQ(FolderTree(m_strDest), QStringList{u"music/"_qs});
    EXPECT_EQ(LeftInTmp(), QStringList());
}

// The usage errors of the conversion's options name the word that does not fit.
TEST_F(CliConvertSyncTest, RefusesConversionWordsItDoesNotKnow) {
    const struct {
        QStringList flags;
        const char* szError;
    } cases[] = {
        {{u"--convert-to"_qs, u"wav"_qs}, "unknown format 'wav' for --convert-to"},
        {{u"--convert-to"_qs, u"mp3"_qs, u"--quality"_qs, u"V12"_qs}, "'V12' is no quality"},
        {{u"--convert-to=opus"_qs, u"--keep-formats"_qs, u"mp3,wma"_qs}, "unknown format 'wma'"},
        {{u"--quality"_qs, u"V2"_qs}, "need --convert-to"},
        {{u"--convert-to"_qs}, "option '--convert-to' needs a value"},
    };
    for (const auto& c : cases) {
        const CliResult result = Sync(c.flags);
        EXPECT_EQ(result.status, 2) << c.szError;
        EXPECT_TRUE(result.err.contains(c.szError)) << result.err.constData();
    }
}

} // namespace
