#pragma once

#include <QString>

// `strName` with Unicode's full case folding applied (the "C" and "F" mappings of
// CaseFolding.txt): two names that differ only in letter case fold to the same text, also where
// one letter stands for two ("Straße" and "STRASSE", "ﬃ" and "FFI"). Characters outside the
// BMP are folded too. Copies the name only when a character changes.
QString FullCaseFold(const QString& strName);
