#pragma once

#include "tags/AudioFile.h"
#include "tags/StreamProperties.h"
#include "tags/VorbisComment.h"
#include "tags/ogg/OggCodec.h"

#include <memory>

namespace Tags {

class COggPacketReader;

// An Ogg Vorbis, Ogg Opus or Ogg FLAC file, read completely by the constructor: the
// identification header (channels, sample rate), the comment header, and the granule position
// of the last page, found in a bounded block at the file's end. The audio pages are walked, by
// their headers only, just when the last page belongs to another stream: a chained file, whose
// links' lengths add up. An Ogg file of another codec is read as far as the container goes:
// format Unknown, no tags and no stream figures, as their meaning depends on the codec.
class COggFile : public CAudioFile {
public:
    // Reads the file `opened` has open (taking it over), or stays closed when it has none.
    // `cover` says whether the comment's cover picture is read (Vorbis and Opus only).
    explicit COggFile(CFileEx& opened, ECoverRead cover = ECoverRead::Skip);
    ~COggFile() override;

    EAudioFormat GetFormat() const override { return m_eFormat; }
    // The Vorbis comment; empty when the file has none.
    std::vector<const CTagBase*> GetTags() const override;
    // Null for an unknown codec.
    const CAudioProperties* GetAudioProperties() const override { return m_pProperties.get(); }

    const CVorbisComment* GetVorbisComment() const { return m_pComment.get(); }
    const tagEMBEDDED_COVER* GetCover() const override;

private:
    void ReadAll();
    // Reads the header packets after the identification packet: the comment and, for Vorbis,
    // the setup header; for FLAC the metadata blocks up to the last. Returns where the audio
    // begins: the end of the page holding the last header, or the file's end without it.
    qint64 ReadHeaders(COggPacketReader& packets, const tagOGG_CODEC& codec);
    qint64 ReadFlacHeaders(COggPacketReader& packets, const tagOGG_CODEC& codec);
    // Reads the Vorbis comment that the current packet holds from where it stands.
    void ReadComment(COggPacketReader& packets);
    // The granule position of the stream's last page in the file's tail; -1 when none is found.
    // `chained` tells whether the file's last whole page belongs to another stream.
    qint64 FindLastGranule(quint32 serial, bool& chained);

    ECoverRead m_eCover;
    EAudioFormat m_eFormat = EAudioFormat::Unknown;
    std::unique_ptr<CVorbisComment> m_pComment;
    std::unique_ptr<CStreamProperties> m_pProperties;
};

} // namespace Tags
