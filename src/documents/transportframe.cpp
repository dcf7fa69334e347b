#include "documents/transportframe.h"

#include "core/captionbox.h"
#include "core/controls.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/numberboxes.h"
#include "core/sqlliterals.h"
#include "core/storedrecords.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/updown.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using core::make;

const QString TransportDateFormat = QStringLiteral("dd/MM/yyyy   HH:mm:ss");
const char* const Means[] = {"Vettore", "Cedente", "Cessionario"};
const char* const Carriage[] = {"Franco", "Assegnato"};

template <class Control>
Control* tabbed(Control* control, int index)
{
    control->setProperty(core::TabIndexProperty, index);
    return control;
}

// A step's result as the box shows it: a whole number as digits, one with
// decimals with the comma and the decimals it has.
QString stepText(double value)
{
    if (value == std::floor(value))
        return core::wholeText(value);
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The arrows beside a box of the transport data step the number the box
// holds, read by the box's rule like any number typed: a text the rule
// refuses ("abc", "-3", a fraction of a package) is told and stays as typed;
// a blank box counts from 0. The arrows count from their Min to their Max:
// a step past either end stops there, and a number already at or past the
// end the arrow points to stays as it is.
widgets::UpDown::Stepper steppingBy(const core::NumberRule& rule, QLineEdit* box, const widgets::UpDown* upDown)
{
    return [rule, box, upDown](const QString& text, int direction) -> std::optional<QString> {
        const core::NumberReading reading = core::readNumber(rule, text);
        if (reading.refused()) {
            core::refuseBox(box, reading.refusal);
            return std::nullopt;
        }
        const double low = std::min(upDown->min(), upDown->max());
        const double high = std::max(upDown->min(), upDown->max());
        const double current = reading.value.value_or(0);
        if ((direction > 0 && current >= high) || (direction < 0 && current <= low))
            return text;
        return stepText(std::clamp(current + direction * upDown->increment(), low, high));
    };
}

QGroupBox* frame(QWidget* parent, const char* name, int index, int left, int top, int width, int height)
{
    return tabbed(make<QGroupBox>(parent, QString::fromLatin1(name), {}, left, top, width, height), index);
}

void caption(QWidget* parent, const char* name, const char* text, int index, int left, int top, int width)
{
    tabbed(make<QLabel>(parent, QString::fromLatin1(name), QString::fromUtf8(text), left, top, width, 255), index);
}

// A field of the current row as the text a box shows: Null gives "".
QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return value.isNull() ? QString() : value.toString();
}

// An empty picker shows no date at all.
void showDate(widgets::DatePicker* picker, const vb::Variant& value)
{
    if (ModGenerale::IsBlank(value)) {
        picker->setValue(vb::Variant::null());
        picker->setCustomFormat(QStringLiteral(" "));
    } else {
        core::showStoredDate(picker, value.toDate());
        picker->setCustomFormat(TransportDateFormat);
    }
}

// The picker's date and time to the second, or Null when it has none.
vb::Variant dateOf(const widgets::DatePicker* picker)
{
    const vb::Variant value = picker->value();
    if (ModGenerale::IsBlank(value))
        return vb::Variant::null();
    return vb::Date(std::floor(value.toDate().serial * 86400.0 + 0.5) / 86400.0);
}

} // namespace

