/*
 * Sets up the article list for free descriptions and gives it their own editor, a new one per
 * call.
 */
#include "tables/frmDescrLib.h"

#include "tables/frmModDescrLib.h"

frmDescrLib::frmDescrLib(QWidget* parent)
    : ElencoArticoli(istanzaElenco(WindowKind::frmDescrLib), QStringLiteral("Inserisci descrizione libera"),
                     QStringLiteral("Modifica descrizione libera"), parent)
{
}

SchedaArticolo* frmDescrLib::creaScheda()
{
    return new frmModDescrLib;
}
