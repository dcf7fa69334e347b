// The print dialog's clients, payments, registry, archives and tables pages:
// their defaults and enabling rules, the record each fills from its
// controls, the picks of payment terms and means, the presets of the main
// window, and one print per page through to its PDF.
#include "core/textfit.h"
#include "printing/archivechoice.h"
#include "printing/archivespage.h"
#include "printing/clientspage.h"
#include "printing/partyfields.h"
#include "printing/paymentspage.h"
#include "printing/registrypage.h"
#include "printing/tablespage.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/twips.h"
#include "printdialogsandbox.h"
#include "support/pdfcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Ticks or enabled states of the six kind boxes, "110000".
QString kinds(const frmStampe& d, bool enabled)
{
    QString text;
    // Character i stands for box i: "100100" means that boxes 0 and 3 are ticked, or enabled when
    // the second argument is true.
    for (const QCheckBox* box : d.cckDoc)
        text += (enabled ? box->isEnabled() : box->isChecked()) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QString flags(std::initializer_list<bool> values)
{
    // Writes the values in the order given, so one comparison covers several record fields and a
    // failure shows which of them differ.
    QString text;
    for (bool value : values)
        text += value ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

class PrintPagesTest : public PrintDialogTest {
protected:
    void SetUp() override
    {
        // The base class has to run first: it builds the dialog that the pages are fetched from.
        // The pointers are borrowed from that dialog, so none may be used after TearDown destroys
        // it.
        PrintDialogTest::SetUp();
        clients = dynamic_cast<ClientsPage*>(dialog->page(QStringLiteral("cli")));
        payments = dynamic_cast<PaymentsPage*>(dialog->page(QStringLiteral("pag")));
        registry = dynamic_cast<RegistryPage*>(dialog->page(QStringLiteral("anag")));
        archives = dynamic_cast<ArchivesPage*>(dialog->page(QStringLiteral("arc")));
        tables = dynamic_cast<TablesPage*>(dialog->page(QStringLiteral("tab")));
        ASSERT_TRUE(clients && payments && registry && archives && tables);
        choice = dialog->archiveChoice;
    }

    // Clicks the option as a user does instead of setting it. An option already chosen does not
    // toggle again, so a test that wants to see a change must start from another one.
    void chooseArchive(int option) { choice->optTipoStampaArc[std::size_t(option)]->click(); }

    ClientsPage* clients = nullptr;
    PaymentsPage* payments = nullptr;
    RegistryPage* registry = nullptr;
    ArchivesPage* archives = nullptr;
    TablesPage* tables = nullptr;
    ArchiveChoice* choice = nullptr;
};

// ---------------------------------------------------------------- clients

TEST_F(PrintPagesTest, ClientsPageOpensOnItsDefaults)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("cli"));
    // Choices left from before: a second kind, a report, a holder.
    clients->optTipoStampaCli[1]->setChecked(true);
    d.cckDoc[3]->setChecked(true);
    const long party = addParty(QStringLiteral("ROSSI"), QStringLiteral("Rossi"));
    d.parties->txtAlias->setText(QStringLiteral("ROSSI"));
    // Makes sure that the alias was resolved to the party; without that, the holder of 0 expected
    // further down would prove nothing.
    ASSERT_EQ(d.parties->holderId(), party);
    // Showing the page a second time must undo the choices made above, not only set up a fresh
    // dialog.
    d.setTipoStampa(QStringLiteral("cli"));

    EXPECT_EQ(d.TipoStampa(), QStringLiteral("cli"));
    EXPECT_EQ(clients->report(), 0);
    EXPECT_TRUE(d.optMov[0]->isChecked());
    // The kinds are unticked one by one and one always stays: the last
    // ticked before stays beside "Fattura".
    EXPECT_EQ(kinds(d, false), QStringLiteral("100100"));
    EXPECT_EQ(kinds(d, true), QStringLiteral("111111"));
    // Detail is offered for report 4 alone, as the next test shows, so on the default report 0 the
    // box is neither ticked nor usable.
    EXPECT_FALSE(clients->cckDettIva->isChecked() || clients->cckDettIva->isEnabled());
    EXPECT_EQ(d.cmbSetData->currentText(), QStringLiteral("Per Anno"));
    // The year format goes with "Per Anno": the picker shows only the part of the date that
    // counts.
    EXPECT_EQ(d.dtpAl->customFormat(), QStringLiteral("yyyy"));
    EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(d.parties->holderId(), 0);
    // isVisibleTo asks whether the widget would appear once the dialog is shown, so visibility can
    // be tested without a window on the screen.
    EXPECT_TRUE(d.cmbConto_ID->isVisibleTo(&d));
    EXPECT_FALSE(d.txtFatt_Num->isVisibleTo(&d) || d.cmdCercaNumDoc->isVisibleTo(&d));
    EXPECT_FALSE(d.parties->frVettore->isVisibleTo(&d));
    EXPECT_FALSE(d.frTipoDocOpt->isVisibleTo(&d) || d.cckPrevTotale->isVisibleTo(&d));
    EXPECT_TRUE(d.frTipoDocCCk->isVisibleTo(&d));
    // The account stays inside the frame the page makes 500 twips high.
    EXPECT_LE(d.cmbConto_ID->geometry().bottom(), d.frNumDoc->height());
    EXPECT_EQ(d.lblClienti->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, ClientsReportsAndDirectionRuleTheKinds)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("cli"));
    // One action and the state it must leave. ticked and enabled read as in kinds, one character
    // for each box.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* ticked;
        const char* enabled;
        bool detail;      // "Stampa il dettaglio documenti" usable
        bool quotes;      // "Preventivi/Ordini" usable
        int report;
        bool outgoing;
    };
    // The steps share one dialog, and each starts from what the one before left, so their order is
    // part of the test. From quotes, with boxes 4 and 5 ticked, the switch to incoming falls back
    // to report 0 and box 0; going back to outgoing enables boxes 4 and 5 again but leaves the
    // ticks alone. Report 4 ticks boxes 0 and 1 and allows no others, in both directions.
    const Step steps[] = {
        {"invoices and receipts", [&] { clients->optTipoStampaCli[2]->setChecked(true); }, "110000", "110000", false, true, 2, true},
        {"holders with detail", [&] { clients->optTipoStampaCli[4]->setChecked(true); }, "110000", "110000", true, true, 4, true},
        {"quotes and orders", [&] { clients->optTipoStampaCli[3]->setChecked(true); }, "000011", "000011", false, true, 3, true},
        // Incoming documents are never quotes or orders: the list comes
        // back, with the invoices rather than no kind at all.
        {"incoming from quotes", [&] { d.optMov[1]->setChecked(true); }, "100000", "111100", false, false, 0, false},
        {"document list incoming", [&] { clients->optTipoStampaCli[1]->setChecked(true); }, "100000", "111100", false, false, 1, false},
        {"outgoing again", [&] { d.optMov[0]->setChecked(true); }, "100000", "111111", false, true, 1, true},
        {"holders outgoing", [&] { clients->optTipoStampaCli[4]->setChecked(true); }, "110000", "110000", true, true, 4, true},
        {"incoming holders", [&] { d.optMov[1]->setChecked(true); }, "110000", "110000", true, false, 4, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(kinds(d, false), QLatin1String(step.ticked)) << step.name;
        EXPECT_EQ(kinds(d, true), QLatin1String(step.enabled)) << step.name;
        EXPECT_EQ(clients->cckDettIva->isEnabled(), step.detail) << step.name;
        EXPECT_FALSE(clients->cckDettIva->isChecked()) << step.name;
        // Quotes and orders can be chosen just while the documents are outgoing.
        EXPECT_EQ(clients->optTipoStampaCli[3]->isEnabled(), step.quotes) << step.name;
        EXPECT_EQ(clients->report(), step.report) << step.name;
        EXPECT_EQ(d.optMov[0]->isChecked(), step.outgoing) << step.name;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, ClientsRecordTakesTheKindsInItsOwnOrder)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("cli"));
    // Box index -> the record's flags Fattura, NotaCredito, Preventivo,
    // Ricevuta, DDT, Ordine.
    const char* const expected[6] = {"100000", "000100", "010000", "000010", "001000", "000001"};
    // Boxes and record fields are in different orders: box 1 is Ricevuta, 2 NotaCredito, 3 DDT and
    // 4 Preventivo, while boxes 0 and 5 keep their places. Ticking one box at a time catches any
    // two that are swapped.
    for (int box = 0; box < 6; ++box) {
        for (int i = 0; i < 6; ++i)
            d.cckDoc[std::size_t(i)]->setChecked(i == box);
        const TypeStampaClienti r = clients->RiempiType();
        EXPECT_EQ(flags({r.Fattura, r.NotaCredito, r.Preventivo, r.Ricevuta, r.DDT, r.Ordine}), QLatin1String(expected[box]))
            << "box " << box;
    }

    const long party = addParty(QStringLiteral("BIANCHI"), QStringLiteral("Bianchi"));
    clients->optTipoStampaCli[4]->setChecked(true);
    clients->cckDettIva->setChecked(true);
    d.cmbSetData->setCurrentIndex(2);
    // Adding 0.5 to the serial makes it noon. RiempiType must hand on the whole day, as a period
    // starting at noon would begin after a document dated that same day at midnight.
    d.dtpDal->setValue(vb::Variant(vb::Date(vb::DateSerial(2024, 1, 31).serial + 0.5)));
    d.dtpAl->setValue(vb::Variant(vb::DateSerial(2024, 3, 1)));
    // Entry 0 is "**Tutti**", so entry 1 is the account 001 of the current year.
    d.cmbConto_ID->setCurrentIndex(1);
    d.parties->txtAlias->setText(QStringLiteral("BIANCHI"));
    // Another page's report choice wrote the value the dialog keeps.
    d.tipoStampaValue = 9;
    const TypeStampaClienti r = clients->RiempiType();
    // Read from the page's own option buttons: report 4 was chosen above, and the 9 just written
    // does not replace it.
    EXPECT_EQ(r.Modalita, 4);
    EXPECT_TRUE(r.DettIva);
    EXPECT_EQ(r.Mov, 0);
    EXPECT_EQ(r.SetData, 2);
    EXPECT_EQ(r.Dal.serial, vb::DateSerial(2024, 1, 31).serial) << "the day only";
    EXPECT_EQ(r.Al.serial, vb::DateSerial(2024, 3, 1).serial);
    EXPECT_EQ(r.Conto_ID, QStringLiteral("001"));
    EXPECT_EQ(r.Ana_ID, party);
    EXPECT_EQ(r.Alias, QStringLiteral("BIANCHI"));
}

