#include "qtprinters.h"
#include "platform/os/drives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using os::DriveType;

// A mount table and a sysfs tree as the kernel shows them, for a machine with
// a USB stick, a CD, a second hard disk and network shares.
class FakeMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        writeFile("mountinfo",
                  "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                  "30 27 0:40 / /tmp rw,nosuid shared:2 - tmpfs tmpfs rw\n"
                  "31 27 0:21 / /proc rw - proc proc rw\n"
                  "32 27 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
                  "33 27 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                  "34 27 0:50 / /mnt/rete rw - cifs //server/share rw\n"
                  "35 27 0:51 / /mnt/with\\040blank rw - nfs4 server:/x rw\n"
                  "36 27 8:1 / /data rw - ext4 /dev/sda1 rw\n"
                  "37 27 0:52 / /mnt/over rw - cifs //server/old rw\n"
                  "38 37 8:1 / /mnt/over rw - ext4 /dev/sda1 rw\n");
        makeDisk("devices/pci/usb/block/sdb", "1", "0");
        makePartition("devices/pci/usb/block/sdb/sdb1", "8:17");
        makeDisk("devices/pci/sata/block/sda", "0", "0");
        makePartition("devices/pci/sata/block/sda/sda1", "8:1");
        makeDisk("devices/pci/sata/block/sr0", "1", "5");
        link("devices/pci/sata/block/sr0", "11:0");
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(root.filePath(name)).path());
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void makeDisk(const QString& disk, const QByteArray& removable, const QByteArray& scsiType)
    {
        writeFile("sys/" + disk + "/removable", removable + "\n");
        writeFile("sys/" + disk + "/device/type", scsiType + "\n");
    }
    void makePartition(const QString& partition, const QString& number)
    {
        writeFile("sys/" + partition + "/partition", "1\n");
        link(partition, number);
    }
    void link(const QString& target, const QString& number)
    {
        QDir().mkpath(root.filePath("sys/dev/block"));
        ASSERT_TRUE(QFile::link("../../" + target, root.filePath("sys/dev/block/" + number)));
    }
    os::DriveProbe probe() const { return os::DriveProbe(root.filePath("mountinfo"), root.filePath("sys")); }

    QTemporaryDir root;
};

TEST_F(FakeMachine, KindOfThePathsDrive)
{
    struct Case {
        const char* path;
        DriveType expected;
    } cases[] = {
        {"/", DriveType::Fixed},
        {"/tmp/ditta.mdb", DriveType::RamDisk},
        {"/proc/self/status", DriveType::Unknown},
        {"/media/usb/ditta.mdb", DriveType::Removable},
        {"/media/cd/ditta.mdb", DriveType::CdRom},
        {"/mnt/rete/dati/ditta.mdb", DriveType::Remote},
        {"/mnt/with blank/ditta.mdb", DriveType::Remote},
        {"/data/ditta.mdb", DriveType::Fixed},
        {"/mnt/over/ditta.mdb", DriveType::Fixed},   // the later mount hides the earlier
        {"/media/usbkey/ditta.mdb", DriveType::Fixed}, // a longer name is not inside /media/usb
    };
    const os::DriveProbe machine = probe();
    for (const Case& c : cases)
        EXPECT_EQ(machine.typeOf(QString::fromUtf8(c.path)), c.expected) << c.path;
}

TEST_F(FakeMachine, DrivesListUserVolumesOnce)
{
    QStringList roots;
    for (const os::Drive& drive : probe().drives())
        roots << drive.rootPath;
    EXPECT_EQ(roots, QStringList({"/", "/tmp", "/media/usb", "/media/cd", "/mnt/rete", "/mnt/with blank",
                                  "/data", "/mnt/over"}));
}

TEST_F(FakeMachine, NoMountTableOrNoRoot)
{
    EXPECT_EQ(os::DriveProbe(root.filePath("none"), root.filePath("sys")).typeOf("/"), DriveType::Unknown);
    writeFile("onlytmp", "30 27 0:40 / /tmp rw - tmpfs tmpfs rw\n");
    EXPECT_EQ(os::DriveProbe(root.filePath("onlytmp"), root.filePath("sys")).typeOf("/home/x"),
              DriveType::NoRootDir);
}

TEST(Drives, ThisMachine)
{
    EXPECT_EQ(os::driveType("/"), DriveType::Fixed);
    EXPECT_EQ(os::driveType("/proc"), DriveType::Unknown);
    const DriveType tmp = os::driveType(QDir::tempPath() + "/not-yet/ditta.mdb");
    EXPECT_TRUE(tmp == DriveType::Fixed || tmp == DriveType::RamDisk) << int(tmp);
    EXPECT_GT(os::freeSpace(QDir::tempPath() + "/not-yet/ditta.mdb"), 0);
}

} // namespace
