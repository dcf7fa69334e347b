#pragma once

#include "core/windowmembers.h"

#include <QObject>
#include <QWidget>

// How a list window hands a picked row to the window that asked for it.
//
// A window never opens a list with a reference back to itself: it calls the
// main window's opener (CaricaArt, CaricaAnag, ...), which opens or re-uses
// the one list of that kind and receives its pick events. When the user
// picks a row (Enter, a double click on the grid, the "Inserisci" command),
// the list, with a value in column 0 of its selected row:
//   1. calls SceltaDaElenco::prepara(this, kind, the window that asked for
//      it); when that names no taker the pick ends there (prepara has
//      already put the list where it belongs);
//   2. otherwise emits its pick event on its PickEvents, naming the taker.
// The main window then passes the values to that window through PickTaker
// (InserisciArt, InserisciAnag, ...); for an article or a free description
// picked onto a document it first opens a new line editor on the document,
// which takes the pick. The taker is named as the list decides, so that a
// window that comes in front meanwhile (a box refusing its text takes the
// focus back) never receives another window's pick.

// The pick events, emitted by the list windows (each emits its own); taker
// is the window the pick goes to, as SceltaDaElenco::prepara named it.
class PickEvents : public QObject {
    Q_OBJECT
signals:
    // frmArticoli: the article's code (column 0) and kind 0.
    void InsArticolo(const QString& code, int kind, QWidget* taker);
    // frmDescrLib: the free description's code and kind 2.
    void InsDescrLib(const QString& code, int kind, QWidget* taker);
    // frmAnagrafica: the party's ANA_ID and ALIAS.
    void ScegliAnag(long anaId, const QString& alias, QWidget* taker);
    // frmModalPag, frmMezPag, frmConsegne, frmProdotti: the id of column 0.
    void ScegliModalPag(long id, QWidget* taker);
    void ScegliMezPag(long id, QWidget* taker);
    void ScegliConsegna(long id, QWidget* taker);
    void InsProdotto(long id, QWidget* taker);
    // frmComuni: the codes of country, region and province, the
    // municipality's name and its postal code.
    void ScegliComune(const QString& paese, const QString& regione, const QString& provincia,
                      const QString& comune, const QString& cap, QWidget* taker);
};

// A list window that picks.
class PickList {
public:
    virtual ~PickList() = default;
    virtual PickEvents& pickEvents() = 0;
    // The window that asked for the list, whose button, box or command the
    // user used to open it: its picks go there while it is open and takes
    // them. Held weakly; null when none did.
    virtual void setRichiedente(QWidget* window) = 0;
    virtual QWidget* richiedente() const = 0;
};

// The windows that take a pick, each the members of its kinds.
class PickTaker {
public:
    virtual ~PickTaker() = default;

    // The line editor: an article or a free description by code and kind.
    virtual void InserisciArt(const QString& code, int kind)
    {
        (void)code;
        (void)kind;
        windowmembers::missing();
    }
    // The document windows, the filters and the print dialog.
    virtual void InserisciAnag(long anaId) { (void)anaId; windowmembers::missing(); }
    // The document windows, the registry editor, the document filter, the
    // print dialog.
    virtual void InserisciModPag(long id) { (void)id; windowmembers::missing(); }
    // The payment filter and the print dialog.
    virtual void InserisciMezPag(long id) { (void)id; windowmembers::missing(); }
    // The outgoing document window.
    virtual void InserisciConsegna(long id) { (void)id; windowmembers::missing(); }
    // The registry editor: a product, a place.
    virtual void InserisciProd(long id) { (void)id; windowmembers::missing(); }
    virtual void InserisciComune(const QString& paese, const QString& regione, const QString& provincia,
                                 const QString& comune, const QString& cap)
    {
        (void)paese;
        (void)regione;
        (void)provincia;
        (void)comune;
        (void)cap;
        windowmembers::missing();
    }
    // The document windows: the address chosen in the address picker.
    virtual void InserisciIndirizzo(long recId) { (void)recId; windowmembers::missing(); }
    // The contacts list (positions it on the party) and the address picker
    // (lists the party's addresses).
    virtual void setAnaID(long anaId) { (void)anaId; windowmembers::missing(); }
};

namespace SceltaDaElenco {

// The kinds of pick, one per list window.
enum class Scelta { Articolo, DescrLib, Anagrafica, ModalPag, MezPag, Consegna, Prodotto, Comune };

// Whether window takes a pick of this kind (the list's acceptance test), by
// the window's kind (core/windowkinds.h):
//   Articolo, DescrLib   frmDettaglio, FrmDocumento
//   Anagrafica           FrmDocumento and frmDocEntrata not in "vis";
//                        frmStampe, frmPagFiltro, frmDocFiltro
//   ModalPag             FrmDocumento and frmDocEntrata not in "vis";
//                        frmModAnag, frmDocFiltro, frmStampe
//   MezPag               frmPagFiltro, frmStampe
//   Consegna             FrmDocumento not in "vis"
//   Prodotto, Comune     frmModAnag
// A document window tells its mode through DocumentWindow::soloVisione.
bool accetta(Scelta scelta, QWidget* window);

// The pick's first steps, taken by the list, and the window the pick goes to
// (null: none). The list goes behind the other child windows. The window
// that asked for the list (richiedente), while it is shown and accepts the
// pick, comes to the front and takes it. Otherwise the pick is the one of a
// list that no window asked for: it goes to the window now active; with no
// other child window nothing happens, and when the active window does not
// accept the pick the list comes back to the front. For an article or a free
// description onto a locked document (DocumentWindow::bloccato) the list
// stays behind and nothing is picked.
QWidget* prepara(QWidget* list, Scelta scelta, QWidget* richiedente = nullptr);

} // namespace SceltaDaElenco
