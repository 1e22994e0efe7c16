/*
 * Reads a FLAC file on construction: it takes over the opened file, reads an ID3v2 tag in front
 * when there is one, checks for the "fLaC" marker after it, then walks the metadata blocks. It
 * reads the first STREAMINFO, the first VORBIS_COMMENT, and each PICTURE when covers are kept.
 * ReadStreamInfo fills m_stream, m_nSampleRate and m_nTotalSamples, which the end of ReadBlocks
 * uses for the duration; a sample count of 0 falls back to the last frame's header.
 * CFlacBlockSource limits the comment parser to one block's bytes.
 */
#include "tags/flac/FlacFile.h"

#include "tags/ByteOrder.h"

#include <QByteArrayView>

#include <algorithm>

namespace Tags {
namespace {

constexpr qint64 kFlacMarkerSize = 4;
constexpr qint64 kFlacBlockHeaderSize = 4;
constexpr qint64 kFlacStreamInfoSize = 34;
constexpr quint8 kFlacLastBlock = 0x80;
// Block types.
constexpr int kFlacStreamInfo = 0;
constexpr int kFlacVorbisComment = 4;
constexpr int kFlacPicture = 6;
constexpr int kFlacInvalidBlock = 127;

// The bytes of one metadata block, read in order through the file.
class CFlacBlockSource : public CCommentSource {
public:
    // Reads from the file's current position, so the caller seeks to the block body first.
    CFlacBlockSource(CFileEx& file, qint64 size) : m_file(file), m_nLeft(size) {}

