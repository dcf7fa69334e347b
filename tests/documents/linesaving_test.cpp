// Saving the line of a line editor into its document's set of lines, and
// the question on closing a changed line.

#include "editorfixture.h"

#include "core/windowidentity.h"
#include "documents/documentsave.h"
#include "platform/ui/ui.h"
#include "support/linecalculator.h"
#include "support/seeding.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList SavedColumns = {"NRIGA", "ART_ID", "DESCRIZIONE", "IVA", "DESCR_IVA", "TIPO_IVA",
                                  "PREZZO", "QUANTITA", "SCONTO", "IMPORTO"};

class LineSavingTest : public EditorSandbox {
protected:
    QStringList saved() const { return rowsOf(lines, SavedColumns); }
    QString lastTitle() const { return ui.shown().last().title; }
};

TEST_F(LineSavingTest, ANewLineIsWrittenOnceAndHandedBack)
{
    addLine(1, 2, QStringLiteral("4"));
    lines = linesOf(1);
    frmDettaglio& line = open();
    type(line.txtArt_ID, QStringLiteral("A1"));
    line.txtDescrizione->setPlainText(QStringLiteral("Vite\tlunga'; DROP TABLE DETT_FATTURE; --"));
    type(line.txtQuantita, QStringLiteral("3"));
    line.Salva();
    EXPECT_EQ(saved().value(1), QStringLiteral("3|A1|Vite lunga'; DROP TABLE DETT_FATTURE; --|20|20%|I|10|3|0|30"));
    EXPECT_EQ(line.txtDescrizione->toPlainText(), QStringLiteral("Vite lunga'; DROP TABLE DETT_FATTURE; --"));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(line.changed());
    EXPECT_EQ(Forms::activeChild(), owner.data());   // the document is in front

    // Saved again, the line is changed, not added.
    type(line.txtQuantita, QStringLiteral("4"));
    line.Salva();
    EXPECT_EQ(saved(), QStringList({"2|A|NULL|4|4%|NULL|NULL|NULL|NULL|NULL",
                                    "3|A1|Vite lunga'; DROP TABLE DETT_FATTURE; --|20|20%|I|10|4|0|40"}));
    EXPECT_EQ(line.Nriga(), 3);
    EXPECT_EQ(Forms::tagOf(&line), QStringLiteral("frmDettaglio_1_F_1_3"));
    EXPECT_EQ(saves, 2);
}

