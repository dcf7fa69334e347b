#include "core/decoders.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/failclosed.h"
#include "core/files.h"
#include "core/numberwindow.h"
#include "core/programstate.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/os/folders.h"
#include "platform/vb/strings.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include <array>
#include <utility>

using core::guarded;
using core::skipFailure;
using core::TailForm;

namespace {

struct TipoDoc {
    const char* code;
    const char* name;
};

// Code to name, and name to code.
constexpr std::array<TipoDoc, 10> TipiDoc{{
    {"F", "Fattura"},
    {"N", "Nota di credito"},
    {"R", "Ricevuta fiscale"},
    {"P", "Preventivo"},
    {"B", "Documento di trasporto"},
    {"O", "Ordine"},
    {"Fe", "Fattura in entrata"},
    {"Re", "Ricevuta fiscale in entrata"},
    {"Ne", "Nota di credito in entrata"},
    {"Be", "DdT in entrata"},
}};

// Which document (row) may be linked to which (column), types of the same account.
constexpr bool LinkAllowed[6][6] = {
    //        F      N      R      B      P      O
    /* F */ {false, true,  false, true,  true,  false},
    /* N */ {false, false, false, false, false, false},   // N to F depends on its links
    /* R */ {false, false, false, true,  true,  true},
    /* B */ {true,  false, true,  false, true,  false},
    /* P */ {true,  false, true,  true,  false, false},
    /* O */ {false, false, false, false, false, false},
};

ado::Recordset& logoRecordset()
{
    static ado::Recordset rs;
    return rs;
}

// The first row's field of sql as text; an empty text when there is no row.
QString firstText(const QString& sql, std::initializer_list<vb::Variant> values, const QString& field)
{
    const ado::Recordset rs = core::queryBound(sql, values);
    return rs.recordCount() > 0 ? rs.fields(field).value().toString() : QString();
}

// The description of a table's row found by its id; an empty text when there
// is no such row or the query fails (routine names the failure in the report).
QString descriptionOfId(const QString& routine, const QString& table, const QString& idColumn, long id)
{
    QString description;
    guarded(routine, [&] {
        description = firstText(QStringLiteral("SELECT* FROM ") + table + QStringLiteral(" WHERE ") + idColumn
                                    + QStringLiteral("=?"),
                                {vb::Variant(id)}, QStringLiteral("DESCRIZIONE"));
    });
    return description;
}

// DATA_FATT of the first document of one numbering in the order given,
// under the condition given on FATT_NUM; no value when there is none. One
// row is read, through the numbering's index, however full the year is.
vb::Variant neighbourDate(const QString& tipo, const QString& conto, long anno, const QString& numberCondition,
                          const QString& order, long numero, bool withDeleted, long excluded)
{
    return core::valueBound(QStringLiteral("SELECT TOP 1 DATA_FATT FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=?"
                                           " AND ")
                                + numberCondition + QStringLiteral(" AND NOT (FATT_ID=?)")
                                + (withDeleted ? QString() : QStringLiteral(" AND NOT ELIMINATO"))
                                + QStringLiteral(" ORDER BY ") + order,
                            {vb::Variant(tipo), vb::Variant(conto), vb::Variant(anno), vb::Variant(numero),
                             vb::Variant(excluded)});
}

// A stored date as a calendar day; a value that is no date raises.
vb::Date storedDay(const vb::Variant& value)
{
    return vb::DateValue(value.toDate());
}

// The kind's address condition, appended to the party query; its ? takes the kind.
const QString AddressKindCondition =
    QStringLiteral(" AND IIF(NOT ISNULL(REC_ID),REC_ID IN (SELECT REC_ID FROM R_REC_TIPO WHERE TIPO_ID=?),ISNULL(REC_ID))");

// The kinds tried in order for a wanted kind; 0 stands for any address.
std::array<long, 4> addressKindsFor(long kind)
{
    switch (kind) {
    case ModDocumenti::IndirizzoDestinazione: return {3, 2, 4, 0};
    case ModDocumenti::IndirizzoVettore: return {4, 2, 3, 0};
    default: return {2, 3, 4, 0};
    }
}

// A failure to read counts as free, unreported.
bool aliasTaken(const QString& alias)
{
    bool taken = false;
    skipFailure([&] {
        taken = !core::valueBound(QStringLiteral("SELECT TOP 1 ALIAS FROM ANAGRAFICA WHERE ALIAS=?"), {vb::Variant(alias)})
                     .isEmpty();
    });
    return taken;
}

// The stem followed by the first number from the row count plus one that no
// party has as its code.
QString aliasFromStem(const QString& stem)
{
    QString alias;
    long rows = 0;
    skipFailure([&] {
        ado::Recordset rs;
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT ALIAS FROM ANAGRAFICA"));
        rows = rs.recordCount();
        rs.close();
    });
    if (rows == 0)
        return stem + QLatin1Char('1');
    for (long k = rows + 1;; ++k) {
        alias = stem + QString::number(k);
        if (!aliasTaken(alias))
            return alias;
    }
}

} // namespace

