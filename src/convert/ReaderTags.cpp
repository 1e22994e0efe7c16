/*
 * Gathers a converted file's tags from the reader's tag objects. The first non-empty value wins: a
 * field is filled only while it is still empty or 0. The call order is therefore the order of
 * precedence: common values and extras per tag in list order, then the file's own cover, then the
 * ID3v2 tag of an MP3 or FLAC file.
 */
#include "convert/ReaderTags.h"

#include "tags/AudioFile.h"
#include "tags/flac/FlacFile.h"
#include "tags/id3v2/TextFrame.h"
#include "tags/mpeg/MpegFile.h"

namespace Convert {
namespace {

using Tags::ID3v2Tag::CID3v2;

// The file's ID3v2 tag, where its format has one.
const CID3v2* Id3v2Of(const Tags::CAudioFile& file) {
    if (const auto* mpeg = dynamic_cast<const Tags::CMpegFile*>(&file))
        return mpeg->GetID3v2Tag();
    if (const auto* flac = dynamic_cast<const Tags::CFlacFile*>(&file))
        return flac->GetID3v2Tag();
    return nullptr;
}

void TakeText(QString& field, const QString& value) {
    if (field.isEmpty()) {
        field = value;
    }
}

// "3/12" → 3 and 12; a missing part stays 0.
void SplitNumber(const QString& text, int* number, int* total) {
    const QStringList parts = text.split(u'/');
    *number = parts.value(0).trimmed().toInt();
    *total = parts.size() > 1 ? parts.value(1).trimmed().toInt() : 0;
}

std::optional<double> GainValue(const QString& text) {
    QString number = text.trimmed();
    if (number.endsWith(u"dB", Qt::CaseInsensitive)) {
        number.chop(2);
    }
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Reads TXXX frames whose first string is the name and whose second is the value. The name is
// compared in upper case, and the last frame with a given name decides.
void TakeReplayGain(const CID3v2& tag, tagREPLAY_GAIN& gain) {
    for (const auto& frame : tag.GetFrames()) {
        if (frame->GetFrameHeader().m_baId != "TXXX")
            continue;
        const auto* text = dynamic_cast<const Tags::ID3v2Tag::CTextFrame*>(frame.get());
        if (!text || text->GetStrings().size() < 2)
            continue;
        const QString name = text->GetStrings().first().toUpper();
        const std::optional<double> value = GainValue(text->GetStrings().at(1));
        if (name == u"REPLAYGAIN_TRACK_GAIN") {
            gain.optTrackGain = value;
        } else if (name == u"REPLAYGAIN_TRACK_PEAK") {
            gain.optTrackPeak = value;
        } else if (name == u"REPLAYGAIN_ALBUM_GAIN") {
            gain.optAlbumGain = value;
        } else if (name == u"REPLAYGAIN_ALBUM_PEAK") {
            gain.optAlbumPeak = value;
        }
    }
}

// A 0 means no value yet.
void TakeNumber(int& field, int value) {
    if (field == 0) {
        field = value;
    }
}

void TakeGain(std::optional<double>& field, const QString& value) {
    if (!field) {
        field = GainValue(value);
    }
}

// The values beyond the seven of a Vorbis comment or an MP4 item list.
void TakeExtra(const Tags::tagEXTRA_TAGS& extra, tagCONVERT_TAGS& tags) {
    TakeText(tags.strAlbumArtist, extra.strAlbumArtist);
    TakeNumber(tags.nTrackTotal, extra.nTrackTotal);
    TakeNumber(tags.nDisc, extra.nDisc);
    TakeNumber(tags.nDiscTotal, extra.nDiscTotal);
    TakeGain(tags.replayGain.optTrackGain, extra.strTrackGain);
    TakeGain(tags.replayGain.optTrackPeak, extra.strTrackPeak);
    TakeGain(tags.replayGain.optAlbumGain, extra.strAlbumGain);
    TakeGain(tags.replayGain.optAlbumPeak, extra.strAlbumPeak);
}

void TakeId3v2(const CID3v2& tag, tagCONVERT_TAGS& tags) {
    if (const auto* albumArtist = tag.FindFrame("TPE2")) {
        TakeText(tags.strAlbumArtist, albumArtist->GetText());
    }
    // Only the total is taken here. The number goes to a scratch variable and is dropped.
    if (const auto* track = tag.FindFrame("TRCK"); track && tags.nTrackTotal == 0) {
        int number = 0;
        SplitNumber(track->GetText(), &number, &tags.nTrackTotal);
    }
    // Runs only while no disc number is set, and then writes both numbers, replacing any total
    // already taken.
    if (const auto* disc = tag.FindFrame("TPOS"); disc && tags.nDisc == 0) {
        SplitNumber(disc->GetText(), &tags.nDisc, &tags.nDiscTotal);
    }
    // The cover from the file's own format, taken in ConvertTagsOf, comes first.
    if (const auto cover = tag.GetCover(); cover && tags.baCover.isEmpty()) {
        tags.baCover = cover->baData;
        tags.strCoverMime = cover->strMime;
    }
    // ReplayGain is taken from ID3v2 only when no other tag gave any of the four values. It is
    // never merged value by value.
    if (tags.replayGain.IsEmpty()) {
        TakeReplayGain(tag, tags.replayGain);
    }
}

} // namespace

tagCONVERT_TAGS ConvertTagsOf(const Tags::CAudioFile& file) {
    tagCONVERT_TAGS tags;
    for (const Tags::CTagBase* tag : file.GetTags()) {
        TakeText(tags.strTitle, tag->GetTitle());
        TakeText(tags.strArtist, tag->GetArtist());
        TakeText(tags.strAlbum, tag->GetAlbum());
        TakeText(tags.strDate, tag->GetYear());
        TakeText(tags.strGenre, tag->GetGenre());
        TakeText(tags.strComment, tag->GetComment());
        TakeNumber(tags.nTrack, tag->GetTrack());
        TakeExtra(tag->GetExtraTags(), tags);
    }
    // Assigned without a check, since nothing in the loop above sets the cover.
    if (const Tags::tagEMBEDDED_COVER* cover = file.GetCover()) {
        tags.baCover = cover->baData;
        tags.strCoverMime = cover->strMime;
    }
    if (const CID3v2* id3v2 = Id3v2Of(file)) {
        TakeId3v2(*id3v2, tags);
    }
    return tags;
}

} // namespace Convert
