#include "platform/widgets/datepicker.h"

#include "platform/vb/error.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>

namespace widgets {

namespace {

// The earliest and latest dates the old picker accepted.
const QDate earliest(1601, 1, 1);
const QDate latest(9999, 12, 31);

// Qt's edit needs at least one date or time field in its format, so the
// blank format is a state of its own that shows no text.
class BlankableEdit : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;

    void setBlank(bool blank)
    {
        blank_ = blank;
        lineEdit()->setText(textFromDateTime(dateTime()));
    }

    // A picker narrower than its text (a date with its time) shows the
    // date, where the text set from code would show its end.
    void showStart() { lineEdit()->setCursorPosition(0); }

protected:
    QString textFromDateTime(const QDateTime& value) const override
    {
        return blank_ ? QString() : QDateTimeEdit::textFromDateTime(value);
    }

    // Tab leaves the picker as it leaves every other box; the arrow keys
    // move between its day, month and year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    bool blank_ = false;
};

} // namespace

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent), tick_(new QCheckBox(this)), edit_(new BlankableEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tick_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);

    const QLocale italian(QLocale::Italian, QLocale::Italy);
    edit_->setLocale(italian);
    // The drop-down calendar is made when it first drops down and takes the
    // edit's locale, range and date then: making it here would cost a window
    // with pickers most of its building time.
    edit_->setCalendarPopup(true);
    edit_->setDateRange(earliest, latest);
    edit_->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    tick_->setChecked(true);
    tick_->hide();
    showFormat();

    connect(tick_, &QCheckBox::clicked, this, [this] {
        followTick();
        emit change();
    });
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!settingByCode_)
            emit change();
    });
}

bool DatePicker::checkBox() const
{
    return !tick_->isHidden();
}

void DatePicker::setCheckBox(bool shown)
{
    tick_->setVisible(shown);
    if (!shown)
        tick_->setChecked(true);
    followTick();
}

vb::Variant DatePicker::value() const
{
    if (!tick_->isChecked())
        return vb::Variant::null();
    return vb::Variant(vb::Date::fromQDateTime(edit_->dateTime()));
}

void DatePicker::setValue(const vb::Variant& value)
{
    if (value.isNull()) {
        if (!checkBox())
            throw vb::Error(380, QStringLiteral("Valore della proprietà non valido"), QStringLiteral("DTPicker"));
        tick_->setChecked(false);
        followTick();
        return;
    }
    const QDateTime when = value.toDate().toQDateTime();
    if (when.date() < edit_->minimumDate() || when.date() > edit_->maximumDate())
        throw vb::Error(35775, QStringLiteral("La data non è compresa tra MinDate e MaxDate"),
                        QStringLiteral("DTPicker"));
    settingByCode_ = true;
    edit_->setDateTime(when);
    settingByCode_ = false;
    static_cast<BlankableEdit*>(edit_)->showStart();
    tick_->setChecked(true);
    followTick();
}

void DatePicker::setCustomFormat(const QString& format)
{
    format_ = format;
    showFormat();
}

void DatePicker::showFormat()
{
    settingByCode_ = true;
    const bool blank = format_.trimmed().isEmpty();
    if (!blank)
        edit_->setDisplayFormat(format_);
    static_cast<BlankableEdit*>(edit_)->setBlank(blank);
    static_cast<BlankableEdit*>(edit_)->showStart();
    settingByCode_ = false;
}

void DatePicker::followTick()
{
    // A picker without a date keeps the last one, greyed, for when the box is
    // ticked again.
    edit_->setEnabled(tick_->isChecked());
}

vb::Date DatePicker::minDate() const
{
    return vb::Date::fromQDate(edit_->minimumDate());
}

void DatePicker::setMinDate(vb::Date date)
{
    settingByCode_ = true;
    edit_->setMinimumDate(date.toQDate());
    settingByCode_ = false;
}

vb::Date DatePicker::maxDate() const
{
    return vb::Date::fromQDate(edit_->maximumDate());
}

void DatePicker::setMaxDate(vb::Date date)
{
    settingByCode_ = true;
    edit_->setMaximumDate(date.toQDate());
    settingByCode_ = false;
}

} // namespace widgets
