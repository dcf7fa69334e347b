#include "registry/entrysave.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/jet/textcompare.h"
#include "platform/vb/error.h"

#include <QHash>
#include <limits>
#include <optional>

namespace registry {

namespace {

constexpr long DataNotFound = -2147221503;   // 0x80040001

[[noreturn]] void dataNotFound()
{
    throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"));
}

// A record id held by a grid cell; none for an empty or other text.
std::optional<long> idIn(const QString& cell)
{
    bool ok = false;
    const long id = cell.trimmed().toLong(&ok);
    return ok ? std::optional<long>(id) : std::nullopt;
}

QChar stateOf(const GridRow& row)
{
    const QString& code = row.value(1);
    return code.isEmpty() ? QChar() : code.front();
}

// The rows of table whose keyField is key (and, when anaId is given, that
// belong to that party); keys are numbers the program formats itself.
ado::Recordset rowsWithKey(const QString& table, const QString& keyField, long key, std::optional<long> anaId = {})
{
    const QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyField + QStringLiteral("=?");
    if (anaId)
        return core::queryBound(sql + QStringLiteral(" AND ANA_ID=?"), {vb::Variant(key), vb::Variant(*anaId)},
                                ado::adLockOptimistic);
    return core::queryBound(sql, {vb::Variant(key)}, ado::adLockOptimistic);
}

// An empty recordset of table, to add a row to.
ado::Recordset newRowOf(const QString& table)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"), {},
                                         ado::adLockOptimistic);
    rs.addNew();
    return rs;
}

// The stored row with that key, to change it. A row removed meanwhile (by
// the contacts book or another window) is written again as a new row: the
// save keeps what the user changed instead of failing every time.
ado::Recordset rowToChange(const QString& table, const QString& keyField, long key, long anaId)
{
    ado::Recordset rs = rowsWithKey(table, keyField, key, anaId);
    if (rs.eof())
        rs.addNew();
    return rs;
}

// Deletes the stored row with that key; a row already gone is left so.
void deleteRow(const QString& table, const QString& keyField, long key, long anaId)
{
    ado::Recordset rs = rowsWithKey(table, keyField, key, anaId);
    if (!rs.eof())
        rs.deleteRecord();
}

// The kinds of addresses and contacts by their descriptions, compared as the
// database compares text.
class Kinds {
public:
    Kinds()
    {
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT TIPO_ID, DESCRIZIONE, TABELLA FROM TIPO"), {});
        for (; !rs.eof(); rs.moveNext())
            rows_.append({rs.fields(0).value().toLong(), rs.fields(1).value().toString(),
                          rs.fields(2).value().toString()});
    }

    long idOf(const QString& description, const QString& table) const
    {
        for (const Row& row : rows_)
            if (jet::compareText(row.description, description) == 0 && jet::compareText(row.table, table) == 0)
                return row.id;
        dataNotFound();
    }

private:
    struct Row {
        long id;
        QString description;
        QString table;
    };
    QList<Row> rows_;
};

void setText(ado::Recordset& rs, const char* field, const QString& text)
{
    rs.fields(QString::fromLatin1(field)).setValue(vb::Variant(text));
}

// A number typed under its rule; nothing when blank. A text the rule refuses
// is no value to store.
std::optional<double> typed(const core::NumberRule& rule, const QString& text)
{
    const core::NumberReading reading = core::readNumber(rule, text);
    if (reading.refused())
        vb::raise(vb::ErrNo::TypeMismatch);
    return reading.value;
}

