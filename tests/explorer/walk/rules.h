#pragma once

// What must hold in the data whatever the user did, each rule read straight
// from the database file (plain SQLite) or the file system, never through the
// program's own code for the same thing.

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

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
// The same where several databases share the attachments folder (the walk
// changed its database): a file is stray when no document of any owns it.
QStringList strayAttachments(const QStringList& databaseFiles, const QString& base, const QSet<QString>& kept);

// Each incoming document of the database (by FATT_ID, every one, with files
// or none) with its files under base, each named by what follows its
// document's prefix (sequence number and extension), which stays the same
// when the files move with a new key.
std::map<long, QSet<QString>> attachmentsByDocument(const QString& databaseFile, const QString& base);

// The files a document had before and has no more now, of the documents
// that still stand: files lost.
QStringList lostAttachments(const std::map<long, QSet<QString>>& before, const std::map<long, QSet<QString>>& now);

// Where the files this rule gives each incoming document differ from those
// the program's windows list for it, both ways: a file of the document the
// windows do not find, and a file they list that is not the document's.
QStringList misfoundAttachments(const QString& databaseFile, const QString& base);

// Every file under base, relative to it (hidden notes left out).
QSet<QString> filesUnder(const QString& base);

} // namespace explorer
