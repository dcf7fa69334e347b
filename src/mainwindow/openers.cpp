// The openers of the document filter, the lists of documents, the
// generation of a document, the tools and the VAT summary.
//
// A window that no part of the program registers under its name opens
// nothing: the opener goes on without it, returns no selection and changes
// nothing.

#include "mainwindow/MDIForm1.h"

#include "core/documentdialog.h"
#include "core/documentregister.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/listinstances.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/numberingtool.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/windowregistry.h"
#include "platform/ui/ui.h"
#include "platform/vb/variant.h"

#include <memory>

using core::guarded;
using windowmembers::as;

// The toolbar's filter buttons act on the payments' filter while the payments
// list is active, otherwise on the documents' filter.
void MDIForm1::ApriFiltro(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_ApriFiltro"), [&] {
        if (childOpen() && windowkinds::is(chosen, WindowKind::frmPagamenti))
            ApriFiltroPag();
        else
            ApriFiltroDoc();
    });
}

void MDIForm1::EliminaFiltro(QWidget* chosen)
{
    guarded(QStringLiteral("MDIForm1_EliminaFiltro"), [&] {
        if (childOpen() && windowkinds::is(chosen, WindowKind::frmPagamenti))
            EliminaFiltroPag(true, chosen);
        else
            EliminaFiltroDoc(true, chosen);
    });
}

// A new list of documents on every call; choosing a line in it opens that
// document.
void MDIForm1::CaricaListaDoc(const core::BoundQuery& query, const QString& titolo)
{
    guarded(QStringLiteral("MDIForm1_CaricaListaDoc"), [&] {
        QWidget* list = loadChild(QStringLiteral("frmListaDoc"));
        if (!list)
            return;
        list->setWindowTitle(QStringLiteral("Lista documenti collegati"));
        as<ListWindow>(list).caricaQuery(query.sql, query.values);
        as<ListWindow>(list).setTitolo(titolo);
        showChild(list);
    });
}

// A new document generated from the register's selected row (or from one
// the user picks in the dialog when the row is empty). The windows that hold
// what the generation touched followed it; after a confirmed generation the
// payments list passes through the front and goes behind, the register
// ending in front.
void MDIForm1::GeneraDoc(QWidget* registro)
{
    guarded(QStringLiteral("MDIForm1_GeneraDoc"), [&] {
        if (!levelgate::allowChange() || !windowkinds::is(registro, WindowKind::frmGrigliaDoc))
            return;
        const DocumentRegister::Riga riga = as<DocumentRegister>(registro).documentoSelezionato();
        if (riga.entrata) {
            ModDocumenti::MsgInfo(QStringLiteral("Impossibile generare un documento da uno in entrata."));
            return;
        }
        std::unique_ptr<QWidget> dialog(WindowRegistry::create(QStringLiteral("frmGenera"), this));
        if (!dialog)
            return;
        as<DocumentDialog>(dialog.get()).setIDdoc(riga.fattId);
        ui::current().showModal(*dialog);
        if (!as<DocumentDialog>(dialog.get()).confermato())
            return;
        passBehind(QStringLiteral("frmPagamenti"));
    });
}

void MDIForm1::CaricaIVA()
{
    guarded(QStringLiteral("MDIForm1_CaricaIVA"), [&] {
        const IstanzaElenco& elenco = istanzaElenco(WindowKind::frmAliquoteIVA);
        // An open list is titled "Aliquote" again, a new one "Aliquote IVA".
        const bool open = childOpen() && Forms::withTag(elenco.nome);
        openList(elenco.nome, QStringLiteral("Aliquote IVA"),
                 open ? QStringLiteral("Aliquote") : QStringLiteral("Aliquote IVA"), elenco.query);
    });
}

void MDIForm1::CaricaUtenti()
{
    guarded(QStringLiteral("MDIForm1_CaricaUtenti"), [&] {
        const IstanzaElenco& elenco = istanzaElenco(WindowKind::frmUtenti);
        QWidget* list =
            openList(elenco.nome, QStringLiteral("Protezione del programma"), QStringLiteral("Utenti"), elenco.query);
        if (list)
            stripeWholeRows(list);
    });
}

// The numbering tool renumbers, moves and restores documents: only for
// users who may change data.
void MDIForm1::CaricaNumerazione(const QString& operazione, long id)
{
    guarded(QStringLiteral("MDIForm1_CaricaNumerazione"), [&] {
        if (!levelgate::allowChange())
            return;
        std::unique_ptr<QWidget> tool(WindowRegistry::create(QStringLiteral("frmNumerazione"), this));
        if (!tool)
            return;
        as<NumberingTool>(tool.get()).setOperazione(operazione);
        as<DocumentDialog>(tool.get()).setIDdoc(id);
        ui::current().showModal(*tool);
    });
}

// Every call opens one more summary.
void MDIForm1::CaricaRiepilogoIVA()
{
    guarded(QStringLiteral("MDIForm1_CaricaRiepilogoIVA"), [&] {
        const QString name = QStringLiteral("frmRiepilogoIVA");
        QWidget* summary = loadChild(name);
        if (!summary)
            return;
        Forms::setTag(summary, name);
        showChild(summary);
    });
}
