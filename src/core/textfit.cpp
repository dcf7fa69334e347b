#include "core/textfit.h"

#include "core/formcontrols.h"
#include "core/wholefigures.h"
#include "platform/widgets/datepicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <climits>

namespace core {

namespace {

// The room (60 twips) kept between a widened control and its neighbour, and
// inside the edge of a frame or window that grows.
constexpr int Gap = 4;
// The room kept between a line of text and the control under it: rows of
// the designs stand close together.
constexpr int LineGap = 1;

// A frame or panel of the window's design, which holds controls of its own.
bool isContainer(const QWidget* widget)
{
    if (isComposite(widget))
        return false;
    if (qobject_cast<const QGroupBox*>(widget))
        return true;
    const char* className = widget->metaObject()->className();
    return qstrcmp(className, "QWidget") == 0 || qstrcmp(className, "QFrame") == 0;
}

// The controls placed by position inside container: its child widgets, not
// other windows and not the ones its layout places. A control the window
// hides (a field kept for its value, one only some documents show) is left
// out; a hidden frame or page is not, since the window shows it in its turn.
QList<QWidget*> placedChildren(QWidget* container)
{
    QList<QWidget*> children;
    QLayout* layout = container->layout();
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !(layout && layout->indexOf(widget) >= 0)
            && (!widget->isHidden() || isContainer(widget)))
            children << widget;
    }
    return children;
}

// The width of a command button's caption, its access key unmarked, plus
// the button's border and padding.
int buttonWidth(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    return caption + button->width() - room;
}

// The size control's own text asks for; 0 where it asks for nothing.
QSize textNeeds(QWidget* control)
{
    control->ensurePolished();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text().isEmpty() ? QSize(0, 0) : label->sizeHint();
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        auto* button = static_cast<QAbstractButton*>(control);
        if (button->text().isEmpty())
            return {0, 0};
        return {button->sizeHint().width(), button->fontMetrics().height()};
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (button->text().isEmpty() || !button->icon().isNull())
            return {0, 0};
        return {buttonWidth(button), 0};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control); frame && !frame->title().isEmpty())
        return {frame->minimumSizeHint().width(), 0};
    // A date picker shows its whole date (and time) in its format beside
    // its tick box and its drop-down button.
    if (auto* picker = qobject_cast<widgets::DatePicker*>(control))
        return {picker->sizeHint().width(), 0};
    return {0, 0};
}

// A label, check box or option button: its text starts at its left and
// must not run into the control beside it.
bool showsLineOfText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return !label->text().isEmpty() && !label->wordWrap();
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return !static_cast<const QAbstractButton*>(control)->text().isEmpty();
    return false;
}

// The bottom-right corner of what container holds, as a size.
QSize extentOf(QWidget* container)
{
    QSize extent(0, 0);
    for (const QWidget* child : placedChildren(container))
        extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    return extent;
}

// What control needs: its text, and for a frame what it holds, with a gap
// before its edge when it has to grow for it.
QSize needs(QWidget* control)
{
    QSize size = textNeeds(control);
    if (isContainer(control)) {
        const QSize extent = extentOf(control);
        if (extent.width() > control->width())
            size.setWidth(std::max(size.width(), extent.width() + Gap));
        if (extent.height() > control->height())
            size.setHeight(std::max(size.height(), extent.height() + Gap));
    }
    return size;
}

// One direction in which controls grow: across (widths, the room on the
// right) or down (heights, the room below). Rectangles are read turned so
// that "along" is always x: growing down is growing across a transposed
// container.
class Direction {
public:
    explicit Direction(bool down) : down_(down) {}

    QRect of(const QWidget* widget) const { return turned(widget->geometry()); }
    void set(QWidget* widget, const QRect& rect) const { widget->setGeometry(turned(rect)); }
    bool down() const { return down_; }
    int gap() const { return down_ ? LineGap : Gap; }

private:
    QRect turned(const QRect& rect) const
    {
        return down_ ? QRect(rect.y(), rect.x(), rect.height(), rect.width()) : rect;
    }

