#include "core/datachanges.h"

#include "core/errorreport.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "platform/vb/strings.h"

#include <QPointer>
#include <QWidget>

namespace core {

DataChange DataChange::database(const QString& operazione)
{
    DataChange change;
    change.reach = Reach::Database;
    change.operazione = operazione;
    return change;
}

DataChange DataChange::document(const QString& movimento, long id, const QString& operazione)
{
    DataChange change;
    change.documents = {DocumentRef{movimento, id}};
    change.operazione = operazione;
    return change;
}

DataChange DataChange::everyDocument(const QString& operazione)
{
    DataChange change;
    change.reach = Reach::EveryDocument;
    change.operazione = operazione;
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
// close while another one is asked or reloaded.
QList<QPointer<QWidget>> takers()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : Forms::loaded())
        if (windowmembers::takes<HeldData>(window))
            windows.append(window);
    return windows;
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

bool prepareChange(const DataChange& change)
{
    if (change.reach == DataChange::Reach::Database && !closeEveryChildWindow(change))
        return false;
    for (const QPointer<QWidget>& window : takers()) {
        if (!window)
            continue;
        auto& held = dynamic_cast<HeldData&>(*window);
        if (held.holds(change) && !held.settle(change)) {
            if (window)
                tellWindowKept(change, window);
            return false;
        }
    }
    return true;
}

void changeDone(const DataChange& change)
{
    for (const QPointer<QWidget>& window : takers()) {
        if (!window)
            continue;
        auto& held = dynamic_cast<HeldData&>(*window);
        if (!held.holds(change))
            continue;
        // One window that fails to show its data again leaves the others to
        // be reloaded.
        guarded(window->objectName() + QStringLiteral("_CaricaDati"), [&] { held.reload(change); });
    }
}

bool runChange(const DataChange& change, const std::function<bool()>& operation)
{
    if (!prepareChange(change))
        return false;
    const bool done = operation();
    changeDone(change);
    return done;
}

} // namespace core