// ---------------------------------------------------------------- payments

TEST_F(PrintPagesTest, PaymentsPageOpensOnItsDefaults)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("pag"));
    payments->cckDataScad->setChecked(true);
    payments->cmbStatoPag->setCurrentIndex(3);
    payments->txtMezPag_ID->setText(QStringLiteral("2"));
    d.optMov[1]->setChecked(true);
    d.txtFatt_Num->setText(QStringLiteral("7"));
    d.setTipoStampa(QStringLiteral("pag"));

    EXPECT_TRUE(d.optMov[0]->isChecked());
    EXPECT_EQ(kinds(d, false), QStringLiteral("110000"));
    EXPECT_EQ(kinds(d, true), QStringLiteral("110000"));
    EXPECT_TRUE(d.txtFatt_Num->text().isEmpty() && d.txtFatt_Num->isVisibleTo(&d));
    EXPECT_EQ(d.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    for (const QComboBox* kind : {d.cmbSetData, payments->cmbSetDataScad, payments->cmbSetDataPag})
        EXPECT_EQ(kind->currentText(), QStringLiteral("Per Anno")) << kind->objectName().toStdString();
    EXPECT_EQ(payments->dtpPagAl->customFormat(), QStringLiteral("yyyy"));
    for (const QCheckBox* used : {payments->cckDataScad, payments->cckDataPag})
        EXPECT_FALSE(used->isChecked());
    // A period is usable only with its own check box ticked, and both boxes were just found
    // unticked.
    for (const QWidget* off : std::initializer_list<const QWidget*>{payments->cmbSetDataScad, payments->dtpScadDal,
                                                                    payments->dtpScadAl, payments->cmbSetDataPag,
                                                                    payments->dtpPagDal, payments->dtpPagAl})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_EQ(payments->cmbTipoScad->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(payments->cmbTipoScad->count(), 7) << "the six instalment types of a new database";
    EXPECT_EQ(payments->cmbStatoPag->currentText(), QStringLiteral("Qualunque"));
    EXPECT_TRUE(payments->txtMezPag_ID->text().isEmpty() && payments->txtMezPag_Descrizione->text().isEmpty());
    EXPECT_FALSE(d.parties->frVettore->isVisibleTo(&d));
    // The frames stacked from the top, 50 twips apart.
    const std::pair<const QWidget*, int> tops[] = {{d.frTipoDoc, 600},          {d.frPeriodo, 2675},
                                                   {d.frNumDoc, 3265},          {d.parties->frIntest, 4245},
                                                   {payments->frPeriodoScad, 4895}, {payments->frPeriodoPag, 5890},
                                                   {payments->frMezPag, 6900}};
    // The tops are in twips and y() is in pixels, so each is converted; two pixels are allowed for
    // rounding.
    for (const auto& [frame, top] : tops)
        EXPECT_NEAR(frame->y(), widgets::twips(top), 2) << frame->objectName().toStdString();

    // Each filter box switches its period, never the type or the state.
    payments->cckDataScad->setChecked(true);
    // The due date filter opens its own three controls and leaves the period of the payment date
    // shut.
    EXPECT_TRUE(payments->cmbSetDataScad->isEnabled() && payments->dtpScadDal->isEnabled() && payments->dtpScadAl->isEnabled());
    EXPECT_FALSE(payments->cmbSetDataPag->isEnabled());
    payments->cckDataScad->setChecked(false);
    EXPECT_FALSE(payments->dtpScadAl->isEnabled());
    EXPECT_TRUE(payments->cmbTipoScad->isEnabled() && payments->cmbStatoPag->isEnabled());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, PaymentsRecordTakesStateCodesAndTheMeansDescription)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("pag"));
    // The state reaches the report as its code, not its position.
    for (int position = 0; position < payments->cmbStatoPag->count(); ++position) {
        // A position in the list need not equal its code: in the preset test, position 6 arrives
        // as code 4. The expected values are taken from kPaymentStateChoices by position, so the
        // list and that table must have the same order.
        payments->cmbStatoPag->setCurrentIndex(position);
        const TypeStampaPag r = payments->RiempiType();
        EXPECT_EQ(r.StatoPag, kPaymentStateChoices[position].code) << position;
        EXPECT_EQ(r.StatoPagDescr, QString::fromUtf8(kPaymentStateChoices[position].text));
    }

    // The means: a pick from its list, by the dialog's pick member.
    struct Means {
        std::function<void()> act;
        const char* code;
        const char* description;
    };
    // setText skips the filtering of typed keys, so the text stays whole and the lookup has to
    // reject it: "2 OR 1=1" finds no means instead of finding 2. The last case goes through the
    // keyboard, where the x of "2x" is dropped and code 2 is found.
    const Means cases[] = {
        {[&] { static_cast<PickTaker&>(d).InserisciMezPag(4); }, "4", "BONIFICO"},
        {[&] { payments->txtMezPag_ID->setText(QStringLiteral("99")); }, "99", ""},
        {[&] { payments->txtMezPag_ID->setText(QStringLiteral("2 OR 1=1")); }, "2 OR 1=1", ""},
        // Read as every code is: "2,0" is the code 2, "1.5" no code.
        {[&] { payments->txtMezPag_ID->setText(QStringLiteral("2,0")); }, "2,0", "CONTANTI"},
        {[&] { payments->txtMezPag_ID->setText(QStringLiteral("1.5")); }, "1.5", ""},
        {[&] { payments->txtMezPag_ID->clear(); QTest::keyClicks(payments->txtMezPag_ID, QStringLiteral("2x")); }, "2", "CONTANTI"},
    };
    for (const Means& c : cases) {
        c.act();
        EXPECT_EQ(payments->txtMezPag_ID->text(), QLatin1String(c.code));
        // An unknown code has to empty the description. The record takes the description, so one
        // left over from the case before would filter by the wrong means.
        EXPECT_EQ(payments->txtMezPag_Descrizione->text(), QLatin1String(c.description)) << c.code;
        EXPECT_EQ(payments->RiempiType().MezPag, QLatin1String(c.description)) << "compared by description";
    }
    // Cleared so that only the next three actions count: Return, a double click and the button
    // each ask the main window for the list once.
    main.calls.clear();
    QTest::keyClick(payments->txtMezPag_ID, Qt::Key_Return);
    QTest::mouseDClick(payments->txtMezPag_ID, Qt::LeftButton);
    payments->cmdCercaMezPag->click();
    EXPECT_EQ(main.calls, QStringList(3, QStringLiteral("CaricaMezPag")));

    payments->cckDataPag->setChecked(true);
    // Period kind 1 displays months, but the pickers keep whole dates: 20 November stays the 20th,
    // and only the 0.3 of a day is dropped.
    payments->cmbSetDataPag->setCurrentIndex(1);
    payments->dtpPagDal->setValue(vb::Variant(vb::Date(vb::DateSerial(2024, 11, 20).serial + 0.3)));
    payments->dtpPagAl->setValue(vb::Variant(vb::DateSerial(2025, 2, 3)));
    payments->cmbTipoScad->setCurrentIndex(payments->cmbTipoScad->findText(QStringLiteral("Rata")));
    d.cckDoc[0]->setChecked(false);
    const TypeStampaPag r = payments->RiempiType();
    // Fattura was unticked, Ricevuta stays, the due date filter is off and the payment date filter
    // on: 0, 1, 0, 1.
    EXPECT_EQ(flags({r.Fattura, r.Ricevuta, r.DataScad, r.DataPag}), QStringLiteral("0101"));
    EXPECT_EQ(r.SetDataPag, 1);
    EXPECT_EQ(r.PagDal.serial, vb::DateSerial(2024, 11, 20).serial) << "the full day under a month's display";
    EXPECT_EQ(r.PagAl.serial, vb::DateSerial(2025, 2, 3).serial);
    EXPECT_EQ(r.TipoScad, QStringLiteral("Rata")) << "the type goes with the filter off too";
    // With no account chosen, the record carries the text of the list entry, not an empty string.
    EXPECT_EQ(r.Conto_ID, QStringLiteral("**Tutti**"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, PaymentPresetTakesTheFilter)
{
    frmStampe& d = *dialog;
    const long party = addParty(QStringLiteral("VERDI"), QStringLiteral("Verdi"));
    // The page is shown before the preset is applied, as setTipoStampa puts the fields back to
    // their defaults.
    d.setTipoStampa(QStringLiteral("pag"));
    PaymentPrintPreset preset;
    preset.direction = 1;
    preset.kinds = std::array<bool, 2>{false, true};
    preset.holderId = QString::number(party);
    preset.contoId = QStringLiteral("OLD");
    preset.numero = QStringLiteral("A/3");
    preset.documentPeriod = {1, vb::DateSerial(2001, 11, 1), vb::DateSerial(2002, 2, 1)};
    preset.duePeriod = {2, vb::DateSerial(2001, 1, 5), vb::DateSerial(2001, 1, 9)};
    preset.paymentPeriod = {0, vb::DateSerial(2000, 1, 1), vb::DateSerial(2003, 1, 1)};
    preset.meansId = QStringLiteral("3");
    // A position in the state list, not a code: entry 6 has the code 4, which the record is
    // checked for.
    preset.stateIndex = 6;
    d.presetPayments(preset);

    const TypeStampaPag r = payments->RiempiType();
    EXPECT_EQ(r.Mov, 1);
    EXPECT_EQ(flags({r.Fattura, r.Ricevuta}), QStringLiteral("01"));
    EXPECT_EQ(r.Ana_ID, party);
    EXPECT_EQ(r.Alias, QStringLiteral("VERDI"));
    EXPECT_EQ(r.Conto_ID, QStringLiteral("OLD")) << "an account of another year is listed and chosen";
    EXPECT_EQ(r.Fatt_Num, QStringLiteral("A/3"));
    EXPECT_EQ(r.SetData, 1);
    // The record keeps the day given, 1 February, and does not widen it to the end of the month.
    EXPECT_EQ(vb::dateText(r.Al), QStringLiteral("01/02/2002"));
    EXPECT_EQ(r.SetDataScad, 2);
    EXPECT_EQ(vb::dateText(r.ScadDal), QStringLiteral("05/01/2001"));
    EXPECT_EQ(r.SetDataPag, 0);
    // The preset gave the code 3; the page looked up its description, which is what the record
    // holds.
    EXPECT_EQ(r.MezPag, QStringLiteral("ASSEGNO"));
    EXPECT_EQ(r.StatoPag, 4);
    EXPECT_FALSE(r.DataScad || r.DataPag) << "whether the periods apply stays the user's choice";
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------- registry

TEST_F(PrintPagesTest, RegistryReportsOpenTheirOwnFields)
{
    frmStampe& d = *dialog;
    const long party = addParty(QStringLiteral("NERI"), QStringLiteral("Neri"));
    d.setTipoStampa(QStringLiteral("anag"));
    // The registry has no option list of its own: opening its page chooses option 3 among the
    // archive options, where its reports are 3 to 5.
    EXPECT_EQ(choice->selected(), 3);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("anag"));
    EXPECT_EQ(d.lblArchivi->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(registry->cbTipo->findText(QStringLiteral("**Tutti**")), 0);
    EXPECT_EQ(registry->cbTipo->count(), 6) << "\"**Tutti**\" once and the five contact types";

    // What each report leaves open: the party unless the report is 4, the payment terms for 3
    // alone, the contact type for 5 alone.
    struct Case {
        int report;
        bool aliasLocked;
        bool termsLocked;
        bool typeEnabled;
    };
    // The card is chosen already: each case is another report.
    const Case cases[] = {{5, false, true, true}, {3, false, false, false}, {4, true, true, false}};
    for (const Case& c : cases) {
        // What another report left: a party, a category, terms.
        d.parties->txtAlias->setText(QStringLiteral("NERI"));
        // Box 2 is the carrier, the last of the record's five categories, hence the final 1 in
        // "10001".
        registry->cckCategoria[2]->setChecked(true);
        registry->txtModPag_ID->setText(QStringLiteral("2"));
        chooseArchive(c.report);
        EXPECT_EQ(d.TipoStampa(), QStringLiteral("anag"));
        EXPECT_EQ(d.parties->txtAlias->isReadOnly(), c.aliasLocked) << c.report;
        EXPECT_EQ(registry->txtModPag_ID->isReadOnly(), c.termsLocked) << c.report;
        EXPECT_EQ(registry->cbTipo->isEnabled(), c.typeEnabled) << c.report;
        const TypeStampaAnag r = registry->RiempiType();
        EXPECT_EQ(r.Modalita, c.report);
        EXPECT_EQ(flags({r.Cliente, r.Fornitore, r.Altro, r.Personale, r.Vettore}), QStringLiteral("10001"))
            << "the carrier ticked before stays beside the client";
        // No report may inherit the party typed before it: the id is 0 also where the party's box
        // is open.
        EXPECT_EQ(r.Ana_ID, 0);
        EXPECT_TRUE(r.ModPag_ID.isEmpty());
        // The list takes no party: no code is left in its locked box.
        EXPECT_EQ(r.Alias.isEmpty(), c.report == 4) << c.report;
        EXPECT_TRUE(registry->frTipoContatto->isVisibleTo(&d) && registry->frCategoriaAnag->isVisibleTo(&d));
        EXPECT_FALSE(d.parties->frVettore->isVisibleTo(&d));
    }

    // Terms apply to the card only: a pick while their box is locked is
    // dropped, and the terms of the card go when another report is chosen.
    static_cast<PickTaker&>(d).InserisciModPag(4);
    // Report 4 is still chosen from the loop's last case, so this pick met a locked box.
    EXPECT_TRUE(registry->txtModPag_ID->text().isEmpty());
    EXPECT_TRUE(registry->RiempiType().ModPag_ID.isEmpty());
    chooseArchive(3);
    static_cast<PickTaker&>(d).InserisciModPag(4);
    EXPECT_EQ(registry->txtModPag_ID->text(), QStringLiteral("4"));
    EXPECT_EQ(registry->txtModPag_Descrizione->text(), QStringLiteral("A 30 GG DATA FATTURA"));
    EXPECT_EQ(registry->RiempiType().ModPag_ID, QStringLiteral("4"));
    // The terms are picked under the card in each pass, so both reports have something to clear.
    for (const int other : {4, 5}) {
        chooseArchive(3);
        static_cast<PickTaker&>(d).InserisciModPag(4);
        chooseArchive(other);
        EXPECT_TRUE(registry->txtModPag_ID->isReadOnly() && registry->txtModPag_ID->text().isEmpty()) << other;
        EXPECT_TRUE(registry->txtModPag_Descrizione->text().isEmpty()) << other;
        EXPECT_TRUE(registry->RiempiType().ModPag_ID.isEmpty()) << other;
    }
    main.calls.clear();
    QTest::mouseDClick(registry->txtModPag_ID, Qt::LeftButton);
    registry->CmdCercaModPag->click();
    EXPECT_EQ(main.calls, QStringList(2, QStringLiteral("CaricaModalPag")));

    // One category always stays ticked; the record takes them in its order.
    chooseArchive(3);
    for (int i = 1; i < 5; ++i)
        registry->cckCategoria[std::size_t(i)]->setChecked(false);
    // A click would untick the only box left, so the page has to keep it ticked.
    registry->cckCategoria[0]->click();
    EXPECT_TRUE(registry->cckCategoria[0]->isChecked());
    // The box order differs from the record's: box 2 is Vettore, 3 Personale and 4 Altro.
    const char* const expected[5] = {"10000", "01000", "00001", "00010", "00100"};
    for (int box = 0; box < 5; ++box) {
        for (int i = 0; i < 5; ++i)
            registry->cckCategoria[std::size_t(i)]->setChecked(i == box);
        const TypeStampaAnag r = registry->RiempiType();
        EXPECT_EQ(flags({r.Cliente, r.Fornitore, r.Altro, r.Personale, r.Vettore}), QLatin1String(expected[box])) << box;
    }
    d.parties->txtAlias->setText(QStringLiteral("NERI"));
    EXPECT_EQ(registry->RiempiType().Ana_ID, party);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, PartyPresetChoosesTheReportThePartyAndItsCategories)
{
    frmStampe& d = *dialog;
    const long party = addParty(QStringLiteral("GIALLI"), QStringLiteral("Gialli"));
    d.setTipoStampa(QStringLiteral("anag"));
    PartyPrintPreset preset;
    preset.option = 5;
    preset.alias = QStringLiteral("GIALLI");
    // Indexed like the boxes, not like the record: entries 1 and 4 are Fornitore and Altro, which
    // the record shows as "01100".
    preset.categories = std::array<bool, 5>{false, true, false, false, true};
    d.presetParty(preset);
    TypeStampaAnag r = registry->RiempiType();
    EXPECT_EQ(r.Modalita, 5);
    EXPECT_EQ(r.Ana_ID, party);
    EXPECT_EQ(flags({r.Cliente, r.Fornitore, r.Altro, r.Personale, r.Vettore}), QStringLiteral("01100"));
    EXPECT_TRUE(registry->cbTipo->isEnabled());

    // A party of no category: the client stays ticked.
    preset.option = 3;
    preset.categories = std::array<bool, 5>{};
    d.presetParty(preset);
    r = registry->RiempiType();
    EXPECT_EQ(r.Modalita, 3);
    EXPECT_EQ(flags({r.Cliente, r.Fornitore, r.Altro, r.Personale, r.Vettore}), QStringLiteral("10000"));
}

// ---------------------------------------------------------------- archives and tables

TEST_F(PrintPagesTest, ArchiveOptionsShowTheirFamilyAndCriteria)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("arc"));
    EXPECT_EQ(choice->selected(), 0);
    // Frames of the archives and registry pages, of the party fields and of the dialog itself, as
    // the options share them. shown() keeps this order, so the expected names must be written in
    // it.
    const std::vector<QGroupBox*> frames{archives->frCategoriaArt, archives->frIva,          archives->frPrezzo,
                                         archives->frQtaFatt,      archives->frFatturato,    d.parties->frIntest,
                                         registry->frCategoriaAnag, registry->frModPag,      registry->frTipoContatto,
                                         d.frTipoDoc,              d.frPeriodo};
    // Lists the visible frames by object name, so a mismatch says which frame is missing or too
    // many.
    const auto shown = [&] {
        QStringList names;
        for (const QGroupBox* frame : frames)
            if (frame->isVisibleTo(&d))
                names << frame->objectName();
        return names.join(QLatin1Char(' '));
    };
    const QString articles = QStringLiteral("frCategoriaArt frIva frPrezzo");
    const QString turnover = QStringLiteral("frIva frQtaFatt frFatturato");
    const QString parties = QStringLiteral("frIntest frCategoriaAnag frModPag frTipoContatto");
    const QString none;
    // Options 3 to 5 share the registry's criteria; option 2 and those from 6 on have none, so the
    // frames of an earlier choice must be hidden again.
    const QString expected[ArchiveChoice::Count] = {articles, turnover, none, parties, parties, parties, none,
                                                    none,     none,     none, none,    none,    none};
    // Runs from the last option down because option 0 is chosen at the start: that way each pass,
    // the final one included, is a real change.
    for (int option = ArchiveChoice::Count - 1; option >= 0; --option) {
        chooseArchive(option);
        // The option decides the family too: 3 to 5 belong to "anag" and 8 to "tab", though the
        // page was opened as "arc".
        EXPECT_EQ(d.TipoStampa(), ArchiveChoice::familyOf(option)) << option;
        EXPECT_EQ(d.tipoStampaValue, option);
        EXPECT_EQ(shown(), expected[option]) << option;
        EXPECT_TRUE(choice->frTipoStampaArc->isVisibleTo(&d));
    }
    // The criteria stack under the options, 50 twips apart.
    chooseArchive(1);
    // QRect::bottom() is the last row inside the frame, so one is added to reach the first row
    // below it before the gap is measured.
    EXPECT_NEAR(archives->frIva->y(), choice->frTipoStampaArc->geometry().bottom() + 1 + widgets::twips(50), 1);
    EXPECT_NEAR(archives->frQtaFatt->y(), archives->frIva->geometry().bottom() + 1 + widgets::twips(50), 1);

    // A table option stays chosen when the page is shown again; a report
    // chosen on the page is printed also when another page's choice wrote
    // the kept value.
    chooseArchive(8);
    d.setTipoStampa(QStringLiteral("arc"));
    EXPECT_EQ(choice->selected(), 8);
    EXPECT_EQ(d.TipoStampa(), QStringLiteral("tab"));
    d.tipoStampaValue = 1;
    EXPECT_EQ(tables->RiempiType().Modalita, 8);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, ArchiveRecordHoldsOnlyTheCriteriaOfItsReport)
{
    frmStampe& d = *dialog;
    // The rates 22, 10 and NULL give two entries beside "**Tutti**": the article without a rate
    // adds none.
    runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA) VALUES "
                                    "('A1', 0, 'M', 'Viti', 1, 22), ('A2', 0, 'S', 'Posa', 30, 10), ('A3', 0, 'M', 'Chiodi', 2, NULL)"));
    d.setTipoStampa(QStringLiteral("arc"));
    chooseArchive(1);
    EXPECT_EQ(archives->cmbIva->count(), 3) << "\"**Tutti**\" and the rates of the articles";
    archives->cmbIva->setCurrentIndex(archives->cmbIva->findText(QStringLiteral("22")));
    // In the order of the record's turnover fields, so the boxes get 1 to 6 and the joined text
    // shows each value at its own place.
    const QList<QLineEdit*> turnover{archives->txtQtaFattDa, archives->txtQtaFattA, archives->txtFattNettoDa,
                                     archives->txtFattNettoA, archives->txtFattLordoDa, archives->txtFattLordoA};
    for (qsizetype i = 0; i < turnover.size(); ++i)
        turnover[i]->setText(QString::number(i + 1));
    // The price belongs to report 0. Typed while report 1 is chosen, it must not reach the record.
    archives->txtPrezzoDa->setText(QStringLiteral("5"));
    // Joins eleven parts with bars: the report, the two kinds, the rate, the price from and to,
    // then the six turnover bounds. Empty parts leave bars side by side, so "1|00|22|||1" begins a
    // record of report 1 with rate 22, no prices and a first quantity of 1.
    const auto text = [](const TypeStampaArc& r) {
        return QStringList{QString::number(r.Modalita), flags({r.Merce, r.Servizio}), r.Iva, r.PrezzoDa, r.PrezzoA,
                           r.QtaFattDa, r.QtaFattA, r.FattNettoDa, r.FattNettoA, r.FattLordoDa, r.FattLordoA}
            .join(QLatin1Char('|'));
    };
    EXPECT_EQ(text(archives->RiempiType()), QStringLiteral("1|00|22|||1|2|3|4|5|6"));
    chooseArchive(0);
    // "**Tutti**" becomes an empty rate in this record, unlike the account in the payments record,
    // which keeps the text.
    EXPECT_EQ(archives->cmbIva->currentText(), QStringLiteral("**Tutti**"));
    // With box 1 unticked only Merce is left, the "10" in the record. The price goes in as typed,
    // without the formatting a box does when it loses the focus.
    archives->cckCategoriaArt[1]->setChecked(false);
    archives->txtPrezzoA->setText(QStringLiteral("1.000,5"));
    EXPECT_EQ(text(archives->RiempiType()), QStringLiteral("0|10|||1.000,5||||||")) << "the price set-up emptied";
    chooseArchive(2);
    // Report 2 takes no criteria, so the kind and the price set for report 0 are left out.
    EXPECT_EQ(text(archives->RiempiType()), QStringLiteral("2|00|||||||||"));
    chooseArchive(1);
    EXPECT_EQ(text(archives->RiempiType()), QStringLiteral("1|00|||||||||")) << "the turnover set-up emptied";

    // The rate chosen stays chosen when the list is opened on new rates.
    archives->cmbIva->setCurrentIndex(archives->cmbIva->findText(QStringLiteral("22")));
    runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA) VALUES "
                                    "('A4', 0, 'M', 'Colla', 3, 4)"));
    // Opening the list reads the rates again: 22, 10 and now 4 make four entries with "**Tutti**".
    // The refill has to find the chosen rate again by its text, as a new rate may shift the
    // positions.
    archives->cmbIva->showPopup();
    archives->cmbIva->hidePopup();
    EXPECT_EQ(archives->cmbIva->count(), 4);
    EXPECT_EQ(archives->cmbIva->currentText(), QStringLiteral("22"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesTest, RangeBoxesTakeNumbersTheItalianWay)
{
    frmStampe& d = *dialog;
    d.setTipoStampa(QStringLiteral("arc"));
    QLineEdit* box = archives->txtPrezzoDa;
    struct Case {
        std::function<void()> typing;
        const char* shown;      // after leaving the box
    };
    // A dot before three digits groups thousands, so "1.000" is a thousand; before a single digit
    // it is the decimal mark, so "12ab.5" loses its letters and becomes 12,50. The keypad's dot
    // stands for the decimal comma. "1,2,3" is no number and stays as typed, and an empty box
    // stays empty instead of turning into 0,00.
    const Case cases[] = {
        {[&] { QTest::keyClicks(box, QStringLiteral("1234,5")); }, "1.234,50"},
        {[&] { QTest::keyClicks(box, QStringLiteral("12ab.5")); }, "12,50"},
        {[&] { QTest::keyClicks(box, QStringLiteral("1.000")); }, "1.000,00"},
        {[&] {
             QTest::keyClicks(box, QStringLiteral("7"));
             QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
             QTest::keyClicks(box, QStringLiteral("25"));
         },
         "7,25"},
        {[&] { QTest::keyClicks(box, QStringLiteral("-3")); }, "-3,00"},
        {[&] { QTest::keyClicks(box, QStringLiteral("1,2,3")); }, "1,2,3"},
        {[] {}, ""},
    };
    for (const Case& c : cases) {
        box->clear();
        c.typing();
        // Sent directly, as leaving the box would do. sendEvent returns only after the event was
        // handled, so the text can be read at once and the event may live on the stack.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
    }
}

// ---------------------------------------------------------------- the pages placed anew

TEST_F(PrintPagesTest, DocumentsPageTakesBackTheFramesOthersMoved)
{
    frmStampe& d = *dialog;
    // Each of these pages arranges the shared frames in its own way; going back to "doc" after
    // each one must restore the heights, the places and the lock.
    for (const char* family : {"cli", "pag", "anag"}) {
        d.setTipoStampa(QLatin1String(family));
        // The registry list locks the holder's code.
        if (d.TipoStampa() == QLatin1String("anag"))
            chooseArchive(4);
        d.setTipoStampa(QStringLiteral("doc"));
        EXPECT_FALSE(d.parties->txtAlias->isReadOnly()) << family;
        EXPECT_EQ(d.parties->frIntest->height(), widgets::twips(1020)) << family;
        // The clients page makes this frame 500 twips high, so the 930 has to be set again.
        EXPECT_EQ(d.frNumDoc->height(), widgets::twips(930)) << family;
        EXPECT_TRUE(d.parties->frVettore->isVisibleTo(&d) && d.txtFatt_Num->isVisibleTo(&d)) << family;
        EXPECT_TRUE(d.frTipoDocOpt->isVisibleTo(&d) && !d.frTipoDocCCk->isVisibleTo(&d)) << family;
        EXPECT_NEAR(d.parties->frIntest->y(), widgets::twips(5885), 2) << family;
    }
}

TEST_F(PrintPagesTest, FittingTheDialogToItsTextsKeepsThePagesStacked)
{
    frmStampe& d = *dialog;
    // The dialog is fitted each time it is shown: the holder's frame of a
    // page without the carrier must not grow over the frame below it.
    for (const char* family : {"cli", "pag", "anag"}) {
        d.setTipoStampa(QLatin1String(family));
        core::fitToTexts(&d);
        // 600 twips are enough for the party alone; the documents page needs 1020 because it shows
        // the carrier as well.
        EXPECT_EQ(d.parties->frIntest->height(), widgets::twips(600)) << family;
        EXPECT_FALSE(d.parties->frVettore->isVisibleTo(&d)) << family;
    }
    // The loop ends on the registry page, so its frames can be compared here without showing it
    // again.
    EXPECT_LT(d.parties->frIntest->geometry().bottom(), registry->frCategoriaAnag->y());
    d.setTipoStampa(QStringLiteral("pag"));
    core::fitToTexts(&d);
    EXPECT_LT(d.parties->frIntest->geometry().bottom(), payments->frPeriodoScad->y());
    d.setTipoStampa(QStringLiteral("doc"));
    core::fitToTexts(&d);
    EXPECT_TRUE(d.parties->frVettore->isVisibleTo(&d));
    // A lower bound only: fitting may enlarge this frame for its texts, but may not shrink it.
    EXPECT_GE(d.parties->frIntest->height(), widgets::twips(1020));
}

// ---------------------------------------------------------------- printing

class PrintPagesPdfTest : public PrintPagesTest {
protected:
    void SetUp() override
    {
        PrintPagesTest::SetUp();
        // The document and its instalment are dated in the current year, since
        // EachPagePrintsItsReport leaves the period at its default. The one argument fills %1 in
        // all places, the account's year and both dates.
        const int year = int(vb::Year(vb::Now()));
        runSql(database, QStringLiteral(R"(
INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE, ISCLIENTE) VALUES (1, 'ROSSI', 'Ferramenta Rossi', -1);
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, STATO_PAG, ANA_ID, ALIAS,
  RAGIONE_SOCIALE) VALUES (1, 'F', 1, '001', %1, '%1-01-15', 0, 122, 'N', 1, 'ROSSI', 'Ferramenta Rossi');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO) VALUES
  (1, 'E', '%1-02-15', 122, 'Rata', 0);
INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA) VALUES ('A1', 0, 'M', 'Viti zincate', 1, 22);
)")
                                   .arg(year));
    }

    // Prints from the page as it stands; the path printed, opened once.
    QString print()
    {
        // The counts before and after are compared, so the file of an earlier print cannot pass
        // for this one: a path means exactly one more file opened, an empty path none.
        const qsizetype opened = ui.opened().size();
        dialog->cmdStampa->click();
        const QString path = dialog->resultPath;
        EXPECT_EQ(ui.opened().size(), opened + (path.isEmpty() ? 0 : 1));
        if (!path.isEmpty() && !ui.opened().isEmpty()) {
            EXPECT_EQ(ui.opened().back().toLocalFile(), path);
        }
        return path;
    }
};

