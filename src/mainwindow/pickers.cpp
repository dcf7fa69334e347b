// The openers of the list windows that pick (articles, free descriptions,
// parties, payment terms and means, delivery terms, products, places), the
// forwarding of their picks to the window each list named, the address
// picker, the contacts list and the search of a place.

#include "mainwindow/MDIForm1.h"

#include "core/addresspicker.h"
#include "core/controls.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/pickprotocol.h"
#include "core/placeswindow.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/menus.h"
#include "mainwindow/windowregistry.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"

#include <QAction>
#include <memory>

using core::guarded;
using windowmembers::as;

namespace {

// Hands a pick to its taker through the pick protocol, inside the routine's
// error report.
template <typename Give>
void handPick(const QString& routine, QWidget* taker, Give give)
{
    // A QPointer turns null when its window is destroyed, so a taker that is null or gone ends the
    // pick without an error. It is tested inside guarded, just before the pick is given.
    const QPointer<QWidget> target(taker);
    guarded(routine, [&] {
        if (target)
            give(as<PickTaker>(target));
    });
}

// The registry's categories: the opener's argument, the title, the menu item
// ticked and the condition on ANAGRAFICA. Any other argument lists everybody.
struct Categoria {
    // categoriaDi compares the whole text and its case: "F_" matches, "f_" does not.
    const char* argomento;
    // Handed to openList as the title; the window caption stays "Anagrafica" for all of them.
    const char* titolo;
    const char* voce;
    // SQL without the word WHERE, which sqlAnagrafica puts in front; empty means no condition.
    const char* condizione;
};

// An empty argument is a category of its own here, Clienti, and not a request for everybody.
const Categoria Categorie[] = {
    {"", "Clienti", "mnuAnagraficaCategorieClienti", "ISCLIENTE=TRUE"},
    {"F_", "Fornitori", "mnuAnagraficaCategorieFornitori", "ISFORNITORE=TRUE"},
    {"V_", "Vettori", "mnuAnagraficaCategorieVettori", "ISVETTORE=TRUE"},
    {"P_", "Personale", "mnuAnagraficaCategoriePersonale", "ISPERSONALE=TRUE"},
    {"A_", "Altro", "mnuAnagraficaCategorieAltro", "ISALTRO=TRUE"},
};
// Kept out of Categorie because it is the fallback: its argomento is not compared, and a text that
// matches no row above ends here, "**Tutti**" included.
const Categoria Tutti = {"**Tutti**", "Tutti", "mnuAnagraficaCategorieTutte", ""};

// Returns a reference into the constant tables, which outlive the call, so a caller can hold on to
// it.
const Categoria& categoriaDi(const QString& argomento)
{
    for (const Categoria& categoria : Categorie)
        if (argomento == QLatin1String(categoria.argomento))
            return categoria;
    return Tutti;
}

} // namespace

// ---- The query of each list --------------------------------------------------

