/*
 * Pulls the bytes of one logical stream's packets out of the pages that hold them. NextPacket
 * finishes the current packet and takes the next run of lacing values. Read and Skip consume that
 * run through Advance, which loads the stream's following page when the run is used up and the
 * packet goes on. The cursor is shared: m_nBodyPosition in the file, m_nRunLeft bytes of the
 * packet on this page, and m_bPacketEnds telling whether the run closes the packet.
 */
#include "tags/ogg/OggPacketReader.h"

#include "tags/ByteOrder.h"
#include "tags/FileEx.h"

#include <QByteArrayView>

#include <algorithm>

namespace Tags {
namespace {

constexpr quint8 kOggContinuedPage = 0x01;

} // namespace

bool COggPacketReader::ReadNextPage() {
    // Every page read moves on by at least its header, so this ends at the file's end.
    for (;;) {
        uchar header[kPageHeaderSize];
        const qint64 position = m_nNextPage;
        if (!m_file.Seek(position, CFileEx::begin) ||
            m_file.Read(header, kPageHeaderSize) != kPageHeaderSize ||
            QByteArrayView(header, 4) != QByteArrayView("OggS") || header[4] != 0)
            return false;
        const int count = header[26];
        if (m_file.Read(m_segments, count) != count)
            return false;
        qint64 bodySize = 0;
        for (int i = 0; i < count; ++i)
            bodySize += m_segments[i];
        const quint32 serial = LittleEndian32(header + 14);
        // Set before the serial check, so a page of another stream is stepped over whole on the
        // next turn.
        m_nNextPage = position + kPageHeaderSize + count + bodySize;
        // The first page read fixes the serial; every later page must match it or is passed over.
        if (!m_bStarted) {
            m_bStarted = true;
            m_nSerial = serial;
        } else if (serial != m_nSerial) {
            continue;
        }
        m_nBodyPosition = position + kPageHeaderSize + count;
        m_bContinued = (header[5] & kOggContinuedPage) != 0;
        m_nSegmentCount = count;
        m_nSegment = 0;
        return true;
    }
}

void COggPacketReader::TakeSegments() {
    m_nRunLeft = 0;
    m_bPacketEnds = false;
    while (m_nSegment < m_nSegmentCount) {
        // Lacing values 255, 255, 10 give a run of 520 bytes that ends the packet; 255s running to
        // the table's end leave the packet open on the next page.
        const int lacing = m_segments[m_nSegment++];
        m_nRunLeft += lacing;
        if (lacing < 255) {
            m_bPacketEnds = true;
            return;
        }
    }
}

bool COggPacketReader::Advance() {
    while (m_nRunLeft == 0) {
        // A packet that goes on must do so on a page marked as continuing it.
        if (m_bPacketEnds || !ReadNextPage() || !m_bContinued)
            return false;
        TakeSegments();
    }
    return true;
}

bool COggPacketReader::FinishPacket() {
    while (Advance()) {
        m_nBodyPosition += m_nRunLeft;
        m_nRunLeft = 0;
    }
    return m_bPacketEnds;
}

bool COggPacketReader::NextPacket() {
    if (m_bStarted && !FinishPacket())
        return false;
    // A page whose segments all belong to a packet begun before holds no new packet.
    while (!m_bStarted || m_nSegment == m_nSegmentCount) {
        if (!ReadNextPage())
            return false;
        // The leading run of a continued page belongs to a packet begun earlier, so it is passed
        // over.
        if (m_bContinued) {
            TakeSegments();
            m_nBodyPosition += m_nRunLeft;
            m_nRunLeft = 0;
        }
    }
    TakeSegments();
    return true;
}

qint64 COggPacketReader::Read(char* buffer, qint64 count) {
    qint64 done = 0;
    while (done < count && Advance()) {
        const qint64 size = std::min(count - done, m_nRunLeft);
        if (!m_file.Seek(m_nBodyPosition, CFileEx::begin))
            return -1;
        const qint64 got = m_file.Read(buffer + done, size);
        if (got < 0)
            return -1;
        done += got;
        m_nBodyPosition += got;
        m_nRunLeft -= got;
        // A short read leaves the cursor after the last byte got and returns the count so far.
        if (got < size)
            break; // the file ends inside the page
    }
    return done;
}

bool COggPacketReader::Skip(qint64 count) {
    while (count > 0 && Advance()) {
        const qint64 size = std::min(count, m_nRunLeft);
        count -= size;
        m_nBodyPosition += size;
        m_nRunLeft -= size;
    }
    // Skipped bytes are never read, so a packet cut short is caught by comparing the cursor with
    // the file's length.
    return count == 0 && m_nBodyPosition <= static_cast<qint64>(m_file.GetLength());
}

qint64 COggPacketReader::Remaining() const {
    return std::max<qint64>(0, static_cast<qint64>(m_file.GetLength()) - m_nBodyPosition);
}

} // namespace Tags
