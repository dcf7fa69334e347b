// The payment filter window driven through its controls: the "Tutti" boxes
// locking their rows, the checks that mend what is typed, the kept filter
// after "Applica", "Chiudi" and the close box, the party and the means
// following what is typed or picked, the words that describe the controls as
// they stand, the main window's preset, and the criteria it hands over for the
// print dialog.

#include "paymentsdata.h"

#include "payments/frmPagFiltro.h"
#include "platform/ado/recordset.h"
#include "platform/widgets/datepicker.h"
#include "support/pickerkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <ostream>

// Drives the payment filter through its controls and compares the outcome in four forms: the state
// of the widgets, the Italian description, the instalments its query selects and the criteria
// structure. The fixture stores one outgoing invoice with two instalments and one incoming invoice
// with a single one, so a wrong condition shows up as a missing or extra due date. Applying stores
// the controls as the kept filter, and bringing the window to the front again loads them back from
// it. This printer sits outside the unnamed namespace because GoogleTest finds it by
// argument-dependent lookup in QString's own namespace.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

vb::Date giorno(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

// Holds the filter inside an MDI area, together with data that tells its conditions apart.
// Outgoing invoice 1 of November 2023 belongs to ROSSI and falls due on 10/12/2023 and 10/04/2024;
// incoming invoice 7 of January 2024 falls due on 20/02/2024.
class FilterWindowTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2024)"));
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2023)"));
        runSql(database, QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE) VALUES ('ROSSI', 'Rossi & Figli')"));
        rossi = programRows(QStringLiteral("SELECT ANA_ID FROM ANAGRAFICA WHERE ALIAS='ROSSI'")).value(0).toLong();
        documento(true, 1, QStringLiteral("F"), 1, QStringLiteral("2023-11-10"), 300);
        // Without a WHERE this gives the party to every row FATTURE holds at this point.
        runSql(database, QStringLiteral("UPDATE FATTURE SET ANA_ID=%1").arg(rossi));
        documento(false, 1, QStringLiteral("F"), 7, QStringLiteral("2024-01-20"), 200);
        rata(1, QStringLiteral("E"), QStringLiteral("2023-12-10"), 100, QStringLiteral("Rata"));
        rata(1, QStringLiteral("E"), QStringLiteral("2024-04-10"), 200, QStringLiteral("Rata"));
        rata(1, QStringLiteral("U"), QStringLiteral("2024-02-20"), 200, QStringLiteral("Rata"));
        filtro = child(new frmPagFiltro);
        // Taken while the filter is still the active child; once another window is opened,
        // activeSubWindow() would return that one.
        frame = area->activeSubWindow();
    }

    // Another window comes in front, then the filter again, as when the
    // user opens it from the menu.
    void riapri()
    {
        QWidget* other = plainChild(QStringLiteral("frmAltro"));
        frame->show();
        area->setActiveSubWindow(frame);
        // The parent is the subwindow wrapped around the plain child; deleting it removes both, so
        // repeated calls leave no windows behind.
        delete other->parentWidget();
        ASSERT_EQ(activeChild(), filtro);
    }

    static QString testo(const QDateTimeEdit* edit) { return edit->text(); }
    static vb::Date data(const widgets::DatePicker* picker) { return vb::DateValue(picker->value().toDate()); }
    static void imposta(widgets::DatePicker* picker, vb::Date date) { picker->setValue(vb::Variant(date)); }

    // The due dates of the instalments the filter's SELECT selects.
    QStringList scadenze()
    {
        ado::Recordset rs = core::queryBound(filtro->CreaQueryFiltro());
        QStringList found;
        for (; !rs.eof(); rs.moveNext())
            found << vb::dateText(rs.fields(QStringLiteral("DATA_SCAD")).value().toDate());
        // Sorts the dates as text, day first, so "10/04/2024" comes before "10/12/2023". Expected
        // lists must be written in that order, not by calendar.
        found.sort();
        return found;
    }

    frmPagFiltro* filtro = nullptr;
    // The subwindow around filtro. Apply and close hide this one, so visibility is checked here.
    QMdiSubWindow* frame = nullptr;
    long rossi = 0;
};