core::BoundQuery MDIForm1::sqlArticoli(const QString& categoria)
{
    // Without a category the text has no ?, the values stay empty and openList loads it with
    // setSqlString. With one, the single ? is matched by the single value and openList uses
    // caricaQuery.
    if (categoria.isEmpty())
        return {QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID"), {}};
    return {QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 AND CATEGORIA=? ORDER BY ART_ID"),
            {vb::Variant(categoria)}};
}

// The argument only picks a row of the table; its own text does not enter the statement. "F_"
// gives FROM ANAGRAFICA WHERE ISFORNITORE=TRUE, while "X" falls to Tutti and leaves the WHERE out
// altogether.
QString MDIForm1::sqlAnagrafica(const QString& categoria)
{
    const QString condizione = QString::fromLatin1(categoriaDi(categoria).condizione);
    // A row sorts by RAGIONE_SOCIALE where that is filled and by NOME where it is not, so both
    // sorts of row mix in one alphabetical order.
    return QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO") + QStringLiteral(" FROM ANAGRAFICA ")
           + (condizione.isEmpty() ? QString() : QStringLiteral("WHERE ") + condizione)
           + QStringLiteral(" ORDER BY IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)");
}

// The search of a place by the start of its name; its one ? takes the
// pattern of the typed text.
QString MDIForm1::sqlTrovaComune(const QString& livello)
{
    // livello must be one of these four keys, in lower case: for any other, value() gives an empty
    // text and the statement would begin with WHERE. Each level selects the identifiers of the
    // levels above it and, except for comune, its own. The table is built at the first call and
    // kept.
    static const QHash<QString, QString> selects = {
        {QStringLiteral("paese"), QStringLiteral("SELECT ID_PAESE, NOME FROM PAESE")},
        {QStringLiteral("regione"), QStringLiteral("SELECT ID_PAESE, ID_REGIONE, NOME FROM REGIONE")},
        {QStringLiteral("provincia"), QStringLiteral("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM PROVINCIA")},
        {QStringLiteral("comune"), QStringLiteral("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM COMUNE")},
    };
    // For "regione" the whole text is SELECT ID_PAESE, ID_REGIONE, NOME FROM REGIONE WHERE NOME
    // LIKE ? ORDER BY NOME.
    return selects.value(livello) + QStringLiteral(" WHERE NOME LIKE ? ORDER BY NOME");
}

// ---- Openers -------------------------------------------------------------------

// The one list window of its kind: brought forward and given its new title
// and rows when it is open, otherwise made, captioned, tagged and shown. Its
// pick events reach the main window while it is the one held; its picks go
// to asker (see core::Pickers).
QWidget* MDIForm1::openList(const QString& name, const QString& caption, const QString& title, const QString& sql,
                            QWidget* asker)
{
    // A plain text becomes a query with no values, which is how the overload below tells the two
    // apart.
    return openList(name, caption, title, core::BoundQuery{sql, {}}, asker);
}

// Names asker as the window that takes the list's picks. With no asker, or when the list itself
// asks, the taker named before stays; a window that is not a PickList is left as it is.
void MDIForm1::askFor(QWidget* list, QWidget* asker)
{
    if (asker && asker != list)
        if (auto* source = dynamic_cast<PickList*>(list))
            source->setRichiedente(asker);
}

// The order is: find or make the window, name the asker, give title and rows, show. The result is
// null when loadChild made no window, and callers that go on to use the list must test for it.
QWidget* MDIForm1::openList(const QString& name, const QString& caption, const QString& title,
                            const core::BoundQuery& query, QWidget* asker)
{
    // Found by the tag set below. While childOpen() is false the tags are not searched and a new
    // window is made.
    QWidget* list = childOpen() ? Forms::withTag(name) : nullptr;
    if (list) {
        bringForward(name);
    } else {
        list = loadChild(name);
        if (!list)
            return nullptr;
        // Done before the window is shown, so its events are connected by the time the user can
        // pick. A list found open skips this step.
        holdPickList(list);
        list->setWindowTitle(caption);
        // The tag is what keeps the list the only one of its name: without it the next call would
        // not find the window and would make a second.
        Forms::setTag(list, name);
    }
    // Runs for a list found open too, so the latest window to ask takes the next picks.
    askFor(list, asker);
    as<ListWindow>(list).setTitolo(title);
    // A text with ? has to go through caricaQuery together with its values; a complete text goes
    // through setSqlString. An open list is loaded anew either way.
    if (query.values.empty())
        as<ListWindow>(list).setSqlString(query.sql);
    else
        as<ListWindow>(list).caricaQuery(query.sql, query.values);
    showChild(list);
    return list;
}

void MDIForm1::CaricaArt(QWidget* asker, const QString& categoria)
{
    guarded(QStringLiteral("MDIForm1_CaricaArt"), [&] {
        const char* ticked = categoria == QLatin1String("M")   ? "mnuPopToolboxCategorieMerci"
                             : categoria == QLatin1String("S") ? "mnuPopToolboxCategorieServizi"
                                                               : "mnuPopToolboxCategorieTutte";
        // These items lie below PopMenu, so ticking them makes Menus build the popups if nothing
        // has asked for them yet.
        tickOne({"mnuPopToolboxCategorieTutte", "mnuPopToolboxCategorieMerci", "mnuPopToolboxCategorieServizi"},
                ticked);
        openList(QStringLiteral("frmArticoli"), QStringLiteral("Articoli"), QStringLiteral("Articoli"),
                 sqlArticoli(categoria), asker);
    });
}

void MDIForm1::CaricaDescrLib(QWidget* asker)
{
    // Free descriptions share the table ARTICOLI with the articles and are told apart by
    // TIPOLOGIA: 2 here, 0 in sqlArticoli. The two lists have tags of their own, so opening one
    // does not take over the other.
    guarded(QStringLiteral("MDIForm1_CaricaDescrLib"), [&] {
        openList(QStringLiteral("frmDescrLib"), QStringLiteral("Descrizioni libere"),
                 QStringLiteral("Descrizioni libere"),
                 QStringLiteral("SELECT* FROM ARTICOLI") + QStringLiteral(" WHERE TIPOLOGIA=2")
                     + QStringLiteral(" ORDER BY ART_ID"),
                 asker);
    });
}

QWidget* MDIForm1::CaricaAnag(QWidget* asker, const QString& categoria)
{
    // Carries the list out of the lambda. It stays null when no list was made or the work ended
    // before its last line, and being a QPointer it is also null if the list has been destroyed
    // since.
    QPointer<QWidget> shown;
    guarded(QStringLiteral("MDIForm1_CaricaAnag"), [&] {
        // sqlAnagrafica looks up the same argument again, so title, tick and condition come from
        // one row. For "V_" they are "Vettori", mnuAnagraficaCategorieVettori and ISVETTORE=TRUE.
        const Categoria& scelta = categoriaDi(categoria);
        // The voce of each row of Categorie and of Tutti has to be in this group: one left out
        // would keep its tick when another category is chosen.
        tickOne({"mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti", "mnuAnagraficaCategorieFornitori",
                 "mnuAnagraficaCategorieVettori", "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro"},
                scelta.voce);
        QWidget* list = openList(QStringLiteral("frmAnagrafica"), QStringLiteral("Anagrafica"),
                                 QString::fromLatin1(scelta.titolo), sqlAnagrafica(categoria), asker);
        if (!list)
            return;
        // Comes after openList, as it works on the grid of a list that already has its query; the
        // test above keeps a null list from reaching it.
        stripeWholeRows(list);
        shown = list;
    });
    return shown;
}

// The whole row selected and the rows striped, for the lists of parties and
// users.
void MDIForm1::stripeWholeRows(QWidget* list)
{
    widgets::FlexGrid* grid = as<ListWindow>(list).fxg();
    // Column indexes start at 0, so the last one is cols() - 1: in a grid of 6 columns the
    // selection reaches to column 5.
    grid->setColSel(grid->cols() - 1);
    ModGenerale::ColorGrid(grid, ui::RGB(240, 240, 240), ui::RGB(255, 255, 255));
}

// The accounts of the current year.
void MDIForm1::CaricaConti()
{
    // The year is taken at each call and bound as a value, so a list left open over New Year is on
    // the old year until this opener runs again and reloads it.
    guarded(QStringLiteral("MDIForm1_CaricaConti"), [&] {
        openList(QStringLiteral("frmConti"), QStringLiteral("Conti"), QStringLiteral("Conti"),
                 core::BoundQuery{QStringLiteral("SELECT* FROM CONTI_FATTURAZIONE WHERE ANNO=? ORDER BY CONTO_ID"),
                                  {vb::Variant(vb::Year(vb::Today()))}});
    });
}

void MDIForm1::CaricaModalPag(QWidget* asker)
{
    // Called again by another window, this loads the open list anew and sends its next picks to
    // that window, through fModalPag_ScegliModalPag.
    guarded(QStringLiteral("MDIForm1_CaricaModalPag"), [&] {
        openList(QStringLiteral("frmModalPag"), QStringLiteral("Modalità di pagamento"),
                 QStringLiteral("Modalità di pagamento"),
                 QStringLiteral("SELECT* FROM MOD_PAGAMENTO") + QStringLiteral(" ORDER BY MODPAG_ID"), asker);
    });
}

void MDIForm1::CaricaMezPag(QWidget* asker)
{
    // Has its own tag and its own kind of pick, so it can stand open beside the list of
    // MOD_PAGAMENTO.
    guarded(QStringLiteral("MDIForm1_CaricaMezPag"), [&] {
        openList(QStringLiteral("frmMezPag"), QStringLiteral("Mezzo di pagamento"), QStringLiteral("Mezzo di pagamento"),
                 QStringLiteral("SELECT* FROM MEZZI_PAGAMENTO") + QStringLiteral(" ORDER BY MEZ_ID"), asker);
    });
}

void MDIForm1::CaricaConsegna(QWidget* asker)
{
    // The asker named here comes back as the taker in fConsegne_ScegliConsegna.
    guarded(QStringLiteral("MDIForm1_CaricaConsegna"), [&] {
        openList(QStringLiteral("frmConsegne"), QStringLiteral("Consegne"), QStringLiteral("Consegne"),
                 QStringLiteral("SELECT* FROM CONSEGNE") + QStringLiteral(" ORDER BY CONSEGNA_ID"), asker);
    });
}

void MDIForm1::CaricaProd(QWidget* asker, const QString& testo)
{
    Q_UNUSED(testo);
    guarded(QStringLiteral("MDIForm1_CaricaProd"), [&] {
        // Sorted by DESCRIZIONE, where the payment and delivery lists sort by their identifier.
        openList(QStringLiteral("frmProdotti"), QStringLiteral("Prodotti"), QStringLiteral("Prodotti"),
                 QStringLiteral("SELECT* FROM PRODOTTI") + QStringLiteral(" ORDER BY DESCRIZIONE"), asker);
    });
}

// Goes through the steps of openList by hand, because the places window is pointed at a place with
// four names in place of a query.
void MDIForm1::CaricaComuni(QWidget* asker, const QString& paese, const QString& regione, const QString& provincia,
                            const QString& comune)
{
    guarded(QStringLiteral("MDIForm1_CaricaComuni"), [&] {
        const QString name = QStringLiteral("frmComuni");
        QWidget* places = childOpen() ? Forms::withTag(name) : nullptr;
        // Noted before places is filled in below, since afterwards the pointer no longer tells a
        // window found open from a new one.
        const bool open = places != nullptr;
        if (open) {
            bringForward(name);
        } else {
            places = loadChild(name);
            if (!places)
                return;
            holdPickList(places);
            const QString title = QStringLiteral("Paesi, Regioni, Province e Comuni");
            as<ListWindow>(places).setTitolo(title);
            places->setWindowTitle(title);
        }
        askFor(places, asker);
        auto& window = as<PlacesWindow>(places);
        // The four names are passed at every call, empty ones included, from the widest level to
        // the narrowest.
        window.setPaese(paese);
        window.setRegione(regione);
        window.setProvincia(provincia);
        window.setComune(comune);
        // A new window is tagged and shown only after its place is set; one found open was already
        // brought forward above.
        if (!open) {
            Forms::setTag(places, name);
            showChild(places);
        }
    });
}

// Keeps a group of items exclusive by hand: the one named by ticked gets the tick and the others
// lose it. A ticked name from outside the group would leave the whole group without a tick.
void MDIForm1::tickOne(std::initializer_list<const char*> group, const char* ticked)
{
    for (const char* name : group) {
        QAction* item = menus_.item(QString::fromLatin1(name));
        // item gives nullptr for a name that is not in the menu tree; that is reported here,
        // before the pointer is used.
        if (!item)
            windowmembers::missing();
        // Set first, since an action shows a tick only while it is checkable.
        item->setCheckable(true);
        // Compared by text, because two equal literals need not have the same address.
        item->setChecked(qstrcmp(name, ticked) == 0);
    }
}

// ---- The picks -------------------------------------------------------------------

// The list becomes the one held for its kind (every list window is given its
// kind where it is made): the picks of the one held before no longer reach
// the main window.
void MDIForm1::holdPickList(QWidget* list)
{
    // The cast crosses from QWidget to PickList and gives null for a window that offers no picks.
    // Without that, or without a kind to file it under, the list is left unconnected.
    auto* source = dynamic_cast<PickList*>(list);
    const std::optional<WindowKind> kind = windowkinds::of(list);
    if (!source || !kind)
        return;
    // One slot for each kind; [] makes an empty one for the first list of a kind. It is taken by
    // reference, so the assignment below changes the entry itself.
    QPointer<QWidget>& slot = pickLists_[*kind];
    // If the held list has been destroyed, the QPointer is null and Qt has already dropped its
    // connections. Otherwise all connections from its events to this window are cut, whatever the
    // signal. When list is the one already held, this keeps each pick from arriving twice.
    if (slot)
        if (auto* held = dynamic_cast<PickList*>(slot.data()))
            disconnect(&held->pickEvents(), nullptr, this, nullptr);
    slot = list;
    // All eight signals are connected whatever the kind of the list; those it does not send stay
    // idle. A new sort of pick needs a connection here and a handler below.
    PickEvents* events = &source->pickEvents();
    connect(events, &PickEvents::InsArticolo, this, &MDIForm1::fArt_InsArticolo);
    connect(events, &PickEvents::InsDescrLib, this, &MDIForm1::fDescrLib_InsDescrLib);
    connect(events, &PickEvents::ScegliAnag, this, &MDIForm1::fAnag_ScegliAnag);
    connect(events, &PickEvents::ScegliModalPag, this, &MDIForm1::fModalPag_ScegliModalPag);
    connect(events, &PickEvents::ScegliMezPag, this, &MDIForm1::fMezPag_ScegliMezPag);
    connect(events, &PickEvents::ScegliConsegna, this, &MDIForm1::fConsegne_ScegliConsegna);
    connect(events, &PickEvents::InsProdotto, this, &MDIForm1::fProd_InsProdotto);
    connect(events, &PickEvents::ScegliComune, this, &MDIForm1::fComuni_ScegliComune);
}

// An article or a free description picked onto a document opens a new line
// editor on it first, which takes the pick.
void MDIForm1::pickLine(const QString& routine, const QString& code, int kind, QWidget* taker)
{
    guarded(routine, [&] {
        QPointer<QWidget> target(taker);
        if (!target)
            return;
        // Only a document needs a line made for the pick, so only here is the user's level asked;
        // any other taker, such as a line editor already open, gets the pick directly.
        if (windowkinds::is(target, WindowKind::FrmDocumento)) {
            if (!levelgate::allowChange())
                return;
            // The editor opened takes the pick, whichever window is in front
            // once it shows.
            target = openLineEditor(target, QStringLiteral("ins"));
            if (!target)
                return;   // no editor opened: the pick is lost
        }
        // By now target is either the window the list named or the editor just opened; code and
        // kind pass through unchanged.
        as<PickTaker>(target).InserisciArt(code, kind);
    });
}

// Each pick goes to the window the list named as it took the pick (it
// accepted the pick then); one gone meanwhile takes nothing.
void MDIForm1::fArt_InsArticolo(const QString& code, int kind, QWidget* taker)
{
    pickLine(QStringLiteral("MDIForm1_fArt_InsArticolo"), code, kind, taker);
}

void MDIForm1::fDescrLib_InsDescrLib(const QString& code, int kind, QWidget* taker)
{
    // Goes the same way as an article; the routine name differs, so an error report tells the two
    // apart.
    pickLine(QStringLiteral("MDIForm1_fDescrLib_InsDescrLib"), code, kind, taker);
}

void MDIForm1::fAnag_ScegliAnag(long anaId, const QString& alias, QWidget* taker)
{
    Q_UNUSED(alias);
    // Only the identifier goes on to the taker.
    handPick(QStringLiteral("MDIForm1_fAnag_ScegliAnag"), taker,
             [&](PickTaker& window) { window.InserisciAnag(anaId); });
}

void MDIForm1::fModalPag_ScegliModalPag(long id, QWidget* taker)
{
    // The lambda refers to id by reference, which holds because handPick runs it before returning.
    handPick(QStringLiteral("MDIForm1_fModalPag_ScegliModalPag"), taker,
             [&](PickTaker& window) { window.InserisciModPag(id); });
}

void MDIForm1::fMezPag_ScegliMezPag(long id, QWidget* taker)
{
    handPick(QStringLiteral("MDIForm1_fMezPag_ScegliMezPag"), taker,
             [&](PickTaker& window) { window.InserisciMezPag(id); });
}

void MDIForm1::fConsegne_ScegliConsegna(long id, QWidget* taker)
{
    handPick(QStringLiteral("MDIForm1_fConsegne_ScegliConsegna"), taker,
             [&](PickTaker& window) { window.InserisciConsegna(id); });
}

void MDIForm1::fProd_InsProdotto(long id, QWidget* taker)
{
    handPick(QStringLiteral("MDIForm1_fProd_InsProdotto"), taker,
             [&](PickTaker& window) { window.InserisciProd(id); });
}

void MDIForm1::fComuni_ScegliComune(const QString& paese, const QString& regione, const QString& provincia,
                                    const QString& comune, const QString& cap, QWidget* taker)
{
    // All five texts go on together as they came, so the taker gets the place and its cap in one
    // call.
    handPick(QStringLiteral("MDIForm1_fComuni_ScegliComune"), taker,
             [&](PickTaker& window) { window.InserisciComune(paese, regione, provincia, comune, cap); });
}

// ---- Address picker, contacts, place search -------------------------------------

void MDIForm1::CaricaRecapiti(QWidget* asker, long anaId)
{
    guarded(QStringLiteral("MDIForm1_CaricaRecapiti"), [&] {
        // A QPointer, because the asking window can be closed while the modal picker runs.
        const QPointer<QWidget> taker(asker);
        // The unique_ptr deletes the picker on each way out of the lambda, so its answer has to be
        // read before the end.
        std::unique_ptr<QWidget> picker(WindowRegistry::create(QStringLiteral("frmRecapiti"), this));
        if (!picker)
            return;
        // Has to come before showModal, which returns only once the picker is closed.
        as<PickTaker>(picker.get()).setAnaID(anaId);
        ui::current().showModal(*picker);
        // The address goes to the window that asked, still open.
        const std::optional<long> recapito = as<AddressPicker>(picker.get()).recapitoConfermato();
        // Both tests are needed: recapito is empty when no address was confirmed, and taker is
        // null when the asker is gone or there was none.
        if (recapito && taker)
            as<PickTaker>(taker).InserisciIndirizzo(*recapito);
    });
}

void MDIForm1::CaricaRubr(long anaId)
{
    guarded(QStringLiteral("MDIForm1_CaricaRubr"), [&] {
        const QString name = QStringLiteral("frmRubrAnag");
        if (QWidget* open = Forms::withTag(name)) {
            bringForward(name);
            // An anaId of 0 or less names nobody: an open window is then only brought forward, and
            // below a new one is shown with no identifier set.
            if (anaId > 0)
                as<PickTaker>(open).setAnaID(anaId);
            return;
        }
        QWidget* contacts = loadChild(name);
        if (!contacts)
            return;
        // Set before showChild, so the window comes up with its identifier in place.
        if (anaId > 0)
            as<PickTaker>(contacts).setAnaID(anaId);
        // Lets the withTag call above find this window next time, so that it is reused.
        Forms::setTag(contacts, name);
        showChild(contacts);
    });
}

void MDIForm1::TrovaComune(const QString& livello)
{
    guarded(QStringLiteral("MDIForm1_TrovaComune"), [&] {
        // StringaComeNome shapes the title only; sqlTrovaComune and setLuogo get livello as it
        // came, since it is the key of the select table.
        const QString titolo = QStringLiteral("Cerca ") + ModGenerale::StringaComeNome(livello);
        const QString testo = ModDocumenti::MsgInput(QStringLiteral("Inserire il luogo da ricercare."), titolo, QString());
        // An empty answer ends the search here; as the start of a name it would match every place.
        if (testo.isEmpty())
            return;
        // The typed text is bound and taken literally: its quotes, %, _ and [
        // match only themselves.
        const QString sql = sqlTrovaComune(livello);
        // Kept in a variable because it is used twice: by the query below and by the list, which
        // runs the same text again.
        const std::vector<vb::Variant> nome{vb::Variant(ado::likeStartingWith(testo))};
        ado::Recordset rs = core::queryBound(sql, nome);
        // Being at the end right after opening means there are no rows. The recordset serves only
        // for this test, so an empty result opens no window.
        if (rs.eof()) {
            ModDocumenti::MsgInfo(QStringLiteral("Nessun luogo trovato che inizi per la stringa indicata."),
                                  QStringLiteral("Cerca ") + livello);
        } else if (std::unique_ptr<QWidget> found{WindowRegistry::create(QStringLiteral("frmTrovaComuni"), this)}) {
            found->setWindowTitle(titolo);
            // The four statements return different columns, so the list is told the level before
            // it gets the rows.
            as<PlaceSearchList>(found.get()).setLuogo(livello);
            as<ListWindow>(found.get()).caricaQuery(sql, nome);
            ui::current().showModal(*found);
        }
        // Both branches come through here; when places were found, that is after the modal list
        // has been closed.
        rs.close();
    });
}
