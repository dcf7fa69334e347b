/*
 * Places frames on a page and sets up the controls of a period: its list, its two date pickers and
 * their display. Positions come in as twips and are turned into pixels here; leftOf turns one
 * back. resetPeriod relies on the list's change signal, which a page's handler answers with
 * showPeriodKind.
 */
#include "printing/pagelayout.h"

#include "core/controls.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <cmath>

namespace printing {

void placeFrame(QWidget* frame, int top, int left, int height)
{
    frame->move(widgets::twips(left), widgets::twips(top));
    if (height >= 0)
        frame->resize(frame->width(), widgets::twips(height));
}

void placeBelow(QWidget* frame, const QWidget* above, int left, int height)
{
    // The geometry of above is in pixels already, so only the gap is converted. above must have
    // its final place and height before this call.
    frame->move(widgets::twips(left), above->y() + above->height() + widgets::twips(50));
    if (height >= 0)
        frame->resize(frame->width(), widgets::twips(height));
}

int leftOf(const QWidget* frame)
{
    return widgets::toTwips(frame->x());
}

void chainTabOrder(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

vb::Date pickedDay(const widgets::DatePicker* picker)
{
    const vb::Variant value = picker->value();
    // The time of day is cut off: serial 45000.75 gives 45000.
    return value.isNull() ? vb::Date() : vb::Date(std::floor(value.toDate().serial));
}

bool ticked(const QAbstractButton* box)
{
    // isChecked is true for a greyed QCheckBox as well, hence the look at its state.
    if (const auto* check = qobject_cast<const QCheckBox*>(box))
        return check->checkState() == Qt::Checked;
    return box->isChecked();
}

void showPeriodKind(const QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to)
{
    static const char* const formats[] = {"yyyy", "MMMM yyyy", "dd/MM/yyyy"};
    const int position = kind->currentIndex();
    // At -1, with no entry chosen, both displays stay as they are.
    if (position < 0 || position > 2)
        return;
    from->setCustomFormat(QLatin1String(formats[position]));
    to->setCustomFormat(QLatin1String(formats[position]));
}

void resetPeriod(QComboBox* kind, widgets::DatePicker* from, widgets::DatePicker* to)
{
    const vb::Date now = vb::Now();
    ModGenerale::ImpostaDTPicker(from, now);
    ModGenerale::ImpostaDTPicker(to, now);
    // Through -1, so that the display follows "Per Anno" also when the list
    // stood on it already.
    kind->setCurrentIndex(-1);
    kind->setCurrentIndex(0);
}

} // namespace printing
