/*
 * Decides which open window receives the row picked in a list. accetta tests a window against the
 * kind of pick; prepara applies it first to the window that asked, then to the active child, and
 * restacks windows as it goes. A null answer can therefore still have changed the stacking order.
 */
#include "core/pickprotocol.h"

#include "core/documentwindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"

#include <QMdiSubWindow>

namespace SceltaDaElenco {

namespace {

using windowkinds::isOneOf;

// A document window that can be changed: not opened only to be viewed.
bool editableDocument(QWidget* window)
{
    // The kind is tested first, so that soloVisione is asked only of the two document windows.
    return isOneOf(window, {WindowKind::FrmDocumento, WindowKind::frmDocEntrata})
           && !windowmembers::as<DocumentWindow>(window).soloVisione();
}

// A child window the user sees: its frame not hidden (a kept dialog the user
// closed is only hidden), minimised or not.
bool shownChild(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return !frame->isHidden();
    return !window->isHidden();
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
        // editableDocument also admits frmDocEntrata, which takes no Consegna, hence the narrower
        // kind test.
        return windowkinds::is(window, WindowKind::FrmDocumento) && editableDocument(window);
    case Scelta::Prodotto:
    case Scelta::Comune:
        return windowkinds::is(window, WindowKind::frmModAnag);
    }
    return false;
}

QWidget* prepara(QWidget* list, Scelta scelta, QWidget* richiedente)
{
    Forms::ZOrder(list, 1);
    QWidget* taker = nullptr;
    // An asker that is null, hidden, the list itself or unsuitable for this pick is no error: the
    // active child is tried instead.
    if (richiedente && richiedente != list && shownChild(richiedente) && accetta(scelta, richiedente)) {
        taker = richiedente;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(taker->parentWidget()); frame && frame->isMinimized())
            frame->showNormal();
        Forms::ZOrder(taker, 0);
    } else {
        taker = Forms::activeChild();
        // The list stays behind here, whereas the refusal below brings it back to the front.
        if (!taker || taker == list)
            return nullptr;
        if (!accetta(scelta, taker)) {
            Forms::ZOrder(list, 0);
            return nullptr;
        }
    }
    const bool lineOntoDocument = scelta == Scelta::Articolo || scelta == Scelta::DescrLib;
    // The lock is asked only when the taker is the document itself; a frmDettaglio taker skips
    // this test.
    if (lineOntoDocument && windowkinds::is(taker, WindowKind::FrmDocumento)
        && windowmembers::as<DocumentWindow>(taker).bloccato())
        return nullptr;
    return taker;
}

} // namespace SceltaDaElenco
