// The VAT summary: the documents of a month and the twelve months of a year
// on a database with outgoing and incoming invoices and credit notes of
// several rates, non-deductible VAT, a trashed invoice and documents that
// never count, against figures worked out by hand; the window's views,
// filters, totals boxes, navigation and print options.

#include "incomingfixture.h"

#include "core/mainwindowapi.h"
#include "core/windowidentity.h"
#include "core/vatsummary.h"
#include "incoming/frmRiepilogoIVA.h"
#include "platform/widgets/flexgrid.h"
#include "reports/printoptions.h"
#include "support/figurecheck.h"
#include "support/pdfcheck.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace vat = core::vatsummary;

class VatSummaryTest : public IncomingTest {
protected:
    static long outgoing(const char* tipo, const char* date, double imponibile, double iva, bool trashed = false,
                         const char* conto = "001", long numero = 1)
    {
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                               "IMPONIBILE_IVA, IMP_IVA, TOT_FATT) VALUES ('%1', %2, '%3', %4, '%5', %6, %7, %8, %9)")
                    .arg(QString::fromLatin1(tipo))
                    .arg(numero)
                    .arg(QString::fromLatin1(conto))
                    .arg(QString::fromLatin1(date).left(4))
                    .arg(QString::fromLatin1(date))
                    .arg(trashed ? -1 : 0)
                    .arg(imponibile, 0, 'f', 2)
                    .arg(iva, 0, 'f', 2)
                    .arg(imponibile + iva, 0, 'f', 2));
        return lastId(QStringLiteral("FATTURE"), QStringLiteral("FATT_ID"));
    }

    // An incoming document: IMPONIBILE_IVA and IMP_IVA hold the
    // non-deductible parts too.
    static long incoming(const char* tipo, const char* date, double imponibile, double iva, double ivaNonDetr = 0,
                         const char* conto = "001", const char* numero = "A1")
    {
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, IMPONIBILE_IVA, "
                               "IMP_IVA, IVA_NON_DETR, TOT_FATT) VALUES ('%1', '%2', '%3', %4, '%5', %6, %7, %8, %9)")
                    .arg(QString::fromLatin1(tipo), QString::fromLatin1(numero), QString::fromLatin1(conto))
                    .arg(QString::fromLatin1(date).left(4))
                    .arg(QString::fromLatin1(date))
                    .arg(imponibile, 0, 'f', 2)
                    .arg(iva, 0, 'f', 2)
                    .arg(ivaNonDetr, 0, 'f', 2)
                    .arg(imponibile + iva, 0, 'f', 2));
        return lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    }

    // March 2011: an outgoing invoice at 20% and one at 10%, an incoming
    // invoice with 10,00 of non-deductible VAT, an outgoing and an incoming
    // credit note, and what never counts.
    void makeMarch()
    {
        outgoing("F", "2011-03-01", 1000, 200, false, "001", 1);
        outgoing("F", "2011-03-31", 100, 10, false, "002", 2);
        incoming("F", "2011-03-10", 500, 110, 10);
        outgoing("N", "2011-03-15", 50, 10, false, "001", 3);
        incoming("N", "2011-03-20", 20, 4);
        outgoing("F", "2011-03-16", 999, 99, true, "001", 4);   // in the recycle bin
        outgoing("R", "2011-03-17", 999, 99);                   // a receipt
        incoming("B", "2011-03-18", 999, 99);                   // a transport document
        outgoing("F", "2011-04-01", 999, 99, false, "001", 5);  // next month
    }

    static vat::Filter march(bool uscite = true, bool entrate = true, const char* conto = "")
    {
        vat::Filter f;
        f.uscite = uscite;
        f.entrate = entrate;
        f.conto = QString::fromLatin1(conto);
        f.year = 2011;
        f.month = 3;
        return f;
    }

    static QString cents(vb::Currency value) { return QString::number(value.toDouble(), 'f', 2); }
};

