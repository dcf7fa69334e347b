// The payments list opened on a query, and the commands on its selected
// instalment: edit or add, pay date, split and merge. Each command checks the
// row (an instalment or a document removed since the list was read is
// refused), shows its dialog modally and hands the result to the payments
// list, which writes it after the same check inside its transaction.

#include "mainwindow/MDIForm1.h"

#include "core/amounts.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/instalmentdialogs.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/paymentslist.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/ModMenu.h"
#include "mainwindow/windowregistry.h"
#include "payments/instalments.h"
#include "platform/ui/ui.h"
#include "platform/vb/variant.h"

#include <memory>
#include <optional>

using core::guarded;
using windowmembers::as;

namespace {

// The flags of one instalment that the commands check.
struct StatoRata {
    // False means no row was found. The other members then keep their defaults, so a missing
    // instalment also reads as unblocked, unpaid and without a credit note; test this one when the
    // difference matters.
    bool esiste = false;
    // 0 stands for no credit note; the commands test for a value above 0.
    long ncId = 0;
    bool bloccato = false;
    bool pagato = false;
};

// Reads the flags from the database and not from the list, whose rows may be older than the table.
// Id 0, which CaricaModPag passes when adding, is expected to match no row and so gives the
// defaults.
StatoRata statoRata(long pagId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT NC_ID, BLOCCATO, PAGATO FROM PAGAMENTI WHERE PAG_ID=?"),
                                         {vb::Variant(pagId)});
    StatoRata stato;
    if (rs.eof())
        return stato;
    stato.esiste = true;
    // NC_ID may be null, so it is tested before the conversion and becomes 0.
    const vb::Variant nc = rs.fields(0).value();
    stato.ncId = nc.isNull() ? 0 : nc.toLong();
    stato.bloccato = rs.fields(1).value().toBool();
    stato.pagato = rs.fields(2).value().toBool();
    return stato;
}

// Creates a registered window by name and hands it to the caller. The widget has a Qt parent as
// well, but the unique_ptr deletes it when the command ends, so closed dialogs don't pile up under
// the main window. The result can be null, and each caller checks it before use.
std::unique_ptr<QWidget> dialogo(const char* name, QWidget* parent)
{
    return std::unique_ptr<QWidget>(WindowRegistry::create(QLatin1String(name), parent));
}

// The query has no ORDER BY, so the "first" payment method is whichever row the database returns
// first.
QString primoMezzoDiPagamento()
{
    return core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO"), {}).toString();
}

// A temporary instalment for the whole total of the selected document row;
// its PAG_ID.
long rataTemporanea(const RataSelezionata& documento)
{
    // The due date is the document's own date, or null when it has none, and the amount is the
    // whole total: a document of 250.00 gets one "Rata" of 250.00.
    core::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG, "
                                      "MOV_CASSA) VALUES(?, ?, ?, ?, ?, ?)"),
                       {vb::Variant(documento.docId),
                        documento.dataDoc ? vb::Variant(*documento.dataDoc) : vb::Variant::null(),
                        vb::Variant(documento.totaleDoc.toDouble()), vb::Variant(QStringLiteral("Rata")),
                        vb::Variant(primoMezzoDiPagamento()), vb::Variant(documento.movimento)});
    // The new id is read back as the highest PAG_ID of this document and movement, so this must
    // follow the insert directly, within the same transaction. FATT_ID alone is not enough to
    // identify the document; MOV_CASSA goes with it.
    return core::valueBound(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=?"),
                            {vb::Variant(documento.docId), vb::Variant(documento.movimento)})
        .toLong();
}

} // namespace

// Reuses the payments window when one with the tag is already open and otherwise loads and tags a
// new one, so a later call finds it again.
void MDIForm1::CaricaPagamenti(const QString& sql)
{
    guarded(QStringLiteral("MDIForm1_CaricaPagamenti"), [&] {
        const QString name = QStringLiteral("frmPagamenti");
        QWidget* payments = Forms::withTag(name);
        if (payments) {
            bringForward(name);
        } else {
            payments = loadChild(name);
            if (!payments)
                return;
            Forms::setTag(payments, name);
        }
        // The kept filter's own SELECT comes with the values chosen in it.
        core::BoundQuery query{sql, {}};
        if (frmPagFiltro()) {
            // The filter's query replaces the plain one only when its SQL is identical to the text
            // asked for; otherwise its values would be bound to a different statement. If building
            // it fails, the plain SQL without values stays in use.
            core::BoundQuery filtro;
            if (core::skipFailure([&] { filtro = as<FilterDialog>(frmPagFiltro()).CreaQueryFiltro(); })
                && filtro.sql == sql)
                query = std::move(filtro);
        }
        auto& list = as<PaymentsList>(payments);
        list.setQuery(query);
        if (frmPagFiltro())
            list.setDescrizioneFiltro(as<FilterDialog>(frmPagFiltro()).CreaStringaLabel());
        ModMenu::SetButtonFiltroPag(payments);
        showChild(payments);
    });
}

