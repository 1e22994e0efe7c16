#pragma once

#include "tags/AudioFile.h"
#include "tags/mp4/Mp4Box.h"
#include "tags/mp4/Mp4Properties.h"
#include "tags/mp4/Mp4SampleEntry.h"
#include "tags/mp4/Mp4Tag.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Tags::Mp4 {

// An MP4 (M4A) file with AAC or ALAC audio, read completely by the constructor from the box
// headers and the few boxes it needs: mvhd or the audio track's mdhd for the length, the
// track's sample description for the codec, rate and channels, the item list for the tag, and
// the size of the media data (never its contents) for the bit rate. A file of several tracks
// takes the audio track's own sample sizes instead. A fragmented file (mvex in moov) takes its
// length from mehd, else from the durations of the audio track's fragments (moof/traf), with
// every fragment's media data. A damaged file gives what could be read safely. A file that
// does not begin with an ftyp box gives nothing.
class CMp4File : public CAudioFile {
public:
    explicit CMp4File(const QString& path, QString* openError = nullptr);
    // Reads the file `opened` has open (taking it over), or stays closed when it has none.
    // `cover` says whether the cover art item (covr) is read.
    explicit CMp4File(CFileEx& opened, ECoverRead cover = ECoverRead::Skip);
    ~CMp4File() override;

    // AAC or ALAC from the audio track; Unknown without one or for another codec.
    EAudioFormat GetFormat() const override;
    // The item list; empty when the file has none.
    std::vector<const CTagBase*> GetTags() const override;
    // Null when the file has no audio track.
    const CAudioProperties* GetAudioProperties() const override { return m_pProperties.get(); }
    const tagEMBEDDED_COVER* GetCover() const override;

private:
    // The boxes the reader descends into, by their place in the tree.
    enum class ELevel {
        File,
        Moov,
        Trak,
        Mdia,
        Minf,
        Stbl,
        Udta,
        Meta,
        Ilst,
        Item,
        Mvex,
        Moof,
        Traf
    };
    struct tagLEVEL {
        ELevel m_eLevel = ELevel::File;
        quint32 m_nType = 0; // the box's type (for an item: which item)
        qint64 m_nNext = 0;  // where the next child box begins
        qint64 m_nEnd = 0;
    };
    // What one trak box said, kept until its end shows whether it is the audio track.
    struct tagTRACK {
        bool m_bSound = false; // its handler is "soun"
        bool m_bHasEntry = false;
        tagMP4_AUDIO_ENTRY m_entry;
        quint64 m_nDuration = 0;
        quint32 m_nTimeScale = 0;
        quint32 m_nTrackId = 0;
        std::optional<tagMP4_BOX> m_sampleSizes; // its stsz or stz2 box
    };

    void ReadAll();
    // The level a box of `type` opens inside `parent`, or File when the reader does not
    // descend into it. The tree's shape alone bounds the depth, whatever the file holds.
    ELevel ChildLevel(ELevel parent, quint32 type) const;
    // Where the children of `box`, opening `level`, begin.
    qint64 ChildrenStart(ELevel level, const tagMP4_BOX& box);
    void ReadLeaf(const tagLEVEL& parent, const tagMP4_BOX& box);
    void LeaveLevel(ELevel level);
    // Reads the version 0 or 1 duration and time scale of an mvhd or mdhd box.
    void ReadDuration(const tagMP4_BOX& box, quint64& duration, quint32& timeScale);
    void ReadHandler(const tagMP4_BOX& box);
    void ReadSampleDescription(const tagMP4_BOX& box);
    void ReadData(quint32 item, const tagMP4_BOX& box);
    void ReadFreeformName(const tagMP4_BOX& box);
    void ReadTrackId(const tagMP4_BOX& box);
    void ReadTrackDefaults(const tagMP4_BOX& box);
    void ReadFragmentDuration(const tagMP4_BOX& box);
    void ReadFragmentHeader(const tagMP4_BOX& box);
    // The figures for the properties once every box has been read.
    tagMP4_STREAM StreamFigures();

    tagTRACK m_track;                     // the trak being read
    std::optional<tagTRACK> m_audioTrack; // the first audio track
    quint64 m_nMovieDuration = 0;
    quint32 m_nMovieTimeScale = 0;
    quint64 m_nMediaBytes = 0;
    bool m_bMovieRead = false;
    bool m_bMediaSeen = false;
    int m_nTracks = 0;
    // Fragments: whether the movie has them (mvex), its whole duration in mehd (movie time
    // scale), the audio track's default sample duration (trex), and the durations of the audio
    // track's fragments summed (its time scale).
    bool m_bFragmented = false;
    quint64 m_nFragmentedDuration = 0;
    std::vector<std::pair<quint32, quint32>> m_trackDefaults; // track ID, sample duration
    quint64 m_nFragmentsDuration = 0;
    bool m_bFragmentOfAudio = false; // the traf being read is the audio track's
    quint32 m_nFragmentDefault = 0;  // its default sample duration
    ECoverRead m_eCover = ECoverRead::Skip;
    // The name box of the freeform item (----) being read, which its data box follows.
    QByteArray m_baFreeformName;
    std::unique_ptr<CMp4Tag> m_pTag;
    std::unique_ptr<CMp4Properties> m_pProperties;
};

} // namespace Tags::Mp4
