#include "mainwindow/programwindows.h"

#include "documents/frmDettaglio.h"
#include "documents/frmDettaglioLista.h"
#include "mainwindow/windowregistry.h"
#include "tables/frmArticoli.h"
#include "tables/frmConsegne.h"
#include "tables/frmMezPag.h"
#include "tables/frmModalPag.h"

namespace WindowRegistry {

namespace {

template <class Window>
void add(const char* name)
{
    registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new Window(parent); });
}

} // namespace

void registerProgramWindows()
{
    add<frmArticoli>("frmArticoli");
    add<frmModalPag>("frmModalPag");
    add<frmMezPag>("frmMezPag");
    add<frmConsegne>("frmConsegne");
    add<frmDettaglio>("frmDettaglio");
    add<frmDettaglioLista>("frmDettaglioLista");
}

} // namespace WindowRegistry
