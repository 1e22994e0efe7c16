#pragma once

#include "tags/VorbisComment.h"

#include <QtGlobal>

namespace Tags {

class CFileEx;

// The packets of the first logical stream of an Ogg file, read in order from its start as
// byte streams that run on across page boundaries. Pages of other streams are passed over.
// Only page headers and the bytes asked for are read; skipped bytes are never read.
class COggPacketReader : public CCommentSource {
public:
    // The 27 fixed bytes of a page header; the segment table follows.
    static constexpr qint64 kPageHeaderSize = 27;

    explicit COggPacketReader(CFileEx& file) : m_file(file) {}

    // Passes over what is left of the current packet and starts the next one (the first call
    // starts the first packet of the file). False when the file holds no further packet.
    bool NextPacket();
    // Passes over what is left of the current packet; false when its end is not in the file.
    bool FinishPacket();

    // The bytes of the current packet.
    qint64 Read(char* buffer, qint64 count) override;
    bool Skip(qint64 count) override;
    qint64 Remaining() const override;

    // The serial number of the stream, taken from the first page.
    quint32 GetSerial() const { return m_nSerial; }
    // Where the page that holds the current position ends.
    qint64 GetPageEnd() const { return m_nNextPage; }

private:
    // Reads the header of the next page of the stream; false when there is none.
    bool ReadNextPage();
    // Takes the current packet's segments on the current page.
    void TakeSegments();
    // Makes bytes of the current packet available, reading the page it continues on when this
    // one is used up; false at the packet's end.
    bool Advance();

    CFileEx& m_file;
    bool m_bStarted = false;
    quint32 m_nSerial = 0;
    qint64 m_nNextPage = 0;     // where the page after the current one begins
    qint64 m_nBodyPosition = 0; // the next byte of the current page's body
    bool m_bContinued = false;  // the current page begins with the rest of a packet
    uchar m_segments[255] = {};
    int m_nSegmentCount = 0;
    int m_nSegment = 0;        // the next segment of the table not yet taken
    qint64 m_nRunLeft = 0;     // bytes of the current packet left on this page
    bool m_bPacketEnds = true; // the current packet ends on this page
};

} // namespace Tags
