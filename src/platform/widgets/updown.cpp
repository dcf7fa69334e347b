/*
 * Turns arrow clicks into steps of a number that is kept between two bounds and mirrored in a text
 * box. A click goes through step, which either lets the stepper rewrite the box's text or works
 * out the next number from startValue and hands it to setValue. The click signal follows only when
 * step accepts.
 */
#include "platform/widgets/updown.h"

#include "platform/vb/error.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        // An arrow that took the focus would pull the user out of the buddy at each click.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (step(+1))
            emit upClick();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (step(-1))
            emit downClick();
    });
}

void UpDown::setMin(int min)
{
    min_ = min;
    value_ = qMax(value_, min_);
}

void UpDown::setMax(int max)
{
    max_ = max;
    value_ = qMin(value_, max_);
}

void UpDown::setValue(int value)
{
    if (value < qMin(min_, max_) || value > qMax(min_, max_))
        throw vb::Error(380, QStringLiteral("Valore della proprietà non valido"), QStringLiteral("UpDown"));
    const bool changed = value != value_;
    value_ = value;
    if (synchronise_ && buddy_)
        buddy_->setText(QString::number(value_));
    if (changed)
        emit change();
}

void UpDown::setBuddy(QLineEdit* buddy, bool synchronise)
{
    buddy_ = buddy;
    synchronise_ = synchronise;
}

int UpDown::startValue() const
{
    if (synchronise_ && buddy_) {
        bool ok = false;
        const int typed = buddy_->text().trimmed().toInt(&ok);
        // A typed 99 with bounds 0 and 10 starts from 10; text that is no whole number falls back
        // to value_.
        if (ok)
            return qBound(qMin(min_, max_), typed, qMax(min_, max_));
    }
    return value_;
}

bool UpDown::step(int direction)
{
    if (stepper_ && synchronise_ && buddy_) {
        const std::optional<QString> next = stepper_(buddy_->text(), direction);
        if (!next)
            return false;
        if (*next != buddy_->text()) {
            buddy_->setText(*next);
            emit change();
        }
        return true;
    }
    // Min may be above Max: the up arrow then counts down, as in the old control.
    const int towardsMax = min_ <= max_ ? direction : -direction;
    // With Min 10, Max 0 and 4 in the buddy, the up arrow gives 3.
    const int next = qBound(qMin(min_, max_), startValue() + towardsMax * increment_, qMax(min_, max_));
    // Taking over the typed number first lets setValue compare with it: with value_ 8 and 7 typed,
    // the up arrow gives 8 and change() is still signalled.
    value_ = startValue();
    setValue(next);
    return true;
}

} // namespace widgets