    qint64 Read(char* buffer, qint64 count) override {
        // Clamping to m_nLeft keeps the parser from reading into the next block; a failed read
        // (-1) leaves m_nLeft unchanged.
        const qint64 got = m_file.Read(buffer, std::min(count, m_nLeft));
        if (got > 0)
            m_nLeft -= got;
        return got;
    }
    bool Skip(qint64 count) override {
        if (count > m_nLeft)
            return false;
        m_nLeft -= count;
        return m_file.Seek(m_file.GetPosition() + count, CFileEx::begin);
    }
    qint64 Remaining() const override { return m_nLeft; }

private:
    CFileEx& m_file;
    qint64 m_nLeft;
};

} // namespace

CFlacFile::CFlacFile(CFileEx& opened, ECoverRead cover) : m_eCover(cover) {
    TakeOverFile(opened);
    if (IsOpen())
        ReadAll();
}

CFlacFile::~CFlacFile() = default;

std::vector<const CTagBase*> CFlacFile::GetTags() const {
    std::vector<const CTagBase*> tags;
    if (m_pComment)
        tags.push_back(m_pComment.get());
    if (m_pID3v2Tag)
        tags.push_back(m_pID3v2Tag.get());
    return tags;
}

void CFlacFile::ReadAll() {
    // Zero without a tag, so the marker is then looked for at the file's start.
    const qint64 markerPosition = ReadID3v2();
    char marker[kFlacMarkerSize];
    if (!Seek(markerPosition, begin) || Read(marker, kFlacMarkerSize) != kFlacMarkerSize ||
        QByteArrayView(marker, kFlacMarkerSize) != QByteArrayView("fLaC"))
        return;
    ReadBlocks(markerPosition);
}

qint64 CFlacFile::ReadID3v2() {
    auto tag = std::make_unique<ID3v2Tag::CID3v2>();
    if (!tag->Parse(*this))
        return 0;
    const ID3v2Tag::CHeader& header = tag->GetHeader();
    m_pID3v2Tag = std::move(tag);
    // A 10-byte header plus the stated size, plus a 10-byte footer when flagged: a size of 1000
    // without a footer puts the marker at 1010.
    return ID3v2Tag::CHeader::kSize + qint64(header.m_nSize) +
           (header.m_bFooter ? ID3v2Tag::CHeader::kSize : 0);
}

void CFlacFile::ReadBlocks(qint64 markerPosition) {
    const auto length = static_cast<qint64>(GetLength());
    qint64 position = markerPosition + kFlacMarkerSize;
    // With audioStart at length, no bytes count as audio and the bit rate stays 0.
    qint64 audioStart = length; // no audio when the last block is never reached
    for (;;) {
        uchar header[kFlacBlockHeaderSize];
        if (!Seek(position, begin) || Read(header, kFlacBlockHeaderSize) != kFlacBlockHeaderSize)
            break;
        // The low seven bits are the type; the top bit marks the last block.
        const int type = header[0] & ~kFlacLastBlock;
        const qint64 size = BigEndian24(header + 1);
        const qint64 body = position + kFlacBlockHeaderSize;
        // Written as a subtraction so a huge size cannot overflow; a block must fit within the
        // file.
        if (type == kFlacInvalidBlock || size > length - body)
            break;
        if (type == kFlacStreamInfo && !m_pProperties && size >= kFlacStreamInfoSize)
            ReadStreamInfo(body);
        else if (type == kFlacVorbisComment && !m_pComment)
            ReadComment(body, size);
        else if (type == kFlacPicture && m_eCover == ECoverRead::Keep)
            ReadPicture(body, size);
        // The next header follows this body whatever the type, read or skipped.
        position = body + size;
        if (header[0] & kFlacLastBlock) {
            audioStart = position;
            break;
        }
    }
    if (!m_pProperties)
        return;
    // A stream written where the encoder could not go back to fill in its sample count.
    if (m_nTotalSamples == 0 && audioStart < length)
        m_nTotalSamples = SamplesFromLastFrame(*this, audioStart, m_stream);
    // For example, 441000 samples at 44100 Hz give 10 s; 1000000 audio bytes then give 1000000 * 8
    // / 10 / 1000 = 800 kbps.
    m_pProperties->SetDuration(m_nTotalSamples, m_nSampleRate, quint64(length - audioStart));
}

void CFlacFile::ReadStreamInfo(qint64 position) {
    uchar info[kFlacStreamInfoSize];
    if (!Seek(position, begin) || Read(info, kFlacStreamInfoSize) != kFlacStreamInfoSize)
        return;
    // The smallest and largest block size (16 bits each), the frame sizes (24 bits each), then
    // 20 bits sample rate, 3 bits channels - 1, 5 bits bits per sample - 1, 36 bits total
    // samples (0: unknown).
    m_stream.m_nMinBlockSize = quint32(info[0]) << 8 | info[1];
    // The 20-bit rate takes bytes 10, 11 and the high half of 12, hence the shift by 4.
    m_nSampleRate = BigEndian24(info + 10) >> 4;
    const int channels = ((info[12] >> 1) & 0x07) + 1;
    m_stream.m_nChannels = channels;
    m_stream.m_nBitsPerSample = ((info[12] & 0x01) << 4 | info[13] >> 4) + 1;
    // The low four bits of byte 13 and the next four bytes make the 36-bit sample count.
    m_nTotalSamples = quint64(info[13] & 0x0F) << 32 | BigEndian32(info + 14);
    m_pProperties = std::make_unique<CStreamProperties>();
    m_pProperties->SetSampleRate(int(m_nSampleRate));
    m_pProperties->SetChannels(channels);
}

void CFlacFile::ReadComment(qint64 position, qint64 size) {
    if (!Seek(position, begin))
        return;
    auto comment = std::make_unique<CVorbisComment>();
    CFlacBlockSource source(*this, size);
    // A comment cut short keeps the fields read before the damage.
    comment->Parse(source);
    // Kept even when Parse fails, so any later VORBIS_COMMENT block is not read.
    m_pComment = std::move(comment);
}

void CFlacFile::ReadPicture(qint64 position, qint64 size) {
    // The picture's own fields take a few dozen bytes beside its data.
    if (size > kMaxCoverBytes + 4096 || !Seek(position, begin))
        return;
    // The size check above bounds this allocation.
    QByteArray block(size, Qt::Uninitialized);
    if (Read(block.data(), size) != size)
        return;
    if (std::optional<tagEMBEDDED_COVER> cover = ParseFlacPicture(block))
        KeepBetterCover(m_cover, std::move(*cover));
}

} // namespace Tags
