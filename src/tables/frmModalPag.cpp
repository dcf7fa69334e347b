/*
 * Supplies the shared description list with the window instance, the Italian prompts and titles,
 * and the message for refusing to delete the last payment term.
 */
#include "tables/frmModalPag.h"

frmModalPag::frmModalPag(QWidget* parent)
    : ElencoDescrizioni(istanzaElenco(WindowKind::frmModalPag),
                        {QStringLiteral("Inserire la descrizione della modalità di pagamento da aggiungere"),
                         QStringLiteral("Aggiungi modalità di pagamento"),
                         QStringLiteral("Inserire la nuova descrizione della modalità con ID: "), 255, 0,
                         QStringLiteral("Impossibile eliminare l'ultima modalità di pagamento.")},
                        parent)
{
}
