#pragma once

#include "platform/FileTime.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

// How the window writes dates, sizes and counts for the user's locale (QLocale(), the system's
// unless a default was set). The saved list and the command-line tool keep their fixed formats.
namespace Ui {

// The user's locale for numbers: US English when the user chose none (the C locale), so that
// counts keep the grouping they always had.
QLocale NumberLocale();

// The pattern of a date and time for `locale`: its short date with two-digit days and months
// and a four-digit year, then the time on the 24-hour clock with seconds. "MM/dd/yyyy HH:mm:ss"
// for US English and for the C locale, "dd.MM.yyyy HH:mm:ss" for German.
QString DateTimePattern(const QLocale& locale);

// A file time in local time in the pattern of the user's locale; empty when the time cannot be
// converted.
QString LocaleFileTime(Platform::FileTime time);

// A file size in the Size column's units with the user's decimal separator ("1.50 KB",
// "1,50 KB"), never grouped.
QString LocaleFileSize(quint64 size);

// A count with the user's digit grouping ("10,000", "10.000").
QString LocaleCount(qint64 count);

} // namespace Ui
