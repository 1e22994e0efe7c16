/*
 * Runs corvalen-cli through RunCli and checks its exit status, standard output and standard error.
 * It covers help, version and usage errors, the one JSON line that `info` prints per readable
 * file, and that this JSON stays valid for odd text. The `info` tests first build their input
 * files in a temporary folder from the Id3v2, Id3v1 and MPEG fixtures.
 */
#include "cli/CliMain.h"

#include "CliRunner.h"

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Fixture;

// Help and version exit with 0. Each usage error (no command, an unknown one, `info` with no file)
// exits with 2, prints nothing on standard output and points to --help on standard error.
TEST(CliTest, HelpVersionAndUsageErrors) {
    const CliResult help = RunCli({u"--help"_qs});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: corvalen-cli")) << help.out.constData();

    const CliResult version = RunCli({u"--version"_qs});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("corvalen-cli " CORVALEN_VERSION "\n"));

    for (const QStringList& args :
         {QStringList{}, QStringList{u"frobnicate"_qs}, QStringList{u"info"_qs}}) {
        const CliResult bad = RunCli(args);
        EXPECT_EQ(bad.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(bad.out.isEmpty());
        EXPECT_TRUE(bad.err.contains("--help"));
    }
}

TEST(CliTest, InfoPrintsOneJsonObjectPerFileAndReportsUnreadableOnes) {
    CTempDir dir;
    // The title's quotes and the comment's line break must be escaped in the JSON. The title uses
    // text encoding 1 and the artist encoding 0, so both encodings are read.
    const QByteArray tag = Id3v2Tag(
        3, Id3v2Frame(3, "TIT2", Id3v2TextBody(1, {u"Tête \"à\" tête"_qs})) +
               Id3v2Frame(3, "TPE1", Id3v2TextBody(0, {u"Artist"_qs})) +
               Id3v2Frame(3, "COMM", Id3v2CommentBody(0, "eng", QString(), u"Line1\nLine2"_qs)));
    // The ID3v2 tag holds no album or year, so "Album" and "1999" in the output can only come from
    // the trailing ID3v1 tag.
    const QString song = dir.WriteFile(u"song.mp3"_qs, tag + FirstFrame() + AudioFiller(4000) +
                                                           Id3v1Tag("T", "A", "Album", "1999"));
    const QString text = dir.WriteFile(u"notes.txt"_qs, "plain");
    const QString missing = dir.FilePath(u"gone.mp3"_qs);
    // Times as Qt's ISO format writes them in UTC, whole seconds, before 1970 too.
    const QDateTime modified =
        QDateTime::fromString(u"1999-12-31T23:59:58.750Z"_qs, Qt::ISODateWithMs);
    const QDateTime before1970 = QDateTime::fromString(u"1965-03-04T05:06:07Z"_qs, Qt::ISODate);
    {
        // setFileTime needs an open file. The block closes both files before the CLI reads them.
        QFile songFile(song);
        QFile textFile(text);
        ASSERT_TRUE(songFile.open(QIODevice::ReadWrite) && textFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(songFile.setFileTime(modified, QFileDevice::FileModificationTime));
        ASSERT_TRUE(textFile.setFileTime(before1970, QFileDevice::FileModificationTime));
    }

    // The missing file sits between two readable ones. It makes the status 1 and gets one error
    // line, yet the files on either side are still printed.
    const CliResult result = RunCli({u"info"_qs, song, missing, text});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              (u"corvalen-cli: "_qs + missing + u": No such file or directory\n"_qs).toUtf8());

    // trimmed() drops the final newline, so the split yields exactly one entry per readable file.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    QJsonParseError error;
    const QJsonObject first = QJsonDocument::fromJson(lines[0], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0].constData();
    EXPECT_EQ(first[u"path"].toString(), song);
    EXPECT_EQ(first[u"name"].toString(), u"song.mp3"_qs);
    EXPECT_EQ(first[u"format"].toString(), u"mp3"_qs);
    EXPECT_EQ(first[u"folder"].toString(), dir.Path());
    EXPECT_EQ(first[u"title"].toString(), u"Tête \"à\" tête"_qs);
    EXPECT_EQ(first[u"artist"].toString(), u"Artist"_qs);
    EXPECT_EQ(first[u"album"].toString(), u"Album"_qs);
    EXPECT_EQ(first[u"year"].toString(), u"1999"_qs);
    EXPECT_EQ(first[u"comment"].toString(), u"Line1\nLine2"_qs);
    EXPECT_EQ(first[u"bitRate"].toInt(), 128);
    EXPECT_EQ(first[u"sampleRate"].toInt(), 44100);
    EXPECT_EQ(first[u"channels"].toInt(), 2);
    EXPECT_TRUE(first[u"id3v1"].toBool());
    EXPECT_EQ(first[u"id3v2"].toInt(), 3);
    // The audio starts right after the ID3v2 tag, so its offset equals the tag's byte size.
    EXPECT_EQ(first[u"audioStart"].toInt(), tag.size());
    // The stored 58.750 seconds are printed as 58. The fraction is dropped, not rounded up to 59.
    EXPECT_EQ(first[u"modified"].toString(), u"1999-12-31T23:59:58Z"_qs);
    const QJsonObject mpeg = first[u"mpeg"].toObject();
    EXPECT_EQ(mpeg[u"version"].toInt(), 0);
    EXPECT_EQ(mpeg[u"layer"].toInt(), 3);
    EXPECT_EQ(mpeg[u"channelMode"].toInt(), 1);
    EXPECT_TRUE(mpeg[u"original"].toBool());
    EXPECT_FALSE(mpeg[u"protected"].toBool());
    const QJsonArray frames = first[u"frames"].toArray();
    // Frames are listed in the order the tag holds them, and the comment keeps its line break.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].toObject()[u"id"].toString(), u"TIT2"_qs);
    EXPECT_EQ(frames[2].toObject()[u"id"].toString(), u"COMM"_qs);
    EXPECT_EQ(frames[2].toObject()[u"text"].toString(), u"Line1\nLine2"_qs);

    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second[u"name"].toString(), u"notes.txt"_qs);
    EXPECT_EQ(second[u"size"].toInt(), 5);
    EXPECT_EQ(second[u"modified"].toString(), before1970.toString(Qt::ISODate));
    EXPECT_FALSE(second.contains(u"format"_qs)) << "no MPEG frame, no format known";
    // A file with no tag still reports id3v1 false, id3v2 0 and an empty frame list.
    EXPECT_FALSE(second[u"id3v1"].toBool());
    EXPECT_EQ(second[u"id3v2"].toInt(), 0);
    EXPECT_TRUE(second[u"frames"].toArray().isEmpty());
}

TEST(CliTest, JsonStaysValidForControlCharactersAndLoneSurrogates) {
    CTempDir dir;
    // The title holds the control character U+0001 and a lone high surrogate U+D800. Neither may
    // appear raw in the output.
    const QString title = u"a\x01"
                          u"b"_qs +
                          QChar(0xD800) + u"c"_qs;
    const QString song =
        dir.WriteFile(u"odd.mp3"_qs, Id3v2Tag(3, Id3v2Frame(3, "TIT2", Id3v2TextBody(1, {title}))));
    // The file is only a tag with no MPEG frame, yet `info` still succeeds.
    const CliResult result = RunCli({u"info"_qs, song});
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.contains(R"("title":"a\u0001b\ud800c")")) << result.out.constData();
}
