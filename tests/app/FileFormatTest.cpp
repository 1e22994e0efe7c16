#include "app/FileFormat.h"

#include "QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(FileFormatTest, SizesInBytesKilobytesMegabytesAndGigabytes) {
    const std::pair<quint64, const char*> cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {5'000'000, "4.77 MB"},
        {(1ULL << 30) - 1, "1024.00 MB"},
        {1ULL << 30, "1.00 GB"},
        {4ULL << 30, "4.00 GB"},
        {80'810'989'240, "75.26 GB"},
        {1ULL << 42, "4096.00 GB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(App::FormatFileSize(size), QString::fromLatin1(text)) << size;
}

TEST(FileFormatTest, TimesInLocalTimeWithTodaysOffset) {
    const QDateTime utc(QDate(2024, 3, 9), QTime(7, 5, 4), Qt::UTC);
    const Platform::FileTime time = Platform::FileTimeFromUnix(utc.toSecsSinceEpoch(), 0);
    QString text;
    ASSERT_TRUE(App::FormatFileTime(time, text));
    const QDateTime local = utc.addSecs(QDateTime::currentDateTime().offsetFromUtc());
    EXPECT_EQ(text, local.toString(u"MM/dd/yyyy HH:mm:ss"_qs));
}
