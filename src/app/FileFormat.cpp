#include "app/FileFormat.h"

#include <QDateTime>

namespace App {

QString FormatFileSize(quint64 size) {
    constexpr float kPerKiB = 1.0f / 1024.0f;
    if (size < 1024)
        return QString::asprintf("%d Bytes", static_cast<int>(size));
    const float kib = static_cast<float>(size) * kPerKiB;
    if (size < 1024 * 1024)
        return QString::asprintf("%.2f KB", static_cast<double>(kib));
    return QString::asprintf("%.2f MB", static_cast<double>(kib * kPerKiB));
}

bool FormatFileTime(Platform::FileTime time, QString& text) {
    text.clear();
    const QDateTime utc = Platform::FileTimeToDateTime(time);
    if (!utc.isValid())
        return false;
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    const QDateTime local = utc.addSecs(offset);
    const QDate date = local.date();
    const QTime clock = local.time();
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return false;
    text = QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d", date.month(), date.day(), date.year(),
                             clock.hour(), clock.minute(), clock.second());
    return true;
}

} // namespace App
