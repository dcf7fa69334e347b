/*
 * Configures the shared description list for delivery terms: it supplies the window kind and
 * prompt texts, and ElencoDescrizioni does the rest.
 */
#include "tables/frmConsegne.h"

frmConsegne::frmConsegne(QWidget* parent)
    : ElencoDescrizioni(istanzaElenco(WindowKind::frmConsegne),
                        {QStringLiteral("Inserire la descrizione della consegna da aggiungere"),
                         QStringLiteral("Aggiungi consegna"),
                         QStringLiteral("Inserire la nuova descrizione della consegna con ID: "), 255, 1, QString()},
                        parent)
{
}
