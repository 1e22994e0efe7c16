#pragma once

#include <QByteArray>
#include <QString>

// Builds one compact JSON value with its members in the order they are added, for the
// one-object-per-line output of the command-line tool.
class CJsonWriter {
public:
    CJsonWriter& BeginObject(const char* key = nullptr);
    CJsonWriter& EndObject();
    CJsonWriter& BeginArray(const char* key = nullptr);
    CJsonWriter& EndArray();

    CJsonWriter& Value(const char* key, const QString& text);
    CJsonWriter& Value(const char* key, qint64 number);
    CJsonWriter& Value(const char* key, quint64 number);
    CJsonWriter& Value(const char* key, int number) { return Value(key, qint64(number)); }
    CJsonWriter& Bool(const char* key, bool value);

    const QByteArray& Bytes() const { return m_bytes; }

    static QByteArray Quote(const QString& text);

private:
    void Key(const char* key);

    QByteArray m_bytes;
    bool m_bNeedComma = false;
};
