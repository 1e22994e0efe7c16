/*
 * Tests App's size, count and time formatting. CLocaleScope sets a default QLocale for one scope
 * and restores the previous one on destruction, so each case can choose its locale.
 */
#include "app/FileFormat.h"

#include "QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Makes `name` the user's locale while it lives.
class CLocaleScope {
public:
    explicit CLocaleScope(const char* name) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~CLocaleScope() { QLocale::setDefault(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    // Default-constructed before the constructor body runs setDefault, so it captures the locale
    // that was the default until then.
    QLocale m_previous;
};

} // namespace

TEST(FileFormatTest, SizesInBytesKilobytesMegabytesAndGigabytes) {
    const CLocaleScope locale("C");
    // Units step at powers of 1024, shown with two decimals. 1048575 / 1024 rounds to 1024.00 but
    // stays in KB. 5000000 / 1048576 = 4.768, shown as 4.77. GB is the largest unit, so 2^42 bytes
    // gives 4096.00 GB.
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

// Messages write sizes beside counts: both in the user's locale, US English where none was chosen.
TEST(FileFormatTest, SizesAndCountsFollowTheUsersLocale) {
    const struct {
        const char* szLocale;
        const char* szSize;
        const char* szCount;
    } cases[] = {
        {"C", "1.50 KB", "10,000"},
        {"en_US", "1.50 KB", "10,000"},
        {"de_DE", "1,50 KB", "10.000"},
    };
    for (const auto& c : cases) {
        const CLocaleScope locale(c.szLocale);
        EXPECT_EQ(App::FormatFileSize(1536), QString::fromUtf8(c.szSize)) << c.szLocale;
        EXPECT_EQ(App::FormatCount(10000), QString::fromUtf8(c.szCount)) << c.szLocale;
    }
}

TEST(FileFormatTest, TimesInLocalTimeWithTodaysOffset) {
    const QDateTime utc(QDate(2024, 3, 9), QTime(7, 5, 4), Qt::UTC);
    const Platform::FileTime time = Platform::FileTimeFromUnix(utc.toSecsSinceEpoch(), 0);
    QString text;
    ASSERT_TRUE(App::FormatFileTime(time, text));
    // The expected text uses the current UTC offset even though the date lies in March, matching
    // the test's name.
    const QDateTime local = utc.addSecs(QDateTime::currentDateTime().offsetFromUtc());
    EXPECT_EQ(text, local.toString(u"MM/dd/yyyy HH:mm:ss"_qs));
}
