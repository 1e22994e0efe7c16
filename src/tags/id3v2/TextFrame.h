#pragma once

#include "tags/id3v2/Frame.h"

#include <QStringList>

namespace Tags::ID3v2Tag {

// A text information frame (ids starting with "T", and IPLS): an encoding and a list of
// strings, separated in the body by the encoding's terminator.
class CTextFrame : public CFrame {
public:
    // A new frame with encoding 0 and no strings.
    explicit CTextFrame(CFrameHeader header) : CFrame(std::move(header)) {}
    CTextFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // The strings joined with "; ".
    QString GetText() const override;
    void SetEncoding(int encoding) override { m_nEncoding = encoding; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    // Replaces the strings with copies of `strings`, in order.
    void SetStrings(const QStringList& strings) { m_listStrings = strings; }

    int GetEncoding() const { return m_nEncoding; }
    const QStringList& GetStrings() const { return m_listStrings; }

protected:
    int m_nEncoding = 0;
    QStringList m_listStrings;
};

// A user-defined text frame (TXXX): the first string is the description, the others are
// the values.
class CUserTextFrame : public CTextFrame {
public:
    using CTextFrame::CTextFrame;

    // "[description] " followed by the values joined with "; ".
    QString GetText() const override;
    std::unique_ptr<CFrame> Clone() const override;
};

} // namespace Tags::ID3v2Tag
