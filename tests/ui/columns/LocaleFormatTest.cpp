// Dates, sizes and counts in the user's locale: the pattern worked out of each locale's short
// date, and the Size and Date columns of a real file in US English and in German.
#include "ui/columns/LocaleFormat.h"

#include "synclist/AssocData.h"
#include "ui/columns/Columns.h"

#include "DefaultLocale.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

TEST(LocaleFormatTest, ShortDatesWidenedToFullNumbersWithTheClock) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", "MM/dd/yyyy HH:mm:ss"},
        {"en_US", "MM/dd/yyyy HH:mm:ss"},
        {"de_DE", "dd.MM.yyyy HH:mm:ss"},
        {"ja_JP", "yyyy/MM/dd HH:mm:ss"},
        {"ko_KR", "yyyy. MM. dd. HH:mm:ss"},
        // Quoted text is kept as it is, its letters included.
        {"bg_BG", "dd.MM.yyyy '\u0433'. HH:mm:ss"},
    };
    for (const auto& [name, pattern] : cases) {
        EXPECT_EQ(Ui::DateTimePattern(QLocale(QString::fromLatin1(name))),
                  QString::fromUtf8(pattern))
            << name;
    }
}

TEST(LocaleFormatTest, SizeAndDateColumnsFollowTheLocale) {
    CTempDir dir;
    const QString path = dir.WriteFile(u"song.mp3"_qs, QByteArray(1536, '\0'));
    const QDateTime utc(QDate(2024, 3, 9), QTime(7, 5, 4), Qt::UTC);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(utc, QFileDevice::FileModificationTime));
    }
    CFileAssocData file;
    ASSERT_TRUE(file.ReadFileInfo(path));
    const QDateTime local = utc.addSecs(QDateTime::currentDateTime().offsetFromUtc());

    const struct {
        const char* szLocale;
        const char* szDate;
        const char* szSize;
        const char* szBigSize;
    } cases[] = {
        // What a US user saw before the columns followed the locale.
        {"en_US", "MM/dd/yyyy HH:mm:ss", "1.50 KB", "4.00 GB"},
        {"C", "MM/dd/yyyy HH:mm:ss", "1.50 KB", "4.00 GB"},
        {"de_DE", "dd.MM.yyyy HH:mm:ss", "1,50 KB", "4,00 GB"},
        // The pattern is worked out again when the locale changes back.
        {"en_US", "MM/dd/yyyy HH:mm:ss", "1.50 KB", "4.00 GB"},
    };
    for (const auto& c : cases) {
        const CDefaultLocale locale(QString::fromLatin1(c.szLocale));
        EXPECT_EQ(GetColumnText(&file, kColumnModified),
                  local.toString(QString::fromLatin1(c.szDate)))
            << c.szLocale;
        EXPECT_EQ(GetColumnText(&file, kColumnSize), QString::fromLatin1(c.szSize)) << c.szLocale;
        EXPECT_EQ(Ui::LocaleFileSize(4ULL << 30), QString::fromLatin1(c.szBigSize)) << c.szLocale;
        EXPECT_EQ(Ui::LocaleFileSize(1023), u"1023 Bytes"_qs) << c.szLocale;
    }
}
