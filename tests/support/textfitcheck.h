#pragma once

// What a window shows cut: a caption that needs more room than its control
// has, or a control that passes the edge of the frame or window holding it.
// Controls placed by a layout are Qt's to size, and are left out.

#include "core/formcontrols.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace textfit {

inline QString nameOf(const QWidget* control)
{
    QString name = control->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(control->metaObject()->className());
    const QWidget* parent = control->parentWidget();
    if (parent && !control->isWindow() && !parent->objectName().isEmpty())
        return parent->objectName() + QLatin1Char('.') + name;
    return name;
}

inline bool inLayout(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(control) >= 0;
}

// The caption as drawn: a single & marks the access key and is not shown.
inline QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// The room a command button leaves for its caption, inside its border and
// padding.
inline int captionRoom(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// The width a date picker needs to show its date whole in its display
// format (a blank picker keeps the format it shows once ticked again), with
// its tick box when it has one. Measured on a field made afresh like its
// own, so that no size worked out for an earlier format counts.
inline int pickerNeeds(widgets::DatePicker* picker)
{
    const QDateTimeEdit* edit = picker->edit();
    QDateTimeEdit probe;
    probe.setFont(edit->font());
    probe.setStyle(edit->style());
    probe.setCalendarPopup(edit->calendarPopup());
    probe.setButtonSymbols(edit->buttonSymbols());
    probe.setDisplayFormat(edit->displayFormat());
    probe.setDateTime(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)));
    int width = probe.sizeHint().width();
    if (!picker->tick()->isHidden())
        width += picker->tick()->sizeHint().width() + picker->layout()->spacing();
    return width;
}

// Why control shows its text cut, or an empty text when it does not.
inline QString cutText(QWidget* control)
{
    control->ensurePolished();
    const QSize has = control->size();
    QSize needs;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty())
            return {};
        needs = label->wordWrap() ? QSize(0, label->heightForWidth(has.width())) : label->sizeHint();
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        auto* button = static_cast<QAbstractButton*>(control);
        if (button->text().isEmpty())
            return {};
        needs = QSize(button->sizeHint().width(), button->fontMetrics().height());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (button->text().isEmpty() || !button->icon().isNull())
            return {};
        const int text = button->fontMetrics().horizontalAdvance(shownText(button->text()));
        if (text > captionRoom(button))
            return QStringLiteral("its caption needs %1 px, it has %2").arg(text).arg(captionRoom(button));
        return {};
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        if (frame->title().isEmpty())
            return {};
        needs = QSize(frame->minimumSizeHint().width(), 0);
    } else if (auto* picker = qobject_cast<widgets::DatePicker*>(control)) {
        needs = QSize(pickerNeeds(picker), 0);
    } else {
        return {};
    }
    if (needs.width() > has.width() || needs.height() > has.height())
        return QStringLiteral("its text needs %1x%2 px, it has %3x%4")
            .arg(needs.width())
            .arg(needs.height())
            .arg(has.width())
            .arg(has.height());
    return {};
}

// A frame or panel that holds controls of its own.
inline bool isContainer(const QWidget* control)
{
    const char* className = control->metaObject()->className();
    return qobject_cast<const QGroupBox*>(control) || qstrcmp(className, "QWidget") == 0
        || qstrcmp(className, "QFrame") == 0;
}

// A control the window can show: not hidden by the window itself. A hidden
// frame or page still counts with what it holds, since the window shows it
// in its turn; a single control the window hides (a field kept for its
// value, one that only some documents show) does not.
inline bool shown(const QWidget* control)
{
    return !inLayout(control) && (!control->isHidden() || isContainer(control));
}

// The part of length room that a text of length used takes, placed by
// alignment (leading, centred or trailing).
inline std::pair<int, int> span(int start, int room, int used, bool centred, bool trailing)
{
    used = std::min(used, room);
    if (trailing)
        return {start + room - used, used};
    if (centred)
        return {start + (room - used) / 2, used};
    return {start, used};
}

// Where control draws its text: a label within its alignment, a check box
// or option button from its left, both centred from top to bottom.
inline QRect textArea(QWidget* control)
{
    const QRect rect = control->geometry();
    QSize text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())
            return rect;
        text = label->sizeHint();
        alignment = label->alignment();
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        auto* button = static_cast<QAbstractButton*>(control);
        if (button->text().isEmpty())
            return {};
        text = QSize(button->sizeHint().width(), button->fontMetrics().height());
    } else {
        return {};
    }
    const auto [x, width] = span(rect.x(), rect.width(), text.width(), bool(alignment & Qt::AlignHCenter),
                                 bool(alignment & Qt::AlignRight));
    const auto [y, height] = span(rect.y(), rect.height(), text.height(), bool(alignment & Qt::AlignVCenter),
                                  bool(alignment & Qt::AlignBottom));
    return QRect(x, y, width, height);
}

// The sibling that covers part of control's text, if any: one drawn over
// it, or a field or button under it. A frame laid around the whole control,
// and a label or picture under it, are its background.
inline QWidget* coveringSibling(QWidget* control)
{
    const QRect text = textArea(control);
    if (text.isEmpty())
        return nullptr;
    bool above = false;
    for (QObject* child : control->parentWidget()->children()) {
        if (child == control)
            above = true;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling == control || sibling->isWindow() || !shown(sibling) || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        const bool background = !above && (qobject_cast<QLabel*>(sibling) || isContainer(sibling));
        if (!background && !other.contains(control->geometry()) && other.intersects(text))
            return sibling;
    }
    return nullptr;
}

// The headings of a grid that show cut: each heading cell of a column the
// grid shows, in the lines its height gives it.
inline QStringList cutHeadings(const widgets::FlexGrid* grid)
{
    QStringList cut;
    for (int row = 0; row < grid->fixedRows() && row < grid->rows(); ++row) {
        if (grid->rowHeight(row) <= 0)
            continue;
        for (int col = 0; col < grid->cols(); ++col)
            if (grid->colWidth(col) > 0 && grid->shownText(row, col).cut)
                cut << grid->textMatrix(row, col);
    }
    return cut;
}

// Every fault of window, one line each, naming the window and the control.
// A control that the design lays over the left or top edge of its
// container (to hide a frame's border line) is the design's choice; texts
// grow to the right and down, so those are the edges they must not pass.
inline QStringList faults(QWidget* window)
{
    QStringList found;
    const QString windowName = window->objectName();
    for (QWidget* control : core::controlsOf(window)) {
        if (!shown(control))
            continue;
        const QString cut = cutText(control);
        if (!cut.isEmpty())
            found << QStringLiteral("%1: %2 is cut: %3").arg(windowName, nameOf(control), cut);
        if (const auto* grid = qobject_cast<const widgets::FlexGrid*>(control))
            for (const QString& heading : cutHeadings(grid))
                found << QStringLiteral("%1: %2 shows its heading \"%3\" cut").arg(windowName, nameOf(control), heading);
        if (!control->isHidden())
            if (const QWidget* sibling = coveringSibling(control))
                found << QStringLiteral("%1: %2 has its text covered by %3").arg(windowName, nameOf(control),
                                                                                 sibling->objectName());
        const QWidget* container = control->parentWidget();
        const QRect rect = control->geometry();
        if (rect.right() >= container->width() || rect.bottom() >= container->height())
            found << QStringLiteral("%1: %2 (%3,%4 %5x%6) passes the edge of %7 (%8x%9)")
                         .arg(windowName, nameOf(control))
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(nameOf(container))
                         .arg(container->width())
                         .arg(container->height());
    }
    return found;
}

} // namespace textfit
