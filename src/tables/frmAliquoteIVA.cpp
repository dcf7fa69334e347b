/*
 * Lists the VAT rates and opens frmModAliq to add or change one. The id in the first cell links
 * the steps: testoRiga writes it, Modifica passes it to the editor, and the delete check compares
 * it with the default rate.
 */
#include "tables/frmAliquoteIVA.h"

#include "core/defaultrate.h"
#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "platform/vb/variant.h"
#include "tables/frmModAliq.h"

frmAliquoteIVA::frmAliquoteIVA(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmAliquoteIVA), parent) {}

QString frmAliquoteIVA::testoRiga(const ado::Recordset& rs) const
{
    // The cells are separated by tabs and their order matters, since cella(0) is read back as the
    // id. Nz keeps a null DESCRIZIONE from reaching CStr.
    return vb::CStr(rs.fields(QStringLiteral("IVA_ID")).value()) + QLatin1Char('\t')
        + frmModAliq::aliquotaMostrata(rs.fields(QStringLiteral("IVA")).value()) + QLatin1Char('\t')
        + vb::CStr(vb::Nz(rs.fields(QStringLiteral("DESCRIZIONE")).value()));
}

FinestraScheda* frmAliquoteIVA::creaEditor()
{
    return new frmModAliq;
}

void frmAliquoteIVA::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] {
        apriEditor(QStringLiteral("Inserisci aliquota IVA"),
                   [](FinestraScheda& editor) { editor.setOperazione(QStringLiteral("ins")); });
    });
}

void frmAliquoteIVA::Modifica()
{
    core::guarded(routine("Modifica"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(istanza().nessunaSelezione, istanza().titoloModifica);
            return;
        }
        // Taken before the editor opens and captured by value, so the callback does not depend on
        // the selection staying the same.
        const long id = cella(0).toLong();
        apriEditor(QStringLiteral("Modifica aliquota IVA"), [id](FinestraScheda& editor) {
            auto& aliquota = static_cast<frmModAliq&>(editor);
            aliquota.setIvaID(id);
            aliquota.setOperazione(QStringLiteral("mod"));
        });
    });
}

// The rate the settings name as the default stays: its delete is refused,
// before the question and again when it runs (an editor saved meanwhile may
// have made it the default).
bool frmAliquoteIVA::eliminazioneConsentita()
{
    if (!core::eAliquotaPredefinita(cella(0).toLong()))
        return true;
    ModDocumenti::MsgErrore(core::rifiutoAliquotaPredefinita(), istanza().titoloElimina);
    return false;
}

bool frmAliquoteIVA::cancellaRecord()
{
    // The base class deletes only if the check passes at this moment; when it refuses, its message
    // has been shown and false is returned.
    return eliminazioneConsentita() && FinestraElenco::cancellaRecord();
}
