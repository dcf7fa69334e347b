// The kept print dialog opened for the active window: its print family
// chosen by the kind of window, and its options preset from the document,
// the party or the payment filter the user is looking at. Nothing is printed
// here; the user checks the options and prints from the dialog.

#include "mainwindow/MDIForm1.h"

#include "core/controls.h"
#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/documentlists.h"
#include "core/documentregister.h"
#include "core/documentwindow.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/listwindow.h"
#include "core/partyshown.h"
#include "core/printdialog.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"


using core::guarded;
using windowmembers::as;

namespace {

const QString Tutti = QStringLiteral("**Tutti**");

// What the dialog opens on for one kind of active window.
enum class Preset { Documento, FinestraDocumento, Registro, Anagrafica, SchedaAnagrafica, Rubrica, Pagamenti, Opzione };

struct Scelta {
    QString famiglia;
    Preset preset;
    int opzione = -1;   // the report option of the archives and tables
};

// The choice for the active window (null when none is open): by its kind,
// the documents' family for a window of no kind in the table.
Scelta sceltaPer(const QWidget* attiva)
{
    struct Riga {
        std::initializer_list<WindowKind> finestre;
        const char* famiglia;
        Preset preset;
        int opzione;
    };
    static const Riga righe[] = {
        {{WindowKind::FrmDocumento}, "doc", Preset::FinestraDocumento, -1},
        {{WindowKind::frmGrigliaDoc}, "doc", Preset::Registro, -1},
        {{WindowKind::frmAnagrafica}, "anag", Preset::Anagrafica, -1},
        {{WindowKind::frmModAnag}, "anag", Preset::SchedaAnagrafica, -1},
        {{WindowKind::frmRubrAnag}, "anag", Preset::Rubrica, -1},
        {{WindowKind::frmPagamenti, WindowKind::frmModPagamenti}, "pag", Preset::Pagamenti, -1},
        {{WindowKind::frmArticoli, WindowKind::frmModArt}, "arc", Preset::Opzione, 0},
        {{WindowKind::frmDescrLib, WindowKind::frmModDescrLib}, "arc", Preset::Opzione, 2},
        {{WindowKind::frmAliquoteIVA, WindowKind::frmModAliq}, "tab", Preset::Opzione, 6},
        {{WindowKind::frmConti, WindowKind::frmModConto}, "tab", Preset::Opzione, 7},
        {{WindowKind::frmComuni, WindowKind::frmModComuni}, "tab", Preset::Opzione, 8},
        {{WindowKind::frmMezPag}, "tab", Preset::Opzione, 9},
        {{WindowKind::frmModalPag}, "tab", Preset::Opzione, 10},
        {{WindowKind::frmProdotti}, "tab", Preset::Opzione, 11},
    };
    for (const Riga& riga : righe)
        if (windowkinds::isOneOf(attiva, riga.finestre))
            return {QLatin1String(riga.famiglia), riga.preset, riga.opzione};
    return {QStringLiteral("doc"), Preset::Documento};
}

// The registry's report of one party, or the contacts of one party: the
// party's code, and its categories after its flags.
PartyPrintPreset presetParte(const QString& alias, int opzione, bool tuttiIClienti)
{
    PartyPrintPreset preset;
    preset.option = opzione;
    if (alias.isEmpty() || (tuttiIClienti && alias == Tutti)) {
        if (!alias.isEmpty())
            preset.categories = std::array<bool, 5>{true, false, false, false, false};
        return preset;
    }
    preset.alias = alias;
    const ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT ISCLIENTE, ISFORNITORE, ISVETTORE, ISPERSONALE, ISALTRO FROM ANAGRAFICA "
                       "WHERE ALIAS=?"),
        {vb::Variant(alias)});
    std::array<bool, 5> flags{};
    for (int categoria = 0; categoria < 5; ++categoria)
        flags[categoria] = !rs.eof() && !rs.fields(categoria).value().isNull() && rs.fields(categoria).value().toBool();
    preset.categories = flags;
    return preset;
}

// One period of the payment filter: with the filter's range when the filter
// uses the period, otherwise the widest range the filter's dates take. The
// dialog takes the filter's kind of period when the filter does not use the
// period, or when keepKind says so (the document date); otherwise the range
// goes with "Per Anno".
PeriodPreset copiaPeriodo(const FilterDialog::PeriodoCriteri& periodo, bool keepKind)
{
    PeriodPreset preset;
    preset.from = periodo.dal;
    preset.to = periodo.al;
    preset.kind = !periodo.tutte && !keepKind ? 0 : periodo.tipo;
    return preset;
}

} // namespace