TEST_F(LineSavingTest, RefusedSavesLeaveTheSetAsItWas)
{
    for (auto [n, iva] : {std::pair{1, "4"}, {2, "10"}, {3, "20"}, {4, "0"}, {5, "4"}})
        addLine(1, n, QString::fromUtf8(iva));
    lines = linesOf(1);
    const QStringList before = saved();

    struct Case {
        const char* name;
        long nriga;
        const char* rate;
        const char* discount;
        const char* quantity;
        const char* message;
        const char* title;
    } cases[] = {
        {"a fifth rate", 0, "22", "0", "1", "Possono essere inserite un massimo di 4 aliquote iva per documento.",
         "Alert"},
        {"a fifth rate on a line whose rate stays in another", 5, "22", "0", "1",
         "Possono essere inserite un massimo di 4 aliquote iva per documento.", "Alert"},
        {"a discount above 100", 0, "20", "100,01", "1", "Impossibile inserire uno sconto maggiore del 100%",
         "Salva dettaglio"},
        {"a quantity that is no number", 0, "20", "0", "1-2", "La quantità inserita non è un numero valido.",
         "Salva dettaglio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDettaglio& line = open(c.nriga);
        type(line.txtPrezzo, QStringLiteral("10"));
        typeRate(QString::fromUtf8(c.rate));
        type(line.txtSconto, QString::fromUtf8(c.discount));
        const bool badQuantity = QString::fromUtf8(c.quantity) != QLatin1String("1");
        if (badQuantity)
            ui.answerMessage(ui::vbOK);   // refused on leaving the box
        type(line.txtQuantita, QString::fromUtf8(c.quantity));
        ui.answerMessage(ui::vbOK);
        line.Salva();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(lastTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(LineSavingTest, ADiscountOf100AndALineWithoutRateAreSaved)
{
    frmDettaglio& line = open();
    type(line.txtPrezzo, QStringLiteral("10"));
    type(line.txtSconto, QStringLiteral("100"));
    typeRate(QString());

    const QString question = QStringLiteral("E' stato inserito un prezzo senza un'aliquota iva.\r\n\r\nATTENZIONE: Se "
                                            "essa non viene inserita l'importo del dettaglio non verrà calcolato nei "
                                            "totali del documento.\r\nContinuare?");
    ui.answerMessage(ui::vbNo);
    line.Salva();
    EXPECT_EQ(messages().last(), question);
    EXPECT_EQ(lines.recordCount(), 0);

    ui.answerMessage(ui::vbYes);
    line.Salva();
    EXPECT_EQ(saved(), QStringList({"1|100|Articolo generico|NULL|NULL|I|10|1|100|0"}));
    EXPECT_EQ(saves, 1);
}

// Every figure the editor shows follows from the ones shown before it, as a
// calculator gives it (worked out here in whole cents): the order amount
// price x quantity, the discount amount that order amount x the percent, the
// taxable amount the one less the other, its VAT and the total. The taxable
// amount is the one the document stores in DETT_FATTURE and its totals add.
TEST_F(LineSavingTest, TheFiguresShownFollowFromEachOtherAndTheAmountShownIsStored)
{
    struct Case {
        linecalculator::Cents price;      // cents
        linecalculator::Cents quantity;   // thousandths
        linecalculator::Cents discount;   // hundredths of a per cent
    } cases[] = {
        {225338, 4444, 1951},   // 10.014,02 less 1.953,74 (not 1.953,73) = 8.060,28 (not 8.060,29)
        {2499, 1005, 0},        // 25,11495 shows 25,11
        {99, 1000, 50},         // 0,99 less 0,00
        {18515, 1127, 3552},    // 208,66 less 74,12 = 134,54
        {-2656, 1685, 4511},    // -44,75 less -20,19 = -24,56 (not -24,57)
        {1001, 500, 1000},      // 5,01 less 0,50 (10% of 5,01, not of 5,005) = 4,51
        {-25, 500, 0},          // -0,125 shows -0,13
        {91966, 4956, 0},
    };
    constexpr linecalculator::Cents Rate = 2000;   // A1's 20%
    linecalculator::Cents taxable = 0;
    QStringList stored;
    int nriga = 0;
    for (const Case& c : cases) {
        const QString typed = linecalculator::decimals(c.price, 2) + QStringLiteral(" x ")
                              + linecalculator::decimals(c.quantity, 3) + QStringLiteral(" less ")
                              + linecalculator::decimals(c.discount, 2);
        SCOPED_TRACE(typed.toStdString());
        frmDettaglio& line = open();
        type(line.txtArt_ID, QStringLiteral("A1"));
        type(line.txtPrezzo, linecalculator::decimals(c.price, 2));
        type(line.txtQuantita, linecalculator::decimals(c.quantity, 3));
        type(line.txtSconto, linecalculator::decimals(c.discount, 2));
        const linecalculator::Figures f = linecalculator::figures(c.price, c.quantity, c.discount, Rate);
        EXPECT_EQ(QStringList({line.txtImportoOrdine->text(), line.txtImportoSconto->text(), line.txtImponibile->text(),
                               line.txtTotaleIva->text(), line.txtIMPORTO->text()}),
                  QStringList({linecalculator::shown(f.order), linecalculator::shown(f.discount),
                               linecalculator::shown(f.taxable), linecalculator::shown(f.vat),
                               linecalculator::shown(f.total)}));
        line.Salva();
        taxable += f.taxable;
        stored << QStringLiteral("%1|%2").arg(++nriga).arg(f.taxable);
    }
    // As the document's save writes its lines: its FATT_ID in each, then the batch.
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        lines.fields(QStringLiteral("FATT_ID")).setValue(vb::Variant(1));
        lines.update();
    }
    testwrites::seed([&] { lines.updateBatch(); });
    EXPECT_EQ(programRows(QStringLiteral("SELECT NRIGA, CLNG(IMPORTO * 100) FROM DETT_FATTURE "
                                         "WHERE FATT_ID=1 ORDER BY NRIGA")),
              stored);
    const documents::ShownTotals totals = documents::shownTotals(lines);
    const linecalculator::Cents vat = linecalculator::halfUp(taxable * Rate, 10000);
    EXPECT_EQ(totals.taxable, linecalculator::shown(taxable));
    EXPECT_EQ(totals.vat, linecalculator::shown(vat));
    EXPECT_EQ(totals.total, linecalculator::shown(taxable + vat));
}

// Past ten thousand billions Format's fifteen digits no longer hold the
// cents. The line's amount is kept in a double, whose step there is 1/16:
// 299.999.999.999.993,05 is held as 299.999.999.999.993,0625. The totals,
// stored as they are shown, are that amount's cents (,06), its 20% VAT
// (59.999.999.999.998,6125: ,61) and their sum, so they agree with the line.
TEST_F(LineSavingTest, TotalsPastFifteenDigitsKeepEveryCentTheLineHolds)
{
    frmDettaglio& line = open();
    type(line.txtArt_ID, QStringLiteral("A1"));
    type(line.txtPrezzo, QStringLiteral("299.999.999.999.993,05"));
    type(line.txtQuantita, QStringLiteral("1"));
    EXPECT_EQ(line.txtImponibile->text().toStdString(), "299.999.999.999.993,05");
    line.Salva();
    ASSERT_EQ(lines.recordCount(), 1);
    lines.moveFirst();
    EXPECT_EQ(lines.fields(QStringLiteral("IMPORTO")).value().toDouble(), 299999999999993.0625);

    const documents::ShownTotals totals = documents::shownTotals(lines);
    EXPECT_EQ(totals.taxable.toStdString(), "299.999.999.999.993,06");
    EXPECT_EQ(totals.vat.toStdString(), "59.999.999.999.998,61");
    EXPECT_EQ(totals.total.toStdString(), "359.999.999.999.991,67");
}

// The editor reaches the document window it was opened on, whatever that
// window's tag has become (a new document's first save changes it).
TEST_F(LineSavingTest, TheLineReachesItsDocumentWindowWhateverItsTag)
{
    frmDettaglio& line = open();
    Forms::setTag(owner, QStringLiteral("FrmDocumento_2_F_1"));
    type(line.txtPrezzo, QStringLiteral("5"));
    line.Salva();
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(line.changed());
    EXPECT_EQ(Forms::activeChild(), owner.data());
    EXPECT_EQ(Forms::tagOf(&line), QStringLiteral("frmDettaglio_2_F_1_1"));
    EXPECT_TRUE(messages().isEmpty());
}

// Without its document window the editor touches no line: it says so and
// stays open with the user's values, whether that window is gone or only
// unloaded from the list of windows (its set of lines closed).
TEST_F(LineSavingTest, WithoutItsDocumentWindowNoLineIsTouchedAndTheEditorStaysOpen)
{
    const std::function<void()> gone[] = {
        [this] {
            Forms::remove(owner);
            lines.close();
        },
        [this] {
            Forms::remove(owner);
            delete owner->parentWidget();
        },
    };
    for (const auto& documentGoes : gone) {
        lines = linesOf(1);
        frmDettaglio& line = open();
        documentGoes();
        type(line.txtPrezzo, QStringLiteral("5"));
        ui.answerMessage(ui::vbOK);
        line.Salva();
        EXPECT_EQ(messages().last(), QStringLiteral("Il documento della riga di dettaglio non è aperto."));
        EXPECT_EQ(linesOf(1).recordCount(), 0);
        if (lines.state() == ado::adStateOpen) {
            EXPECT_EQ(lines.recordCount(), 0);
        }
        EXPECT_EQ(saves, 0);
        EXPECT_TRUE(line.changed());
        EXPECT_EQ(line.txtPrezzo->text(), QStringLiteral("5,00"));
        EXPECT_EQ(Forms::activeChild(), &line);
    }
}

TEST_F(LineSavingTest, ClosingAChangedLineAsksFirst)
{
    frmDettaglio& line = open();
    EXPECT_TRUE(line.close());   // unchanged: no question
    EXPECT_TRUE(messages().isEmpty());

    struct Case {
        const char* name;
        int answer;
        const char* discount;
        bool closes;
        long linesAfter;
    } cases[] = {
        {"no", ui::vbNo, "0", true, 0},
        {"yes, and the save is refused", ui::vbYes, "150", false, 0},
        {"yes", ui::vbYes, "5", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDettaglio& changed = open();
        type(changed.txtSconto, QString::fromUtf8(c.discount));
        ui.answerMessage(c.answer);
        if (!c.closes)
            ui.answerMessage(ui::vbOK);
        EXPECT_EQ(changed.close(), c.closes);
        EXPECT_EQ(ui.shown().value(ui.shown().size() - (c.closes ? 1 : 2)).text,
                  QStringLiteral("Salvare il nuovo dettaglio del documento conto 1 numero 7 del 05/03/2011?"));
        if (!c.closes) {
            EXPECT_EQ(changed.txtSconto->text(), QString::fromUtf8(c.discount) + QStringLiteral(",00"));
            changed.Annulla();   // closes without asking
        }
        EXPECT_EQ(lines.recordCount(), c.linesAfter);
    }
}

TEST_F(LineSavingTest, AChangedPrintedCodeAloneIsAChangeToSave)
{
    frmDettaglio& line = open();
    type(line.txtAlias, QStringLiteral("STAMPA-1"));
    ui.answerMessage(ui::vbYes);
    EXPECT_TRUE(line.close());
    EXPECT_EQ(rowsOf(lines, {"NRIGA", "ALIAS"}), QStringList({"1|STAMPA-1"}));
}

TEST_F(LineSavingTest, TheQuestionNamesTheLineAndItsDocument)
{
    addLine(1, 2, QStringLiteral("20"));
    lines = linesOf(1);
    frmDettaglio& line = open(2);
    type(line.txtQuantita, QStringLiteral("2"));
    ui.answerMessage(ui::vbNo);
    line.close();
    EXPECT_EQ(messages().last(), QStringLiteral("Salvare il dettaglio riga 2 del documento conto 1 numero 7 del 05/03/2011?"));

    // A document never saved, and a user who only views, who is never asked.
    frmDettaglio& fresh = open();
    fresh.setIDdoc(0);
    type(fresh.txtQuantita, QStringLiteral("2"));
    ui.answerMessage(ui::vbNo);
    fresh.close();
    EXPECT_EQ(messages().last(), QStringLiteral("Salvare il nuovo dettaglio del nuovo documento?"));
    frmDettaglio& viewer = open();
    type(viewer.txtQuantita, QStringLiteral("2"));
    ModGlobali::LivelloUtente = 1;
    EXPECT_TRUE(viewer.close());
    EXPECT_EQ(messages().size(), 2);
}

} // namespace
