/*
 * Reads a frame header in the layout of the tag's major version, filling only what the available
 * bytes hold. Below version 3 it takes a three-byte id and a 24-bit size. From version 3 on it
 * takes a four-byte id, a 32-bit size and two flag bytes, whose bit positions and size encoding
 * differ between 2.3 and 2.4.
 */
#include "tags/id3v2/FrameHeader.h"

#include "tags/ByteOrder.h"

namespace Tags::ID3v2Tag {
CFrameHeader CFrameHeader::Decode(const char* bytes, qsizetype available, int majorVersion) {
    CFrameHeader header(QByteArray(), majorVersion);
    if (majorVersion < 3) {
        if (available >= 3)
            header.m_baId = QByteArray(bytes, 3);
        if (available >= 6)
            header.m_nSize = BigEndian24(bytes + 3);
        return header;
    }
    if (available >= 4)
        header.m_baId = QByteArray(bytes, 4);
    if (available < 10)
        return header;
    // Byte 8 holds the status flags and byte 9 the format flags.
    const quint32 status = ByteAt(bytes, 8);
    const quint32 format = ByteAt(bytes, 9);
    if (majorVersion == 3) {
        // Bits that ID3v2.3 reserves mean a layout this reader does not know.
        if ((status & 0x1F) != 0 || (format & 0x1F) != 0)
            return header;
        header.m_nSize = BigEndian32(bytes + 4);
        header.m_bTagAlterPreservation = status & 0x80;
        header.m_bFileAlterPreservation = status & 0x40;
        header.m_bReadOnly = status & 0x20;
        header.m_bCompression = format & 0x80;
        header.m_bEncryption = format & 0x40;
        header.m_bGroupingIdentity = format & 0x20;
        return header;
    }
    // Every major version above 3 is read with a synchsafe size and the ID3v2.4 bit positions.
    header.m_nSize = Synchsafe32(bytes + 4);
    header.m_bTagAlterPreservation = status & 0x40;
    header.m_bFileAlterPreservation = status & 0x20;
    header.m_bReadOnly = status & 0x10;
    header.m_bGroupingIdentity = format & 0x40;
    header.m_bCompression = format & 0x08;
    header.m_bEncryption = format & 0x04;
    header.m_bUnsynchronisation = format & 0x02;
    header.m_bDataLengthIndicator = format & 0x01;
    return header;
}

} // namespace Tags::ID3v2Tag
