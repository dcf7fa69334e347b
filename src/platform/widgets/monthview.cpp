#include "platform/widgets/monthview.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLocale>

namespace widgets {

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Days are chosen with the mouse and the arrow keys only: Qt's little
    // date editor for typed digits would turn a day that does not exist
    // into another date.
    setDateEditEnabled(false);
    // Only a double click on a day picks it: Enter is left to the window.
    if (auto* days = findChild<QAbstractItemView*>())
        days->viewport()->installEventFilter(this);
}

vb::Date MonthView::value() const
{
    return vb::Date::fromQDate(selectedDate());
}

void MonthView::setValue(vb::Date date)
{
    setSelectedDate(date.toQDate());
}

bool MonthView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        emit dblClick();
    return QCalendarWidget::eventFilter(watched, event);
}

} // namespace widgets
