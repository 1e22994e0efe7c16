// Files and folders whose names are not UTF-8 (a Latin-1 "café"): Qt gives their names as text
// with U+FFFD, which opens nothing, so the tool says the name must be renamed rather than that
// the file does not exist.
#include "CliRunner.h"

#include "MpegBuilder.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kReason = u"the name is not valid UTF-8; rename it so that it can be read"_qs;

// Writes a song at the bytes `path`, as a QString could not name it.
void WriteSongAt(const QByteArray& path) {
    const QByteArray song = Fixture::FirstFrame() + Fixture::AudioFiller(2000);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    EXPECT_EQ(::write(fd, song.constData(), static_cast<size_t>(song.size())), song.size());
    ::close(fd);
}

class CliUndecodableNamesTest : public ::testing::Test {
protected:
    CliUndecodableNamesTest() {
        m_dir.WriteFile(u"music/good.mp3"_qs, Fixture::FirstFrame() + Fixture::AudioFiller(2000));
        const QByteArray music = QFile::encodeName(m_dir.FilePath(u"music"_qs));
        WriteSongAt(music + "/caf\xE9.mp3");
        WriteSongAt(music + "/notes\xE9.txt");
        EXPECT_EQ(::mkdir((music + "/d\xE9j\xE0").constData(), 0755), 0);
        WriteSongAt(music + "/d\xE9j\xE0/inner.mp3");
    }

    // Removed by their bytes: the temporary folder's own clean-up goes by text.
    ~CliUndecodableNamesTest() override {
        const QByteArray root = QFile::encodeName(m_dir.Path());
        for (const char* name : {"/music/caf\xE9.mp3", "/music/notes\xE9.txt",
                                 "/music/d\xE9j\xE0/inner.mp3", "/l\xEFste.xml"}) {
            ::unlink((root + name).constData());
        }
        ::rmdir((root + "/music/d\xE9j\xE0").constData());
    }

    // The path as the tool receives it from the command line: decoded, with U+FFFD.
    QString Decoded(const QByteArray& name) const {
        return m_dir.FilePath(u"music/"_qs) + QFile::decodeName(name);
    }

    CTempDir m_dir;
};

TEST_F(CliUndecodableNamesTest, InfoSaysTheNameMustBeRenamed) {
    const QString cafe = Decoded("caf\xE9.mp3");
    const CliResult result = RunCli({u"info"_qs, cafe, m_dir.FilePath(u"music/good.mp3"_qs)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"corvalen-cli: "_qs + cafe + u": "_qs + kReason + u'\n');
    EXPECT_EQ(result.out.count('\n'), 1) << "the other file is still described";
}

// Given by itself or met in a folder, such a file or folder is named with the reason; the rest
// is added and the list saved. A file that is no audio file is passed over as ever.
TEST_F(CliUndecodableNamesTest, AddNamesEachOneAndAddsTheRest) {
    const QString list = m_dir.FilePath(u"list.xml"_qs);
    const CliResult result = RunCli(
        {u"add"_qs, u"--flat"_qs, list, m_dir.FilePath(u"music"_qs), Decoded("caf\xE9.mp3")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"corvalen-cli: "_qs + Decoded("caf\xE9.mp3") + u": "_qs + kReason +
                  u"\ncorvalen-cli: "_qs + Decoded("d\xE9j\xE0") + u": "_qs + kReason +
                  u"\ncorvalen-cli: "_qs + Decoded("caf\xE9.mp3") + u": "_qs + kReason + u'\n');
    EXPECT_EQ(result.out, "Added 1 file(s) to '" + list.toUtf8() + "'.\n");
    const CliResult listed = RunCli({u"list"_qs, list});
    EXPECT_EQ(listed.out, "good.mp3\n");

    // The list itself: never taken for missing and made anew beside itself.
    const QByteArray latin1List = QFile::encodeName(m_dir.Path()) + "/l\xEFste.xml";
    ASSERT_EQ(::rename(QFile::encodeName(list).constData(), latin1List.constData()), 0);
    const QStringList before = FolderTree(m_dir.Path());
    const QString decodedList = QFile::decodeName(latin1List);
    const CliResult refused =
        RunCli({u"add"_qs, decodedList, m_dir.FilePath(u"music/good.mp3"_qs)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(QString::fromUtf8(refused.err),
              u"corvalen-cli: "_qs + decodedList + u": "_qs + kReason + u'\n');
    EXPECT_EQ(FolderTree(m_dir.Path()), before);
}

} // namespace