TEST_F(VatSummaryTest, AMonthListsItsInvoicesAndCreditNotesWithSignedTotals)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2011)"));
    makeMarch();
    struct Case {
        const char* name;
        vat::Filter filter;
        QStringList rows;   // MOV TIPO CONTO NUMERO: TAXABLE VAT
        const char* imponibile;
        const char* iva;
    };
    const Case cases[] = {
        {"both directions", march(),
         {"U F 001 1: 1000.00 200.00", "E F 001 A1: 500.00 100.00", "U N 001 3: 50.00 10.00", "E N 001 A1: 20.00 4.00",
          "U F 002 2: 100.00 10.00"},
         "570.00", "104.00"},
        {"outgoing only", march(true, false),
         {"U F 001 1: 1000.00 200.00", "U N 001 3: 50.00 10.00", "U F 002 2: 100.00 10.00"}, "1050.00", "200.00"},
        {"incoming only", march(false, true), {"E F 001 A1: 500.00 100.00", "E N 001 A1: 20.00 4.00"}, "-480.00",
         "-96.00"},
        {"one account", march(true, true, "002"), {"U F 002 2: 100.00 10.00"}, "100.00", "10.00"},
    };
    for (const Case& c : cases) {
        const std::vector<vat::MonthRow> rows = vat::monthRows(c.filter);
        QStringList shown;
        for (const vat::MonthRow& row : rows)
            shown << QStringLiteral("%1 %2 %3 %4: %5 %6")
                         .arg(row.mov, row.tipo, row.conto, row.numero, cents(row.imponibile), cents(row.iva));
        EXPECT_EQ(shown, c.rows) << c.name;
        const vat::MonthTotals totals = vat::monthTotals(rows);
        EXPECT_EQ(cents(totals.imponibile), QString::fromLatin1(c.imponibile)) << c.name;
        EXPECT_EQ(cents(totals.iva), QString::fromLatin1(c.iva)) << c.name;
    }
}

// Amounts stored with more decimals (an imported database): each figure of
// a month row is the stored amount to the cent, half up, and the parts
// follow from those figures as a calculator takes them: the non-taxable
// part is the total less the taxable amount less the VAT as shown, and an
// incoming document's deductible VAT its VAT less the non-deductible part.
TEST_F(VatSummaryTest, AMonthRowsPartsFollowFromItsFiguresToTheCent)
{
    // In thousandths: total 10,004, taxable 5,005, VAT 0,000 -> 10,00 - 5,01 - 0,00.
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, IMPONIBILE_IVA, "
                           "IMP_IVA, TOT_FATT) VALUES ('F', 1, '001', 2011, '2011-03-01', 0, 5.005, 0, 10.004)"));
    // VAT 2,665 of which 0,004 not deductible -> 2,67 - 0,00 deductible.
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, IMPONIBILE_IVA, IMP_IVA, "
                           "IVA_NON_DETR, TOT_FATT) VALUES ('F', 'A1', '001', 2011, '2011-03-02', 12.11, 2.665, 0.004, "
                           "14.775)"));
    const auto half = [](long long mills) { return (mills + 5) / 10; };
    const std::vector<vat::MonthRow> rows = vat::monthRows(march());
    ASSERT_EQ(rows.size(), 2u);
    const auto inCents = [](vb::Currency v) { return v.raw() / (vb::Currency::Scale / 100); };
    EXPECT_EQ(inCents(rows[0].nonImponibile), half(10004) - half(5005) - half(0));
    EXPECT_EQ(inCents(rows[1].iva), half(2665) - half(4));
    EXPECT_EQ(inCents(rows[1].nonImponibile), half(14775) - half(12110) - half(2665));
}

