#pragma once

// What must hold in the data whatever the user did, each rule read straight
// from the database file (plain SQLite) or the file system, never through the
// program's own code for the same thing.

#include <QSet>
#include <QString>
#include <QStringList>

namespace explorer {

// The broken rules of the database file, one text per offending row (the
// rule's name first); none when all hold.
QStringList brokenDataRules(const QString& databaseFile);

// The files under the attachments folder base that no incoming document of
// the database owns (paths relative to base), leaving out those in kept: a
// document's file belongs to it when it stands in base/supplier/account and
// is named type letter, date yyyyMMdd, "-", number, "-", a sequence number
// and an optional extension (each part with the characters a file name
// cannot hold made "_"; a second document with the same place adds
// "id<FATT_ID>_" after its number's "-").
QStringList strayAttachments(const QString& databaseFile, const QString& base, const QSet<QString>& kept);

// Every file under base, relative to it (hidden notes left out).
QSet<QString> filesUnder(const QString& base);

} // namespace explorer
