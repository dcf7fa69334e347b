/*
 * Fills three list widgets from the file system: mounted volumes, a folder with its ancestors and
 * subfolders, and the files of a folder that match a pattern. Each widget works by itself, and
 * nothing here passes a drive or folder from one to another, so the code using them has to do that
 * from their change signals. The two folder-based lists share one path: a new folder is made
 * absolute, checked, stored, and then read from disk. A failed check raises before anything is
 * stored, so the list keeps its old folder and rows. Rebuilding runs with the widget's signals
 * blocked, and the change signals follow only when the stored value really differs.
 */
#include "filelists.h"

#include "platform/vb/error.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace widgets {

namespace {
// Rows carry their full path under this role, because the displayed text is indented, shortened or
// has a volume name added.
constexpr int PathRole = Qt::UserRole + 1;

// An absolute path ignores base; a relative one is joined to it and then tidied: "../b" from
// "/home/a" gives "/home/a/../b", then "/home/b". The tidy form matters because callers compare
// paths as text to detect a change.
QString cleanAbsolute(const QString& base, const QString& path)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

// The folder must exist and be readable before a list may show it.
void checkFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        vb::raise(vb::ErrNo::PathNotFound);
    // A folder needs the execute permission to be entered, besides the read permission to be
    // listed.
    if (!info.isReadable() || !info.isExecutable()) {
        const bool isVolumeRoot = QStorageInfo(folder).rootPath() == folder;
        vb::raise(isVolumeRoot ? vb::ErrNo::DeviceUnavailable : vb::ErrNo::PathFileAccess);
    }
}

// "*.*" meant every file on the old system, names without a dot included.
QStringList nameFilters(const QString& pattern)
{
    QStringList filters;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        filters.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    // An empty pattern yields no parts and therefore matches every file. "*.mdb; *.*" gives the
    // filters "*.mdb" and "*".
    return filters.isEmpty() ? QStringList{QStringLiteral("*")} : filters;
}
} // namespace

// ---- DriveListBox ----------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

QString DriveListBox::drive() const
{
    return currentData(PathRole).toString();
}

void DriveListBox::setDrive(const QString& path)
{
    const QStorageInfo volume(path);
    // The lookup goes by the volume's root, so a path deep inside a volume finds its row. A valid
    // volume that the last refresh did not list gives -1 as well.
    const int index = volume.isValid() ? findData(volume.rootPath(), PathRole) : -1;
    if (index < 0)
        vb::raise(vb::ErrNo::DeviceUnavailable);
    setCurrentIndex(index);
}

void DriveListBox::setListIndex(int index)
{
    if (index < 0 || index >= count())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    setCurrentIndex(index);
}

void DriveListBox::refresh()
{
    // Read before clear() below, which drops the rows that hold it.
    const QString chosen = drive();
    QList<QStorageInfo> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Kernel views such as /proc hold no storage and are no drive.
        if (volume.isValid() && volume.isReady() && volume.bytesTotal() > 0)
            volumes.append(volume);
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });

    const QSignalBlocker quiet(this);
    clear();
    for (const QStorageInfo& volume : volumes) {
        const QString name = volume.displayName();
        const QString shown = name.isEmpty() || name == volume.rootPath()
                                  ? volume.rootPath()
                                  : QStringLiteral("%1 [%2]").arg(volume.rootPath(), name);
        addItem(shown);
        setItemData(count() - 1, volume.rootPath(), PathRole);
    }
    const int keep = findData(chosen, PathRole);
    // When the chosen volume is gone the first one is taken, and with signals blocked no Change
    // tells of it.
    setCurrentIndex(keep >= 0 ? keep : 0);
}

// ---- DirListBox ------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    path_ = QDir::currentPath();
    fill();
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        try {
            // A failed setPath leaves path_ untouched, so the refresh in the handler below rereads
            // the folder still shown.
            setPath(item->data(PathRole).toString());
        } catch (const vb::Error&) {
            // A folder that went away or cannot be read is simply not opened.
            refresh();
        }
    });
}

