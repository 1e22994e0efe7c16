#pragma once

#include "tags/AudioFile.h"
#include "tags/StreamProperties.h"
#include "tags/VorbisComment.h"
#include "tags/flac/FlacLastFrame.h"
#include "tags/id3v2/ID3v2Tag.h"

#include <memory>
#include <optional>

namespace Tags {

// A FLAC file, read completely by the constructor: an ID3v2 tag in front (some taggers put one
// there), then after the "fLaC" marker the metadata blocks up to the last one. Only STREAMINFO
// and VORBIS_COMMENT are read, and PICTURE when the cover is asked for; every other block (the
// seek table, padding) is passed over, and the audio frames are never read, but for the header of
// the last one when STREAMINFO does not give the sample count.
class CFlacFile : public CAudioFile {
public:
    // Reads the file `opened` has open (taking it over), or stays closed when it has none.
    // `cover` says whether a PICTURE block is read.
    explicit CFlacFile(CFileEx& opened, ECoverRead cover = ECoverRead::Skip);
    ~CFlacFile() override;

    EAudioFormat GetFormat() const override { return EAudioFormat::Flac; }
    // The Vorbis comment, then the ID3v2 tag filling its gaps.
    std::vector<const CTagBase*> GetTags() const override;
    // Null without a STREAMINFO block.
    const CAudioProperties* GetAudioProperties() const override { return m_pProperties.get(); }

    // The front cover of the PICTURE blocks, else the first readable one.
    const tagEMBEDDED_COVER* GetCover() const override { return m_cover ? &*m_cover : nullptr; }

    const CVorbisComment* GetVorbisComment() const { return m_pComment.get(); }
    const ID3v2Tag::CID3v2* GetID3v2Tag() const { return m_pID3v2Tag.get(); }

private:
    void ReadAll();
    // Where the "fLaC" marker stands: after the ID3v2 tag, or at 0 without one.
    qint64 ReadID3v2();
    // Reads the metadata blocks after the marker at `markerPosition`; the end of the last block
    // is where the audio begins. A block the file does not hold in full ends the reading.
    void ReadBlocks(qint64 markerPosition);
    void ReadStreamInfo(qint64 position);
    void ReadComment(qint64 position, qint64 size);
    void ReadPicture(qint64 position, qint64 size);

    std::unique_ptr<ID3v2Tag::CID3v2> m_pID3v2Tag;
    std::unique_ptr<CVorbisComment> m_pComment;
    std::unique_ptr<CStreamProperties> m_pProperties;
    ECoverRead m_eCover;
    std::optional<tagEMBEDDED_COVER> m_cover;
    tagFLAC_STREAM m_stream;
    quint64 m_nTotalSamples = 0;
    quint32 m_nSampleRate = 0;
};

} // namespace Tags
