#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// Any frame no other class reads: its body is kept as stored.
class CUnknowFrame : public CFrame {
public:
    // A new frame of `header` with an empty body.
    explicit CUnknowFrame(CFrameHeader header) : CFrame(std::move(header)) {}
    CUnknowFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // Always empty: the content has no display form.
    QString GetText() const override { return {}; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override { buffer.append(m_baData); }

    const QByteArray& GetData() const { return m_baData; }

private:
    QByteArray m_baData;
};

} // namespace Tags::ID3v2Tag
