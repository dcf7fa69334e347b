/*
 * Sets and reads a dialog's controls by object name, so a caller needs neither the dialog's class
 * nor pointers to its members. Each call looks its control up afresh and nothing is kept between
 * calls. The setters for option buttons and check boxes pick by index among widgets sharing a
 * name, opzioneScelta() walks the same kind of list, and the rest go through
 * windowmembers::control().
 */
#include "mainwindow/presetcontrols.h"

#include "core/controls.h"
#include "platform/widgets/datepicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace presets {

namespace {

// Element index of a control array: its members share one name, in the
// order they were made.
template <class Control>
Control* elemento(QWidget* dialog, const QString& name, int index)
{
    // The search also descends into nested containers, so another widget of the same type and name
    // anywhere in the dialog would shift the indexes.
    const QList<Control*> members = dialog->findChildren<Control*>(name);
    if (index < 0 || index >= members.size())
        windowmembers::missing();
    return members.at(index);
}

} // namespace

void scegliOpzione(QWidget* dialog, const QString& name, int index)
{
    elemento<QRadioButton>(dialog, name, index)->setChecked(true);
}

void spunta(QWidget* dialog, const QString& name, int value, int index)
{
    // Any value but 1 clears the box, -1 and 2 included.
    elemento<QCheckBox>(dialog, name, index)->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
}

QComboBox* combo(QWidget* dialog, const QString& name)
{
    return windowmembers::control<QComboBox>(dialog, name);
}

void scegliVoce(QWidget* dialog, const QString& name, const QString& text)
{
    QComboBox* list = combo(dialog, name);
    // An index of -1 leaves the combo with no current item.
    list->setCurrentIndex(ModGenerale::TrovaItem(text, list, QString(), QString(), true));
}

void scegliIndice(QWidget* dialog, const QString& name, int index)
{
    combo(dialog, name)->setCurrentIndex(index);
}

void testo(QWidget* dialog, const QString& name, const QString& text)
{
    windowmembers::control<QLineEdit>(dialog, name)->setText(text);
}

void data(QWidget* dialog, const QString& name, vb::Date value)
{
    ModGenerale::ImpostaDTPicker(picker(dialog, name), value);
}

int opzioneScelta(QWidget* dialog, const QString& name)
{
    const QList<QRadioButton*> members = dialog->findChildren<QRadioButton*>(name);
    if (members.isEmpty())
        windowmembers::missing();
    // Indexes count from 0 as in scegliOpzione(): with the second of three buttons checked the
    // result is 1. The -1 below is no index to hand back there, since elemento() treats it as
    // missing.
    for (int index = 0; index < members.size(); ++index)
        if (members.at(index)->isChecked())
            return index;
    return -1;
}

bool spuntato(QWidget* dialog, const QString& name)
{
    return windowmembers::control<QCheckBox>(dialog, name)->checkState() == Qt::Checked;
}

QString testoDi(QWidget* dialog, const QString& name)
{
    return windowmembers::control<QLineEdit>(dialog, name)->text();
}

vb::Date dataDi(QWidget* dialog, const QString& name)
{
    const vb::Variant value = picker(dialog, name)->value();
    // Null is tested before the conversion, so a caller sees only a date.
    return value.isNull() ? vb::Date() : value.toDate();
}

widgets::DatePicker* picker(QWidget* dialog, const QString& name)
{
    return windowmembers::control<widgets::DatePicker>(dialog, name);
}

} // namespace presets
