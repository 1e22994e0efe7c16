/*
 * Turns the user's target, quality and kept-format words into tagCONVERT_SETTINGS, and writes
 * settings back as words the parsers accept again. ParseConvertSettings starts from
 * DefaultSettings for the target and overrides only the words given, on a copy that reaches the
 * caller only when every word parsed.
 */
#include "convert/ConvertSettings.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace Convert {
namespace {

using Tags::EAudioFormat;

constexpr int kDefaultMp3Level = 2;
constexpr int kDefaultOpusBitrate = 128;
constexpr int kDefaultAacBitrate = 192;
constexpr int kLowestVbrLevel = 9;
// The rates of MPEG-1 Layer III from 128 kbit/s up: what a constant-rate MP3 is offered at.
constexpr std::array<int, 6> kMp3Bitrates = {128, 160, 192, 224, 256, 320};
// What libopus and FFmpeg's AAC encoder take for stereo music.
constexpr int kOpusLowest = 6;
constexpr int kOpusHighest = 510;
constexpr int kAacLowest = 32;
constexpr int kAacHighest = 320;

// Every format the readers tell apart, in the order the kept list is written in.
constexpr std::array<EAudioFormat, 6> kKnownFormats = {
    EAudioFormat::Mp3,  EAudioFormat::Flac, EAudioFormat::Vorbis,
    EAudioFormat::Opus, EAudioFormat::Aac,  EAudioFormat::Alac,
};

// Records the reason and the offending text when an error is wanted, and returns false so callers
// can return it directly.
bool Fail(tagSETTINGS_ERROR* error, ESettingsError reason, const QString& value) {
    if (error) {
        *error = {reason, value};
    }
    return false;
}

// Compared case-insensitively with TargetText, so "MP3" and "None" match but "m4a" does not, since
// AAC's word is "aac".
bool ParseTarget(const QString& text, ETargetFormat* target) {
    for (ETargetFormat candidate :
         {ETargetFormat::None, ETargetFormat::Mp3, ETargetFormat::Opus, ETargetFormat::Aac}) {
        if (text.compare(TargetText(candidate), Qt::CaseInsensitive) == 0) {
            *target = candidate;
            return true;
        }
    }
    return false;
}

// "192k" or "192": the number, or 0 when the text is not one.
int ParseBitrate(const QString& text) {
    QString digits = text;
    if (digits.endsWith(u'k', Qt::CaseInsensitive)) {
        digits.chop(1);
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    // toInt accepts a sign, so "+192" and "-192" are rejected here; 0 means no number, which every
    // caller's range or list excludes.
    return ok && !digits.startsWith(u'+') && !digits.startsWith(u'-') ? value : 0;
}

bool ParseQuality(const QString& text, tagCONVERT_SETTINGS* settings) {
    if (settings->eTarget == ETargetFormat::Mp3) {
        // Only "V0" to "V9", in any case; VBR clears the bitrate. On a failure the caller discards
        // this partly changed copy.
        if (text.size() == 2 && text.startsWith(u'V', Qt::CaseInsensitive) && text[1].isDigit()) {
            settings->nVbrLevel = text[1].digitValue();
            settings->nBitrate = 0;
            return settings->nVbrLevel <= kLowestVbrLevel;
        }
        const int bitrate = ParseBitrate(text);
        // A constant rate must be exactly one of the listed rates: "192k" passes, "200k" fails.
        if (std::find(kMp3Bitrates.begin(), kMp3Bitrates.end(), bitrate) == kMp3Bitrates.end())
            return false;
        // -1 marks constant rate, which QualityText reads to write "192k" rather than a V level.
        settings->nVbrLevel = -1;
        settings->nBitrate = bitrate;
        return true;
    }
    // Opus and AAC take any whole number in their range: "96k" suits Opus, while "20k" is below
    // AAC's lowest of 32.
    const int bitrate = ParseBitrate(text);
    const bool opus = settings->eTarget == ETargetFormat::Opus;
    const int lowest = opus ? kOpusLowest : kAacLowest;
    const int highest = opus ? kOpusHighest : kAacHighest;
    if (bitrate < lowest || bitrate > highest)
        return false;
    settings->nBitrate = bitrate;
    return true;
}

bool ParseKept(const QString& text, std::set<EAudioFormat>* kept, QString* bad) {
    kept->clear();
    // "none" leaves the set empty, so every known format other than the target's own is converted.
    if (text.trimmed().compare(u"none", Qt::CaseInsensitive) == 0)
        return true;
    // "Flac, MP3" gives {Flac, Mp3}; repeated names collapse in the set.
    for (const QString& word : text.split(u',')) {
        const QString name = word.trimmed().toLower();
        const auto found =
            std::find_if(kKnownFormats.begin(), kKnownFormats.end(), [&](EAudioFormat format) {
                return Tags::AudioFormatName(format) == name;
            });
        if (found == kKnownFormats.end()) {
            *bad = word.trimmed();
            return false;
        }
        kept->insert(*found);
    }
    return true;
}

} // namespace

tagCONVERT_SETTINGS DefaultSettings(ETargetFormat target) {
    tagCONVERT_SETTINGS settings;
    settings.eTarget = target;
    // Lossy formats are kept by default, so only lossless sources are converted.
    settings.setKept = {EAudioFormat::Mp3, EAudioFormat::Aac, EAudioFormat::Vorbis,
                        EAudioFormat::Opus};
    switch (target) {
    case ETargetFormat::Mp3:
        settings.nVbrLevel = kDefaultMp3Level;
        break;
    case ETargetFormat::Opus:
        settings.nBitrate = kDefaultOpusBitrate;
        break;
    case ETargetFormat::Aac:
        settings.nBitrate = kDefaultAacBitrate;
        break;
    case ETargetFormat::None:
        break;
    }
    return settings;
}

bool ParseConvertSettings(const QString& target, const QString& quality, const QString& keep,
                          tagCONVERT_SETTINGS* settings, tagSETTINGS_ERROR* error) {
    ETargetFormat format = ETargetFormat::None;
    if (!ParseTarget(target.trimmed(), &format))
        return Fail(error, ESettingsError::UnknownTarget, target);
    tagCONVERT_SETTINGS parsed = DefaultSettings(format);
    // These two flags have no words of their own, so they carry over from the caller's settings.
    parsed.bReplayGain = settings->bReplayGain;
    parsed.bCover = settings->bCover;
    const QString qualityWord = quality.trimmed();
    if (!qualityWord.isEmpty()) {
        // A quality word is read against a target, so it needs one.
        if (format == ETargetFormat::None)
            return Fail(error, ESettingsError::QualityWithoutTarget, quality);
        if (!ParseQuality(qualityWord, &parsed))
            return Fail(error, ESettingsError::BadQuality, quality);
    }
    // An empty keep word leaves the default kept list rather than keeping none.
    if (!keep.trimmed().isEmpty()) {
        QString bad;
        if (!ParseKept(keep, &parsed.setKept, &bad))
            return Fail(error, ESettingsError::UnknownFormat, bad);
    }
    *settings = parsed;
    if (error) {
        *error = {};
    }
    return true;
}

bool SettingsForPlayableFormats(const QString& formats, tagCONVERT_SETTINGS* settings) {
    if (formats.isEmpty()) {
        return false;
    }
    tagSETTINGS_ERROR error;
    // The first name is the target and the whole list the kept set, at default quality: "opus,mp3"
    // gives Opus at 128k keeping Opus and MP3, while "flac,mp3" fails because "flac" is not a
    // target.
    return ParseConvertSettings(formats.section(u',', 0, 0), QString(), formats, settings, &error);
}

QString TargetText(ETargetFormat target) {
    switch (target) {
    case ETargetFormat::Mp3:
        return u"mp3"_qs;
    case ETargetFormat::Opus:
        return u"opus"_qs;
    case ETargetFormat::Aac:
        return u"aac"_qs;
    case ETargetFormat::None:
        break;
    }
    return u"none"_qs;
}

QString QualityText(const tagCONVERT_SETTINGS& settings) {
    if (settings.eTarget == ETargetFormat::None)
        return {};
    // MP3 with a VBR level gives e.g. "V2"; constant-rate MP3, Opus and AAC give the bitrate, e.g.
    // "128k".
    if (settings.eTarget == ETargetFormat::Mp3 && settings.nVbrLevel >= 0)
        return u"V"_qs + QString::number(settings.nVbrLevel);
    return QString::number(settings.nBitrate) + u'k';
}

QString KeptFormatsText(const tagCONVERT_SETTINGS& settings) {
    QStringList names;
    // Names follow kKnownFormats' order; an empty set is written "none", which ParseKept reads
    // back as empty.
    for (EAudioFormat format : kKnownFormats) {
        if (settings.setKept.count(format) != 0) {
            names.append(Tags::AudioFormatName(format));
        }
    }
    return names.isEmpty() ? u"none"_qs : names.join(u',');
}

QString ConversionText(const tagCONVERT_SETTINGS& settings) {
    if (settings.eTarget == ETargetFormat::None)
        return {};
    // E.g. "mp3 V2 no-cover"; each flag is written only when it is off.
    QString text = TargetText(settings.eTarget) + u' ' + QualityText(settings);
    if (!settings.bReplayGain) {
        text += u" no-replaygain";
    }
    if (!settings.bCover) {
        text += u" no-cover";
    }
    return text;
}

} // namespace Convert
