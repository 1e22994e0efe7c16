#pragma once

#include "Id3v1Builder.h"
#include "Id3v2Builder.h"
#include "MpegBuilder.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>

// Shared by the benchmark programs.

// The shortest of `rounds` runs of `run`, in seconds.
inline double BestOf(int rounds, const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// A small tagged MP3: an ID3v2.3 tag with title, artist, album and track, 512 bytes of
// padding, a first frame, 4000 bytes of audio and an ID3v1.1 tag.
inline QByteArray TaggedSong(const QString& title, const QString& artist, const QString& album,
                             int track) {
    using namespace Fixture;
    QByteArray frames;
    frames += Id3v2Frame(3, "TIT2", Id3v2TextBody(0, {title}));
    frames += Id3v2Frame(3, "TPE1", Id3v2TextBody(0, {artist}));
    frames += Id3v2Frame(3, "TALB", Id3v2TextBody(0, {album}));
    frames += Id3v2Frame(3, "TRCK", Id3v2TextBody(0, {QString::number(track)}));
    CId3v2TagOptions options;
    options.m_nPadding = 512;
    return Id3v2Tag(3, frames, options) + FirstFrame() + AudioFiller(4000) +
           Id3v1Tag("Song", "Artist", "Album", "2001", "", track, 17);
}
