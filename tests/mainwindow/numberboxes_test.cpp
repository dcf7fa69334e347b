// Every number box of every window that has one, opened as the program opens
// it: the box has the rule the window was designed with, and each of a table
// of careless inputs, pasted, gives the figure it means or is refused by the
// box's rule, kept as typed, with no box of any kind shown while it is typed
// and left.

#include "hubsandbox.h"

#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/listwindow.h"
#include "core/numberboxes.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/frmUtilityDb.h"
#include "numbering/frmNumAnni.h"
#include "payments/frmRateizza.h"
#include "registry/frmModAnag.h"
#include "core/numberingsetup.h"
#include "startup/settingsload.h"
#include "printing/archivechoice.h"
#include "printing/frmStampe.h"
#include "support/boxtyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

namespace {

// A rule as the window was designed: name, whole or not, range, decimals,
// blank allowed.
struct Rule {
    const char* name;
    bool whole;
    double minimum, maximum;
    int decimals;
    bool blank;
};

const Rule Term{"Pagamento", true, 0, 2147483647, 0, true};
const Rule Delivery{"Consegna", true, 0, 2147483647, 0, true};
const Rule PartyTerm{"Modalità di pagamento", true, 0, 2147483647, 0, true};
const Rule Discount{"Sconto personale", false, 0, 100, 2, true};
const Rule Period{"Periodo di default dello scadenzario", true, 1, 366, 0, false};
const Rule Copies{"Numero massimo di backup da conservare", true, 1, 2147483647, 0, false};
const Rule Instalments{"Numero rate", true, 1, 600, 0, false};
// Ids the windows set themselves in hidden boxes, read as codes.
const Rule Holder{"Intestatario", true, 0, 2147483647, 0, true};
const Rule Carrier{"Vettore", true, 0, 2147483647, 0, true};
const Rule Client{"Cliente", true, 0, 2147483647, 0, true};
const Rule PaymentMeans{"Mezzo di pagamento", true, 0, 2147483647, 0, true};

Rule next(const char* name)
{
    return {name, true, 1, 999999999, 0, false};
}

Rule range(const char* name, int decimals)
{
    return {name, false, -900000000000000.0, 900000000000000.0, decimals, true};
}

// The careless inputs and the figure each means, worked out by hand; none:
// no figure at all.
struct Input {
    const char* pasted;
    std::optional<double> means;
};
const Input Inputs[] = {
    {"1.000", 1000},
    {"1.234,56", 1234.56},
    {"1,5", 1.5},
    {"1.5", 1.5},   // the keypad's decimal point
    {"12,345", 12.345},
    {"-3", -3},
    {"1e5", std::nullopt},
    {"99999999999999", 99999999999999.0},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {" 1.000 \r\n", 1000},   // a paste with blanks and a line break
    {"12 34", std::nullopt},
};

class NumberBoxWalk : public hub::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        startIn2011();
        main->show();
        QApplication::setActiveWindow(main);
    }

    void TearDown() override
    {
        // The editors drop what the test typed, asking nothing.
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        dropUnsavedDocuments();
        HubTest::TearDown();
    }

    static void paste(QLineEdit* box, const QString& text)
    {
        boxtyping::enter(box);
        box->selectAll();
        QApplication::clipboard()->setText(text);
        box->paste();
        boxtyping::leave(box);
        QApplication::processEvents();
    }

    // The window's number boxes hold the rules expected, no more and no
    // fewer; each box a user can type into as the window stands takes every
    // input (a box of another page or another kind of document is typed
    // into where the window shows it).
    void check(QWidget& window, const std::map<QString, Rule>& expected)
    {
        int typed = 0;
        std::map<QString, core::NumberBox*> found;
        for (core::NumberBox* box : window.findChildren<core::NumberBox*>())
            found[box->objectName()] = box;
        QStringList names;
        for (const auto& [name, box] : found)
            names << name;
        QStringList expectedNames;
        for (const auto& [name, rule] : expected)
            expectedNames << name;
        EXPECT_EQ(names, expectedNames) << "the number boxes of " << window.objectName().toStdString();
        for (const auto& [name, box] : found) {
            SCOPED_TRACE(window.objectName().toStdString() + "." + name.toStdString());
            const auto rule = expected.find(name);
            if (rule == expected.end())
                continue;
            holdsRule(*box, rule->second);
            if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) {
                takesInputs(*box);
                ++typed;
            }
        }
        EXPECT_GT(typed, 0) << "no number box of " << window.objectName().toStdString() << " could be typed into";
    }

    static void holdsRule(const core::NumberBox& box, const Rule& rule)
    {
        const core::NumberRule& held = box.rule();
        EXPECT_EQ(held.name, QString::fromUtf8(rule.name));
        EXPECT_EQ(held.whole, rule.whole);
        EXPECT_EQ(held.minimum, rule.minimum);
        EXPECT_EQ(held.maximum, rule.maximum);
        EXPECT_EQ(held.whole ? 0 : held.decimals, rule.decimals);
        EXPECT_EQ(held.blankAllowed, rule.blank);
    }

    void takesInputs(core::NumberBox& box)
    {
        const QString before = box.text();
        for (const Input& input : Inputs) {
            const QString pasted = QString::fromUtf8(input.pasted);
            SCOPED_TRACE("pasted \"" + pasted.toStdString() + "\"");
            const qsizetype shown = messages().size();
            paste(&box, pasted);
            EXPECT_EQ(messages().mid(shown), QStringList()) << "a box shown while typing";
            const core::NumberReading reading = box.reading();
            if (reading.value) {
                ASSERT_TRUE(input.means.has_value()) << "a figure read from no number";
                EXPECT_NEAR(*reading.value, *input.means, 1e-9);
                const std::optional<double> kept = core::parseItalianNumber(box.text());
                ASSERT_TRUE(kept.has_value()) << "the box shows " << box.text().toStdString();
                EXPECT_NEAR(*kept, *input.means, 1e-9) << "shown as another figure";
            } else {
                if (!reading.blank) {
                    EXPECT_TRUE(reading.refusal.contains(QLatin1Char('"') + box.rule().name + QLatin1Char('"')))
                        << reading.refusal.toStdString();
                }
                EXPECT_EQ(box.text().trimmed(), pasted.trimmed()) << "not kept as typed";
            }
        }
        box.setText(before);
    }

    QWidget& active() const
    {
        QWidget* window = main->ActiveForm();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(NumberBoxWalk, EveryChildWindowsNumberBoxHoldsItsRule)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('R', 'R', 1, -1)"));
    struct WindowCase {
        const char* window;
        std::function<void()> open;
        std::map<QString, Rule> boxes;
    };
    const WindowCase windows[] = {
        {"FrmDocumento", [this] { main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0); },
         {{"txtModPag_ID", Term}, {"txtConsegna_ID", Delivery}}},
        {"FrmDocumento", [this] { main->ApriDoc(QStringLiteral("O"), QStringLiteral("001"), 2011, 0); },
         {{"txtModPag_ID", Term}, {"txtConsegna_ID", Delivery}}},
        {"frmDocEntrata", [this] { main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, 0); },
         {{"txtModPag_ID", Term}}},
        {"frmModAnag",
         [this] {
             main->CaricaAnag(QStringLiteral("C"));
             auto* list = dynamic_cast<ListWindow*>(main->ActiveForm());
             ASSERT_NE(list, nullptr);
             list->NuovoRecord();
             auto* preferences = main->ActiveForm()->findChild<QLabel*>(QStringLiteral("lblPreferenze"));
             ASSERT_NE(preferences, nullptr);
             QTest::mouseClick(preferences, Qt::LeftButton);
         },
         {{"txtModPag_ID", PartyTerm}, {"txtSconto", Discount}}},
        {"frmDocFiltro",
         [this] {
             main->ApriFiltroDoc();
             auto* more = main->ActiveForm()->findChild<QPushButton*>(QStringLiteral("cmdAvanzate"));
             ASSERT_NE(more, nullptr);
             more->click();
             // The payments' section, as its Alt key shows it.
             QTest::keyClick(main->ActiveForm(), Qt::Key_P, Qt::AltModifier);
         },
         {{"txtModPagID", Term}}},
        {"frmPagFiltro",
         [this] {
             main->ApriFiltroPag();
             auto* every = main->ActiveForm()->findChild<QCheckBox*>(QStringLiteral("cckTuttiMezPag"));
             ASSERT_NE(every, nullptr);
             every->setChecked(false);
         },
         {{"txtMezPagID", PaymentMeans}, {"txtAna_ID", Client}}},
        {"frmStampe",
         [this] {
             main->menus().item(QStringLiteral("mnuStampeArchivi"))->trigger();
             // The turnover report: its quantity and turnover ranges.
             auto* stampe = dynamic_cast<frmStampe*>(main->ActiveForm());
             ASSERT_NE(stampe, nullptr);
             stampe->archiveChoice->select(1);
         },
         {{"txtPrezzoDa", range("Prezzo: da", 2)},
          {"txtPrezzoA", range("Prezzo: a", 2)},
          {"txtQtaFattDa", range("Quantità fatturata: da", 4)},
          {"txtQtaFattA", range("Quantità fatturata: a", 4)},
          {"txtFattNettoDa", range("Netto: da", 2)},
          {"txtFattNettoA", range("Netto: a", 2)},
          {"txtFattLordoDa", range("Lordo: da", 2)},
          {"txtFattLordoA", range("Lordo: a", 2)},
          {"txtAna_ID", Holder},
          {"txtV_Ana_ID", Carrier}}},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.window);
        w.open();
        QWidget& window = active();
        ASSERT_EQ(window.objectName(), QLatin1String(w.window));
        check(window, w.boxes);
    }
}