TEST_F(VatSummaryTest, AYearCarriesTheCreditFromMonthToMonth)
{
    makeMarch();
    // April: due 99,00 (the invoice of 1 April); May: a credit of 250,00 more
    // than its due; June: due 400,00, credit 100,00; 2010 does not count.
    incoming("F", "2011-05-10", 1000, 260, 10);
    outgoing("F", "2011-06-01", 2000, 400, false, "001", 6);
    incoming("F", "2011-06-02", 500, 100);
    outgoing("F", "2010-12-01", 999, 999, false, "001", 7);
    vat::Filter f;
    f.year = 2011;
    const std::vector<vat::YearRow> rows = vat::yearRows(f);
    ASSERT_EQ(rows.size(), 12u);
    QStringList shown;
    for (const vat::YearRow& row : rows)
        shown << QStringLiteral("%1 %2 %3 %4").arg(cents(row.due), cents(row.credit), cents(row.residuo), cents(row.pagato));
    EXPECT_EQ(shown.mid(0, 7), (QStringList{
                                   "0.00 0.00 0.00 0.00",
                                   "0.00 0.00 0.00 0.00",
                                   // due 200 + 10 + 4 (incoming credit note); credit 10 + 100 (deductible only)
                                   "214.00 110.00 0.00 104.00",
                                   "99.00 0.00 0.00 99.00",
                                   "0.00 250.00 250.00 0.00",
                                   "400.00 100.00 0.00 50.00",
                                   "0.00 0.00 0.00 0.00",
                               }));
    const vat::YearTotals totals = vat::yearTotals(rows);
    EXPECT_EQ(cents(totals.due), QStringLiteral("713.00"));
    EXPECT_EQ(cents(totals.credit), QStringLiteral("460.00"));
    EXPECT_EQ(cents(totals.residuo), QStringLiteral("0.00"));
    EXPECT_EQ(cents(totals.pagato), QStringLiteral("253.00"));

    // A credit never absorbed runs on to December, not added up.
    incoming("F", "2011-11-02", 500, 1000);
    const vat::YearTotals withCredit = vat::yearTotals(vat::yearRows(f));
    EXPECT_EQ(cents(withCredit.residuo), QStringLiteral("1000.00"));
}

class VatSummaryWindowTest : public VatSummaryTest {
protected:
    void TearDown() override
    {
        window_.reset();
        VatSummaryTest::TearDown();
    }

    // The window as the main window shows it, on March 2011.
    frmRiepilogoIVA& openSummary()
    {
        window_ = std::make_unique<frmRiepilogoIVA>();
        window_->show();
        window_->dtp->setValue(vb::Variant(vb::DateSerial(2011, 3, 1)));
        return *window_;
    }

    static QStringList gridRows(const widgets::FlexGrid* grid)
    {
        QStringList rows;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->cols(); ++c)
                cells << grid->textMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<frmRiepilogoIVA> window_;
};

