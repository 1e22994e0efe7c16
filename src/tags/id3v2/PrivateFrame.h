#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// PRIV: an owner identifier in the legacy code page, a zero byte, then the owner's data.
class CPrivateFrame : public CFrame {
public:
    CPrivateFrame() : CFrame(CFrameHeader("PRIV", 4)) {}
    CPrivateFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // The owner.
    QString GetText() const override { return m_strOwner; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    QString GetOwner() const { return m_strOwner; }
    const QByteArray& GetData() const { return m_baData; }

private:
    QString m_strOwner;
    QByteArray m_baData;
};

} // namespace Tags::ID3v2Tag