TEST_F(NumberBoxWalk, EveryModalWindowsNumberBoxHoldsItsRule)
{
    // The year's numbering and the settings row, as after the start.
    ModApertura::ModDatabase();
    ModApertura::CaricaGlobali();
    struct WindowCase {
        const char* window;
        std::function<void()> open;
        std::function<void(QWidget&)> reach;   // what the user does to type into the boxes
        std::map<QString, Rule> boxes;
    };
    const WindowCase windows[] = {
        {"frmImpostazioni", [this] { main->mnuStrumentiImpostazioni_Click(); },
         [](QWidget& window) {
             auto& settings = dynamic_cast<frmImpostazioni&>(window);
             QTest::mouseClick(settings.lblPrg, Qt::LeftButton);
             settings.cckVisScadenzario->setChecked(true);
             settings.optPeriodoScadenzario[2]->click();
         },
         {{"txtPeriodoScadenzario", Period}}},
        {"frmUtilityDb", [this] { main->menus().item(QStringLiteral("mnuStrumentiManutenzione"))->trigger(); },
         [](QWidget& window) {
             auto& utility = dynamic_cast<frmUtilityDb&>(window);
             QTest::mouseClick(utility.lblPulBck, Qt::LeftButton);
             utility.cckPulBck->setChecked(true);
         },
         {{"txtNbck", Copies}}},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.window);
        bool looked = false;
        ui.answerModal([&](QWidget& window) {
            ASSERT_EQ(window.objectName(), QLatin1String(w.window));
            w.reach(window);
            check(window, w.boxes);
            looked = true;
        });
        w.open();
        EXPECT_TRUE(looked);
    }
}

