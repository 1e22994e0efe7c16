#include "tags/mp4/Mp4File.h"

#include "tags/ByteOrder.h"
#include "tags/ValueBound.h"
#include "tags/mp4/Mp4SampleTables.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <limits>

namespace Tags::Mp4 {
namespace {

// The deepest path the reader follows is moov/udta/meta/ilst/item below the file.
constexpr int kMaxLevels = 8;
// Box headers read in one file at most: far above any real file's count on the paths read,
// it keeps a file of countless empty boxes from costing a read each.
constexpr int kMaxBoxes = 100000;
// Bytes of a sample description read; a real one holds a few dozen.
constexpr qint64 kMaxSampleDescription = 4096;
// A data box holds its type code (after a version byte) and a locale before the value.
constexpr qint64 kDataPrefix = 8;
constexpr quint32 kDataTypeMask = 0xFFFFFF;
// A full box's version and flags.
constexpr qint64 kFullBoxPrefix = 4;
// Tracks whose fragment defaults are kept: far above any real movie's count.
constexpr size_t kMaxTrackDefaults = 64;
// tfhd flags: the fields present before the default sample duration, and that one.
constexpr quint32 kFragmentBaseOffset = 0x01;
constexpr quint32 kFragmentDescription = 0x02;
constexpr quint32 kFragmentDefaultDuration = 0x08;
// Duration sentinels: every bit set means "unknown".
constexpr quint32 kUnknownDuration32 = 0xFFFFFFFF;
constexpr quint64 kUnknownDuration64 = ~quint64(0);

bool IsAudioCodec(quint32 codec) {
    return codec == FourCC("mp4a") || codec == FourCC("alac");
}

} // namespace

CMp4File::CMp4File(const QString& path, QString* openError) {
    if (OpenFile(path, openError))
        ReadAll();
}

CMp4File::CMp4File(CFileEx& opened, ECoverRead cover) : m_eCover(cover) {
    TakeOverFile(opened);
    if (IsOpen())
        ReadAll();
}

CMp4File::~CMp4File() = default;

EAudioFormat CMp4File::GetFormat() const {
    if (!m_audioTrack)
        return EAudioFormat::Unknown;
    if (m_audioTrack->m_entry.m_nCodec == FourCC("mp4a"))
        return EAudioFormat::Aac;
    if (m_audioTrack->m_entry.m_nCodec == FourCC("alac"))
        return EAudioFormat::Alac;
    return EAudioFormat::Unknown;
}

const tagEMBEDDED_COVER* CMp4File::GetCover() const {
    return m_pTag && m_pTag->GetCover() ? &*m_pTag->GetCover() : nullptr;
}

std::vector<const CTagBase*> CMp4File::GetTags() const {
    if (!m_pTag)
        return {};
    return {m_pTag.get()};
}

void CMp4File::ReadAll() {
    const auto length =
        static_cast<qint64>(std::min<quint64>(GetLength(), std::numeric_limits<qint64>::max()));
    tagMP4_BOX first;
    if (!ReadBoxHeader(*this, 0, length, first) || first.m_nType != FourCC("ftyp"))
        return;
    // An explicit stack of the boxes being read, from the file down.
    std::array<tagLEVEL, kMaxLevels> levels;
    levels[0] = {ELevel::File, 0, first.m_nEnd, length};
    int depth = 1;
    for (int boxes = 0; depth > 0 && boxes < kMaxBoxes; ++boxes) {
        tagLEVEL& level = levels[depth - 1];
        // Once the movie and the media have been seen, the rest of the file is not needed,
        // unless it holds fragments of the movie.
        const bool done =
            level.m_eLevel == ELevel::File && m_bMovieRead && m_bMediaSeen && !m_bFragmented;
        tagMP4_BOX box;
        if (done || !ReadBoxHeader(*this, level.m_nNext, level.m_nEnd, box)) {
            LeaveLevel(level.m_eLevel);
            --depth;
            continue;
        }
        level.m_nNext = box.m_nEnd;
        const ELevel child = ChildLevel(level.m_eLevel, box.m_nType);
        if (child == ELevel::File || depth == kMaxLevels) {
            ReadLeaf(level, box);
            continue;
        }
        if (child == ELevel::Trak) {
            m_track = {};
            ++m_nTracks;
        }
        if (child == ELevel::Mvex)
            m_bFragmented = true;
        if (child == ELevel::Traf)
            m_bFragmentOfAudio = false;
        if (child == ELevel::Ilst && !m_pTag)
            m_pTag = std::make_unique<CMp4Tag>();
        levels[depth++] = {child, box.m_nType, ChildrenStart(child, box), box.m_nEnd};
    }
    if (m_audioTrack)
        m_pProperties = std::make_unique<CMp4Properties>(StreamFigures());
}

tagMP4_STREAM CMp4File::StreamFigures() {
    const tagTRACK& track = *m_audioTrack;
    tagMP4_STREAM stream;
    if (m_bFragmented && m_nFragmentedDuration > 0 && m_nMovieTimeScale > 0) {
        stream.m_nDuration = m_nFragmentedDuration;
        stream.m_nTimeScale = m_nMovieTimeScale;
    } else if (m_bFragmented && m_nFragmentsDuration > 0) {
        // The samples in moov itself (none in most fragmented files), then the fragments'.
        stream.m_nDuration = track.m_nDuration + m_nFragmentsDuration;
        stream.m_nTimeScale = track.m_nTimeScale;
    } else if (m_nMovieDuration > 0 && m_nMovieTimeScale > 0) {
        stream.m_nDuration = m_nMovieDuration;
        stream.m_nTimeScale = m_nMovieTimeScale;
    } else {
        stream.m_nDuration = track.m_nDuration;
        stream.m_nTimeScale = track.m_nTimeScale;
    }
    // The media data holds every track's samples: with more than one track (a cover stored as
    // a video track) only the audio track's own sizes count.
    stream.m_nMediaBytes = m_nMediaBytes;
    if (m_nTracks > 1 && track.m_sampleSizes) {
        if (const quint64 bytes = SumSampleSizes(*this, *track.m_sampleSizes); bytes > 0)
            stream.m_nMediaBytes = bytes;
    }
    stream.m_nSampleRate = track.m_entry.m_nSampleRate;
    stream.m_nChannels = track.m_entry.m_nChannels;
    return stream;
}

CMp4File::ELevel CMp4File::ChildLevel(ELevel parent, quint32 type) const {
    switch (parent) {
    case ELevel::File:
        if (type == FourCC("moof"))
            return ELevel::Moof;
        return type == FourCC("moov") ? ELevel::Moov : ELevel::File;
    case ELevel::Moof:
        return type == FourCC("traf") ? ELevel::Traf : ELevel::File;
    case ELevel::Moov:
        if (type == FourCC("trak"))
            return ELevel::Trak;
        if (type == FourCC("mvex"))
            return ELevel::Mvex;
        if (type == FourCC("udta"))
            return ELevel::Udta;
        // Some writers put the item list's meta box straight into moov.
        return type == FourCC("meta") ? ELevel::Meta : ELevel::File;
    case ELevel::Trak:
        return type == FourCC("mdia") ? ELevel::Mdia : ELevel::File;
    case ELevel::Mdia:
        return type == FourCC("minf") ? ELevel::Minf : ELevel::File;
    case ELevel::Minf:
        return type == FourCC("stbl") ? ELevel::Stbl : ELevel::File;
    case ELevel::Udta:
        return type == FourCC("meta") ? ELevel::Meta : ELevel::File;
    case ELevel::Meta:
        return type == FourCC("ilst") ? ELevel::Ilst : ELevel::File;
    case ELevel::Ilst:
        return CMp4Tag::TakesItem(type, m_eCover) ? ELevel::Item : ELevel::File;
    case ELevel::Stbl:
    case ELevel::Item:
    case ELevel::Mvex:
    case ELevel::Traf:
        break;
    }
    return ELevel::File;
}

qint64 CMp4File::ChildrenStart(ELevel level, const tagMP4_BOX& box) {
    if (level != ELevel::Meta)
        return box.m_nContent;
    // meta is a full box in MP4 files, but QuickTime writes it without version and flags: there
    // its handler box follows the header at once.
    char head[8];
    const bool plain = box.m_nEnd - box.m_nContent >= qint64(sizeof head) &&
                       ReadBytesAt(*this, box.m_nContent, head, sizeof head) &&
                       BigEndian32(head + 4) == FourCC("hdlr");
    return plain ? box.m_nContent : box.m_nContent + kFullBoxPrefix;
}

void CMp4File::LeaveLevel(ELevel level) {
    if (level == ELevel::Moov)
        m_bMovieRead = true;
    if (level != ELevel::Trak || m_audioTrack)
        return;
    const bool audio = m_track.m_bSound || IsAudioCodec(m_track.m_entry.m_nCodec);
    if (audio && m_track.m_bHasEntry)
        m_audioTrack = m_track;
}

void CMp4File::ReadLeaf(const tagLEVEL& parent, const tagMP4_BOX& box) {
    switch (parent.m_eLevel) {
    case ELevel::File:
        if (box.m_nType == FourCC("mdat")) {
            // Only its size counts: the media data itself is never read.
            m_nMediaBytes += quint64(box.m_nEnd - box.m_nContent);
            m_bMediaSeen = true;
        }
        break;
    case ELevel::Moov:
        if (box.m_nType == FourCC("mvhd"))
            ReadDuration(box, m_nMovieDuration, m_nMovieTimeScale);
        break;
    case ELevel::Trak:
        if (box.m_nType == FourCC("tkhd"))
            ReadTrackId(box);
        break;
    case ELevel::Mvex:
        if (box.m_nType == FourCC("trex"))
            ReadTrackDefaults(box);
        else if (box.m_nType == FourCC("mehd"))
            ReadFragmentDuration(box);
        break;
    case ELevel::Traf:
        if (box.m_nType == FourCC("tfhd"))
            ReadFragmentHeader(box);
        else if (box.m_nType == FourCC("trun") && m_bFragmentOfAudio)
            m_nFragmentsDuration += SumRunDurations(*this, box, m_nFragmentDefault);
        break;
    case ELevel::Mdia:
        if (box.m_nType == FourCC("mdhd"))
            ReadDuration(box, m_track.m_nDuration, m_track.m_nTimeScale);
        else if (box.m_nType == FourCC("hdlr"))
            ReadHandler(box);
        break;
    case ELevel::Stbl:
        if (box.m_nType == FourCC("stsd"))
            ReadSampleDescription(box);
        else if (box.m_nType == FourCC("stsz") || box.m_nType == FourCC("stz2"))
            m_track.m_sampleSizes = box;
        break;
    case ELevel::Item:
        if (box.m_nType == FourCC("data"))
            ReadData(parent.m_nType, box);
        else if (box.m_nType == FourCC("name"))
            ReadFreeformName(box);
        break;
    default:
        break;
    }
}

void CMp4File::ReadDuration(const tagMP4_BOX& box, quint64& duration, quint32& timeScale) {
    // Version 0: 32-bit creation and modification times, time scale, 32-bit duration; version
    // 1: the times and the duration in 64 bits.
    uchar bytes[32];
    const qint64 available = std::min<qint64>(box.m_nEnd - box.m_nContent, sizeof bytes);
    if (available < 20 || !ReadBytesAt(*this, box.m_nContent, bytes, available))
        return;
    if (bytes[0] == 1) {
        if (available < 32)
            return;
        timeScale = BigEndian32(bytes + 20);
        duration = quint64(BigEndian32(bytes + 24)) << 32 | BigEndian32(bytes + 28);
        if (duration == kUnknownDuration64)
            duration = 0;
        return;
    }
    timeScale = BigEndian32(bytes + 12);
    duration = BigEndian32(bytes + 16);
    if (duration == kUnknownDuration32)
        duration = 0;
}

void CMp4File::ReadHandler(const tagMP4_BOX& box) {
    // Version and flags, a predefined zero, then the handler type.
    char bytes[12];
    if (box.m_nEnd - box.m_nContent >= qint64(sizeof bytes) &&
        ReadBytesAt(*this, box.m_nContent, bytes, sizeof bytes))
        m_track.m_bSound = BigEndian32(bytes + 8) == FourCC("soun");
}

void CMp4File::ReadSampleDescription(const tagMP4_BOX& box) {
    if (m_track.m_bHasEntry)
        return;
    QByteArray bytes(std::min(box.m_nEnd - box.m_nContent, kMaxSampleDescription),
                     Qt::Uninitialized);
    if (ReadBytesAt(*this, box.m_nContent, bytes.data(), bytes.size()))
        m_track.m_bHasEntry = ParseAudioSampleEntry(bytes, m_track.m_entry);
}

void CMp4File::ReadData(quint32 item, const tagMP4_BOX& box) {
    const qint64 size = box.m_nEnd - box.m_nContent;
    if (size < kDataPrefix)
        return;
    // A cover is read whole or not at all; a longer text is cut on a character, which the byte
    // past the bound shows.
    const bool cover = CMp4Tag::IsCoverItem(item);
    if (cover && size - kDataPrefix > kMaxCoverBytes)
        return;
    QByteArray bytes(cover ? size : std::min(size, kDataPrefix + kMaxValueBytes + 1),
                     Qt::Uninitialized);
    if (!ReadBytesAt(*this, box.m_nContent, bytes.data(), bytes.size()))
        return;
    const quint32 type = BigEndian32(bytes.constData()) & kDataTypeMask;
    const QByteArrayView value = QByteArrayView(bytes).sliced(kDataPrefix);
    if (item == FourCC("----")) {
        m_pTag->AddFreeform(m_baFreeformName, type, value);
        m_baFreeformName.clear();
    } else {
        m_pTag->AddData(item, type, value);
    }
}

void CMp4File::ReadFreeformName(const tagMP4_BOX& box) {
    // Version and flags, then the name; names of interest are a few dozen bytes.
    constexpr qint64 kLongestName = 64;
    const qint64 size = box.m_nEnd - box.m_nContent - kFullBoxPrefix;
    m_baFreeformName.clear();
    if (size <= 0 || size > kLongestName)
        return;
    m_baFreeformName.resize(size);
    if (!ReadBytesAt(*this, box.m_nContent + kFullBoxPrefix, m_baFreeformName.data(), size))
        m_baFreeformName.clear();
}

void CMp4File::ReadTrackId(const tagMP4_BOX& box) {
    // Version and flags, the creation and modification times (32 or 64 bits), the track ID.
    uchar bytes[24];
    const qint64 available = std::min<qint64>(box.m_nEnd - box.m_nContent, sizeof bytes);
    if (available < 16 || !ReadBytesAt(*this, box.m_nContent, bytes, available))
        return;
    const qint64 at = bytes[0] == 1 ? 20 : 12;
    if (at + 4 <= available)
        m_track.m_nTrackId = BigEndian32(bytes + at);
}

void CMp4File::ReadTrackDefaults(const tagMP4_BOX& box) {
    // Version and flags, the track ID, the default sample description and sample duration.
    uchar bytes[16];
    if (m_trackDefaults.size() < kMaxTrackDefaults &&
        box.m_nEnd - box.m_nContent >= qint64(sizeof bytes) &&
        ReadBytesAt(*this, box.m_nContent, bytes, sizeof bytes))
        m_trackDefaults.emplace_back(BigEndian32(bytes + 4), BigEndian32(bytes + 12));
}

void CMp4File::ReadFragmentDuration(const tagMP4_BOX& box) {
    // Version and flags, then the whole movie's duration in 32 bits (version 0) or 64.
    uchar bytes[12];
    const qint64 available = std::min<qint64>(box.m_nEnd - box.m_nContent, sizeof bytes);
    if (available < 8 || !ReadBytesAt(*this, box.m_nContent, bytes, available))
        return;
    if (bytes[0] == 1 && available == 12)
        m_nFragmentedDuration = quint64(BigEndian32(bytes + 4)) << 32 | BigEndian32(bytes + 8);
    else if (bytes[0] == 0)
        m_nFragmentedDuration = BigEndian32(bytes + 4);
}

void CMp4File::ReadFragmentHeader(const tagMP4_BOX& box) {
    // Version and flags, the track ID, then the fields the flags name, in order: the base data
    // offset (64 bits), the sample description index and the default sample duration.
    uchar bytes[24];
    const qint64 available = std::min<qint64>(box.m_nEnd - box.m_nContent, sizeof bytes);
    if (!m_audioTrack || available < 8 || !ReadBytesAt(*this, box.m_nContent, bytes, available))
        return;
    const quint32 trackId = BigEndian32(bytes + 4);
    m_bFragmentOfAudio = trackId == m_audioTrack->m_nTrackId;
    const quint32 flags = BigEndian32(bytes) & 0xFFFFFF;
    m_nFragmentDefault = 0;
    for (const auto& [track, duration] : m_trackDefaults) {
        if (track == trackId)
            m_nFragmentDefault = duration;
    }
    if (flags & kFragmentDefaultDuration) {
        const qint64 at =
            8 + ((flags & kFragmentBaseOffset) ? 8 : 0) + ((flags & kFragmentDescription) ? 4 : 0);
        if (at + 4 <= available)
            m_nFragmentDefault = BigEndian32(bytes + at);
    }
}

} // namespace Tags::Mp4