TEST_F(FilterWindowTest, TheAllBoxesLockTheirRowsAndTheChecksMendWhatIsTyped)
{
    // Rows lock their inputs in two ways: some are disabled, while a text box may stay enabled and
    // just turn read-only. Either counts as locked.
    const auto locked = [](QWidget* control) {
        auto* text = qobject_cast<QLineEdit*>(control);
        return !control->isEnabled() || (text && text->isReadOnly());
    };
    // Each box with every input of its row.
    const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> boxes = {
        {filtro->cckTuttiClienti, {filtro->txtAlias, filtro->CmdCercaAnag}},
        {filtro->cckTuttiContoDoc, {filtro->cmbConto_ID}},
        {filtro->cckTuttiNumDoc, {filtro->txtFatt_Num}},
        {filtro->cckTuttiDataDoc, {filtro->cmbSetDataDoc, filtro->dtpDataDocDal, filtro->dtpDataDocAl}},
        {filtro->cckTuttiDataScad, {filtro->cmbSetDataScad, filtro->dtpDataScadDal, filtro->dtpDataScadAl}},
        {filtro->cckTuttiDataPag, {filtro->cmbSetDataPag, filtro->dtpDataPagDal, filtro->dtpDataPagAl}},
        {filtro->cckTuttiMezPag, {filtro->txtMezPagID, filtro->CmdCercaMezPag}},
    };
    for (const auto& [box, inputs] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isChecked()) << "the reset ticks every box";
        for (QWidget* input : inputs)
            EXPECT_TRUE(locked(input)) << input->objectName().toStdString();
        // Every box is left unticked after its turn, so the rest of the test works on open rows.
        box->click();
        for (QWidget* input : inputs)
            EXPECT_FALSE(locked(input)) << input->objectName().toStdString();
    }

    // A period kind shows its part of the row's dates.
    filtro->cmbSetDataScad->setCurrentText(QStringLiteral("Per Mese"));
    EXPECT_EQ(filtro->dtpDataScadDal->customFormat(), QStringLiteral("MM/yyyy"));
    EXPECT_EQ(filtro->dtpDataScadAl->customFormat(), QStringLiteral("MM/yyyy"));
    filtro->cmbSetDataScad->setCurrentText(QStringLiteral("Per Anno"));
    EXPECT_EQ(filtro->dtpDataScadAl->customFormat(), QStringLiteral("yyyy"));

    // An "al" date before its "dal" date takes the "dal" date when the
    // user leaves the row's picker.
    imposta(filtro->dtpDataPagDal, giorno(2024, 5, 10));
    imposta(filtro->dtpDataPagAl, giorno(2024, 5, 2));
    // The event goes straight to the picker's inner edit, so the correction does not depend on the
    // test window having the real keyboard focus. sendEvent returns once it is handled, and the
    // result can be checked at once: 2 May precedes 10 May and becomes 10 May.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(filtro->dtpDataPagAl->edit(), &leave);
    EXPECT_EQ(data(filtro->dtpDataPagAl), giorno(2024, 5, 10));

    // Emptying the number ticks its box again.
    filtro->txtFatt_Num->setText(QStringLiteral("12"));
    // Unticked after the text is set, so the tick found below can only come from emptying the box.
    filtro->cckTuttiNumDoc->setChecked(false);
    filtro->txtFatt_Num->clear();
    EXPECT_TRUE(filtro->cckTuttiNumDoc->isChecked());

    // Applying with no account ticks the account's box.
    filtro->cckTuttiContoDoc->setChecked(false);
    filtro->cmbConto_ID->setCurrentIndex(-1);
    filtro->CmdOk->click();
    EXPECT_TRUE(filtro->cckTuttiContoDoc->isChecked());
    // The stored filter has the tick as well, which shows that the correction is made before the
    // controls are saved.
    EXPECT_TRUE(filtro->FiltroSalvato().tuttiConti);
}

