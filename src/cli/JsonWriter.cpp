#include "cli/JsonWriter.h"

#include <cstring>

void CJsonWriter::Key(const char* key) {
    // The comma and the key in one step: this runs for every member of every line. Keys are
    // the program's own names, which need no escapes.
    const size_t length = key ? std::strlen(key) : 0;
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + (m_bNeedComma ? 1 : 0) + (key ? qsizetype(length) + 3 : 0));
    char* out = m_bytes.data() + start;
    if (m_bNeedComma)
        *out++ = ',';
    if (key) {
        *out++ = '"';
        std::memcpy(out, key, length);
        out += length;
        *out++ = '"';
        *out = ':';
    }
    m_bNeedComma = true;
}

CJsonWriter& CJsonWriter::Open(const char* key, char bracket) {
    Key(key);
    m_bytes.append(bracket);
    m_bNeedComma = false;
    return *this;
}

CJsonWriter& CJsonWriter::Close(char bracket) {
    m_bytes.append(bracket);
    m_bNeedComma = true;
    return *this;
}

CJsonWriter& CJsonWriter::Value(const char* key, const QString& text) {
    Key(key);
    // Plain ASCII, the most common text, is written as it is, straight into the line.
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t code = chars[i].unicode();
        if (code < 0x20 || code >= 0x7F || code == u'"' || code == u'\\') {
            m_bytes.append(Quote(text));
            return *this;
        }
    }
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + size + 2);
    char* out = m_bytes.data() + start;
    *out++ = '"';
    for (qsizetype i = 0; i < size; ++i)
        *out++ = char(chars[i].unicode());
    *out = '"';
    return *this;
}

CJsonWriter& CJsonWriter::Ascii(const char* key, QByteArrayView text) {
    Key(key);
    m_bytes.append('"').append(text).append('"');
    return *this;
}

CJsonWriter& CJsonWriter::Member(const char* key, const QByteArray& json) {
    Key(key);
    m_bytes.append(json);
    return *this;
}

namespace {

// Whether `text` holds a character that Quote writes as an escape, or a surrogate it checks.
bool NeedsEscapes(const QString& text) {
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x20 || code == u'"' || code == u'\\' || code == 0x7F || ch.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

QByteArray CJsonWriter::Quote(const QString& text) {
    // Most texts hold nothing to escape: their UTF-8 goes between the quotes as it is.
    if (!NeedsEscapes(text)) {
        QByteArray quoted;
        quoted.reserve(text.size() * 3 + 2);
        return quoted.append('"').append(text.toUtf8()).append('"');
    }
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped.append(u'"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case u'"':
            escaped.append(u"\\\"");
            break;
        case u'\\':
            escaped.append(u"\\\\");
            break;
        case u'\n':
            escaped.append(u"\\n");
            break;
        case u'\r':
            escaped.append(u"\\r");
            break;
        case u'\t':
            escaped.append(u"\\t");
            break;
        default:
            // Control characters, and surrogates without their partner (tag text can hold
            // them), are written as escapes so that the line stays valid UTF-8 JSON.
            const bool pairedSurrogate =
                (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ||
                (ch.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F ||
                (ch.isSurrogate() && !pairedSurrogate))
                escaped.append(QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')));
            else
                escaped.append(ch);
        }
    }
    escaped.append(u'"');
    return escaped.toUtf8();
}
