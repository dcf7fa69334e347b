// Every number box of every window that has one, opened as the program opens
// it, holds its rule and takes the careless inputs (numberboxwalk.h).

#include "numberboxwalk.h"

namespace {

using namespace numberboxwalk;

// An amount of an incoming document: blank for none, shown as 0,00.
Rule incomingAmount(const char* name)
{
    Rule rule = range(name, 2);
    // Only the expected outcome changes: takesInputs then wants an emptied box to read as 0.
    // holdsRule does not compare this flag, since the box's own rule still just allows a blank.
    rule.blankShowsZero = true;
    return rule;
}

// Each case opens its window through the program's own entry point, takes whatever form is then
// active and hands it to check. Earlier windows stay open, so a case depends on its own window
// coming to the front, and the name is asserted before anything is typed.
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
         {{"txtModPag_ID", Term}, {"txtConsegna_ID", Delivery}, {"txtAna_ID", Holder},
          {"txtD_Ana_ID", Recipient}, {"txtV_Ana_ID", Carrier}}},
        {"FrmDocumento", [this] { main->ApriDoc(QStringLiteral("O"), QStringLiteral("001"), 2011, 0); },
         {{"txtModPag_ID", Term}, {"txtConsegna_ID", Delivery}, {"txtAna_ID", Holder},
          {"txtD_Ana_ID", Recipient}, {"txtV_Ana_ID", Carrier}}},
        {"frmDocEntrata", [this] { main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, 0); },
         {{"txtModPag_ID", Term},
          {"txtAna_ID", Supplier},
          {"txtImponibile_iva", incomingAmount("Imponibile detraibile")},
          {"txtImp_Iva", incomingAmount("IVA detraibile")},
          {"txtImponibileNonDetr", incomingAmount("Imponibile non detraibile")},
          {"txtIvaNonDetr", incomingAmount("IVA non detraibile")},
          {"txtNonImponibile", incomingAmount("Non imponibile")},
          {"txtEsente", incomingAmount("Esente")},
          {"txtAltroNonImp", incomingAmount("Altro non imponibile")}}},
        {"frmModAnag",
         [this] {
             main->CaricaAnag(QStringLiteral("C"));
             auto* list = dynamic_cast<ListWindow*>(main->ActiveForm());
             // A failed ASSERT inside this lambda leaves only the lambda. The loop goes on with
             // whichever form is active, and the name comparison after open() stops the test if
             // that is still the list.
             ASSERT_NE(list, nullptr);
             list->NuovoRecord();
             // Looked up through ActiveForm again, because after NuovoRecord the active form is
             // expected to be the new editor and no longer the list.
             auto* preferences = main->ActiveForm()->findChild<QLabel*>(QStringLiteral("lblPreferenze"));
             ASSERT_NE(preferences, nullptr);
             // The discount box here is walked with Leaving::FigureOrZero: a pasted abc has to
             // read as 0, and 12,345 may come back as any figure within half a cent of it, which
             // leaves room for rounding to two decimals.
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
         {{"txtModPagID", Term}, {"txtAna_ID", Client}, {"txtD_Ana_ID", Recipient}, {"txtV_Ana_ID", Carrier}}},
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
             // The rules expected are those of the whole dialog, not of this page alone.
             // findChildren returns hidden boxes too, so check compares every box's rule but types
             // only into the ones now shown.
             stampe->archiveChoice->select(1);
         },
         printDialogBoxes()},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.window);
        w.open();
        QWidget& window = active();
        ASSERT_EQ(window.objectName(), QLatin1String(w.window));
        // With typable left at true, check also fails when no box is visible, enabled and
        // writable. The clicks made in open() are therefore part of the test: a section left
        // closed cannot pass unnoticed.
        check(window, w.boxes);
    }
}

// A modal window holds up its opener until it closes, so the walk is queued as the answer before
// w.open() is called and runs while the dialog is up.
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
             // Copies is walked with Leaving::AtLeastOne: an empty paste and -3 both have to end
             // as 1, while abc means no figure and has to stay as typed.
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
            // Reached only if the name matched, because a failed ASSERT returns from the lambda
            // early. The check after w.open() thus catches both a wrong window and a dialog that
            // did not appear.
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
        // The names, the box names below and optDoc are joined by index, so the three must keep
        // the same order: 0 is Fattura, txtF and optDoc[0].
        const char* const names[] = {"Fattura", "Nota di credito", "Ricevuta fiscale", "Documento di trasporto",
                                     "Preventivo", "Ordine"};
        const char* const boxes[] = {"txtF", "txtN", "txtR", "txtB", "txtP", "txtO"};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(boxes[i]);
            years.optDoc[i]->click();
            auto* box = window.findChild<core::NumberBox*>(QLatin1String(boxes[i]));
            ASSERT_NE(box, nullptr);
            // check would walk the whole window in one go, but here a box is tried only after its
            // own option is clicked, so its two steps are called directly. The rule from next is a
            // whole number from 1 to 999999999, blank not allowed.
            holdsRule(*box, next(names[i]));
            ASSERT_FALSE(box->isReadOnly());
            takesInputs(*box);
        }
        // The loop looks up six boxes by name and would not notice a seventh; this count does.
        EXPECT_EQ(window.findChildren<core::NumberBox*>().size(), 6);
        looked = true;
    });
    main->CaricaNextNumber(false);
    EXPECT_TRUE(looked);
}

} // namespace
