// Real files of every format made by ffmpeg (tests/support/make-audio.sh), read the way `info`
// reads them (OpenAudioFile and the row's item), against ffprobe's reading of the same files.
#include "cli/InfoCommand.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct tagMADE_FILE {
    const char* szName;
    const char* szFormat; // what `info` gives as "format"
    // ffmpeg writes an MP3 file's comment as a TXXX frame named "comment", not as the COMM
    // frame that ID3v2 readers take the comment from, so there is none to compare.
    bool bComment;
};

// The files the script makes.
const tagMADE_FILE kMadeFiles[] = {
    {"song.mp3", "mp3", false},  {"song.flac", "flac", true},   {"song.ogg", "vorbis", true},
    {"song.opus", "opus", true}, {"song-aac.m4a", "aac", true}, {"song-alac.m4a", "alac", true},
};

void PrintTo(const tagMADE_FILE& file, std::ostream* os) {
    *os << file.szName;
}

// Runs `program` and gives what it wrote; fails the test when it does not end well.
QByteArray RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QJsonObject Probe(const QString& path) {
    const QByteArray json =
        RunTool(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-print_format"_qs, u"json"_qs,
                                u"-show_format"_qs, u"-show_streams"_qs, path});
    return QJsonDocument::fromJson(json).object();
}

// ffprobe's tags by lower-case name: the container's (MP3, FLAC, MP4) and the first stream's
// (Ogg keeps its comments with the stream).
QHash<QString, QString> ProbedTags(const QJsonObject& probe) {
    QHash<QString, QString> tags;
    const QJsonObject stream = probe[u"streams"].toArray().at(0).toObject();
    for (const QJsonObject& source : {probe[u"format"].toObject(), stream}) {
        const QJsonObject values = source[u"tags"].toObject();
        for (auto it = values.begin(); it != values.end(); ++it) {
            tags.insert(it.key().toLower(), it.value().toString());
        }
    }
    return tags;
}

class MadeAudioFilesTest : public ::testing::TestWithParam<tagMADE_FILE> {
protected:
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(u"ffmpeg"_qs).isEmpty() ||
            QStandardPaths::findExecutable(u"ffprobe"_qs).isEmpty()) {
            return;
        }
        s_pFolder = std::make_unique<CTempDir>();
        RunTool(u"bash"_qs, {QString::fromUtf8(CORVALEN_TEST_DATA_DIR "/../support/make-audio.sh"),
                             s_pFolder->Path()});
    }
    static void TearDownTestSuite() { s_pFolder.reset(); }

    void SetUp() override {
        if (!s_pFolder) {
            GTEST_SKIP() << "ffmpeg and ffprobe are not installed (Debian package ffmpeg)";
        }
    }

    static std::unique_ptr<CTempDir> s_pFolder;
};

std::unique_ptr<CTempDir> MadeAudioFilesTest::s_pFolder;

TEST_P(MadeAudioFilesTest, InfoAgreesWithFfprobe) {
    const QString path = s_pFolder->FilePath(QString::fromLatin1(GetParam().szName));
    const QJsonObject probe = Probe(path);
    const QJsonObject stream = probe[u"streams"].toArray().at(0).toObject();
    ASSERT_FALSE(stream.isEmpty()) << "ffprobe found no stream in " << path.toStdString();
    const QHash<QString, QString> tags = ProbedTags(probe);

    QByteArray line;
    QString error;
    ASSERT_TRUE(Cli::DescribeFile(path, line, error)) << error.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(line).object();
    ASSERT_FALSE(info.isEmpty()) << line.constData();

    const QString format = QString::fromLatin1(GetParam().szFormat);
    EXPECT_EQ(info[u"format"].toString(), format);
    // Whole seconds are cut, not rounded, as the columns show them.
    const double seconds = probe[u"format"].toObject()[u"duration"].toString().toDouble();
    EXPECT_EQ(info[u"length"].toInt(), static_cast<int>(seconds));
    EXPECT_EQ(info[u"sampleRate"].toInt(), stream[u"sample_rate"].toString().toInt());
    EXPECT_EQ(info[u"channels"].toInt(), stream[u"channels"].toInt());
    // The audio bytes over the length: below the whole file's rate (headers and tags count
    // there), but not far below it.
    const double fileRate = probe[u"format"].toObject()[u"bit_rate"].toString().toDouble() / 1000;
    EXPECT_GT(info[u"bitRate"].toInt(), fileRate * 0.6);
    EXPECT_LT(info[u"bitRate"].toInt(), fileRate * 1.1);

    EXPECT_EQ(info[u"title"].toString(), tags.value(u"title"_qs));
    EXPECT_EQ(info[u"artist"].toString(), tags.value(u"artist"_qs));
    EXPECT_EQ(info[u"album"].toString(), tags.value(u"album"_qs));
    EXPECT_EQ(info[u"genre"].toString(), tags.value(u"genre"_qs));
    EXPECT_EQ(info[u"comment"].toString(),
              GetParam().bComment ? tags.value(u"comment"_qs) : QString());
    // The date is kept whole ("2001-05-03"), as the MP3 path keeps a TDRC frame's; "3/12" gives
    // the track.
    EXPECT_EQ(info[u"year"].toString(), tags.value(u"date"_qs));
    EXPECT_EQ(info[u"track"].toInt(), tags.value(u"track"_qs).section(u'/', 0, 0).toInt());

    // The MPEG reader's own facts only where they apply.
    const bool mp3 = format == u"mp3"_qs;
    for (const QString& key :
         {u"mpeg"_qs, u"frames"_qs, u"id3v1"_qs, u"id3v2"_qs, u"audioStart"_qs}) {
        EXPECT_EQ(info.contains(key), mp3) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, MadeAudioFilesTest, ::testing::ValuesIn(kMadeFiles),
                         [](const ::testing::TestParamInfo<tagMADE_FILE>& info) {
                             return std::string(info.param.szFormat);
                         });

} // namespace
