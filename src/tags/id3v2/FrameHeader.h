#pragma once

#include <QByteArray>
#include <QString>

namespace Tags::ID3v2Tag {

// The decoded header of one frame. On disk it has one of three layouts: ID3v2.2 (6 bytes:
// 3-byte id, 24-bit size), ID3v2.3 (10 bytes: 4-byte id, 32-bit size, two flag bytes) and
// ID3v2.4 (10 bytes: as 2.3 with a synchsafe size and other flag bits).
class CFrameHeader {
public:
    CFrameHeader() = default;
    // A header with no size and no flags, as a new frame gets it.
    CFrameHeader(const QByteArray& id, int version) : m_baId(id), m_nVersion(version) {}

    // Bytes of a frame header in a tag of `majorVersion`: 6 below version 3, else 10.
    static qsizetype HeaderSize(int majorVersion) { return majorVersion < 3 ? 6 : 10; }

    // Decodes the header at the start of `bytes`, of which `available` can be read, in the
    // layout of `majorVersion`. What cannot be read stays empty, and a header that cannot be
    // decoded (too few bytes, or reserved ID3v2.3 flag bits set) has size 0.
    static CFrameHeader Decode(const char* bytes, qsizetype available, int majorVersion);

    QString GetId() const { return QString::fromLatin1(m_baId); }
    qsizetype GetHeaderSize() const { return HeaderSize(m_nVersion); }

    QByteArray m_baId;   // 4 characters, or 3 for an ID3v2.2 id that was not converted
    quint32 m_nSize = 0; // bytes after the frame header
    int m_nVersion = 4;  // major version of the tag the frame came from
    bool m_bTagAlterPreservation = false;
    bool m_bFileAlterPreservation = false;
    bool m_bReadOnly = false;
    bool m_bCompression = false;
    bool m_bEncryption = false;
    bool m_bGroupingIdentity = false;
    bool m_bUnsynchronisation = false;
    bool m_bDataLengthIndicator = false;
};

} // namespace Tags::ID3v2Tag
