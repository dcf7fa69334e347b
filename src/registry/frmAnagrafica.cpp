/*
 * Runs a list of registry parties, one grid row per party with its code and its name. The commands
 * on the current row resolve it first, most of them to the party's ANA_ID, and refuse with a
 * message when no row is selected. Creating and changing go through one entry editor, which the
 * list remembers in editor_ and closes before it opens another or closes itself. Toolbar buttons,
 * Ctrl keys and the overridden commands lead to the same methods. Characters typed on the grid
 * gather in digitato_ and move the current row to the first match.
 */
#include "registry/frmAnagrafica.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/documentlists.h"
#include "core/documentopeners.h"
#include "core/errorreport.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/pickers.h"
#include "core/parties.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/windowidentity.h"
#include "core/windowopeners.h"
#include "core/workingmode.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"
#include "registry/frmModAnag.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

using core::guarded;

namespace {

constexpr int Yes = 6;
const QString Crlf = QStringLiteral("\r\n");
const QString NessunaAnagrafica = QStringLiteral("Nessuna anagrafica selezionata");

} // namespace

frmAnagrafica::frmAnagrafica(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmAnagrafica), parent) {}

QString frmAnagrafica::testoRiga(const ado::Recordset& rs) const
{
    // Null fields become empty text, so a party with gaps in its record still gives a complete
    // row.
    const auto text = [&](const char* field) { return vb::Nz(rs.fields(QString::fromLatin1(field)).value()).toString(); };
    const vb::Variant tipo = rs.fields(QStringLiteral("TIPO")).value();
    // Only a stored TIPO of 0 makes a person. A null TIPO is tested first and counts as a company,
    // so the name then comes from RAGIONE_SOCIALE.
    const bool persona = !tipo.isNull() && tipo.toLong() == 0;
    const QString nome = persona ? text("COGNOME") + QLatin1Char(' ') + text("NOME") : text("RAGIONE_SOCIALE");
    // The tab separates the two columns the other methods read: the code is cella(0) and the name
    // cella(1). Changing their order would break the deletion question, the document and payment
    // lookups and the type-ahead.
    return text("ALIAS") + QLatin1Char('\t') + nome;
}

long frmAnagrafica::anaIdCorrente()
{
    if (!rigaSelezionata())
        return 0;
    // This call has to come before the read of rs_: a record set has one current record, and the
    // id must be that of the selected row. A blank ANA_ID gives 0, which callers take as "no
    // party".
    recordDellaRiga();
    const vb::Variant id = rs_.fields(QStringLiteral("ANA_ID")).value();
    return ModGenerale::IsBlank(id) ? 0 : id.toLong();
}

frmModAnag* frmAnagrafica::editorAnagrafica() const
{
    // Both tests are needed. The QPointer becomes null once the editor is destroyed, and the tag
    // lookup must find this very window, so another window carrying the tag is not mistaken for
    // the one this list opened.
    return editor_ && Forms::withTag(QStringLiteral("fModAnag")) == editor_ ? editor_.data() : nullptr;
}

void frmAnagrafica::apriEditore(long anaId)
{
    // One editor opened from the list at a time: the open one closes first,
    // with its own question about unsaved changes.
    if (frmModAnag* open = editorAnagrafica())
        if (!childwindows::close(open))
            return;
    auto* editor = new frmModAnag;
    editor_ = editor;
    // The category has to be set before setIDanag, because that call loads the data at once and a
    // new entry ticks its category box from this word.
    if (anaId == 0)
        editor->setCategoria(Label1->text());
    editor->setIDanag(anaId);
    // The tag is what editorAnagrafica() looks for: until it is set, the new editor is not found
    // as this list's own.
    Forms::setTag(editor, QStringLiteral("fModAnag"));
    childwindows::showBeside(editor, this);
    striscia();
}

void frmAnagrafica::NuovoRecord()
{
    guarded(routine("NuovoRecord"), [&] {
        if (scritturaConsentita())
            apriEditore(0);
    });
}

void frmAnagrafica::Modifica()
{
    guarded(routine("Modifica"), [&] {
        if (!scritturaConsentita())
            return;
        const long id = anaIdCorrente();
        if (id == 0) {
            ModDocumenti::MsgErrore(NessunaAnagrafica, QStringLiteral("Modifica anagrafica"));
            return;
        }
        apriEditore(id);
    });
}

bool frmAnagrafica::ExistDocCollegati()
{
    bool exists = false;
    guarded(routine("ExistDocCollegati"), [&] {
        // One invoice row with the party's id is enough, so only the end of the result is tested.
        // The id is bound as a parameter and not joined into the text.
        exists = !core::queryBound(QStringLiteral("SELECT ANA_ID FROM FATTURE WHERE ANA_ID=?"),
                                   {vb::Variant(anaIdCorrente())})
                      .eof();
    });
    return exists;
}

