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
// a name that FAT32, exFAT and NTFS can hold, else SafePathComponent.
QString DestinationComponent(const QString& strName, const tagSYNC_OPTIONS& options);

// The key under which two sibling names count as the same in the destination: the component
// as written, compared as the destination's file system compares names (with portable names
// as FAT and exFAT do; else only A to Z without regard to case).
QString DestinationNameKey(const QString& strName, const tagSYNC_OPTIONS& options);
