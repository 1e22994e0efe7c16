// The players and cards the Sync dialog offers: chosen from mount facts and a sysfs tree made
// in a temporary folder, never from the machine's own mounts.
#include "ui/dialogs/SyncVolumes.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Ui::tagMOUNT_FACTS;
using Ui::tagSYNC_VOLUME;

QStringList Describe(const QList<tagSYNC_VOLUME>& arrVolumes) {
    QStringList arrLines;
    for (const tagSYNC_VOLUME& volume : arrVolumes) {
        arrLines << volume.strPath + u" "_qs + volume.strName + u" "_qs +
                        QString::number(volume.nBytesFree);
    }
    return arrLines;
}

TEST(SyncVolumesTest, OffersWritableMediaMountsAndRemovableDevices) {
    const QList<tagMOUNT_FACTS> arrMounts = {
        {u"/"_qs, {}, "/dev/sdb2", 900, true, false},
        {u"/media/anna/SDCARD"_qs, u"SDCARD"_qs, "/dev/sdc1", 2048, true, false},
        // No label: the folder's name.
        {u"/run/media/anna/PLAYER"_qs, {}, "/dev/sdd1", 10, true, false},
        // Mounted by hand, from a FUSE driver.
        {u"/mnt/card"_qs, {}, "fusefat", 5, true, false},
        // Not fit to sync to.
        {u"/media/anna/DVD"_qs, u"DVD"_qs, "/dev/sr0", 0, true, true},
        {u"/media/anna/GONE"_qs, {}, "/dev/sde1", 0, false, false},
        {u"/mnter/x"_qs, {}, "/dev/sda3", 1, true, false},
        {u"/home"_qs, {}, "/dev/sda2", 1, true, false},
        // A removable device mounted elsewhere is offered.
        {u"/srv/stick/"_qs, u"STICK"_qs, "/dev/sdb1", 77, true, false},
        // A read-only mount over a writable one hides it.
        {u"/mnt/iso"_qs, {}, "/dev/sdf1", 3, true, false},
        {u"/mnt/iso"_qs, {}, "/dev/loop0", 0, true, true},
    };
    const auto fnIsRemovable = [](const QByteArray& device) {
        return device.startsWith("/dev/sdb");
    };
    EXPECT_EQ(Describe(Ui::SyncVolumes(arrMounts, fnIsRemovable)),
              QStringList({u"/media/anna/SDCARD SDCARD 2048"_qs, u"/mnt/card card 5"_qs,
                           u"/run/media/anna/PLAYER PLAYER 10"_qs, u"/srv/stick STICK 77"_qs}));
}

// Phones that gvfs mounts through MTP are folders of its FUSE mount, named by the device; like
// a FUSE mount that tells no size, their free space is not known.
TEST(SyncVolumesTest, OffersPhonesNamedByTheirMounts) {
    const CTempDir gvfs;
    for (const QString& name :
         {u"mtp:host=Google_Pixel_7_2A1B3C"_qs, u"mtp:host=%5Busb%3A002%2C003%5D"_qs,
          u"smb-share:server=nas,share=music"_qs, u"plain"_qs}) {
        ASSERT_TRUE(QDir().mkpath(gvfs.FilePath(name)));
    }
    gvfs.WriteFile(u"a file"_qs, "x");
    QStringList names;
    for (const tagSYNC_VOLUME& volume : Ui::GvfsSyncVolumes(gvfs.Path())) {
        EXPECT_FALSE(volume.bFreeKnown);
        EXPECT_EQ(QFileInfo(volume.strPath).dir().path(), gvfs.Path());
        names.append(volume.strName);
    }
    EXPECT_EQ(names, QStringList({u"[usb:002,003]"_qs, u"Google Pixel 7 2A1B3C"_qs, u"plain"_qs,
                                  u"nas"_qs}));

    tagMOUNT_FACTS phone{u"/media/anna/phone"_qs, {}, "jmtpfs", 0, true, false};
    phone.bSizeKnown = false;
    const QList<tagSYNC_VOLUME> volumes = Ui::SyncVolumes({phone}, {});
    ASSERT_EQ(volumes.size(), 1);
    EXPECT_FALSE(volumes[0].bFreeKnown);
}

TEST(SyncVolumesTest, ReadsTheRemovableFlagOfTheDiskFromSysfs) {
    const CTempDir sys;
    // A card reader's disk with one partition, and a fixed disk with one.
    const auto makeDisk = [&sys](const QString& strDisk, const QByteArray& flag) {
        const QString strFolder = u"devices/pci0/block/"_qs + strDisk;
        sys.WriteFile(strFolder + u"/removable"_qs, flag + '\n');
        sys.WriteFile(strFolder + u"/"_qs + strDisk + u"1/partition"_qs, "1\n");
        QDir().mkpath(sys.FilePath(u"class/block"_qs));
        for (const QString& strName : {strDisk, strDisk + u"1"_qs}) {
            const QString strTarget =
                strName == strDisk ? strFolder : strFolder + u"/"_qs + strName;
            ASSERT_TRUE(
                QFile::link(u"../../"_qs + strTarget, sys.FilePath(u"class/block/"_qs + strName)));
        }
    };
    makeDisk(u"sdx"_qs, "1");
    makeDisk(u"sdy"_qs, "0");

    const struct {
        QByteArray device;
        bool bRemovable;
    } cases[] = {
        {"/dev/sdx1", true},  {"/dev/sdx", true}, {"/dev/sdy1", false},
        {"/dev/sdz1", false}, {"fusefat", false}, {"/dev/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ui::IsRemovableDevice(c.device, sys.Path()), c.bRemovable) << c.device.data();
    }
}

} // namespace
