#include "cli/JsonWriter.h"

void CJsonWriter::Key(const char* key) {
    if (m_bNeedComma)
        m_bytes.append(',');
    if (key) {
        m_bytes.append(Quote(QString::fromUtf8(key)));
        m_bytes.append(':');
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

CJsonWriter& CJsonWriter::Member(const char* key, const QByteArray& json) {
    Key(key);
    m_bytes.append(json);
    return *this;
}

QByteArray CJsonWriter::Quote(const QString& text) {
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
