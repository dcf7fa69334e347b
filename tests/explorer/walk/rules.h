#pragma once

// What must hold in the data whatever the user did, each rule read straight
// from the database file (plain SQLite) or the file system, never through the
// program's own code for the same thing.

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

namespace explorer {

// What the walk saw happen that makes lawful a state the file alone would
// show as broken.
struct RuleAllowances {
    // The settings' default rates that "Ricrea la tabella delle aliquote"
    // left naming no rate: the settings keep them, and the next start tells.
    QSet<QString> defaultRatesRebuiltAway;
};

// The broken rules of the database file, one text per offending row (the
// rule's name first); none when all hold.
QStringList brokenDataRules(const QString& databaseFile, const RuleAllowances& allowed = {});

// The rows of a query on the database file, columns joined by "|"; none
// when it does not open or the query fails.
QStringList queryRows(const QString& databaseFile, const QString& sql);

// The settings' default VAT rate when it names no rate of the table; empty
// otherwise.
QString defaultRateNamingNothing(const QString& databaseFile);

// The VAT rates of the stored lines. A rate is its description (as the
// table and the line store it, compared without regard to case) and its
// figure, "6,4%|6.4"; a figure of 0 or less, or above 100, is a zero rate
// ("Esente|0"), whatever figure stands for it; a line with no figure has no
// rate.
struct LineRates {
    // The rates of each document's lines, sorted, by what tells a line apart
    // besides its rate and amounts: its document, its text and its article.
    std::map<QString, QStringList> byLine;
    // Every rate some line stores.
    QSet<QString> all() const;
};
LineRates storedLineRates(const QString& databaseFile);
// The rates of the rate table, as above.
QSet<QString> tableRates(const QString& databaseFile);

// Where the stored lines' rates break the rule that each line keeps the rate
// it was saved with or the one the user picked: a rate neither known (a
// rate of the table at some moment of the walk, or one stored at its start)
// nor typed (a description that is its own figure, "4,5%|4.5"); and, unless
// the user picked a rate in a line editor meanwhile, a line whose rate
// changed while the document kept as many lines of its text and article.
QStringList brokenLineRates(const LineRates& before, const LineRates& now, const QSet<QString>& known,
                            bool ratePicked);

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

// A party editor's grid of addresses and contacts as a step found or left
// it: each stored contact (by RUBR_ID) with its row's code, the stored
// addresses marked deleted (by REC_ID), and the stored contact open in the
// contact editor for a change (empty: none).
struct ContactRows {
    std::map<QString, QString> codeById;
    QSet<QString> addressesDeleted;
    QString editing;
};
// The contacts a user selects with a grid row, given the grid's RUBR_IDs
// (column 0) and codes (column 1): the row's own contact, the party's ("A")
// or an address's ("C"); from a row that is no contact (an address, a
// heading, a separator) the next contact of an address below it; from the
// heading row, any.
QSet<QString> contactsSelectedAt(const QStringList& ids, const QStringList& codes, int row);
// Where a step acted on a contact the user had not selected: a stored contact
// marked deleted in it, or opened for a change, that is not among selected.
// A contact marked with the address deleted in the same step goes with it.
QStringList contactsActedOnUnselected(const ContactRows& before, const ContactRows& after,
                                      const QSet<QString>& selected);

} // namespace explorer
