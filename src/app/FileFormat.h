#pragma once

#include "platform/FileTime.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace App {

// "%d Bytes" below 1 KiB, "%.2f KB" below 1 MiB, else "%.2f MB" (no GB step: 4 GiB shows as
// 4096.00 MB). The division is done in single precision, as the column always showed it. The
// digits and the decimal separator are those of `locale`, without digit grouping.
QString FormatFileSize(quint64 size, const QLocale& locale = QLocale::c());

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

// A count in messages, with the digit grouping of the user's locale ("10,000"; the C locale's
// users get the US English form, as the status bar's totals do).
QString FormatCount(qint64 count);

} // namespace App
