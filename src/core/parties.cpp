/*
 * Carries a document's party between database rows and the in-memory snapshot, and turns the
 * snapshot into caption text. Reading and writing build column names the same way, prefix then
 * name, so what writeParty stores comes back through readParty with the same prefix. Registry rows
 * go the same path with an empty prefix, the country's name then being looked up from its code.
 * The look-ups answer an absent entry with an empty optional, false or a recordset at its end.
 */
#include "core/parties.h"

#include "core/decoders.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/vb/strings.h"
#include "platform/vb/error.h"

namespace {

// Tells a row that stores the country's name from one that has only its code; the scan ignores
// case, as the spelling of column names may vary.
bool hasColumn(const ado::Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fields(i).name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

vb::Variant column(const ado::Recordset& rs, const QString& prefix, const QString& name)
{
    return rs.fields(prefix + name).value();
}

// The blank test comes before the conversion, so a column without value gives the empty text and
// is never converted.
QString textOf(const ado::Recordset& rs, const QString& prefix, const QString& name)
{
    const vb::Variant value = column(rs, prefix, name);
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

long keyOf(const ado::Recordset& rs, const QString& prefix, const QString& name)
{
    const vb::Variant value = column(rs, prefix, name);
    return ModGenerale::IsBlank(value) ? 0 : value.toLong();
}

// The country's name: the stored one, or for a registry row the name of its code.
QString countryName(const ado::Recordset& rs, const QString& prefix)
{
    // The presence of the column decides, not its content: a document row with a blank DESCR_PAESE
    // gives the empty text, and its PAESE code is not looked up.
    if (hasColumn(rs, prefix + QStringLiteral("DESCR_PAESE")))
        return textOf(rs, prefix, QStringLiteral("DESCR_PAESE"));
    const QString code = textOf(rs, prefix, QStringLiteral("PAESE"));
    if (code.isEmpty())
        return {};
    // The code is read from a row: it is bound, never written into the statement.
    const vb::Variant name = core::valueBound(QStringLiteral("SELECT TOP 1 NOME FROM PAESE WHERE ID_PAESE=?"), {code});
    return ModGenerale::IsBlank(name) ? QString() : name.toString();
}

// Qt keeps a null QString, such as a field never assigned, apart from an empty one; writeParty
// passes its texts through here so that both are stored as the empty text.
QString textOrEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A party's caption; townEnd follows the town, taxSeparator the VAT number.
QString caption(const documents::TypeAnag& r, const QString& townEnd, const QString& taxSeparator)
{
    // The company name wins over the personal one; with all three names empty the first line is a
    // single blank.
    QString text = (!r.RAGIONE_SOCIALE.isEmpty() ? r.RAGIONE_SOCIALE : r.COGNOME + QLatin1Char(' ') + r.NOME) + vb::vbCrLf;
    if (!r.UFFICIO.isEmpty())
        text += r.UFFICIO + vb::vbCrLf;
    text += r.INDIRIZZO;
    if (!r.NCIVICO.isEmpty())
        text += QStringLiteral(" n° ") + r.NCIVICO;
    // CAP 20100, CITTA Milano, PROVINCIA MI and DESCR_PAESE Italia give "20100 Milano (MI) -
    // Italia" when townEnd is a blank; when it is CR LF, "(MI) - Italia" moves to the next line,
    // which stays there, empty, if both are missing.
    text += vb::vbCrLf + r.CAP + QLatin1Char(' ') + r.CITTA + townEnd;
    if (!r.PROVINCIA.isEmpty())
        text += QLatin1Char('(') + r.PROVINCIA + QStringLiteral(") ");
    if (!r.DESCR_PAESE.isEmpty())
        text += QStringLiteral("- ") + r.DESCR_PAESE;
    text += vb::vbCrLf;
    // The separator belongs to the VAT number and not to the tax code, so a party with only a VAT
    // number has a caption ending in the separator.
    if (!r.PARTITA_IVA.isEmpty())
        text += QStringLiteral("P.IVA ") + r.PARTITA_IVA + taxSeparator;
    if (!r.CODICE_FISCALE.isEmpty())
        text += QStringLiteral("Cod.Fisc. ") + r.CODICE_FISCALE;
    // Done last, on the finished text, so that an "&" from whichever field is doubled: "Rossi &
    // Figli" becomes "Rossi && Figli".
    return ModDocumenti::SwitchString2(text, QStringLiteral("&"), QStringLiteral("&&"));
}

} // namespace

namespace documents {

void readParty(TypeAnag& record, const ado::Recordset& rs, const QString& prefix)
{
    // Filled aside and assigned only at the end: a read or the country's query may throw halfway,
    // and record would then mix two parties.
    TypeAnag copy;
    copy.ANA_ID = keyOf(rs, prefix, QStringLiteral("ANA_ID"));
    copy.ALIAS = textOf(rs, prefix, QStringLiteral("ALIAS"));
    copy.RAGIONE_SOCIALE = textOf(rs, prefix, QStringLiteral("RAGIONE_SOCIALE"));
    copy.COGNOME = textOf(rs, prefix, QStringLiteral("COGNOME"));
    copy.NOME = textOf(rs, prefix, QStringLiteral("NOME"));
    copy.REC_ID = keyOf(rs, prefix, QStringLiteral("REC_ID"));
    copy.UFFICIO = textOf(rs, prefix, QStringLiteral("UFFICIO"));
    copy.INDIRIZZO = textOf(rs, prefix, QStringLiteral("INDIRIZZO"));
    copy.NCIVICO = textOf(rs, prefix, QStringLiteral("NCIVICO"));
    copy.CAP = textOf(rs, prefix, QStringLiteral("CAP"));
    copy.CITTA = textOf(rs, prefix, QStringLiteral("CITTA"));
    copy.PROVINCIA = textOf(rs, prefix, QStringLiteral("PROVINCIA"));
    copy.REGIONE = textOf(rs, prefix, QStringLiteral("REGIONE"));
    copy.DESCR_PAESE = countryName(rs, prefix);
    copy.PARTITA_IVA = textOf(rs, prefix, QStringLiteral("PARTITA_IVA"));
    copy.CODICE_FISCALE = textOf(rs, prefix, QStringLiteral("CODICE_FISCALE"));
    record = copy;
}

QString partyCaption(const TypeAnag& r, bool taxNumbersOnOneLine)
{
    return caption(r, QStringLiteral(" "), taxNumbersOnOneLine ? QStringLiteral(" ") : vb::vbCrLf);
}

QString supplierCaption(const TypeAnag& r)
{
    return caption(r, vb::vbCrLf, vb::vbCrLf);
}

std::optional<long> partyIdOfCode(const QString& code)
{
    const vb::Variant anaId = core::valueBound(QStringLiteral("SELECT TOP 1 ANA_ID FROM ANAGRAFICA WHERE ALIAS=?"), {code});
    // The optional keeps "no such code" apart from a key, so callers need no reserved number for
    // it.
    if (ModGenerale::IsBlank(anaId))
        return std::nullopt;
    return anaId.toLong();
}

std::optional<TypeAnag> partyWithAddress(long anaId, long addressKind)
{
    ado::Recordset rs;
    ModDocumenti::CercaIndirizzoAnag(rs, anaId, addressKind);
    // A look-up that failed (reported already) leaves rs closed and fails
    // here too: only a party not found answers nothing.
    if (rs.eof())
        return std::nullopt;
    TypeAnag party;
    readParty(party, rs, QString());
    rs.close();
    return party;
}

bool partyExists(long anaId)
{
    return !core::queryBound(QStringLiteral("SELECT ANA_ID FROM ANAGRAFICA WHERE ANA_ID=?"), {vb::Variant(anaId)}).eof();
}

QString partyGoneCaption()
{
    return QStringLiteral("Anagrafica eliminata");
}

// Carrier is the only kind told apart; another value is looked up as the holder. The tables are
// read one after the other, so codes from outgoing documents precede those found only in incoming
// ones, the newest first within each table.
QStringList partyCodesInDocuments(long anaId, const QString& kind)
{
    // The holder's columns carry no prefix in either table; a carrier is
    // named only by outgoing documents.
    const QStringList sources = kind == PartyKind::Carrier
                                    ? QStringList{QStringLiteral("SELECT V_ALIAS FROM FATTURE WHERE V_ANA_ID=? "
                                                                 "ORDER BY DATA_FATT DESC, FATT_ID DESC")}
                                    : QStringList{QStringLiteral("SELECT ALIAS FROM FATTURE WHERE ANA_ID=? "
                                                                 "ORDER BY DATA_FATT DESC, FATT_ID DESC"),
                                                  QStringLiteral("SELECT ALIAS FROM DOC_ENTRATA WHERE ANA_ID=? "
                                                                 "ORDER BY DATA_FATT DESC, FATT_ID DESC")};
    QStringList codes;
    for (const QString& sql : sources)
        for (ado::Recordset rs = core::queryBound(sql, {vb::Variant(anaId)}); !rs.eof(); rs.moveNext()) {
            const vb::Variant code = rs.fields(0).value();
            // The comparison ignores case and the first spelling met stays: rows "Rossi", "ROSSI",
            // "Bianchi" give "Rossi", "Bianchi".
            if (!ModGenerale::IsBlank(code) && !codes.contains(code.toString(), Qt::CaseInsensitive))
                codes << code.toString();
        }
    return codes;
}

bool documentsCarryPartyCode(const QString& code, const QString& kind)
{
    const QStringList sources = kind == PartyKind::Carrier
                                    ? QStringList{QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE V_ALIAS=?")}
                                    : QStringList{QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE ALIAS=?"),
                                                  QStringLiteral("SELECT TOP 1 FATT_ID FROM DOC_ENTRATA WHERE ALIAS=?")};
    // Stops at the first table with a match, so incoming documents are searched only when no
    // outgoing one has the code.
    for (const QString& sql : sources)
        if (!core::queryBound(sql, {vb::Variant(code)}).eof())
            return true;
    return false;
}

ado::Recordset addressRow(long recId)
{
    // Both joined tables have an ANA_ID, so the star alone leaves that name ambiguous; the alias
    // supplies the plain ANA_ID that readParty asks for.
    return core::queryBound(QStringLiteral("SELECT *, R.ANA_ID AS ANA_ID FROM RECAPITI R INNER JOIN ANAGRAFICA A"
                                           " ON R.ANA_ID=A.ANA_ID WHERE R.REC_ID=?"),
                            {recId});
}

std::optional<QString> partyPaymentTerms(long anaId)
{
    const ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT MODPAG_ID FROM ANAGRAFICA WHERE ANA_ID=?"), {vb::Variant(anaId)});
    if (rs.eof())
        return std::nullopt;
    const vb::Variant modPag = rs.fields(0).value();
    // An entry without terms gives an optional holding the empty text, which is not the empty
    // optional of an unknown entry: callers must test the optional before the text.
    return ModGenerale::IsBlank(modPag) ? QString() : modPag.toString();
}

// TIPO_ANAG follows from RAGIONE_SOCIALE being filled, the same test the caption uses to choose
// the name, so the stored kind and the caption agree.
void writeParty(const TypeAnag& r, ado::Recordset& rs, const QString& p)
{
    auto set = [&](const char* name, const vb::Variant& value) { rs.fields(p + QLatin1String(name)).setValue(value); };
    set("ANA_ID", vb::Variant(r.ANA_ID));
    set("ALIAS", textOrEmpty(r.ALIAS));
    set("TIPO_ANAG", vb::Variant::integer(r.RAGIONE_SOCIALE.isEmpty() ? 0 : 1));
    set("RAGIONE_SOCIALE", textOrEmpty(r.RAGIONE_SOCIALE));
    set("COGNOME", textOrEmpty(r.COGNOME));
    set("NOME", textOrEmpty(r.NOME));
    set("REC_ID", vb::Variant(r.REC_ID));
    set("UFFICIO", textOrEmpty(r.UFFICIO));
    set("INDIRIZZO", textOrEmpty(r.INDIRIZZO));
    set("NCIVICO", textOrEmpty(r.NCIVICO));
    set("CAP", textOrEmpty(r.CAP));
    set("CITTA", textOrEmpty(r.CITTA));
    set("PROVINCIA", textOrEmpty(r.PROVINCIA));
    set("REGIONE", textOrEmpty(r.REGIONE));
    // The snapshot holds only the country's name, so the code is worked out again at each write. A
    // name without a code is still kept in DESCR_PAESE, the column countryName prefers, and so
    // survives being read back.
    const vb::Variant paese = ModDocumenti::DecodePaeseID(r.DESCR_PAESE);
    set("PAESE", paese.isEmpty() ? vb::Variant::null() : paese);
    set("DESCR_PAESE", textOrEmpty(r.DESCR_PAESE));
    set("PARTITA_IVA", textOrEmpty(r.PARTITA_IVA));
    set("CODICE_FISCALE", textOrEmpty(r.CODICE_FISCALE));
}

} // namespace documents
