#include "app/FileFormat.h"

#include <QDateTime>

#include <limits>

namespace App {
namespace {

// The offset of local time from UTC in force now. Qt reads the system's time zone again each
// time it is asked, which costs more than the rest of the formatting, and a list shows
// thousands of times at once: the answer is kept for the current second.
int CurrentUtcOffset() {
    thread_local qint64 s_nSecond = std::numeric_limits<qint64>::min();
    thread_local int s_nOffset = 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != s_nSecond) {
        s_nOffset = QDateTime::currentDateTime().offsetFromUtc();
        s_nSecond = now;
    }
    return s_nOffset;
}

} // namespace

QString FormatFileSize(quint64 size, const QLocale& locale) {
    constexpr float kPerKiB = 1.0f / 1024.0f;
    QLocale numbers = locale;
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    if (size < 1024)
        return numbers.toString(static_cast<int>(size)) + u" Bytes"_qs;
    const float kib = static_cast<float>(size) * kPerKiB;
    if (size < 1024 * 1024)
        return numbers.toString(static_cast<double>(kib), 'f', 2) + u" KB"_qs;
    if (size < 1024 * 1024 * 1024)
        return numbers.toString(static_cast<double>(kib * kPerKiB), 'f', 2) + u" MB"_qs;
    // Free space and sync totals reach hundreds of gigabytes, past what single precision
    // keeps to two decimals.
    constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;
    return numbers.toString(static_cast<double>(size) / kBytesPerGiB, 'f', 2) + u" GB"_qs;
}

QLocale NumberLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QString FormatCount(qint64 count) {
    return NumberLocale().toString(count);
}

QDateTime LocalFileTime(Platform::FileTime time) {
    const QDateTime utc = Platform::FileTimeToDateTime(time);
    if (!utc.isValid())
        return QDateTime();
    const QDateTime local = utc.addSecs(CurrentUtcOffset());
    const QDate date = local.date();
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return QDateTime();
    return local;
}

bool FormatFileTime(Platform::FileTime time, QString& text) {
    text.clear();
    const QDateTime local = LocalFileTime(time);
    if (!local.isValid())
        return false;
    const QDate date = local.date();
    const QTime clock = local.time();
    text = QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d", date.month(), date.day(), date.year(),
                             clock.hour(), clock.minute(), clock.second());
    return true;
}

QString FileTimeText(Platform::FileTime time) {
    QString text;
    FormatFileTime(time, text);
    return text;
}

QString FormatLength(int seconds) {
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}

} // namespace App
