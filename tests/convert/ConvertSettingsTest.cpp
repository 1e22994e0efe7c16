// The conversion settings: their text forms, the copy-or-convert decision and the size estimate.
#include "convert/ConvertSettings.h"
#include "convert/ConvertDecision.h"
#include "convert/SizeEstimate.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Convert;
using Tags::EAudioFormat;

struct tagPARSED {
    const char* szTarget;
    const char* szQuality;
    const char* szKeep;
    // What the settings read back as: "target quality keep", or the error and its word.
    const char* szExpected;
};

QString Describe(const tagCONVERT_SETTINGS& settings) {
    return TargetText(settings.eTarget) + u' ' + QualityText(settings) + u' ' +
           KeptFormatsText(settings);
}

QString ErrorName(ESettingsError error) {
    switch (error) {
    case ESettingsError::UnknownTarget:
        return u"target"_qs;
    case ESettingsError::BadQuality:
        return u"quality"_qs;
    case ESettingsError::UnknownFormat:
        return u"format"_qs;
    case ESettingsError::QualityWithoutTarget:
        return u"no-target"_qs;
    case ESettingsError::None:
        break;
    }
    return u"none"_qs;
}

TEST(ConvertSettingsTest, ParsesTheCommandLineFormsAndNamesTheWordItRefuses) {
    const tagPARSED cases[] = {
        // Defaults: MP3 V2, Opus 128k, AAC 192k; every lossy format kept.
        {"mp3", "", "", "mp3 V2 mp3,vorbis,opus,aac"},
        {"opus", "", "", "opus 128k mp3,vorbis,opus,aac"},
        {"AAC", "", "", "aac 192k mp3,vorbis,opus,aac"},
        {"none", "", "", "none  mp3,vorbis,opus,aac"},
        // MP3: a VBR level or one of MPEG-1's rates from 128k.
        {"mp3", "v0", "", "mp3 V0 mp3,vorbis,opus,aac"},
        {"mp3", "V9", "", "mp3 V9 mp3,vorbis,opus,aac"},
        {"mp3", "320k", "", "mp3 320k mp3,vorbis,opus,aac"},
        {"mp3", "128", "", "mp3 128k mp3,vorbis,opus,aac"},
        {"mp3", "V10", "", "quality V10"},
        {"mp3", "150k", "", "quality 150k"},
        {"mp3", "96k", "", "quality 96k"},
        {"mp3", "-128k", "", "quality -128k"},
        // Opus and AAC bit rates, within what their encoders take.
        {"opus", "6k", "", "opus 6k mp3,vorbis,opus,aac"},
        {"opus", "510k", "", "opus 510k mp3,vorbis,opus,aac"},
        {"opus", "511k", "", "quality 511k"},
        {"opus", "V2", "", "quality V2"},
        {"aac", "320k", "", "aac 320k mp3,vorbis,opus,aac"},
        {"aac", "16k", "", "quality 16k"},
        {"none", "V2", "", "no-target V2"},
        {"wav", "", "", "target wav"},
        // Kept formats: any the readers tell apart, "none" for none.
        {"opus", "", "mp3, FLAC", "opus 128k mp3,flac"},
        {"aac", "", "none", "aac 192k none"},
        {"mp3", "", "mp3,wma", "format wma"},
        {"mp3", "", "mp3,,aac", "format "},
    };
    for (const tagPARSED& c : cases) {
        tagCONVERT_SETTINGS settings;
        tagSETTINGS_ERROR error;
        const bool ok =
            ParseConvertSettings(QString::fromUtf8(c.szTarget), QString::fromUtf8(c.szQuality),
                                 QString::fromUtf8(c.szKeep), &settings, &error);
        const QString got =
            ok ? Describe(settings) : ErrorName(error.eError) + u' ' + error.strValue;
        EXPECT_EQ(got, QString::fromUtf8(c.szExpected))
            << c.szTarget << " / " << c.szQuality << " / " << c.szKeep;
        EXPECT_EQ(ok, error.eError == ESettingsError::None);
    }
}

TEST(ConvertSettingsTest, TextFormsReadBackToTheSameSettings) {
    tagCONVERT_SETTINGS settings;
    ASSERT_TRUE(ParseConvertSettings(u"mp3"_qs, u"256k"_qs, u"flac,opus"_qs, &settings, nullptr));
    tagCONVERT_SETTINGS again;
    ASSERT_TRUE(ParseConvertSettings(TargetText(settings.eTarget), QualityText(settings),
                                     KeptFormatsText(settings), &again, nullptr));
    EXPECT_EQ(Describe(again), Describe(settings));
    EXPECT_EQ(again.nBitrate, 256);
    EXPECT_EQ(again.nVbrLevel, -1);
}

