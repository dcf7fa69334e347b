/*
 * Shows a month calendar in an application-modal window and keeps the answer as text in the hidden
 * box Text1. A double click or Enter leads to scegli, which writes the day there and hides the
 * window; closing writes "annulla" instead. The caller reads the outcome afterwards through
 * confermato or dataScelta, so the window has to outlive its own hiding.
 */
#include "payments/frmCalendario.h"

#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/hubwindow.h"
#include "core/placement.h"
#include "platform/ui/colors.h"
#include "platform/widgets/monthview.h"
#include "platform/widgets/style.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int Width = 3900;
constexpr int Height = 3600;
}

frmCalendario::frmCalendario(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Data pagamento"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    // Months and days in Italian, the week from Monday.
    mvwCalendario = core::make<widgets::MonthView>(this, QStringLiteral("mvwCalendario"), {}, 60, 60, 3780, 2700);
    mvwCalendario->setGridVisible(true);
    Label1 = core::make<QLabel>(this, QStringLiteral("Label1"),
                                QStringLiteral("Fare doppio click per scegliere la data desiderata, oppure premere "
                                               "la X in alto per annullare"),
                                60, 2820, 3780, 660);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: %1").arg(ui::toQColor(ui::TextColour).name()));
    // Text1 sits in a frame that is never shown: it carries the answer and is not for typing.
    frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    Text1 = core::make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 100, 100);
    widgets::Look::apply(this);
    core::fixedBorder(this, Width, Height);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(Width), QString::number(Height));
    ModGenerale::CenterForm(this, core::hub().container());
    // A double click, or Enter in the calendar, chooses the day.
    connect(mvwCalendario, &QCalendarWidget::activated, this, [this](const QDate& day) { scegli(day); });
}

frmCalendario::~frmCalendario()
{
    ModGenerale::SaveSettingsForm(this);
}

void frmCalendario::setDataIniziale(vb::Date day)
{
    mvwCalendario->setSelectedDate(day.toQDate());
}

void frmCalendario::scegli(const QDate& day)
{
    // dataScelta turns this text back into a date, so the format has to stay one that
    // vb::dateFromText reads.
    Text1->setText(day.toString(QStringLiteral("dd/MM/yyyy")));
    hide();
}

bool frmCalendario::confermato()
{
    // Text1 is empty until a day is chosen or the window is closed, so an empty text counts as no
    // answer, just like "annulla".
    return Text1->text() != QLatin1String("annulla") && !Text1->text().isEmpty();
}

std::optional<vb::Date> frmCalendario::dataScelta()
{
    if (!confermato())
        return std::nullopt;
    const std::optional<vb::Date> day = vb::dateFromText(Text1->text());
    if (!day)
        return std::nullopt;
    return vb::DateValue(*day);
}

void frmCalendario::keyPressEvent(QKeyEvent* event)
{
    // Handles an Enter that reaches the window instead of being used up by the calendar; the
    // selected day is taken and the key goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        scegli(mvwCalendario->selectedDate());
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCalendario::closeEvent(QCloseEvent* event)
{
    Text1->setText(QStringLiteral("annulla"));
    // The close is refused and the window hidden by hand, so that the object and its Text1 can
    // still be read by the caller.
    event->ignore();
    hide();
}