namespace ModDocumenti {

QString DecodeTipoDoc(const QString& value)
{
    const bool isCode = value.size() == 1 || value.size() == 2;
    for (const TipoDoc& tipo : TipiDoc) {
        const QString code = QString::fromUtf8(tipo.code);
        const QString name = QString::fromUtf8(tipo.name);
        if (isCode && value == code)
            return name;
        if (!isCode && value == name)
            return code;
    }
    if (!isCode && value == QLatin1String("Nota di debito"))
        return QStringLiteral("Ne");
    return QString();
}

QString DecodePagID(long modPagId)
{
    return descriptionOfId(QStringLiteral("ModDocumenti_DecodePagID"), QStringLiteral("mod_pagamento"),
                           QStringLiteral("modpag_id"), modPagId);
}

QString DecodeConsegnaID(long consegnaId)
{
    return descriptionOfId(QStringLiteral("ModDocumenti_DecodeConsegnaID"), QStringLiteral("consegne"),
                           QStringLiteral("consegna_id"), consegnaId);
}

// The id is written with a party: a failed read is reported and stops the
// caller, never read as "no country".
vb::Variant DecodePaeseID(const QString& countryName)
{
    vb::Variant id;
    core::failClosed(QStringLiteral("ModDocumenti_DecodePaeseID"), [&] {
        id = core::valueBound(QStringLiteral("SELECT TOP 1 ID_PAESE FROM PAESE WHERE NOME=?"), {vb::Variant(countryName)});
    });
    return id;
}

// The answer keeps a document locked: a failed read is reported and stops
// the caller, never read as "no payments".
bool ControllaPagamenti(long fattId, const QString& movCassa, bool paidOnly)
{
    bool found = false;
    core::failClosed(QStringLiteral("ModDocumenti_ControllaPagamenti"), [&] {
        found = !core::valueBound(QStringLiteral("SELECT TOP 1 PAG_ID FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=?")
                                      + (paidOnly ? QStringLiteral(" AND PAGATO") : QString()),
                                  {vb::Variant(fattId), vb::Variant(movCassa)})
                     .isEmpty();
    });
    return found;
}

std::optional<ado::Field> DecodeLogoID(long logoId)
{
    std::optional<ado::Field> logo;
    guarded(QStringLiteral("ModDocumenti_DecodeLogoID"), [&] {
        ado::Recordset& rs = logoRecordset();
        rs = core::queryBound(QStringLiteral("SELECT* FROM LOGHI WHERE LOGO_ID=?"), {vb::Variant(logoId)},
                              ado::adLockOptimistic);
        if (rs.recordCount() == 0)
            ApriQuery(rs, QStringLiteral("SELECT* FROM LOGHI WHERE DEFAULT=TRUE"));
        // A database without any logo has nothing to show, which is no failure.
        if (rs.recordCount() > 0)
            logo = rs.fields(QStringLiteral("logo"));
    });
    return logo;
}

void CaricaLogo(const ado::Recordset& rs, const QString& fieldName, QLabel* image)
{
    // A missing or unreadable logo leaves the picture as it was. The picture
    // is read in memory: no file is shared between windows or runs.
    bool hasRow = false;
    skipFailure([&] { hasRow = rs.recordCount() > 0; });
    if (!hasRow || !image)
        return;
    long logoId = 0;
    skipFailure([&] {
        const vb::Variant value = rs.fields(fieldName).value();
        logoId = ModGenerale::IsBlank(value) ? 0 : value.toLong();
    });
    QByteArray bytes;
    skipFailure([&] {
        if (const auto logo = DecodeLogoID(logoId)) {
            const vb::Variant value = logo->value();
            if (value.type() == vb::VarType::Binary)
                bytes = value.bytesValue();
        }
    });
    // Bytes stored before the bitmap's signature are no part of the picture.
    const qsizetype signature = bytes.left(8192).indexOf("BM");
    if (signature > 0)
        bytes.remove(0, signature);
    QPixmap picture;
    if (!bytes.isEmpty() && picture.loadFromData(bytes, "BMP"))
        image->setPixmap(picture);
}

void FillComboConti(QComboBox* combo, long yearFrom, long yearTo)
{
    guarded(QStringLiteral("ModDocumenti_FillComboConti"), [&] {
        QString sql = QStringLiteral("SELECT DISTINCT CONTO_ID FROM CONTI_FATTURAZIONE");
        std::vector<vb::Variant> years;
        if (yearFrom >= 1 && yearTo == 0) {
            sql += QStringLiteral(" WHERE ANNO=?");
            years = {vb::Variant(yearFrom)};
        } else if (yearFrom == 0 && yearTo >= 1) {
            sql += QStringLiteral(" WHERE ANNO=?");
            years = {vb::Variant(yearTo)};
        } else if (yearFrom >= 1 && yearTo >= 1) {
            sql += QStringLiteral(" WHERE ANNO BETWEEN ? AND ?");
            years = {vb::Variant(yearFrom), vb::Variant(yearTo)};
        }
        ado::Recordset rs = core::queryBound(sql, years);
        combo->clear();
        for (; !rs.eof(); rs.moveNext())
            combo->addItem(rs.fields(QStringLiteral("CONTO_ID")).value().toString());
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    });
}

void FillComboAnni(QComboBox* combo)
{
    guarded(QStringLiteral("ModDocumenti_FillComboAnni"), [&] {
        ado::Recordset rs;
        ApriQuery(rs, QStringLiteral("SELECT DISTINCT ANNO FROM NUMERAZIONE"));
        combo->clear();
        for (; !rs.eof(); rs.moveNext())
            combo->addItem(rs.fields(QStringLiteral("ANNO")).value().toString());
        rs.close();
        if (combo->count() > 0)
            combo->setCurrentIndex(ModGenerale::TrovaItem(QString::number(vb::Year(vb::Today())), combo, QString(),
                                                          QString(), false));
    });
}

// The two bounds of a number fail closed: a number or a stored date that
// cannot be read is reported under the procedure's routine and stops the
// caller, which then gives no document a date it could not check.
vb::Date CercaDtPrec(const QString& tipo, long anno, const QString& conto, const QString& numero, bool includeDeleted)
{
    vb::Date result;
    core::failClosed(QStringLiteral("ModDocumenti_CercaDtPrec"), [&] {
        result = core::numberWindowFirst(tipo, conto, anno, vb::CLng(vb::Variant(numero)), includeDeleted);
    }, TailForm::B);
    return result;
}

vb::Date CercaDtSucc(const QString& tipo, long anno, const QString& conto, const QString& numero, bool includeDeleted)
{
    vb::Date result;
    core::failClosed(QStringLiteral("ModDocumenti_CercaDtSucc"), [&] {
        result = core::numberWindowLast(tipo, conto, anno, vb::CLng(vb::Variant(numero)), includeDeleted);
    }, TailForm::B);
    return result;
}

long CercaUltimoGiornoMese(long month, long year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default: return 0;
    }
}

