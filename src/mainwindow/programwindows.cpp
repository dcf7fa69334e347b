/*
 * Fills the window registry with a factory for each program window, keyed by the window's class
 * name. registerProgramWindows() goes through the list once, and add() turns each entry into a
 * function that builds that class for a given parent. No window is created while registering; that
 * happens when a factory is called. The registry is the only state touched, and names already in
 * it are passed over, so whatever should take precedence has to be registered first.
 */
#include "mainwindow/programwindows.h"

#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "documents/frmDettaglioLista.h"
#include "incoming/frmDocEntrata.h"
#include "incoming/frmFileAllegati.h"
#include "incoming/frmRiepilogoIVA.h"
#include "mainwindow/windowregistry.h"
#include "numbering/frmConti.h"
#include "numbering/frmNumAnni.h"
#include "numbering/frmNumerazione.h"
#include "payments/frmCalendario.h"
#include "payments/frmModPagamenti.h"
#include "payments/frmPagFiltro.h"
#include "payments/frmPagamenti.h"
#include "payments/frmRateizza.h"
#include "payments/frmUnifica.h"
#include "places/frmComuni.h"
#include "places/frmTrovaComuni.h"
#include "printing/frmStampe.h"
#include "register/FinestraListaDoc.h"
#include "register/frmDocFiltro.h"
#include "register/frmEliminaDoc.h"
#include "register/frmGenera.h"
#include "register/frmGrigliaDoc.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/frmProdotti.h"
#include "registry/frmRecapiti.h"
#include "registry/frmRubrAnag.h"
#include "printing/frmIntestazReport.h"
#include "tables/frmAliquoteIVA.h"
#include "tables/frmArticoli.h"
#include "tables/frmConsegne.h"
#include "tables/frmDescrLib.h"
#include "tables/frmMezPag.h"
#include "tables/frmModalPag.h"
#include "tables/frmUtenti.h"

namespace WindowRegistry {

namespace {

// A window already registered under the name keeps its factory: a stand-in
// put there before the main window loads stays in place.
template <class Window>
void add(const char* name)
{
    // This test also makes a repeated registerProgramWindows() harmless: names found from the
    // first run are skipped.
    if (isRegistered(QLatin1String(name)))
        return;
    // The lambda captures nothing, as the class to build is fixed by the template argument. Its
    // return type is spelled out because it would otherwise be Window*, different for each class.
    // Each call makes a new window and keeps no pointer to it. Window must be a complete type
    // here, which is why every window's header is included above.
    registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new Window(parent); });
}

} // namespace

void registerProgramWindows()
{
    // The compiler does not check the string against the template argument, so a new entry must
    // repeat the class name exactly, capitals included: this one starts with a capital F, the
    // others with a small one.
    add<FrmDocumento>("FrmDocumento");
    add<frmDocEntrata>("frmDocEntrata");
    add<frmRiepilogoIVA>("frmRiepilogoIVA");
    add<frmFileAllegati>("frmFileAllegati");
    add<frmArticoli>("frmArticoli");
    add<frmDescrLib>("frmDescrLib");
    add<frmAliquoteIVA>("frmAliquoteIVA");
    add<frmUtenti>("frmUtenti");
    add<frmModalPag>("frmModalPag");
    add<frmMezPag>("frmMezPag");
    add<frmConsegne>("frmConsegne");
    add<frmDettaglio>("frmDettaglio");
    add<frmDettaglioLista>("frmDettaglioLista");
    add<frmAnagrafica>("frmAnagrafica");
    add<frmModAnag>("frmModAnag");
    add<frmProdotti>("frmProdotti");
    add<frmRecapiti>("frmRecapiti");
    add<frmRubrAnag>("frmRubrAnag");
    add<frmIntestazReport>("frmIntestazReport");
    add<frmComuni>("frmComuni");
    add<frmTrovaComuni>("frmTrovaComuni");
    // This class and the next have no header of their own name among the includes.
    add<frmListaDocModal>("frmListaDocModal");
    add<frmListaDoc>("frmListaDoc");
    add<frmGrigliaDoc>("frmGrigliaDoc");
    add<frmDocFiltro>("frmDocFiltro");
    add<frmNumerazione>("frmNumerazione");
    add<frmNumAnni>("frmNumAnni");
    add<frmConti>("frmConti");
    add<frmEliminaDoc>("frmEliminaDoc");
    add<frmGenera>("frmGenera");
    add<frmPagamenti>("frmPagamenti");
    add<frmPagFiltro>("frmPagFiltro");
    add<frmCalendario>("frmCalendario");
    add<frmModPagamenti>("frmModPagamenti");
    add<frmRateizza>("frmRateizza");
    add<frmUnifica>("frmUnifica");
    add<frmStampe>("frmStampe");
}

} // namespace WindowRegistry
