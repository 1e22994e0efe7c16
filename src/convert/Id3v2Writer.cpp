/*
 * Builds an ID3v2.4 tag in memory from tagCONVERT_TAGS. Each non-empty value becomes one frame
 * appended to a single buffer. The 10-byte tag header is added last, once the frames' total size
 * is known. Any frame that would push the frame data past 2^28 − 1 bytes is skipped, and later,
 * smaller frames are still added.
 */
#include "convert/Id3v2Writer.h"

#include "convert/TagFields.h"

namespace Convert {
namespace {

// Text-encoding bytes in ID3v2.4: 3 is UTF-8 and 0 is ISO-8859-1.
constexpr char kUtf8 = 3;
constexpr char kLatin1 = 0;
// A synchsafe size holds 28 bits.
constexpr qsizetype kLargestSize = (1 << 28) - 1;
// Four bytes of frame ID, four of size and two of flags.
constexpr qsizetype kFrameHeaderSize = 10;

// Writes the value as four big-endian bytes of 7 bits each, with the top bit always clear. For
// example, 300 becomes 00 00 02 2C.
void AppendSynchsafe(QByteArray& bytes, quint32 value) {
    for (int shift = 21; shift >= 0; shift -= 7) {
        bytes.append(static_cast<char>((value >> shift) & 0x7F));
    }
}

// Leaves out a frame that would take the tag past the largest size it can give.
void AppendFrame(QByteArray& tag, const char* id, const QByteArray& body) {
    // `tag` holds only the frames here, so the limit applies to the frame data that the tag
    // header's size counts.
    if (tag.size() + kFrameHeaderSize + body.size() > kLargestSize)
        return;
    tag.append(id, 4);
    AppendSynchsafe(tag, static_cast<quint32>(body.size()));
    tag.append(2, '\0'); // no flags
    tag += body;
}

void AppendText(QByteArray& tag, const char* id, const QByteArray& text) {
    if (!text.isEmpty()) {
        AppendFrame(tag, id, kUtf8 + text);
    }
}

} // namespace

QByteArray RenderId3v2Tag(const tagCONVERT_TAGS& tags, bool replayGain) {
    QByteArray frames;
    AppendText(frames, "TIT2", tags.strTitle.toUtf8());
    AppendText(frames, "TPE1", tags.strArtist.toUtf8());
    AppendText(frames, "TALB", tags.strAlbum.toUtf8());
    AppendText(frames, "TPE2", tags.strAlbumArtist.toUtf8());
    AppendText(frames, "TDRC", tags.strDate.toUtf8());
    AppendText(frames, "TRCK", NumberOfTotal(tags.nTrack, tags.nTrackTotal));
    AppendText(frames, "TPOS", NumberOfTotal(tags.nDisc, tags.nDiscTotal));
    AppendText(frames, "TCON", tags.strGenre.toUtf8());
    if (!tags.strComment.isEmpty()) {
        // The layout is encoding, language, an empty description ended by a single NUL (one byte
        // is enough in UTF-8), then the text.
        AppendFrame(frames, "COMM", kUtf8 + QByteArray("eng") + '\0' + tags.strComment.toUtf8());
    }
    if (replayGain) {
        for (const tagTAG_FIELD& field : ReplayGainFields(tags.replayGain)) {
            // The layout is encoding, the field name as description, a NUL, then the value.
            AppendFrame(frames, "TXXX", kUtf8 + field.baName + '\0' + field.baValue);
        }
    }
    if (!tags.baCover.isEmpty()) {
        // The layout is the Latin-1 encoding byte, the NUL-ended MIME type, the picture type, an
        // empty description ended by a NUL, then the image bytes.
        AppendFrame(frames, "APIC",
                    kLatin1 + tags.strCoverMime.toLatin1() + '\0' +
                        static_cast<char>(kFrontCoverPicture) + '\0' + tags.baCover);
    }
    // With no frames at all, no tag is written rather than an empty one.
    if (frames.isEmpty())
        return {};
    // "ID3" then version 4, revision 0 and no flags. The explicit length keeps the NUL bytes,
    // which would otherwise end the string.
    QByteArray tag("ID3\x04\x00\x00", 6);
    AppendSynchsafe(tag, static_cast<quint32>(frames.size()));
    return tag + frames;
}

} // namespace Convert