long writeParty(long anaId, const EntryFields& fields)
{
    ado::Recordset rs = rowsWithKey(QStringLiteral("ANAGRAFICA"), QStringLiteral("ANA_ID"), anaId);
    if (rs.eof())
        rs.addNew();
    setText(rs, "ALIAS", fields.alias);
    setText(rs, "RAGIONE_SOCIALE", fields.ragioneSociale);
    setText(rs, "COGNOME", fields.cognome);
    setText(rs, "NOME", fields.nome);
    rs.fields(QStringLiteral("TIPO")).setValue(vb::Variant(fields.ragioneSociale.isEmpty() ? 0 : 1));
    setText(rs, "PARTITA_IVA", fields.partitaIva);
    setText(rs, "CODICE_FISCALE", fields.codiceFiscale);
    static const char* const flags[] = {"ISCLIENTE", "ISFORNITORE", "ISVETTORE", "ISPERSONALE", "ISALTRO"};
    for (int i = 0; i < 5; ++i)
        rs.fields(QString::fromLatin1(flags[i])).setValue(vb::Variant(fields.categorie[i]));
    // The window refuses a term or a discount its rule refuses before the
    // save; a blank keeps the stored value.
    if (const std::optional<double> term = typed(partyTermRule(), fields.modPagId))
        rs.fields(QStringLiteral("MODPAG_ID")).setValue(vb::Variant(long(*term)));
    if (const std::optional<double> discount = typed(partyDiscountRule(), fields.sconto))
        rs.fields(QStringLiteral("SCONTO")).setValue(vb::Variant(*discount));
    rs.update();
    return rs.fields(QStringLiteral("ANA_ID")).value().toLong();
}

void writeAddressKind(long recId, const QString& kind, const Kinds& kinds)
{
    ado::Recordset rs = rowsWithKey(QStringLiteral("R_REC_TIPO"), QStringLiteral("REC_ID"), recId);
    if (rs.eof())
        rs.addNew();
    rs.fields(QStringLiteral("REC_ID")).setValue(vb::Variant(recId));
    rs.fields(QStringLiteral("TIPO_ID")).setValue(vb::Variant(kinds.idOf(kind, QStringLiteral("RECAPITI"))));
    rs.update();
}

// The addresses: new and changed ones written with their kind, the ids of
// new ones put into their rows; returns the ids of the deleted ones.
QList<long> writeAddresses(long anaId, GridRows& rows, const Kinds& kinds)
{
    static const char* const columns[] = {"UFFICIO", "INDIRIZZO", "NCIVICO", "CITTA", "CAP",
                                          "PROVINCIA", "REGIONE", "PAESE"};
    QList<long> deleted;
    for (GridRow& row : rows) {
        if (!codeHas(row.value(1), QStringLiteral("R")))
            continue;
        const QChar state = stateOf(row);
        if (state == QLatin1Char('N') || state == QLatin1Char('M')) {
            ado::Recordset rs = state == QLatin1Char('N')
                ? newRowOf(QStringLiteral("RECAPITI"))
                : rowToChange(QStringLiteral("RECAPITI"), QStringLiteral("REC_ID"), idIn(row.value(0)).value_or(0), anaId);
            rs.fields(QStringLiteral("ANA_ID")).setValue(vb::Variant(anaId));
            for (int i = 0; i < 8; ++i)
                setText(rs, columns[i], row.value(3 + i));
            rs.update();
            const long recId = rs.fields(QStringLiteral("REC_ID")).value().toLong();
            row[0] = QString::number(recId);
            writeAddressKind(recId, row.value(2), kinds);
        } else if (state == QLatin1Char('E')) {
            if (const auto recId = idIn(row.value(0))) {
                deleteRow(QStringLiteral("RECAPITI"), QStringLiteral("REC_ID"), *recId, anaId);
                deleted << *recId;
            }
        }
    }
    return deleted;
}

// The address a contact row belongs to: the nearest address row above it.
long addressIdAbove(const GridRows& rows, int index)
{
    for (int i = index - 1; i >= 0; --i)
        if (codeHas(rows[i].value(1), QStringLiteral("R")))
            return idIn(rows[i].value(0)).value_or(0);
    return 0;
}

void writeContacts(long anaId, GridRows& rows, const Kinds& kinds)
{
    for (int i = 0; i < rows.size(); ++i) {
        GridRow& row = rows[i];
        const QString& code = row.value(1);
        if (!codeHas(code, QStringLiteral("AC")) || row.value(4) == nessunContatto())
            continue;
        const QChar state = stateOf(row);
        if (state == QLatin1Char('N') || state == QLatin1Char('M')) {
            ado::Recordset rs = state == QLatin1Char('N')
                ? newRowOf(QStringLiteral("RUBRICA"))
                : rowToChange(QStringLiteral("RUBRICA"), QStringLiteral("RUBR_ID"), idIn(row.value(0)).value_or(0), anaId);
            rs.fields(QStringLiteral("ANA_ID")).setValue(vb::Variant(anaId));
            const bool ownContact = codeHas(code, QStringLiteral("A"));
            rs.fields(QStringLiteral("REC_ID")).setValue(vb::Variant(ownContact ? 0L : addressIdAbove(rows, i)));
            rs.fields(QStringLiteral("TIPO_ID")).setValue(vb::Variant(kinds.idOf(row.value(5), QStringLiteral("RUBRICA"))));
            setText(rs, "NUMERO", row.value(4));
            setText(rs, "DESCRIZIONE", row.value(3));
            rs.update();
            row[0] = rs.fields(QStringLiteral("RUBR_ID")).value().toString();
        } else if (state == QLatin1Char('E')) {
            if (const auto rubrId = idIn(row.value(0)))
                deleteRow(QStringLiteral("RUBRICA"), QStringLiteral("RUBR_ID"), *rubrId, anaId);
        }
    }
}

