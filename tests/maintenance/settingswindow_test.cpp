/*
 * Exercises the settings window by building it on a sandbox database, sending it widget events and
 * reading back the result. The globals are set before the window is constructed, because it takes
 * its starting values from them. Outcomes are checked in up to three places: the controls, the
 * IMPOSTAZIONI row read afresh through setting(), and the ModGlobali values. Where a message box
 * is expected, its answer is queued before the click or close that raises it, and ui.shown() then
 * tells what appeared.
 */
#include "toolwindowssandbox.h"

#include "core/pagetabs.h"
#include "platform/vb/date.h"
#include "maintenance/frmImpostazioni.h"
#include "support/seeding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using core::PageTabs;

namespace {

// Adds nothing to the base fixture but a suite name. The sandbox is set up anew for each test,
// with user level 3, but not for each round of a loop inside one, so looping tests reset the row
// and globals they depend on.
class SettingsWindow : public ToolWindowTest {};

TEST_F(SettingsWindow, OpensOnThePlacesPanelAndClosesWithoutAsking)
{
    frmImpostazioni w;
    // isVisibleTo(&w) tells whether the panel would show if the window did; isVisible() would be
    // false here, since the window is never shown.
    EXPECT_TRUE(w.frAnag->isVisibleTo(&w));
    for (QWidget* panel : {w.frFatt, w.frArt, w.frPrg, w.frFile})
        EXPECT_FALSE(panel->isVisibleTo(&w));
    EXPECT_EQ(PageTabs::colourOf(w.lblAnag), PageTabs::CurrentColour);
    for (QLabel* tab : {w.lblFatt, w.lblArt, w.lblPrg, w.lblFile})
        EXPECT_EQ(PageTabs::colourOf(tab), PageTabs::NormalColour);
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SettingsWindow, StoredPeriodSelectsItsOption)
{
    // The match is case-sensitive: "m" and "s" select options 0 and 1, while "M" is taken as free
    // text, so it selects option 2 and lands in the days box just as "30" does.
    const struct {
        const char* stored;
        int option;
        const char* days;
    } cases[] = {{"m", 0, ""}, {"s", 1, ""}, {"M", 2, "M"}, {"30", 2, "30"}};
    for (const auto& c : cases) {
        ModGlobali::VIS_SCADENZARIO = true;
        ModGlobali::PERIODO_SCADENZARIO = QString::fromLatin1(c.stored);
        frmImpostazioni w;
        EXPECT_TRUE(w.optPeriodoScadenzario[c.option]->isChecked()) << c.stored;
        EXPECT_EQ(w.txtPeriodoScadenzario->text(), QString::fromLatin1(c.days));
        EXPECT_EQ(w.txtPeriodoScadenzario->isReadOnly(), c.option != 2) << c.stored;
    }
}

// Unticking the schedule locks the days box; ticking it again enables the
// options but leaves the box locked until an option unlocks it.
TEST_F(SettingsWindow, ScheduleBoxDrivesThePeriodControls)
{
    ModGlobali::VIS_SCADENZARIO = false;
    ModGlobali::PERIODO_SCADENZARIO = QStringLiteral("10");
    frmImpostazioni w;
    for (QRadioButton* option : w.optPeriodoScadenzario)
        EXPECT_FALSE(option->isEnabled());
    w.cckVisScadenzario->setChecked(true);
    for (QRadioButton* option : w.optPeriodoScadenzario)
        EXPECT_TRUE(option->isEnabled());
    // The box is still unlocked here because only unticking locks it, and the schedule has not
    // been unticked yet in this window.
    EXPECT_FALSE(w.txtPeriodoScadenzario->isReadOnly());
    w.cckVisScadenzario->setChecked(false);
    EXPECT_FALSE(w.optPeriodoScadenzario[0]->isEnabled());
    EXPECT_TRUE(w.txtPeriodoScadenzario->isReadOnly());
    w.cckVisScadenzario->setChecked(true);
    EXPECT_TRUE(w.txtPeriodoScadenzario->isReadOnly());
    // Setting a radio button that is already checked emits no toggled signal, so option 0 is
    // chosen first to make the choice of option 2 a real change that unlocks the box.
    w.optPeriodoScadenzario[0]->setChecked(true);
    w.optPeriodoScadenzario[2]->setChecked(true);
    EXPECT_FALSE(w.txtPeriodoScadenzario->isReadOnly());
    // These reactions do not count as changes.
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SettingsWindow, PasswordlessStartIsClosedToLevelTwo)
{
    for (long level : {2L, 3L}) {
        ModGlobali::LivelloUtente = level;
        frmImpostazioni w;
        // The key goes to a text box rather than to the window, so this also shows that Alt+P
        // works while a field is the target.
        QTest::keyRelease(w.txtPaese, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(w.frPrg->isVisibleTo(&w));
        EXPECT_EQ(w.cckNoLogin->isEnabled(), level != 2) << level;
    }
}

TEST_F(SettingsWindow, HoverColoursFollowTheMouse)
{
    frmImpostazioni w;
    w.VisFrPrg();
    hoverOver(w.lblArt);
    EXPECT_EQ(PageTabs::colourOf(w.lblArt), PageTabs::HoveredColour);
    // Moving onto the panel must clear the hover colour, otherwise a label would stay highlighted
    // after the mouse has left it.
    hoverOver(w.frPrg);
    EXPECT_EQ(PageTabs::colourOf(w.lblArt), PageTabs::NormalColour);
    hoverOver(w.lblAnag);
    hoverOver(w.lblPrg);   // the selected one: "Documenti" turns grey
    EXPECT_EQ(PageTabs::colourOf(w.lblPrg), PageTabs::CurrentColour);
    EXPECT_EQ(PageTabs::colourOf(w.lblFatt), PageTabs::NormalColour);
    w.VisFrFatt();
    // The hovered state is set by hand, so that the next move proves that entering the selected
    // label also resets the others.
    PageTabs::setColour(w.lblAnag, PageTabs::HoveredColour);
    hoverOver(w.lblFatt);
    EXPECT_EQ(PageTabs::colourOf(w.lblAnag), PageTabs::NormalColour);
}

TEST_F(SettingsWindow, PlaceFieldsAreTypedInCapitals)
{
    frmImpostazioni w;
    w.txtComune->clear();
    // keyClicks sends real key events, so conversion and filtering done per key take part.
    QTest::keyClicks(w.txtComune, QStringLiteral("Rieti"));
    EXPECT_EQ(w.txtComune->text(), QStringLiteral("RIETI"));
    w.txtStm_Comune->clear();
    QTest::keyClicks(w.txtStm_Comune, QStringLiteral("Rieti"));
    EXPECT_EQ(w.txtStm_Comune->text(), QStringLiteral("Rieti"));
    w.txtPeriodoScadenzario->clear();
    w.txtPeriodoScadenzario->setReadOnly(false);
    QTest::keyClicks(w.txtPeriodoScadenzario, QStringLiteral("1a,2"));
    // The letter is dropped but the comma gets through, so a fraction can be typed here; it is
    // refused later, when the settings are applied.
    EXPECT_EQ(w.txtPeriodoScadenzario->text(), QStringLiteral("1,2"));
}

TEST_F(SettingsWindow, RestoreBringsBackTheSavedValues)
{
    // Only the globals are given these values; the row is not updated to match.
    ModGlobali::STM_COMUNE = QStringLiteral("Roma");
    ModGlobali::CTR_PIVA = true;
    frmImpostazioni w;
    w.txtStm_Comune->setText(QStringLiteral("Milano"));
    w.cckCtrlPIva->setChecked(false);
    EXPECT_TRUE(w.changed());
    QTest::mouseClick(w.cmdRipristina, Qt::LeftButton);
    EXPECT_EQ(w.txtStm_Comune->text(), QStringLiteral("Roma"));
    EXPECT_TRUE(w.cckCtrlPIva->isChecked());
    EXPECT_FALSE(w.changed());
}

// Closing with changes asks, except a user who may only view and print,
// whose changes are dropped.
TEST_F(SettingsWindow, ClosingWithChangesAsksWhetherToSave)
{
    // Level 1 closes without a question and saves nothing; level 3 is asked, and only Yes stores
    // the new value.
    const struct {
        long level;
        bool asked;
        int answer;
        bool saved;
    } cases[] = {{1, false, 0, false}, {3, true, ui::vbNo, false}, {3, true, ui::vbYes, true}};
    for (const auto& c : cases) {
        ModGlobali::LivelloUtente = c.level;
        ModGlobali::STM_COMUNE = QStringLiteral("Roma");
        testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET STM_COMUNE='Roma'"));
        // The list of shown boxes grows across the rounds, so each round counts from its own
        // starting size.
        const qsizetype before = ui.shown().size();
        if (c.asked)
            ui.answerMessage(c.answer);
        frmImpostazioni w;
        w.txtStm_Comune->setText(QStringLiteral("Rieti"));
        EXPECT_TRUE(w.close());
        EXPECT_EQ(ui.shown().size() - before, c.asked ? 1 : 0) << c.level;
        if (c.asked) {
            EXPECT_EQ(ui.shown().last().text, QStringLiteral("Salvare le modifiche effettuate?"));
        }
        EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(),
                  c.saved ? QStringLiteral("Rieti") : QStringLiteral("Roma"));
        EXPECT_EQ(ModGlobali::STM_COMUNE, c.saved ? QStringLiteral("Rieti") : QStringLiteral("Roma"));
    }
}

TEST_F(SettingsWindow, CloseButtonDropsChangesWithoutAsking)
{
    frmImpostazioni w;
    w.txtStm_Comune->setText(QStringLiteral("Rieti"));
    QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
    EXPECT_TRUE(ui.shown().isEmpty());
    // The template's own value is not fixed by this test, so it checks only that the edit did not
    // reach the row.
    EXPECT_NE(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Rieti"));
}

TEST_F(SettingsWindow, AltLettersShowPanelsAndLabelClicksToo)
{
    frmImpostazioni w;
    const struct {
        Qt::Key key;
        // Alt+T comes twice in a row to check that repeating a key keeps its panel shown instead
        // of toggling it.
        QGroupBox* panel;
    } cases[] = {{Qt::Key_D, w.frFatt}, {Qt::Key_T, w.frArt}, {Qt::Key_T, w.frArt}, {Qt::Key_F, w.frFile},
                 {Qt::Key_N, w.frAnag}};
    for (const auto& c : cases) {
        QTest::keyRelease(&w, c.key, Qt::AltModifier);
        EXPECT_TRUE(c.panel->isVisibleTo(&w)) << qPrintable(c.panel->objectName());
    }
    QTest::mouseClick(w.lblPrg, Qt::LeftButton);
    EXPECT_TRUE(w.frPrg->isVisibleTo(&w));
    EXPECT_FALSE(w.frAnag->isVisibleTo(&w));
}

// A panel's key switches the panel and types nothing into the box that has
// the focus.
TEST_F(SettingsWindow, PanelKeysTypeNothingIntoTheFocusedBox)
{
    frmImpostazioni w;
    w.show();
    w.txtPaese->setText(QStringLiteral("IT"));
    w.txtPaese->setFocus();
    for (Qt::Key key : {Qt::Key_D, Qt::Key_T, Qt::Key_P, Qt::Key_F, Qt::Key_N})
        QTest::keyClick(w.txtPaese, key, Qt::AltModifier);
    EXPECT_EQ(w.txtPaese->text(), QStringLiteral("IT"));
    EXPECT_TRUE(w.frAnag->isVisibleTo(&w));
}

} // namespace

namespace {

// The schedule's period of days is held to its box's rule when it is
// applied: a blank, a text, a part, a sign or a figure past the last day a
// date can have (31/12/9999, 2.913.174 days from 1/1/2024 both included) is
// refused naming the box, kept as typed, and nothing is stored; any other
// whole number of days, typed the Italian way, is stored as the start reads
// it back.
TEST_F(SettingsWindow, ThePeriodOfDaysIsAppliedByItsRule)
{
    // The upper limit depends on the current day, so the clock is pinned to keep 2.913.174 valid
    // whenever the test runs.
    vb::setClock([] { return QDateTime(QDate(2024, 1, 1), QTime(10, 0)); });
    const QString name = QStringLiteral("\"Periodo di default dello scadenzario\"");
    const QString range =
        QStringLiteral("Il valore di ") + name + QStringLiteral(" deve essere compreso tra 1 e 2.913.174.");
    const QString noNumber = QStringLiteral("Il valore di ") + name + QStringLiteral(" non è un numero valido.");
    const struct {
        const char* typed;
        QString refusal;       // empty: stored
        const char* stored;
    } cases[] = {
        {"", QStringLiteral("Inserire un valore in ") + name + QLatin1Char('.'), nullptr},
        {"abc", noNumber, nullptr},
        {"99999999999999", range, nullptr},
        {"-3", range, nullptr},
        {"0", range, nullptr},
        {"1,5", QStringLiteral("Il valore di ") + name + QStringLiteral(" deve essere un numero intero."), nullptr},
        {"1e5", noNumber, nullptr},
        {"2913175", range, nullptr},
        {"30", {}, "30"},
        {" 045 ", {}, "45"},
        {"367", {}, "367"},
        {"1.000", {}, "1000"},
        {"2913174", {}, "2913174"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModGlobali::VIS_SCADENZARIO = true;
        ModGlobali::PERIODO_SCADENZARIO = QStringLiteral("m");
        // Row and global both start at "m", so a refused value that leaked into either would show.
        testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET PERIODO_SCADENZARIO='m'"));
        frmImpostazioni w;
        w.optPeriodoScadenzario[2]->setChecked(true);
        // setText bypasses the key filter, which lets texts such as "abc" reach the check made on
        // applying.
        w.txtPeriodoScadenzario->setText(QString::fromUtf8(c.typed));
        const qsizetype before = ui.shown().size();
        if (!c.refusal.isEmpty())
            ui.answerMessage(ui::vbOK);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(ui.shown().size(), before);
            EXPECT_EQ(setting(QStringLiteral("PERIODO_SCADENZARIO")).toString(), QString::fromUtf8(c.stored));
            EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QString::fromUtf8(c.stored));
            EXPECT_FALSE(w.changed());
        } else {
            ASSERT_EQ(ui.shown().size(), before + 1);
            EXPECT_EQ(ui.shown().last().text, c.refusal);
            EXPECT_EQ(w.txtPeriodoScadenzario->text(), QString::fromUtf8(c.typed));
            // The window opens on frAnag, so seeing frPrg here means the refusal itself switched
            // panels.
            EXPECT_TRUE(w.frPrg->isVisibleTo(&w)) << "the box shown on its page";
            EXPECT_EQ(setting(QStringLiteral("PERIODO_SCADENZARIO")).toString(), QStringLiteral("m"));
            EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QStringLiteral("m"));
            w.txtPeriodoScadenzario->setText(QStringLiteral("7"));
            w.Ripristina();
        }
    }
}

} // namespace
