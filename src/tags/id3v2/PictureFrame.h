#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// APIC: an attached picture with its MIME type, picture type and description.
class CPictureFrame : public CFrame {
public:
    // A new frame: id "APIC", picture type 3 (front cover), no data.
    CPictureFrame() : CFrame(CFrameHeader("APIC", 4)) {}
    CPictureFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // "[MIME type] description".
    QString GetText() const override;
    void SetEncoding(int encoding) override { m_nEncoding = encoding; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    // Always in the APIC layout.
    void Render(QByteArray& buffer) const override;

    int GetEncoding() const { return m_nEncoding; }
    QString GetMimeType() const { return m_strMimeType; }
    int GetPictureType() const { return m_nPictureType; }
    QString GetDescription() const { return m_strDescription; }
    const QByteArray& GetPictureData() const { return m_baPictureData; }

protected:
    // A new frame holding `header` and the defaults above.
    explicit CPictureFrame(CFrameHeader header) : CFrame(std::move(header)) {}

    int m_nEncoding = 0;
    QString m_strMimeType;
    int m_nPictureType = 3;
    QString m_strDescription;
    QByteArray m_baPictureData;
};

// PIC of ID3v2.2: a three-letter image format in place of the MIME type. The frame is held
// under the id "APIC" with the version, size and flags of its PIC header, and its copy is a
// plain CPictureFrame.
class CPictureFrameV22 : public CPictureFrame {
public:
    CPictureFrameV22(const char* bytes, qsizetype length, const CFrameHeader& header);

    void Parse(const char* body, qsizetype size) override;
};

} // namespace Tags::ID3v2Tag
