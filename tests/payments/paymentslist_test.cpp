// The payments list: its rows, status pictures and fifteen totals from the
// filter's query, the sort built by clicking headings, and the commands on
// the selected instalment (pay on a day picked, unpay, delete, split,
// merge) with the document's payment state after each, their refusals, a
// failure leaving the database as it was, and a user who may only view.

#include "paymentsdata.h"
#include "support/headingclick.h"
#include "support/textfitcheck.h"

#include "payments/frmPagamenti.h"
#include "payments/paymentfilter.h"
#include "payments/paymentrows.h"
#include "platform/ui/scriptedui.h"
#include "platform/ui/colors.h"
#include "platform/widgets/flexgrid.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QPlainTextEdit>
#include <ostream>

// paymentfilter_test.cpp defines the same function. Being inline, both may be linked into one
// program, but then the two definitions have to stay identical.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using payments::ColImportoScad;
using payments::ColPagId;

// Every instalment with every field.
const QString Tutte = QStringLiteral("SELECT PAG_ID, FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                                     "NZ(DATA_PAG, ''), MEZ_PAG, BLOCCATO, NZ(NC_ID, 0) FROM PAGAMENTI ORDER BY PAG_ID");

// Seeds two documents that behave differently. Document 1 has a total of 300 in three instalments
// of 100, one of them paid, plus a refund of -50. Document 3 has a total of 100 but 107 paid,
// which makes it inconsistent. The totals, orders and row counts expected below are worked out
// from these rows, so a change here reaches most of the tests.
class PaymentsListTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        const QString E = QStringLiteral("E");
        documento(true, 1, QStringLiteral("F"), 1, QStringLiteral("2023-11-10"), 300);
        documento(true, 2, QStringLiteral("R"), 2, QStringLiteral("2024-02-05"), 50);
        documento(true, 3, QStringLiteral("F"), 3, QStringLiteral("2024-03-01"), 100, QStringLiteral("S"));
        documento(true, 4, QStringLiteral("N"), 4, QStringLiteral("2024-02-20"), 50);
        // An incoming document with the id of an outgoing one.
        documento(false, 1, QStringLiteral("F"), 9, QStringLiteral("2024-01-20"), 40);
        rata1 = rata(1, E, QStringLiteral("2023-12-10"), 100, QStringLiteral("Rata"), true);
        rata2 = rata(1, E, QStringLiteral("2024-01-10"), 100, QStringLiteral("Rata"));
        rata3 = rata(1, E, QStringLiteral("2024-04-10"), 100, QStringLiteral("Rata"));
        rimborso = rata(1, E, QStringLiteral("2024-02-20"), -50, QStringLiteral("Rimborso"), false, true, 4);
        saldo = rata(3, E, QStringLiteral("2024-03-01"), 100, QStringLiteral("Saldo"), true, true);
        // Due on the very day the clock is fixed at, to test the border between due and overdue.
        mora = rata(3, E, QStringLiteral("2024-03-15"), 5, QStringLiteral("Mora"));
        // The small initial is intended: the database treats "rata" like "Rata" when it judges the
        // document, while the totals panel puts it in the group of other kinds.
        minuscola = rata(3, E, QStringLiteral("2024-03-05"), 7, QStringLiteral("rata"), true);
        spese = rata(3, E, QStringLiteral("2024-03-20"), 3, QStringLiteral("Spese"));
        fornitore = rata(1, QStringLiteral("U"), QStringLiteral("2024-02-01"), 40, QStringLiteral("Rata"));
    }

    // The query is run here, so rows have to be seeded before the call. A row written directly to
    // the database afterwards is not in the list until it loads again.
    frmPagamenti* lista()
    {
        auto* list = child(new frmPagamenti);
        list->setQuery(payments::queryPagamenti(payments::FiltroPag{}));
        return list;
    }

    // Starts at row 1 because row 0 holds the headings. The row of a document without instalments
    // gives an empty text in the id column.
    static QStringList colonna(const frmPagamenti* list, int col)
    {
        QStringList texts;
        for (int row = 1; row < list->fxgPagamenti->rows(); ++row)
            texts << list->fxgPagamenti->textMatrix(row, col);
        return texts;
    }

    // ASSERT_TRUE needs a function that returns void, hence the helper. A failure ends the helper
    // only and the test goes on, so look at the first failure reported.
    static void seleziona(frmPagamenti* list, long pagId) { ASSERT_TRUE(list->selezionaRata(pagId)); }

    long rata1 = 0, rata2 = 0, rata3 = 0, rimborso = 0, saldo = 0, mora = 0, minuscola = 0, spese = 0, fornitore = 0;
};

