// The register window: the rows of the filter's query with their pictures,
// sorting by headings, the row that stands for no document, and the
// commands' refusals on the selected row.

#include "registerdata.h"
#include "support/headingclick.h"

#include "core/icons.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmGrigliaDoc.h"
#include "register/registerquery.h"
#include "support/seeding.h"

#include <QPlainTextEdit>

#include <functional>
#include <ostream>

// Drives the register window on planted documents and compares what its grid shows: texts,
// pictures, row order, sort keys and messages. A test plants rows, hands the window a query with
// setQuery, then sorts, reloads or runs a command and reads the grid again. Rows are found by id
// and direction together, because an incoming and an outgoing document may share an id. The clock
// is fixed, since the overdue picture depends on the day. Reading a cell's picture moves the
// grid's current cell, so a test that needs a selected document sets the row just before the
// command.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class RegisterWindowTest : public RegisterData {
protected:
    void SetUp() override
    {
        RegisterData::SetUp();
        readResourcesFromBuild();
        // "Today" is 10 June 2011 for the tests here: an instalment due on the 9th is overdue, one
        // due on the 10th is not yet.
        vb::setClock([] { return QDateTime(QDate(2011, 6, 10), QTime(9, 0)); });
    }
    // The clock is shared by the whole program, and one case below sets a later day without
    // setting it back. It is given up here, which googletest runs even after a failed assertion in
    // the test body.
    void TearDown() override
    {
        vb::setClock({});
        RegisterData::TearDown();
    }

    // The grid gives the picture of its current cell only, so row and column are set first, and
    // the current cell stays there afterwards. A cell without a picture gives a null image.
    static QImage picture(widgets::FlexGrid* grid, int row, int col)
    {
        grid->setRow(row);
        grid->setCol(col);
        return grid->cellPicture().toImage();
    }
    // The icon as the library holds it, in whichever class has it.
    static QImage icon(int number)
    {
        const QString key = QStringLiteral("#%1").arg(number);
        const QPixmap small = modEnumResIcons::GetPictureRes(key, 16, 4);
        // The 16-pixel picture is taken where there is one; otherwise the 32-pixel one is scaled
        // down. The result is compared pixel by pixel with the grid's, so size and smoothing must
        // match what the grid shows.
        if (!small.isNull())
            return small.toImage();
        return modEnumResIcons::GetPictureRes(key, 32, 4)
            .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .toImage();
    }
    // The row of the document named, or -1.
    int rowOf(widgets::FlexGrid* grid, const QString& nome) const
    {
        // Row 0 holds the headings. Column 0 has the document's id and column 7 its direction,
        // which together form the key that the planting helpers stored in ids.
        for (int row = 1; row < grid->rows(); ++row) {
            const QString key = (grid->textMatrix(row, 7) == QLatin1String("Entrata") ? QStringLiteral("E")
                                                                                      : QStringLiteral("U"))
                                + grid->textMatrix(row, 0);
            // Looked up without a fallback: a row that was not planted gives an empty name, which
            // matches no document asked for. order() falls back on the key instead, so that a
            // stray row shows in the failed comparison.
            if (ids.value(key) == nome)
                return row;
        }
        return -1;
    }
    QStringList order(widgets::FlexGrid* grid) const
    {
        QStringList names;
        for (int row = 1; row < grid->rows(); ++row) {
            const QString key = (grid->textMatrix(row, 7) == QLatin1String("Entrata") ? QStringLiteral("E")
                                                                                      : QStringLiteral("U"))
                                + grid->textMatrix(row, 0);
            names << ids.value(key, key);
        }
        return names;
    }
};

