#include "core/pagetabs.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

namespace core {

namespace {
const char* const ColourProperty = "tabColour";
}

PageTabs::PageTabs(QObject* parent) : QObject(parent) {}

void PageTabs::add(QLabel* label, QWidget* page, int altKey, std::function<void()> select)
{
    keys_.add(altKey, select);
    tabs_.append(Tab{label, page, std::move(select)});
    placeUnderFirst(page);
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    setColour(label, CurrentColour);
    watchBackground(page);
}

// Every page stands where it shows from the start, so that the window's
// controls are where they will be seen when the window fits them to their
// texts.
void PageTabs::placeUnderFirst(QWidget* page) const
{
    const QLabel* first = tabs_.first().label;
    page->move(first->x(), first->y() + first->height());
}

void PageTabs::setHoverPartner(QLabel* current, QLabel* partner)
{
    if (Tab* tab = tabOf(current))
        tab->hoverPartner = partner;
}

void PageTabs::watchBackground(QWidget* area)
{
    area->setMouseTracking(true);
    area->installEventFilter(this);
    backgrounds_.append(area);
}

void PageTabs::show(QLabel* label)
{
    if (tabs_.isEmpty())
        return;
    for (Tab& tab : tabs_) {
        if (tab.label == label) {
            setColour(tab.label, CurrentColour);
            placeUnderFirst(tab.page);
            tab.page->setVisible(true);
        } else {
            if (colourOf(tab.label) == CurrentColour)
                setColour(tab.label, NormalColour);
            tab.page->setVisible(false);
        }
    }
}

void PageTabs::hover(const QString& caption)
{
    Tab* hovered = nullptr;
    for (Tab& tab : tabs_)
        if (tab.label->text() == caption)
            hovered = &tab;
    if (!hovered)
        return;
    if (colourOf(hovered->label) != CurrentColour) {
        setColour(hovered->label, HoveredColour);
        for (Tab& tab : tabs_)
            if (&tab != hovered && colourOf(tab.label) == HoveredColour)
                setColour(tab.label, NormalColour);
    } else if (hovered->hoverPartner) {
        setColour(hovered->hoverPartner, NormalColour);
    }
}

void PageTabs::clearHover()
{
    for (Tab& tab : tabs_)
        if (colourOf(tab.label) != CurrentColour)
            setColour(tab.label, NormalColour);
}

bool PageTabs::keyUp(const QKeyEvent* key)
{
    return keys_.keyUp(key);
}

bool PageTabs::isPageKey(const QKeyEvent* key)
{
    return keys_.isShortcut(key);
}

long PageTabs::colourOf(const QLabel* label)
{
    return label->property(ColourProperty).toLongLong();
}

// The window's look colours labels through its style sheet, so a tab's own
// colour is a style sheet of the label's.
void PageTabs::setColour(QLabel* label, long colour)
{
    label->setProperty(ColourProperty, qlonglong(colour));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::toQColor(colour).name()));
}

bool PageTabs::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (Tab* tab = tabOf(watched)) {
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            hover(tab->label->text());
        else if (type == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            tab->select();
    } else if (type == QEvent::MouseMove && backgrounds_.contains(static_cast<QWidget*>(watched))) {
        // Only the background itself: a move over a control inside it (a
        // tab label among them) reaches it too when the control passes it on.
        const auto* area = static_cast<QWidget*>(watched);
        if (!area->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            clearHover();
    }
    return QObject::eventFilter(watched, event);
}

PageTabs::Tab* PageTabs::tabOf(const QObject* label)
{
    for (Tab& tab : tabs_)
        if (tab.label == label)
            return &tab;
    return nullptr;
}

} // namespace core
