#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// One entry of the old file filter: what the chooser shows and the patterns
// it lists ("*.mdb", or several joined by ";").
struct FileFilter {
    QString description;
    QStringList patterns;

    // The entry as a Qt name filter: "Database (*.mdb) (*.mdb)". Qt takes the
    // patterns from the last parentheses; the chooser hides them, so the user
    // sees the description exactly as written.
    QString qtNameFilter() const;
    bool operator==(const FileFilter&) const = default;
};

// Splits "Database (*.mdb)| *.mdb|Tutti (*.*)|*.*" into its pairs. Blanks
// around a pattern are dropped; a description without patterns is ignored.
QList<FileFilter> parseFileFilter(const QString& filter);

} // namespace ui
