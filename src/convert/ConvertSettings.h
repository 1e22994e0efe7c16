#pragma once

#include "tags/AudioFile.h"

#include <QString>

#include <set>

namespace Convert {

// The format a destination's files are converted to; None copies every file as it is.
enum class ETargetFormat { None, Mp3, Opus, Aac };

// How a destination wants its files: what they become and which formats it plays as they are.
struct tagCONVERT_SETTINGS {
    ETargetFormat eTarget = ETargetFormat::None;
    // MP3 only: a VBR level from 0 (best) to 9, or -1 for a constant bit rate of nBitrate.
    int nVbrLevel = -1;
    // kbit/s: MP3 at a constant rate, Opus and AAC always.
    int nBitrate = 0;
    // The formats copied as they are (the device plays them).
    std::set<Tags::EAudioFormat> setKept;
    // ReplayGain values are carried into the converted files; false drops them.
    bool bReplayGain = true;
    // The source's embedded cover is carried into the converted files; false leaves it out.
    bool bCover = true;
};

// The target's default quality (MP3 V2, Opus 128k, AAC 192k) and the default kept formats (every
// lossy one: mp3, aac, vorbis, opus).
tagCONVERT_SETTINGS DefaultSettings(ETargetFormat target);

// Why a text form of the settings was refused, and the word that was.
enum class ESettingsError {
    None,
    UnknownTarget,        // not mp3, opus, aac or none
    BadQuality,           // not a quality the target takes (see ParseConvertSettings)
    UnknownFormat,        // a kept format that is not one the readers tell apart
    QualityWithoutTarget, // a quality given for no conversion
};

struct tagSETTINGS_ERROR {
    ESettingsError eError = ESettingsError::None;
    QString strValue;
};

// The settings from their text form, as `corvalen-cli sync` takes them: `target` "mp3", "opus",
// "aac" or "none"; `quality` for MP3 "V0".."V9" or a constant rate "128k".."320k" (one of MPEG-1's
// rates), for Opus "6k".."510k", for AAC "32k".."320k" ("k" may be left out), empty for the
// target's default; `keep` a comma-separated list of mp3, aac, vorbis, opus, flac, alac, empty for
// the default list, "none" for no format. Case is ignored. False with `error` set on a word that
// does not fit; `settings` is then left as it was.
bool ParseConvertSettings(const QString& target, const QString& quality, const QString& keep,
                          tagCONVERT_SETTINGS* settings, tagSETTINGS_ERROR* error);

// The conversion a device needs that plays only `formats` (a comma-separated list as
// --keep-formats takes it, the first being the target: "mp3" turns every other format into MP3
// at its default quality). False, with `settings` left as it was, for an empty list or one
// ParseConvertSettings refuses.
bool SettingsForPlayableFormats(const QString& formats, tagCONVERT_SETTINGS* settings);

// The words ParseConvertSettings takes back: "mp3"; "V2" or "192k"; "mp3,vorbis,opus,aac" (in the
// order of Tags::EAudioFormat) or "none".
QString TargetText(ETargetFormat target);
QString QualityText(const tagCONVERT_SETTINGS& settings);
QString KeptFormatsText(const tagCONVERT_SETTINGS& settings);

// What shapes a converted file, in one canonical text: "mp3 V2", "opus 128k", "aac 192k", with
// " no-replaygain" when ReplayGain is dropped; empty for no conversion. The sync record keeps it,
// and a file converted under another text is converted again. The kept formats are not part of it:
// they decide whether a file is converted, not what it becomes.
QString ConversionText(const tagCONVERT_SETTINGS& settings);

} // namespace Convert
