#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// The layout that comments (COMM) and unsynchronised lyrics (USLT) share: an encoding, a
// three-letter language, a description and a text, each text ended by the encoding's
// terminator.
class CLanguageTextFrame : public CFrame {
public:
    // The text alone (not the description, not the language).
    QString GetText() const override { return m_strText; }
    void SetEncoding(int encoding) override { m_nEncoding = encoding; }
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    int GetEncoding() const { return m_nEncoding; }
    // Up to three characters.
    QString GetLanguage() const { return QString::fromLatin1(m_baLanguage); }
    QString GetDescription() const { return m_strDescription; }

protected:
    // A new frame of `id`: encoding 0, language "ENG", empty description and text.
    explicit CLanguageTextFrame(const QByteArray& id) : CFrame(CFrameHeader(id, 4)) {}
    CLanguageTextFrame(const char* bytes, qsizetype length, CFrameHeader header);
    // A language of other than three characters stays "ENG" in the copy.
    CLanguageTextFrame(const CLanguageTextFrame& other);

    int m_nEncoding = 0;
    QByteArray m_baLanguage = "ENG";
    QString m_strDescription;
    QString m_strText;
};

// COMM: a comment with its language and description.
class CCommentsFrame : public CLanguageTextFrame {
public:
    CCommentsFrame() : CLanguageTextFrame("COMM") {}
    CCommentsFrame(const char* bytes, qsizetype length, CFrameHeader header)
        : CLanguageTextFrame(bytes, length, std::move(header)) {}

    std::unique_ptr<CFrame> Clone() const override;
};

// USLT: lyrics with their language and description; the text is the lyrics.
class CUnsynchronizedLyricsFrame : public CLanguageTextFrame {
public:
    CUnsynchronizedLyricsFrame() : CLanguageTextFrame("USLT") {}
    CUnsynchronizedLyricsFrame(const char* bytes, qsizetype length, CFrameHeader header)
        : CLanguageTextFrame(bytes, length, std::move(header)) {}

    std::unique_ptr<CFrame> Clone() const override;
};

// USER: terms of use, an encoding, a language and one text.
class CTermOfUseFrame : public CFrame {
public:
    CTermOfUseFrame() : CFrame(CFrameHeader("USER", 4)) {}
    CTermOfUseFrame(const char* bytes, qsizetype length, CFrameHeader header);
    // A language of other than three characters stays "ENG" in the copy.
    CTermOfUseFrame(const CTermOfUseFrame& other);

    QString GetText() const override { return m_strText; }
    void SetEncoding(int encoding) override { m_nEncoding = encoding; }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    int GetEncoding() const { return m_nEncoding; }
    QString GetLanguage() const { return QString::fromLatin1(m_baLanguage); }

private:
    int m_nEncoding = 0;
    QByteArray m_baLanguage = "ENG";
    QString m_strText;
};

} // namespace Tags::ID3v2Tag
