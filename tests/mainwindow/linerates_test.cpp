// A line's VAT rate in the running program: a rate with decimals (6,4) is
// carried exactly as the rate table stores it by every use of it (the line
// editor, a line from an article, a stored line edited again, the discount
// calculator, the document's VAT rows, its print and the VAT summary), and a
// stored line keeps the rate it was saved with, whatever the table says of
// that rate since, until the user picks another.

#include "documentflow.h"

#include "documents/frmCalcSconto.h"
#include "incoming/frmRiepilogoIVA.h"
#include "platform/widgets/flexgrid.h"
#include "reports/printjobs.h"
#include "reports/printoptions.h"
#include "support/boxtyping.h"
#include "support/pdfcheck.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class LineRates : public linesflow::DocumentFlow {
protected:
    void SetUp() override
    {
        linesflow::DocumentFlow::SetUp();
        // Rates with decimals beside the template's whole ones, and a rate
        // whose description names no figure.
        for (const char* rate : {"0.5, '0,5%'", "6, '6%'", "6.4, '6,4%'", "6.5, '6,5%'", "6.6, '6,6%'",
                                 "10.5, '10,5%'", "10, 'Ridotta'"})
            execute(QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE, TIPO_IVA) VALUES (%1, 'I')")
                        .arg(QLatin1String(rate)));
    }

    // The user drops the rate list down, chooses the rate described so with
    // Enter, and leaves the box.
    void pickRate(frmDettaglio& editor, const QString& description)
    {
        bringForward(&editor);
        QComboBox* box = editor.cboAliquoteIVA;
        boxtyping::enter(box);
        box->showPopup();
        const int index = box->findText(description);
        ASSERT_GE(index, 0) << description.toStdString();
        QAbstractItemView* list = box->view();
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(box->currentText(), description);
        boxtyping::leave(box);
    }

    // A line of the generic article at a price and a rate picked from the
    // list, saved into the invoice.
    void addLine(FrmDocumento& invoice, const QString& rate, const QString& price)
    {
        QPointer<frmDettaglio> editor = openEditor(invoice);
        ASSERT_TRUE(editor);
        pickRate(*editor, rate);
        boxtyping::type(editor->txtPrezzo, price);
        saveLine(*editor);
    }

    static void saveLine(frmDettaglio& editor)
    {
        editor.Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The editor's unit VAT and line total.
    static QStringList shownLine(const frmDettaglio& editor)
    {
        return {editor.txtImportoIva->text(), editor.txtIMPORTO->text()};
    }

    // The document window's VAT row i: rate, amount, VAT.
    static QStringList vatRow(const FrmDocumento& invoice, int i)
    {
        return {invoice.TxtAli[i]->text(), invoice.TxtImp[i]->text(), invoice.TxtImpIva[i]->text()};
    }

    // The stored line nriga: its rate in hundredths, description and kind;
    // and the stored document's VAT and total in cents.
    static QString storedLine(long fattId, int nriga)
    {
        return programRows(core::BoundQuery{
                               QStringLiteral("SELECT ROUND(IVA*100), DESCR_IVA, TIPO_IVA FROM DETT_FATTURE "
                                              "WHERE FATT_ID=? AND NRIGA=?"),
                               {vb::Variant(fattId), vb::Variant(nriga)}})
            .join(QLatin1Char(';'));
    }
    static QString storedTotals(long fattId)
    {
        return programRows(core::BoundQuery{
                               QStringLiteral("SELECT ROUND(IMP_IVA*100), ROUND(TOT_FATT*100) FROM FATTURE WHERE FATT_ID=?"),
                               {vb::Variant(fattId)}})
            .join(QLatin1Char(';'));
    }

    void expectNothingSaid()
    {
        EXPECT_EQ(messages(), QStringList());
    }
};

// A rate with decimals and a price, with the figures worked out by hand:
// price x rate / 100, rounded half up to the cent.
struct DecimalRate {
    const char* rate;       // the table's description, as the line stores it
    const char* price;      // as typed
    const char* amount;     // the line's amount as shown
    const char* unitVat;    // the editor's "Importo IVA unitario"
    const char* total;      // its "Totale riga" at quantity 1
    const char* stored;     // the line's IVA in hundredths, its description and kind
    const char* totals;     // the document's IMP_IVA and TOT_FATT in cents
};

const DecimalRate DecimalRates[] = {
    {"6,4%", "100", "100,00", "6,40", "106,40", "640|6,4%|I", "640|10640"},
    {"6,5%", "1", "1,00", "0,07", "1,07", "650|6,5%|I", "7|107"},          // 0,065: the half cent goes up
    {"6,4%", "0,25", "0,25", "0,02", "0,27", "640|6,4%|I", "2|27"},        // 0,016
    {"10,5%", "10", "10,00", "1,05", "11,05", "1050|10,5%|I", "105|1105"},
    {"0,5%", "3", "3,00", "0,02", "3,02", "50|0,5%|I", "2|302"},           // 0,015, never a rate of 0
};