void frmAnagrafica::Elimina()
{
    guarded(routine("Elimina"), [&] {
        if (!scritturaConsentita())
            return;
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(NessunaAnagrafica, QStringLiteral("Elimina anagrafica"));
            return;
        }
        // Linked documents do not forbid the deletion: they only change the question to one with a
        // warning. EliminaDati runs solely after the answer Yes.
        const bool collegati = ExistDocCollegati();
        QString domanda = QStringLiteral("Anagrafica corrente:") + Crlf + QStringLiteral("ID = ") + cella(0) + Crlf
            + QStringLiteral("Nome = ") + cella(1) + Crlf + Crlf;
        if (collegati)
            domanda += QStringLiteral("ATTENZIONE!!!") + Crlf
                + QStringLiteral("Esistono documenti collegati all'anagrafica corrente!") + Crlf
                + QStringLiteral("una volta eliminata, l'anagrafica non sarà più possibile recuperarla.") + Crlf + Crlf
                + QStringLiteral("Eliminare comunque l'anagrafica selezionata?") + Crlf;
        else
            domanda += QStringLiteral("Eliminare l'anagrafica selezionata?");
        if (ModDocumenti::YesNO(domanda, QStringLiteral("Elimina anagrafica")) == Yes)
            EliminaDati();
    });
}

// A deletion names the party by its id: the entry editor holds it by that.
QString frmAnagrafica::chiaveRecord()
{
    const long id = anaIdCorrente();
    // The decimal text is the same form that the entry editor builds in holds(), so the two keys
    // can match. An empty text stands for no current party.
    return id == 0 ? QString() : QString::number(id);
}

void frmAnagrafica::emettiScelta(QWidget* taker)
{
    const long id = anaIdCorrente();
    // With no current party nothing is emitted, so a taker does not receive an id of 0.
    if (id != 0)
        emit pickEvents().ScegliAnag(id, cella(0), taker);
}

bool frmAnagrafica::toolbarIstanza(const QString& key)
{
    // The return value tells whether the key belonged to this window, not whether the command
    // succeeded: a refused command still gives true. Only the contacts branch needs its own guard,
    // since the other three methods wrap themselves.
    if (key == QLatin1String("Categorie"))
        ApriCategorie();
    else if (key == QLatin1String("DocColl"))
        VisDocColl();
    else if (key == QLatin1String("Pagamenti"))
        VisPag();
    else if (key == QLatin1String("Rubrica"))
        guarded(routine("Toolbar"), [&] {
            if (numeroRecord() == 0)
                ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare la rubrica: anagrafica non selezionata"));
            else
                core::pickers().CaricaRubr(anaIdCorrente());
        });
    else
        return false;
    return true;
}

void frmAnagrafica::VisDocColl()
{
    guarded(routine("VisDocColl"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i documenti collegati: anagrafica non selezionata"));
            return;
        }
        // The documents are asked by the party's code and the payments in VisPag by its id, which
        // is why only VisPag has to translate cella(0).
        core::documentOpeners().CaricaListaDoc(core::partyDocuments(cella(0)),
                                               QStringLiteral("Lista documenti collegati a ") + Crlf + cella(1));
    });
}

void frmAnagrafica::VisPag()
{
    guarded(routine("VisPag"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile visualizzare i pagamenti: anagrafica non selezionata"));
            return;
        }
        // A code that names no party gives 0 here, and the payments filter is then built with that
        // 0.
        const long id = documents::partyIdOfCode(cella(0)).value_or(0);
        core::openers().CaricaPagamenti(core::openers().ImpostaFiltroPag(QStringLiteral("T"), false, id, 0));
    });
}