TEST_F(PaymentsListTest, RowsCarryTheirStatusPictures)
{
    // The rows are read without opening the list, so this checks the choice of pictures apart from
    // the grid.
    const std::vector<payments::RigaPagamento> righe =
        payments::leggiRighe(payments::queryPagamenti(payments::FiltroPag{}));
    QMap<long, int> pictures;
    int documentRows = 0;
    for (const payments::RigaPagamento& r : righe) {
        if (r.pagId.isNull())
            ++documentRows;
        else
            pictures[r.pagId.toLong()] = r.immagine;
    }
    struct Case {
        const char* name;
        long pagId;
        int picture;
    };
    // Picture 99 is inconsistency by itself: "mora" is due today and "spese" later, and both show
    // it only because of their document. The two locked rows have numbers six above those of the
    // same state unlocked: 104 against 98 for overdue, 106 against 100 for paid and inconsistent.
    const Case cases[] = {
        {"paid", rata1, 97},
        {"overdue", rata2, 98},
        {"not yet due", rata3, 0},
        {"locked refund, overdue", rimborso, 104},
        // Document 3's paid instalments of the counting kinds, "rata" among
        // them as the database compares kinds, exceed its total.
        {"paid, locked, inconsistent", saldo, 106},
        {"due today is not overdue", mora, 99},
        {"paid, inconsistent", minuscola, 100},
        {"not yet due, inconsistent", spese, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing instalment gives -1. The default of 0 would be the same as "no picture" and
        // would hide a row that was not read.
        EXPECT_EQ(pictures.value(c.pagId, -1), c.picture);
    }
    EXPECT_EQ(documentRows, 1) << "the receipt without instalments";
    EXPECT_FALSE(pictures.contains(fornitore)) << "incoming instalments belong to the other movement";
}

// A listed instalment's document is judged by all its instalments of its
// movement, also those the filter leaves out of the list.
TEST_F(PaymentsListTest, ADocumentIsJudgedByAllItsInstalmentsWhateverTheListShows)
{
    // The range of one day, 01/03/2024, matches "saldo" alone; the other instalments of document 3
    // are due later in the month.
    payments::FiltroPag soloSaldo;
    soloSaldo.dataScad.tutte = false;
    soloSaldo.dataScad.periodo = QStringLiteral("Per Data");
    soloSaldo.dataScad.dal = vb::DateSerial(2024, 3, 1);
    soloSaldo.dataScad.al = vb::DateSerial(2024, 3, 1);
    payments::FiltroPag entrate;
    entrate.movimentoIdx = 1;
    struct Case {
        const char* name;
        payments::FiltroPag filtro;
        long pagId;
        int picture;
    };
    const Case cases[] = {
        // With "rata" (paid, 7) left out, the paid 107 still exceed the total of 100.
        {"one instalment of an inconsistent document listed", soloSaldo, saldo, 106},
        // The outgoing document 1 has paid 100, more than this one's total of 40.
        {"an incoming document with an outgoing one's id", entrate, fornitore, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<payments::RigaPagamento> righe = payments::leggiRighe(payments::queryPagamenti(c.filtro));
        // A fatal check, because the lines below index the first row and must not run on an empty
        // result.
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].pagId.toLong(), c.pagId);
        EXPECT_EQ(righe[0].immagine, c.picture);
    }
}

