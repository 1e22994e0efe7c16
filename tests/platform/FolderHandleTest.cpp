/*
 * Tests how a folder handle opens a path and then makes or opens subfolders relative to it. It
 * covers names of a single component only, and refuses files, links (dangling ones too) and
 * over-long names. It also checks that a handle opened from another handle outlives the first.
 */
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

using Platform::CFolderHandle;

TEST(FolderHandleTest, SubfoldersAreMadeOrOpenedButNeverThroughALink) {
    CTempDir dir;
    dir.WriteFile(u"file"_qs, "x");
    const QString elsewhere = dir.FilePath(u"elsewhere"_qs);
    QDir().mkpath(elsewhere);
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(dir.FilePath(u"link"_qs)).constData()),
              0);
    ASSERT_EQ(
        ::symlink("no-such-target", QFile::encodeName(dir.FilePath(u"dangling"_qs)).constData()),
        0);
    CFolderHandle root;
    ASSERT_TRUE(root.Open(dir.Path()));

    const struct {
        QString name;
        // The expected error number is 0 when the call should succeed and the handle should be
        // open.
        int error; // 0: made or opened
    } cases[] = {
        {u"new"_qs, 0},       {u"new"_qs, 0}, // an existing folder is used
        {u"file"_qs, EEXIST}, {u"link"_qs, EEXIST}, {u"dangling"_qs, EEXIST},
        {u".."_qs, EINVAL},   {u"a/b"_qs, EINVAL},  {QString(300, u'n'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CFolderHandle folder;
        int error = 0;
        // The return value, the error number and IsOpen must all agree for every case.
        EXPECT_EQ(folder.OpenSubfolder(root, c.name, &error), c.error == 0);
        EXPECT_EQ(error, c.error) << Platform::GetSystemErrorText(error).toStdString();
        EXPECT_EQ(folder.IsOpen(), c.error == 0);
    }

    // The handle reaches into the folder it opened.
    CFolderHandle made;
    // A folder made earlier in the loop is opened again here, and a further subfolder is made
    // through the new handle.
    ASSERT_TRUE(made.OpenSubfolder(root, u"new"_qs));
    EXPECT_TRUE(CFolderHandle().OpenSubfolder(made, u"inner"_qs));
    EXPECT_TRUE(QFileInfo(dir.FilePath(u"new/inner"_qs)).isDir());
    // The link pointed at elsewhere, so elsewhere staying empty shows that nothing was made
    // through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(QFileInfo(dir.FilePath(u"link"_qs)).isSymLink());
    // Nothing was made at the dangling link's target either.
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath(u"no-such-target"_qs)));

    int error = 0;
    // Open on a plain path gives the system's ENOENT when a component is missing.
    EXPECT_FALSE(CFolderHandle().Open(dir.FilePath(u"no/such"_qs), &error));
    EXPECT_EQ(error, ENOENT);
}

// Looking for an existing folder makes nothing and never goes through a link.
TEST(FolderHandleTest, AnExistingSubfolderIsOpenedWithoutMakingOne) {
    CTempDir dir;
    dir.WriteFile(u"file"_qs, "x");
    QDir().mkpath(dir.FilePath(u"there"_qs));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.FilePath(u"there"_qs)).constData(),
                        QFile::encodeName(dir.FilePath(u"link"_qs)).constData()),
              0);
    CFolderHandle root;
    ASSERT_TRUE(root.Open(dir.Path()));
    const struct {
        QString name;
        bool opened;
    } cases[] = {{u"there"_qs, true},
                 {u"missing"_qs, false},
                 {u"file"_qs, false},
                 {u"link"_qs, false},
                 {u".."_qs, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CFolderHandle folder;
        int error = 0;
        EXPECT_EQ(folder.OpenExistingSubfolder(root, c.name, &error), c.opened);
        EXPECT_EQ(folder.IsOpen(), c.opened);
        // Only the presence of an error is checked here, because a missing name, a file and a link
        // may each report a different number.
        EXPECT_EQ(error != 0, !c.opened);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath(u"missing"_qs)));

    // A second handle of the same folder outlives the first.
    CFolderHandle same;
    ASSERT_TRUE(same.OpenSame(root));
    // Replacing root closes the first handle, so the lookup below depends on same holding a handle
    // of its own.
    root = CFolderHandle();
    CFolderHandle inner;
    EXPECT_TRUE(inner.OpenExistingSubfolder(same, u"there"_qs));
}

} // namespace
