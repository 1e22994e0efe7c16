#pragma once

#include "platform/FileTime.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace App {

// The user's locale for numbers (QLocale(), the system's unless a default was set): US English
// when the user chose none (the C locale), so that counts keep the grouping they always had.
QLocale NumberLocale();

// "%d Bytes" below 1 KiB, "%.2f KB" below 1 MiB, "%.2f MB" below 1 GiB, else "%.2f GB". The
// KB and MB divisions are done in single precision, as the column always showed them. The
// digits and the decimal separator are those of `locale`, without digit grouping: by default
// the user's, as the messages write sizes beside counts ("1,50 KB" in German).
QString FormatFileSize(quint64 size, const QLocale& locale = NumberLocale());
// A count with the digit grouping of NumberLocale(), as messages and the status bar write
// counts ("10,000", "10.000").
QString FormatCount(qint64 count);

// A file time in local time, converted with the time-zone offset in force now (not the one at
// the file's date); invalid when the time cannot be converted or its year is not 0 to 9999.
QDateTime LocalFileTime(Platform::FileTime time);
// "MM/DD/YYYY hh:mm:ss" in local time, converted with the time-zone offset in force now (not
// the one at the file's date). False, with `text` empty, when the time cannot be converted.
bool FormatFileTime(Platform::FileTime time, QString& text);
// The same text, empty when the time cannot be converted.
QString FileTimeText(Platform::FileTime time);

// A play length as "MM:SS" (minutes take more than two digits past 99).
QString FormatLength(int seconds);

} // namespace App
