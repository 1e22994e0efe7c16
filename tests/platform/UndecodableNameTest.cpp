#include "platform/UndecodableName.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::NamesUndecodableEntry;

// A Latin-1 "café.mp3" and a folder "déjà" holding a song: their texts (as Qt decodes them, with
// U+FFFD) name them; a missing name, an existing name holding U+FFFD itself and a plain path
// do not.
TEST(UndecodableNameTest, TheTextOfANameThatIsNotUtf8IsKnownForIt) {
    CTempDir dir;
    const QByteArray root = QFile::encodeName(dir.Path());
    // Made by their bytes: a QString would write them as UTF-8.
    const int fd = ::creat((root + "/caf\xE9.mp3").constData(), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir((root + "/d\xE9j\xE0").constData(), 0755), 0);
    const QString fffd(QChar::ReplacementCharacter);
    const QString withFffd = dir.WriteFile(u"x"_qs + fffd + u".mp3"_qs, "x");
    EXPECT_FALSE(Platform::IsTextName(root + "/caf\xE9.mp3"));
    EXPECT_TRUE(Platform::IsTextName(QFile::encodeName(withFffd)));

    const struct {
        QString path;
        bool names;
    } cases[] = {
        {dir.FilePath(u"caf"_qs + fffd + u".mp3"_qs), true},
        {dir.FilePath(u"d"_qs + fffd + u"j"_qs + fffd + u"/song.mp3"_qs), true},
        {dir.FilePath(u"d"_qs + fffd + u"j"_qs + fffd), true},
        {dir.FilePath(u"caf"_qs + fffd + u".flac"_qs), false},
        {dir.FilePath(u"missing/caf"_qs + fffd + u".mp3"_qs), false},
        {withFffd, false},
        {dir.FilePath(u"café.mp3"_qs), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(NamesUndecodableEntry(c.path), c.names);
    }
    // Removed by their bytes: the temporary folder's own clean-up goes by text.
    EXPECT_EQ(::unlink((root + "/caf\xE9.mp3").constData()), 0);
    EXPECT_EQ(::rmdir((root + "/d\xE9j\xE0").constData()), 0);
}

} // namespace
