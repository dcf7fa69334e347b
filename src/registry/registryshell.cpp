/*
 * Passes the registry windows' requests on to the interfaces that core hands out for pickers,
 * openers, help, menus and permission. The menu functions all go through abilita, which looks the
 * items up by name at each call, so no QAction is kept here. The list refresh finds its window by
 * tag and works on it through ListWindow.
 */
#include "registry/registryshell.h"

#include "core/helppages.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/menustate.h"
#include "core/pickers.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "core/windowopeners.h"

#include <QAction>

namespace registry::shell {

void apriModalitaPagamento(QWidget* asker)
{
    core::pickers().CaricaModalPag(asker);
}

void apriComuni(QWidget* asker, const QString& paese, const QString& regione, const QString& provincia,
                const QString& comune)
{
    core::pickers().CaricaComuni(asker, paese, regione, provincia, comune);
}

void apriProdotti(QWidget* asker)
{
    core::pickers().CaricaProd(asker, QString());
}

QWidget* apriAnagrafica(QWidget* asker, const QString& categoria)
{
    return core::pickers().CaricaAnag(asker, categoria);
}

void apriScelta(const QString& pagina)
{
    core::openers().ApriFScelta(pagina);
}

void guida(long contextId)
{
    core::help().CaricaGuida(contextId);
}

namespace {

void abilita(std::initializer_list<const char*> items, bool enabled)
{
    // A name the lookup returns null for is skipped silently, so a misspelt one leaves its item as
    // it was.
    for (const char* name : items)
        if (QAction* item = core::menus().menuItem(QString::fromLatin1(name)))
            item->setEnabled(enabled);
}

} // namespace

void menuRecapitiRubrica(bool recEdit, bool recOk, bool rubrEdit, bool rubrOk)
{
    abilita({"mnuAnagraficaRecapitoNuovo", "mnuAnagraficaRecapitoModifica", "mnuAnagraficaRecapitoElimina"}, recEdit);
    abilita({"mnuAnagraficaRecapitoOk", "mnuAnagraficaRecapitoAnnulla"}, recOk);
    abilita({"mnuAnagraficaRubricaNuovo", "mnuAnagraficaRubricaModifica", "mnuAnagraficaRubricaElimina"}, rubrEdit);
    abilita({"mnuAnagraficaRubricaOk", "mnuAnagraficaRubricaAnnulla"}, rubrOk);
    // The product items go off whatever the four flags say; menuProdotti in turn disables the ten
    // address and contact items.
    abilita({"mnuAnagraficaProdottiNuovo", "mnuAnagraficaProdottiElimina"}, false);
}

void menuProdotti(bool enabled)
{
    abilita({"mnuAnagraficaRecapitoNuovo", "mnuAnagraficaRecapitoModifica", "mnuAnagraficaRecapitoElimina",
             "mnuAnagraficaRecapitoOk", "mnuAnagraficaRecapitoAnnulla", "mnuAnagraficaRubricaNuovo",
             "mnuAnagraficaRubricaModifica", "mnuAnagraficaRubricaElimina", "mnuAnagraficaRubricaOk",
             "mnuAnagraficaRubricaAnnulla"},
            false);
    abilita({"mnuAnagraficaProdottiNuovo", "mnuAnagraficaProdottiElimina"}, enabled);
}

void comandiModifica(bool enabled)
{
    abilita({"mnuModificaModifica", "mnuModificaElimina"}, enabled);
}

void aggiornaElenco(const QString& shownName)
{
    QWidget* list = Forms::withTag(QStringLiteral("frmAnagrafica"));
    if (!list || !windowmembers::takes<ListWindow>(list))
        return;
    // Reached only once takes has accepted the window; with no list open the function has already
    // returned, having nothing to refresh.
    auto& members = windowmembers::as<ListWindow>(list);
    // Reload comes before positioning, so that shownName is looked for among the fresh rows.
    members.CaricaDatiRs();
    members.PosizionaSuRecord(shownName);
}

bool puoModificare()
{
    return levelgate::allowChange();
}

} // namespace registry::shell
