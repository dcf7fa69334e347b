/*
 * Builds the bound queries for lists of outgoing documents and reads back a single document by
 * direction and id. The two list queries share their columns and order and differ in the condition
 * between them; they are returned without being run. The single read runs at once and brings both
 * tables to one row shape.
 */
#include "core/documentlists.h"

#include "core/datachanges.h"
#include "platform/ado/recordset.h"

namespace core {

namespace {

const QString ListColumns = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE ");
const QString ListOrder = QStringLiteral(" ORDER BY DATA_FATT, CONTO_ID, TIPO, FATT_NUM");

} // namespace

BoundQuery linkedDocuments(long id)
{
    // A link is one row with the document on either side, so id is bound twice, once for each
    // placeholder. The outer parentheses make NOT ELIMINATO apply to both sides of the OR.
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

std::optional<StoredDocument> storedDocument(const DocumentRef& document)
{
    // Any direction other than "E", an empty one included, is looked up among the outgoing
    // documents.
    const bool uscita = document.movimento != QLatin1String("E");
    // The incoming query selects a constant 0 as its fifth column, so fields(4) can be read for
    // both directions and an incoming document never counts as in the trash.
    ado::Recordset rs = queryBound(uscita ? QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ELIMINATO "
                                                           "FROM FATTURE WHERE FATT_ID=?")
                                          : QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT, 0 "
                                                           "FROM DOC_ENTRATA WHERE FATT_ID=?"),
                                   {vb::Variant(document.id)});
    if (rs.eof())
        return std::nullopt;
    const auto text = [&](int i) {
        const vb::Variant value = rs.fields(i).value();
        return value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
    };
    const vb::Variant eliminato = rs.fields(4).value();
    // Any nonzero number means deleted, so a flag stored as -1 or as 1 reads the same; null counts
    // as not deleted.
    return StoredDocument{text(0), text(1), text(2), rs.fields(3).value(),
                          !eliminato.isNull() && !eliminato.isEmpty() && eliminato.toDouble() != 0};
}

} // namespace core
