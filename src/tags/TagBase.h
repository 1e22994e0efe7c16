#pragma once

#include <QString>

namespace Tags {

// The seven common values of a tag, whichever kind of tag holds them. A value the tag does
// not have is an empty string, or 0 for the track.
class CTagBase {
public:
    virtual ~CTagBase() = default;
    virtual QString GetTitle() const = 0;
    virtual QString GetAlbum() const = 0;
    virtual QString GetArtist() const = 0;
    virtual QString GetYear() const = 0;
    virtual QString GetComment() const = 0;
    virtual int GetTrack() const = 0;
    virtual QString GetGenre() const = 0;
    // True when the tag carries no information.
    virtual bool IsEmpty() const = 0;
};

} // namespace Tags
