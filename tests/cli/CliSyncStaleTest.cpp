#include "CliRunner.h"

#include "app/FileFormat.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A list file of top-level files and the folder "Artist" (its files given as "Artist/name"),
// each file's source "music/<name>" holding its name.
QByteArray ListOf(CTempDir& dir, const QStringList& arrFiles) {
    QByteArray body;
    bool bInArtist = false;
    for (const QString& path : arrFiles) {
        const bool bArtist = path.startsWith(u"Artist/"_qs);
        if (bArtist && !bInArtist) {
            body += "\n\t<Item type=\"folder\" indent=\"0\" data=\"Artist\"/>";
        }
        bInArtist = bArtist;
        const QString name = path.section(u'/', -1);
        // Written once: a source written again would be newer than its copy.
        const QString source = QFileInfo::exists(dir.FilePath(u"music/"_qs + name))
                                   ? dir.FilePath(u"music/"_qs + name)
                                   : dir.WriteFile(u"music/"_qs + name, name.toUtf8());
        body += "\n\t<Item type=\"file\" indent=\"" + QByteArray(bArtist ? "1" : "0") +
                "\" data=\"" + source.toUtf8() + "\"/>";
    }
    return "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" + body + "\n</SyncList>\n";
}

// `corvalen-cli sync --remove-stale` on a real folder: the dry run lists what goes and what
// stays, the sync removes only the list's own unchanged files and names the changed one, and a
// sync without the flag removes nothing.
TEST(CliSyncStaleTest, RoundTrip) {
    CTempDir dir;
    const QString list = dir.FilePath(u"road.xml"_qs);
    const QString dest = dir.FilePath(u"dest"_qs);
    QDir().mkpath(dest);
    const auto sync = [&](const QStringList& flags) {
        return RunCli(QStringList{u"sync"_qs} + flags + QStringList{list, dest});
    };
    dir.WriteFile(u"road.xml"_qs,
                  ListOf(dir, {u"Artist/a.mp3"_qs, u"Artist/b.mp3"_qs, u"c.mp3"_qs, u"d.mp3"_qs}));
    CliResult result = sync({});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    ASSERT_TRUE(QFileInfo(dest + u"/.corvalen-sync.json"_qs).isFile());

    // The user adds a file of their own and edits one of ours on the player; the list loses
    // three files.
    dir.WriteFile(u"dest/Artist/mine.txt"_qs, "mine");
    dir.WriteFile(u"dest/d.mp3"_qs, "edited on the player");
    dir.WriteFile(u"road.xml"_qs, ListOf(dir, {u"Artist/a.mp3"_qs}));

    result = sync({u"--dry-run"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.startsWith("New files: 0\n")) << result.out.constData();
    result = sync({u"--remove-stale"_qs, u"--dry-run"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.startsWith("remove      Artist/b.mp3 (5 Bytes)\n"
                                      "remove      c.mp3 (5 Bytes)\n"
                                      "keep        d.mp3 (changed since it was synced)\n"
                                      "New files: 0\n"))
        << result.out.constData();
    EXPECT_TRUE(result.out.contains("\nFiles to remove: 2 (10 Bytes)\nChanged since they were "
                                    "synced, kept: 1"))
        << result.out.constData();
    EXPECT_EQ(FolderTree(dest).size(), 7) << "the dry run removes nothing";

    result = sync({u"--remove-stale"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("2 file(s) no longer in the list removed, 10 Bytes freed, 0 "
                                    "folder(s) removed.\nKept, changed since it was synced: "
                                    "d.mp3"))
        << result.err.constData();
    EXPECT_EQ(FolderTree(dest),
              (QStringList{u".corvalen-sync.json"_qs, u"Artist/"_qs, u"Artist/a.mp3"_qs,
                           u"Artist/mine.txt"_qs, u"d.mp3"_qs}));

    // The list loses its last file: the folder goes only once the user's file is gone too.
    dir.WriteFile(u"road.xml"_qs, ListOf(dir, {u"c.mp3"_qs}));
    ASSERT_TRUE(QFile::remove(dest + u"/Artist/mine.txt"_qs));
    result = sync({u"--remove-stale"_qs});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(FolderTree(dest), (QStringList{u".corvalen-sync.json"_qs, u"c.mp3"_qs, u"d.mp3"_qs}));
}

} // namespace
