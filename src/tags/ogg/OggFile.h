#pragma once

#include "tags/AudioFile.h"
#include "tags/StreamProperties.h"
#include "tags/VorbisComment.h"

#include <memory>

namespace Tags {

class COggPacketReader;

// An Ogg Vorbis or Ogg Opus file, read completely by the constructor: the identification
// header (channels, sample rate), the comment header, and the granule position of the last
// page, found in a bounded block at the file's end. The audio pages are never walked. An Ogg
// file of another codec is read as far as the container goes: format Unknown, no tags and no
// stream figures, as their meaning depends on the codec.
class COggFile : public CAudioFile {
public:
    // Reads the file `opened` has open (taking it over), or stays closed when it has none.
    explicit COggFile(CFileEx& opened);
    ~COggFile() override;

    EAudioFormat GetFormat() const override { return m_eFormat; }
    // The Vorbis comment; empty when the file has none.
    std::vector<const CTagBase*> GetTags() const override;
    // Null for an unknown codec.
    const CAudioProperties* GetAudioProperties() const override { return m_pProperties.get(); }

    const CVorbisComment* GetVorbisComment() const { return m_pComment.get(); }

private:
    void ReadAll();
    // Reads the identification packet: the codec, channels and rates.
    void ReadIdentification(COggPacketReader& packets);
    // Reads the comment packet, which starts with `magic`, when it does.
    void ReadComment(COggPacketReader& packets, QByteArrayView magic);
    // The granule position of the stream's last page in the file's tail; -1 when none is found.
    qint64 FindLastGranule(quint32 serial);

    EAudioFormat m_eFormat = EAudioFormat::Unknown;
    std::unique_ptr<CVorbisComment> m_pComment;
    std::unique_ptr<CStreamProperties> m_pProperties;
    quint32 m_nGranuleRate = 0; // granule positions per second
    quint64 m_nPreSkip = 0;     // granule positions before the first sample (Opus)
};

} // namespace Tags