TEST_F(PaymentsListTest, TheTotalsPanelAddsEachDocumentOnceAndEachKindInItsGroup)
{
    frmPagamenti* list = lista();
    // The documents add up to 300 + 50 + 100 = 450, with document 1 counted once although it fills
    // four rows. Collected on documents is 100 + 100 = 200, leaving 250. The paid "rata" of 7 goes
    // with the 3 of "spese" into the other kinds. All instalments give 300 - 50 + 100 + 5 + 7 + 3
    // = 415, of which 207 are paid and 208 open. The 40 of the incoming document must not appear.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {list->txtImpDocumenti, "450,00"},       {list->txtImpDocRiscossi, "200,00"},
        {list->txtImpDocResidui, "250,00"},      {list->txtTotInteressi, "5,00"},
        {list->txtTotInteressiRiscossi, "0,00"}, {list->txtTotInteressiResidui, "5,00"},
        {list->txtTotRimborsi, "-50,00"},        {list->txtTotRimborsiRiscossi, "0,00"},
        {list->txtTotRimborsiResidui, "-50,00"}, {list->txtTotAltro, "10,00"},
        {list->txtTotAltroRiscossi, "7,00"},     {list->txtTotAltroResidui, "3,00"},
        {list->txtImpScadenze, "415,00"},        {list->txtImpScadRiscossi, "207,00"},
        {list->txtImpScadResidui, "208,00"},
    };
    for (const auto& [box, expected] : boxes)
        EXPECT_EQ(box->text(), QLatin1String(expected)) << box->objectName().toStdString();

    // Default order: movement, account, type, date, number, due date.
    EXPECT_EQ(colonna(list, ColPagId),
              (QStringList{QString::number(rata1), QString::number(rata2), QString::number(rimborso),
                           QString::number(rata3), QString::number(saldo), QString::number(minuscola),
                           QString::number(mora), QString::number(spese), QString()}));
    // The receipt comes last because type R sorts after F. It has no instalment, yet its row still
    // has to show the document's total and customer.
    const int last = list->fxgPagamenti->rows() - 1;
    EXPECT_EQ(list->fxgPagamenti->textMatrix(last, payments::ColTotaleDoc), QStringLiteral("50,00"));
    EXPECT_EQ(list->fxgPagamenti->textMatrix(last, payments::ColCliente), QStringLiteral("ROSSI srl"));
    EXPECT_EQ(list->txtOrdinamento->toPlainText(),
              QStringLiteral("> Mov. di cassa\n> Conto doc.\n> Tipo doc.\n> Data doc.\n> Numero doc.\n> Data scadenza"));
    EXPECT_TRUE(list->cckFiltroAttivo->isChecked());

    // An empty result says so, and the totals stay at zero.
    payments::FiltroPag nessuno;
    // The seeded documents all have account 001, so 999 selects nothing.
    nessuno.tuttiConti = false;
    nessuno.conto = QStringLiteral("999");
    list->setQuery(payments::queryPagamenti(nessuno));
    // One heading row and one row for the message: an empty result does not leave the grid without
    // a data row.
    EXPECT_EQ(list->fxgPagamenti->rows(), 2);
    EXPECT_EQ(list->fxgPagamenti->textMatrix(1, payments::ColStatus), QStringLiteral("[Nessuna scadenza presente!]"));
    EXPECT_EQ(list->txtImpScadenze->text(), QStringLiteral("0,00"));
}

// Clicked with the mouse, a heading's column becomes the first key: the
// rows follow it at once; clicked again, the default order comes back.
TEST_F(PaymentsListTest, ClickingAHeadingWithTheMouseSortsTheRowsByItFirst)
{
    frmPagamenti* list = lista();
    // The list is made wide and shown so that the headings are laid out and the one to click lies
    // within the visible part.
    list->resize(1400, 700);
    list->show();
    const QStringList before = colonna(list, ColPagId);
    clickHeading(list->fxgPagamenti, ColImportoScad);
    EXPECT_EQ(list->StringOrdinamento(), QStringLiteral("IMPORTO_SCAD, ") + payments::ordinePredefinito());
    // The order is ascending, and the receipt without instalments comes first because its amount
    // is null. After it come -50, 3 and 5.
    EXPECT_EQ(colonna(list, ColImportoScad).mid(0, 4),
              (QStringList{QString(), QStringLiteral("-50,00"), QStringLiteral("3,00"), QStringLiteral("5,00")}));
    clickHeading(list->fxgPagamenti, ColImportoScad);
    EXPECT_EQ(list->StringOrdinamento(), payments::ordinePredefinito());
    EXPECT_EQ(colonna(list, ColPagId), before);
}

