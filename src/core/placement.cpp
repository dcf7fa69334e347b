#include "core/placement.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/waitcursor.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"
#include "platform/widgets/twips.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr long ObjectNotSet = 91;
// Set on a window once it is watched to be kept on its work area.
constexpr const char* KeptInWorkArea = "keptInWorkArea";
constexpr long InvalidPropertyValue = 380;

enum StoredState { Normal = 0, Minimised = 1, Maximised = 2 };

// The widget that carries the placement: the sub-window of a window shown
// inside the main window, the window itself otherwise.
QWidget* placed(QWidget* form)
{
    if (!form)
        vb::raise(ObjectNotSet);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

bool insideMainWindow(const QWidget* window)
{
    return qobject_cast<const QMdiSubWindow*>(window) != nullptr;
}

// The leading number of a stored text, as a whole count; nothing when it is
// too large to be a place or a size.
std::optional<int> numberIn(const QString& text)
{
    const double value = vb::Val(text);
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(std::lround(value));
}

// A stored value by its rule: one that cannot be used (a number no window
// place or size can be, a state that is none of the three) takes the
// window's default, never an error.
int storedOr(const QString& stored, const QString& byDefault, bool (*usable)(int))
{
    if (const std::optional<int> value = numberIn(stored); value && usable(*value))
        return *value;
    const std::optional<int> value = numberIn(byDefault);
    return value && usable(*value) ? *value : 0;
}

bool anyNumber(int)
{
    return true;
}

int stateOf(const QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        return Minimised;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return Maximised;
    return Normal;
}

void setState(QWidget* window, int state)
{
    switch (state) {
    case Normal: window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    case Maximised: window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: vb::raise(InvalidPropertyValue);
    }
}

QString sectionOf(const QWidget* form)
{
    return form->objectName();
}

QSize screenSizeTwips(const QWidget* window)
{
    const QScreen* screen = window->screen();
    const QSize pixels = screen ? screen->geometry().size() : QSize();
    return pixels * widgets::TwipsPerPixel;
}

QRect toTwips(const QRect& pixels)
{
    return QRect(widgets::toTwips(pixels.x()), widgets::toTwips(pixels.y()), widgets::toTwips(pixels.width()),
                 widgets::toTwips(pixels.height()));
}

QRect outerTwips(const QWidget* window)
{
    return toTwips(window->frameGeometry());
}

// What a window centred over container is centred in: a maximised container
// covers the screen's work area, also before the window system has given it
// that size (the main window is shown maximised just before the login).
QRect containerTwips(const QWidget* container)
{
    const QScreen* screen = container->screen();
    if (container->isWindow() && screen) {
        if (container->windowState() & Qt::WindowFullScreen)
            return toTwips(screen->geometry());
        if (container->windowState() & Qt::WindowMaximized)
            return toTwips(screen->availableGeometry());
    }
    return outerTwips(container);
}

void moveTwips(QWidget* window, double left, double top)
{
    window->move(widgets::twips(int(left)), widgets::twips(int(top)));
}

// What the frame of a child window adds around the window: its title bar
// and borders. Nothing for a window of its own.
QMargins frameMargins(const QWidget* window)
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    return sub ? sub->contentsMargins() : QMargins();
}

// Keeps a window wholly on its work area once its first show has placed it
// (the main window's openers move a child's frame right after showing it).
class KeepInWorkAreaOnFirstShow : public QObject {
public:
    explicit KeepInWorkAreaOnFirstShow(QWidget* form) : QObject(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            auto* form = static_cast<QWidget*>(parent());
            QTimer::singleShot(0, form, [form] { core::keepInWorkArea(placed(form)); });
        }
        return false;
    }
};

} // namespace

