#include "registry/places.h"

#include "core/query.h"

#include "platform/ado/recordset.h"
#include "platform/jet/textcompare.h"
#include "platform/vb/variant.h"

namespace registry {

namespace {

QString textOf(const ado::Recordset& rs, const char* field)
{
    return vb::Nz(rs.fields(QString::fromLatin1(field)).value()).toString();
}

} // namespace

QList<Comune> comuniDiNome(const QString& nome)
{
    QList<Comune> found;
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP FROM COMUNE WHERE NOME=?"),
        {vb::Variant(nome)});
    for (; !rs.eof(); rs.moveNext())
        found.append({textOf(rs, "ID_PAESE"), textOf(rs, "ID_REGIONE"), textOf(rs, "ID_PROVINCIA"), textOf(rs, "NOME"),
                          textOf(rs, "CAP")});
    return found;
}

QString capDelComune(const QString& paese, const QString& regione, const QString& provincia, const QString& nome)
{
    for (const Comune& comune : comuniDiNome(nome))
        if (jet::compareText(comune.paese, paese) == 0 && jet::compareText(comune.regione, regione) == 0
            && jet::compareText(comune.provincia, provincia) == 0)
            return comune.cap;
    return {};
}

} // namespace registry
