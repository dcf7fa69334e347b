#pragma once

#include <QList>
#include <QString>

// The kind of drive a path lies on, with the numbers of the old drive-type
// function, and the drives (mounted volumes) of the machine.
//
// A path lies on the mount with the longest mount point that contains it, as
// the mount table (/proc/self/mountinfo) lists it; a path that does not exist
// yet is judged by its nearest existing folder. A mount backed by a block
// device takes its kind from sysfs: a disk with the "removable" flag is
// removable, an optical drive (sr*, or SCSI device type 5) is a CD-ROM, a
// RAM block device (ram*, zram*) a RAM disk. Otherwise the file-system type
// decides: network file systems are remote, tmpfs and ramfs RAM disks,
// iso9660 and udf CD-ROMs, disk file systems fixed, and the kernel's own
// file systems (proc, sysfs, ...) of no known kind.
namespace os {

enum class DriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct Drive {
    QString rootPath;     // the mount point
    QString name;         // the device or network share mounted there
    DriveType type = DriveType::Unknown;
    bool ready = false;   // mounted and readable now
};

// Reads the mount table and sysfs; the paths can be moved for tests.
class DriveProbe {
public:
    explicit DriveProbe(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                        QString sysfsRoot = QStringLiteral("/sys"));

    // An empty or relative path is taken from the current folder. Unknown
    // when the mount table cannot be read, NoRootDir when no mount holds it.
    DriveType typeOf(const QString& path) const;

    // The volumes a user would store files on: mounts of a known kind other
    // than the kernel's own, each listed once, in mount-table order.
    QList<Drive> drives() const;

private:
    QString mountInfoPath_;
    QString sysfsRoot_;
};

// DriveProbe on the real mount table.
DriveType driveType(const QString& path);
QList<Drive> drives();

// Bytes free for the user on the volume that holds path; -1 when unknown.
qint64 freeSpace(const QString& path);

} // namespace os
