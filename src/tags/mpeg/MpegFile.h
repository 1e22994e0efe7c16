#pragma once

#include "tags/AudioFile.h"
#include "tags/ID3v1Tag.h"
#include "tags/id3v2/ID3v2Tag.h"
#include "tags/mpeg/MpegProperties.h"

#include <memory>
#include <optional>

namespace Tags {

// One audio file, read completely by the constructor: the ID3v2 tag at its start, the ID3v1
// tag in its last 128 bytes and the first MPEG frame between them. A file that cannot be
// opened gives an object with IsOpen() false and nothing else set.
class CMpegFile : public CAudioFile {
public:
    // `openError`, when given, receives the reason a file could not be opened.
    explicit CMpegFile(const QString& path, QString* openError = nullptr);
    // Reads the file `opened` has open (taking it over), or stays closed when it has none.
    explicit CMpegFile(CFileEx& opened);
    ~CMpegFile() override;

    EAudioFormat GetFormat() const override { return EAudioFormat::Mp3; }
    // The ID3v2 tag, then the ID3v1 tag filling its gaps.
    std::vector<const CTagBase*> GetTags() const override;
    const CAudioProperties* GetAudioProperties() const override { return m_pProperties.get(); }
    // The ID3v2 tag's front cover, else its first picture: its frames are read whole anyway.
    const tagEMBEDDED_COVER* GetCover() const override { return m_cover ? &*m_cover : nullptr; }

    const ID3v1Tag::CID3v1* GetID3v1Tag() const { return m_pID3v1Tag.get(); }
    const ID3v2Tag::CID3v2* GetID3v2Tag() const { return m_pID3v2Tag.get(); }
    const CMpegProperties* GetProperties() const { return m_pProperties.get(); }
    bool HasID3v1() const { return m_bHasID3v1; }
    bool HasID3v2() const { return m_bHasID3v2; }
    // Where the audio begins: the whole size of the ID3v2 tag, or 0 without one.
    quint32 GetAudioStart() const { return m_nAudioStart; }

private:
    void ReadAll();
    void ReadID3v2();
    void ReadID3v1();
    void ReadProperties();

    quint32 m_nAudioStart = 0;
    bool m_bHasID3v1 = false;
    bool m_bHasID3v2 = false;
    std::unique_ptr<ID3v1Tag::CID3v1> m_pID3v1Tag;
    std::unique_ptr<ID3v2Tag::CID3v2> m_pID3v2Tag;
    std::unique_ptr<CMpegProperties> m_pProperties;
    std::optional<tagEMBEDDED_COVER> m_cover;
};

} // namespace Tags