TEST_F(RegisterWindowTest, EachRowShowsItsStateAsPictures)
{
    // Suspended and blocked at once, to show that the two pictures have columns of their own and
    // neither hides the other.
    const long u1 = uscita("U1", "F", 1, "001", "2011-03-01",
                           "STATO_PAG='S', SOSPESA=-1, BLOCCATA=-1, RAGIONE_SOCIALE='Rossi & C.', TOT_FATT=1234.5");
    const long u2 = uscita("U2", "F", 2, "001", "2011-03-02", "STATO_PAG='P', RAGIONE_SOCIALE=NULL, COGNOME='Verdi', NOME='Anna'");
    const long u3 = uscita("U3", "F", 3, "001", "2011-03-03", "RAGIONE_SOCIALE=NULL, COGNOME=NULL, NOME='Luca'");
    const long e1 = entrata("E1", "F", "A1", "001", "2011-03-04");
    ASSERT_EQ(u1, e1);
    rata(u2, "E", "2011-06-09");                   // due yesterday, unpaid: overdue
    rata(u3, "E", "2011-06-10");                   // due today: not yet
    rata(u3, "E", "2010-06-10", true, "2010-06-10");   // paid long ago
    rata(e1, "U", "2011-01-01");                   // an incoming instalment with U1's id
    frmGrigliaDoc registro;
    registro.setQuery(registro::queryRegistro({}));
    widgets::FlexGrid* grid = registro.fxgDoc;
    const int r1 = rowOf(grid, "U1"), r2 = rowOf(grid, "U2"), r3 = rowOf(grid, "U3"), e = rowOf(grid, "E1");
    // rowOf gives -1 for a missing document, and the picture and text checks below would then read
    // a row that does not exist.
    ASSERT_TRUE(r1 > 0 && r2 > 0 && r3 > 0 && e > 0);

    EXPECT_EQ(picture(grid, r1, 2), icon(22));
    EXPECT_EQ(picture(grid, r1, 3), icon(63));
    EXPECT_EQ(picture(grid, r1, 12), icon(36));
    EXPECT_EQ(picture(grid, r2, 12), icon(38));
    EXPECT_TRUE(picture(grid, r2, 2).isNull());
    EXPECT_TRUE(picture(grid, r3, 12).isNull());
    EXPECT_EQ(picture(grid, r2, 13), icon(56));
    EXPECT_TRUE(picture(grid, r3, 13).isNull());
    // U1 has no instalment of its own. The unpaid one of 1 January belongs to E1 under the same
    // id, and would mark U1 as overdue if it were matched by id alone.
    EXPECT_TRUE(picture(grid, r1, 13).isNull());
    // The incoming document shows no overdue picture either, although its instalment is unpaid and
    // past its date.
    EXPECT_TRUE(picture(grid, e, 13).isNull());
    // Two null images compare equal, so the comparisons above prove something only if each icon
    // exists.
    for (int number : {22, 36, 38, 56, 63, 93})
        EXPECT_FALSE(icon(number).isNull()) << number;

    // A document open in its window shows so, told apart from the other
    // direction's document with the same id.
    QWidget principale, documentoU2, documentoE1;
    Forms::add(&principale);
    Forms::setTag(&documentoU2, windowtags::documento(u2, QStringLiteral("F"), QStringLiteral("001")));
    Forms::add(&documentoU2);
    // E1 has the same id, type and account as U1, so only the direction in the tag keeps U1's row
    // from showing the open-document picture.
    Forms::setTag(&documentoE1, windowtags::documentoEntrata(e1, QStringLiteral("F"), QStringLiteral("001")));
    Forms::add(&documentoE1);
    // The rows were read before the windows were added to Forms; the reload brings the pictures
    // in. The rows are then looked up again.
    registro.CaricaDatiRs();
    const int a2 = rowOf(grid, "U2"), a1 = rowOf(grid, "U1"), ae = rowOf(grid, "E1"), a3 = rowOf(grid, "U3");
    EXPECT_EQ(picture(grid, a2, 1), icon(93));
    EXPECT_EQ(picture(grid, ae, 1), icon(93));
    EXPECT_TRUE(picture(grid, a1, 1).isNull());
    EXPECT_TRUE(picture(grid, a3, 1).isNull());
    // The windows are local to the test, so they leave the list of open forms before they are
    // destroyed.
    for (QWidget* window : {&documentoE1, &documentoU2, &principale})
        Forms::remove(window);

    // The row numbers from before the reload still hold here, because neither the documents nor
    // the sort keys have changed since.
    EXPECT_EQ(grid->textMatrix(r1, 11), QStringLiteral("Rossi & C."));
    // With no RAGIONE_SOCIALE the name is made of COGNOME and NOME. If COGNOME is missing too,
    // NOME stands alone, without a blank before it, as the next row shows.
    EXPECT_EQ(grid->textMatrix(r2, 11), QStringLiteral("Verdi Anna"));
    EXPECT_EQ(grid->textMatrix(r3, 11), QStringLiteral("Luca"));
    EXPECT_EQ(grid->textMatrix(r1, 10), QStringLiteral("1.234,50"));
    EXPECT_EQ(grid->textMatrix(r1, 9), QStringLiteral("01/03/2011"));
    EXPECT_EQ(grid->textMatrix(e, 7), QStringLiteral("Entrata"));
    // Even a query from untouched criteria counts as an active filter.
    EXPECT_TRUE(registro.filtroAttivo());
}