// A click that falls on no heading changes no order: on the empty part of
// an empty list, below the rows, beside the last heading, also right after
// a heading was clicked.
TEST_F(PaymentsListTest, AClickOnNoHeadingChangesNoOrder)
{
    frmPagamenti* list = lista();
    list->resize(1400, 700);
    list->show();
    widgets::FlexGrid* grid = list->fxgPagamenti;
    // Mouse events for the cells go to the view's viewport, not to the grid around it. The header
    // is a widget of its own with its own viewport, so the two kinds of click need different
    // targets and coordinates.
    QWidget* cells = grid->view()->viewport();
    QHeaderView* heading = grid->view()->horizontalHeader();
    // A function rather than a fixed point, because the last row moves when the list is loaded
    // again. The cell's rectangle is in grid coordinates and is mapped to the viewport that gets
    // the click, 20 pixels below the row.
    const auto belowTheRows = [&] {
        const QRect last = grid->cellRect(grid->rows() - 1, 0);
        return cells->mapFrom(grid, QPoint(last.center().x(), last.bottom() + 20));
    };
    const auto besideTheHeadings = [&] {
        const int end = heading->sectionViewportPosition(payments::NumeroColonne - 1)
            + heading->sectionSize(payments::NumeroColonne - 1);
        return QPoint(end + 10, 3);
    };
    const QString order = payments::ordinePredefinito();
    const QString words = list->txtOrdinamento->toPlainText();

    payments::FiltroPag nessuno;
    nessuno.tuttiConti = false;
    nessuno.conto = QStringLiteral("999");
    list->setQuery(payments::queryPagamenti(nessuno));
    ASSERT_EQ(grid->rows(), 2);
    // Makes sure the point lies inside the viewport; outside it, the click would prove nothing.
    ASSERT_LT(belowTheRows().y(), cells->height());
    // The order is checked after each of the two clicks. Since a second click on a heading undoes
    // the first, a check at the end alone could miss a pair of clicks wrongly taken as heading
    // clicks.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(cells, Qt::LeftButton, {}, belowTheRows());
        EXPECT_EQ(list->StringOrdinamento(), order) << "click " << click;
        EXPECT_EQ(list->txtOrdinamento->toPlainText(), words) << "click " << click;
    }
    // This part runs only when there is room to the right of the last heading, which depends on
    // the column widths.
    if (besideTheHeadings().x() < heading->viewport()->width()) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, besideTheHeadings());
        EXPECT_EQ(list->StringOrdinamento(), order);
    }
    clickHeading(grid, ColImportoScad);
    const QString clicked = QStringLiteral("IMPORTO_SCAD, ") + order;
    ASSERT_EQ(list->StringOrdinamento(), clicked);
    // The grid may still hold the column clicked last. If this click were taken for that heading,
    // the amount key would be removed and the order would fall back to the default.
    QTest::mouseClick(cells, Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(list->StringOrdinamento(), clicked) << "the heading clicked before is not clicked again";
}