TEST_F(PrintPagesPdfTest, EachPagePrintsItsReport)
{
    frmStampe& d = *dialog;
    // choose shows the page first, which puts its fields back to their defaults, so no case
    // depends on the one before. printed is a text held in the database, so finding it in the PDF
    // shows that the rows reached the page.
    struct Case {
        const char* name;
        std::function<void()> choose;
        const char* printed;
    };
    const Case cases[] = {
        {"holders", [&] { d.setTipoStampa(QStringLiteral("cli")); }, "Ferramenta Rossi"},
        {"payments", [&] { d.setTipoStampa(QStringLiteral("pag")); }, "Ferramenta Rossi"},
        {"registry list", [&] { d.setTipoStampa(QStringLiteral("anag")); chooseArchive(4); }, "Ferramenta Rossi"},
        {"articles", [&] { d.setTipoStampa(QStringLiteral("arc")); chooseArchive(0); }, "Viti zincate"},
        {"payment means", [&] { d.setTipoStampa(QStringLiteral("arc")); chooseArchive(9); }, "BONIFICO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        const QString path = print();
        // Ends the test when nothing was printed, and shows the messages that say why, since the
        // checks below need a file.
        ASSERT_FALSE(path.isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(pdfcheck::passesQpdfCheck(path));
        EXPECT_TRUE(pdfcheck::pageText(path).contains(QLatin1String(c.printed)));
        QFile::remove(path);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintPagesPdfTest, RefusalsPrintNothingAndSayWhy)
{
    frmStampe& d = *dialog;
    struct Case {
        const char* name;
        std::function<void()> choose;
        const char* message;
    };
    // The cases run in order on one dialog. The second starts from the archives page left by the
    // first, whose bad price no longer matters because report 1 takes no price. In the last two
    // the fields are valid but nothing matches: the only instalment belongs to the current year,
    // not to 2001, and the only party is entered as a client while incoming documents are asked
    // for.
    const Case cases[] = {
        {"a price that is no number",
         [&] {
             d.setTipoStampa(QStringLiteral("arc"));
             archives->txtPrezzoDa->setText(QStringLiteral("1,2,3"));
         },
         "Il valore di \"Prezzo: da\" non è un numero valido."},
        {"a turnover that is no number",
         [&] {
             chooseArchive(1);
             archives->txtFattLordoA->setText(QStringLiteral("-"));
         },
         "Il valore di \"Lordo: a\" non è un numero valido."},
        // A bound with more decimals than its figures is refused as typed,
        // never rounded into another bound.
        {"a price with a part of a cent",
         [&] {
             d.setTipoStampa(QStringLiteral("arc"));
             chooseArchive(0);
             archives->txtPrezzoDa->setText(QStringLiteral("12,345"));
         },
         "Il valore di \"Prezzo: da\" può avere al massimo 2 decimali."},
        {"a payment means code that is no whole number",
         [&] {
             d.setTipoStampa(QStringLiteral("pag"));
             payments->txtMezPag_ID->setText(QStringLiteral("1,5"));
         },
         "Il valore di \"Mezzo di pagamento\" deve essere un numero intero."},
        {"payment terms that are no code",
         [&] {
             d.setTipoStampa(QStringLiteral("anag"));
             chooseArchive(3);
             registry->txtModPag_ID->setText(QStringLiteral("abc"));
         },
         "La modalità di pagamento scelta non è valida."},
        {"no instalment in the period",
         [&] {
             d.setTipoStampa(QStringLiteral("pag"));
             d.dtpDal->setValue(vb::Variant(vb::DateSerial(2001, 1, 1)));
             d.dtpAl->setValue(vb::Variant(vb::DateSerial(2001, 1, 1)));
         },
         "Nessuna scadenza trovata."},
        {"no holder of that kind",
         [&] {
             d.setTipoStampa(QStringLiteral("cli"));
             d.optMov[1]->setChecked(true);
         },
         "Nessun intestatario trovato."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        // Messages pile up over the cases, so only those after this mark belong to the current
        // one.
        const qsizetype shown = messages().size();
        // Queued before the print, as the refusal waits for its answer; exactly one message is
        // expected.
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(print().isEmpty());
        EXPECT_EQ(messages().mid(shown), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_TRUE(ui.opened().isEmpty());
}

} // namespace
