#pragma once

#include "platform/vb/date.h"

#include <QCalendarWidget>

namespace widgets {

// A month calendar in Italian with the week starting on Monday; the program
// reads and sets the chosen day and picks it with a double click. It takes
// no typed dates.
class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);

    vb::Date value() const;
    void setValue(vb::Date date);   // the day only; the time is dropped

signals:
    void dblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace widgets
