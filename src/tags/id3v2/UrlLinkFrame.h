#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// A URL link frame (ids starting with "W" other than WXXX): the whole body is the URL in
// the legacy code page.
class CUrlLinkFrame : public CFrame {
public:
    // A new frame with an empty URL; id and version come from `header`.
    explicit CUrlLinkFrame(CFrameHeader header) : CFrame(std::move(header)) {}
    CUrlLinkFrame(const char* bytes, qsizetype length, CFrameHeader header);

    QString GetText() const override { return m_strUrl; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    QString GetUrl() const { return m_strUrl; }

protected:
    QString m_strUrl;
};

// WXXX: an encoding, a description in that encoding and a URL in the legacy code page.
class CUserUrlLinkFrame : public CUrlLinkFrame {
public:
    CUserUrlLinkFrame() : CUrlLinkFrame(CFrameHeader("WXXX", 4)) {}
    CUserUrlLinkFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // "[description] URL", or the URL alone when there is no description.
    QString GetText() const override;
    void SetEncoding(int encoding) override { m_nEncoding = encoding; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    int GetEncoding() const { return m_nEncoding; }
    QString GetDescription() const { return m_strDescription; }

private:
    int m_nEncoding = 0;
    QString m_strDescription;
};

} // namespace Tags::ID3v2Tag