TEST_F(PaymentsListTest, HeadingClicksBuildTheSortOrderAndKeepTheTotals)
{
    frmPagamenti* list = lista();
    // Written out in full instead of being taken from payments::ordinePredefinito, so that a
    // change of the default order is noticed here.
    const QString predefinito = QStringLiteral("MOVIMENTO, CONTO_ID, TIPO, DATA_FATT, FATT_NUM, DATA_SCAD");
    const QString parole =
        QStringLiteral("> Mov. di cassa\n> Conto doc.\n> Tipo doc.\n> Data doc.\n> Numero doc.\n> Data scadenza");

    // Each clicked heading becomes the first key, before the default order.
    list->Ordina(payments::ColCliente);
    list->Ordina(payments::ColStatus);   // no key: the order stays
    list->Ordina(ColImportoScad);
    // The latest click stands first: the amount was clicked after the customer, so IMPORTO_SCAD
    // comes before ALIAS, and the words in the box follow the same order.
    EXPECT_EQ(list->StringOrdinamento(), QStringLiteral("IMPORTO_SCAD, ALIAS, ") + predefinito);
    EXPECT_EQ(list->txtOrdinamento->toPlainText(), QStringLiteral("> Importo scadenza\n> Cliente\n") + parole);
    EXPECT_EQ(colonna(list, ColImportoScad), (QStringList{QString(), QStringLiteral("-50,00"), QStringLiteral("3,00"),
                                                          QStringLiteral("5,00"), QStringLiteral("7,00"),
                                                          QStringLiteral("100,00"), QStringLiteral("100,00"),
                                                          QStringLiteral("100,00"), QStringLiteral("100,00")}));
    // Sorting loads the rows again; the total must stay at 415 and not be added on top of the
    // earlier sum.
    EXPECT_EQ(list->txtImpScadenze->text(), QStringLiteral("415,00"));
    widgets::FlexGrid* grid = list->fxgPagamenti;
    // Colour and alignment are read from the grid's current cell, so row and column have to be set
    // before each reading. Row 0 is the heading row.
    grid->setRow(0);
    grid->setCol(ColImportoScad);
    EXPECT_EQ(grid->cellBackColor(), ui::toQColor(0xCAA2B3)) << "the sorted heading is coloured";
    grid->setCol(payments::ColTotaleDoc);
    EXPECT_NE(grid->cellBackColor(), ui::toQColor(0xCAA2B3));
    EXPECT_EQ(grid->cellAlignment(), widgets::FlexAlign::LeftTop);
    grid->setCol(ColImportoScad);
    EXPECT_EQ(grid->cellAlignment(), widgets::FlexAlign::LeftTop) << "a heading stands left above its amounts";

    // A click on a key further down brings it first; a click on the first
    // key takes it away, and the clicks undone one by one give back the
    // default order.
    list->Ordina(payments::ColCliente);
    EXPECT_EQ(list->StringOrdinamento(), QStringLiteral("ALIAS, IMPORTO_SCAD, ") + predefinito);
    EXPECT_EQ(list->txtOrdinamento->toPlainText(), QStringLiteral("> Cliente\n> Importo scadenza\n") + parole);
    list->Ordina(payments::ColCliente);
    EXPECT_EQ(list->StringOrdinamento(), QStringLiteral("IMPORTO_SCAD, ") + predefinito);
    EXPECT_EQ(list->txtOrdinamento->toPlainText(), QStringLiteral("> Importo scadenza\n") + parole);
    list->Ordina(ColImportoScad);
    EXPECT_EQ(list->StringOrdinamento(), predefinito);
    EXPECT_EQ(list->txtOrdinamento->toPlainText(), parole);
    EXPECT_EQ(list->txtImpScadenze->text(), QStringLiteral("415,00"));
}

// Two clicks on any heading give back the default order and its words: the
// key clicked goes, every default key stays.
TEST_F(PaymentsListTest, TwoClicksOnAnyHeadingGiveBackTheDefaultOrder)
{
    frmPagamenti* list = lista();
    // The rows in default order, compared after each pair of clicks.
    const QStringList rows = colonna(list, ColPagId);
    // The column numbers run from 0 to 16 without 2. Several of these columns, such as "Tipo doc."
    // and "Data scadenza", are default keys themselves; there the second click must take away the
    // clicked key and leave the default one in its place.
    const struct {
        const char* heading;
        int col;
    } headings[] = {{"ID", 0},           {"ID doc.", 1},      {"Mov. di cassa", 3},  {"Tipo doc.", 4},
                    {"Conto doc.", 5},   {"Numero doc.", 6},  {"Data doc.", 7},      {"Totale doc.", 8},
                    {"Data scadenza", 9}, {"Importo", 10},    {"Tipo scadenza", 11}, {"Data pagamento", 12},
                    {"Cliente", 13},     {"Note", 14},        {"Mezzo", 15},         {"Conto bancario", 16}};
    for (const auto& heading : headings) {
        SCOPED_TRACE(heading.heading);
        // The same list serves all headings, so a key left behind by one pair of clicks would also
        // show in the checks of the next.
        list->Ordina(heading.col);
        list->Ordina(heading.col);
        EXPECT_EQ(list->StringOrdinamento(), QStringLiteral("MOVIMENTO, CONTO_ID, TIPO, DATA_FATT, FATT_NUM, DATA_SCAD"));
        EXPECT_EQ(list->txtOrdinamento->toPlainText(),
                  QStringLiteral("> Mov. di cassa\n> Conto doc.\n> Tipo doc.\n> Data doc.\n> Numero doc.\n"
                                 "> Data scadenza"));
        EXPECT_EQ(colonna(list, ColPagId), rows);
    }
}