TEST_F(FilterWindowTest, ApplyKeepsTheFilterAndCloseBringsItBack)
{
    filtro->optMovimento[1]->click();
    filtro->optTipoDoc[0]->click();
    filtro->cckTuttiDataScad->click();
    filtro->cmbSetDataScad->setCurrentText(QStringLiteral("Per Mese"));
    imposta(filtro->dtpDataScadDal, giorno(2023, 11, 30));
    imposta(filtro->dtpDataScadAl, giorno(2024, 2, 1));
    // ZZ9 is not among the accounts the fixture creates, so it can only be entered as free text.
    // Moving the incoming invoice to it keeps that invoice within reach of the filter's query.
    runSql(database, QStringLiteral("UPDATE DOC_ENTRATA SET CONTO_ID='ZZ9'"));
    filtro->cmbConto_ID->setEditText(QStringLiteral("ZZ9"));
    filtro->cckTuttiContoDoc->click();
    filtro->optStatoPag[5]->click();

    filtro->CmdOk->click();
    EXPECT_FALSE(frame->isVisible()) << "Applica hides the filter";
    // ASSERT rather than EXPECT, because last() on an empty list is undefined behaviour in Qt.
    ASSERT_FALSE(main->calls.isEmpty());
    EXPECT_EQ(main->calls.last(), QStringLiteral("CaricaPagamenti ") + filtro->CreaStringaFiltro());

    const auto expectApplied = [this] {
        EXPECT_TRUE(filtro->optMovimento[1]->isChecked());
        EXPECT_TRUE(filtro->optTipoDoc[0]->isChecked());
        EXPECT_FALSE(filtro->cckTuttiDataScad->isChecked());
        EXPECT_EQ(filtro->cmbSetDataScad->currentText(), QStringLiteral("Per Mese"));
        EXPECT_EQ(data(filtro->dtpDataScadDal), giorno(2023, 11, 30));
        EXPECT_EQ(data(filtro->dtpDataScadAl), giorno(2024, 2, 1));
        EXPECT_EQ(filtro->cmbConto_ID->currentText(), QStringLiteral("ZZ9")) << "a typed account comes back as typed";
        EXPECT_TRUE(filtro->optStatoPag[5]->isChecked());
        // The number's box was left ticked and its text empty, so this 0 comes from saving and
        // loading, not from the user.
        EXPECT_EQ(filtro->txtFatt_Num->text(), QStringLiteral("0")) << "an empty number is kept as 0";
    };
    riapri();
    expectApplied();
    // From November to February, across the year end: the incoming
    // invoice's instalment due in February, not yet paid.
    EXPECT_EQ(scadenze(), QStringList{QStringLiteral("20/02/2024")});

    // Changes left with "Chiudi", then with the close box, are not kept.
    const int calls = int(main->calls.size());
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Chiudi");
        // Each pass starts from the applied state, which the end of the previous one has restored.
        // That matters for the due date box, since click() toggles it: it is unticked here and
        // becomes ticked.
        filtro->optMovimento[0]->click();
        filtro->cckTuttiDataScad->click();
        imposta(filtro->dtpDataScadDal, giorno(2020, 1, 1));
        filtro->optStatoPag[0]->click();
        // A QPointer turns null when its object is deleted, so the test stops here instead of
        // using a dangling filtro if closing destroyed the window.
        QPointer<frmPagFiltro> kept(filtro);
        if (closeBox)
            frame->close();
        else
            filtro->CmdAnnulla->click();
        ASSERT_TRUE(kept) << "the filter only hides";
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(filtro->Text1->text(), QStringLiteral("annulla"));
        riapri();
        expectApplied();
    }
    EXPECT_EQ(main->calls.size(), calls) << "closing opens no list";
}