    bool down_;
};

// Two controls share a row (of a direction) when they overlap across it by
// more than a pixel line.
bool shareRow(const QRect& a, const QRect& b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}

// A picture the design lays texts over.
bool isPicture(const QWidget* widget)
{
    auto* label = qobject_cast<const QLabel*>(widget);
    return label && label->text().isEmpty() && !label->pixmap().isNull();
}

// A sibling that shows and shares control's row is in its way, unless it is
// laid under the whole control (a frame drawn around it) or is a picture.
bool inTheWay(const QWidget* sibling, const QRect& other, const QRect& control)
{
    return !sibling->isHidden() && !other.contains(control) && shareRow(other, control) && !isPicture(sibling);
}

// Where control may end without meeting the siblings after it in its row:
// the first x it must not reach.
int endLimit(const QWidget* control, const QList<QWidget*>& siblings, const Direction& direction)
{
    const QRect rect = direction.of(control);
    int limit = INT_MAX;
    for (const QWidget* sibling : siblings) {
        const QRect other = direction.of(sibling);
        if (sibling != control && other.left() > rect.left() && inTheWay(sibling, other, rect))
            limit = std::min(limit, other.left() - direction.gap());
    }
    return limit;
}

// Where control may start without meeting the siblings before it in its row.
int startLimit(const QWidget* control, const QList<QWidget*>& siblings, const Direction& direction)
{
    const QRect rect = direction.of(control);
    int limit = direction.gap();
    for (const QWidget* sibling : siblings) {
        const QRect other = direction.of(sibling);
        if (sibling != control && other.right() < rect.left() && inTheWay(sibling, other, rect))
            limit = std::max(limit, other.right() + 1 + direction.gap());
    }
    return limit;
}

// Moves the siblings from x on in control's row by distance, and with them
// whatever stands after them in their own rows, so that nothing that was
// apart comes to overlap.
void moveAlong(const QWidget* control, const QRect& grown, int from, int distance, const QList<QWidget*>& siblings,
               const Direction& direction)
{
    QList<QWidget*> moving;
    for (QWidget* sibling : siblings) {
        const QRect other = direction.of(sibling);
        if (sibling != control && other.left() >= from && inTheWay(sibling, other, grown))
            moving << sibling;
    }
    for (int i = 0; i < moving.size(); ++i) {
        const QRect mover = direction.of(moving[i]);
        for (QWidget* sibling : siblings) {
            const QRect other = direction.of(sibling);
            if (sibling != control && !moving.contains(sibling) && other.left() > mover.left()
                && inTheWay(sibling, other, mover))
                moving << sibling;
        }
    }
    for (QWidget* sibling : moving)
        direction.set(sibling, direction.of(sibling).translated(distance, 0));
}

// Makes control size long in direction: into the free room after it; a
// control that may also grow backwards (a label before its field, any
// control growing down) then takes the free room before it; what is still
// missing moves the siblings after it along. A line of text that already
// has room but runs into the control beside it stops short of it.
void extend(QWidget* control, int size, const QList<QWidget*>& siblings, const Direction& direction)
{
    const QRect rect = direction.of(control);
    const int limit = endLimit(control, siblings, direction);
    const bool clears = limit == INT_MAX || rect.right() + 1 <= limit;
    if (size <= rect.width() && (clears || !showsLineOfText(control)))
        return;
    if (size <= rect.width() && rect.left() + size <= limit) {
        direction.set(control, QRect(rect.left(), rect.top(), limit - rect.left(), rect.height()));
        return;
    }
    const bool backwards = direction.down() || qobject_cast<QLabel*>(control);
    int start = rect.left();
    if (backwards && limit != INT_MAX && start + size > limit)
        start = std::min(start, std::max(startLimit(control, siblings, direction), limit - size));
    const QRect grown(start, rect.top(), size, rect.height());
    if (limit != INT_MAX && grown.right() + 1 > limit)
        moveAlong(control, grown, rect.left() + 1, grown.right() + 1 - limit, siblings, direction);
    direction.set(control, grown);
}