TEST_F(PaymentsListTest, PayingOnTheDayPickedSettlesTheDocumentAndUnpayingReopensIt)
{
    frmPagamenti* list = lista();
    // Paying the two open instalments of document 1 reaches its total of 300.
    main->giorno = vb::DateSerial(2024, 3, 20);
    seleziona(list, rata2);
    list->Paga(true);
    seleziona(list, rata3);
    list->Paga(true);
    // The picker is opened on the due date of the instalment, here that of rata2, and not on
    // today's date.
    EXPECT_TRUE(main->calls.contains(QStringLiteral("ApriCalendario 10/01/2024")));
    // With the last payment 100 + 100 + 100 reaches 300, and the instalment that completes it
    // changes its kind from Rata to Saldo. The paid instalments end up locked, also rata1, which
    // was seeded unlocked. The refund stays unpaid; it was locked from the start.
    EXPECT_EQ(rate(1, QStringLiteral("E")),
              (QStringList{QStringLiteral("10/12/2023|100|Rata|Vero|Vero"), QStringLiteral("10/01/2024|100|Rata|Vero|Vero"),
                           QStringLiteral("20/02/2024|-50|Rimborso|Falso|Vero"),
                           QStringLiteral("10/04/2024|100|Saldo|Vero|Vero")}));
    EXPECT_EQ(statoPag(1), QStringLiteral("S"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_PAG FROM PAGAMENTI WHERE PAG_ID=%1").arg(rata3)),
              QStringList{QStringLiteral("20/03/2024")});
    EXPECT_EQ(rate(1, QStringLiteral("U")), QStringList{QStringLiteral("01/02/2024|40|Rata|Falso|Falso")})
        << "the incoming document with the same id is left alone";

    // Already paid; the picker closed; unpaying after the question.
    seleziona(list, rata3);
    // Answers are queued before the command that asks, because the message is shown and answered
    // within the call.
    ui.answerMessage(ui::vbOK);
    list->Paga(true);
    seleziona(list, rata1);
    ui.answerMessage(ui::vbYes);
    list->Paga(false);
    // Two of the three instalments are still paid, so the state goes from S to P and not back to
    // N.
    EXPECT_EQ(statoPag(1), QStringLiteral("P"));
    // No day set means the picker is closed without a choice. The payment is then dropped without
    // a message, which is why only two messages are expected below and rata1 still has no payment
    // date.
    main->giorno.reset();
    seleziona(list, rata1);
    list->Paga(true);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("La scadenza è già pagata."),
                                       QStringLiteral("Sei sicuro di voler eliminare il pagamento della scadenza "
                                                      "selezionata?")}));
    EXPECT_EQ(programRows(QStringLiteral("SELECT PAGATO, NZ(DATA_PAG, '') FROM PAGAMENTI WHERE PAG_ID=%1").arg(rata1)),
              QStringList{QStringLiteral("Falso|")});
    EXPECT_EQ(list->rataSelezionata().pagId, rata1) << "the reload keeps the selected row";
}