TEST_F(VatSummaryWindowTest, TheMonthAndTheYearViewShowTheirRowsAndTotals)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2011)"));
    makeMarch();
    frmRiepilogoIVA& w = openSummary();
    EXPECT_EQ(w.cmbConto_ID->itemText(0), QStringLiteral("**Tutti**"));
    EXPECT_EQ(w.cmbConto_ID->currentText(), QStringLiteral("001")) << "the first account after each activation";
    EXPECT_EQ(gridRows(w.fxg), (QStringList{"U|F|001|1|01/03/2011|1.000,00|200,00", "E|F|001|A1|10/03/2011|500,00|100,00",
                                            "U|N|001|3|15/03/2011|50,00|10,00", "E|N|001|A1|20/03/2011|20,00|4,00"}));
    ASSERT_EQ(w.txtTot.size(), 2);
    EXPECT_EQ(w.txtTot[1]->text(), QStringLiteral("470,00"));
    EXPECT_EQ(w.txtTot[0]->text(), QStringLiteral("94,00"));

    w.cmbConto_ID->setCurrentIndex(0);
    EXPECT_EQ(gridRows(w.fxg).size(), 5) << "every account";
    EXPECT_EQ(w.txtTot[0]->text(), QStringLiteral("104,00"));

    // Unticking both directions keeps the other one.
    w.cckMov[0]->click();
    EXPECT_FALSE(w.cckAliq->isEnabled());
    w.cckMov[1]->click();
    EXPECT_TRUE(w.cckMov[0]->isChecked());
    EXPECT_TRUE(w.cckAliq->isEnabled());
    EXPECT_EQ(gridRows(w.fxg).size(), 3);

    w.VisualizzaAnno();
    EXPECT_FALSE(w.vistaMese());
    ASSERT_EQ(w.fxg->rows(), 13);
    EXPECT_EQ(gridRows(w.fxg).value(2), QStringLiteral("Marzo|214,00|110,00|0,00|104,00"));
    ASSERT_EQ(w.txtTot.size(), 4);
    EXPECT_EQ(w.txtTot[3]->text(), QStringLiteral("313,00"));
    EXPECT_EQ(w.txtTot[0]->text(), QStringLiteral("203,00"));
    EXPECT_TRUE(w.cckMov[1]->isChecked());
    EXPECT_FALSE(w.cckMov[0]->isEnabled());

    // A year row shows its month.
    w.fxg->setRow(4);
    w.Invio();
    EXPECT_TRUE(w.vistaMese());
    EXPECT_EQ(vb::Month(w.dtp->value().toDate()), 4);
    EXPECT_EQ(gridRows(w.fxg), QStringList{"U|F|001|5|01/04/2011|999,00|99,00"});

    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(VatSummaryWindowTest, ASuppliersLongNumberShowsWhole)
{
    // The number a supplier gives its invoice, longer than the column was designed for.
    incoming("F", "2011-03-10", 500, 100, 0, "001", "FV-20261187");
    frmRiepilogoIVA& w = openSummary();
    ASSERT_EQ(w.fxg->textMatrix(1, 3), QStringLiteral("FV-20261187"));
    const widgets::FittedText shown = w.fxg->shownText(1, 3);
    EXPECT_EQ(shown.lines, QStringList{QStringLiteral("FV-20261187")});
    EXPECT_FALSE(shown.cut);
}

// A month above a million: its figures in the grid and in the TOTALE boxes
// are shown whole, in the month and in the year view alike.
TEST_F(VatSummaryWindowTest, FiguresAboveAMillionShowWhole)
{
    outgoing("F", "2011-03-01", 1233516.94, 271373.73, false, "001", 1);
    outgoing("F", "2011-03-02", 98765432.10, 21728395.06, false, "001", 2);
    incoming("F", "2011-03-10", 1000000, 220000);
    frmRiepilogoIVA& w = openSummary();
    EXPECT_EQ(gridRows(w.fxg), (QStringList{"U|F|001|1|01/03/2011|1.233.516,94|271.373,73",
                                            "U|F|001|2|02/03/2011|98.765.432,10|21.728.395,06",
                                            "E|F|001|A1|10/03/2011|1.000.000,00|220.000,00"}));
    ASSERT_EQ(w.txtTot.size(), 2);
    EXPECT_EQ(w.txtTot[1]->text(), QStringLiteral("98.998.949,04"));
    EXPECT_EQ(w.txtTot[0]->text(), QStringLiteral("21.779.768,79"));
    EXPECT_EQ(figurecheck::figuresCut(&w), QStringList());

    w.VisualizzaAnno();
    ASSERT_EQ(w.txtTot.size(), 4);
    EXPECT_EQ(w.txtTot[3]->text(), QStringLiteral("21.999.768,79"));
    EXPECT_EQ(figurecheck::figuresCut(&w), QStringList());
}

TEST_F(VatSummaryWindowTest, AMonthWithoutDocumentsSaysSoAndOpensNothing)
{
    frmRiepilogoIVA& w = openSummary();
    EXPECT_EQ(gridRows(w.fxg), QStringList{"|[Nessun imponibile presente!]|||||"});
    EXPECT_EQ(w.txtTot[0]->text(), QStringLiteral("0,00"));
    ui.answerMessage(ui::vbOK);
    w.Invio();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento selezionato.")});
}

