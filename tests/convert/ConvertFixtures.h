#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Real audio files made with the ffmpeg command, and its ffprobe's reading of the converted
// files: the tests' sources and their independent check.

// Why the tests that need ffmpeg and ffprobe cannot run (empty when both are there).
QString MissingTools();

// Runs `program` with `args` and gives what it wrote; fails the test when it does not end well.
QByteArray RunTool(const QString& program, const QStringList& args);

// Makes `path` from `seconds` of a 440 Hz sine at `rate` Hz with `channels` channels, encoded with
// `codecArgs` (e.g. {"-c:a", "flac"}) and tagged with `metadata` ("name=value" each).
void MakeSine(const QString& path, double seconds, int rate, int channels,
              const QStringList& codecArgs, const QStringList& metadata = {});

// A small real JPEG picture.
QByteArray MakeJpeg(const QString& folder);

// ffprobe's reading of `path`: -show_format -show_streams as JSON.
QJsonObject Probe(const QString& path);

// The first stream of `type` ("audio", "video") in `probe`.
QJsonObject ProbedStream(const QJsonObject& probe, const QString& type);

// Every tag ffprobe shows, the container's and the streams', by lower-case name.
QHash<QString, QString> ProbedTags(const QJsonObject& probe);

// The decoded audio of `path` as 16-bit samples at its own rate and channels (ffmpeg -f s16le).
QByteArray DecodedSamples(const QString& path);

// The bytes of the first picture stream of `path` as stored (ffmpeg -c copy -f data).
QByteArray StoredPicture(const QString& path);
