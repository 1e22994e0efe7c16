#pragma once

#include <QByteArray>
#include <QString>

// Conversion between QString and the user's legacy 8-bit text encoding (what Windows calls the
// ANSI code page). ID3v1 tags, ID3v2 text in encoding 0 and .m3u playlists use it.
namespace Platform {

inline constexpr const char* kDefaultLegacyCodePage = "windows-1252";

// Chooses the encoding by its ICU/IANA name. Returns false and keeps the current one when Qt
// does not know the name.
bool SetLegacyCodePage(const QString& name);
QString LegacyCodePage();

QString DecodeLegacy(const char* bytes, qsizetype size);
inline QString DecodeLegacy(const QByteArray& bytes) {
    return DecodeLegacy(bytes.constData(), bytes.size());
}

// Characters the encoding cannot hold become "?", as the Windows conversion writes them.
QByteArray EncodeLegacy(const QString& text);

} // namespace Platform