TEST(ConvertSettingsTest, ConversionTextChangesOnlyWithWhatShapesTheFile) {
    tagCONVERT_SETTINGS settings = DefaultSettings(ETargetFormat::Mp3);
    EXPECT_EQ(ConversionText(settings), u"mp3 V2"_qs);
    settings.setKept.insert(EAudioFormat::Flac);
    EXPECT_EQ(ConversionText(settings), u"mp3 V2"_qs);
    settings.bReplayGain = false;
    EXPECT_EQ(ConversionText(settings), u"mp3 V2 no-replaygain"_qs);
    EXPECT_EQ(ConversionText(DefaultSettings(ETargetFormat::Opus)), u"opus 128k"_qs);
    EXPECT_EQ(ConversionText(DefaultSettings(ETargetFormat::Aac)), u"aac 192k"_qs);
    EXPECT_EQ(ConversionText(DefaultSettings(ETargetFormat::None)), QString());
    // A failed parse keeps the caller's ReplayGain choice and leaves the settings alone.
    tagCONVERT_SETTINGS kept = settings;
    EXPECT_FALSE(ParseConvertSettings(u"mp3"_qs, u"V11"_qs, {}, &kept, nullptr));
    EXPECT_EQ(ConversionText(kept), u"mp3 V2 no-replaygain"_qs);
    ASSERT_TRUE(ParseConvertSettings(u"opus"_qs, {}, {}, &kept, nullptr));
    EXPECT_EQ(ConversionText(kept), u"opus 128k no-replaygain"_qs);
}

TEST(ConvertSettingsTest, OnlyLosslessFilesAreConvertedByDefaultAndNeverIntoTheirOwnFormat) {
    const EAudioFormat formats[] = {EAudioFormat::Mp3,    EAudioFormat::Flac, EAudioFormat::Vorbis,
                                    EAudioFormat::Opus,   EAudioFormat::Aac,  EAudioFormat::Alac,
                                    EAudioFormat::Unknown};
    struct tagCASE {
        ETargetFormat eTarget;
        const char* szKeep;
        // What each of the formats above becomes: "-" copied, else the extension.
        const char* szExpected;
    };
    const tagCASE cases[] = {
        {ETargetFormat::Mp3, "", "- mp3 - - - mp3 -"},
        {ETargetFormat::Opus, "", "- opus - - - opus -"},
        {ETargetFormat::Aac, "", "- m4a - - - m4a -"},
        {ETargetFormat::None, "none", "- - - - - - -"},
        // A device that plays no Vorbis or Opus: those lossy files are converted too.
        {ETargetFormat::Mp3, "mp3,aac", "- mp3 mp3 mp3 - mp3 -"},
        // Nothing kept: still no MP3 into MP3.
        {ETargetFormat::Mp3, "none", "- mp3 mp3 mp3 mp3 mp3 -"},
        {ETargetFormat::Aac, "none", "m4a m4a m4a m4a - m4a -"},
        // FLAC kept as it is.
        {ETargetFormat::Opus, "mp3,aac,vorbis,opus,flac", "- - - - - opus -"},
    };
    for (const tagCASE& c : cases) {
        tagCONVERT_SETTINGS settings = DefaultSettings(c.eTarget);
        if (*c.szKeep != 0) {
            ASSERT_TRUE(ParseConvertSettings(TargetText(c.eTarget), {}, QString::fromUtf8(c.szKeep),
                                             &settings, nullptr));
        }
        QStringList got;
        for (EAudioFormat format : formats) {
            const tagCONVERT_DECISION decision = DecideConversion(format, settings);
            EXPECT_EQ(decision.bConvert, !decision.strExtension.isEmpty());
            got.append(decision.bConvert ? decision.strExtension : u"-"_qs);
        }
        EXPECT_EQ(got.join(u' '), QString::fromUtf8(c.szExpected))
            << TargetText(c.eTarget).toStdString() << " keeping " << c.szKeep;
    }
}

TEST(ConvertSettingsTest, EstimatesFromTheLengthAndTheAverageRateWithAMargin) {
    const tagCONVERT_SETTINGS v2 = DefaultSettings(ETargetFormat::Mp3);
    const tagCONVERT_SETTINGS opus = DefaultSettings(ETargetFormat::Opus);
    tagCONVERT_SETTINGS v0 = v2;
    v0.nVbrLevel = 0;
    tagCONVERT_SETTINGS cbr = v2;
    cbr.nVbrLevel = -1;
    cbr.nBitrate = 320;
    EXPECT_EQ(AverageBitrate(v2), 190);
    EXPECT_EQ(AverageBitrate(v0), 245);
    EXPECT_EQ(AverageBitrate(cbr), 320);
    EXPECT_EQ(AverageBitrate(opus), 128);
    // Four minutes at 128 kbit/s are 3,840,000 bytes of audio: the estimate is a little above,
    // never below, and grows with the tags and cover given.
    const quint64 fourMinutes = EstimateConvertedSize(240, opus);
    EXPECT_GE(fourMinutes, 3840000u);
    EXPECT_LE(fourMinutes, 3840000u * 11 / 10);
    EXPECT_EQ(EstimateConvertedSize(240, opus, 100000), fourMinutes + 100000);
    EXPECT_GT(EstimateConvertedSize(240, v0), EstimateConvertedSize(240, v2));
    EXPECT_EQ(EstimateConvertedSize(240, DefaultSettings(ETargetFormat::None)), 0u);
}

} // namespace
