#pragma once

#include "tags/EmbeddedCover.h"
#include "tags/FileEx.h"
#include "tags/TagBase.h"
#include "tags/id3v2/Frame.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Tags::ID3v2Tag {

class CTextFrame;

// The 10-byte header at the start of an ID3v2 tag: "ID3", major version, revision, flags and
// the synchsafe size of the tag data after the header (a footer not counted).
class CHeader {
public:
    // The size of the header, and of the footer that repeats it at the tag's end.
    static constexpr qint64 kSize = 10;

    int m_nMajorVersion = 4;
    int m_nRevision = 0;
    quint32 m_nSize = 0;
    bool m_bUnsynchronisation = false;
    bool m_bExtendedHeader = false;
    bool m_bExperimental = false;
    bool m_bFooter = false;
};

// An ID3v2.2, 2.3 or 2.4 tag read from the start of a file: its header and its frames in
// the order in which they stand in the tag.
class CID3v2 : public CTagBase {
public:
    CID3v2();
    ~CID3v2() override;
    CID3v2(const CID3v2&) = delete;
    CID3v2& operator=(const CID3v2&) = delete;

    // Reads the tag at byte 0 of `file`. False when the file does not begin with a readable
    // 10-byte header starting "ID3", or when the file cannot be read: the tag is then
    // absent. A tag whose data the file does not hold in full gives true and no frames; a
    // frame that cannot be read ends the frames, keeping those before it.
    bool Parse(CFileEx& file);

    const CHeader& GetHeader() const { return m_header; }
    int GetMajorVersion() const { return m_header.m_nMajorVersion; }
    const std::vector<std::unique_ptr<CFrame>>& GetFrames() const { return m_frames; }
    // The first frame whose id is exactly `id`, or null.
    const CFrame* FindFrame(const QString& id) const;
    const CFrame* FindFrame(const char* id) const;

    QString GetTitle() const override;
    QString GetAlbum() const override;
    QString GetArtist() const override;
    // TDRC in a version 4 tag, else TYER; when that frame is missing, the other one.
    QString GetYear() const override;
    // The text of the first COMM frame, whatever its language and description.
    QString GetComment() const override;
    // The integer at the start of the TRCK text, as C's atoi reads it; 0 without one.
    int GetTrack() const override;
    QString GetGenre() const override;
    // The front cover of the attached pictures (APIC), else the first; nothing without one.
    std::optional<tagEMBEDDED_COVER> GetCover() const;
    // True when the tag holds no frame.
    bool IsEmpty() const override { return m_frames.empty(); }

    // Undoes the unsynchronisation scheme: every 00 byte that follows an FF byte is removed.
    static QByteArray RemoveUnsynchronisation(const char* bytes, qsizetype size);
    // Gives an ID3v2.2 frame header the id of its later equivalent. False for the 2.2 ids
    // that have none, which are kept as unknown frames under their 3-character id.
    static bool ConvertV22FrameId(CFrameHeader& header);
    // Rewrites the "(n)" genre references of a TCON frame: the number becomes its genre name
    // (empty for 148-255, dropped otherwise) and a refinement after ")" is kept beside it.
    static void ResolveGenres(CTextFrame& frame);

private:
    void ParseFrames(const char* data, qsizetype size);
    // The frame at `bytes` with `available` bytes up to the end of the tag data, or null
    // when it does not fit or its id is not valid.
    std::unique_ptr<CFrame> CreateFrame(const char* bytes, qsizetype available,
                                        int majorVersion) const;
    QString TextOf(const char* id) const;

    CHeader m_header;
    std::vector<std::unique_ptr<CFrame>> m_frames;
};

} // namespace Tags::ID3v2Tag
