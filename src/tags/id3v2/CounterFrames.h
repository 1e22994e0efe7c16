#pragma once

#include "tags/id3v2/Frame.h"

namespace Tags::ID3v2Tag {

// POPM: an e-mail address in the legacy code page, a rating byte and a play counter.
class CPopularimeterFrame : public CFrame {
public:
    CPopularimeterFrame() : CFrame(CFrameHeader("POPM", 4)) {}
    CPopularimeterFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // "e-mail [Rating: r Counter: c]".
    QString GetText() const override;
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    QString GetEmail() const { return m_strEmail; }
    int GetRating() const { return m_nRating; }
    quint32 GetCounter() const { return m_nCounter; }

private:
    QString m_strEmail;
    int m_nRating = 0;
    quint32 m_nCounter = 0;
};

// PCNT: how often the file was played. Longer counters give their first four bytes.
class CPlayCounterFrame : public CFrame {
public:
    CPlayCounterFrame() : CFrame(CFrameHeader("PCNT", 4)) {}
    CPlayCounterFrame(const char* bytes, qsizetype length, CFrameHeader header);

    // The counter in decimal.
    QString GetText() const override { return QString::number(m_nCounter); }
    std::unique_ptr<CFrame> Clone() const override;
    void Parse(const char* body, qsizetype size) override;
    void Render(QByteArray& buffer) const override;

    quint32 GetCounter() const { return m_nCounter; }

private:
    quint32 m_nCounter = 0;
};

} // namespace Tags::ID3v2Tag
