#pragma once

#include "core/query.h"
#include "platform/vb/date.h"

#include <QString>

class QWidget;

// The pickers the main window opens for a window: the list windows as
// pickers, whose row picked reaches the window that asked for the list, and
// the modal ones that answer with what was chosen.
namespace core {

class Pickers {
public:
    virtual ~Pickers() = default;

    // The list windows as pickers: each opens its list, or brings it forward
    // with its new title and rows. asker is the window that asks for the
    // list (whose button, box or command the user used): the row picked goes
    // to it while it is open and takes that kind of pick, otherwise to the
    // active window as for a list no window asked for. Null, or the list
    // itself, leaves the open list's asker as it was.
    // categoria: articles "" all, "M", "S"; parties "" clients, "F_", "V_",
    // "P_", "A_", "**Tutti**".
    virtual void CaricaArt(QWidget* asker, const QString& categoria);
    virtual void CaricaDescrLib(QWidget* asker);
    // The registry list is returned as shown (null when it could not open),
    // for the window that opens it to work in it.
    virtual QWidget* CaricaAnag(QWidget* asker, const QString& categoria);
    virtual void CaricaModalPag(QWidget* asker);
    virtual void CaricaMezPag(QWidget* asker);
    virtual void CaricaConsegna(QWidget* asker);
    virtual void CaricaProd(QWidget* asker, const QString& testo);
    virtual void CaricaComuni(QWidget* asker, const QString& paese, const QString& regione, const QString& provincia,
                              const QString& comune);
    // The lists of the tables that have no pick: VAT rates, accounts, users.
    virtual void CaricaIVA();
    virtual void CaricaConti();
    virtual void CaricaUtenti();
    // The contacts list, on party anaId when it is above 0.
    virtual void CaricaRubr(long anaId);

    // The modal address picker of party anaId; the address chosen goes to the
    // window that asked, asker (InserisciIndirizzo).
    virtual void CaricaRecapiti(QWidget* asker, long anaId);
    // The modal picker of a line of document fattId; the line confirmed is
    // copied into the line editor that asked, editor (CaricaDatiRigaCaricata).
    virtual void ApriFDettLista(QWidget* editor, long fattId);
    // The modal list of the documents that query selects, under titolo: the
    // FATT_ID of the document chosen, 0 when none is.
    virtual long CaricaListaDocModal(const BoundQuery& query, const QString& titolo);
    // The date picker opened on start: the day chosen, or the zero date when
    // the user closed it.
    virtual vb::Date ApriCalendario(vb::Date start);
    // The folder chooser opened on drive and folder: the chosen folder, or an
    // empty text when the user cancelled.
    virtual QString CaricaChangeDir(const QString& drive, const QString& folder);
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
Pickers& pickers();

} // namespace core
