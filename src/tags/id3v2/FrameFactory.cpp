// The frame factory of CID3v2: checks a frame's place in the tag data, restores ID3v2.4
// unsynchronisation, converts ID3v2.2 ids and picks the class by id.
#include "tags/ByteOrder.h"
#include "tags/id3v2/CommentsFrame.h"
#include "tags/id3v2/CounterFrames.h"
#include "tags/id3v2/ID3v2Tag.h"
#include "tags/id3v2/PictureFrame.h"
#include "tags/id3v2/PrivateFrame.h"
#include "tags/id3v2/TextFrame.h"
#include "tags/id3v2/UnknowFrame.h"
#include "tags/id3v2/UrlLinkFrame.h"

#include <array>
#include <cstring>
#include <utility>

namespace Tags::ID3v2Tag {
namespace {

// ID3v2.2 ids and the ID3v2.3/2.4 ids that replace them.
constexpr std::array<std::pair<const char*, const char*>, 55> kV22Ids{{
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
    {"EGO", "EGOB"}, {"IPL", "TIPL"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"POP", "POPM"},
    {"REV", "RVRB"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"},
    {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
    {"TFT", "TFLT"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"},
    {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TDOR"}, {"TOT", "TOAL"},
    {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"},
    {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TDRC"}, {"TRK", "TRCK"}, {"TSS", "TSSE"},
    {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"},
    {"TYE", "TDRC"}, {"UFI", "UFID"}, {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"},
    {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"}, {"WXX", "WXXX"},
}};

// ID3v2.2 ids whose frames have no later equivalent that this reader knows.
constexpr std::array<const char*, 7> kV22UnknownIds{"CRM", "EQU", "LNK", "RVA",
                                                    "TDA", "TIM", "TSI"};

// Frame ids use only digits and capital letters; any other byte in the id, such as padding, makes
// CreateFrame return null, and ParseFrames then stops.
bool IsIdCharacter(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
}

// A four-character id as one number, so that the factory chooses a class with one switch.
constexpr quint32 FourCC(const char (&id)[5]) {
    // The first character goes in the high byte: "COMM" gives 0x434F4D4D.
    return quint32(uchar(id[0])) << 24 | quint32(uchar(id[1])) << 16 | quint32(uchar(id[2])) << 8 |
           quint32(uchar(id[3]));
}

quint32 FourCC(const QByteArray& id) {
    // An id that is not four bytes long, such as an unconverted three-character ID3v2.2 id, gives
    // 0, which matches no case and falls through to the prefix tests below.
    return id.size() == 4 ? BigEndian32(id.constData()) : 0;
}

// The frame object for the frame's bytes, chosen by the id in `header`.
std::unique_ptr<CFrame> MakeFrame(const char* bytes, qsizetype length, CFrameHeader header) {
    const QByteArray& id = header.m_baId;
    switch (FourCC(id)) {
    case FourCC("TXXX"):
        return std::make_unique<CUserTextFrame>(bytes, length, std::move(header));
    case FourCC("TCON"): {
        // Genre frames are parsed as plain text first; ResolveGenres then replaces "(n)"
        // references with genre names and keeps any refinement text.
        auto frame = std::make_unique<CTextFrame>(bytes, length, std::move(header));
        CID3v2::ResolveGenres(*frame);
        return frame;
    }
    case FourCC("COMM"):
        return std::make_unique<CCommentsFrame>(bytes, length, std::move(header));
    case FourCC("APIC"):
        return std::make_unique<CPictureFrame>(bytes, length, std::move(header));
    case FourCC("IPLS"):
        // IPLS does not start with 'T' but is parsed with the same text class.
        return std::make_unique<CTextFrame>(bytes, length, std::move(header));
    case FourCC("WXXX"):
        return std::make_unique<CUserUrlLinkFrame>(bytes, length, std::move(header));
    case FourCC("POPM"):
        return std::make_unique<CPopularimeterFrame>(bytes, length, std::move(header));
    case FourCC("PCNT"):
        return std::make_unique<CPlayCounterFrame>(bytes, length, std::move(header));
    case FourCC("USLT"):
        return std::make_unique<CUnsynchronizedLyricsFrame>(bytes, length, std::move(header));
    case FourCC("USER"):
        return std::make_unique<CTermOfUseFrame>(bytes, length, std::move(header));
    case FourCC("PRIV"):
        return std::make_unique<CPrivateFrame>(bytes, length, std::move(header));
    default:
        break;
    }
    // The remaining T and W ids are handled by their first letter.
    if (id.startsWith('T'))
        return std::make_unique<CTextFrame>(bytes, length, std::move(header));
    // "PIC" is the ID3v2.2 picture id; it has no entry in kV22Ids, so it reaches here still three
    // characters long.
    if (id == "PIC")
        return std::make_unique<CPictureFrameV22>(bytes, length, header);
    if (id.startsWith('W'))
        return std::make_unique<CUrlLinkFrame>(bytes, length, std::move(header));
    // Any other id keeps its bytes in an unknown frame.
    return std::make_unique<CUnknowFrame>(bytes, length, std::move(header));
}

} // namespace

// Returns false only for ids in kV22UnknownIds, which the caller keeps as unknown frames under
// their three-character id. Listed ids are replaced, e.g. "TT2" becomes "TIT2", and unlisted ones
// such as "PIC" stay unchanged with true.
bool CID3v2::ConvertV22FrameId(CFrameHeader& header) {
    for (const char* id : kV22UnknownIds) {
        if (header.m_baId == id)
            return false;
    }
    for (const auto& [oldId, newId] : kV22Ids) {
        if (header.m_baId == oldId) {
            header.m_baId = newId;
            break;
        }
    }
    return true;
}

std::unique_ptr<CFrame> CID3v2::CreateFrame(const char* bytes, qsizetype available,
                                            int majorVersion) const {
    // Decode reads only as far as `available` allows; a header it cannot decode has size 0, which
    // ParseFrames treats as the end of the frames.
    CFrameHeader header = CFrameHeader::Decode(bytes, available, majorVersion);
    const qsizetype headerSize = CFrameHeader::HeaderSize(majorVersion);
    // 64-bit arithmetic: a 32-bit size from the file cannot overflow it.
    const qint64 frameLength = headerSize + qint64(header.m_nSize);
    // A frame that claims more than the rest of the tag is rejected. With 100 bytes left, a
    // 10-byte header of size 95 gives 105 > 100.
    if (frameLength > available)
        return nullptr;
    // frameLength is at most `available` and the header is longer than the id, so every id byte
    // read here lies within range.
    const int idLength = majorVersion < 3 ? 3 : 4;
    for (int i = 0; i < idLength; ++i) {
        if (!IsIdCharacter(bytes[i]))
            return nullptr;
    }
    const char* frameBytes = bytes;
    qsizetype length = frameLength;
    QByteArray restored;
    // In ID3v2.4, unsynchronisation is undone per frame when the frame's flag or the tag's flag is
    // set. The header bytes are copied as they are and only the body is restored, so the copy can
    // be shorter than frameLength. frameBytes points into `restored`, which lives until MakeFrame
    // has returned.
    if (majorVersion >= 4 && (header.m_bUnsynchronisation || m_header.m_bUnsynchronisation)) {
        restored = QByteArray(bytes, headerSize) +
                   RemoveUnsynchronisation(bytes + headerSize, qsizetype(header.m_nSize));
        frameBytes = restored.constData();
        length = restored.size();
    }
    // Only ID3v2.2 ids are converted; an id that ConvertV22FrameId rejects becomes an unknown
    // frame without passing through MakeFrame.
    if (majorVersion == 2 && !ConvertV22FrameId(header))
        return std::make_unique<CUnknowFrame>(frameBytes, length, std::move(header));
    return MakeFrame(frameBytes, length, std::move(header));
}

} // namespace Tags::ID3v2Tag