void DirListBox::setPath(const QString& path)
{
    const QString folder = cleanAbsolute(path_, path);
    checkFolder(folder);
    // Compared before path_ is overwritten. The same folder set again is still reread, but raises
    // no Change.
    const bool changed = folder != path_;
    path_ = folder;
    fill();
    if (changed)
        emit Change();
}

QString DirListBox::list(int index) const
{
    if (index >= 0 && index < listCount())
        return children_.at(index);
    // With the ancestors "/", "/home" and "/home/a", index -1 gives 2 ("/home/a"), -3 gives 0
    // ("/"), and -4 gives -1, which raises.
    const int up = ancestors_.size() + index;   // -1 is the last ancestor
    if (index < 0 && up >= 0)
        return ancestors_.at(up);
    vb::raise(vb::ErrNo::InvalidProcedureCall);
}

int DirListBox::listIndex() const
{
    // Rows run from the root to the current folder, then the folders inside.
    const int row = currentRow();
    // With three ancestors, row 2 is the current folder (-1) and row 4 is the second child (1). No
    // highlighted row also gives -1.
    return row < 0 ? -1 : row - int(ancestors_.size());
}

void DirListBox::refresh()
{
    fill();
}

// Rebuilds both path lists and the rows from path_, which must therefore be set first. The rows
// have to follow the order of ancestors_ then children_, since list() and listIndex() convert
// between them by the number of ancestors.
void DirListBox::fill()
{
    ancestors_.clear();
    // Climbs from the current folder, putting each parent in front, and ends at the root or where
    // the parent cannot be entered.
    for (QDir up(path_);; ) {
        ancestors_.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    children_.clear();
    const QDir here(path_);
    for (const QString& name : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        children_.append(here.absoluteFilePath(name));

    const QSignalBlocker quiet(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const QIcon& icon, const QString& folder, int depth) {
        // The root has no file name, so its whole path is shown instead.
        const QString name = QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + (name.isEmpty() ? folder : name));
        item->setData(PathRole, folder);
        addItem(item);
    };
    for (int depth = 0; depth < ancestors_.size(); ++depth)
        add(open, ancestors_.at(depth), depth);
    for (const QString& child : children_)
        add(closed, child, int(ancestors_.size()));
    // Highlights the current folder, the last ancestor, so listIndex() is -1 after each fill.
    setCurrentRow(int(ancestors_.size()) - 1);
}

// ---- FileListBox -----------------------------------------------------------

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    path_ = QDir::currentPath();
    refresh();
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void FileListBox::setPath(const QString& path)
{
    const QString folder = cleanAbsolute(path_, path);
    checkFolder(folder);
    const bool changed = folder != path_;
    path_ = folder;
    refresh();
    if (changed)
        emit PathChange();
}

void FileListBox::setPattern(const QString& pattern)
{
    // The patterns are compared as written, so a change of case alone counts as a change.
    const bool changed = pattern != pattern_;
    pattern_ = pattern;
    refresh();
    if (changed)
        emit PatternChange();
}

QString FileListBox::fileName() const
{
    const QListWidgetItem* item = currentItem();
    // The rows hold bare names as read from the folder; a full path needs path() in front.
    return item ? item->text() : QString();
}

QString FileListBox::list(int index) const
{
    if (index < 0 || index >= count())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    return item(index)->text();
}

void FileListBox::setListIndex(int index)
{
    // Unlike in the drive list, -1 is accepted here and removes the highlight.
    if (index < -1 || index >= count())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    setCurrentRow(index);
}

void FileListBox::refresh()
{
    QDir folder(path_);
    folder.setNameFilters(nameFilters(pattern_));
    folder.setFilter(QDir::Files);   // no hidden files; names matched without regard to case
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    const QSignalBlocker quiet(this);
    clear();
    addItems(folder.entryList());
}

} // namespace widgets
