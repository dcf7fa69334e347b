#include "core/pickprotocol.h"

#include "core/documentwindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"

namespace SceltaDaElenco {

namespace {

using windowkinds::isOneOf;

// A document window that can be changed: not opened only to be viewed.
bool editableDocument(QWidget* window)
{
    return isOneOf(window, {WindowKind::FrmDocumento, WindowKind::frmDocEntrata})
           && !windowmembers::as<DocumentWindow>(window).soloVisione();
}

} // namespace

bool accetta(Scelta scelta, QWidget* window)
{
    if (!window)
        return false;
    switch (scelta) {
    case Scelta::Articolo:
    case Scelta::DescrLib:
        return isOneOf(window, {WindowKind::frmDettaglio, WindowKind::FrmDocumento});
    case Scelta::Anagrafica:
        return editableDocument(window)
               || isOneOf(window, {WindowKind::frmStampe, WindowKind::frmPagFiltro, WindowKind::frmDocFiltro});
    case Scelta::ModalPag:
        return editableDocument(window)
               || isOneOf(window, {WindowKind::frmModAnag, WindowKind::frmDocFiltro, WindowKind::frmStampe});
    case Scelta::MezPag:
        return isOneOf(window, {WindowKind::frmPagFiltro, WindowKind::frmStampe});
    case Scelta::Consegna:
        return windowkinds::is(window, WindowKind::FrmDocumento) && editableDocument(window);
    case Scelta::Prodotto:
    case Scelta::Comune:
        return windowkinds::is(window, WindowKind::frmModAnag);
    }
    return false;
}

bool prepara(QWidget* list, Scelta scelta)
{
    Forms::ZOrder(list, 1);
    QWidget* active = Forms::activeChild();
    if (!active || active == list)
        return false;
    if (!accetta(scelta, active)) {
        Forms::ZOrder(list, 0);
        return false;
    }
    const bool lineOntoDocument = scelta == Scelta::Articolo || scelta == Scelta::DescrLib;
    if (lineOntoDocument && windowkinds::is(active, WindowKind::FrmDocumento)
        && windowmembers::as<DocumentWindow>(active).bloccato())
        return false;
    return true;
}

} // namespace SceltaDaElenco