void frmAnagrafica::ApriCategorie()
{
    core::skipFailure([&] {
        QMenu* categorie = core::menus().menu(QStringLiteral("mnuAnagraficaCategorie"));
        if (!categorie)
            return;
        // These items belong to the popup alone. They are hidden again as it closes, so the same
        // menu shows without them in the main window's menu bar.
        static const char* const popupOnly[] = {"mnuAnagraficaCategorieCategorie", "mnuAnagraficaCategorieTrattino1",
                                                "mnuAnagraficaCategorieTrattino3", "mnuAnagraficaCategorieAnnulla"};
        QAction* titolo = nullptr;
        for (QAction* item : categorie->actions())
            for (const char* name : popupOnly)
                if (item->objectName() == QLatin1String(name)) {
                    item->setVisible(true);
                    // The first of these items in the menu's own order becomes the title handed to
                    // ApriPopUpMenu, whatever the order of the names above.
                    if (!titolo)
                        titolo = item;
                }
        // The connection is single-shot, so opening the popup again and again does not pile up
        // handlers. It hides by name and not by kept pointers, reading the menu's actions as they
        // are at closing time.
        connect(categorie, &QMenu::aboutToHide, this, [categorie] {
            for (QAction* item : categorie->actions())
                for (const char* name : popupOnly)
                    if (item->objectName() == QLatin1String(name))
                        item->setVisible(false);
        }, Qt::SingleShotConnection);
        // Without the button the popup falls back to x 0 and leaves the button's height out. The
        // heights are summed in pixels and converted; the 200 is added afterwards and is in twips.
        QWidget* button = Toolbar1->button(QStringLiteral("Categorie")).toolButton();
        const int x = button ? widgets::toTwips(button->mapTo(this, QPoint(0, 0)).x()) : 0;
        const int y = widgets::toTwips(fxg()->height() + Label1->height() + (Frame2 ? Frame2->height() : 0)
                                       + (button ? button->height() : 0)) + 200;
        ModGenerale::ApriPopUpMenu(this, categorie, x, y, titolo);
    });
}

// The list goes with the entry editor it opened (which may keep itself open
// with its own question about unsaved changes, and the list with it), and
// takes the category's check mark off the main window's menu.
void frmAnagrafica::closeEvent(QCloseEvent* event)
{
    // The editor closes first. If it stays open, the event is ignored and the list stays with it.
    if (frmModAnag* open = editorAnagrafica(); open && !childwindows::close(open)) {
        event->ignore();
        return;
    }
    FinestraElenco::closeEvent(event);
    // The base class can refuse the closing too, so the check marks are cleared only once the
    // event is still accepted after it.
    if (!event->isAccepted())
        return;
    core::skipFailure([] {
        for (const char* name : {"mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                                 "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                                 "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro"})
            if (QAction* item = core::menus().menuItem(QString::fromLatin1(name)))
                item->setChecked(false);
    });
}

// Type-ahead on the grid, as a picker is used: the characters typed in
// quick succession make one text, and the first party whose code or name
// starts with it becomes current ("bia" finds Bianchi, not the first name
// starting with "a"). A pause starts a new text; a text no party starts
// with leaves the current row.
void frmAnagrafica::tastoSullaGriglia(QChar typed)
{
    constexpr qint64 PausaMs = 1000;
    if (!ultimoTasto_.isValid() || ultimoTasto_.elapsed() > PausaMs)
        digitato_.clear();
    // The timer restarts at each key, so the pause is measured from the last key and not from the
    // first: keys at 0, 800 and 1600 ms still form one text, as no gap exceeds 1000 ms.
    ultimoTasto_.start();
    digitato_ += typed;
    core::skipFailure([&] {
        widgets::FlexGrid* grid = fxg();
        // Row 0 is the heading and is left out. A row without a code is passed over even when its
        // name would match.
        for (int r = 1; r < grid->rows(); ++r) {
            const bool matches = !grid->textMatrix(r, 0).isEmpty()
                && (grid->textMatrix(r, 0).startsWith(digitato_, Qt::CaseInsensitive)
                    || grid->textMatrix(r, 1).startsWith(digitato_, Qt::CaseInsensitive));
            if (matches) {
                grid->setRow(r);
                grid->setTopRow(r);
                // Extending the selection to the last column highlights the whole row, as a click
                // on it would.
                grid->setColSel(grid->cols() - 1);
                return;
            }
        }
    });
}

void frmAnagrafica::keyReleaseEvent(QKeyEvent* event)
{
    // The mask drops other modifiers such as the keypad flag, and the comparison asks for Ctrl
    // alone: Ctrl+Shift+C is not taken here and goes on to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier) {
        const auto run = [&](const char* key, void (frmAnagrafica::*command)()) {
            // A key obeys the state of its toolbar button. With the button disabled nothing runs,
            // yet the key still counts as handled and does not reach the base class.
            if (pulsanteAttivo(QString::fromLatin1(key)))
                (this->*command)();
        };
        switch (event->key()) {
        case Qt::Key_C: run("Categorie", &frmAnagrafica::ApriCategorie); return;
        case Qt::Key_V: run("DocColl", &frmAnagrafica::VisDocColl); return;
        case Qt::Key_P: run("Pagamenti", &frmAnagrafica::VisPag); return;
        default: break;
        }
    }
    FinestraElenco::keyReleaseEvent(event);
}
