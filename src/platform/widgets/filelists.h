#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace widgets {

// The drives of the machine. On this system a drive is a mounted volume:
// the list shows each volume's root path and, when it has one, its name.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The root path of the chosen volume.
    QString drive() const;
    // Chooses the volume that holds path (a root or any path on it);
    // raises 68 when no listed volume holds it.
    void setDrive(const QString& path);

    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index);

    // Reads the mounted volumes again, keeping the chosen one when it is still there.
    void refresh();

signals:
    // The chosen drive changed, by the user or by the program.
    void Change();
};

// The folders on the way to the current folder (the path), then the folders
// inside it. A double click opens a folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // A relative path is taken from the current one. Raises 76 when the
    // folder does not exist, 68 when a volume's root cannot be read and 75
    // when another folder cannot be read.
    void setPath(const QString& path);

    // The folders inside the current one: list(0) to list(listCount() - 1);
    // list(-1) is the current folder, list(-2) its parent and so on.
    int listCount() const { return int(children_.size()); }
    QString list(int index) const;
    // The highlighted entry on the same scale (-1: the current folder).
    int listIndex() const;

    void refresh();

signals:
    void Change();
    void Click();

private:
    void fill();

    QString path_;
    QStringList ancestors_;   // root first, the current folder last
    QStringList children_;    // full paths, by name
};

// The files of a folder whose names match a pattern ("*.mdb"; several
// patterns separated by ";"), in name order; names are compared without
// regard to case and hidden files are left out.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& path);          // raises 76 when the folder does not exist
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // The highlighted file's name, or "" when none is.
    QString fileName() const;

    int listCount() const { return count(); }
    QString list(int index) const;
    int listIndex() const { return currentRow(); }
    void setListIndex(int index);

    void refresh();

signals:
    void PathChange();
    void PatternChange();
    void Click();
    void DblClick();

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace widgets
