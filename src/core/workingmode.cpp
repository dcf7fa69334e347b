/*
 * Keeps the one list of loaded windows, and works on windows through it or through the main
 * window's area: finding, activating and closing them, moving the focus, and preparing fields for
 * the working mode. The list is in load order and its first entry is taken to be the main window,
 * so that one has to be added first. Searches run from the end and stop before it. ImpostaText
 * reads the global ModGlobali::OperazioneCorrente, which must therefore be set before the call.
 */
#include "core/workingmode.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/programstate.h"
#include "core/windowidentity.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"
#include "platform/widgets/datepicker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QVariant>

using core::guarded;
using core::skipFailure;
using core::TailForm;
using core::Role;

namespace {

// A QPointer turns null when its window is destroyed, so a window deleted without Forms::remove
// leaves an empty entry, not a dangling one; loaded() drops it.
QList<QPointer<QWidget>>& registry()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

const char* const TagProperty = "Tag";

// The frame a child window lives in inside the main window, or the window itself.
QWidget* frameOf(QWidget* window)
{
    // Falls back to the window itself, where the helper of the same name in windowidentity.cpp
    // gives nullptr. window must not be null.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

// The window at tab position index directly inside container, or nullptr.
QWidget* controlAtTab(QWidget* form, const QWidget* container, long index)
{
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QVariant tab = control->property(core::TabIndexProperty);
        if (!tab.isValid() || tab.toLongLong() != index || control->isHidden())
            continue;
        // Containers are compared by objectName, not by pointer, so two of the same name count as
        // one.
        if (control->parentWidget() && container && control->parentWidget()->objectName() == container->objectName())
            return control;
    }
    return nullptr;
}

} // namespace

namespace Forms {

// A window added again keeps its first place in the order.
void add(QWidget* window)
{
    if (window && !registry().contains(window))
        registry().append(window);
}

void remove(QWidget* window)
{
    registry().removeAll(window);
}

// Returns a copy, so windows may be added or removed while a caller walks it. Its plain pointers
// do not follow deletion, though: ask again after windows may have been destroyed.
QList<QWidget*> loaded()
{
    registry().removeAll(nullptr);
    QList<QWidget*> windows;
    for (const auto& window : registry())
        windows.append(window.data());
    return windows;
}

QString tagOf(const QWidget* window)
{
    return window->property(TagProperty).toString();
}

void setTag(QWidget* window, const QString& tag)
{
    window->setProperty(TagProperty, tag);
}

} // namespace Forms