TEST_F(FilterWindowTest, PartyAndMeansFollowWhatIsTypedOrPicked)
{
    // A code typed finds its party; emptied, no party.
    filtro->cckTuttiClienti->click();
    filtro->txtAlias->setText(QStringLiteral("ROSSI"));
    EXPECT_EQ(filtro->txtAna_ID->text(), QString::number(rossi));
    // The stored name has a single ampersand and the box shows it doubled. Only the beginning is
    // compared, leaving room for more text after the name.
    EXPECT_TRUE(filtro->txtCliente->toPlainText().startsWith(QStringLiteral("Rossi && Figli")))
        << filtro->txtCliente->toPlainText().toStdString();
    filtro->txtAlias->setText(QStringLiteral("NESSUNO"));
    EXPECT_EQ(filtro->txtAna_ID->text(), QStringLiteral("0")) << "an unknown code tests the code alone";
    EXPECT_EQ(filtro->txtAlias->text(), QStringLiteral("NESSUNO"));
    filtro->txtAlias->clear();
    EXPECT_EQ(filtro->txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_TRUE(filtro->txtCliente->toPlainText().trimmed().isEmpty());

    // A party picked while "Tutti" is ticked is taken and unticks it.
    filtro->cckTuttiClienti->click();
    filtro->InserisciAnag(rossi);
    EXPECT_FALSE(filtro->cckTuttiClienti->isChecked());
    EXPECT_EQ(filtro->txtAlias->text(), QStringLiteral("ROSSI"));

    // A means picked while its "Tutti" is ticked is not; unticked, it is.
    filtro->InserisciMezPag(2);
    EXPECT_TRUE(filtro->txtMezPagID->text().isEmpty());
    filtro->cckTuttiMezPag->click();
    filtro->InserisciMezPag(2);
    EXPECT_EQ(filtro->txtMezPag->toPlainText(), QStringLiteral("CONTANTI"));
    filtro->txtMezPagID->setText(QStringLiteral("99"));
    EXPECT_TRUE(filtro->txtMezPag->toPlainText().isEmpty()) << "an id of no means empties the description";
    // The link between id and description works in both directions: above, an id filled or emptied
    // the description, and here a description sets the id.
    filtro->txtMezPag->setPlainText(QStringLiteral("BONIFICO"));
    EXPECT_EQ(filtro->txtMezPagID->text(), QStringLiteral("4")) << "a kept description finds its id";

    // Enter and a double click open the lists, as the buttons do.
    main->calls.clear();
    QTest::keyClick(filtro->txtAlias, Qt::Key_Return);
    QTest::mouseDClick(filtro->txtMezPagID, Qt::LeftButton);
    filtro->CmdCercaAnag->click();
    filtro->CmdCercaMezPag->click();
    EXPECT_EQ(main->calls, (QStringList{QStringLiteral("CaricaAnag"), QStringLiteral("CaricaMezPag"),
                                        QStringLiteral("CaricaAnag"), QStringLiteral("CaricaMezPag")}));
}

TEST_F(FilterWindowTest, TheWordsDescribeTheControlsAsTheyStand)
{
    struct Case {
        const char* name;
        std::function<void(frmPagFiltro&)> choose;
        const char* expected;
    };
    const Case cases[] = {
        {"the reset filter", [](frmPagFiltro&) {}, "ENTRATE\r\n> Fatture e Ricevute fiscali"},
        {"a number speaks of type, account, number and document date only",
         [](frmPagFiltro& f) {
             f.optMovimento[1]->click();
             f.cckTuttiContoDoc->click();
             f.cmbConto_ID->setCurrentText(QStringLiteral("001"));
             f.cckTuttiNumDoc->click();
             f.txtFatt_Num->setText(QStringLiteral("12"));
             // The row keeps the period kind set by the reset, which is by year: 1 March 2010 and
             // 1 January 2011 are described as "dal 2010 al 2011".
             f.cckTuttiDataDoc->click();
             imposta(f.dtpDataDocDal, giorno(2010, 3, 1));
             imposta(f.dtpDataDocAl, giorno(2011, 1, 1));
             // Party and state are changed as well, but must not appear in the expected words,
             // because a number is given.
             f.cckTuttiClienti->click();
             f.optStatoPag[2]->click();
         },
         "USCITE\r\n> Fatture e Ricevute fiscali\r\n> Conto: 001\r\n> Numero: 12\r\n> Anno: dal 2010 al 2011"},
        {"party code, months, means and state",
         [](frmPagFiltro& f) {
             f.optTipoDoc[1]->click();
             f.cckTuttiClienti->click();
             f.txtAlias->setText(QStringLiteral("ROSSI"));
             f.cckTuttiDataScad->click();
             f.cmbSetDataScad->setCurrentText(QStringLiteral("Per Mese"));
             // By month the day is dropped and the month is not padded, so 9 March 2011 reads
             // "3/2011". By date, in the last case, the same day reads "09/03/2011".
             imposta(f.dtpDataScadDal, giorno(2011, 3, 9));
             imposta(f.dtpDataScadAl, giorno(2011, 5, 2));
             f.cckTuttiMezPag->click();
             f.txtMezPagID->setText(QStringLiteral("2"));
             f.optStatoPag[7]->click();
         },
         "ENTRATE\r\n> Ricevute fiscali\r\n> Cliente: ROSSI\r\n> Scadenza: Periodo dal 3/2011 al 5/2011\r\n> Mezzo di "
         "pagamento: 2 - CONTANTI\r\n> Stato del pagamento: Solo documenti non saldati"},
        {"no party, no means, days paid",
         [](frmPagFiltro& f) {
             f.optTipoDoc[0]->click();
             // Unticked with no code typed, the row does not drop out of the words: it reads
             // "[Nessuno]". The means of payment at the end of this case behaves the same way.
             f.cckTuttiClienti->click();
             f.cckTuttiDataPag->click();
             f.cmbSetDataPag->setCurrentText(QStringLiteral("Per Data"));
             imposta(f.dtpDataPagDal, giorno(2011, 3, 9));
             imposta(f.dtpDataPagAl, giorno(2011, 5, 2));
             f.cckTuttiMezPag->click();
         },
         "ENTRATE\r\n> Fatture\r\n> Cliente: [Nessuno]\r\n> Pagamento: Data dal 09/03/2011 al 02/05/2011\r\n> Mezzo "
         "di pagamento: [Nessuno]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has to start from the reset, because click() toggles: a box left unticked by
        // the case before would be ticked by the next one.
        filtro->CancellaImpostazioni();
        filtro->RipristinaImpostazioni();
        c.choose(*filtro);
        EXPECT_EQ(filtro->CreaStringaLabel(), QString::fromUtf8(c.expected));
    }
}

TEST_F(FilterWindowTest, ThePresetOfTheMainWindowNarrowsTheListAndIsKept)
{
    struct Case {
        const char* name;
        FilterDialog::PresetPagamenti preset;
        const char* words;
        QStringList due;
    };
    // Fields left unset in a preset keep their defaults, so each one below states only what it
    // narrows. This local name also hides the fixture's documento() for the rest of the test.
    FilterDialog::PresetPagamenti documento;
    documento.movimento = 1;
    documento.tipoDoc = 0;
    documento.dataDoc = FilterDialog::RigaDataPreset{false, QStringLiteral("Per Data"), giorno(2024, 1, 20),
                                                     giorno(2024, 1, 20)};
    documento.conto = QStringLiteral("001");
    documento.numero = QStringLiteral("7");
    FilterDialog::PresetPagamenti scadenzario;
    // The leading true leaves the document date open, and the dates beside it must not narrow
    // anything: the instalment expected here belongs to an invoice of November 2023, outside the
    // 2024 given.
    scadenzario.dataDoc = FilterDialog::RigaDataPreset{true, QStringLiteral("Per Anno"), giorno(2024, 1, 1),
                                                       giorno(2024, 12, 31)};
    // March to April 2024 keeps the instalment of 10/04/2024 and leaves out the one of 10/12/2023
    // from the same invoice.
    scadenzario.dataScad = FilterDialog::RigaDataPreset{false, QStringLiteral("Per Mese"), giorno(2024, 3, 1),
                                                        giorno(2024, 4, 30)};
    scadenzario.statoPag = 5;
    FilterDialog::PresetPagamenti cliente;
    cliente.anaId = rossi;
    const Case cases[] = {
        {"the payments of one incoming document", documento,
         "USCITE\r\n> Fatture\r\n> Conto: 001\r\n> Numero: 7\r\n> Data: dal 20/01/2024 al 20/01/2024",
         {"20/02/2024"}},
        {"the schedule", scadenzario,
         "ENTRATE\r\n> Fatture e Ricevute fiscali\r\n> Scadenza: Periodo dal 3/2024 al 4/2024\r\n> Stato del "
         "pagamento: Solo scadenze da versare",
         {"10/04/2024"}},
        {"one party's payments", cliente, "ENTRATE\r\n> Fatture e Ricevute fiscali\r\n> Cliente: ROSSI",
         {"10/04/2024", "10/12/2023"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filtro->CancellaImpostazioni();
        filtro->RipristinaImpostazioni();
        filtro->preimpostaPagamenti(c.preset);
        // The preset alone only sets the controls. Saving makes it the kept filter; otherwise the
        // reopening below would load the earlier settings over it.
        filtro->SalvaImpostazioni();
        EXPECT_EQ(filtro->CreaStringaLabel(), QString::fromUtf8(c.words));
        EXPECT_EQ(scadenze(), c.due);
        // The preset is the kept filter: the window shows it when opened.
        const QString words = filtro->CreaStringaLabel();
        frame->hide();
        riapri();
        EXPECT_EQ(filtro->CreaStringaLabel(), words);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FilterWindowTest, TheCriteriaForThePrintDialogAreTheControlsAsTheyStand)
{
    // A row whose "Tutte" box is ticked lets every date through, whatever
    // its boxes show.
    imposta(filtro->dtpDataScadDal, giorno(2024, 3, 1));
    imposta(filtro->dtpDataScadAl, giorno(2024, 4, 30));
    filtro->cmbSetDataScad->setCurrentText(QStringLiteral("Per Mese"));
    FilterDialog::CriteriPagamenti c = filtro->criteriPagamenti();
    EXPECT_EQ(c.movimento, 0);
    EXPECT_EQ(c.tipoDoc, 2);
    EXPECT_EQ(c.statoPag, 0);
    EXPECT_TRUE(c.tuttiClienti && c.tuttiConti && c.tuttiNumeri && c.tuttiMezzi);
    EXPECT_TRUE(c.dataScad.tutte);
    EXPECT_EQ(c.dataScad.tipo, 1);
    // With the box ticked, the March and April dates set above are replaced by the picker's own
    // limits, while the period kind is still reported as chosen. The two comparisons that follow
    // make sure those limits are wide enough to let ordinary dates through.
    EXPECT_EQ(c.dataScad.dal, filtro->dtpDataScadDal->minDate());
    EXPECT_EQ(c.dataScad.al, filtro->dtpDataScadAl->maxDate());
    EXPECT_LT(c.dataScad.dal, giorno(1901, 1, 1));
    EXPECT_GT(c.dataScad.al, giorno(2100, 1, 1));

    filtro->optMovimento[1]->click();
    filtro->optTipoDoc[1]->click();
    filtro->cckTuttiClienti->click();
    filtro->txtAlias->setText(QStringLiteral("ROSSI"));
    filtro->cckTuttiContoDoc->click();
    // Quotes and dashes here, and the slash, underscore and percent sign in the number below, mean
    // something in SQL or in a LIKE pattern. The criteria must return them exactly as typed,
    // neither escaped nor cut.
    filtro->cmbConto_ID->setEditText(QStringLiteral("x\"' --"));
    filtro->cckTuttiNumDoc->click();
    filtro->txtFatt_Num->setText(QStringLiteral("3/b_%"));
    filtro->cckTuttiDataPag->click();
    filtro->cmbSetDataPag->setCurrentText(QStringLiteral("Per Data"));
    imposta(filtro->dtpDataPagDal, giorno(2024, 3, 4));
    imposta(filtro->dtpDataPagAl, giorno(2024, 3, 10));
    filtro->cckTuttiMezPag->click();
    filtro->txtMezPagID->setText(QStringLiteral("2"));
    filtro->optStatoPag[5]->click();
    c = filtro->criteriPagamenti();
    EXPECT_EQ(c.movimento, 1);
    EXPECT_EQ(c.tipoDoc, 1);
    EXPECT_FALSE(c.tuttiClienti);
    EXPECT_EQ(c.anaId, QString::number(rossi));
    EXPECT_FALSE(c.tuttiConti);
    EXPECT_EQ(c.conto, QStringLiteral("x\"' --"));
    EXPECT_FALSE(c.tuttiNumeri);
    EXPECT_EQ(c.numero, QStringLiteral("3/b_%"));
    EXPECT_FALSE(c.dataPag.tutte);
    EXPECT_EQ(c.dataPag.tipo, 2);
    // The two dates are joined without a separator: 04/03/2024 followed by 10/03/2024.
    EXPECT_EQ(vb::dateText(c.dataPag.dal) + vb::dateText(c.dataPag.al), QStringLiteral("04/03/202410/03/2024"));
    EXPECT_FALSE(c.tuttiMezzi);
    EXPECT_EQ(c.mezPagId, QStringLiteral("2"));
    EXPECT_EQ(c.statoPag, 5);
    // The other rows stay as the reset left them.
    EXPECT_TRUE(c.dataDoc.tutte);
    EXPECT_TRUE(c.dataScad.tutte);
}

} // namespace

// Dates typed into the filter's pickers with the keyboard are taken, in the
// row's period kind, and the rule of the "al" date holds when Tab leaves it.
TEST_F(FilterWindowTest, DatesTypedWithTheKeyboardAreTaken)
{
    filtro->cckTuttiDataPag->click();
    typeIntoPicker(filtro->dtpDataPagDal, "10/5/2024");
    // Day first with a two-digit year, this is 2 May 2024. The Tab moves the focus out of the
    // picker, which triggers the correction to 10 May.
    typeIntoPicker(filtro->dtpDataPagAl, "2/5/24<Tab>");
    EXPECT_EQ(data(filtro->dtpDataPagDal), giorno(2024, 5, 10));
    EXPECT_EQ(data(filtro->dtpDataPagAl), giorno(2024, 5, 10)) << "an al before its dal takes the dal";
    // Ticked again so that the payment date row no longer narrows the query run at the end.
    filtro->cckTuttiDataPag->click();

    filtro->cckTuttiDataScad->click();
    filtro->cmbSetDataScad->setCurrentText(QStringLiteral("Per Mese"));
    // Digits without separators are read as day, month and year, 01/12/23, even though the box
    // shows only month and year: the result is 12/2023.
    typeIntoPicker(filtro->dtpDataScadDal, "011223");
    typeIntoPicker(filtro->dtpDataScadAl, "3/2024");
    EXPECT_EQ(testo(filtro->dtpDataScadDal->edit()), QStringLiteral("12/2023"));
    EXPECT_EQ(testo(filtro->dtpDataScadAl->edit()), QStringLiteral("03/2024"));
    // December 2023 to March 2024 also covers the incoming instalment of 20/02/2024, but the
    // filter still stands on outgoing documents as the reset left it. The April instalment falls
    // after the range.
    EXPECT_EQ(scadenze(), QStringList{QStringLiteral("10/12/2023")});
}