TEST_F(VatSummaryWindowTest, AMonthRowOpensItsDocumentByIdAndAGoneDocumentOpensNothing)
{
    struct Opener : core::MainWindowApi {
        void ApriDoc(const QString& tipo, const QString& conto, long, long id) override
        {
            calls << QStringLiteral("ApriDoc %1 %2 %3").arg(tipo, conto).arg(id);
        }
        void ApriDocEntrata(const QString& tipo, const QString& conto, long, long id) override
        {
            calls << QStringLiteral("ApriDocEntrata %1 %2 %3").arg(tipo, conto).arg(id);
        }
        void ImpostaMenu(QWidget*) override {}
        void ImpostaMenuDopoChiusura(QWidget*) override {}
        QStringList calls;
    } opener;
    core::setMainWindow(&opener);
    const auto restore = qScopeGuard([] { core::setMainWindow(nullptr); });
    // Two incoming documents alike but for their supplier: each row opens its own.
    const long first = incoming("F", "2011-03-10", 100, 20, 0, "001", "7");
    const long second = incoming("F", "2011-03-10", 100, 20, 0, "001", "7");
    const long invoice = outgoing("F", "2011-03-12", 10, 2);
    frmRiepilogoIVA& w = openSummary();
    for (int row = 1; row <= 3; ++row) {
        w.fxg->setRow(row);
        w.Invio();
    }
    EXPECT_EQ(opener.calls, (QStringList{QStringLiteral("ApriDocEntrata F 001 %1").arg(first),
                                         QStringLiteral("ApriDocEntrata F 001 %1").arg(second),
                                         QStringLiteral("ApriDoc F 001 %1").arg(invoice)}));
    execute(QStringLiteral("DELETE FROM DOC_ENTRATA WHERE FATT_ID=%1").arg(first));
    ui.answerMessage(ui::vbOK);
    w.fxg->setRow(1);
    w.Invio();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il documento selezionato non esiste più.")});
    EXPECT_EQ(opener.calls.size(), 3);
}