// How the rate reaches the line: picked from the list, brought by an
// article whose rate it is, or kept by a stored line whose quantity the
// user types again.
enum class Source { Picked, Article, StoredLineRetyped };

TEST_F(LineRates, ARateWithDecimalsIsCarriedExactlyByEveryUse)
{
    const std::pair<Source, const char*> sources[] = {
        {Source::Picked, "picked"}, {Source::Article, "article"}, {Source::StoredLineRetyped, "stored line"}};
    for (const auto& [source, sourceName] : sources)
        for (const DecimalRate& c : DecimalRates) {
            SCOPED_TRACE(std::string(sourceName) + " " + c.rate + " at " + c.price);
            const QString rate = QString::fromUtf8(c.rate);
            FrmDocumento& invoice = newInvoice(10);
            QPointer<frmDettaglio> editor = openEditor(invoice);
            ASSERT_TRUE(editor);
            if (source == Source::Article) {
                execute(QStringLiteral("DELETE FROM ARTICOLI WHERE ART_ID='RA'"));
                execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE, PREZZO, IVA) "
                                       "SELECT 'RA', 0, 'Ricambio', %1, IVA FROM ALIQUOTE_IVA WHERE DESCRIZIONE='%2'")
                            .arg(QString::fromUtf8(c.price).replace(QLatin1Char(','), QLatin1Char('.')), rate));
                boxtyping::type(editor->txtArt_ID, QStringLiteral("RA"));
                EXPECT_EQ(editor->cboAliquoteIVA->currentText(), rate);
            } else {
                pickRate(*editor, rate);
                boxtyping::type(editor->txtPrezzo, QString::fromUtf8(c.price));
            }
            const QStringList figures{QString::fromUtf8(c.unitVat), QString::fromUtf8(c.total)};
            EXPECT_EQ(shownLine(*editor), figures);
            saveLine(*editor);
            ASSERT_TRUE(save(invoice));

            if (source == Source::StoredLineRetyped) {
                editor = openEditorOnLine(invoice, 1);
                ASSERT_TRUE(editor);
                EXPECT_EQ(shownLine(*editor), figures) << "as stored";
                boxtyping::type(editor->txtQuantita, QStringLiteral("1"));
                saveLine(*editor);
                ASSERT_TRUE(save(invoice));
            }
            expectNothingSaid();
            // The document's VAT row and its grid name the rate as stored.
            EXPECT_EQ(vatRow(invoice, 0), (QStringList{rate, QString::fromUtf8(c.amount), figures[0]}));
            EXPECT_EQ(invoice.TxtTotale->text(), figures[1]);
            EXPECT_EQ(invoice.dbgDoc->textMatrix(1, 8), rate);
            EXPECT_EQ(storedLine(invoice.IDdoc(), 1), QString::fromUtf8(c.stored));
            EXPECT_EQ(storedTotals(invoice.IDdoc()), QString::fromUtf8(c.totals));
            closeWindow(invoice);
        }
}

// The discount calculator works with the line's rate as stored: 100,00 at
// 6,4% is 106,40 VAT included; a final price of 100,00 VAT included is a net
// 100 / 1,064 = 93,98496, shown 93,98, so a discount of 6,02%. The line then
// holds 100,00 less 6,02 = 93,98, VAT 93,98 x 6,4% = 6,01472, shown 6,01,
// total 99,99.
TEST_F(LineRates, TheDiscountCalculatorTakesTheRateWithItsDecimals)
{
    FrmDocumento& invoice = newInvoice(10);
    QPointer<frmDettaglio> editor = openEditor(invoice);
    ASSERT_TRUE(editor);
    pickRate(*editor, QStringLiteral("6,4%"));
    boxtyping::type(editor->txtPrezzo, QStringLiteral("100"));
    QStringList seen;
    ui.answerModal([&](QWidget& window) {
        auto& calculator = static_cast<frmCalcSconto&>(window);
        calculator.optPrezziFinali[1]->click();
        boxtyping::type(calculator.txtPrezzoFinaleLordo, QStringLiteral("100"));
        seen = {calculator.txtIVA->text(), calculator.txtPrezzoOrigLordo->text(),
                calculator.txtPrezzoFinaleNetto->text(), calculator.txtScontoRisultante->text()};
        calculator.cmdOk->click();
    });
    main->menuClick(QStringLiteral("mnuDocumentoDettaglioCalcola"));
    EXPECT_EQ(seen, (QStringList{"6,40", "106,40", "93,98", "6,02"}));
    EXPECT_EQ((QStringList{editor->txtSconto->text(), editor->txtImponibile->text(), editor->txtTotaleIva->text(),
                           editor->txtIMPORTO->text()}),
              (QStringList{"6,02", "93,98", "6,01", "99,99"}));
    expectNothingSaid();
}