namespace ModGenerale {

QString GetRegistryString(const QString& section, const QString& key, const QString& defaultValue)
{
    QString value;
    core::guarded(QStringLiteral("ModGenerale_GetRegistryString"), [&] {
        value = os::getSetting(os::exeName(), section, key, defaultValue);
    });
    return value;
}

void GetSettingsForm(QWidget* form, const QString& defState, const QString& defLeft, const QString& defTop,
                     const QString& defWidth, const QString& defHeight)
{
    core::guarded(QStringLiteral("ModGenerale_GetSettingsForm"), [&] {
        QWidget* window = placed(form);
        const QString section = sectionOf(form);
        // The store is read once for the window's five values.
        const QStringList stored = os::getSettings(os::exeName(), section,
                                                   {{QStringLiteral("WindowState"), defState},
                                                    {QStringLiteral("WindowLeft"), defLeft},
                                                    {QStringLiteral("WindowTop"), defTop},
                                                    {QStringLiteral("WindowWidth"), defWidth},
                                                    {QStringLiteral("WindowHeight"), defHeight}});
        const int state = storedOr(stored[0], defState,
                                   [](int value) { return value == Normal || value == Minimised || value == Maximised; });
        // A child window takes its normal place and size first, whatever
        // its state: opened maximised, it comes back to them when the user
        // restores it (its frame keeps no size of its own to go back to). A
        // window of its own opened maximised keeps those of its design (the
        // main window covers the work area, for a desktop without a window
        // manager that shows it as it is).
        const bool overNormal = state == Maximised && insideMainWindow(window);
        setState(window, state == Minimised || overNormal ? Normal : state);
        if (stateOf(window) != Normal)
            return;
        // An empty left or top keeps the window where it stands; so does a
        // stored one that cannot be used when the default is empty.
        const auto moveTo = [&](const QString& value, const QString& byDefault, bool horizontal) {
            const QString& used = value.isEmpty() || numberIn(value) ? value : byDefault;
            if (used.isEmpty())
                return;
            const int at = widgets::twips(storedOr(used, byDefault, anyNumber));
            window->move(horizontal ? at : window->x(), horizontal ? window->y() : at);
        };
        moveTo(stored[1], defLeft, true);
        moveTo(stored[2], defTop, false);
        // The stored size is the window's own, without the frame a child
        // window stands in, so that it reopens at the size it was closed at.
        const QMargins frame = frameMargins(window);
        const auto size = [](int value) { return value >= 0; };
        window->resize(widgets::twips(storedOr(stored[3], defWidth, size)) + frame.left() + frame.right(),
                       window->height());
        window->resize(window->width(),
                       widgets::twips(storedOr(stored[4], defHeight, size)) + frame.top() + frame.bottom());
        if (!form->property(KeptInWorkArea).toBool()) {
            form->setProperty(KeptInWorkArea, true);
            new KeepInWorkAreaOnFirstShow(form);
        }
        if (overNormal)
            setState(window, Maximised);
    });
}

void SaveSettingsForm(QWidget* form)
{
    if (!ModGlobali::SALVA_IMPO_FORM)
        return;
    core::skipFailure([&] {
        const QWidget* window = placed(form);
        const QString section = sectionOf(form);
        const auto store = [&](const char* key, int value) {
            os::saveSetting(os::exeName(), section, QString::fromLatin1(key), QString::number(value));
        };
        const int state = stateOf(window);
        store("WindowState", state);
        if (state != Normal)
            return;
        store("WindowTop", widgets::toTwips(window->y()));
        store("WindowLeft", widgets::toTwips(window->x()));
        // The window's own size, as its load restores it: a child window's
        // frame grows around it again.
        const QMargins frame = frameMargins(window);
        store("WindowWidth", widgets::toTwips(window->width() - frame.left() - frame.right()));
        store("WindowHeight", widgets::toTwips(window->height() - frame.top() - frame.bottom()));
    });
}

void CenterForm(QWidget* form, QWidget* container)
{
    core::guarded(QStringLiteral("ModGenerale_CenterForm"), [&] {
        WaitCursor wait;
        QWidget* window = placed(form);
        const QRect outer = outerTwips(window);
        if (!container) {
            const QSize screen = screenSizeTwips(window);
            moveTwips(window, (screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
            return;
        }
        const QRect around = containerTwips(container);
        int left = (around.width() - outer.width()) / 2;
        int top = (around.height() - outer.height()) / 2;
        if (!insideMainWindow(window)) {
            left += around.x();
            top += around.y();
        }
        moveTwips(window, left, top);
        // The middle of the main window may put a child window's frame
        // partly below the client area, which is the smaller.
        if (insideMainWindow(window))
            core::keepInWorkArea(window);
    });
}

void CenterFormOnScreen(QWidget* form)
{
    core::guarded(QStringLiteral("ModGenerale_CenterFormOnScreen"), [&] {
        QWidget* window = placed(form);
        const QRect outer = outerTwips(window);
        const QSize screen = screenSizeTwips(window);
        moveTwips(window, (screen.width() - outer.width()) / 2.0, (screen.height() - outer.height()) / 2.0);
    });
}

} // namespace ModGenerale

namespace core {

void keepInWorkArea(QWidget* window)
{
    if (!window || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QRect area;
    QRect outer;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) {
        // An area not shown yet has no size of its own to keep to.
        if (!sub->mdiArea()->isVisible())
            return;
        area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
        outer = sub->geometry();
    } else if (window->isWindow() && window->screen()) {
        area = window->screen()->availableGeometry();
        outer = window->frameGeometry();
    } else {
        return;
    }
    if (area.isEmpty())
        return;
    // Larger than the area: as large as it, frame included, as far as the
    // window can shrink; what stays larger stands at the area's top-left.
    const QSize extra = outer.size() - window->size();
    const QSize fitting(std::min(outer.width(), area.width()), std::min(outer.height(), area.height()));
    if (fitting != outer.size()) {
        window->resize(fitting - extra);
        outer.setSize(window->size() + extra);
    }
    const int left = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    if (left != outer.left() || top != outer.top())
        window->move(window->pos() + QPoint(left - outer.left(), top - outer.top()));
}

namespace {

class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget* form, QWidget* container) : QObject(form), container_(container)
    {
        form->installEventFilter(this);
    }

    void centre()
    {
        auto* form = static_cast<QWidget*>(parent());
        if (container_ && container_->isVisible())
            ModGenerale::CenterForm(form, container_);
        else
            ModGenerale::CenterForm(form);
    }

protected:
    // The show asked by the program, not the window system's when a window
    // comes back from the task bar.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous())
            centre();
        return false;
    }

private:
    QPointer<QWidget> container_;
};

} // namespace

void centreOnEachShow(QWidget* form, QWidget* container)
{
    (new CentreOnShow(form, container))->centre();
}

} // namespace core