// From the year back to the month: the month that was shown, whichever
// month it is, unless the user chose another row of the year.
TEST_F(VatSummaryWindowTest, BackFromTheYearTheMonthShownBeforeComesBack)
{
    makeMarch();
    frmRiepilogoIVA& w = openSummary();
    const QStringList nessuno{"|[Nessun imponibile presente!]|||||"};
    const struct {
        int mese;
        QStringList righe;   // account 001
    } cases[] = {
        {3, {"U|F|001|1|01/03/2011|1.000,00|200,00", "E|F|001|A1|10/03/2011|500,00|100,00",
             "U|N|001|3|15/03/2011|50,00|10,00", "E|N|001|A1|20/03/2011|20,00|4,00"}},
        {1, nessuno},
        {12, nessuno},
        {4, {"U|F|001|5|01/04/2011|999,00|99,00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mese);
        w.dtp->setValue(vb::Variant(vb::DateSerial(2011, c.mese, 1)));
        w.optVisualizza[1]->click();
        ASSERT_FALSE(w.vistaMese());
        EXPECT_EQ(w.fxg->row(), c.mese) << "the year view selects the month shown";
        w.optVisualizza[0]->click();
        ASSERT_TRUE(w.vistaMese());
        EXPECT_EQ(vb::Month(w.dtp->value().toDate()), c.mese);
        EXPECT_EQ(vb::Year(w.dtp->value().toDate()), 2011);
        EXPECT_EQ(gridRows(w.fxg), c.righe);
    }
    // Another row chosen in the year: its month.
    w.optVisualizza[1]->click();
    w.fxg->setRow(3);
    w.optVisualizza[0]->click();
    EXPECT_EQ(vb::Month(w.dtp->value().toDate()), 3);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The month typed into the summary's month as digits run together: six are
// a month and a four-digit year when their last four are a year from 1900 to
// 2099, otherwise a day, a month and a two-digit year; four are a month and a
// two-digit year. The grid shows the month typed, or the month held before
// stays with its rows when the digits make no date.
TEST_F(VatSummaryWindowTest, TheMonthTypedAsDigitsShowsItsDocuments)
{
    makeMarch();
    const QStringList marzo{"U|F|001|1|01/03/2011|1.000,00|200,00", "E|F|001|A1|10/03/2011|500,00|100,00",
                            "U|N|001|3|15/03/2011|50,00|10,00", "E|N|001|A1|20/03/2011|20,00|4,00"};
    const QStringList aprile{"U|F|001|5|01/04/2011|999,00|99,00"};
    const QStringList nessuno{"|[Nessun imponibile presente!]|||||"};
    const struct {
        const char* keys;
        int year;
        int month;
        QStringList rows;
        bool refused;
    } cases[] = {
        {"032011", 2011, 3, marzo, false},
        {"150311", 2011, 3, marzo, false},
        {"0311", 2011, 3, marzo, false},
        {"122026", 2026, 12, nessuno, false},
        {"051226", 2026, 12, nessuno, false},
        {"202611", 2011, 4, aprile, true},   // day 20, month 26
        {"192011", 2011, 4, aprile, true},   // month 19
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        frmRiepilogoIVA& w = openSummary();
        w.dtp->setValue(vb::Variant(vb::DateSerial(2011, 4, 1)));
        w.CaricaDatiMese();
        ASSERT_EQ(gridRows(w.fxg), aprile);
        const qsizetype told = messages().size();
        if (c.refused)
            ui.answerMessage(ui::vbOK);
        typeIntoPicker(w.dtp, (std::string(c.keys) + "<Tab>").c_str());
        QCoreApplication::processEvents();
        EXPECT_EQ(vb::Year(w.dtp->value().toDate()), c.year);
        EXPECT_EQ(vb::Month(w.dtp->value().toDate()), c.month);
        EXPECT_EQ(gridRows(w.fxg), c.rows);
        EXPECT_EQ(messages().mid(told), c.refused ? QStringList{QStringLiteral(
                                              "La data digitata non è valida: resta la data precedente.")}
                                        : QStringList{});
    }
}

// Printing a period without documents says so in an information box, not
// in the error box.
TEST_F(VatSummaryWindowTest, PrintingAnEmptyPeriodSaysSoInAnInformationBox)
{
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    frmRiepilogoIVA& w = openSummary();
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    w.cmdStampa->click();
    w.VisualizzaAnno();
    ui.answerMessage(ui::vbOK);
    w.cmdStampa->click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Nessun documento in uscita trovato."),
                                       QStringLiteral("Nessun documento in entrata trovato."),
                                       QStringLiteral("Nessun documento trovato.")}));
    for (const auto& box : ui.shown()) {
        EXPECT_EQ(box.title, QStringLiteral("Informazione")) << box.text.toStdString();
        EXPECT_EQ(ui::iconOf(box.style), ui::vbInformation) << box.text.toStdString();
    }
    EXPECT_TRUE(ui.opened().isEmpty());
}

// The summary's print tells, as every print does, which letters of which
// texts its fonts could not show, before the file opens.
TEST_F(VatSummaryWindowTest, APrintTellsWhichLettersCameOutAsQuestionMarks)
{
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    const long id = outgoing("F", "2011-03-05", 100, 22);
    execute(QString::fromUtf8("UPDATE FATTURE SET RAGIONE_SOCIALE = '\xD0\x96\xD1\x83\xD0\xBA' WHERE FATT_ID = %1")
                .arg(id));
    frmRiepilogoIVA& w = openSummary();
    w.cckMov[1]->click();   // outgoing documents only
    ui.answerMessage(ui::vbOK);
    w.cmdStampa->click();
    ASSERT_EQ(ui.shown().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui::iconOf(ui.shown().front().style), ui::vbExclamation);
    EXPECT_TRUE(ui.shown().front().text.contains(QString::fromUtf8("\": \xD0\x96 \xD1\x83 \xD0\xBA")))
        << ui.shown().front().text.toStdString();
    EXPECT_EQ(ui.opened().size(), 1);
}

