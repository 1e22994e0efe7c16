#pragma once

#include <QString>

// `strName` with Unicode's full case folding applied (the "C" and "F" mappings of
// CaseFolding.txt): two names that differ only in letter case fold to the same text, also where
// one letter stands for two ("Straße" and "STRASSE", "ﬃ" and "FFI"). Characters outside the
// BMP are folded too. Copies the name only when a character changes.
QString FullCaseFold(const QString& strName);

// The key under which two names count as one on a file system that compares names without
// regard to letter case and to Unicode normalisation (FAT, exFAT, HFS+, APFS, ext4 with
// casefold): `strName` in NFC, then folded (FullCaseFold). Names that differ only in how an
// accented letter is encoded ("Café" precomposed, or "e" and a combining accent) or only in
// letter case get one key. Copies the name only when a character changes.
QString CaselessNameKey(const QString& strName);
