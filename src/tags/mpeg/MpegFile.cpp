#include "tags/mpeg/MpegFile.h"

namespace Tags {
CMpegFile::CMpegFile(const QString& path, QString* openError) {
    if (OpenFile(path, openError))
        ReadAll();
}

CMpegFile::CMpegFile(CFileEx& opened) {
    TakeOverFile(opened);
    if (IsOpen())
        ReadAll();
}

void CMpegFile::ReadAll() {
    // The order is fixed: the ID3v2 tag says where the audio begins, the ID3v1 tag where it
    // ends, and the stream is read last.
    ReadID3v2();
    ReadID3v1();
    ReadProperties();
}

CMpegFile::~CMpegFile() {
    m_pID3v1Tag.reset();
    m_pID3v2Tag.reset();
    m_pProperties.reset();
    Close();
}

std::vector<const CTagBase*> CMpegFile::GetTags() const {
    std::vector<const CTagBase*> tags;
    if (m_pID3v2Tag)
        tags.push_back(m_pID3v2Tag.get());
    if (m_pID3v1Tag)
        tags.push_back(m_pID3v1Tag.get());
    return tags;
}

void CMpegFile::ReadID3v2() {
    auto tag = std::make_unique<ID3v2Tag::CID3v2>();
    // False means no tag at byte 0 or a read error inside it: either way no tag.
    if (!tag->Parse(*this))
        return;
    const ID3v2Tag::CHeader& header = tag->GetHeader();
    m_nAudioStart = header.m_nSize + quint32(ID3v2Tag::CHeader::kSize) +
                    (header.m_bFooter ? quint32(ID3v2Tag::CHeader::kSize) : 0);
    m_cover = tag->GetCover();
    m_pID3v2Tag = std::move(tag);
    m_bHasID3v2 = true;
}

void CMpegFile::ReadID3v1() {
    auto tag = std::make_unique<ID3v1Tag::CID3v1>();
    if (!tag->Parse(*this))
        return;
    m_pID3v1Tag = std::move(tag);
    m_bHasID3v1 = true;
}

void CMpegFile::ReadProperties() {
    // Only the low 32 bits of the length enter the scan; larger files are out of range.
    const auto length = static_cast<quint32>(GetLength());
    const quint32 start = m_bHasID3v2 ? m_nAudioStart : 0;
    const quint32 end = m_bHasID3v1 ? length - quint32(ID3v1Tag::CID3v1::kSize) : length;
    m_pProperties = std::make_unique<CMpegProperties>(*this, start, end);
}

} // namespace Tags