// A deleted address takes its remaining contacts with it.
void dropContactsOf(const QList<long>& addressIds)
{
    for (long recId : addressIds) {
        ado::Recordset rs = rowsWithKey(QStringLiteral("RUBRICA"), QStringLiteral("REC_ID"), recId);
        for (; !rs.eof(); rs.moveNext())
            rs.deleteRecord();
    }
}

void writeProducts(long anaId, const QList<ProductLink>& products)
{
    for (const ProductLink& link : products) {
        const auto prodId = idIn(link.prodId);
        if (!prodId)
            continue;
        if (link.state == QLatin1String("N")) {
            ado::Recordset rs = newRowOf(QStringLiteral("PRODTOANAG"));
            rs.fields(QStringLiteral("ANA_ID")).setValue(vb::Variant(anaId));
            rs.fields(QStringLiteral("PROD_ID")).setValue(vb::Variant(*prodId));
            rs.update();
        } else if (link.state == QLatin1String("E")) {
            // One link only, as stored; a link already gone is skipped.
            ado::Recordset rs = rowsWithKey(QStringLiteral("PRODTOANAG"), QStringLiteral("PROD_ID"), *prodId, anaId);
            if (!rs.eof())
                rs.deleteRecord();
        }
    }
}

} // namespace

QString nessunRecapito()
{
    return QStringLiteral("[Nessun recapito presente!]");
}

QString nessunContatto()
{
    return QStringLiteral("[Nessun contatto presente!]");
}

bool codeHas(const QString& code, const QString& letters)
{
    if (letters.size() == 1)
        return code.contains(letters);
    for (QChar letter : letters)
        if (code.contains(letter))
            return true;
    return false;
}

long saveEntry(long anaId, const EntryFields& fields, GridRows& rows, const QList<ProductLink>& products)
{
    GridRows written = rows;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Salva anagrafica"),
        {QStringLiteral("ANAGRAFICA"), QStringLiteral("RECAPITI"), QStringLiteral("R_REC_TIPO"),
         QStringLiteral("RUBRICA"), QStringLiteral("PRODTOANAG")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    const Kinds kinds;
    const long savedId = writeParty(anaId, fields);
    const QList<long> deletedAddresses = writeAddresses(savedId, written, kinds);
    writeContacts(savedId, written, kinds);
    dropContactsOf(deletedAddresses);
    writeProducts(savedId, products);
    transaction.commit();
    rows = written;
    return savedId;
}

bool aliasInUse(const QString& alias, long exceptAnaId)
{
    // ALIAS compares as the database compares text, without regard to case.
    return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA WHERE ALIAS=? AND ANA_ID<>?"),
                            {vb::Variant(alias), vb::Variant(exceptAnaId)})
               .toLong()
           > 0;
}

QString shownName(const EntryFields& fields)
{
    return fields.ragioneSociale.isEmpty() ? fields.cognome + QLatin1Char(' ') + fields.nome : fields.ragioneSociale;
}

core::NumberRule partyTermRule()
{
    return core::NumberRule::code(QStringLiteral("Modalità di pagamento"));
}

core::NumberRule partyDiscountRule()
{
    return core::NumberRule::decimal(QStringLiteral("Sconto personale"), -core::HighestFigure, core::HighestFigure, 2);
}

QString shownDiscount(const QString& typed)
{
    // Any number, whatever its decimals, is shown to the cent.
    core::NumberRule anyDecimals = partyDiscountRule();
    anyDecimals.decimals = std::numeric_limits<int>::max();
    return core::amountText(core::readNumber(anyDecimals, typed).value.value_or(0.0));
}

} // namespace registry