namespace ModDocumenti {

bool FormsLoaded(long baseCount)
{
    bool more = false;
    guarded(QStringLiteral("ModDocumenti_FormsLoaded"), [&] { more = Forms::loaded().size() > baseCount; });
    return more;
}

// An empty result can also mean a window with an empty title.
QString FormExist(const QString& tag)
{
    QString caption;
    guarded(QStringLiteral("ModDocumenti_FormExist"), [&] {
        if (QWidget* window = Forms::withTag(tag))
            caption = window->windowTitle();
    });
    return caption;
}

// Takes the newest window with this title that is not hidden; older ones of the same title are not
// reached.
void AttivaForm(const QString& caption)
{
    guarded(QStringLiteral("ModDocumenti_AttivaForm"), [&] {
        const QList<QWidget*> windows = Forms::loaded();
        for (qsizetype i = windows.size() - 1; i >= 1; --i) {
            QWidget* window = windows[i];
            // Visible as the window was shown, minimised or not.
            if (window->windowTitle() != caption || frameOf(window)->isHidden())
                continue;
            // Raised before anything is activated, so the active window stays as it was.
            if (!window->isEnabled())
                vb::raise(vb::ErrNo::InvalidProcedureCall);   // a disabled window cannot take the focus
            QWidget* frame = frameOf(window);
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            frame->activateWindow();
            window->setFocus();
            // Only a minimised frame is restored; showNormal on a maximised one would shrink it.
            if (frame->windowState() & Qt::WindowMinimized)
                frame->showNormal();
            return;
        }
    });
}

void ChiudiFinestre(QWidget* mainWindow)
{
    skipFailure([&] {
        auto* area = mainWindow->findChild<QMdiArea*>();
        if (!area)
            return;
        // Each turn closes one child, the current one or else the last shown one listed, and looks
        // again, because closing changes both the list and the current child.
        for (;;) {
            // A closed child may stay listed until it is deleted; it is hidden.
            QMdiSubWindow* child = area->currentSubWindow();
            if (!child || child->isHidden()) {
                child = nullptr;
                for (QMdiSubWindow* open : area->subWindowList())
                    if (!open->isHidden())
                        child = open;
            }
            if (!child)
                return;
            child->close();
            if (!child->isHidden())
                return;   // its unload refused to close: stop rather than ask again
        }
    });
}

// tabIndex is the position being left, and the search starts one after it. On success it ends one
// below the control that took the focus. frame must not be null; it moves into a frame met on the
// way and does not come back out.
void SpostaFocus(long& tabIndex, QWidget* form, QWidget*& frame)
{
    skipFailure([&] {
        // Each position is looked at once at most, so a container whose
        // controls cannot take the focus ends the search.
        QSet<QPair<QString, long>> seen;
        while (tabIndex + 1 >= 0 && !seen.contains({frame->objectName(), tabIndex + 1})) {
            seen.insert({frame->objectName(), tabIndex + 1});
            QWidget* control = controlAtTab(form, frame, tabIndex + 1);
            if (!control) {
                // Goes to the position before the one left: from tabIndex 4, a missing 5 gives 2,
                // so 3 is next. If 3 is a label and 4 is disabled, the search returns to 5,
                // already seen, and ends with no focus moved.
                tabIndex -= 2;
                continue;
            }
            const bool frameControl = core::roleOf(control) == Role::Frame;
            if (qobject_cast<QLabel*>(control) || frameControl || !core::ownEnabled(control)) {
                if (frameControl)
                    frame = control;
                ++tabIndex;
                continue;
            }
            // Only the checked option of a group can take the focus; a group with none checked is
            // passed over.
            if (auto* option = qobject_cast<QRadioButton*>(control); option && !option->isChecked()) {
                ++tabIndex;
                continue;
            }
            control->setFocus();
            return;
        }
    });
}

void ImpostaText(QWidget* form, bool callImpostaCampi)
{
    guarded(QStringLiteral("ModDocumenti_ImpostaText"), [&] {
        // A mode other than these three leaves the controls untouched, but ImpostaCampi can still
        // run.
        const QString& mode = ModGlobali::OperazioneCorrente;
        if (mode == QLatin1String("ins")) {
            ModGenerale::ClearControls(form);
            ModGenerale::EnabledLockedControls(form, true);
        } else if (mode == QLatin1String("mod")) {
            ModGenerale::EnabledLockedControls(form, true);
        } else if (mode == QLatin1String("vis")) {
            ModGenerale::EnabledLockedControls(form, false);
        }
        // Comes last, so the window's own settings are laid over the general ones. A form without
        // this member is passed over, with no error 438.
        if (callImpostaCampi)
            if (auto* window = dynamic_cast<ImpostaCampiMember*>(form))
                window->ImpostaCampi();
    }, TailForm::B);
}

} // namespace ModDocumenti

namespace ModGenerale {

void ClearControls(QWidget* form)
{
    skipFailure([&] {
        for (QWidget* control : core::controlsOf(form)) {
            // The inner guard lets the remaining controls be cleared when one fails.
            skipFailure([&] {
                switch (core::roleOf(control)) {
                case Role::TextBox:
                    if (auto* line = qobject_cast<QLineEdit*>(control))
                        line->clear();
                    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
                        plain->clear();
                    else if (auto* rich = qobject_cast<QTextEdit*>(control))
                        rich->clear();
                    break;
                case Role::DatePicker:
                    // A date picker is set to the present moment, not emptied. The cast is
                    // unchecked: the role must match the class, as for the combo box below.
                    static_cast<widgets::DatePicker*>(control)->setValue(vb::Variant(vb::Now()));
                    break;
                case Role::ComboBox:
                    static_cast<QComboBox*>(control)->setCurrentIndex(-1);
                    break;
                default:
                    break;
                }
            });
        }
    });
}

} // namespace ModGenerale

// Empties only the list: the windows stay open and keep their tags. The next window added takes
// the main window's place.
void core::resetLoadedWindows()
{
    registry().clear();
}
