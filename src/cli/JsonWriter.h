#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Builds one compact JSON value with its members in the order they are added, for the
// one-object-per-line output of the command-line tool.
class CJsonWriter {
public:
    // Room for a typical line, so that the members are added without growing the buffer.
    CJsonWriter() { m_bytes.reserve(2048); }

    CJsonWriter& BeginObject(const char* key = nullptr) { return Open(key, '{'); }
    CJsonWriter& EndObject() { return Close('}'); }
    CJsonWriter& BeginArray(const char* key = nullptr) { return Open(key, '['); }
    CJsonWriter& EndArray() { return Close(']'); }

    CJsonWriter& Value(const char* key, const QString& text);
    // A text of printable ASCII characters other than '"' and '\\' (a time the program
    // formats), which needs no escapes.
    CJsonWriter& Ascii(const char* key, QByteArrayView text);
    CJsonWriter& Value(const char* key, qint64 number) {
        return Member(key, QByteArray::number(number));
    }
    CJsonWriter& Value(const char* key, quint64 number) {
        return Member(key, QByteArray::number(number));
    }
    CJsonWriter& Value(const char* key, int number) { return Value(key, qint64(number)); }
    CJsonWriter& Bool(const char* key, bool value) { return Member(key, value ? "true" : "false"); }

    const QByteArray& Bytes() const { return m_bytes; }

    static QByteArray Quote(const QString& text);

private:
    // The comma before a member when one is due, then the member's key (none in an array).
    void Key(const char* key);
    CJsonWriter& Open(const char* key, char bracket);
    CJsonWriter& Close(char bracket);
    // A member whose value is the JSON text `json`.
    CJsonWriter& Member(const char* key, const QByteArray& json);

    QByteArray m_bytes;
    bool m_bNeedComma = false;
};
