#include "tags/ogg/OggChain.h"

#include "tags/ByteOrder.h"
#include "tags/FileEx.h"
#include "tags/ogg/OggCodec.h"
#include "tags/ogg/OggPacketReader.h"

#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace Tags {
namespace {

constexpr quint8 kOggFirstPage = 0x02;
// Links kept at most: a file of countless tiny streams cannot make the walk hold more.
constexpr size_t kMaxLinks = 1000;

struct tagLINK {
    quint32 m_nSerial = 0;
    tagOGG_CODEC m_codec;
    qint64 m_nLastGranule = -1;
};

} // namespace

double ChainedSeconds(CFileEx& file) {
    const auto length = static_cast<qint64>(file.GetLength());
    std::vector<tagLINK> links;
    qint64 position = 0;
    // Every page moves on by at least its header, so the walk ends at the file's end.
    for (;;) {
        uchar header[COggPacketReader::kPageHeaderSize + 255];
        constexpr qint64 fixed = COggPacketReader::kPageHeaderSize;
        if (!file.Seek(position, CFileEx::begin) || file.Read(header, fixed) != fixed ||
            QByteArrayView(header, 4) != QByteArrayView("OggS") || header[4] != 0)
            break;
        const int count = header[26];
        if (file.Read(header + fixed, count) != count)
            break;
        qint64 bodySize = 0;
        for (int i = 0; i < count; ++i)
            bodySize += header[fixed + i];
        const qint64 body = position + fixed + count;
        if (body + bodySize > length)
            break;
        const quint32 serial = LittleEndian32(header + 14);
        if (header[5] & kOggFirstPage) {
            uchar id[kOggIdentificationSize];
            const qint64 size = std::min<qint64>(bodySize, sizeof id);
            tagLINK link;
            link.m_nSerial = serial;
            if (links.size() < kMaxLinks && file.Read(id, size) == size &&
                ReadOggCodec(id, size, link.m_codec))
                links.push_back(link);
        } else {
            // The link being read is the last one begun; grouped streams are found behind it.
            const auto granule = static_cast<qint64>(LittleEndian64(header + 6));
            const auto link = std::find_if(links.rbegin(), links.rend(),
                                           [&](const tagLINK& l) { return l.m_nSerial == serial; });
            if (link != links.rend() && granule >= 0)
                link->m_nLastGranule = granule;
        }
        position = body + bodySize;
    }
    double seconds = 0;
    for (const tagLINK& link : links) {
        const auto granule = quint64(std::max<qint64>(link.m_nLastGranule, 0));
        if (link.m_codec.m_nGranuleRate > 0 && granule > link.m_codec.m_nPreSkip)
            seconds += double(granule - link.m_codec.m_nPreSkip) / link.m_codec.m_nGranuleRate;
    }
    return seconds;
}

} // namespace Tags
