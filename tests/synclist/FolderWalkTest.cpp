// Finding the audio files under a folder: the order, the entries passed over, symbolic links,
// and folders that cannot be read, on real folders.
#include "synclist/FolderWalk.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While it lives, the process reads files as a user without special rights: the superuser
// reads every folder whatever its mode. Does nothing for an ordinary user.
class CPlainUserScope {
public:
    CPlainUserScope() : m_bSwitched(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~CPlainUserScope() {
        if (m_bSwitched) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    CPlainUserScope(const CPlainUserScope&) = delete;
    CPlainUserScope& operator=(const CPlainUserScope&) = delete;

private:
    bool m_bSwitched;
};

bool CanOpenFolder(const QString& path) {
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (dir) {
        ::closedir(dir);
    }
    return dir != nullptr;
}

// Makes the entries of `entries` below `root`: "a/b.mp3" a file (its folders made too),
// "a/" a folder, "name -> target" a symbolic link, "|name" a FIFO, "#a/" a folder nobody may
// read. False when one cannot be made.
bool MakeTree(const CTempDir& dir, const QStringList& entries) {
    for (const QString& entry : entries) {
        const qsizetype arrow = entry.indexOf(u" -> "_qs);
        if (arrow >= 0) {
            const QString link = dir.FilePath(entry.left(arrow));
            if (!QDir().mkpath(QFileInfo(link).path()) ||
                ::symlink(QFile::encodeName(entry.mid(arrow + 4)).constData(),
                          QFile::encodeName(link).constData()) != 0) {
                return false;
            }
        } else if (entry.startsWith(u'|')) {
            if (::mkfifo(QFile::encodeName(dir.FilePath(entry.mid(1))).constData(), 0644) != 0) {
                return false;
            }
        } else if (entry.startsWith(u'#')) {
            const QString folder = dir.FilePath(entry.mid(1));
            if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0) != 0) {
                return false;
            }
        } else if (entry.endsWith(u'/')) {
            if (!QDir().mkpath(dir.FilePath(entry))) {
                return false;
            }
        } else {
            dir.WriteFile(entry, "x");
        }
    }
    // The temporary folder itself is the superuser's alone; the plain user must reach it.
    return ::chmod(QFile::encodeName(dir.Path()).constData(), 0755) == 0;
}

} // namespace

