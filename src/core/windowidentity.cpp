/*
 * Builds and reads the text tags of document windows, and uses them to find a window or the child
 * in front. Tag searches walk Forms::loaded() from its newest entry; activeChild and inFront take
 * its first entry as the main window and look inside it for the QMdiArea. No result is kept here,
 * so each answer holds only for the windows and tags of that moment. activeChild and ZOrder can
 * change which window is active; the searches only read.
 */
#include "core/windowidentity.h"

#include "core/datachanges.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace windowtags {

namespace {
QString documentTag(const QString& name, long fattId, const QString& tipo, const QString& conto)
{
    return name + QLatin1Char('_') + QString::number(fattId) + QLatin1Char('_') + tipo + QLatin1Char('_') + conto;
}
} // namespace

QString documento(long fattId, const QString& tipo, const QString& conto)
{
    return documentTag(windowkinds::name(WindowKind::FrmDocumento), fattId, tipo, conto);
}

QString documentoEntrata(long fattId, const QString& tipo, const QString& conto)
{
    return documentTag(windowkinds::name(WindowKind::frmDocEntrata), fattId, tipo, conto);
}

// Splits the tag at its first three underscores. In "FrmDocumento_12_FT_A_1" beforeType is 15 and
// beforeAccount 18, which gives fattId 12, tipo "FT" and conto "A_1".
std::optional<DocumentoNominato> documentoDelTag(const QString& tag)
{
    const QString name = tag.section(QLatin1Char('_'), 0, 0);
    const bool uscita = name == windowkinds::name(WindowKind::FrmDocumento);
    if (!uscita && name != windowkinds::name(WindowKind::frmDocEntrata))
        return std::nullopt;
    // name "_" FATT_ID "_" TIPO "_" CONTO_ID
    const qsizetype beforeType = tag.indexOf(QLatin1Char('_'), name.size() + 1);
    const qsizetype beforeAccount = beforeType < 0 ? -1 : tag.indexOf(QLatin1Char('_'), beforeType + 1);
    bool number = false;
    const long fattId = tag.mid(name.size() + 1, beforeType - name.size() - 1).toLong(&number);
    // A tag cut short ends here too: without its second or third underscore beforeAccount is -1,
    // whatever mid made of the lengths above.
    if (!number || beforeAccount < 0)
        return std::nullopt;
    return DocumentoNominato{uscita ? QStringLiteral("U") : QStringLiteral("E"), fattId,
                             tag.mid(beforeType + 1, beforeAccount - beforeType - 1), tag.mid(beforeAccount + 1)};
}

// A movimento other than "E" gives the outgoing form. The closing underscore keeps document 1 from
// matching the tag of document 12.
QString identita(const core::DocumentRef& document)
{
    const WindowKind kind =
        document.movimento == QLatin1String("E") ? WindowKind::frmDocEntrata : WindowKind::FrmDocumento;
    return windowkinds::name(kind) + QLatin1Char('_') + QString::number(document.id) + QLatin1Char('_');
}

} // namespace windowtags

namespace Forms {

namespace {

// Stops at the newest window whose tag matches accepts, leaving out entry 0, the main window. An
// empty list starts the signed index at -1, so the loop does not run. A matches that returns false
// throughout visits the whole list, which is how loadedTags and openDocuments collect.
template <class Matches>
QWidget* lastLoaded(Matches matches)
{
    const QList<QWidget*> windows = loaded();
    for (qsizetype i = windows.size() - 1; i >= 1; --i)
        if (matches(tagOf(windows[i])))
            return windows[i];
    return nullptr;
}

QMdiSubWindow* frameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QMdiArea* mainArea()
{
    const QList<QWidget*> windows = loaded();
    return windows.isEmpty() ? nullptr : windows.first()->findChild<QMdiArea*>();
}

bool shown(const QMdiSubWindow* frame)
{
    return frame && !frame->isHidden();
}

// StackingOrder lists frames from the bottom up, so the last one that passes is the topmost. A
// null leaving excludes none.
QMdiSubWindow* frontFrame(const QMdiArea& area, const QWidget* leaving)
{
    QMdiSubWindow* front = nullptr;
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::StackingOrder))
        if (shown(frame) && frame->widget() && frame->widget() != leaving)
            front = frame;
    return front;
}

} // namespace

QWidget* withTag(const QString& tag)
{
    return lastLoaded([&](const QString& candidate) { return candidate == tag; });
}

QSet<QString> loadedTags()
{
    QSet<QString> tags;
    lastLoaded([&](const QString& tag) {
        tags.insert(tag);
        return false;
    });
    return tags;
}

QWidget* ofDocument(const core::DocumentRef& document)
{
    // Unsaved documents share the number 0, so a search for it could find the wrong one.
    if (document.id < 1)
        return nullptr;
    const QString identita = windowtags::identita(document);
    return lastLoaded([&](const QString& tag) { return tag.startsWith(identita); });
}

QSet<QString> openDocuments()
{
    QSet<QString> identities;
    for (const WindowKind kind : {WindowKind::FrmDocumento, WindowKind::frmDocEntrata}) {
        const QString name = windowkinds::name(kind) + QLatin1Char('_');
        lastLoaded([&](const QString& tag) {
            if (tag.startsWith(name)) {
                // For "FrmDocumento_12_FT_C1" name.size() is 13 and end is 15, so
                // "FrmDocumento_12_" is kept. An end of 13 or less means an empty number or no
                // closing underscore.
                const qsizetype end = tag.indexOf(QLatin1Char('_'), name.size());
                if (end > name.size())
                    identities.insert(tag.left(end + 1));
            }
            return false;
        });
    }
    return identities;
}

QWidget* activeChild()
{
    QMdiArea* area = mainArea();
    if (!area)
        return nullptr;
    QMdiSubWindow* current = area->currentSubWindow();
    if (!shown(current)) {
        // The one activated last went away: the one in front of the rest.
        current = frontFrame(*area, nullptr);
        if (current)
            area->setActiveSubWindow(current);
    }
    return current ? current->widget() : nullptr;
}

// Unlike activeChild it activates nothing, so asking leaves the active window as it is.
QWidget* inFront(const QWidget* leaving)
{
    QMdiArea* area = mainArea();
    QMdiSubWindow* frame = area ? frontFrame(*area, leaving) : nullptr;
    return frame ? frame->widget() : nullptr;
}

// Does nothing for a null window or one outside an area. A position other than 0 counts as 1.
void ZOrder(QWidget* window, int position)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame || !frame->mdiArea())
        return;
    QMdiArea* area = frame->mdiArea();
    if (position == 0) {
        area->setActiveSubWindow(frame);
        frame->raise();
        return;
    }
    // With A, B, C from the bottom up and C sent behind, next is B and the order ends as C, A, B.
    // With no other shown frame, next stays null and no activation follows.
    QMdiSubWindow* next = nullptr;
    for (QMdiSubWindow* other : area->subWindowList(QMdiArea::StackingOrder))
        if (other != frame && shown(other))
            next = other;
    frame->lower();
    if (next) {
        // Activating the next window may lift the one sent behind above
        // others again: it goes back to the bottom once the next is active.
        area->setActiveSubWindow(next);
        frame->lower();
    }
}

} // namespace Forms
