#include "core/datachanges.h"

#include "core/childwindows.h"
#include "core/documentwrites.h"
#include "core/errorreport.h"
#include "core/hubwindow.h"
#include "core/transactionscope.h"
#include "core/messageboxes.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "core/writecheck.h"
#include "core/workingmode.h"
#include "platform/vb/strings.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <vector>

namespace core {

namespace {

// A change of the documents listed, under the operation's name.
DataChange ofDocuments(const QList<DocumentRef>& documents, const QString& operazione)
{
    DataChange change;
    change.documents = documents;
    change.operazione = operazione;
    return change;
}

} // namespace

DataChange DataChange::database(const QString& operazione)
{
    DataChange change;
    change.reach = Reach::Database;
    change.operazione = operazione;
    return change;
}

DataChange DataChange::document(const QString& movimento, long id, const QString& operazione)
{
    return ofDocuments({DocumentRef{movimento, id}}, operazione);
}

DataChange DataChange::everyDocument(const QString& operazione)
{
    DataChange change;
    change.reach = Reach::EveryDocument;
    change.operazione = operazione;
    return change;
}

DataChange DataChange::save(const QWidget* window, const DocumentRef& document, const QString& operazione)
{
    DataChange change = DataChange::document(document.movimento, document.id, operazione);
    change.savedBy = window;
    return change;
}

DataChange DataChange::removal(const QList<DocumentRef>& documents, const QString& operazione)
{
    DataChange change = ofDocuments(documents, operazione);
    change.removes = true;
    return change;
}

DataChange DataChange::links(const QList<DocumentRef>& documents, const QString& operazione)
{
    DataChange change = ofDocuments(documents, operazione);
    change.soloCollegamenti = true;
    return change;
}

bool DataChange::touches(const DocumentRef& document) const
{
    return reach != Reach::Documents || documents.contains(document);
}

bool DataChange::reachesWindowOf(const DocumentRef& document) const
{
    return touches(document) && (document.id >= 1 || reach != Reach::Documents);
}

DataChange DataChange::accountRecoded(long anno, const QString& codice, const QString& nuovoCodice,
                                      const QString& operazione)
{
    DataChange change;
    change.operazione = operazione;
    change.contoPrima = codice;
    change.contoDopo = nuovoCodice;
    change.conto = AccountRef{anno, codice};
    return change;
}

DataChange DataChange::accountDeleted(long anno, const QString& codice, const QString& operazione)
{
    DataChange change;
    change.operazione = operazione;
    change.conto = AccountRef{anno, codice};
    change.contoEliminato = true;
    return change;
}

bool DataChange::touchesAccount(const AccountRef& account) const
{
    return conto.anno != 0 && account.codice == conto.codice && (account.anno == 0 || account.anno == conto.anno);
}

bool DataChange::recodes(const AccountRef& account) const
{
    return !contoEliminato && touchesAccount(account);
}

bool DataChange::deletes(const AccountRef& account) const
{
    return contoEliminato && touchesAccount(account);
}

bool DataChange::reachesWindowOf(const NewDocumentRef& document) const
{
    return reach != Reach::Documents || touchesAccount(document.conto);
}

DataChange DataChange::record(const QString& tabella, const QString& chiave, const QString& operazione)
{
    DataChange change;
    change.records = {RecordRef{tabella, chiave}};
    change.operazione = operazione;
    return change;
}

bool DataChange::touchesRecord(const RecordRef& record) const
{
    if (reach != Reach::Documents)
        return true;
    return !record.tabella.isEmpty() && !record.chiave.isEmpty() && records.contains(record);
}

bool reaches(const HeldData& held, const DataChange& change)
{
    if (held.holds(change))
        return true;
    const QList<RecordRef> named = held.pointsAt();
    return std::any_of(named.begin(), named.end(), [&](const RecordRef& record) { return change.touchesRecord(record); });
}

namespace {

// The operation stops: the window named keeps edits not saved.
void tellWindowKept(const DataChange& change, const QWidget* window)
{
    const QString title = change.operazione.isEmpty() ? QStringLiteral("Alert") : change.operazione;
    const QString stopped = change.fatto.isEmpty() ? QStringLiteral("Operazione annullata") : change.fatto;
    ModDocumenti::MsgErrore(stopped + QStringLiteral(": la finestra \"") + window->windowTitle()
                                + QStringLiteral("\" è aperta con modifiche non salvate.") + vb::vbCrLf
                                + QStringLiteral("Salvare o chiudere la finestra e ripetere l'operazione."),
                            title);
}

// The loaded windows that take part, held by guarded pointers: a window may
// close while another one is asked or reloaded. The window whose own save
// the change is takes no part in it.
QList<QPointer<QWidget>> takers(const DataChange& change)
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : Forms::loaded())
        if (window != change.savedBy && windowmembers::takes<HeldData>(window))
            windows.append(window);
    return windows;
}