TEST(FolderWalkTest, OrderAndRules) {
    const struct {
        const char* szWhat;
        QStringList arrEntries;
        QStringList arrExpected; // relative to the folder
        QStringList arrFailed;   // folders that could not be read, relative to the folder
    } cases[] = {
        {"a folder's own files first, then each subfolder's in turn",
         {u"Album/CD 2/1.mp3"_qs, u"Album/1.mp3"_qs, u"Album/CD 1/2.mp3"_qs, u"z.mp3"_qs,
          u"Album/0.mp3"_qs, u"Empty/"_qs},
         {u"z.mp3"_qs, u"Album/0.mp3"_qs, u"Album/1.mp3"_qs, u"Album/CD 1/2.mp3"_qs,
          u"Album/CD 2/1.mp3"_qs},
         {}},
        {"numbers by value, letters in any case, as the file manager sorts",
         {u"10.mp3"_qs, u"2.mp3"_qs, u"b.MP3"_qs, u"A.mp2"_qs, u"1.mp1"_qs, u"a10/x.mp3"_qs,
          u"a9/x.mp3"_qs, u"B/x.mp3"_qs},
         {u"1.mp1"_qs, u"2.mp3"_qs, u"10.mp3"_qs, u"A.mp2"_qs, u"b.MP3"_qs, u"a9/x.mp3"_qs,
          u"a10/x.mp3"_qs, u"B/x.mp3"_qs},
         {}},
        {"links to folders are not followed, links to files are; a broken link stays to be "
         "reported",
         {u"A/x.mp3"_qs, u"A/up -> .."_qs, u"A/self -> ."_qs, u"A/loop.mp3 -> loop.mp3"_qs,
          u"link.mp3 -> A/x.mp3"_qs, u"folder.mp3 -> A"_qs, u"broken.mp3 -> gone.mp3"_qs},
         {u"broken.mp3"_qs, u"link.mp3"_qs, u"A/loop.mp3"_qs, u"A/x.mp3"_qs},
         {}},
        {"playlists, other files, hidden entries and FIFOs are passed over",
         {u"list.m3u"_qs, u"list.m3u8"_qs, u"old.lst"_qs, u"cover.jpg"_qs, u"notes"_qs,
          u"song.mp3"_qs, u".hidden.mp3"_qs, u".git/x.mp3"_qs, u"|pipe.mp3"_qs,
          u"disc.mp3/in.mp3"_qs},
         {u"song.mp3"_qs, u"disc.mp3/in.mp3"_qs},
         {}},
        {"every format read is taken, in name order whatever the format",
         {u"4.opus"_qs, u"1.flac"_qs, u"3.OGG"_qs, u"2.m4a"_qs, u"5.oga"_qs, u"6.m4b"_qs,
          u"clip.mp4"_qs, u"raw.aac"_qs},
         {u"1.flac"_qs, u"2.m4a"_qs, u"3.OGG"_qs, u"4.opus"_qs, u"5.oga"_qs, u"6.m4b"_qs},
         {}},
        {"a folder that cannot be read is noted and passed over",
         {u"A/1.mp3"_qs, u"#B/"_qs, u"C/3.mp3"_qs},
         {u"A/1.mp3"_qs, u"C/3.mp3"_qs},
         {u"B"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CTempDir dir;
        ASSERT_TRUE(MakeTree(dir, c.arrEntries));
        tagFOLDER_FILES found;
        {
            const CPlainUserScope plainUser;
            if (!c.arrFailed.isEmpty() && CanOpenFolder(dir.FilePath(c.arrFailed[0]))) {
                GTEST_SKIP() << "this user reads a folder of mode 0";
            }
            found = WalkAudioFiles(dir.Path());
        }
        QStringList files;
        for (const QString& file : found.arrFiles) {
            files << QDir(dir.Path()).relativeFilePath(file);
        }
        EXPECT_EQ(files, c.arrExpected);
        QStringList failed;
        for (const tagADD_FAILURE& failure : found.arrFailed) {
            failed << QDir(dir.Path()).relativeFilePath(failure.strPath);
            EXPECT_FALSE(failure.strError.isEmpty()) << "the system's reason is kept";
        }
        EXPECT_EQ(failed, c.arrFailed);
        EXPECT_FALSE(found.bCancelled);
    }
}

TEST(FolderWalkTest, FolderPathForms) {
    CTempDir dir;
    dir.WriteFile(u"A/1.mp3"_qs, "x");
    // A trailing "/" makes no double one in the paths found.
    EXPECT_EQ(WalkAudioFiles(dir.Path() + u"//"_qs).arrFiles,
              QStringList{dir.FilePath(u"A/1.mp3"_qs)});
    const tagFOLDER_FILES missing = WalkAudioFiles(dir.FilePath(u"gone"_qs));
    EXPECT_TRUE(missing.arrFiles.isEmpty());
    ASSERT_EQ(missing.arrFailed.size(), 1);
    EXPECT_EQ(missing.arrFailed[0].strPath, dir.FilePath(u"gone"_qs));
}

TEST(FolderWalkTest, CancelStopsBeforeTheNextFolder) {
    CTempDir dir;
    dir.WriteFile(u"1.mp3"_qs, "x");
    dir.WriteFile(u"A/2.mp3"_qs, "x");
    dir.WriteFile(u"B/3.mp3"_qs, "x");
    QList<qsizetype> counts;
    const tagFOLDER_FILES found = WalkAudioFiles(dir.Path(), [&](qsizetype count) {
        counts.append(count);
        return counts.size() == 2;
    });
    EXPECT_EQ(counts, (QList<qsizetype>{0, 1})) << "asked before each folder with the files so far";
    EXPECT_TRUE(found.bCancelled);
    EXPECT_EQ(found.arrFiles, QStringList{dir.FilePath(u"1.mp3"_qs)});
}