TEST_F(PaymentsListTest, DeletingAPaidInstalmentWarnsAndRecomputesTheDocument)
{
    frmPagamenti* list = lista();
    // documento seeds state N although rata1 is paid. Setting P first makes the return to N after
    // the deletion visible; otherwise the check would pass even if nothing was computed.
    execute(QStringLiteral("UPDATE FATTURE SET STATO_PAG='P' WHERE FATT_ID=1"));
    seleziona(list, rata1);
    ui.answerMessage(ui::vbYes);
    list->EliminaRata();
    EXPECT_EQ(messages().last(), QStringLiteral("Eliminare la scadenza 10/12/2023 di € 100,00 (Rata)?\r\n\r\n"
                                                "ATTENZIONE: la scadenza risulta pagata!"));
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI"), QStringLiteral("PAG_ID=%1").arg(rata1)), 0);
    EXPECT_EQ(statoPag(1), QStringLiteral("N")) << "no paid instalment is left";

    // A refund is refused; a locked one asks twice; a document row has none.
    seleziona(list, rimborso);
    ui.answerMessage(ui::vbOK);
    list->EliminaRata();
    // "saldo" is both locked and paid, so two questions come one after the other. Yes to the first
    // and No to the second must leave it in place.
    seleziona(list, saldo);
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbNo);
    list->EliminaRata();
    // Document 2 has no instalments, so this selects a row without a PAG_ID.
    list->selezionaDocumento(2, QStringLiteral("E"));
    ui.answerMessage(ui::vbOK);
    list->EliminaRata();
    EXPECT_EQ(messages().mid(1),
              (QStringList{QStringLiteral("Impossibile eliminare una scadenza riferita ad una nota di credito.\r\n"
                                          "Eliminare la nota di credito o il collegamento tra i documenti."),
                           QStringLiteral("La scadenza risulta bloccata. Eliminare comunque?"),
                           QStringLiteral("Eliminare la scadenza 01/03/2024 di € 100,00 (Saldo)?\r\n\r\n"
                                          "ATTENZIONE: la scadenza risulta pagata!"),
                           QStringLiteral("Selezionare una scadenza.")}));
    // Nine instalments were seeded and only rata1 was deleted.
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 8);
}

TEST_F(PaymentsListTest, SplitAndMergeReplaceTheirInstalmentsInOneStep)
{
    frmPagamenti* list = lista();
    seleziona(list, rata3);
    // The parts, 60 and 40, add up to the 100 of the instalment they replace. Only date, amount
    // and kind are given; means, bank account, note and movement have to be taken over from the
    // old row, as the query below checks.
    list->SalvaRateizzazione({{vb::DateSerial(2024, 4, 10), vb::Currency::fromDouble(60), QStringLiteral("Rata")},
                              {vb::DateSerial(2024, 5, 10), vb::Currency::fromDouble(40), QStringLiteral("Rata")}});
    EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, PAGATO, MEZ_PAG, CONTO_BANCARIO, NOTE, "
                                         "MOV_CASSA FROM PAGAMENTI WHERE FATT_ID=1 AND TIPO_DESCR='Rata' AND PAGATO=0 "
                                         "AND MOV_CASSA='E' ORDER BY DATA_SCAD")),
              (QStringList{QStringLiteral("10/01/2024|100|Falso|Bonifico|IT00|nota|E"),
                           QStringLiteral("10/04/2024|60|Falso|Bonifico|IT00|nota|E"),
                           QStringLiteral("10/05/2024|40|Falso|Bonifico|IT00|nota|E")}));
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI"), QStringLiteral("PAG_ID=%1").arg(rata3)), 0);
    // The document's payment state follows the split as it follows every
    // other change of its instalments: one of its three is paid.
    EXPECT_EQ(statoPag(1), QStringLiteral("P"));

    seleziona(list, rata2);
    // The split does not hand back the new ids, so the part of 40 is looked up by its amount. The
    // movement is needed in the condition because the incoming instalment is also 40.
    const long target = programRows(QStringLiteral("SELECT PAG_ID FROM PAGAMENTI WHERE IMPORTO_SCAD=40 AND MOV_CASSA='E'")).value(0).toLong();
    list->SalvaUnificazione(target);
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI"), QStringLiteral("PAG_ID=%1").arg(rata2)), 0);
    // The selected instalment is merged into the target: 40 + 100 = 140. The target keeps its id
    // and its own due date, 10/05/2024, and the selected row disappears.
    EXPECT_EQ(programRows(QStringLiteral("SELECT IMPORTO_SCAD, DATA_SCAD FROM PAGAMENTI WHERE PAG_ID=%1").arg(target)),
              QStringList{QStringLiteral("140|10/05/2024")});
    EXPECT_TRUE(list->selezionaRata(target)) << "the list shows the merged instalment";
}

