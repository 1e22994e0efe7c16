#include "platform/VolumeIdentity.h"

#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/sysmacros.h>

namespace {

using Platform::MountIdentity;
using Platform::VolumeIdentity;

// A card's mount folder: the card's identity while it is mounted, the identity of the disk
// around it once it is unmounted (the folder stays), the card's again when it is mounted anew.
TEST(VolumeIdentityTest, AnUnmountedCardsFolderBelongsToTheDiskAroundIt) {
    CTempDir dir;
    const QString card = dir.FilePath(u"card"_qs);
    std::optional<CSmallFileSystem> fs(std::in_place, card, "64k");
    if (!fs->Skip().isEmpty()) {
        GTEST_SKIP() << fs->Skip().toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(card + u"/Music"_qs));
    const QString onCard = VolumeIdentity(card + u"/Music"_qs);
    const QString around = VolumeIdentity(dir.Path());
    EXPECT_FALSE(onCard.isEmpty());
    EXPECT_FALSE(around.isEmpty());
    EXPECT_NE(onCard, around);
    EXPECT_EQ(VolumeIdentity(card), onCard);

    fs.reset();
    EXPECT_EQ(VolumeIdentity(card), around);
    fs.emplace(card, "64k");
    EXPECT_EQ(VolumeIdentity(card), onCard);
    EXPECT_TRUE(VolumeIdentity(dir.FilePath(u"missing"_qs)).isEmpty());
}

// A device's settings key leaves out where it is mounted: without a UUID the label and size
// name it, so the same card mounted at another folder keeps its key, and one of another size
// gets another.
TEST(VolumeIdentityTest, TheDeviceKeyFollowsTheFileSystemNotItsMountFolder) {
    CTempDir dir;
    const QString first = dir.FilePath(u"first"_qs);
    const QString second = dir.FilePath(u"second"_qs);
    std::optional<CSmallFileSystem> fs(std::in_place, first, "64k");
    if (!fs->Skip().isEmpty()) {
        GTEST_SKIP() << fs->Skip().toStdString();
    }
    const QString key = Platform::DeviceKey(first);
    EXPECT_TRUE(key.startsWith(u"label:"_qs)) << key.toStdString();
    EXPECT_TRUE(key.endsWith(u" size:65536"_qs)) << key.toStdString();
    const QString identity = VolumeIdentity(first);
    fs.reset();
    fs.emplace(second, "64k");
    EXPECT_EQ(Platform::DeviceKey(second + u"/."_qs), key);
    EXPECT_NE(VolumeIdentity(second), identity);
    fs.reset();
    fs.emplace(second, "128k");
    EXPECT_NE(Platform::DeviceKey(second), key);
    EXPECT_TRUE(Platform::DeviceKey(dir.FilePath(u"missing"_qs)).isEmpty());
}

TEST(VolumeIdentityTest, TheMountThatHoldsTheFolderNamesTheFileSystem) {
    const QByteArray mountInfo =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "40 22 8:17 / /media/anna/MY\\040CARD rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
        "41 22 8:17 /Music /home/anna/Music rw - vfat /dev/sdb1 rw\n"
        "42 22 0:50 / /mnt/player rw,nosuid master:3 shared:7 - fuse.fusefat /tmp/p.img rw\n";
    const struct {
        dev_t device;
        QString path;
        QString identity;
    } cases[] = {
        {makedev(8, 2), u"/home/anna"_qs, u"mount:ext4 /dev/sda2 /"_qs},
        // Escaped blanks; of two mounts of one device the one above the folder.
        {makedev(8, 17), u"/media/anna/MY CARD/Music"_qs,
         u"mount:vfat /dev/sdb1 /media/anna/MY CARD"_qs},
        {makedev(8, 17), u"/home/anna/Music/a.mp3"_qs, u"mount:vfat /dev/sdb1 /home/anna/Music"_qs},
        // Optional fields before the separator.
        {makedev(0, 50), u"/mnt/player"_qs, u"mount:fuse.fusefat /tmp/p.img /mnt/player"_qs},
        {makedev(8, 3), u"/"_qs, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(MountIdentity(mountInfo, c.device, c.path), c.identity);
    }
}

} // namespace
