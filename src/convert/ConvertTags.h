#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Convert {

// ReplayGain values as the source's tags give them: gains in dB, peaks as a fraction of full
// scale. A value the source lacks is absent.
struct tagREPLAY_GAIN {
    std::optional<double> optTrackGain;
    std::optional<double> optTrackPeak;
    std::optional<double> optAlbumGain;
    std::optional<double> optAlbumPeak;

    bool IsEmpty() const {
        return !optTrackGain && !optTrackPeak && !optAlbumGain && !optAlbumPeak;
    }
};

// Everything written into a converted file's tags, given explicitly by the caller: nothing is
// taken from the source by the encoder. Several values of one field come joined as our readers
// join them ("A; B"). Empty texts and zero numbers are left out.
struct tagCONVERT_TAGS {
    QString strTitle;
    QString strArtist;
    QString strAlbum;
    QString strAlbumArtist;
    // As the source gives it: "2001" or "2001-05-03".
    QString strDate;
    int nTrack = 0;
    int nTrackTotal = 0;
    int nDisc = 0;
    int nDiscTotal = 0;
    QString strGenre;
    QString strComment;
    // The embedded front cover's bytes and MIME type ("image/jpeg", "image/png"); no cover when
    // the bytes are empty.
    QByteArray baCover;
    QString strCoverMime;
    tagREPLAY_GAIN replayGain;
};

} // namespace Convert
