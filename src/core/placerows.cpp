#include "core/placerows.h"

#include "core/query.h"

namespace core {

namespace {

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

} // namespace core
