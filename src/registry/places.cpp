/*
 * Reads the COMUNE rows by name with one bound query, then narrows them in memory by country,
 * region and province to find a postcode.
 */
#include "registry/places.h"

#include "platform/jet/textcompare.h"
#include "platform/vb/variant.h"

namespace registry {

QList<Comune> comuniDiNome(const QString& nome)
{
    return core::comuniLetti(QStringLiteral("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP FROM COMUNE WHERE NOME=?"),
                             {vb::Variant(nome)});
}

QString capDelComune(const QString& paese, const QString& regione, const QString& provincia, const QString& nome)
{
    // Several rows can share a name; the first whose three codes all compare equal gives its
    // postcode, even an empty one.
    for (const Comune& comune : comuniDiNome(nome))
        if (jet::compareText(comune.paese, paese) == 0 && jet::compareText(comune.regione, regione) == 0
            && jet::compareText(comune.provincia, provincia) == 0)
            return comune.cap;
    return {};
}

} // namespace registry