// Four rates a whole number apart from none (6, 6,4, 6,5 and 6,6) are four
// VAT rows of one document, on screen and on paper; with another invoice at
// 0,5% and 10,5%, the VAT summary counts six rates. By hand: 100,00 at each
// of the four is VAT 6,00 + 6,40 + 6,50 + 6,60 = 25,50, total 425,50; 3,00 at
// 0,5% is 0,015, so 0,02, and 10,00 at 10,5% is 1,05: VAT 1,07, total 14,07.
TEST_F(LineRates, RatesWithDecimalsAreRowsOfTheirOwnOnScreenOnPaperAndInTheSummary)
{
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    FrmDocumento& four = newInvoice(10);
    for (const char* rate : {"6,6%", "6%", "6,5%", "6,4%"})
        addLine(four, QString::fromUtf8(rate), QStringLiteral("100"));
    expectNothingSaid();
    const QStringList rows[] = {
        {"6%", "100,00", "6,00"}, {"6,4%", "100,00", "6,40"}, {"6,5%", "100,00", "6,50"}, {"6,6%", "100,00", "6,60"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vatRow(four, i), rows[i]);
    EXPECT_EQ((QStringList{four.TxtTotImp->text(), four.txtTotIVA->text(), four.TxtTotale->text()}),
              (QStringList{"400,00", "25,50", "425,50"}));
    ASSERT_TRUE(save(four));
    EXPECT_EQ(storedTotals(four.IDdoc()), QStringLiteral("2550|42550"));

    FrmDocumento& two = newInvoice(11);
    addLine(two, QStringLiteral("0,5%"), QStringLiteral("3"));
    addLine(two, QStringLiteral("10,5%"), QStringLiteral("10"));
    EXPECT_EQ(vatRow(two, 0), (QStringList{"0,5%", "3,00", "0,02"}));
    EXPECT_EQ(vatRow(two, 1), (QStringList{"10,5%", "10,00", "1,05"}));
    ASSERT_TRUE(save(two));
    EXPECT_EQ(storedTotals(two.IDdoc()), QStringLiteral("107|1407"));

    // The print: each rate's row of the VAT breakdown, and each line's rate
    // in its "Iva %" cell (0,50 is a rate, with no footnote of a zero rate).
    TypeStampaDoc options;
    options.Doc = 2;   // invoices
    options.SetData = 0;
    options.Dal = vb::DateSerial(2011, 3, 1);
    options.Al = vb::DateSerial(2011, 3, 31);
    options.Conto_ID = kTutti;
    const QString path = ModStampaDoc::StampaDocumenti(options);
    ASSERT_FALSE(path.isEmpty());
    const auto words = pdfcheck::words(path);
    // A row of the breakdown: amount, rate and VAT (the totals' column may
    // share its line).
    const auto breakdownRow = [&](const char* row, int page) {
        const QString printed = pdfcheck::lineOf(words, QString::fromUtf8(row).section(QLatin1Char(' '), 1, 1), page);
        EXPECT_TRUE(printed.startsWith(QString::fromUtf8(row))) << printed.toStdString();
    };
    for (const char* row : {"100,00 6,00% 6,00", "100,00 6,40% 6,40", "100,00 6,50% 6,50", "100,00 6,60% 6,60"})
        breakdownRow(row, 1);
    EXPECT_TRUE(pdfcheck::pageText(path, 1).simplified().contains(QStringLiteral("Iva = 25,50")));
    breakdownRow("3,00 0,50% 0,02", 2);
    breakdownRow("10,00 10,50% 1,05", 2);
    EXPECT_TRUE(pdfcheck::lineOf(words, QStringLiteral("0,50"), 2).endsWith(QStringLiteral("3,00 0,00 3,00 0,50")))
        << pdfcheck::lineOf(words, QStringLiteral("0,50"), 2).toStdString();
    EXPECT_TRUE(pdfcheck::find(words, QStringLiteral("(1)"), 2).empty()) << "no footnote";

    // The VAT summary of March: each invoice's VAT, and by rate on paper.
    main->CaricaRiepilogoIVA();
    auto* summary = dynamic_cast<frmRiepilogoIVA*>(main->ActiveForm());
    ASSERT_NE(summary, nullptr);
    summary->cmbConto_ID->setCurrentIndex(0);
    ASSERT_GE(summary->fxg->rows(), 3);
    EXPECT_EQ((QStringList{summary->fxg->textMatrix(1, 5), summary->fxg->textMatrix(1, 6)}),
              (QStringList{"400,00", "25,50"}));
    EXPECT_EQ((QStringList{summary->fxg->textMatrix(2, 5), summary->fxg->textMatrix(2, 6)}),
              (QStringList{"13,00", "1,07"}));
    summary->cckMov[1]->setChecked(false);   // the outgoing documents alone
    summary->cckAliq->setChecked(true);
    summary->cmdStampa->click();
    ASSERT_EQ(ui.opened().size(), 1);
    const auto byRate = pdfcheck::words(ui.opened().last().toLocalFile());
    for (const char* row : {"6,00 100,00 6,00", "6,40 100,00 6,40", "6,50 100,00 6,50", "6,60 100,00 6,60",
                            "0,50 3,00 0,02", "10,50 10,00 1,05"})
        EXPECT_EQ(pdfcheck::lineOf(byRate, QString::fromUtf8(row).section(QLatin1Char(' '), 0, 0)),
                  QString::fromUtf8(row));
    expectNothingSaid();
}

// The rate a line was stored with, "Ridotta" at 10%: 100,00 gives 10,00 of
// VAT and a total of 110,00, whatever the table says of "Ridotta" since.
struct TableChange {
    const char* name;
    const char* sql;
};

const TableChange TableChanges[] = {
    {"its figure changed", "UPDATE ALIQUOTE_IVA SET IVA=11 WHERE DESCRIZIONE='Ridotta'"},
    {"renamed", "UPDATE ALIQUOTE_IVA SET DESCRIZIONE='Agevolata' WHERE DESCRIZIONE='Ridotta'"},
    {"deleted", "DELETE FROM ALIQUOTE_IVA WHERE DESCRIZIONE='Ridotta'"},
    {"its kind changed", "UPDATE ALIQUOTE_IVA SET TIPO_IVA='N' WHERE DESCRIZIONE='Ridotta'"},
};

TEST_F(LineRates, AStoredLineKeepsItsRateWhateverTheTableSaysSince)
{
    for (const TableChange& c : TableChanges) {
        SCOPED_TRACE(c.name);
        execute(QStringLiteral("DELETE FROM ALIQUOTE_IVA WHERE DESCRIZIONE IN ('Ridotta', 'Agevolata')"));
        execute(QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE, TIPO_IVA) VALUES (10, 'Ridotta', 'I')"));
        FrmDocumento& invoice = newInvoice(10);
        addLine(invoice, QStringLiteral("Ridotta"), QStringLiteral("100"));
        ASSERT_TRUE(save(invoice));
        const long fattId = invoice.IDdoc();
        EXPECT_EQ(storedLine(fattId, 1), QStringLiteral("1000|Ridotta|I"));

        execute(QString::fromUtf8(c.sql));
        QPointer<frmDettaglio> editor = openEditorOnLine(invoice, 1);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->cboAliquoteIVA->currentText(), QStringLiteral("Ridotta"));
        EXPECT_EQ(shownLine(*editor), (QStringList{"10,00", "110,00"}));
        // Only the quantity typed again: the line is saved as it was.
        boxtyping::type(editor->txtQuantita, QStringLiteral("1"));
        saveLine(*editor);
        expectNothingSaid();
        EXPECT_FALSE(isOpen(editor));
        EXPECT_EQ(vatRow(invoice, 0), (QStringList{"10%", "100,00", "10,00"}));
        ASSERT_TRUE(save(invoice));
        EXPECT_EQ(storedLine(fattId, 1), QStringLiteral("1000|Ridotta|I"));
        EXPECT_EQ(storedTotals(fattId), QStringLiteral("1000|11000"));
        closeWindow(invoice);
    }
}

// A rate the user picks is the table's as it is now, also the one the line
// was stored with: "Ridotta", given 11 since, picked again gives 11,00 and
// 111,00.
TEST_F(LineRates, ARatePickedIsTheTablesAsItIsNow)
{
    FrmDocumento& invoice = newInvoice(10);
    addLine(invoice, QStringLiteral("Ridotta"), QStringLiteral("100"));
    ASSERT_TRUE(save(invoice));
    execute(QStringLiteral("UPDATE ALIQUOTE_IVA SET IVA=11, TIPO_IVA='N' WHERE DESCRIZIONE='Ridotta'"));
    QPointer<frmDettaglio> editor = openEditorOnLine(invoice, 1);
    ASSERT_TRUE(editor);
    pickRate(*editor, QStringLiteral("Ridotta"));
    EXPECT_EQ(shownLine(*editor), (QStringList{"11,00", "111,00"}));
    saveLine(*editor);
    ASSERT_TRUE(save(invoice));
    EXPECT_EQ(storedLine(invoice.IDdoc(), 1), QStringLiteral("1100|Ridotta|N"));
    EXPECT_EQ(storedTotals(invoice.IDdoc()), QStringLiteral("1100|11100"));
    expectNothingSaid();
}

} // namespace
