/*
 * Supplies the frame of a dialog that asks for an instalment and is answered with Ok or Annulla. A
 * derived class builds its grid and buttons through the helpers here. The answer is kept as text
 * in a hidden box, so it can still be read once the dialog is hidden.
 */
#include "payments/instalmentchoice.h"

#include "core/dialogkeys.h"
#include "core/formbuilder.h"
#include "core/hubwindow.h"
#include "core/placement.h"
#include "platform/ui/colors.h"
#include "platform/widgets/flexgrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

InstalmentChoice::InstalmentChoice(const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
}

// Needs makeAnswerButtons to have run, since that creates Text1. An answer not yet given counts as
// no.
bool InstalmentChoice::confermato()
{
    return Text1->text() == QLatin1String("ok");
}

void InstalmentChoice::placeDialog(int width, int height)
{
    core::fixedBorder(this, width, height);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(width), QString::number(height));
    ModGenerale::CenterForm(this, core::hub().container());
}

void InstalmentChoice::makeGrid(int left, int top, int width, int height)
{
    fxg = core::make<widgets::FlexGrid>(this, QStringLiteral("fxg"), {}, left, top, width, height);
    fxg->setSelectionMode(widgets::FlexSelectionMode::ByRow);
    fxg->setFocusRect(false);
    // The colours are read, changed and written back as a set, so those not named here keep their
    // values.
    widgets::FlexColours colours = fxg->colours();
    colours.backSel = ui::toQColor(0x80FFFF);
    colours.foreSel = Qt::black;
    fxg->setColours(colours);
    fxg->setBackColorBkg(ui::toQColor(0xCAA2B3));
}

void InstalmentChoice::makeAnswerButtons(int okLeft, int top)
{
    using core::make;
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), okLeft, top, 1400, 375);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), okLeft + 1560, top,
                                   1400, 375);
    // Hiding the group hides Text1 with it, as its child.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    Text1 = make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 100, 100);
    // The answer is written before hiding, so it is in place for whoever reacts to the dialog
    // disappearing.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        Text1->setText(QStringLiteral("ok"));
        hide();
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] {
        Text1->setText(QStringLiteral("annulla"));
        hide();
    });
    core::closeOnEscape(this);
}
