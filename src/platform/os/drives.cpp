/*
 * Finds what kind of volume a path lies on and lists the volumes by joining the kernel's mount
 * table with sysfs. Each query reads the table afresh into MountEntry values, so nothing is cached
 * and mounts made since the last call are seen. typeOf first resolves the path, then picks the
 * mount that holds it; drives goes through the whole table. Both leave the kind to kindOf, which
 * asks the block device first and falls back on the file-system type. freeSpace does not use the
 * table but asks QStorageInfo.
 */
#include "platform/os/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <optional>

namespace os {

namespace {

// The parts of a mount table line that are used here. The device numbers lead to the sysfs entry;
// a major number of 0 means the mount has no block device of its own, as with network shares and
// tmpfs.
struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString source;
    int major = 0;
    int minor = 0;
};

// The mount table escapes blanks, tabs, line feeds and backslashes in octal.
QString unescaped(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits: "My\040Disk" gives code 32, a blank.
        // The index moves on by 3 here and by 1 in the loop header, past all four bytes. Anything
        // that does not parse as octal is copied unchanged.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    // Decoding waits until all bytes are joined, because a character of a file name may take
    // several bytes.
    return QFile::decodeName(out);
}

std::optional<MountEntry> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    // A varying number of optional fields stands before the "-", so type and source are found
    // relative to it. In "36 35 8:1 / /home rw shared:1 - ext4 /dev/sda1 rw" the separator is
    // field 7, the type field 8 and the source field 9. Six fixed fields come first, so it cannot
    // be below 6.
    const qsizetype separator = fields.indexOf("-");
    if (fields.size() < 6 || separator < 6 || separator + 2 >= fields.size())
        return std::nullopt;
    const QList<QByteArray> device = fields.at(2).split(':');
    if (device.size() != 2)
        return std::nullopt;
    MountEntry entry;
    entry.major = device.at(0).toInt();
    entry.minor = device.at(1).toInt();
    entry.mountPoint = unescaped(fields.at(4));
    entry.fsType = QString::fromLatin1(fields.at(separator + 1));
    entry.source = unescaped(fields.at(separator + 2));
    return entry;
}

// No value means the table could not be opened, which differs from an empty list: typeOf answers
// Unknown for the first and NoRootDir for the second.
std::optional<QList<MountEntry>> readMountTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<MountEntry> entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Lines that do not parse, such as the empty one after the last line feed, are skipped
        // without failing the whole read.
        if (const auto entry = parseLine(line.trimmed()))
            entries.append(*entry);
    }
    return entries;
}

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Sysfs values end in a line feed, which must go before they are compared with "1" or "5". A
    // missing file gives an empty value that equals neither.
    return file.read(64).trimmed();
}

// The kind a block device itself tells, when it tells one.
std::optional<DriveType> blockDeviceKind(const QString& sysfsRoot, int major, int minor)
{
    // The entry under dev/block is a link; resolving it gives the real device folder, whose last
    // part is the device name and whose parent is the disk. The result is empty when sysfs has no
    // such device.
    QString device = QFileInfo(sysfsRoot + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor)).canonicalFilePath();
    if (device.isEmpty())
        return std::nullopt;
    // The "removable" flag and the device type belong to the whole disk, so for a partition such
    // as sda1 the lookup moves up to sda.
    if (QFileInfo::exists(device + QStringLiteral("/partition")))
        device = QFileInfo(device).path(); // the disk that holds the partition
    const QString name = QFileInfo(device).fileName();
    if (name.startsWith(QStringLiteral("sr")))
        return DriveType::CdRom;
    if (name.startsWith(QStringLiteral("ram")) || name.startsWith(QStringLiteral("zram")))
        return DriveType::RamDisk;
    constexpr const char* ScsiOpticalDevice = "5";
    if (readSmallFile(device + QStringLiteral("/device/type")) == ScsiOpticalDevice)
        return DriveType::CdRom;
    if (readSmallFile(device + QStringLiteral("/removable")) == "1")
        return DriveType::Removable;
    // An ordinary fixed disk ends here as well; its file system then decides, so ext4 on it
    // becomes Fixed.
    return std::nullopt;
}

DriveType fileSystemKind(const QString& fsType)
{
    static const QSet<QString> remote = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("coda"),
        QStringLiteral("9p"), QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("lustre"),
        QStringLiteral("davfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.glusterfs"),
    };
    static const QSet<QString> ram = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    static const QSet<QString> optical = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QSet<QString> disk = {
        QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"), QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("zfs"), QStringLiteral("f2fs"), QStringLiteral("jfs"),
        QStringLiteral("reiserfs"), QStringLiteral("vfat"), QStringLiteral("msdos"), QStringLiteral("exfat"),
        QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("fuseblk"), QStringLiteral("hfs"),
        QStringLiteral("hfsplus"), QStringLiteral("overlay"), QStringLiteral("nilfs2"),
        QStringLiteral("bcachefs"), QStringLiteral("erofs"), QStringLiteral("squashfs"),
    };
    // The four sets share no name, so the order of the tests does not matter. The match is exact
    // and case-sensitive, and a type in none of them is Unknown, which also keeps it out of
    // drives().
    if (remote.contains(fsType))
        return DriveType::Remote;
    if (ram.contains(fsType))
        return DriveType::RamDisk;
    if (optical.contains(fsType))
        return DriveType::CdRom;
    if (disk.contains(fsType))
        return DriveType::Fixed;
    return DriveType::Unknown;
}

