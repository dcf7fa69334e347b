/*
 * Configures the shared description list for payment means; unlike the delivery terms, it also
 * passes a message for refusing to delete the last entry.
 */
#include "tables/frmMezPag.h"

frmMezPag::frmMezPag(QWidget* parent)
    : ElencoDescrizioni(istanzaElenco(WindowKind::frmMezPag),
                        {QStringLiteral("Inserire la descrizione del mezzo di pagamento da aggiungere"),
                         QStringLiteral("Aggiungi mezzo di pagamento"),
                         QStringLiteral("Inserire la nuova descrizione del mezzo di pagamento con ID: "), 50, 0,
                         QStringLiteral("Impossibile eliminare l'ultimo mezzo di pagamento.")},
                        parent)
{
}