// A word-wrapped label that is too short grows down into free room when
// that is enough; otherwise it first takes the free room on its right (up
// to its neighbour or its container's edge), as far as its text needs, and
// only then grows down as it must.
void fitWrappedLabel(QLabel* label, const QList<QWidget*>& siblings)
{
    const Direction across(false);
    const Direction down(true);
    const int below = endLimit(label, siblings, down);
    const int tallest = below == INT_MAX ? INT_MAX : below - label->y();
    if (label->heightForWidth(label->width()) > tallest) {
        const int right = endLimit(label, siblings, across);
        const int edge = label->parentWidget()->width() - Gap;
        const int widest = std::max(label->width(), (right == INT_MAX ? edge : right) - label->x());
        int width = label->width();
        while (width < widest && label->heightForWidth(width) > std::max(tallest, label->height()))
            ++width;
        extend(label, width, siblings, across);
    }
    extend(label, label->heightForWidth(label->width()), siblings, down);
}

void fitInside(QWidget* container)
{
    const QList<QWidget*> children = placedChildren(container);
    for (QWidget* child : children)
        if (isContainer(child))
            fitInside(child);
    for (QWidget* child : children) {
        if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap() && !label->text().isEmpty()) {
            fitWrappedLabel(label, children);
            continue;
        }
        const QSize size = needs(child);
        extend(child, size.width(), children, Direction(false));
        extend(child, size.height(), children, Direction(true));
    }
}

// A window that grows keeps its centre where it was placed, on its screen,
// and a fixed-size window keeps a fixed size. A window of the main window's
// client area is sized by its frame, which is placed after the window shows:
// it is given a minimum size instead, which its frame keeps to.
void growWindow(QWidget* window, const QSize& size)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        window->setMinimumSize(window->minimumSize().expandedTo(size));
        frame->resize(frame->size().expandedTo(size.grownBy(frame->contentsMargins())));
        return;
    }
    const QSize was = window->size();
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
    const QSize grown = window->size() - was;
    if (window->isWindow() && window->testAttribute(Qt::WA_Moved)) {
        QPoint at = window->pos() - QPoint(grown.width() / 2, grown.height() / 2);
        if (const QScreen* screen = window->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(std::max(at.x(), room.left()));
            at.setY(std::max(at.y(), room.top()));
        }
        window->move(at);
    }
}

bool isProgramWindow(const QWidget* widget)
{
    if (!widget->isWindow() && !qobject_cast<const QMdiSubWindow*>(widget->parentWidget()))
        return false;
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Fits each program window as it shows, and makes each text box show a
// figure whole from its first showing on (core/wholefigures.h).
class ShowWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isProgramWindow(widget))
                fitToTexts(widget);
            else if (auto* box = qobject_cast<QLineEdit*>(widget))
                showFiguresWhole(box);
        }
        return false;
    }
};

} // namespace

void fitToTexts(QWidget* window)
{
    // The window grows only for what the fitting moved past its edge: a
    // design that lays a control over the edge stays as it is, and so does
    // a window shown before its final size is given.
    const QSize before = extentOf(window);
    fitInside(window);
    const QSize after = extentOf(window);
    QSize size = window->size();
    if (after.width() > std::max(before.width(), size.width()))
        size.setWidth(after.width() + Gap);
    if (after.height() > std::max(before.height(), size.height()))
        size.setHeight(after.height() + Gap);
    if (size != window->size())
        growWindow(window, size);
}

void fitWindowsWhenShown()
{
    static ShowWatcher* watcher = nullptr;
    if (!watcher && qApp) {
        watcher = new ShowWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace core
