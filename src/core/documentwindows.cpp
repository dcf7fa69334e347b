/*
 * Holds the behaviour common to the document windows: refusal messages, the refresh of other
 * windows after a save, the account of an unsaved document after a change, and closing. Closing
 * works through the callbacks the window supplies and judges a save by asking again whether the
 * document is modified. The window's save must therefore clear that state when it succeeds, or the
 * window stays open.
 */
#include "core/documentwindows.h"

#include "core/datachanges.h"
#include "core/documentwindow.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/numberingsetup.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "platform/ui/ui.h"

#include <QCloseEvent>
#include <QWidget>

namespace documentwindows {

bool refuseLocked(bool locked)
{
    if (!locked)
        return false;
    ModDocumenti::MsgErrore(QStringLiteral("Il documento è bloccato. Impossibile effettuare la modifica"));
    return true;
}

void tellNoParty()
{
    ModDocumenti::MsgErrore(QStringLiteral("Nessuna anagrafica selezionata. Impossibile effettuare la modifica"));
}

void tellPartyGone()
{
    ModDocumenti::MsgErrore(QStringLiteral("L'anagrafica non esiste più: il documento conserva i dati che ha."));
}

void followSave(const QWidget* window, const core::DocumentRef& document, bool bringListsForward,
                const QList<core::DocumentRef>& alsoWritten)
{
    core::changeDone(core::DataChange::save(window, document, QStringLiteral("Salva documento")));
    if (!alsoWritten.isEmpty())
        core::changeDone(core::DataChange::links(alsoWritten, QStringLiteral("Salva documento")));
    if (!bringListsForward)
        return;
    // A list that is not open is skipped; the kind's name serves as the tag it is found by.
    for (WindowKind kind : {WindowKind::frmGrigliaDoc, WindowKind::frmPagamenti, WindowKind::frmRiepilogoIVA})
        if (const QWidget* list = Forms::withTag(windowkinds::name(kind)))
            ModDocumenti::AttivaForm(list->windowTitle());
}

QString accountAfter(const core::DataChange& change, const core::NewDocumentRef& document)
{
    const core::AccountRef& account = document.conto;
    if (!change.touchesAccount(account))
        return account.codice;
    // Asked of the database, not of the change: an operation that did not
    // run leaves the account as it was. A document without its date yet is
    // taken as of the change's year.
    const long anno = account.anno != 0 ? account.anno : change.conto.anno;
    if (ModApertura::ContoEsiste(anno, account.codice))
        return account.codice;
    // The new code must exist in that year too. If "A1" became "B2", "B2" is returned only once
    // the database has it and no longer has "A1".
    if (change.recodes(account) && ModApertura::ContoEsiste(anno, change.contoDopo))
        return change.contoDopo;
    return {};
}

Closing::Closing(Steps steps) : steps_(std::move(steps)) {}

void Closing::closeEvent(QCloseEvent* event)
{
    // A close event after the unload is accepted at once, with no second question and no second
    // unload.
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!askToSave()) {
        event->ignore();
        return;
    }
    // Set before the unload runs, so a close event raised from inside it takes the early way out
    // above.
    unloaded_ = true;
    steps_.unload();
    event->accept();
}

bool Closing::askToSave() const
{
    if (ModGlobali::LivelloUtente == 1 || !steps_.modified())
        return true;
    // Any answer but Yes lets the window close and drops the edits; settle treats the same answer
    // as a stop.
    if (ModDocumenti::YesNO(steps_.question()) != ui::vbYes)
        return true;
    steps_.save();
    // The save callback returns nothing, so a document still modified after it means the save was
    // refused or failed.
    return !steps_.modified();
}

bool Closing::settle(const QString& question) const
{
    if (ModGlobali::LivelloUtente == 1 || !steps_.modified())
        return true;
    // Refusing to save returns false, so the caller's operation does not go ahead on a document
    // whose stored rows differ from what the window shows.
    if (ModDocumenti::YesNO(question.isEmpty() ? steps_.question() : question) != ui::vbYes)
        return false;
    steps_.save();
    return !steps_.modified();
}

} // namespace documentwindows
