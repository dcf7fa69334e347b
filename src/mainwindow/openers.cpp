// The openers of the document filter, the lists of documents, the links,
// the instalments and the payment filter, the print dialog and the tools.
//
// The filters, lists, dialogs and tools they fill are windows that no part
// of the program registers under their names: each call goes on without its
// window, returns no selection, and changes nothing, as every opener does
// when its window is missing.

#include "mainwindow/MDIForm1.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/listinstances.h"
#include "core/listwindow.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"

#include "platform/widgets/flexgrid.h"

using core::guarded;

// The toolbar's filter buttons act on the payments' filter while the payments
// list is active, otherwise on the documents' filter.
void MDIForm1::ApriFiltro()
{
    guarded(QStringLiteral("MDIForm1_ApriFiltro"), [&] {
        if (childOpen() && windowmembers::nameOf(ActiveForm()) == QLatin1String("frmPagamenti"))
            ApriFiltroPag();
        else
            ApriFiltroDoc();
    });
}

void MDIForm1::EliminaFiltro()
{
    guarded(QStringLiteral("MDIForm1_EliminaFiltro"), [&] {
        if (childOpen() && windowmembers::nameOf(ActiveForm()) == QLatin1String("frmPagamenti"))
            EliminaFiltroPag(true);
        else
            EliminaFiltroDoc(true);
    });
}

void MDIForm1::GeneraDoc() {}

void MDIForm1::StampaDoc(long id, const QString& direzione)
{
    Q_UNUSED(id);
    Q_UNUSED(direzione);
}

void MDIForm1::VisualizzaStampe() {}
void MDIForm1::CaricaIVA()
{
    guarded(QStringLiteral("MDIForm1_CaricaIVA"), [&] {
        const QString name = QStringLiteral("frmAliquoteIVA");
        // An open list is titled "Aliquote" again, a new one "Aliquote IVA".
        const bool open = childOpen() && Forms::withTag(name);
        openList(name, QStringLiteral("Aliquote IVA"), open ? QStringLiteral("Aliquote") : QStringLiteral("Aliquote IVA"),
                 istanzaElenco(name).query);
    });
}

void MDIForm1::CaricaUtenti()
{
    guarded(QStringLiteral("MDIForm1_CaricaUtenti"), [&] {
        const QString name = QStringLiteral("frmUtenti");
        QWidget* list = openList(name, QStringLiteral("Protezione del programma"), QStringLiteral("Utenti"),
                                 istanzaElenco(name).query);
        if (list)
            stripeWholeRows(list);
    });
}

void MDIForm1::CaricaNumerazione(const QString& operazione, long id)
{
    Q_UNUSED(operazione);
    Q_UNUSED(id);
}

void MDIForm1::CaricaRiepilogoIVA() {}