void MDIForm1::VisualizzaStampe(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_VisualizzaStampe"), [&] {
        QWidget* stampe = frmStampe();
        if (!stampe)
            return;
        QWidget* attiva = childOpen() ? chosen : nullptr;
        const Scelta scelta = sceltaPer(attiva);
        as<PrintDialog>(stampe).setTipoStampa(scelta.famiglia);
        switch (scelta.preset) {
        case Preset::Documento:
            StampaDoc(0, QStringLiteral("U"));
            break;
        case Preset::FinestraDocumento:
            as<DocumentWindow>(attiva).Stampa();
            break;
        case Preset::Registro: {
            // The row that tells an empty list has no document.
            const DocumentRegister::Riga riga = as<DocumentRegister>(attiva).documentoSelezionato();
            StampaDoc(riga.fattId, riga.entrata ? QStringLiteral("E") : QStringLiteral("U"));
            break;
        }
        case Preset::Anagrafica: {
            const widgets::FlexGrid* grid = as<ListWindow>(attiva).fxg();
            StampaAnag(grid->textMatrix(grid->row(), 0));
            break;
        }
        case Preset::SchedaAnagrafica:
        case Preset::Rubrica: {
            const QString alias = as<PartyShown>(attiva).codiceParteMostrata();
            if (scelta.preset == Preset::Rubrica)
                StampaRubr(alias);
            else
                StampaAnag(alias);
            break;
        }
        case Preset::Pagamenti:
            StampaPag();
            break;
        case Preset::Opzione:
            as<PrintDialog>(stampe).presetOption(scelta.opzione);
            break;
        }
        ImpostaMenu(stampe);
        showChild(stampe);
    });
}

void MDIForm1::StampaDoc(long id, const QString& direzione)
{
    guarded(QStringLiteral("MDIForm1_StampaDoc"), [&] {
        QWidget* stampe = frmStampe();
        if (!stampe)
            return;
        const std::optional<core::StoredDocument> stored = core::storedDocument(core::DocumentRef{direzione, id});
        if (!stored)
            return;
        DocumentPrintPreset preset;
        preset.fattId = id;
        preset.outgoing = direzione == QLatin1String("U");
        preset.tipo = stored->tipo;
        preset.contoId = stored->conto;
        preset.numero = stored->numero;
        preset.data = stored->data.toDate();
        as<PrintDialog>(stampe).presetDocument(preset);
    });
}

void MDIForm1::StampaAnag(const QString& alias)
{
    guarded(QStringLiteral("MDIForm1_StampaAnag"), [&] {
        if (frmStampe())
            as<PrintDialog>(frmStampe()).presetParty(presetParte(alias, 3, false));
    });
}

void MDIForm1::StampaRubr(const QString& alias)
{
    guarded(QStringLiteral("MDIForm1_StampaRubr"), [&] {
        if (frmStampe())
            as<PrintDialog>(frmStampe()).presetParty(presetParte(alias, 5, true));
    });
}

// The payment options of the dialog take the payment filter's criteria.
void MDIForm1::StampaPag()
{
    guarded(QStringLiteral("MDIForm1_StampaPag"), [&] {
        QWidget* stampe = frmStampe();
        QWidget* filtro = frmPagFiltro();
        if (!stampe || !filtro)
            return;
        const FilterDialog::CriteriPagamenti criteri = as<FilterDialog>(filtro).criteriPagamenti();
        PaymentPrintPreset preset;
        // Money coming in belongs to outgoing documents, money going out to
        // incoming ones; "Tutte" leaves the dialog's movement alone.
        if (criteri.movimento == 0 || criteri.movimento == 1)
            preset.direction = *criteri.movimento;
        if (const std::optional<int> tipo = criteri.tipoDoc)
            preset.kinds = std::array<bool, 2>{*tipo != 1, *tipo != 0};
        if (!criteri.tuttiClienti) {
            preset.holderId = criteri.anaId;
            preset.holderCode = criteri.alias;
        }
        if (!criteri.tuttiConti)
            preset.contoId = criteri.conto;
        preset.numero = criteri.tuttiNumeri ? QString() : criteri.numero;
        preset.documentPeriod = copiaPeriodo(criteri.dataDoc, true);
        preset.duePeriod = copiaPeriodo(criteri.dataScad, false);
        preset.paymentPeriod = copiaPeriodo(criteri.dataPag, false);
        preset.meansId = criteri.tuttiMezzi ? QString() : criteri.mezPagId;
        // The filter's payment states, by their captions, in the order of
        // the dialog's list.
        static const int statoNellaLista[] = {0, 3, 2, 5, 6, 1, 4, 7};
        if (criteri.statoPag && *criteri.statoPag >= 0 && *criteri.statoPag < 8)
            preset.stateIndex = statoNellaLista[*criteri.statoPag];
        as<PrintDialog>(stampe).presetPayments(preset);
    });
}
