/*
 * Adds and changes descriptions directly in the list's recordset, with an input box in place of an
 * editor. NuovoRecord and Modifica first put the recordset on the right record, then share scrivi,
 * which fills it, updates it and reloads the list.
 */
#include "tables/descriptionlist.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "platform/widgets/flexgrid.h"

ElencoDescrizioni::ElencoDescrizioni(const IstanzaElenco& istanza, Testi testi, QWidget* parent)
    : FinestraElenco(istanza, parent), testi_(std::move(testi))
{
}

// The answer written into the record being added or changed (given up when
// the write fails), then the list reloaded on it.
void ElencoDescrizioni::scrivi(const QString& answer)
{
    const core::RunningChange running(core::DataChange::writes(testi_.titoloNuovo, {istanza().tabella}));
    try {
        // With lunghezza 255, an answer of 300 characters is stored as its first 255.
        rs_.fields(QStringLiteral("DESCRIZIONE")).setValue(answer.left(testi_.lunghezza));
        rs_.update();
    } catch (...) {
        rs_.cancelUpdate();
        throw;
    }
    ricaricaSu(answer, testi_.colonnaConfronto);
}

void ElencoDescrizioni::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] {
        if (!scritturaConsentita())
            return;
        const QString answer = ModDocumenti::MsgInput(testi_.promptNuovo, testi_.titoloNuovo, QString());
        // An empty answer adds no record, so addNew must wait until the text is known.
        if (!answer.isEmpty()) {
            rs_.addNew();
            scrivi(answer);
        }
        striscia();
    });
}

void ElencoDescrizioni::Modifica()
{
    core::guarded(routine("Modifica"), [&] {
        if (!scritturaConsentita())
            return;
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza().nessunaSelezione, istanza().titoloModifica);
            return;
        }
        const QString answer = ModDocumenti::MsgInput(testi_.promptModifica + cella(0), istanza().titoloModifica, cella(1));
        if (!answer.isEmpty()) {
            // scrivi writes to whatever record is current, so the recordset has to be moved to the
            // selected row first.
            recordDellaRiga();
            scrivi(answer);
        }
        striscia();
    });
}

bool ElencoDescrizioni::eliminazioneConsentita()
{
    // With ultimo set, a list of two records lets one go and a list of one refuses.
    if (testi_.ultimo.isEmpty() || numeroRecord() != 1)
        return true;
    ModDocumenti::MsgErrore(testi_.ultimo, istanza().titoloElimina);
    return false;
}
