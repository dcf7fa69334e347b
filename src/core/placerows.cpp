/*
 * Reads towns from COMUNE and turns a place of any level into a table name plus a key text, and
 * back. The place functions pick table and columns from two arrays indexed by level, and cut the
 * list of valoriChiave to the level's length. The order of that list is also the order of
 * condizioneComune, of the column array and of the key text, so a change to one must be made in
 * all.
 */
#include "core/placerows.h"

#include "core/query.h"

#include <QStringList>
#include <algorithm>

namespace core {

namespace {

// A Null field becomes empty text.
QString testo(const ado::Recordset& rs, const char* field)
{
    return vb::CStr(vb::Nz(rs.fields(QLatin1String(field)).value(), QString()));
}

} // namespace

QString condizioneComune()
{
    return QStringLiteral(" WHERE ID_PAESE=? AND ID_REGIONE=? AND ID_PROVINCIA=? AND NOME=? AND CAP=?");
}

std::vector<vb::Variant> valoriChiave(const Comune& comune)
{
    return {comune.paese, comune.regione, comune.provincia, comune.nome, comune.cap};
}

QList<Comune> comuniLetti(const QString& sql, const std::vector<vb::Variant>& values)
{
    QList<Comune> found;
    // Fields are fetched by name, so a query may select them in another order; no rows gives an
    // empty list.
    for (ado::Recordset rs = queryBound(sql, values); !rs.eof(); rs.moveNext())
        found.append({testo(rs, "ID_PAESE"), testo(rs, "ID_REGIONE"), testo(rs, "ID_PROVINCIA"), testo(rs, "NOME"),
                      testo(rs, "CAP")});
    return found;
}

QList<Comune> comuniConNomeECap(const QString& nome, const QString& cap)
{
    return comuniLetti(QStringLiteral("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP FROM COMUNE WHERE NOME=? AND CAP=? "
                                      "ORDER BY ID_PAESE, ID_REGIONE, ID_PROVINCIA"),
                       {nome, cap});
}

namespace {

const char* const TabelleLuoghi[] = {"PAESE", "REGIONE", "PROVINCIA", "COMUNE"};
const char* const CodiciLuoghi[] = {"ID_PAESE", "ID_REGIONE", "ID_PROVINCIA", "NOME", "CAP"};

// The parts of the key of the place of level livello.
std::vector<vb::Variant> partiChiave(const Comune& place, int livello)
{
    std::vector<vb::Variant> parts = valoriChiave(place);
    // Levels 0, 1 and 2 keep one, two and three codes; a town keeps all five values.
    parts.resize(livello >= 3 ? parts.size() : std::size_t(livello) + 1);
    return parts;
}

} // namespace

RecordRef luogo(const Comune& place, int livello)
{
    QStringList parts;
    for (const vb::Variant& part : partiChiave(place, livello))
        parts << vb::CStr(part);
    // A separator no code or name holds.
    return RecordRef{QLatin1String(TabelleLuoghi[std::clamp(livello, 0, 3)]), parts.join(QChar(0x1F))};
}

Comune luogoDaChiave(const RecordRef& place, int* livello)
{
    // Empty parts survive the split, so a town without a region still has its name fourth.
    const QStringList parts = place.chiave.split(QChar(0x1F));
    if (livello) {
        // A table that is none of the four gives level 4, one past the last.
        const auto* table = std::find_if(std::begin(TabelleLuoghi), std::end(TabelleLuoghi),
                                         [&](const char* name) { return place.tabella == QLatin1String(name); });
        *livello = int(table - std::begin(TabelleLuoghi));
    }
    return Comune{parts.value(0), parts.value(1), parts.value(2), parts.value(3), parts.value(4)};
}

bool luogoPresente(const Comune& place, int livello)
{
    const std::vector<vb::Variant> parts = partiChiave(place, livello);
    QStringList conditions;
    // Level 1 gives ID_PAESE=? AND ID_REGIONE=?, bound to the two values of parts.
    for (std::size_t i = 0; i < parts.size(); ++i)
        conditions << QLatin1String(CodiciLuoghi[i]) + QStringLiteral("=?");
    // The table and fields are the program's own names.
    return queryBound(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(TabelleLuoghi[std::clamp(livello, 0, 3)])
                          + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                      parts)
               .fields(0)
               .value()
               .toLong()
        > 0;
}

} // namespace core
