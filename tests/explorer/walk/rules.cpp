/*
 * Reads an invoicing database through read-only connections and works out anew what its totals,
 * payment states, refunds, codes and attached files should be; differences come back as lines of
 * text, and an empty list means there is nothing to report. brokenDataRules judges one database as
 * it stands, with a table of queries and four computed checks. The functions that match files to
 * documents share placesOfDocuments, which turns rows into folders and name prefixes, and
 * filesUnder, which lists the disk. Lost files, line rates and contacts are judged by comparing
 * two snapshots, so the caller takes one before an action and one after it. No state is kept
 * between calls.
 */
#include "explorer/walk/rules.h"

#include "core/attachments.h"
#include "support/rawsqlite.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <memory>

namespace explorer {

namespace {

using Cents = long long;

// A read-only plain connection with the program's collation, closed when it
// goes.
class ReadConnection {
public:
    explicit ReadConnection(const QString& file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when the open fails, and that handle has to be
            // closed as well. db_ then goes back to null, which is what open() and the destructor
            // look at.
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        // Another connection may hold the file locked for a moment. Waiting up to two seconds
        // keeps such a lock from failing a query at once, since rows would report that failure as
        // a broken rule.
        sqlite3_busy_timeout(db_, 2000);
        // Has to come before the first query: SQLite refuses to compare or sort by a collation
        // that the connection does not know.
        jet::prepareConnection(db_);
    }
    ~ReadConnection()
    {
        if (!db_)
            return;
        // sqlite3_close refuses to close a connection that still has prepared statements, so they
        // are let go first.
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    // A copy would hold the same handle, and both destructors would close it.
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    // The functions below ask this before their first call of rows, which hands db_ on as it is.
    bool open() const { return db_ != nullptr; }
    // The rows of sql; a query that fails is itself a broken rule.
    QStringList rows(const QString& sql, QStringList& broken) const
    {
        // Each row is one text, its columns parted by "|" and a null given as the text NULL; the
        // callers split and compare it that way. A failure goes into broken with the query's text,
        // and the caller carries on with whatever rows came back.
        QString error;
        QStringList result = rawsql::rows(db_, sql, &error);
        if (!error.isEmpty())
            broken << QStringLiteral("query failed: ") + error + QStringLiteral(" in ") + sql;
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// An empty default rate is no default; one that names no rate is lawful only
// where the walk saw the rate table rebuilt away from under it.
const char* const DefaultRateGone = "settings' default VAT rate gone";

// Each rule: its name and a query whose rows break it.
struct Rule {
    // Stands before each offending row in the report. The default rate's rule is also looked up by
    // this text, so that entry has to keep using the DefaultRateGone constant.
    const char* name;
    const char* sql;
};

// Rows are reported as selected, so the columns serve to identify the offender. IS NOT is used on
// the year because <> would pass over a null ANNO; where the date is null too, the rule before it
// reports the document. In the rule on linked credit notes, (a.TIPO = 'N') <> (b.TIPO = 'N') keeps
// the links with a credit note on exactly one side. The default rate's query is run by
// defaultRateNamingNothing as well, and its rows are matched as text against the allowances, so a
// change of its columns changes both.
const Rule Rules[] = {
    {"line without its document",
     "SELECT d.FATT_ID, d.NRIGA FROM DETT_FATTURE d WHERE NOT EXISTS "
     "(SELECT 1 FROM FATTURE f WHERE f.FATT_ID = d.FATT_ID)"},
    {"document without an account of its date's year",
     "SELECT 'FATTURE', FATT_ID, CONTO_ID, DATA_FATT FROM FATTURE f WHERE DATA_FATT IS NULL OR NOT EXISTS "
     "(SELECT 1 FROM CONTI_FATTURAZIONE c WHERE c.CONTO_ID = f.CONTO_ID "
     "AND c.ANNO = CAST(substr(f.DATA_FATT, 1, 4) AS INTEGER)) "
     "UNION ALL SELECT 'DOC_ENTRATA', FATT_ID, CONTO_ID, DATA_FATT FROM DOC_ENTRATA e WHERE DATA_FATT IS NULL "
     "OR NOT EXISTS (SELECT 1 FROM CONTI_FATTURAZIONE c WHERE c.CONTO_ID = e.CONTO_ID "
     "AND c.ANNO = CAST(substr(e.DATA_FATT, 1, 4) AS INTEGER))"},
    {"document filed under another year than its date's",
     "SELECT 'FATTURE', FATT_ID, ANNO, DATA_FATT FROM FATTURE WHERE ANNO IS NOT CAST(substr(DATA_FATT, 1, 4) AS "
     "INTEGER) UNION ALL SELECT 'DOC_ENTRATA', FATT_ID, ANNO, DATA_FATT FROM DOC_ENTRATA "
     "WHERE ANNO IS NOT CAST(substr(DATA_FATT, 1, 4) AS INTEGER)"},
    {"party's product gone",
     "SELECT ANA_ID, PROD_ID FROM PRODTOANAG p WHERE NOT EXISTS (SELECT 1 FROM PRODOTTI x WHERE x.PROD_ID = "
     "p.PROD_ID) OR NOT EXISTS (SELECT 1 FROM ANAGRAFICA a WHERE a.ANA_ID = p.ANA_ID)"},
    {"region's country gone",
     "SELECT ID_PAESE, ID_REGIONE FROM REGIONE r WHERE NOT EXISTS (SELECT 1 FROM PAESE p WHERE p.ID_PAESE = "
     "r.ID_PAESE)"},
    {"province's region gone",
     "SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA FROM PROVINCIA p WHERE NOT EXISTS (SELECT 1 FROM REGIONE r "
     "WHERE r.ID_PAESE = p.ID_PAESE AND r.ID_REGIONE = p.ID_REGIONE)"},
    {"town's province gone",
     "SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM COMUNE c WHERE "
     "(IFNULL(ID_PROVINCIA, '') <> '' AND NOT EXISTS (SELECT 1 FROM PROVINCIA p WHERE p.ID_PAESE = c.ID_PAESE "
     "AND p.ID_REGIONE = c.ID_REGIONE AND p.ID_PROVINCIA = c.ID_PROVINCIA)) OR (IFNULL(ID_PROVINCIA, '') = '' "
     "AND IFNULL(ID_REGIONE, '') <> '' AND NOT EXISTS (SELECT 1 FROM REGIONE r WHERE r.ID_PAESE = c.ID_PAESE "
     "AND r.ID_REGIONE = c.ID_REGIONE)) OR NOT EXISTS (SELECT 1 FROM PAESE p WHERE p.ID_PAESE = c.ID_PAESE)"},
    {"settings' town gone",
     "SELECT PAESE, REGIONE, PROVINCIA, COMUNE FROM IMPOSTAZIONI s WHERE IFNULL(COMUNE, '') <> '' AND NOT EXISTS "
     "(SELECT 1 FROM COMUNE c WHERE c.ID_PAESE = s.PAESE AND IFNULL(c.ID_REGIONE, '') = IFNULL(s.REGIONE, '') "
     "AND IFNULL(c.ID_PROVINCIA, '') = IFNULL(s.PROVINCIA, '') AND c.NOME = s.COMUNE)"},
    {"linked document gone",
     "SELECT DOC_ID1, DOC_ID2 FROM DOCTODOC l WHERE NOT EXISTS (SELECT 1 FROM FATTURE f WHERE f.FATT_ID = "
     "l.DOC_ID1) OR NOT EXISTS (SELECT 1 FROM FATTURE f WHERE f.FATT_ID = l.DOC_ID2)"},
    {"instalment's document gone",
     "SELECT PAG_ID, FATT_ID, MOV_CASSA FROM PAGAMENTI p WHERE (MOV_CASSA = 'E' AND NOT EXISTS (SELECT 1 FROM "
     "FATTURE f WHERE f.FATT_ID = p.FATT_ID)) OR (MOV_CASSA = 'U' AND NOT EXISTS (SELECT 1 FROM DOC_ENTRATA e "
     "WHERE e.FATT_ID = p.FATT_ID)) OR MOV_CASSA IS NULL OR MOV_CASSA NOT IN ('E', 'U')"},
    {"address's party gone",
     "SELECT REC_ID, ANA_ID FROM RECAPITI r WHERE NOT EXISTS (SELECT 1 FROM ANAGRAFICA a WHERE a.ANA_ID = "
     "r.ANA_ID)"},
    {"address kind's address gone",
     "SELECT REC_ID, TIPO_ID FROM R_REC_TIPO k WHERE NOT EXISTS (SELECT 1 FROM RECAPITI r WHERE r.REC_ID = "
     "k.REC_ID)"},
    {"contact's party or address gone",
     "SELECT RUBR_ID, ANA_ID, REC_ID FROM RUBRICA c WHERE NOT EXISTS (SELECT 1 FROM ANAGRAFICA a WHERE a.ANA_ID "
     "= c.ANA_ID) OR (IFNULL(REC_ID, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM RECAPITI r WHERE r.REC_ID = "
     "c.REC_ID))"},
    {"account without its counters",
     "SELECT CONTO_ID, ANNO FROM CONTI_FATTURAZIONE c WHERE NOT EXISTS (SELECT 1 FROM NUMERAZIONE n WHERE "
     "n.CONTO_ID = c.CONTO_ID AND n.ANNO = c.ANNO AND n.F IS NOT NULL AND n.R IS NOT NULL AND n.N IS NOT NULL "
     "AND n.B IS NOT NULL AND n.O IS NOT NULL AND n.P IS NOT NULL)"},
    {DefaultRateGone,
     "SELECT IVA FROM IMPOSTAZIONI s WHERE TRIM(IFNULL(IVA, '')) <> '' AND NOT EXISTS (SELECT 1 FROM ALIQUOTE_IVA a "
     "WHERE a.DESCRIZIONE = s.IVA)"},
    {"settings' country gone",
     "SELECT PAESE FROM IMPOSTAZIONI s WHERE IFNULL(PAESE, '') <> '' AND NOT EXISTS (SELECT 1 FROM PAESE p "
     "WHERE p.ID_PAESE = s.PAESE)"},
    {"settings' region gone",
     "SELECT PAESE, REGIONE FROM IMPOSTAZIONI s WHERE IFNULL(REGIONE, '') <> '' AND NOT EXISTS (SELECT 1 FROM "
     "REGIONE r WHERE r.ID_PAESE = s.PAESE AND r.ID_REGIONE = s.REGIONE)"},
    {"settings' province gone",
     "SELECT PAESE, REGIONE, PROVINCIA FROM IMPOSTAZIONI s WHERE IFNULL(PROVINCIA, '') <> '' AND NOT EXISTS "
     "(SELECT 1 FROM PROVINCIA p WHERE p.ID_PAESE = s.PAESE AND p.ID_REGIONE = s.REGIONE "
     "AND p.ID_PROVINCIA = s.PROVINCIA)"},
    {"number given twice",
     "SELECT TIPO, CONTO_ID, ANNO, FATT_NUM, group_concat(FATT_ID) FROM (SELECT * FROM FATTURE ORDER BY FATT_ID) "
     "WHERE NOT IFNULL(ELIMINATO, 0) GROUP BY TIPO, CONTO_ID, ANNO, FATT_NUM HAVING COUNT(*) > 1"},
    {"refund without its credit note",
     "SELECT PAG_ID, FATT_ID, NC_ID FROM PAGAMENTI p WHERE TIPO_DESCR = 'Rimborso' AND NOT EXISTS (SELECT 1 FROM "
     "FATTURE n WHERE n.FATT_ID = p.NC_ID AND n.TIPO = 'N')"},
    {"refund without a link",
     "SELECT PAG_ID, FATT_ID, NC_ID FROM PAGAMENTI p WHERE TIPO_DESCR = 'Rimborso' AND NOT EXISTS (SELECT 1 FROM "
     "DOCTODOC l WHERE (l.DOC_ID1 = p.FATT_ID AND l.DOC_ID2 = p.NC_ID) OR (l.DOC_ID1 = p.NC_ID "
     "AND l.DOC_ID2 = p.FATT_ID))"},
    {"linked credit note without its refund",
     "SELECT l.DOC_ID1, l.DOC_ID2 FROM DOCTODOC l JOIN FATTURE a ON a.FATT_ID = l.DOC_ID1 JOIN FATTURE b ON "
     "b.FATT_ID = l.DOC_ID2 WHERE (a.TIPO = 'N') <> (b.TIPO = 'N') AND NOT EXISTS (SELECT 1 FROM PAGAMENTI p "
     "WHERE p.TIPO_DESCR = 'Rimborso' AND p.MOV_CASSA = 'E' AND ((a.TIPO = 'N' AND p.NC_ID = a.FATT_ID AND "
     "p.FATT_ID = b.FATT_ID) OR (b.TIPO = 'N' AND p.NC_ID = b.FATT_ID AND p.FATT_ID = a.FATT_ID)))"},
};

// Half up, away from zero, of num / den (den > 0), worked out wide enough
// for an amount of any size a line stores times a rate.
Cents divideHalfUp(__int128 num, __int128 den)
{
    // Integer division cuts towards zero, so a negative amount is turned positive, rounded and
    // turned back. 25 cents at 22% is 55000 / 10000 = 5,5: (110000 + 10000) / 20000 gives 6, and
    // -25 cents gives -6.
    return Cents(num >= 0 ? (num * 2 + den) / (den * 2) : -((-num * 2 + den) / (den * 2)));
}

// The cents a stored amount's double can stand for either side of it: none
// up to about 90.000.000.000.000, where a double still tells every cent
// apart; past that, the half of its step.
Cents doubleSlack(const QString& text)
{
    const double value = std::fabs(text.toDouble());
    // The gap to the next double above, in cents. At 100.000.000.000.000 neighbouring doubles
    // stand 1/64 apart, which is 1,5625 cents, so the slack is 0,78 rounded up to 1; at
    // 60.000.000.000.000 the gap is 1/128, or 0,78 cents, and the slack is 0. A text that is no
    // number, such as NULL, reads as 0 and has no slack.
    const long double step = (static_cast<long double>(std::nextafter(value, HUGE_VAL)) - value) * 100;
    return step < 1 ? 0 : Cents(std::ceil(step / 2));
}

// Gives the nearest cents in any case; the result tells whether the text was a whole number of
// them. 12.344 sets 1234 and returns false, because 12.34 is another double. NULL counts as 0 and
// as whole.
bool toCents(const QString& text, Cents& cents)
{
    if (text == QLatin1String("NULL")) {
        cents = 0;
        return true;
    }
    const double value = text.toDouble();
    cents = std::llround(static_cast<long double>(value) * 100);
    // In whole cents when it is the double that amount of cents is stored as
    // (4.999.999.999.999,95 is kept as ...,9501953125); past where a double
    // tells cents apart, any double is.
    return static_cast<double>(static_cast<long double>(cents) / 100) == value || doubleSlack(text) > 0;
}

// An amount column read to its every digit: the database's own text of a
// double keeps only fifteen.
QString exact(const char* column)
{
    // Seventeen significant digits bring a double back unchanged, and without the "!" SQLite's
    // printf stops at sixteen. The CASE keeps a null a null, which printf would turn into a zero.
    // The column's name goes into the SQL unquoted, so it must be a plain identifier.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE printf('%!.17g', %1) END").arg(QLatin1String(column));
}

// The stored totals that differ from the document's lines: per VAT code the
// amounts added, each rated code's VAT rounded half up; a code of 0, below 0
// or above 100 is a zero rate; a line without a code counts for nothing.
QStringList wrongTotals(const ReadConnection& db, QStringList& broken)
{
    struct Sums {
        // Whole hundredths make exact map keys, which doubles would not: 22% is 2200, 4,5% is 450,
        // and 10000 stands for 100%.
        std::map<Cents, Cents> byCode;   // the code in hundredths
        Cents slack = 0;                 // what the lines' doubles leave open
    };
    std::map<long, Sums> documents;
    for (const QString& row :
         db.rows(QStringLiteral("SELECT FATT_ID, NRIGA, %1, IVA FROM DETT_FATTURE WHERE IVA IS NOT NULL").arg(exact("IMPORTO")),
                 broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Cents amount = 0;
        // An amount that is not in whole cents is reported here and still added, rounded, so the
        // document's totals are compared all the same.
        if (!toCents(c.value(2), amount))
            broken << QStringLiteral("line amount not in whole cents: document %1 line %2 amount %3")
                          .arg(c.value(0), c.value(1), c.value(2));
        Sums& sums = documents[c.value(0).toLong()];
        sums.byCode[std::llround(c.value(3).toDouble() * 100)] += amount;
        sums.slack += doubleSlack(c.value(2));
    }
    QStringList wrong;
    for (const QString& row : db.rows(QStringLiteral("SELECT FATT_ID, %1, %2, %3 FROM FATTURE")
                                          .arg(exact("IMPONIBILE_IVA"), exact("IMP_IVA"), exact("TOT_FATT")),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Cents taxable = 0, exempt = 0, vat = 0;
        // The [] makes an empty entry for a document without lines, whose stored totals are then
        // expected to be 0.
        for (const auto& [code, amount] : documents[c.value(0).toLong()].byCode) {
            // A zero-rated amount stays out of the taxable sum and the VAT but is part of the
            // document's total.
            if (code <= 0 || code > 10000) {
                exempt += amount;
                continue;
            }
            taxable += amount;
            // The rounding is done once per code, on the sum. Two lines of 10,01 and 10,02 at 22%
            // make 2003 cents and 440,66 of VAT, stored as 441; rounding line by line would give
            // 220 + 220 = 440 and a false difference.
            vat += divideHalfUp(__int128(amount) * code, 10000);
        }
        Cents storedTaxable = 0, storedVat = 0, storedTotal = 0;
        // A null total reads as 0, so it agrees with a document whose lines add up to nothing.
        toCents(c.value(1), storedTaxable);
        toCents(c.value(2), storedVat);
        toCents(c.value(3), storedTotal);
        // Past the amounts a double holds to the cent, the stored figures
        // and the lines may each stand half a step off.
        const Cents slack =
            documents[c.value(0).toLong()].slack + doubleSlack(c.value(1)) + doubleSlack(c.value(2)) + doubleSlack(c.value(3));
        // For everyday amounts the slack is 0, so a single cent apart already counts as a
        // difference.
        const auto differ = [slack](Cents a, Cents b) { return (a > b ? a - b : b - a) > slack; };
        if (differ(storedTaxable, taxable) || differ(storedVat, vat) || differ(storedTotal, taxable + vat + exempt))
            wrong << QStringLiteral("totals differ from lines: document %1 stores %2/%3/%4, lines give %5/%6/%7")
                         .arg(c.value(0))
                         .arg(storedTaxable)
                         .arg(storedVat)
                         .arg(storedTotal)
                         .arg(taxable)
                         .arg(vat)
                         .arg(taxable + vat + exempt);
    }
    return wrong;
}

// Whether a stored Yes/No is Yes: any number but 0.
bool isYes(const QString& text)
{
    return text != QLatin1String("NULL") && text.toDouble() != 0;
}

// The payment state and lock that each document's instalments give, against
// the stored ones. The instalments that count towards the total are "Rata",
// "Acconto" and "Saldo": when some of them are paid and their paid amounts
// reach the document's total it is paid ("S"); when any instalment is paid,
// of those types or any other named one (a refund), it is partly paid ("P");
// otherwise it is unpaid ("N"). A paid or partly paid outgoing document is
// locked.
QStringList wrongPaymentStates(const ReadConnection& db, QStringList& broken)
{
    struct Paid {
        bool counted = false;   // some counted instalment is paid
        Cents countedSum = 0;
        bool other = false;     // some other named instalment is paid
    };
    // The movement is part of the key because the two document tables are numbered apart: an "E"
    // instalment belongs to FATTURE and a "U" one to DOC_ENTRATA, and the same FATT_ID may stand
    // in both.
    std::map<std::pair<QString, long>, Paid> paid;
    // PAGATO <> 0 also leaves out a null, which so counts as not paid.
    for (const QString& row : db.rows(QStringLiteral("SELECT MOV_CASSA, FATT_ID, TIPO_DESCR, IMPORTO_SCAD FROM "
                                                     "PAGAMENTI WHERE PAGATO <> 0"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Paid& p = paid[{c.value(0).toUpper(), c.value(1).toLong()}];
        const QString type = c.value(2);
        if (type.compare(QLatin1String("Rata"), Qt::CaseInsensitive) == 0
            || type.compare(QLatin1String("Acconto"), Qt::CaseInsensitive) == 0
            || type.compare(QLatin1String("Saldo"), Qt::CaseInsensitive) == 0) {
            Cents amount = 0;
            toCents(c.value(3), amount);
            // A paid instalment with a null amount does not count as a payment: it adds 0 to the
            // sum and leaves counted as it was, so on its own it leaves the document at "N".
            p.counted = p.counted || c.value(3) != QLatin1String("NULL");
            p.countedSum += amount;
        } else if (type != QLatin1String("NULL")) {
            p.other = true;
        }
    }
    QStringList wrong;
    for (const auto& [table, movement] : {std::pair{"FATTURE", "E"}, std::pair{"DOC_ENTRATA", "U"}}) {
        for (const QString& row : db.rows(QStringLiteral("SELECT FATT_ID, TOT_FATT, STATO_PAG, BLOCCATA FROM ")
                                              + QString::fromLatin1(table),
                                          broken)) {
            const QStringList c = row.split(QLatin1Char('|'));
            const auto found = paid.find({QString::fromLatin1(movement), c.value(0).toLong()});
            // A document with no paid instalment is not in the map and is judged by an empty Paid,
            // which gives "N".
            const Paid p = found == paid.end() ? Paid() : found->second;
            Cents total = 0;
            toCents(c.value(1), total);
            // With a total of 100,00, paid instalments of 40,00 and 60,00 give "S", the first
            // alone gives "P", and a paid refund alone gives "P" too. counted is asked for before
            // the sums are compared, as a document with a total of 0 and nothing paid would
            // otherwise pass for paid.
            const QString state = p.counted && total <= p.countedSum ? QStringLiteral("S")
                                  : p.counted || p.other             ? QStringLiteral("P")
                                                                     : QStringLiteral("N");
            // The lock is checked one way only: a missing lock on a paid or partly paid FATTURE
            // row is reported, while a lock on an unpaid one or on a DOC_ENTRATA row is let pass.
            const bool lockDue = state != QLatin1String("N") && QLatin1String(movement) == QLatin1String("E");
            if (c.value(2) != state || (lockDue && !isYes(c.value(3))))
                wrong << QStringLiteral("payment state differs from instalments: %1 %2 stores %3%4, instalments give %5%6")
                             .arg(QString::fromLatin1(table), c.value(0), c.value(2),
                                  isYes(c.value(3)) ? QStringLiteral(" locked") : QString(), state,
                                  lockDue ? QStringLiteral(" locked") : QString());
        }
    }
    return wrong;
}

// Each refund is its credit note's total as a negative amount.
QStringList wrongRefunds(const ReadConnection& db, QStringList& broken)
{
    QStringList wrong;
    // The join leaves out a refund whose NC_ID finds no document; the rule "refund without its
    // credit note" reports that one. A note that totals 12200 cents asks for a refund of -12200.
    for (const QString& row : db.rows(QStringLiteral("SELECT p.PAG_ID, p.FATT_ID, p.NC_ID, p.IMPORTO_SCAD, n.TOT_FATT "
                                                     "FROM PAGAMENTI p JOIN FATTURE n ON n.FATT_ID = p.NC_ID WHERE "
                                                     "p.TIPO_DESCR = 'Rimborso'"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Cents refund = 0, total = 0;
        toCents(c.value(3), refund);
        toCents(c.value(4), total);
        if (refund != -total)
            wrong << QStringLiteral("refund differs from its credit note: instalment %1 of document %2 is %3, note %4 "
                                    "totals %5")
                         .arg(c.value(0), c.value(1))
                         .arg(refund)
                         .arg(c.value(2))
                         .arg(total);
    }
    return wrong;
}

// The codes other rows and the windows find a record by: the text columns of
// a primary key or an index, and the copies of codes a row keeps (a party's
// alias, an account, an article, a place's codes, a tax code, a type letter),
// a delivery's and a destination's copies ("D_", "V_") included.
bool isKeyColumn(const QString& name, bool indexed)
{
    // Names stand here in capitals and without the "D_" or "V_" prefix, because isKeyColumn brings
    // a column's name to that form before looking it up: "d_cap" is found as CAP.
    static const QSet<QString> codes{
        QStringLiteral("ALIAS"),      QStringLiteral("CONTO_ID"),       QStringLiteral("ART_ID"),
        QStringLiteral("PAESE"),      QStringLiteral("REGIONE"),        QStringLiteral("PROVINCIA"),
        QStringLiteral("CAP"),        QStringLiteral("CODICE_FISCALE"), QStringLiteral("PARTITA_IVA"),
        QStringLiteral("TIPO"),       QStringLiteral("STATO_PAG"),      QStringLiteral("MOV_CASSA"),
        QStringLiteral("TIPO_IVA"),   QStringLiteral("CATEGORIA"),      QStringLiteral("LOGIN"),
        QStringLiteral("DOC_TIPO1"),  QStringLiteral("DOC_TIPO2"),      QStringLiteral("DOC_CONTO1"),
        QStringLiteral("DOC_CONTO2"),
    };
    if (indexed)
        return true;
    QString bare = name.toUpper();
    if (bare.startsWith(QLatin1String("D_")) || bare.startsWith(QLatin1String("V_")))
        bare = bare.mid(2);
    return codes.contains(bare);
}

// A text as an SQL literal ('...') or a name ("...").
QString quotedAs(const QString& text, QChar quote)
{
    // A quote inside the text is doubled, which is how SQL escapes it: l'anno becomes 'l''anno'.
    // Table, column and index names are read from the file itself, so they may hold quotes or
    // blanks.
    return quote + QString(text).replace(quote, QString(2, quote)) + quote;
}

// Every stored key or code longer than the length its column declares
// ("VARCHAR(3)"), read from the file's own table definitions.
QStringList keysTooLong(const ReadConnection& db, QStringList& broken)
{
    // Matches CHAR(3), VARCHAR(3), NCHAR(3) and NVARCHAR(3) and captures the 3. A column declared
    // otherwise, as TEXT or INTEGER, has no length to hold to and is skipped.
    static const QRegularExpression declared(QStringLiteral("^\\s*N?(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QChar literal = QLatin1Char('\''), name = QLatin1Char('"');
    QStringList wrong;
    for (const QString& table : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                       "name NOT LIKE 'sqlite_%' ORDER BY name"),
                                        broken)) {
        // Gathers the columns of the table's indexes in capitals, as SQLite's column names are the
        // same in either case; the lookup below puts the column's name in capitals too.
        QSet<QString> indexed;
        for (const QString& index :
             db.rows(QStringLiteral("SELECT name FROM pragma_index_list(%1)").arg(quotedAs(table, literal)), broken))
            for (const QString& column :
                 db.rows(QStringLiteral("SELECT name FROM pragma_index_info(%1)").arg(quotedAs(index, literal)), broken))
                indexed.insert(column.toUpper());
        for (const QString& row : db.rows(
                 QStringLiteral("SELECT name, type, pk FROM pragma_table_info(%1)").arg(quotedAs(table, literal)), broken)) {
            const QString column = row.section(QLatin1Char('|'), 0, 0);
            const QRegularExpressionMatch length = declared.match(row.section(QLatin1Char('|'), 1, 1));
            // pk is the column's place within the primary key, counted from 1, and 0 for a column
            // outside it.
            const bool inPrimaryKey = row.section(QLatin1Char('|'), 2, 2) != QLatin1String("0");
            if (!length.hasMatch() || !isKeyColumn(column, inPrimaryKey || indexed.contains(column.toUpper())))
                continue;
            // SQLite does not enforce a declared length, so a value that is too long is stored
            // without complaint and has to be looked for. length() counts characters of a text,
            // and the report counts code points with toUcs4 to agree with it; QString's own size
            // would count some characters twice. A value held by several rows is reported once for
            // each.
            for (const QString& value : db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE length(%1) > %3 ORDER BY 1")
                                                    .arg(quotedAs(column, name), quotedAs(table, name),
                                                         length.captured(1)),
                                                broken))
                wrong << QStringLiteral("key longer than its column: %1.%2 holds \"%3\", %4 characters of %5")
                             .arg(table, column, value)
                             .arg(value.toUcs4().size())
                             .arg(length.captured(1));
        }
    }
    return wrong;
}

// A part of a path taken from data, as a file name can hold it.
QString safePart(const QString& part)
{
    // "12/A" becomes "12_A", ".x" becomes "_x" and an empty part becomes "_", so a path always has
    // its two folder levels. The result is matched against names on disk, so a change here changes
    // which files count as owned.
    QString safe = part;
    for (QChar& c : safe)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

} // namespace

// Gives one line for each breach found, and an empty list when the checks all hold. A database
// that does not open gives that one line alone, as no query could be run.
QStringList brokenDataRules(const QString& databaseFile, const RuleAllowances& allowed)
{
    QStringList broken;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return {QStringLiteral("database does not open: ") + databaseFile};
    // SQLite answers with the single row "ok" for a sound file and with one row per problem
    // otherwise.
    const QStringList integrity = db.rows(QStringLiteral("PRAGMA integrity_check"), broken);
    if (integrity != QStringList{QStringLiteral("ok")})
        broken << QStringLiteral("integrity check: ") + integrity.join(QLatin1String("; "));
    // The allowance covers the default rate's rule alone, and only for a row whose text is the
    // very one noted; rows of the other rules are always reported.
    for (const Rule& rule : Rules)
        for (const QString& row : db.rows(QString::fromLatin1(rule.sql), broken))
            if (QLatin1String(rule.name) != QLatin1String(DefaultRateGone) || !allowed.defaultRatesRebuiltAway.contains(row))
                broken << QString::fromLatin1(rule.name) + QStringLiteral(": ") + row;
    // Each of these checks writes its failed queries straight into broken and returns its
    // findings, so both end up in the one list.
    broken << wrongTotals(db, broken);
    broken << wrongPaymentStates(db, broken);
    broken << wrongRefunds(db, broken);
    broken << keysTooLong(db, broken);
    return broken;
}

// Paths are relative to base with "/" between their parts, the form in which places, kept files
// and the windows' lists are compared. An empty base has to be stopped here, as QDir takes an
// empty path for the working directory.
QSet<QString> filesUnder(const QString& base)
{
    QSet<QString> files;
    if (base.isEmpty())
        return files;
    const QDir root(base);
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(root.relativeFilePath(path));
    }
    return files;
}

namespace {

// A field the program reads as blank: NULL, or nothing but spaces (a number
// typed as blanks names its files' place as an empty one does).
bool blankField(const QString& value)
{
    return value == QLatin1String("NULL") || value.trimmed().isEmpty();
}

// Where a document's files stand: its folder under the attachments folder
// and the start of their names.
struct Place {
    long fattId = 0;
    QString folder;
    QString prefix;
};

// The places of the incoming documents of a database, by the rule's own
// reading of their rows: the first document of a place owns the plain
// prefix, the later ones add their id.
std::vector<Place> placesOfDocuments(const ReadConnection& db, QStringList& broken)
{
    std::vector<Place> places;
    // Counts how many documents have already taken a place. The query's order by FATT_ID matters:
    // it makes the document with the lowest id the first of its place, and so the owner of the
    // plain prefix.
    std::map<QString, int> seen;
    for (const QString& row : db.rows(QStringLiteral("SELECT FATT_ID, TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM "
                                                     "DOC_ENTRATA ORDER BY FATT_ID"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        auto text = [&](int i) { return blankField(c.value(i)) ? QString() : c.value(i); };
        const QString folder = safePart(text(3)) + QLatin1Char('/') + safePart(text(2));
        // Type "F", date 2024-03-05 and number "12/A" give "F20240305-12_A-". If a document with
        // id 57 comes second to the same place, its prefix is "F20240305-12_A-id57_". A blank date
        // leaves its digits out.
        const QString prefix =
            text(1) + text(5).left(10).remove(QLatin1Char('-')) + QLatin1Char('-') + safePart(text(4)) + QLatin1Char('-');
        const QString place = folder + QLatin1Char('/') + prefix;
        places.push_back({c.value(0).toLong(), folder,
                          seen[place]++ == 0 ? prefix : QString(prefix + QStringLiteral("id") + c.value(0) + QLatin1Char('_'))});
    }
    return places;
}

// Whether the file name (without its folder) is one of place's: the prefix,
// a sequence number and an optional extension.
bool ownedBy(const Place& place, const QString& folder, const QString& name)
{
    // Keeps documents with similar prefixes apart. After "F20240305-12_A-" the remainder "3.pdf"
    // fits, but "id57_3.pdf" does not, so the first document does not claim the files of document
    // 57. The hyphen is barred as well, so number "12" does not claim "12-3-1.pdf", which belongs
    // to number "12-3".
    static const QRegularExpression rest(QStringLiteral("^[0-9]+(\\.[^.\\-]+)?$"));
    return folder == place.folder && name.startsWith(place.prefix) && rest.match(name.mid(place.prefix.size())).hasMatch();
}

// A file standing directly in the base folder gets an empty folder. A Place's folder holds at
// least a "/", so such a file belongs to no document.
std::pair<QString, QString> folderAndName(const QString& file)
{
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    return {slash < 0 ? QString() : file.left(slash), file.mid(slash + 1)};
}

} // namespace

// Several databases may keep their files under one base, so a file is stray only when no document
// of any of them owns it. kept holds relative paths, as filesUnder gives them. A database that
// does not open is passed over and so claims no file, and a base that does not exist has no
// strays. Failed queries are returned after the strays.
QStringList strayAttachments(const QStringList& databaseFiles, const QString& base, const QSet<QString>& kept)
{
    QStringList stray;
    if (base.isEmpty() || !QDir(base).exists())
        return stray;
    QStringList broken;
    std::vector<Place> places;
    for (const QString& file : databaseFiles) {
        const ReadConnection db(file);
        if (!db.open())
            continue;
        const std::vector<Place> own = placesOfDocuments(db, broken);
        places.insert(places.end(), own.begin(), own.end());
    }
    for (const QString& file : filesUnder(base)) {
        if (kept.contains(file))
            continue;
        const auto [folder, name] = folderAndName(file);
        bool owned = false;
        for (const Place& place : places)
            owned = owned || ownedBy(place, folder, name);
        if (!owned)
            stray << QStringLiteral("attached file no document owns: ") + file;
    }
    return stray + broken;
}

QStringList strayAttachments(const QString& databaseFile, const QString& base, const QSet<QString>& kept)
{
    return strayAttachments(QStringList{databaseFile}, base, kept);
}

// Files are noted by what follows their prefix ("3.pdf"), not by their whole name. A document
// whose alias, number or date changes has its files under another folder or prefix, and the two
// snapshots can still be compared.
std::map<long, QSet<QString>> attachmentsByDocument(const QString& databaseFile, const QString& base)
{
    std::map<long, QSet<QString>> owned;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return owned;
    QStringList broken;
    const std::vector<Place> places = placesOfDocuments(db, broken);
    // Gives each document an entry even when it has no file. lostAttachments takes a missing entry
    // for a deleted document and passes over it, so without this line a document that lost its
    // last file would go unreported. It comes before the check of the folder for the same reason:
    // if the whole folder is gone, the files are reported as lost.
    for (const Place& place : places)
        owned[place.fattId];
    if (base.isEmpty() || !QDir(base).exists())
        return owned;
    for (const QString& file : filesUnder(base)) {
        const auto [folder, name] = folderAndName(file);
        for (const Place& place : places)
            if (ownedBy(place, folder, name))
                owned[place.fattId].insert(name.mid(place.prefix.size()));
    }
    return owned;
}

// Takes two results of attachmentsByDocument. With {1.pdf, 2.pdf} before and {1.pdf} now, 2.pdf is
// reported; files added since are not looked at. A document missing from now is skipped, as its
// files may go with it. The names are sorted because a QSet has no fixed order.
QStringList lostAttachments(const std::map<long, QSet<QString>>& before, const std::map<long, QSet<QString>>& now)
{
    QStringList lost;
    for (const auto& [fattId, files] : before) {
        const auto still = now.find(fattId);
        if (still == now.end())
            continue;
        QStringList gone = (files - still->second).values();
        gone.sort();
        for (const QString& file : gone)
            lost << QStringLiteral("attached file lost: document %1 file %2").arg(fattId).arg(file);
    }
    return lost;
}

// Compares two answers to which files a document has: the rule's own, from placesOfDocuments and
// ownedBy, and the one given by incoming::placesOf and incoming::attachedFiles. Differences are
// reported in both directions.
QStringList misfoundAttachments(const QString& databaseFile, const QString& base)
{
    QStringList misfound;
    if (base.isEmpty() || !QDir(base).exists())
        return misfound;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return misfound;
    QStringList broken;
    const std::vector<Place> places = placesOfDocuments(db, broken);
    // The keys are built from the same rows in the same order as the places, and with the same
    // reading of blank fields, so that a difference found below comes from how files are located
    // and not from the input.
    std::vector<incoming::StoredKey> keys;
    for (const QString& row : db.rows(QStringLiteral("SELECT FATT_ID, TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM "
                                                     "DOC_ENTRATA ORDER BY FATT_ID"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        auto text = [&](int i) { return blankField(c.value(i)) ? QString() : c.value(i); };
        keys.push_back({c.value(0).toLong(),
                        {text(1), text(2), text(3), text(4),
                         vb::Date::fromQDate(QDate::fromString(text(5).left(10), Qt::ISODate))}});
    }
    const std::map<long, incoming::AttachmentPlace> found = incoming::placesOf(base, keys);
    const QSet<QString> files = filesUnder(base);
    const QDir root(base);
    for (const Place& place : places) {
        QSet<QString> own;
        for (const QString& file : files) {
            const auto [folder, name] = folderAndName(file);
            if (ownedBy(place, folder, name))
                own.insert(file);
        }
        // Stays empty when placesOf has nothing for the document, and the files it owns are then
        // all reported as not found. The names are joined to their folder and made relative to
        // base, to be comparable with those of filesUnder.
        QSet<QString> listed;
        if (const auto it = found.find(place.fattId); it != found.end())
            for (const QString& name : incoming::attachedFiles(it->second))
                listed.insert(root.relativeFilePath(it->second.folder + QLatin1Char('/') + name));
        QStringList notListed = (own - listed).values();
        QStringList notOwn = (listed - own).values();
        notListed.sort();
        notOwn.sort();
        for (const QString& file : notListed)
            misfound << QStringLiteral("attached file its window does not find: document %1 file %2").arg(place.fattId).arg(file);
        for (const QString& file : notOwn)
            misfound << QStringLiteral("file its window finds that is not the document's: document %1 file %2")
                            .arg(place.fattId)
                            .arg(file);
    }
    return misfound + broken;
}

namespace {

// A rate as the rule compares it: "description|figure", the figure to four
// decimals, a zero rate's as 0.
QString rateText(const QString& description, const QString& figure)
{
    // "IVA 22% " with 22 becomes "iva 22%|22", and a figure of -1 or 150 is written as 0. Rates
    // are compared as plain text, so both sides of a comparison have to be made here; rounding to
    // four decimals keeps tiny differences between doubles from showing.
    const double value = figure.toDouble();
    const double shown = value <= 0 || value > 100 ? 0 : double(std::llround(value * 10000)) / 10000;
    return description.trimmed().toLower() + QLatin1Char('|') + QString::number(shown, 'g', 12);
}

// Whether the rate is one typed into a line editor's rate box: its
// description is its figure, with or without "%" ("4,5%" for 4,5).
bool typedRate(const QString& rate)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*%?\\s*$"));
    // Takes all that stands before the last "|". For "4,5%|4.5" the description is "4,5%", its
    // number is read as 4.5, and the text made again from the two is the same, so the rate is a
    // typed one; "22%|10" gives "22%|22" and is not.
    const QString description = rate.section(QLatin1Char('|'), 0, -2);
    const QRegularExpressionMatch match = number.match(description);
    return match.hasMatch()
           && rateText(description, match.captured(1).replace(QLatin1Char(','), QLatin1Char('.'))) == rate;
}

} // namespace

QSet<QString> LineRates::all() const
{
    QSet<QString> rates;
    for (const auto& [line, list] : byLine)
        for (const QString& rate : list)
            rates.insert(rate);
    return rates;
}

// An empty list may mean no rows, a failed query or a database that does not open: the failures
// gathered here are not passed on.
QStringList queryRows(const QString& databaseFile, const QString& sql)
{
    QStringList broken;
    const ReadConnection db(databaseFile);
    return db.open() ? db.rows(sql, broken) : QStringList();
}

// Runs the rule's own query, so its text is the same as the row brokenDataRules looks for in
// defaultRatesRebuiltAway. It is empty when the default rate is in order, or when the database
// cannot be read.
QString defaultRateNamingNothing(const QString& databaseFile)
{
    QStringList broken;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return {};
    for (const Rule& rule : Rules)
        if (QLatin1String(rule.name) == QLatin1String(DefaultRateGone))
            return db.rows(QString::fromLatin1(rule.sql), broken).value(0);
    return {};
}

LineRates storedLineRates(const QString& databaseFile)
{
    LineRates rates;
    QStringList broken;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return rates;
    // Texts may hold "|", which parts the columns read: it is read as "¦",
    // in the table's descriptions too.
    for (const QString& row : db.rows(QStringLiteral("SELECT IVA, replace(IFNULL(DESCR_IVA, ''), '|', '¦'), "
                                                     "replace(FATT_ID || '/' || IFNULL(ART_ID, '') || '/' || "
                                                     "IFNULL(DESCRIZIONE, ''), '|', '¦') FROM DETT_FATTURE WHERE IVA "
                                                     "IS NOT NULL ORDER BY FATT_ID, NRIGA"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        // The key is made of the document, the article and the description, without the line's
        // number, so a line that is renumbered is still recognised. Lines alike in all three share
        // one key and put their rates in one list.
        rates.byLine[QStringLiteral("document ") + c.value(2)] << rateText(c.value(1), c.value(0));
    }
    // Sorted so that lines sharing a key compare equal whatever order they are stored in.
    for (auto& [line, list] : rates.byLine)
        list.sort();
    return rates;
}

// Builds its texts with rateText and the same replacement of "|" as storedLineRates, so the two
// can be matched directly. Rows with no figure are left out.
QSet<QString> tableRates(const QString& databaseFile)
{
    QSet<QString> rates;
    QStringList broken;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return rates;
    for (const QString& row : db.rows(QStringLiteral("SELECT IVA, replace(IFNULL(DESCRIZIONE, ''), '|', '¦') FROM "
                                                     "ALIQUOTE_IVA WHERE IVA IS NOT NULL"),
                                      broken))
        rates.insert(rateText(row.section(QLatin1Char('|'), 1), row.section(QLatin1Char('|'), 0, 0)));
    return rates;
}

// Makes two checks on the lines as they are now. A rate must be among the known ones or be its own
// figure typed in. With no rate picked, a line must also keep the rates it had; this is checked
// only if its key existed before with as many rates, since after lines were added or removed there
// is no telling which rate belonged to which.
QStringList brokenLineRates(const LineRates& before, const LineRates& now, const QSet<QString>& known, bool ratePicked)
{
    QStringList broken;
    for (const auto& [line, rates] : now.byLine) {
        for (const QString& rate : rates)
            if (!known.contains(rate) && !typedRate(rate))
                broken << QStringLiteral("line's rate is no rate the user could pick: %1 stores %2").arg(line, rate);
        const auto was = before.byLine.find(line);
        if (!ratePicked && was != before.byLine.end() && was->second.size() == rates.size() && was->second != rates)
            broken << QStringLiteral("line's rate changed with no rate picked: %1 from %2 to %3")
                          .arg(line, was->second.join(QLatin1Char(',')), rates.join(QLatin1Char(',')));
    }
    return broken;
}

// ids and codes run side by side, one entry per row, and row 0 is never read as a contact. A row
// number past the end finds an empty code and selects nothing.
QSet<QString> contactsSelectedAt(const QStringList& ids, const QStringList& codes, int row)
{
    // "IC" is ruled out first, because it also holds the "C" that marks a contact. A code with "A"
    // counts only with ownToo: when the row itself is the selected one or when all rows are, not
    // in the search further down.
    const auto isContact = [&](int r, bool ownToo) {
        const QString& code = codes.value(r);
        return !code.contains(QLatin1String("IC")) && (code.contains(QLatin1Char('C')) || (ownToo && code.contains(QLatin1Char('A'))));
    };
    QSet<QString> selected;
    // A row below 1 stands for the whole list, so each contact row that has an id is selected.
    if (row < 1) {
        for (int r = 1; r < ids.size(); ++r)
            if (isContact(r, true) && !ids[r].isEmpty())
                selected << ids[r];
        return selected;
    }
    if (isContact(row, true)) {
        if (!ids.value(row).isEmpty())
            selected << ids[row];
        return selected;
    }
    // From a row that is no contact, the first contact row below it is taken. With codes "X",
    // "IC", "C", "C" in rows 1 to 4 and row 1 selected, that is row 3. The search ends there even
    // if that row has no id, and then nothing is selected.
    for (int r = row + 1; r < codes.size(); ++r)
        if (isContact(r, false)) {
            if (!ids.value(r).isEmpty())
                selected << ids[r];
            break;
        }
    return selected;
}

QStringList contactsActedOnUnselected(const ContactRows& before, const ContactRows& after,
                                      const QSet<QString>& selected)
{
    QStringList broken;
    QStringList chosen = selected.values();
    chosen.sort();
    const QString selectedText = chosen.join(QLatin1Char(','));
    // A newly deleted address accounts for the contacts deleted in the same step, so none of them
    // is reported.
    const bool addressDeleted = !(after.addressesDeleted - before.addressesDeleted).isEmpty();
    for (const auto& [id, code] : after.codeById) {
        const auto was = before.codeById.find(id);
        // "E" in the code marks a deleted contact. Only the change counts: one that had the mark
        // before is not blamed on this step, while one not seen before that already bears it is.
        const bool newlyDeleted = code.contains(QLatin1Char('E'))
                                  && (was == before.codeById.end() || !was->second.contains(QLatin1Char('E')));
        if (newlyDeleted && !addressDeleted && !selected.contains(id))
            broken << QStringLiteral("contact deleted that the user did not select: %1 (selected: %2)")
                          .arg(id, selectedText);
    }
    // Reported only when the contact being edited is another than before, so an editor left open
    // from an earlier step is not judged against the present selection.
    if (!after.editing.isEmpty() && after.editing != before.editing && !selected.contains(after.editing))
        broken << QStringLiteral("contact opened for a change that the user did not select: %1 (selected: %2)")
                      .arg(after.editing, selectedText);
    return broken;
}

} // namespace explorer
