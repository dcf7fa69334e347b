#include "core/documentlists.h"

namespace core {

namespace {

const QString ListColumns = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE ");
const QString ListOrder = QStringLiteral(" ORDER BY DATA_FATT, CONTO_ID, TIPO, FATT_NUM");

} // namespace

BoundQuery linkedDocuments(long id)
{
    return {ListColumns + QStringLiteral("(FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=?)"
                                         " OR FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_ID2=?))"
                                         " AND NOT ELIMINATO")
                + ListOrder,
            {vb::Variant(id), vb::Variant(id)}};
}

BoundQuery partyDocuments(const QString& alias)
{
    return {ListColumns + QStringLiteral("ALIAS=? AND NOT ELIMINATO") + ListOrder, {vb::Variant(alias)}};
}

} // namespace core