// Edits the selected instalment when OperazioneCorrente is "mod"; any other value means adding one
// to the selected document. The caller must therefore set that global before the call.
void MDIForm1::CaricaModPag(QWidget* payments)
{
    guarded(QStringLiteral("MDIForm1_CaricaModPag"), [&] {
        if (!levelgate::allowChange())
            return;
        if (!windowkinds::is(payments, WindowKind::frmPagamenti))
            return;
        const RataSelezionata rata = as<PaymentsList>(payments).rataSelezionata();
        // Stays 0 when adding, and the dialog receives that 0 as its PAG_ID.
        long pagId = 0;
        if (ModGlobali::OperazioneCorrente == QLatin1String("mod")) {
            if (rata.pagId == 0) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare una scadenza."));
                return;
            }
            pagId = rata.pagId;
        } else if (rata.docId == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        // An edit checks the instalment, an addition checks the document: with pagId 57 only
        // rataEsistente(57) is asked, with 0 only documentoEsistente.
        if (pagId != 0 ? !payments::rataEsistente(pagId) : !payments::documentoEsistente(rata.docId, rata.movimento))
            return;
        if (statoRata(pagId).ncId > 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile modificare una scadenza riferita ad una nota di "
                                                   "credito."));
            return;
        }
        std::unique_ptr<QWidget> editor = dialogo("frmModPagamenti", this);
        if (!editor)
            return;
        auto& preset = as<InstalmentDialog>(editor.get());
        preset.setPagID(pagId);
        preset.setDocID(rata.docId);
        preset.setMovCassa(rata.movimento);
        // The call returns once the dialog is closed, so its answer can be read straight after.
        // The list is reloaded only on a confirmation.
        ui::current().showModal(*editor);
        if (preset.confermato())
            as<ListWindow>(payments).CaricaDatiRs();
    });
}

// Returns the chosen day with any time part removed by DateValue, or a default-constructed date
// when the picker is cancelled or can't be created. Callers must tell that value from a real
// choice.
vb::Date MDIForm1::ApriCalendario(vb::Date d)
{
    vb::Date chosen;
    guarded(QStringLiteral("MDIForm1_ApriCalendario"), [&] {
        std::unique_ptr<QWidget> picker = dialogo("frmCalendario", this);
        if (!picker)
            return;
        auto& calendario = as<InstalmentDialog>(picker.get());
        calendario.setDataIniziale(d);
        ui::current().showModal(*picker);
        if (const std::optional<vb::Date> day = calendario.dataScelta())
            chosen = vb::DateValue(*day);
    });
    return chosen;
}

