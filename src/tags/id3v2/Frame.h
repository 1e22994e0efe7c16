#pragma once

#include "tags/id3v2/FrameHeader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace Tags::ID3v2Tag {

// One frame of an ID3v2 tag. Every class is built either empty (a new frame) or from the
// frame's bytes as stored (header, then body) with its decoded header; the latter decodes
// the body with Parse.
class CFrame {
public:
    virtual ~CFrame() = default;
    CFrame& operator=(const CFrame&) = delete;

    // The frame's content as one display string.
    virtual QString GetText() const = 0;
    // Sets the text encoding of frames that have one; the others ignore it.
    virtual void SetEncoding(int encoding);
    // An independent copy.
    virtual std::unique_ptr<CFrame> Clone() const = 0;
    // Decodes a frame body of `size` bytes.
    virtual void Parse(const char* body, qsizetype size);
    // Appends the frame body to `buffer`.
    virtual void Render(QByteArray& buffer) const = 0;

    const CFrameHeader& GetFrameHeader() const { return m_header; }

protected:
    explicit CFrame(CFrameHeader header) : m_header(std::move(header)) {}

    // The body within the `length` bytes of a stored frame: after the frame header, and in
    // ID3v2.3 and later after the 4 bytes that a compression or data-length-indicator flag
    // adds. Empty when the frame is shorter than that.
    static QByteArrayView Body(const char* bytes, qsizetype length, const CFrameHeader& header);
    // A copy has the same id and version, but no size and no flags: those belong to the
    // stored frame it was read from. Every frame's Clone is its copy constructor.
    CFrame(const CFrame& other) : m_header(other.m_header.m_baId, other.m_header.m_nVersion) {}

    CFrameHeader m_header;
};

} // namespace Tags::ID3v2Tag
