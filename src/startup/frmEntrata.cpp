/*
 * Builds the login dialog and turns each way of confirming or cancelling it into a word in Text1.
 * Enter and a click on "&Entra" meet in cmdOk_Click, "&Annulla" ends in cmdAnnulla_Click, and both
 * go through answer, which hides the dialog and keeps the fields readable. The same object can be
 * shown again for another attempt, so Text1 has to be cleared before each show: the close box
 * writes nothing and would leave the previous answer standing.
 */
#include "startup/frmEntrata.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/placement.h"
#include "platform/ui/colors.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using core::make;
using widgets::twips;

namespace {

constexpr long HelpTopic = 1032;
// In twips: the outer size goes to the stored form settings, the client size to the fixed border.
// The client area is 4995 - 4875 = 120 narrower and 2625 - 2220 = 405 lower.
constexpr int WindowWidth = 4995;
constexpr int WindowHeight = 2625;
constexpr int ClientWidth = 4875;
constexpr int ClientHeight = 2220;
constexpr long ShapeColour = ui::RGB(203, 169, 231);

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmEntrata::frmEntrata(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmEntrata"));
    setWindowTitle(QStringLiteral("Entrata"));
    core::fixedBorder(this, ClientWidth, ClientHeight);
    buildControls();
    widgets::Look::apply(this);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(WindowWidth), QString::number(WindowHeight));
    // Centred on the main window (on the screen before the main window
    // shows), so a saved position never shows; again at each attempt.
    core::centreOnEachShow(this, core::hub().container());
}

frmEntrata::~frmEntrata()
{
    ModGenerale::SaveSettingsForm(this);
}

void frmEntrata::buildControls()
{
    // Made before the labels and fields because siblings stack in order of creation; made later,
    // it would cover them.
    Shape2 = make<QFrame>(this, QStringLiteral("Shape2"), {}, 60, 90, 4755, 1320);
    // A plain child frame leaves its background unpainted, so the palette colour below needs this
    // to show.
    Shape2->setAutoFillBackground(true);
    QPalette shapePalette = Shape2->palette();
    shapePalette.setColor(QPalette::Window, ui::toQColor(ShapeColour));
    Shape2->setPalette(shapePalette);

    Label1 = make<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Nome:"), 210, 405, 855, 255);
    txtLogin = core::textBox(this, QStringLiteral("txtLogin"), 1095, 345, 3420);
    Label2 = make<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Password:"), 210, 855, 855, 255);
    txtPassword = core::passwordBox(this, QStringLiteral("txtPassword"), 1095, 795, 3420);

    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Entra"), 1365, 1575, 1005, 435);
    // The pair stands centred: 1365 free on the left, and 4875 - (2505 + 1005) = 1365 on the
    // right.
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 2505, 1575, 1005, 435);
    for (QPushButton* button : {cmdOk, cmdAnnulla})
        button->setFont(ui::programFont(true));

    // Hiding the parent frame keeps Text1 off the screen, while its text can still be set and
    // read.
    frHide = make<QFrame>(this, QStringLiteral("frHide"));
    frHide->hide();
    Text1 = make<QLineEdit>(frHide, QStringLiteral("Text1"), QStringLiteral("Text1"));

    setTabOrder(txtLogin, txtPassword);
    setTabOrder(txtPassword, cmdOk);
    setTabOrder(cmdOk, cmdAnnulla);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    // The dialog sees the keys before its controls do.
    for (QWidget* control : {static_cast<QWidget*>(txtLogin), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(cmdAnnulla)})
        control->installEventFilter(this);
}

void frmEntrata::answer(const QString& text)
{
    // Stored before hiding, so the answer is in place when the opener goes on.
    Text1->setText(text);
    hide();
}

void frmEntrata::cmdOk_Click()
{
    answer(QStringLiteral("ok"));
}

void frmEntrata::cmdAnnulla_Click()
{
    answer(QStringLiteral("annulla"));
}

bool frmEntrata::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key here: a focused "&Annulla" never gets it, and keyPressEvent
    // does not confirm a second time.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        cmdOk_Click();
        return true;
    }
    // Null for the two buttons, so only the text fields are selected and highlighted.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool entering = event->type() == QEvent::FocusIn;
        if (entering)
            ModGenerale::SelectText(field);
        ModGenerale::AttivaCampo(field, entering);
    }
    return QWidget::eventFilter(watched, event);
}

void frmEntrata::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms from anywhere; Escape does nothing.
    if (isEnter(event))
        cmdOk_Click();
    else if (event->key() != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
}

void frmEntrata::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::guarded(QStringLiteral("frmEntrata_Form_KeyUp"),
                             [] { core::help().CaricaGuida(HelpTopic); });
        return;
    }
    QWidget::keyReleaseEvent(event);
}
