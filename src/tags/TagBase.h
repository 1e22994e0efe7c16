#pragma once

#include <QString>

namespace Tags {

// Values beyond the seven common ones, which a converted copy carries. Empty, or 0 for a
// number, where the tag has none.
struct tagEXTRA_TAGS {
    QString strAlbumArtist;
    int nTrackTotal = 0;
    int nDisc = 0;
    int nDiscTotal = 0;
    // ReplayGain as the tag writes it: gains such as "-6.50 dB", peaks such as "0.988".
    QString strTrackGain;
    QString strTrackPeak;
    QString strAlbumGain;
    QString strAlbumPeak;
};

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
    // The values beyond the seven that the tag's format reads; none by default.
    virtual tagEXTRA_TAGS GetExtraTags() const { return {}; }
    // True when the tag carries no information.
    virtual bool IsEmpty() const = 0;
};

} // namespace Tags
