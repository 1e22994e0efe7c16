#pragma once

#include "tags/AudioFile.h"

// Everything a caller may ask of a reader built on arbitrary bytes: every tag value, the cover
// and every stream figure.
inline void ExerciseAudioFile(const Tags::CAudioFile& reader) {
    for (const Tags::CTagBase* tag : reader.GetTags()) {
        (void)tag->GetTitle(), (void)tag->GetAlbum(), (void)tag->GetArtist();
        (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
        (void)tag->GetGenre(), (void)tag->IsEmpty(), (void)tag->GetExtraTags();
    }
    if (const Tags::tagEMBEDDED_COVER* cover = reader.GetCover())
        (void)cover->baData.size();
    if (const Tags::CAudioProperties* properties = reader.GetAudioProperties()) {
        (void)properties->GetLength(), (void)properties->GetBitrate();
        (void)properties->GetSampleRate(), (void)properties->GetChannels();
    }
    (void)Tags::AudioFormatName(reader.GetFormat());
}