bool ControllaTipiDoc(long typeA, long typeB, const QString& contoA, const QString& contoB, long idA)
{
    bool allowed = false;
    guarded(QStringLiteral("ModDocumenti_ControllaTipiDoc"), [&] {
        if (contoA != contoB) {
            allowed = typeA == TipoP || typeB == TipoP;
            return;
        }
        if (typeA == typeB) {
            allowed = typeA == TipoR;
            return;
        }
        if (typeA < TipoF || typeA > TipoO || typeB < TipoF || typeB > TipoO)
            vb::raise(vb::ErrNo::SubscriptOutOfRange);
        if (typeA == TipoN && typeB == TipoF) {
            // A credit note refers to one invoice only. A link that cannot
            // be read ends the check through the guard: the answer stays "not
            // allowed", never "no link".
            const bool linked = !core::valueBound(QStringLiteral("SELECT TOP 1 DOC_ID1 FROM DOCTODOC WHERE (DOC_ID1=? AND DOC_TIPO2=?) "
                                                                 "OR (DOC_ID2=? AND DOC_TIPO1=?)"),
                                                  {vb::Variant(idA), vb::Variant(QStringLiteral("F")), vb::Variant(idA),
                                                   vb::Variant(QStringLiteral("F"))})
                                     .isEmpty();
            allowed = !linked;
            return;
        }
        allowed = LinkAllowed[typeA][typeB];
    });
    return allowed;
}

