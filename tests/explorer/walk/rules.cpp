#include "explorer/walk/rules.h"

#include "support/rawsqlite.h"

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
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, 2000);
        jet::prepareConnection(db_);
    }
    ~ReadConnection()
    {
        if (!db_)
            return;
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    bool open() const { return db_ != nullptr; }
    // The rows of sql; a query that fails is itself a broken rule.
    QStringList rows(const QString& sql, QStringList& broken) const
    {
        QString error;
        QStringList result = rawsql::rows(db_, sql, &error);
        if (!error.isEmpty())
            broken << QStringLiteral("query failed: ") + error + QStringLiteral(" in ") + sql;
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// Each rule: its name and a query whose rows break it.
struct Rule {
    const char* name;
    const char* sql;
};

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
     "(SELECT 1 FROM COMUNE c WHERE c.ID_PAESE = s.PAESE AND c.ID_REGIONE = s.REGIONE "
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
    {"party's payment mode gone",
     "SELECT ANA_ID, MODPAG_ID FROM ANAGRAFICA a WHERE IFNULL(MODPAG_ID, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM "
     "MOD_PAGAMENTO m WHERE m.MODPAG_ID = a.MODPAG_ID)"},
};

// Half up, away from zero, of num / den (den > 0).
Cents divideHalfUp(Cents num, Cents den)
{
    return num >= 0 ? (num * 2 + den) / (den * 2) : -((-num * 2 + den) / (den * 2));
}

bool toCents(const QString& text, Cents& cents)
{
    if (text == QLatin1String("NULL")) {
        cents = 0;
        return true;
    }
    const double value = text.toDouble();
    cents = std::llround(value * 100);
    return std::fabs(value * 100 - double(cents)) < 1e-6;
}

// The stored totals that differ from the document's lines: per VAT code the
// amounts added, each rated code's VAT rounded half up; a code of 0, below 0
// or above 100 is a zero rate; a line without a code counts for nothing.
QStringList wrongTotals(const ReadConnection& db, QStringList& broken)
{
    struct Sums {
        std::map<Cents, Cents> byCode;   // the code in hundredths
    };
    std::map<long, Sums> documents;
    for (const QString& row :
         db.rows(QStringLiteral("SELECT FATT_ID, NRIGA, IMPORTO, IVA FROM DETT_FATTURE WHERE IVA IS NOT NULL"), broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Cents amount = 0;
        if (!toCents(c.value(2), amount))
            broken << QStringLiteral("line amount not in whole cents: document %1 line %2 amount %3")
                          .arg(c.value(0), c.value(1), c.value(2));
        documents[c.value(0).toLong()].byCode[std::llround(c.value(3).toDouble() * 100)] += amount;
    }
    QStringList wrong;
    for (const QString& row :
         db.rows(QStringLiteral("SELECT FATT_ID, IMPONIBILE_IVA, IMP_IVA, TOT_FATT FROM FATTURE"), broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        Cents taxable = 0, exempt = 0, vat = 0;
        for (const auto& [code, amount] : documents[c.value(0).toLong()].byCode) {
            if (code <= 0 || code > 10000) {
                exempt += amount;
                continue;
            }
            taxable += amount;
            vat += divideHalfUp(amount * code, 10000);
        }
        Cents storedTaxable = 0, storedVat = 0, storedTotal = 0;
        toCents(c.value(1), storedTaxable);
        toCents(c.value(2), storedVat);
        toCents(c.value(3), storedTotal);
        if (storedTaxable != taxable || storedVat != vat || storedTotal != taxable + vat + exempt)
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

// A part of a path taken from data, as a file name can hold it.
QString safePart(const QString& part)
{
    QString safe = part;
    for (QChar& c : safe)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

} // namespace

QStringList brokenDataRules(const QString& databaseFile)
{
    QStringList broken;
    const ReadConnection db(databaseFile);
    if (!db.open())
        return {QStringLiteral("database does not open: ") + databaseFile};
    const QStringList integrity = db.rows(QStringLiteral("PRAGMA integrity_check"), broken);
    if (integrity != QStringList{QStringLiteral("ok")})
        broken << QStringLiteral("integrity check: ") + integrity.join(QLatin1String("; "));
    for (const Rule& rule : Rules)
        for (const QString& row : db.rows(QString::fromLatin1(rule.sql), broken))
            broken << QString::fromLatin1(rule.name) + QStringLiteral(": ") + row;
    broken << wrongTotals(db, broken);
    return broken;
}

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

QStringList strayAttachments(const QString& databaseFile, const QString& base, const QSet<QString>& kept)
{
    QStringList stray;
    if (base.isEmpty() || !QDir(base).exists())
        return stray;
    const ReadConnection db(databaseFile);
    QStringList broken;
    // The prefixes each folder holds; the first document of a place owns the
    // plain prefix, the later ones add their id.
    std::map<QString, QStringList> prefixes;
    std::map<QString, int> seen;
    for (const QString& row : db.rows(QStringLiteral("SELECT FATT_ID, TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM "
                                                     "DOC_ENTRATA ORDER BY FATT_ID"),
                                      broken)) {
        const QStringList c = row.split(QLatin1Char('|'));
        auto text = [&](int i) { return c.value(i) == QLatin1String("NULL") ? QString() : c.value(i); };
        const QString folder = safePart(text(3)) + QLatin1Char('/') + safePart(text(2));
        const QString prefix =
            text(1) + text(5).left(10).remove(QLatin1Char('-')) + QLatin1Char('-') + safePart(text(4)) + QLatin1Char('-');
        const QString place = folder + QLatin1Char('/') + prefix;
        prefixes[folder] << (seen[place]++ == 0 ? prefix : QString(prefix + QStringLiteral("id") + c.value(0) + QLatin1Char('_')));
    }
    static const QRegularExpression rest(QStringLiteral("^[0-9]+(\\.[^.\\-]+)?$"));
    for (const QString& file : filesUnder(base)) {
        if (kept.contains(file))
            continue;
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QString() : file.left(slash);
        const QString name = file.mid(slash + 1);
        bool owned = false;
        for (const QString& prefix : prefixes[folder])
            owned = owned || (name.startsWith(prefix) && rest.match(name.mid(prefix.size())).hasMatch());
        if (!owned)
            stray << QStringLiteral("attached file no document owns: ") + file;
    }
    return stray + broken;
}

} // namespace explorer
