#pragma once

#include <QString>

// The component written for `strName` on the file systems of players and memory cards (FAT32,
// exFAT, NTFS), which refuse names that Linux file systems take:
// - "/", NUL, < > : " \ | ? * and the control characters U+0001 to U+001F become "_";
// - trailing dots and blanks are removed, and a name left empty (also ".", ".." and "") is "_";
// - a reserved device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9, LPT1 to LPT9,
//   COM¹ to COM³ and LPT¹ to LPT³ with superscript digits, in any letter case, alone or before
//   a ".") gets a leading "_": "con.mp3" is "_con.mp3";
// - a name longer than 255 UTF-16 units loses the end of its stem and keeps its extension (the
//   last "." and what follows it, when that is at most 16 units; else the end of the name goes),
//   never half of a surrogate pair.
// The result is itself left unchanged by the mapping. Copies the name only when it changes.
QString PortablePathComponent(const QString& strName);