TEST_F(VatSummaryWindowTest, ThePrintOptionsFollowTheControls)
{
    frmRiepilogoIVA& w = openSummary();
    TypeStampaRiep month = w.opzioniStampa();
    EXPECT_TRUE(month.Mese);
    EXPECT_TRUE(month.Uscita && month.Entrata && month.PerAliquota);
    EXPECT_EQ(month.Conto_ID, QStringLiteral("001"));
    EXPECT_EQ(vb::CStr(vb::Variant(month.Data)), QStringLiteral("01/03/2011"));
    w.cmbConto_ID->setCurrentIndex(0);
    w.cckMov[1]->click();
    w.cckAliq->setChecked(false);
    month = w.opzioniStampa();
    EXPECT_TRUE(month.Conto_ID.isEmpty()) << "every account";
    EXPECT_FALSE(month.Entrata);
    EXPECT_FALSE(month.PerAliquota);
    w.VisualizzaAnno();
    EXPECT_FALSE(w.opzioniStampa().Mese);
    // A year without documents prints nothing and opens nothing.
    ui.answerMessage(ui::vbOK);
    w.Stampa();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun documento trovato.")});
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(VatSummaryWindowTest, AClickOnTheFrameOrALabelMovesTheFocusOn)
{
    frmRiepilogoIVA& w = openSummary();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    struct Case {
        const char* name;
        QWidget* clicked;
        QPoint at;
        QWidget* focused;
    };
    const Case cases[] = {
        {"the frame's empty area: its first control", w.Frame1, QPoint(4, w.Frame1->height() - 4), w.dtp},
        {"Conto: its box", w.Label3, w.Label3->rect().center(), w.cmbConto_ID},
        {"TOTALE: its box", w.Label1, w.Label1->rect().center(), w.txtTot.value(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.fxg->setFocus();
        QTest::mouseClick(c.clicked, Qt::LeftButton, {}, c.at);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == c.focused || c.focused->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : std::string("nothing"));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(VatSummaryWindowTest, ThePopupOffersTheItemsOfTheViewWhileItIsOpen)
{
    // The main window with its client area and the summary's popup.
    struct Menus : core::MainWindowApi {
        Menus()
        {
            for (const char* name : {"mnuPopRiepilogoRiepilogo", "mnuPopRiepilogoTrattino1", "mnuPopRiepilogoDocumento",
                                     "mnuPopRiepilogoAnno", "mnuPopRiepilogoMese", "mnuPopRiepilogoTrattino3",
                                     "mnuPopRiepilogoAnnulla"}) {
                QAction* item = popup.addAction(QString::fromLatin1(name));
                item->setObjectName(QString::fromLatin1(name));
                item->setVisible(false);
            }
        }
        QMenu* menu(const QString& name) override { return name == QLatin1String("mnuPopRiepilogo") ? &popup : nullptr; }
        QAction* menuItem(const QString& name) override { return popup.findChild<QAction*>(name); }
        void ImpostaMenu(QWidget*) override {}
        void ImpostaMenuDopoChiusura(QWidget*) override {}
        // The items shown, a disabled one in brackets.
        QStringList shown() const
        {
            QStringList names;
            for (QAction* item : popup.actions())
                if (item->isVisible())
                    names << (item->isEnabled() ? item->objectName() : QLatin1Char('(') + item->objectName() + QLatin1Char(')'));
            return names.replaceInStrings(QStringLiteral("mnuPopRiepilogo"), QString());
        }
        QMenu popup;
    } menus;
    QMainWindow host;
    host.setObjectName(QStringLiteral("MDIForm1"));
    auto* area = new QMdiArea(&host);
    host.setCentralWidget(area);
    Forms::add(&host);
    core::setMainWindow(&menus);
    host.show();
    auto* w = new frmRiepilogoIVA;
    QMdiSubWindow* frame = area->addSubWindow(w);
    const auto restore = qScopeGuard([&] {
        menus.popup.hide();
        delete frame;
        core::setMainWindow(nullptr);
        Forms::remove(&host);
    });
    frame->show();
    area->setActiveSubWindow(frame);
    w->dtp->setValue(vb::Variant(vb::DateSerial(2011, 3, 1)));
    makeMarch();

    const QStringList month{"Riepilogo", "Trattino1", "Documento", "Anno", "(Mese)", "Trattino3", "Annulla"};
    const QStringList year{"Riepilogo", "Trattino1", "(Documento)", "(Anno)", "Mese", "Trattino3", "Annulla"};
    for (const auto& [view, expected] : {std::pair{"month", month}, {"year", year}}) {
        SCOPED_TRACE(view);
        if (expected == year)
            w->VisualizzaAnno();
        QTest::keyRelease(w->fxg, Qt::Key_Menu);
        ASSERT_TRUE(menus.popup.isVisible());
        EXPECT_EQ(menus.shown(), expected);
        EXPECT_EQ(menus.popup.defaultAction(), menus.menuItem(QStringLiteral("mnuPopRiepilogoRiepilogo")));
        menus.popup.hide();
        EXPECT_TRUE(menus.shown().isEmpty()) << "hidden again when the popup closes";
    }
}

TEST_F(VatSummaryWindowTest, StampaPrintsTheViewShownWithItsFiguresAndOpensTheFile)
{
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    makeMarch();
    frmRiepilogoIVA& w = openSummary();
    w.cmbConto_ID->setCurrentIndex(0);
    w.cckAliq->setChecked(false);
    const auto printedText = [&] {
        w.cmdStampa->click();
        if (ui.opened().isEmpty())
            return QString();
        const QString file = ui.opened().last().toLocalFile();
        EXPECT_TRUE(pdfcheck::passesQpdfCheck(file));
        return pdfcheck::pageText(file).simplified();
    };
    // The month: every row of the grid is on paper with its figures, those
    // the grid shows in the credit colour (an outgoing credit note, an
    // incoming invoice) with their minus sign; the totals boxes close it.
    const QString month = printedText();
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_TRUE(month.startsWith(QStringLiteral("Riepilogo iva per documento"))) << month.toStdString();
    for (const QString& row : gridRows(w.fxg)) {
        const QStringList cells = row.split(QLatin1Char('|'));
        const QString sign = (cells[0] == QLatin1String("U")) == (cells[1] == QLatin1String("F")) ? QString() : QStringLiteral("-");
        const QString figures = sign + cells[5] + QLatin1Char(' ') + sign + cells[6];
        EXPECT_TRUE(month.contains(figures)) << figures.toStdString();
    }
    EXPECT_TRUE(month.contains(QStringLiteral("TOTALE MESE %1 %2").arg(w.txtTot[1]->text(), w.txtTot[0]->text())))
        << month.toStdString();
    // The year: the totals boxes are the printed totals.
    w.VisualizzaAnno();
    const QString year = printedText();
    ASSERT_EQ(ui.opened().size(), 2);
    EXPECT_TRUE(year.startsWith(QStringLiteral("Riepilogo iva annuale"))) << year.toStdString();
    EXPECT_TRUE(year.contains(QStringLiteral("TOTALI %1 %2 %3 %4")
                                  .arg(w.txtTot[3]->text(), w.txtTot[2]->text(), w.txtTot[1]->text(), w.txtTot[0]->text())))
        << year.toStdString();
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
