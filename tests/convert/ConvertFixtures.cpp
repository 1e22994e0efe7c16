/*
 * Makes real audio and pictures with the ffmpeg command and reads outputs back through ffprobe and
 * ffmpeg, for the conversion tests. Every tool call goes through RunTool. RunTool waits up to two
 * minutes and records a non-fatal test failure, with the command line and standard error, unless
 * the tool exits normally with code 0. It still returns the tool's standard output.
 */
#include "ConvertFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Empty only when both tools are on PATH; otherwise names the first one missing, with ffmpeg
// checked first.
QString MissingTools() {
    for (const QString& tool : {u"ffmpeg"_qs, u"ffprobe"_qs}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool + u" is not installed"_qs;
    }
    return {};
}

QByteArray RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << args.join(u' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

void MakeSine(const QString& path, double seconds, int rate, int channels,
              const QStringList& codecArgs, const QStringList& metadata) {
    // lavfi makes ffmpeg read the sine filter as its input, so no source file is needed.
    QStringList args = {
        u"-nostdin"_qs, u"-v"_qs,
        u"error"_qs,    u"-y"_qs,
        u"-f"_qs,       u"lavfi"_qs,
        u"-i"_qs,       u"sine=frequency=440:sample_rate=%1:duration=%2"_qs.arg(rate).arg(seconds),
        u"-ac"_qs,      QString::number(channels)};
    for (const QString& field : metadata) {
        args << u"-metadata"_qs << field;
    }
    // The output path has to come last, after the codec arguments.
    RunTool(u"ffmpeg"_qs, args + codecArgs + QStringList{path});
}

QByteArray MakeJpeg(const QString& folder) {
    const QString path = folder + u"/cover.jpg"_qs;
    RunTool(u"ffmpeg"_qs,
            {u"-nostdin"_qs, u"-v"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
             u"testsrc=size=32x32:duration=1"_qs, u"-frames:v"_qs, u"1"_qs, path});
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QJsonObject Probe(const QString& path) {
    return QJsonDocument::fromJson(
               RunTool(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-print_format"_qs, u"json"_qs,
                                       u"-show_format"_qs, u"-show_streams"_qs, path}))
        .object();
}

QJsonObject ProbedStream(const QJsonObject& probe, const QString& type) {
    // Gives an empty object when no stream has that codec_type.
    for (const QJsonValue& stream : probe[u"streams"].toArray()) {
        if (stream[u"codec_type"].toString() == type)
            return stream.toObject();
    }
    return {};
}

QHash<QString, QString> ProbedTags(const QJsonObject& probe) {
    QHash<QString, QString> tags;
    // Container tags go in first, then each stream's in order, so for a repeated lower-cased name
    // the later stream's value wins.
    QList<QJsonObject> sources = {probe[u"format"].toObject()};
    for (const QJsonValue& stream : probe[u"streams"].toArray()) {
        sources.append(stream.toObject());
    }
    for (const QJsonObject& source : sources) {
        const QJsonObject values = source[u"tags"].toObject();
        for (auto it = values.begin(); it != values.end(); ++it) {
            tags.insert(it.key().toLower(), it.value().toString());
        }
    }
    return tags;
}

QByteArray DecodedSamples(const QString& path) {
    // Raw little-endian 16-bit PCM with no header, written to standard output.
    return RunTool(u"ffmpeg"_qs, {u"-nostdin"_qs, u"-v"_qs, u"error"_qs, u"-i"_qs, path, u"-map"_qs,
                                  u"0:a"_qs, u"-f"_qs, u"s16le"_qs, u"-"_qs});
}

QByteArray StoredPicture(const QString& path) {
    // -c copy keeps the picture's encoded bytes, so they can be compared with the bytes that were
    // embedded.
    return RunTool(u"ffmpeg"_qs,
                   {u"-nostdin"_qs, u"-v"_qs, u"error"_qs, u"-i"_qs, path, u"-map"_qs, u"0:v:0"_qs,
                    u"-c"_qs, u"copy"_qs, u"-f"_qs, u"data"_qs, u"-"_qs});
}