DriveType kindOf(const MountEntry& entry, const QString& sysfsRoot)
{
    if (entry.major != 0) {
        if (const auto kind = blockDeviceKind(sysfsRoot, entry.major, entry.minor))
            return *kind;
    }
    return fileSystemKind(entry.fsType);
}

// The nearest existing folder or file on the way up from an absolute path,
// and the part below it that does not exist yet.
std::pair<QString, QString> splitAtExistingPart(const QString& path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString tail;
    // Each round moves the last name from the path to the front of the tail. With only /data
    // existing, "/data/new/a.txt" ends as "/data" and "new/a.txt". The test for "/" guarantees an
    // end.
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const QFileInfo info(existing);
        tail = tail.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + tail;
        existing = info.path();
    }
    return {existing, tail};
}

// The absolute path with symbolic links of its existing part resolved, so
// that it compares with the mount points.
QString resolvedPath(const QString& path)
{
    const auto [existing, tail] = splitAtExistingPart(path);
    QString resolved = QFileInfo(existing).canonicalFilePath();
    // When the existing part cannot be resolved, the unresolved path is still good enough to
    // compare.
    if (resolved.isEmpty())
        resolved = existing;
    if (tail.isEmpty())
        return resolved;
    // The root already ends in a slash; adding another would give "//new", which matches no mount
    // point below the root.
    return resolved.endsWith(QLatin1Char('/')) ? resolved + tail : resolved + QLatin1Char('/') + tail;
}

bool contains(const QString& mountPoint, const QString& path)
{
    // The root needs its own case, as adding a slash below would look for paths starting with
    // "//".
    if (mountPoint == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash stops "/data" from claiming "/database".
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

// Folders where the system keeps its own mounts, not the user's files.
bool isSystemFolder(const QString& mountPoint)
{
    // Mounts such as /dev/shm have a known kind, tmpfs, and would be listed without this test.
    // Volumes under /run/media/ are exempt because desktops mount the user's removable media
    // there.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run"}) {
        const QString folder = QString::fromLatin1(prefix);
        if (contains(folder, mountPoint) && !mountPoint.startsWith(QStringLiteral("/run/media/")))
            return true;
    }
    return false;
}

} // namespace

DriveProbe::DriveProbe(QString mountInfoPath, QString sysfsRoot)
    : mountInfoPath_(std::move(mountInfoPath)), sysfsRoot_(std::move(sysfsRoot))
{
}

DriveType DriveProbe::typeOf(const QString& path) const
{
    const auto mounts = readMountTable(mountInfoPath_);
    if (!mounts)
        return DriveType::Unknown;
    const QString resolved = resolvedPath(path);
    // Points into the mounts list, which must outlive it. All mount points that hold the path are
    // prefixes of it, so the longest is the innermost: for "/home/x", "/home" wins over "/".
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : *mounts) {
        // A later entry on the same mount point was mounted over the earlier.
        if (contains(entry.mountPoint, resolved)
            && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    if (!best)
        return DriveType::NoRootDir;
    return kindOf(*best, sysfsRoot_);
}

QList<Drive> DriveProbe::drives() const
{
    QList<Drive> result;
    const auto mounts = readMountTable(mountInfoPath_);
    if (!mounts)
        return result;
    for (const MountEntry& entry : *mounts) {
        const DriveType type = kindOf(entry, sysfsRoot_);
        if (type == DriveType::Unknown || isSystemFolder(entry.mountPoint))
            continue;
        Drive drive;
        drive.rootPath = entry.mountPoint;
        // The device or share, read from the table: asking a dead network
        // share for its label could hang the window that lists the drives.
        drive.name = entry.source;
        drive.type = type;
        const QFileInfo root(entry.mountPoint);
        drive.ready = root.isDir() && root.isReadable();
        // A mount over an already listed point replaces that entry in place, so the root path
        // stays unique and keeps its first position.
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const Drive& d) { return d.rootPath == drive.rootPath; });
        if (same != result.end())
            *same = drive;
        else
            result.append(drive);
    }
    return result;
}

DriveType driveType(const QString& path)
{
    return DriveProbe().typeOf(path);
}

QList<Drive> drives()
{
    return DriveProbe().drives();
}

qint64 freeSpace(const QString& path)
{
    // A file still to be created is measured at its nearest existing folder, so callers can ask
    // before writing.
    const QStorageInfo storage(splitAtExistingPart(path).first);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

} // namespace os
