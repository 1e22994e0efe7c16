#pragma once

#include "tags/id3v2/ID3v2Tag.h"

#include <QByteArray>

#include <memory>

// Everything a reader's caller may ask of a parsed ID3v2 tag: its values, and every frame's
// text, rendered body and copy.
inline void ExerciseId3v2(const Tags::ID3v2Tag::CID3v2& tag) {
    (void)tag.GetTitle(), (void)tag.GetAlbum(), (void)tag.GetArtist(), (void)tag.GetYear();
    (void)tag.GetComment(), (void)tag.GetTrack(), (void)tag.GetGenre(), (void)tag.IsEmpty();
    for (const auto& frame : tag.GetFrames()) {
        (void)frame->GetText();
        QByteArray rendered;
        frame->Render(rendered);
        const std::unique_ptr<Tags::ID3v2Tag::CFrame> copy = frame->Clone();
        (void)copy->GetText();
    }
}