TEST_F(RegisterWindowTest, ASuppliersLongNumberShowsWhole)
{
    uscita("A", "F", 2, "001", "2011-03-01");
    entrata("E", "F", "FV-20261187", "001", "2011-03-04");
    frmGrigliaDoc registro;
    registro.setQuery(registro::queryRegistro({}));
    registro.show();
    const int riga = rowOf(registro.fxgDoc, "E");
    ASSERT_EQ(registro.fxgDoc->textMatrix(riga, 8), QStringLiteral("FV-20261187"));
    // textMatrix gives the stored text however narrow the column is; shownText tells what is
    // drawn, so the number must be on one line and not cut.
    const widgets::FittedText shown = registro.fxgDoc->shownText(riga, 8);
    EXPECT_EQ(shown.lines, QStringList{QStringLiteral("FV-20261187")});
    EXPECT_FALSE(shown.cut);
    EXPECT_EQ(registro.fxgDoc->colWidth(8) >= 800, true) << "never narrower than designed";
}

// Clicked with the mouse, the amount's heading puts the rows in the order of
// their amounts at once; clicked again, the default order comes back.
TEST_F(RegisterWindowTest, ClickingTheAmountHeadingWithTheMouseSortsTheRowsByIt)
{
    uscita("A", "F", 1, "001", "2011-03-01", "TOT_FATT=70");
    uscita("B", "F", 2, "001", "2011-03-02", "TOT_FATT=10");
    uscita("C", "F", 3, "001", "2011-03-03", "TOT_FATT=40");
    frmGrigliaDoc registro;
    // A mouse click needs the heading laid out on screen, hence the size and the show() before it.
    // The tests that call Ordina directly do without both.
    registro.resize(1200, 600);
    registro.setQuery(registro::queryRegistro({}));
    registro.show();
    ASSERT_EQ(order(registro.fxgDoc), (QStringList{"A", "B", "C"}));
    clickHeading(registro.fxgDoc, 10);
    EXPECT_EQ(order(registro.fxgDoc), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(registro.ordinamento(), QStringLiteral("TOT_FATT, ") + frmGrigliaDoc::OrdinePredefinito);
    // After the sort the first document row is current, wherever the row selected before has gone.
    EXPECT_EQ(registro.fxgDoc->row(), 1);
    clickHeading(registro.fxgDoc, 10);
    EXPECT_EQ(order(registro.fxgDoc), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(registro.ordinamento(), frmGrigliaDoc::OrdinePredefinito);
}

// Two clicks on any heading, with the mouse, give back the default order
// and its words: the key clicked goes, every default key stays. Clicked
// after "Importo", the heading's two clicks leave "Importo" first.
TEST_F(RegisterWindowTest, TwoClicksOnAnyHeadingGiveBackTheDefaultOrder)
{
    // The later document has the lower number and the lower amount. Date comes before number in
    // the default keys, so A is first; a number or amount key left in front would put B first.
    uscita("A", "F", 2, "001", "2011-03-01", "TOT_FATT=50");
    uscita("B", "F", 1, "001", "2011-03-02", "TOT_FATT=10");
    frmGrigliaDoc registro;
    registro.resize(1400, 600);
    registro.setQuery(registro::queryRegistro({}));
    registro.show();
    const QString predefinito = QStringLiteral("CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM");
    const QString parole = QStringLiteral("> Conto\n> Anno\n> Tipo\n> Movimento\n> Data\n> Numero\n");
    const struct {
        const char* heading;
        int col;
    } headings[] = {{"Bloccato", 2}, {"Sospeso", 3},  {"Anno", 4},    {"Conto", 5},
                    {"Tipo", 6},     {"Movimento", 7}, {"Numero", 8}, {"Data", 9},
                    {"Importo", 10}, {"Cliente", 11}, {"Stato", 12}};
    for (const auto& heading : headings) {
        SCOPED_TRACE(heading.heading);
        clickHeading(registro.fxgDoc, heading.col);
        clickHeading(registro.fxgDoc, heading.col);
        EXPECT_EQ(registro.ordinamento(), predefinito);
        EXPECT_EQ(registro.txtOrdinamento->toPlainText(), parole);
        EXPECT_EQ(order(registro.fxgDoc), (QStringList{"A", "B"}));   // by date again
        if (heading.col == 10)
            continue;
        // The amount becomes the first key, the heading's key goes in front of it and is then
        // taken away again. For "Anno" that means ANNO, TOT_FATT, CONTO_ID and so on, then
        // TOT_FATT, CONTO_ID, ANNO: a default key returns to its default place.
        for (int col : {10, heading.col, heading.col})
            clickHeading(registro.fxgDoc, col);
        EXPECT_EQ(registro.ordinamento(), QStringLiteral("TOT_FATT, ") + predefinito);
        // Takes the amount away too, so that the next heading starts from the default order.
        clickHeading(registro.fxgDoc, 10);
        EXPECT_EQ(registro.ordinamento(), predefinito);
    }
}

TEST_F(RegisterWindowTest, AClickedHeadingBecomesTheFirstKeyAndAClickOnTheFirstTakesItAway)
{
    // A and B have equal amounts, so under the amount key the default keys must decide between
    // them: by date, A comes before B. C is last by default because its type N sorts after F,
    // though its amount is the lowest.
    uscita("A", "F", 2, "001", "2011-03-01", "TOT_FATT=50");
    uscita("B", "F", 1, "001", "2011-03-02", "TOT_FATT=50");
    uscita("C", "N", 1, "001", "2011-03-03", "TOT_FATT=10");
    frmGrigliaDoc registro;
    registro.setQuery(registro::queryRegistro({}));
    EXPECT_EQ(registro.ordinamento(), frmGrigliaDoc::OrdinePredefinito);
    EXPECT_EQ(registro.txtOrdinamento->toPlainText(),
              QStringLiteral("> Conto\r\n> Anno\r\n> Tipo\r\n> Movimento\r\n> Data\r\n> Numero\r\n").replace("\r\n", "\n"));
    EXPECT_EQ(order(registro.fxgDoc), (QStringList{"A", "B", "C"}));   // by date

    // Each step: the column clicked, the keys and the rows that follow.
    struct Step {
        // The steps build on each other: the keys expected in one are the starting point of the
        // next, so a step cannot be moved or dropped alone.
        int col;
        const char* keys;
        QStringList rows;
    } steps[] = {
        {4, "ANNO, CONTO_ID, TIPO, MOV, DATA_FATT, FATT_NUM", {"A", "B", "C"}},   // a key moved to the front
        {4, "CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM", {"A", "B", "C"}},   // first: the default order back
        {10, "TOT_FATT, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM", {"C", "A", "B"}},   // a new key, first
        {1, "TOT_FATT, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM", {"C", "A", "B"}},    // sorts nothing
        {8, "FATT_NUM, TOT_FATT, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT", {"C", "B", "A"}},
        {8, "TOT_FATT, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM", {"C", "A", "B"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.col);
        registro.Ordina(step.col);
        EXPECT_EQ(registro.ordinamento(), QLatin1String(step.keys));
        EXPECT_EQ(order(registro.fxgDoc), step.rows);
    }
    EXPECT_EQ(registro.txtOrdinamento->toPlainText(),
              QStringLiteral("> Importo\n> Conto\n> Anno\n> Tipo\n> Movimento\n> Data\n> Numero\n"));
    registro.Ordina(10);
    EXPECT_EQ(registro.ordinamento(), QStringLiteral("CONTO_ID, ANNO, TIPO, MOV, DATA_FATT, FATT_NUM"));
    // From the default order, the number goes to the front and then the amount goes before it:
    // TOT_FATT, FATT_NUM and the other default keys. This order, unlike the default one, shows
    // whether setQuery keeps the sort.
    registro.Ordina(8);
    registro.Ordina(10);
    EXPECT_EQ(registro.ordinamento(), QStringLiteral("TOT_FATT, FATT_NUM, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT"));

    // The same query again keeps the sort; another one starts it again.
    registro.setQuery(registro::queryRegistro({}));
    EXPECT_EQ(registro.ordinamento(), QStringLiteral("TOT_FATT, FATT_NUM, CONTO_ID, ANNO, TIPO, MOV, DATA_FATT"));
    registro::CriteriDocumenti fatture;
    fatture.tipo = QStringLiteral("F");
    registro.setQuery(registro::queryRegistro(fatture));
    EXPECT_EQ(registro.ordinamento(), frmGrigliaDoc::OrdinePredefinito);
    // With the old keys B would come first, as the amounts are equal and its number is 1 against
    // 2; A first shows that the rows were sorted anew too.
    EXPECT_EQ(order(registro.fxgDoc), (QStringList{"A", "B"}));   // by date
}

// A heading click shows the rows as a reload with the same keys shows
// them, whatever happened since the last read: nothing, a change written by
// the program or by another program, a new day that makes an instalment
// overdue, a document opened in its window.
TEST_F(RegisterWindowTest, AHeadingClickShowsWhatAReloadShowsWhateverHappenedSince)
{
    const long a = uscita("A", "F", 1, "001", "2011-03-01", "TOT_FATT=30, STATO_PAG='S', BLOCCATA=-1");
    const long b = uscita("B", "F", 2, "001", "2011-03-02", "TOT_FATT=20, STATO_PAG='P'");
    uscita("C", "N", 1, "001", "2011-03-03", "TOT_FATT=10, SOSPESA=-1");
    const long d = uscita("D", "R", 1, "001", "2011-03-04", "TOT_FATT=40");
    entrata("E", "F", "A1", "001", "2011-03-05");
    rata(b, "E", "2011-06-09");
    rata(d, "E", "2011-06-10");   // due today: overdue from tomorrow
    frmGrigliaDoc registro;
    registro.setQuery(registro::queryRegistro({}));
    widgets::FlexGrid* grid = registro.fxgDoc;
    // A cell's text and picture.
    const auto cell = [&](int row, int col) {
        grid->setRow(row);
        grid->setCol(col);
        QString shown = grid->textMatrix(row, col);
        const QImage image = grid->cellPicture().toImage();
        for (int number : {22, 36, 38, 56, 63, 93})
            if (!image.isNull() && image == icon(number))
                shown += QStringLiteral("#%1").arg(number);
        return shown;
    };
    // Every cell with its colour, the headings' too.
    const auto shown = [&] {
        // Each cell is read while it is the current one, so whatever colour the grid gives the
        // current cell appears alike in the two snapshots compared.
        QStringList rows;
        for (int row = 0; row < grid->rows(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid->cols(); ++col) {
                // The cell is made current first, then its colour read.
                const QString shownCell = cell(row, col);
                cells << shownCell + QLatin1Char('/') + grid->cellBackColor().name();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    QWidget documentoA;
    // The changes add up, as none is undone before the next case. Each "before" value is therefore
    // what the preceding cases left in that cell.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* document;   // whose row shows the change in its column
        int col;
        QString before, after;
    } cases[] = {
        {"nothing", [] {}, "A", 10, QStringLiteral("30,00"), QStringLiteral("30,00")},
        {"the program's change",
         [&] {
             testwrites::executeBound(QStringLiteral("UPDATE FATTURE SET TOT_FATT=5 WHERE FATT_ID=?"),
                                      {vb::Variant(a)});
         },
         "A", 10, QStringLiteral("30,00"), QStringLiteral("5,00")},
        {"another program's change",
         [&] { runSql(dbFile, QStringLiteral("UPDATE FATTURE SET TOT_FATT=50 WHERE TIPO='N'")); }, "C", 10,
         QStringLiteral("10,00"), QStringLiteral("50,00")},
        {"a new day", [] { vb::setClock([] { return QDateTime(QDate(2011, 6, 11), QTime(9, 0)); }); }, "D", 13,
         QString(), QStringLiteral("#56")},
        {"a document opened",
         [&] {
             Forms::setTag(&documentoA, windowtags::documento(a, QStringLiteral("F"), QStringLiteral("001")));
             Forms::add(&documentoA);
         },
         "A", 1, QString(), QStringLiteral("#93")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is looked up at each call, since the sort between the two checks can move the
        // document.
        const auto changed = [&] { return cell(rowOf(grid, QString::fromLatin1(c.document)), c.col); };
        EXPECT_EQ(changed(), c.before);
        c.change();
        // The calls alternate: the first adds the amount as a key, the second takes it away, and
        // so on. Both kinds of click are thus tried against changed data, and the one with the
        // "program's change" must show 5,00 and not the 30,00 read earlier.
        registro.Ordina(10);   // the amount added as a key, or taken away
        // Taken before the reload below, which would otherwise hide a click that had shown old
        // rows.
        const QStringList clicked = shown();
        EXPECT_EQ(changed(), c.after);
        registro.CaricaDatiRs();
        EXPECT_EQ(clicked, shown());
    }
    Forms::remove(&documentoA);
}

TEST_F(RegisterWindowTest, WithoutDocumentsOneRowSaysSoAndEveryCommandRefuses)
{
    frmGrigliaDoc registro;
    registro::CriteriDocumenti nessuno;
    nessuno.numero = QStringLiteral("999");
    registro.setQuery(registro::queryRegistro(nessuno));
    // The heading row and one row for the message, which stands in column 2; that row must not
    // pass for a document.
    ASSERT_EQ(registro.fxgDoc->rows(), 2);
    EXPECT_EQ(registro.fxgDoc->textMatrix(1, 2), QStringLiteral("[Nessun documento presente!]"));
    EXPECT_FALSE(registro.documentoSelezionato().documento());
    // The answers are queued before the commands, one for each refusal expected, because each
    // command shows its message while it runs.
    for (int i = 0; i < 4; ++i)
        ui.answerMessage(ui::vbOK);
    registro.VisDocColl();
    registro.VisPag();
    registro.Collega();
    registro.Scollega();
    EXPECT_EQ(messages(), (QStringList{"Selezionare un documento", "Selezionare un documento.",
                                       "Selezionare un documento.", "Selezionare un documento."}));
}

TEST_F(RegisterWindowTest, CommandsRefuseWhatDoesNotApplyToTheSelectedDocument)
{
    uscita("P", "P", 1, "001", "2011-03-01");
    entrata("E", "F", "A1", "001", "2011-03-04");
    frmGrigliaDoc registro;
    registro.setQuery(registro::queryRegistro({}));
    // The command acts on the grid's current row, so the quote is selected first. Its type has no
    // payments to show, and this gives the first of the four messages.
    registro.fxgDoc->setRow(rowOf(registro.fxgDoc, "P"));
    ui.answerMessage(ui::vbOK);
    registro.VisPag();
    // From here the incoming document is selected, and the three commands on links refuse it by
    // direction, though its type F is an invoice's.
    registro.fxgDoc->setRow(rowOf(registro.fxgDoc, "E"));
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(ui::vbOK);
    registro.VisDocColl();
    registro.Collega();
    registro.Scollega();
    EXPECT_EQ(messages(), (QStringList{"Impossibile visualizzare i pagamenti: tipo di documento non valido.",
                                       "I documenti in entrata non hanno documenti collegati.",
                                       "Impossibile collegare un documento in entrata.",
                                       "I documenti in entrata non hanno documenti collegati."}));
    // The refusals have left the selection on the incoming document, and its fields can still be
    // read from the row.
    const DocumentRegister::Riga riga = registro.documentoSelezionato();
    EXPECT_TRUE(riga.entrata);
    EXPECT_EQ(riga.tipo, QStringLiteral("F"));
    EXPECT_EQ(riga.anno, 2011);
}

} // namespace