TEST_F(PaymentsListTest, AFailingWriteLeavesEveryInstalmentAsItWas)
{
    frmPagamenti* list = lista();
    const QString all = Tutte;
    const QStringList before = programRows(all);
    const QString stato = statoPag(1);
    // The triggers are set after the list is filled and the rows are noted, so that only the
    // commands under test meet them.
    guastaPagamenti();
    // The picker has to answer a day, or paying would stop before it reaches the write.
    main->giorno = vb::DateSerial(2024, 3, 20);
    struct Case {
        const char* name;
        std::function<void()> command;
        int answers;   // Yes to the questions before the write
        const char* routine;
    };
    // The number is how many questions come before the write: removing a payment and deleting ask
    // once, the others do not ask. Paying and unpaying report the same routine because both go
    // through Paga.
    const Case cases[] = {
        {"pay", [&] { seleziona(list, rata2); list->Paga(true); }, 0, "frmPagamenti_Paga"},
        {"unpay", [&] { seleziona(list, rata1); list->Paga(false); }, 1, "frmPagamenti_Paga"},
        {"delete", [&] { seleziona(list, rata2); list->EliminaRata(); }, 1, "frmPagamenti_EliminaRata"},
        {"split", [&] {
             seleziona(list, rata3);
             list->SalvaRateizzazione({{vb::DateSerial(2024, 4, 10), vb::Currency::fromDouble(50), QStringLiteral("Rata")},
                                       {vb::DateSerial(2024, 5, 10), vb::Currency::fromDouble(50), QStringLiteral("Rata")}});
         }, 0, "frmPagamenti_SalvaRateizzazione"},
        {"merge", [&] { seleziona(list, rata2); list->SalvaUnificazione(rata3); }, 0, "frmPagamenti_SalvaUnificazione"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.answers; ++i)
            ui.answerMessage(ui::vbYes);
        // One more answer closes the message that reports the failure. It is queued last, since
        // the questions come before the write.
        ui.answerMessage(ui::vbOK);
        c.command();
        EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: ") + QLatin1String(c.routine)))
            << messages().last().toStdString();
        // Compares the whole table, not just the selected row, so that a split or merge that
        // stopped halfway would be seen.
        EXPECT_EQ(programRows(all), before);
        // The triggers do not cover FATTURE, so a state written before or after the failing step
        // would stay unless the whole command is undone.
        EXPECT_EQ(statoPag(1), stato);
    }
}

TEST_F(PaymentsListTest, AUserWhoMayOnlyViewChangesNothing)
{
    frmPagamenti* list = lista();
    const QStringList before = programRows(Tutte);
    // The level is lowered after the list is filled, so the refusals come from the commands and
    // not from opening the list.
    ModGlobali::LivelloUtente = 1;
    // With a day ready, paying would go through if the user's level were not checked.
    main->giorno = vb::DateSerial(2024, 3, 20);
    seleziona(list, rata2);
    for (const auto& command : std::initializer_list<std::function<void()>>{
             [&] { list->Paga(true); }, [&] { list->Paga(false); }, [&] { list->EliminaRata(); },
             [&] { list->SalvaRateizzazione({{vb::DateSerial(2024, 4, 10), vb::Currency::fromDouble(100),
                                              QStringLiteral("Rata")}}); },
             [&] { list->SalvaUnificazione(rata3); }}) {
        ui.answerMessage(ui::vbOK);
        command();
    }
    // Five commands give five equal refusals and no other message, so the question before a
    // deletion is not asked either.
    EXPECT_EQ(messages(), QStringList(5, QStringLiteral("Utente non autorizzato")));
    EXPECT_EQ(programRows(Tutte), before);
    // The level is checked before the picker opens; the user is not asked for a day that would
    // then be refused.
    EXPECT_TRUE(main->calls.filter(QStringLiteral("ApriCalendario")).isEmpty());
}

} // namespace

// The list shows every heading of its grid whole, with rows and without.
TEST_F(PaymentsListTest, TheGridShowsItsHeadingsWhole)
{
    // The pass with rows has to come first, because the second one empties PAGAMENTI for good in
    // this test's database.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no instalments" : "instalments");
        if (empty)
            execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        // Without instalments the list is not empty: documents are then listed by themselves, so
        // the grid has other contents than in the first pass.
        frmPagamenti* list = lista();
        list->show();
        // Qt posts layout changes for later. Delivering them now gives the columns their final
        // widths before the headings are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_GT(list->fxgPagamenti->rows(), 1);
        const QStringList cut = textfit::cutHeadings(list->fxgPagamenti);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
    }
}
