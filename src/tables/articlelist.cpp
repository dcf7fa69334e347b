/*
 * Opens the article editor on a new row or on the selected one. Both commands meet in apri, whose
 * callback sets the mode and then the code; setting the code already runs the editor's query.
 */
#include "tables/articlelist.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "tables/articleeditor.h"

ElencoArticoli::ElencoArticoli(const IstanzaElenco& istanza, QString captionNuovo, QString captionModifica,
                               QWidget* parent)
    : FinestraElenco(istanza, parent), captionNuovo_(std::move(captionNuovo)), captionModifica_(std::move(captionModifica))
{
}

FinestraScheda* ElencoArticoli::creaEditor()
{
    return creaScheda();
}

void ElencoArticoli::apri(const QString& caption, const QString& mode, const QString& code)
{
    apriEditor(caption, [&](FinestraScheda& editor) {
        // The cast relies on creaEditor handing over what creaScheda makes, which is a
        // SchedaArticolo.
        auto& scheda = static_cast<SchedaArticolo&>(editor);
        scheda.setOperazione(mode);
        scheda.setArtID(code);
    });
}

void ElencoArticoli::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] { apri(captionNuovo_, QStringLiteral("ins"), QString()); });
}

void ElencoArticoli::Modifica()
{
    core::guarded(routine("Modifica"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza().nessunaSelezione, istanza().titoloModifica);
            return;
        }
        // Cell 0 of the selected row holds its code, the key the editor reads by.
        apri(captionModifica_, QStringLiteral("mod"), cella(0));
    });
}
