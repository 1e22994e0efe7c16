#include "ui/columns/LocaleFormat.h"

#include "app/FileFormat.h"

#include <QDateTime>

namespace Ui {
namespace {

// The pattern the program showed before it followed the locale, and still shows where the user
// chose no locale.
constexpr QStringView kUsDateTime = u"MM/dd/yyyy HH:mm:ss";

// `pattern` with each day or month number widened to two digits and each year to four; names
// of days and months (three letters or more) and quoted texts stay as they are.
QString WidenDateFields(const QString& pattern) {
    QString result;
    qsizetype index = 0;
    while (index < pattern.size()) {
        const QChar letter = pattern.at(index);
        if (letter == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', index + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            result += pattern.mid(index, end - index);
            index = end;
            continue;
        }
        qsizetype run = 1;
        while (index + run < pattern.size() && pattern.at(index + run) == letter) {
            ++run;
        }
        if (letter == u'y') {
            result += u"yyyy"_qs;
        } else if ((letter == u'd' || letter == u'M') && run <= 2) {
            result += QString(2, letter);
        } else {
            result += pattern.mid(index, run);
        }
        index += run;
    }
    return result;
}

} // namespace

QLocale NumberLocale() {
    return App::NumberLocale();
}

QString DateTimePattern(const QLocale& locale) {
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    // The C locale names the month ("9 Mar 2024"); its users keep the numeric US form.
    if (date == QLocale::c().dateFormat(QLocale::ShortFormat)) {
        return kUsDateTime.toString();
    }
    return WidenDateFields(date) + u" HH:mm:ss"_qs;
}

QString LocaleFileTime(Platform::FileTime time) {
    const QDateTime local = App::LocalFileTime(time);
    if (!local.isValid()) {
        return QString();
    }
    // A list shows thousands of times: the pattern is worked out again only when the locale
    // changed.
    thread_local QLocale s_locale = QLocale::c();
    thread_local QString s_pattern = kUsDateTime.toString();
    const QLocale locale;
    if (locale != s_locale) {
        s_locale = locale;
        s_pattern = DateTimePattern(locale);
    }
    return locale.toString(local, s_pattern);
}

QString LocaleFileSize(quint64 size) {
    return App::FormatFileSize(size, NumberLocale());
}

QString LocaleCount(qint64 count) {
    return App::FormatCount(count);
}

} // namespace Ui