// Splits the selected instalment into the rows worked out in the dialog. With an instalment
// selected, no transaction is opened here; with only a document selected, a temporary instalment
// is inserted first and the rest runs on it.
void MDIForm1::CaricaRateizza(QWidget* payments)
{
    guarded(QStringLiteral("MDIForm1_CaricaRateizza"), [&] {
        if (!levelgate::allowChange())
            return;
        if (!windowkinds::is(payments, WindowKind::frmPagamenti))
            return;
        auto& list = as<PaymentsList>(payments);
        RataSelezionata rata = list.rataSelezionata();
        // A document without instalments is split from a temporary one of
        // its whole total. It lives only in the split's own transaction, held
        // while the dialog is open: the split commits it replaced, and a
        // cancelled split, a failure or the end of the program leave no row.
        std::optional<core::TransactionScope> split;
        long temporanea = 0;
        // A copy, because rata is read again after the insert, while giveBack still needs the
        // document that was selected at the start.
        const RataSelezionata documento = rata;
        const auto giveBack = [&] {
            // The transaction must end before the list is reloaded, or the reload would still show
            // the temporary instalment. The document's row is then selected again.
            split.reset();
            as<ListWindow>(payments).CaricaDatiRs();
            list.selezionaDocumento(documento.docId, documento.movimento);
        };
        if (rata.pagId == 0) {
            if (rata.docId == 0) {
                ModDocumenti::MsgErrore(QStringLiteral("Nessun documento selezionato."));
                return;
            }
            if (!payments::documentoEsistente(rata.docId, rata.movimento))
                return;
            // The document's open window is brought to a safe state before
            // the split's transaction opens: a save of the window's changes
            // never waits in it for the split's end.
            const core::DataChange cambio =
                payments::cambioPagamenti(rata.docId, rata.movimento, QStringLiteral("Rateizza"));
            if (!core::prepareChange(cambio))
                return;
            split.emplace(ModGlobali::Connessione, core::TransactionScope::Kind::Window);
            {
                // Covers the insert alone and ends before the list is reloaded.
                const core::RunningChange running(cambio);
                temporanea = rataTemporanea(rata);
            }
            // The list has to read the new row before it can be selected by its id.
            as<ListWindow>(payments).CaricaDatiRs();
            if (!list.selezionaRata(temporanea)) {
                // The list's filter hides the new instalment: nothing to split.
                giveBack();
                return;
            }
            // From here on the temporary instalment is handled like an ordinary one, with its id,
            // date and amount taken from the list.
            rata = list.rataSelezionata();
        } else if (!payments::rataEsistente(rata.pagId)) {
            return;
        }
        const StatoRata stato = statoRata(rata.pagId);
        // The first reason that applies wins: an instalment that is both blocked and paid is
        // reported as blocked.
        const char* rifiuto = stato.ncId > 0 ? "Impossibile rateizzare una scadenza riferita ad una nota di credito."
                              : stato.bloccato ? "Impossibile rateizzare una scadenza bloccata."
                              : stato.pagato   ? "Impossibile rateizzare una scadenza pagata."
                                               : nullptr;
        if (rifiuto) {
            ModDocumenti::MsgErrore(QString::fromUtf8(rifiuto));
            return;
        }
        std::unique_ptr<QWidget> dialog = dialogo("frmRateizza", this);
        bool ok = false;
        std::vector<NuovaRata> righe;
        if (dialog) {
            auto& rateizza = as<InstalmentDialog>(dialog.get());
            // An instalment without a due date starts from today, and the amount goes in rounded
            // to cents, so 33.333 is split as 33.33.
            rateizza.Init(rata.dataScad.value_or(vb::Today()), core::roundToCents(rata.importoScad).toDouble(),
                          rata.tipoScad);
            ui::current().showModal(*dialog);
            ok = rateizza.confermato();
            if (ok)
                righe = rateizza.rateCalcolate();
        }
        if (ok)
            list.SalvaRateizzazione(righe);
        // With no transaction opened here there is nothing left to settle. Otherwise, if the
        // temporary id was 57, a confirmed split commits only when row 57 is gone; a cancelled
        // dialog, or a row 57 still present, goes through giveBack.
        if (!split)
            return;
        // The split deleted the temporary instalment only when it saved its
        // rows; otherwise nothing of it stays.
        if (ok && !statoRata(temporanea).esiste)
            split->commit();
        else
            giveBack();
    });
}

// Merges the selected instalment with another one picked in the dialog. Unlike a split, a paid
// instalment is accepted here, as long as the other one is paid too.
void MDIForm1::CaricaUnifica(QWidget* payments)
{
    guarded(QStringLiteral("MDIForm1_CaricaUnifica"), [&] {
        if (!levelgate::allowChange())
            return;
        if (!windowkinds::is(payments, WindowKind::frmPagamenti))
            return;
        const RataSelezionata rata = as<PaymentsList>(payments).rataSelezionata();
        if (rata.pagId == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessuna scadenza selezionata."));
            return;
        }
        if (!payments::rataEsistente(rata.pagId))
            return;
        const StatoRata stato = statoRata(rata.pagId);
        if (stato.ncId > 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza riferita ad una nota di "
                                                   "credito."));
            return;
        }
        if (stato.bloccato) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza bloccata."));
            return;
        }
        std::unique_ptr<QWidget> merge = dialogo("frmUnifica", this);
        if (!merge)
            return;
        auto& dialog = as<InstalmentDialog>(merge.get());
        // The dialog gets the document and movement along with the selected instalment, and must
        // have all three before it is shown.
        dialog.setIDdoc(rata.docId);
        dialog.setMov(rata.movimento);
        dialog.setIDpag(rata.pagId);
        ui::current().showModal(*merge);
        if (!dialog.confermato())
            return;
        const long targetId = dialog.rataScelta();
        // 0 means that no instalment was picked, even though the dialog was confirmed.
        if (targetId == 0)
            return;
        // The target is known only after the dialog, so its flag is read now and compared with the
        // one read before it opened. Paid with paid and unpaid with unpaid pass; a mixed pair is
        // refused.
        if (statoRata(targetId).pagato != stato.pagato) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza pagata con una non pagata."));
            return;
        }
        as<PaymentsList>(payments).SalvaUnificazione(targetId);
    });
}