ado::Recordset CercaIndirizzoAnag(ado::Recordset& rs, long anaId, long kind)
{
    ado::Recordset found;
    guarded(QStringLiteral("ModDocumenti_CercaIndirizzoAnag"), [&] {
        const QString base = QStringLiteral("SELECT*, (R.ANA_ID) AS REC_ANA_ID FROM ANAGRAFICA A LEFT JOIN RECAPITI R "
                                            " ON A.ANA_ID=R.ANA_ID WHERE A.ANA_ID=?");
        for (long tried : addressKindsFor(kind)) {
            rs = tried == 0 ? core::queryBound(base, {vb::Variant(anaId)}, ado::adLockOptimistic)
                            : core::queryBound(base + AddressKindCondition, {vb::Variant(anaId), vb::Variant(tried)},
                                               ado::adLockOptimistic);
            if (rs.recordCount() > 0)
                break;
        }
        found = rs;
    }, TailForm::B);
    return found;
}

QString GeneraAlias(const QString& name)
{
    return aliasFromStem(vb::Trim(name.left(5)));
}

QString GeneraAliasPersona(const QString& surname, const QString& firstName)
{
    return aliasFromStem(vb::Trim(surname.left(3)) + vb::Trim(firstName.left(3)));
}

} // namespace ModDocumenti

namespace core {

bool NumberWindow::contains(vb::Date date) const
{
    const vb::Date day = vb::DateValue(date);
    return first <= day && day <= last;
}

vb::Date NumberWindow::fit(vb::Date date) const
{
    return contains(date) ? vb::DateValue(date) : first;
}

vb::Date numberWindowFirst(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                           long excluded)
{
    // Of documents sharing the number below, the one stored last counts.
    const vb::Variant below = neighbourDate(tipo, conto, anno, QStringLiteral("FATT_NUM<?"),
                                            QStringLiteral("FATT_NUM DESC, FATT_ID DESC"), numero, withDeleted, excluded);
    return below.isEmpty() ? vb::DateSerial(int(anno), 1, 1) : storedDay(below);
}

vb::Date numberWindowLast(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                          long excluded)
{
    // Of documents at or above the number, the first.
    const vb::Variant above = neighbourDate(tipo, conto, anno, QStringLiteral("FATT_NUM>=?"),
                                            QStringLiteral("FATT_NUM, FATT_ID"), numero, withDeleted, excluded);
    return above.isEmpty() ? vb::DateSerial(int(anno), 12, 31) : storedDay(above);
}

NumberWindow numberWindow(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                          long excluded)
{
    return {numberWindowFirst(tipo, conto, anno, numero, withDeleted, excluded),
            numberWindowLast(tipo, conto, anno, numero, withDeleted, excluded)};
}

} // namespace core

void core::resetDecoders()
{
    logoRecordset() = ado::Recordset();
}