// The windows that show a removed document close first, each brought to the
// front for its own question; false, after the message, when one stays open.
bool closeWindowsShowing(const DataChange& change)
{
    // Guarded: a window closing may close others with it (its line editors).
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : windowsShowing(change))
        windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        Forms::ZOrder(window, 0);
        if (!childwindows::close(window) && window) {
            tellWindowKept(change, window);
            return false;
        }
    }
    return true;
}

bool closeEveryChildWindow(const DataChange& change)
{
    if (!hub().shownChildWindow())
        return true;
    hub().closeChildWindows();
    if (QWidget* kept = hub().shownChildWindow()) {
        tellWindowKept(change, kept);
        return false;
    }
    return true;
}

} // namespace

QList<QWidget*> windowsShowing(const DataChange& change)
{
    QList<QWidget*> windows;
    if (!change.removes)
        return windows;
    for (const QPointer<QWidget>& window : takers(change)) {
        const auto& held = dynamic_cast<const HeldData&>(*window);
        if (held.showsWhole() && held.holds(change))
            windows.append(window);
    }
    return windows;
}

namespace {

// The changes being prepared, innermost last: a save asked meanwhile moves
// the records they name to the keys it stored.
QList<DataChange*> preparing;

} // namespace

void recordRekeyed(const RecordRef& before, const RecordRef& after)
{
    if (before == after || before.chiave.isEmpty() || after.chiave.isEmpty())
        return;
    for (DataChange* change : preparing)
        for (RecordRef& record : change->records)
            if (record == before)
                record = after;
}

void accountRekeyed(const AccountRef& before, const QString& nuovoCodice)
{
    if (before.codice.isEmpty() || nuovoCodice.isEmpty())
        return;
    for (DataChange* change : preparing)
        if (change->conto == before)
            change->conto.codice = nuovoCodice;
}

bool prepareChange(const DataChange& change, DataChange& followed)
{
    followed = change;
    preparing.append(&followed);
    const auto done = qScopeGuard([&] { preparing.removeOne(&followed); });
    if (followed.reach == DataChange::Reach::Database && !closeEveryChildWindow(followed))
        return false;
    if (!closeWindowsShowing(followed))
        return false;
    // The windows opened last are asked first, as when they close: a line
    // editor's line goes into its document before the document is asked.
    const QList<QPointer<QWidget>> windows = takers(followed);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QPointer<QWidget>& window = *it;
        if (!window)
            continue;
        auto& held = dynamic_cast<HeldData&>(*window);
        if (reaches(held, followed) && !held.settle(followed)) {
            if (window)
                tellWindowKept(followed, window);
            return false;
        }
    }
    return true;
}

bool prepareChange(const DataChange& change)
{
    DataChange followed;
    return prepareChange(change, followed);
}

namespace {
unsigned long doneSoFar = 0;
}

unsigned long changesDone()
{
    return doneSoFar;
}

void changeDone(const DataChange& change)
{
    ++doneSoFar;
    for (const QPointer<QWidget>& window : takers(change)) {
        if (!window)
            continue;
        auto& held = dynamic_cast<HeldData&>(*window);
        if (!reaches(held, change))
            continue;
        // One window that fails to show its data again leaves the others to
        // be reloaded.
        guarded(window->objectName() + QStringLiteral("_CaricaDati"), [&] { held.reload(change); });
    }
}

DataChange DataChange::writing(const QStringList& tables) const
{
    DataChange change = *this;
    for (const QString& table : tables)
        if (!change.tabelle.contains(table, Qt::CaseInsensitive))
            change.tabelle.append(table);
    return change;
}

DataChange DataChange::writes(const QString& operazione, const QStringList& tables)
{
    return ofDocuments({}, operazione).writing(tables);
}

namespace {

// The failures on their way out when each running change began, innermost
// last: a change that ends by a failure leaves what follows from its writes
// to the next change or commit.
std::vector<int> failuresAtStart;

} // namespace

RunningChange::RunningChange(const DataChange& change)
{
    writecheck::enter(change.operazione, change.tabelle);
    failuresAtStart.push_back(std::uncaught_exceptions());
}

// A change that ends outside any transaction has what follows from its
// writes worked out as it ends (core::documentwrites), unless it ends by a
// failure.
RunningChange::~RunningChange()
{
    writecheck::leave();
    const int failures = failuresAtStart.empty() ? 0 : failuresAtStart.back();
    if (!failuresAtStart.empty())
        failuresAtStart.pop_back();
    // A failure to work it out has been reported; nothing may leave a
    // destructor.
    if (openTransactionScopes() == 0 && std::uncaught_exceptions() == failures) {
        try {
            documentwrites::follow();
        } catch (...) {
        }
    }
}

bool runChange(const DataChange& change, const std::function<bool(const DataChange& followed)>& operation)
{
    DataChange followed;
    if (!prepareChange(change, followed))
        return false;
    bool done = false;
    {
        const RunningChange running(followed);
        done = operation(followed);
    }
    changeDone(followed);
    return done;
}

bool runChange(const DataChange& change, const std::function<bool()>& operation)
{
    return runChange(change, [&](const DataChange&) { return operation(); });
}

} // namespace core
