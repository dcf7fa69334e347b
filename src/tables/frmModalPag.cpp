#include "tables/frmModalPag.h"

#include "core/globals.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/vb/variant.h"

frmModalPag::frmModalPag(QWidget* parent)
    : ElencoDescrizioni(istanzaElenco(WindowKind::frmModalPag),
                        {QStringLiteral("Inserire la descrizione della modalità di pagamento da aggiungere"),
                         QStringLiteral("Aggiungi modalità di pagamento"),
                         QStringLiteral("Inserire la nuova descrizione della modalità con ID: "), 255, 0,
                         QStringLiteral("Impossibile eliminare l'ultima modalità di pagamento.")},
                        parent)
{
}

bool frmModalPag::cancellaRecord()
{
    const long id = cella(0).toLong();
    core::TransactionScope transaction(ModGlobali::Connessione);
    core::executeBound(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=NULL WHERE MODPAG_ID=?"), {vb::Variant(id)});
    ElencoDescrizioni::cancellaRecord();
    transaction.commit();
    return true;
}