namespace documents {

TransportFrame::TransportFrame(QWidget* window)
{
    frBolle = frame(window, "frBolle", 50, 255, 6380, 11295, 2775);
    frBolle->setVisible(false);
    buildMeans();
    buildCarriage();
    buildAspect();
    buildDates();
    caption(frBolle, "Label23", "Annotazioni - Variazioni", 81, 120, 2040, 2500);
    txtD_Annotazioni = tabbed(make<QLineEdit>(frBolle, "txtD_Annotazioni", {}, 120, 2300, 11000, 300), 82);
    lockCarrierName();
    ModMaxLength::ImpostaDocUTrasporto(frBolle);
}

void TransportFrame::buildMeans()
{
    frMezzo = frame(frBolle, "frMezzo", 51, 120, 200, 5400, 1000);
    caption(frMezzo, "Label15", "Beni viaggianti a mezzo:", 52, 120, 240, 2100);
    optD_Mezzo << make<QRadioButton>(frMezzo, "optD_Mezzo", QStringLiteral("Vettore"), 4400, 240, 950, 255)
               << make<QRadioButton>(frMezzo, "optD_Mezzo", QStringLiteral("Cedente"), 2250, 240, 1000, 255)
               << make<QRadioButton>(frMezzo, "optD_Mezzo", QStringLiteral("Cessionario"), 3250, 240, 1150, 255);
    tabbed(optD_Mezzo[1], 53);
    tabbed(optD_Mezzo[2], 54);
    tabbed(optD_Mezzo[0], 55);
    txtV_Alias = tabbed(make<QLineEdit>(frMezzo, "txtV_Alias", {}, 120, 600, 1500, 300), 56);
    txtV_Ragione_Sociale = tabbed(make<QLineEdit>(frMezzo, "txtV_Ragione_Sociale", {}, 1700, 600, 3600, 300), 57);
    core::showFromStart(txtV_Alias);
}

void TransportFrame::buildCarriage()
{
    frPorto = frame(frBolle, "frPorto", 58, 5640, 200, 2800, 1000);
    caption(frPorto, "Label14", "Porto:", 59, 120, 240, 700);
    optD_Porto << tabbed(make<QRadioButton>(frPorto, "optD_Porto", QStringLiteral("Franco"), 900, 240, 900, 255), 60)
               << tabbed(make<QRadioButton>(frPorto, "optD_Porto", QStringLiteral("Assegnato"), 1800, 240, 950, 255), 61);
}

void TransportFrame::buildAspect()
{
    frAspetto = frame(frBolle, "frAspetto", 62, 120, 1260, 4260, 700);
    caption(frAspetto, "Label12", "Aspetto esteriore dei beni", 63, 120, 120, 2100);
    txtD_Aspetto = tabbed(make<QLineEdit>(frAspetto, "txtD_Aspetto", {}, 120, 360, 2100, 300), 64);
    caption(frAspetto, "Label13", "Colli n°", 65, 2300, 120, 900);
    txtD_Colli = tabbed(make<QLineEdit>(frAspetto, "txtD_Colli", {}, 2300, 360, 600, 300), 66);
    udD_Colli = tabbed(make<widgets::UpDown>(frAspetto, "udD_Colli", {}, 2900, 360, 255, 300), 67);
    caption(frAspetto, "Label19", "Peso Kg.", 68, 3300, 120, 900);
    txtD_Peso = tabbed(make<QLineEdit>(frAspetto, "txtD_Peso", {}, 3300, 360, 600, 300), 69);
    udD_Peso = tabbed(make<widgets::UpDown>(frAspetto, "udD_Peso", {}, 3900, 360, 255, 300), 70);
    for (widgets::UpDown* upDown : {udD_Colli, udD_Peso}) {
        upDown->setMin(0);
        upDown->setMax(10);
        upDown->setIncrement(1);
    }
    udD_Colli->setBuddy(txtD_Colli);
    udD_Peso->setBuddy(txtD_Peso);
    // Packages are counted whole; a weight may have decimals. Both boxes
    // take any text, as the document stores it: only the arrows read it.
    udD_Colli->setStepper(steppingBy(core::NumberRule::wholeNumber(QStringLiteral("Colli n°"), 0, 9999), txtD_Colli, udD_Colli));
    udD_Peso->setStepper(steppingBy(core::NumberRule::decimal(QStringLiteral("Peso Kg."), 0, 9999, 3), txtD_Peso, udD_Peso));
}

void TransportFrame::buildDates()
{
    // Each picker holds its date with its time whole ("28/12/2026   23:58:58"
    // beside its tick box and its drop-down button): the aspect frame keeps
    // the room its fields take and leaves the rest to the two dates.
    frD_Data_Trasporto = frame(frBolle, "frD_Data_Trasporto", 71, 4440, 1260, 3390, 700);
    caption(frD_Data_Trasporto, "Label21", "Inizio trasporto", 72, 120, 60, 1500);
    caption(frD_Data_Trasporto, "Label22", "Data", 73, 120, 330, 500);
    caption(frD_Data_Trasporto, "Label20", "Ora", 74, 1800, 60, 500);
    dtpD_Data_Trasporto = tabbed(
        make<widgets::DatePicker>(frD_Data_Trasporto, "dtpD_Data_Trasporto", {}, 600, 330, 2730, 300), 75);

    frD_Data_Ritiro = frame(frBolle, "frD_Data_Ritiro", 76, 7890, 1260, 3390, 700);
    caption(frD_Data_Ritiro, "Label17", "Ritiro", 77, 120, 60, 1500);
    caption(frD_Data_Ritiro, "Label16", "Data", 78, 120, 330, 500);
    caption(frD_Data_Ritiro, "Label18", "Ora", 79, 1800, 60, 500);
    dtpD_Data_Ritiro = tabbed(make<widgets::DatePicker>(frD_Data_Ritiro, "dtpD_Data_Ritiro", {}, 600, 330, 2730, 300), 80);
    for (widgets::DatePicker* picker : {dtpD_Data_Trasporto, dtpD_Data_Ritiro}) {
        picker->setCheckBox(true);
        // Blank, a picker keeps the format it last showed: the date with its
        // time, which its width must hold.
        picker->setCustomFormat(TransportDateFormat);
        showDate(picker, vb::Variant::null());
    }
}

void TransportFrame::show(bool shown)
{
    if (shown)
        core::place(frBolle, 255, 6380, 11295, 2775);
    frBolle->setVisible(shown);
}

void TransportFrame::setNewDefaults()
{
    optD_Mezzo[1]->setChecked(true);
    txtD_Colli->setText(QStringLiteral("0"));
    txtD_Peso->setText(QStringLiteral("0"));
    for (widgets::DatePicker* picker : {dtpD_Data_Trasporto, dtpD_Data_Ritiro})
        showDate(picker, vb::Variant::null());
}

void TransportFrame::load(const ado::Recordset& rs)
{
    const QString mezzo = textOf(rs, "D_MEZZO");
    for (int i = 0; i < optD_Mezzo.size(); ++i)
        if (mezzo == QLatin1String(Means[i]))
            optD_Mezzo[i]->setChecked(true);
    txtD_Aspetto->setText(textOf(rs, "D_ASPETTO"));
    txtD_Colli->setText(textOf(rs, "D_COLLI"));
    txtD_Peso->setText(textOf(rs, "D_PESO"));
    const QString porto = textOf(rs, "D_PORTO");
    for (int i = 0; i < optD_Porto.size(); ++i)
        if (porto == QLatin1String(Carriage[i]))
            optD_Porto[i]->setChecked(true);
    showDate(dtpD_Data_Trasporto, rs.fields(QStringLiteral("D_DATA_TRASPORTO")).value());
    showDate(dtpD_Data_Ritiro, rs.fields(QStringLiteral("D_DATA_RITIRO")).value());
    txtD_Annotazioni->setText(textOf(rs, "D_ANNOTAZIONI"));
}

void TransportFrame::fill(TransportRecord& t) const
{
    for (int i = 0; i < optD_Mezzo.size(); ++i)
        if (optD_Mezzo[i]->isChecked())
            t.mezzo = QString::fromLatin1(Means[i]);
    t.aspetto = txtD_Aspetto->text();
    t.colli = txtD_Colli->text();
    t.peso = txtD_Peso->text();
    for (int i = 0; i < optD_Porto.size(); ++i)
        if (optD_Porto[i]->isChecked())
            t.porto = QString::fromLatin1(Carriage[i]);
    t.dataTrasporto = dateOf(dtpD_Data_Trasporto);
    t.dataRitiro = dateOf(dtpD_Data_Ritiro);
    t.annotazioni = txtD_Annotazioni->text();
}

void TransportFrame::showCarrier(const QString& caption)
{
    core::showCaption(txtV_Ragione_Sociale, caption);
}

void TransportFrame::lockCarrierName()
{
    txtV_Ragione_Sociale->setReadOnly(true);
}

void TransportFrame::showMeans(int index)
{
    txtV_Alias->setVisible(index == 0);
    txtV_Ragione_Sociale->setVisible(index == 0);
}

QList<TransportFrame::FocusMove> TransportFrame::focusMoves() const
{
    return {
        {"frBolle", frBolle, frBolle, "frBolle"},
        {"Label23", frBolle, frBolle, "frBolle"},
        {"frAspetto", frBolle, frAspetto, "frAspetto"},
        {"Label12", frBolle, frAspetto, "frAspetto"},
        {"Label13", frBolle, frAspetto, "frAspetto"},
        {"Label19", frBolle, frAspetto, nullptr},
        {"frMezzo", frBolle, frMezzo, nullptr},
        {"Label15", frBolle, frMezzo, nullptr},
        {"frPorto", frBolle, frPorto, "frPorto"},
        {"Label14", frBolle, frPorto, "frPorto"},
        {"frD_Data_Trasporto", frBolle, frD_Data_Trasporto, nullptr},
        {"Label20", frBolle, frD_Data_Trasporto, nullptr},
        {"Label21", frBolle, frD_Data_Trasporto, nullptr},
        {"Label22", frBolle, frD_Data_Trasporto, nullptr},
        {"frD_Data_Ritiro", frBolle, frD_Data_Ritiro, nullptr},
        {"Label16", frBolle, frD_Data_Ritiro, nullptr},
        {"Label17", frBolle, frD_Data_Ritiro, nullptr},
        {"Label18", frBolle, frD_Data_Ritiro, nullptr},
    };
}

} // namespace documents