// The counters' next numbers, one type at a time as the window opens them.
TEST_F(NumberBoxWalk, TheNextNumbersHoldTheirRules)
{
    bool looked = false;
    ui.answerModal([&](QWidget& window) {
        auto& years = dynamic_cast<frmNumAnni&>(window);
        const char* const names[] = {"Fattura", "Nota di credito", "Ricevuta fiscale", "Documento di trasporto",
                                     "Preventivo", "Ordine"};
        const char* const boxes[] = {"txtF", "txtN", "txtR", "txtB", "txtP", "txtO"};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(boxes[i]);
            years.optDoc[i]->click();
            auto* box = window.findChild<core::NumberBox*>(QLatin1String(boxes[i]));
            ASSERT_NE(box, nullptr);
            holdsRule(*box, next(names[i]));
            ASSERT_FALSE(box->isReadOnly());
            takesInputs(*box);
        }
        EXPECT_EQ(window.findChildren<core::NumberBox*>().size(), 6);
        looked = true;
    });
    main->CaricaNextNumber(false);
    EXPECT_TRUE(looked);
}

// The split's number of instalments, once the split is by number.
TEST_F(NumberBoxWalk, TheSplitsNumberOfInstalmentsHoldsItsRule)
{
    frmRateizza dialog;
    dialog.Init(vb::DateSerial(2011, 3, 31), 100, QStringLiteral("Rata"));
    dialog.show();
    dialog.optRate[1]->click();
    auto* box = dialog.findChild<core::NumberBox*>(QStringLiteral("txtRateNum"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dialog.findChildren<core::NumberBox*>().size(), 1);
    holdsRule(*box, Instalments);
    ASSERT_TRUE(box->isEnabled());
    takesInputs(*box);
}

} // namespace
