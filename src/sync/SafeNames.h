#pragma once

#include "app/SyncOptions.h"

#include <QString>

// How the names of the sync list become names in the destination. A sync never writes outside
// its destination: every folder or file name becomes exactly one path component.

// The component written for `strName`: "/" and NUL become "_"; ".", ".." and the empty name get
// a leading "_" (so "." is "_.", ".." is "_..", "" is "_"). Every other name stays as it is.
QString SafePathComponent(const QString& strName);

// `strName` with only the letters A to Z folded to a to z, so two names compare equal "without
// regard to case" exactly when their folded forms are equal.
QString FoldAsciiCase(const QString& strName);

// The component written for `strName` in the destination under `options`: with portable names
// PortablePathComponent (a name that FAT32, exFAT and NTFS can hold), else SafePathComponent;
// with options.bAsciiNames of the name's AsciiName.
QString DestinationComponent(const QString& strName, const tagSYNC_OPTIONS& options);

// The key under which two sibling names count as the same in the destination. With portable
// names: the component as written and as it then reads back from the disk (a lone surrogate
// is stored as U+FFFD, so two different ones give one name), in NFC and with full Unicode case
// folding (CaselessNameKey). FAT and exFAT compare names without regard to case, and the file
// systems of Apple's players (and ext4 with casefold) without regard to normalisation as well;
// folding all of Unicode, "ß" as "ss" included, takes a few names as the same that those file
// systems keep apart, which is the safe side: a false match is reported and renamed, a missed
// one loses a file. Without portable names: SafePathComponent in NFC with only A to Z folded
// (FoldAsciiCase), so that two encodings of one accented name are the same there too.
QString DestinationNameKey(const QString& strName, const tagSYNC_OPTIONS& options);
