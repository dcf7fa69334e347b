#include "tables/descriptionlist.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "platform/widgets/flexgrid.h"

ElencoDescrizioni::ElencoDescrizioni(const IstanzaElenco& istanza, Testi testi, QWidget* parent)
    : FinestraElenco(istanza, parent), testi_(std::move(testi))
{
}

void ElencoDescrizioni::scrivi(const QString& answer)
{
    rs_.fields(QStringLiteral("DESCRIZIONE")).setValue(answer.left(testi_.lunghezza));
    rs_.update();
}

void ElencoDescrizioni::posiziona(const QString& answer)
{
    CaricaDatiRs();
    if (cella(testi_.colonnaConfronto) != answer)
        PosizionaSuRecord(answer);
}

void ElencoDescrizioni::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] {
        if (!scritturaConsentita())
            return;
        const QString answer = ModDocumenti::MsgInput(testi_.promptNuovo, testi_.titoloNuovo, QString());
        if (!answer.isEmpty()) {
            rs_.addNew();
            try {
                scrivi(answer);
            } catch (...) {
                rs_.cancelUpdate();
                throw;
            }
            posiziona(answer);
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
            recordDellaRiga();
            try {
                scrivi(answer);
            } catch (...) {
                rs_.cancelUpdate();
                throw;
            }
            posiziona(answer);
        }
        striscia();
    });
}

bool ElencoDescrizioni::eliminazioneConsentita()
{
    if (testi_.ultimo.isEmpty() || numeroRecord() != 1)
        return true;
    ModDocumenti::MsgErrore(testi_.ultimo, istanza().titoloElimina);
    return false;
}
