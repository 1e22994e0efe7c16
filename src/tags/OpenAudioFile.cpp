#include "tags/AudioFile.h"

#include "tags/flac/FlacFile.h"
#include "tags/mp4/Mp4File.h"
#include "tags/mpeg/MpegFile.h"
#include "tags/ogg/OggFile.h"

namespace Tags {
namespace {

enum class EContainer { Mpeg, Flac, Ogg, Mp4 };

// The ID3v2 header: "ID3", version, flags, and the tag's size in four 7-bit bytes.
constexpr int kId3HeaderSize = 10;
constexpr quint8 kId3FooterFlag = 0x10;

bool StartsWith(const quint8* bytes, qint64 count, const char* marker, int offset = 0) {
    for (int i = 0; marker[i] != 0; ++i) {
        if (offset + i >= count || bytes[offset + i] != static_cast<quint8>(marker[i]))
            return false;
    }
    return true;
}

// Where the audio container begins: after an ID3v2 tag in front, else at 0.
qint64 ContainerStart(const quint8* head, qint64 count) {
    if (count < kId3HeaderSize || !StartsWith(head, count, "ID3"))
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (head[i] & 0x7F);
    const bool footer = (head[5] & kId3FooterFlag) != 0;
    return kId3HeaderSize + size + (footer ? kId3HeaderSize : 0);
}

// The bytes read first from every file.
constexpr qint64 kFirstBlock = 16 * 1024;

// The bytes after an ID3v2 tag that an MPEG reader looks at first: where it looks for the first
// frame's header, which holds its Xing header.
constexpr qint64 kMpegHeadAfterTag = 1024;

// Holds what an MPEG reader reads at the start of `file` with one read: the ID3v2 tag in
// front, of `start` bytes, and the first frames behind it (a file without a tag has them in
// the read-ahead block of its first bytes already); the whole file when that leaves no more
// than a read-ahead block after it, so that the ID3v1 tag at its end comes with it.
void PrefetchMpegHead(CFileEx& file, qint64 start) {
    const auto length = static_cast<qint64>(file.GetLength());
    qint64 count = start > 0 ? start + kMpegHeadAfterTag : CFileEx::kReadAheadSize;
    if (length > 0 && length - count <= CFileEx::kReadAheadSize)
        count = length;
    file.Prefetch(0, count);
}

EContainer FindContainer(CFileEx& file, qint64& start) {
    quint8 head[12] = {};
    start = 0;
    if (!file.Seek(0, CFileEx::begin))
        return EContainer::Mpeg;
    // One first block large enough for most tags in front and what follows them; every reader
    // reads its first bytes from it. A read error shows in the read below.
    file.Prefetch(0, kFirstBlock, false);
    qint64 count = file.Read(head, sizeof head);
    start = ContainerStart(head, count);
    if (start > 0) {
        // Most files with a tag in front are MPEG audio: the tag and the frames behind it are
        // read at once, the container's first bytes with them.
        PrefetchMpegHead(file, start);
        if (!file.Seek(start, CFileEx::begin))
            return EContainer::Mpeg;
        count = file.Read(head, sizeof head);
    }
    file.Seek(0, CFileEx::begin);
    if (StartsWith(head, count, "fLaC"))
        return EContainer::Flac;
    if (start == 0 && StartsWith(head, count, "OggS"))
        return EContainer::Ogg;
    if (start == 0 && StartsWith(head, count, "ftyp", 4))
        return EContainer::Mp4;
    return EContainer::Mpeg;
}

// Each format's name in the program's data and its label as the codec's makers write it.
struct tagFORMAT_TEXT {
    EAudioFormat eFormat;
    const char16_t* pszName;
    const char16_t* pszLabel;
};

constexpr tagFORMAT_TEXT kFormatTexts[] = {
    {EAudioFormat::Mp3, u"mp3", u"MP3"},          {EAudioFormat::Flac, u"flac", u"FLAC"},
    {EAudioFormat::Vorbis, u"vorbis", u"Vorbis"}, {EAudioFormat::Opus, u"opus", u"Opus"},
    {EAudioFormat::Aac, u"aac", u"AAC"},          {EAudioFormat::Alac, u"alac", u"ALAC"},
};

const tagFORMAT_TEXT* FormatText(EAudioFormat format) {
    for (const tagFORMAT_TEXT& text : kFormatTexts) {
        if (text.eFormat == format)
            return &text;
    }
    return nullptr;
}

} // namespace

QString AudioFormatName(EAudioFormat format) {
    const tagFORMAT_TEXT* text = FormatText(format);
    return text ? QString::fromUtf16(text->pszName) : QString();
}

QString AudioFormatLabel(EAudioFormat format) {
    const tagFORMAT_TEXT* text = FormatText(format);
    return text ? QString::fromUtf16(text->pszLabel) : QString();
}

std::unique_ptr<CAudioFile> OpenAudioFile(const QString& path, QString* openError,
                                          ECoverRead cover) {
    CFileEx file;
    if (!file.OpenFile(path, openError))
        return std::make_unique<CMpegFile>(file);
    qint64 start = 0;
    switch (FindContainer(file, start)) {
    case EContainer::Mp4:
        return std::make_unique<Mp4::CMp4File>(file, cover);
    case EContainer::Flac:
        return std::make_unique<CFlacFile>(file, cover);
    case EContainer::Ogg:
        return std::make_unique<COggFile>(file, cover);
    case EContainer::Mpeg:
        break;
    }
    PrefetchMpegHead(file, start);
    return std::make_unique<CMpegFile>(file);
}

} // namespace Tags
