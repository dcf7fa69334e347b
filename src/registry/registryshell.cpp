#include "registry/registryshell.h"

#include "core/errorreport.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/mainwindowapi.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"

namespace registry::shell {

void apriModalitaPagamento() {}

void apriComuni(const QString&, const QString&, const QString&, const QString&) {}

void apriProdotti() {}

void apriAnagrafica(const QString&) {}

void apriScelta(const QString&) {}

void guida(long contextId)
{
    core::mainWindow().CaricaGuida(contextId);
}

void menuRecapitiRubrica(bool, bool, bool, bool) {}

void menuProdotti(bool) {}

void aggiornaElenco(const QString& shownName)
{
    QWidget* list = Forms::withTag(QStringLiteral("frmAnagrafica"));
    if (!list || !windowmembers::takes<ListWindow>(list))
        return;
    auto& members = windowmembers::as<ListWindow>(list);
    members.CaricaDatiRs();
    members.PosizionaSuRecord(shownName);
}

bool puoModificare()
{
    return levelgate::allowChange();
}

} // namespace registry::shell
