#!/usr/bin/env bash
# Makes small real audio files with ffmpeg, one per format the program reads, all with the same
# tags, for the tests that compare our readings with ffprobe's and for the format benchmark.
# Usage: tests/support/make-audio.sh FOLDER
# Writes into FOLDER: song.mp3 (LAME, ID3v2.4), song.flac, song.ogg (Vorbis), song.opus,
# song-aac.m4a and song-alac.m4a. Each holds 5.5 seconds of a tone (so whole seconds do not
# depend on an encoder's padding), 44.1 kHz stereo except Opus (48 kHz, its own rate) and ALAC
# (mono, so the channel count is not always 2).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
out="$1"
mkdir -p "$out"

tags=(
    -metadata "title=Night Drive"
    -metadata "artist=Björk & Sigur Rós"
    -metadata "album=Ägypten – 東京"
    -metadata "date=2001-05-03"
    -metadata "track=3/12"
    -metadata "genre=Synthpop"
    -metadata "comment=Made for the tests"
)

# make NAME RATE CHANNELS ENCODER-OPTIONS...
make() {
    local name="$1" rate="$2" channels="$3"
    shift 3
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "sine=frequency=440:sample_rate=$rate:duration=5.5" \
        -ac "$channels" "${tags[@]}" "$@" "$out/$name"
}

make song.mp3 44100 2 -c:a libmp3lame -b:a 128k
make song.flac 44100 2 -c:a flac
make song.ogg 44100 2 -c:a libvorbis -q:a 3
make song.opus 48000 2 -c:a libopus -b:a 64k
make song-aac.m4a 44100 2 -c:a aac -b:a 128k
make song-alac.m4a 44100 1 -c:a alac
