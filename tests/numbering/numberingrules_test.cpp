// The numbering rules and the reads of the numbering tool: the days a number
// may take, the free numbers offered, the checks of a change and of a
// restore, on planted numbering states.

#include "numberingsandbox.h"

#include "numbering/numberingrules.h"

using namespace numbering;

namespace {

// Lets the tables below write a date as year, month, day, the order that DateSerial takes.
vb::Date day(int y, int m, int d) { return vb::DateSerial(y, m, d); }

// Joins the display lines of a whole list with semicolons, so that one string comparison checks
// the texts, their order and their count together.
QString linesOf(const std::vector<NumeroLibero>& numbers)
{
    QStringList lines;
    for (const NumeroLibero& n : numbers)
        lines << rigaNumero(n);
    return lines.join(QLatin1Char(';'));
}

} // namespace

class NumberingRules : public NumberingSandbox {};

// The window of a number runs from the date of the nearest lower number to the date of the nearest
// document with the same or a higher number. Number 6, between 5 of 10 March and 7 of 20 April,
// gets exactly those two days.
TEST_F(NumberingRules, DateWindowOfANumberIsBoundedByLiveAndTrashedNeighbours)
{
    addAccount(QStringLiteral("001"), 2010, 9);
    addDocument(2, QStringLiteral("2010-02-10"));
    addDocument(4, QStringLiteral("2010-03-01"));
    // Being in the trash, this document still bounds its neighbours: without it number 6 would
    // start on 1 March, the date of document 4.
    addDocument(5, QStringLiteral("2010-03-10"), true);
    addDocument(7, QStringLiteral("2010-04-20"));
    // Other numberings play no part.
    addDocument(3, QStringLiteral("2010-12-01"), false, QStringLiteral("002"));
    // Same number 3 and same year, but one row differs in account and the other in type. If either
    // were counted, the window of 3 would no longer end on 1 March.
    addDocument(3, QStringLiteral("2010-01-05"), false, QStringLiteral("001"), QStringLiteral("N"));

    const struct {
        long numero;
        vb::Date dal, al;
    } cases[] = {
        {1, day(2010, 1, 1), day(2010, 2, 10)},   // below every document: from 1 January
        {3, day(2010, 2, 10), day(2010, 3, 1)},   // a gap between live documents
        {5, day(2010, 3, 1), day(2010, 3, 10)},   // a trashed document closes its own number's window
        {6, day(2010, 3, 10), day(2010, 4, 20)},
        {8, day(2010, 4, 20), day(2010, 12, 31)}, // above every document: to 31 December
    };
    for (const auto& c : cases) {
        const Finestra f = finestraDate(invoices(), c.numero);
        // Compared as text, so a failing case prints dates beside the number it concerns.
        EXPECT_EQ(vb::dateText(f.dal), vb::dateText(c.dal)) << c.numero;
        EXPECT_EQ(vb::dateText(f.al), vb::dateText(c.al)) << c.numero;
    }
    // Both ends belong to the window.
    const Finestra gap = finestraDate(invoices(), 3);
    // The window of 3 goes from 10 February to 1 March: both of those days are tried, then the
    // first day outside each end.
    EXPECT_TRUE(gap.contiene(day(2010, 2, 10)));
    EXPECT_TRUE(gap.contiene(day(2010, 3, 1)));
    EXPECT_FALSE(gap.contiene(day(2010, 3, 2)));
    EXPECT_FALSE(gap.contiene(day(2010, 2, 9)));
}

// In the first case 3 is missing between 2 and 4, and trashed 5 directly follows live 4, so both
// are offered. In the second, trashed 3 comes after the missing 2, and only 2 is offered. Above
// the last document the numbers stop one short of the counter: counter 8 after document 5 gives 6
// and 7.
TEST_F(NumberingRules, FreeNumbersOfPlantedStates)
{
    struct Doc {
        long numero;
        const char* data;
        bool cestino;
    };
    const struct {
        const char* caso;
        std::vector<Doc> documenti;
        // Even without the row, the closing "Nuovo..." line is expected.
        long contatore;   // 0: no counters row
        const char* righe;
    } cases[] = {
        {"gap and a freed number",
         {{1, "2010-01-10", false}, {2, "2010-02-10", false}, {4, "2010-04-10", false}, {5, "2010-05-10", true}},
         6,
         "Numero 3 dal 10/02/2010 al 10/04/2010;Numero 5 dal 10/04/2010 al 10/05/2010;Nuovo..."},
        {"a trashed number after a gap is not offered",
         {{1, "2010-01-10", false}, {3, "2010-03-10", true}},
         4,
         "Numero 2 dal 10/01/2010 al 10/03/2010;Nuovo..."},
        {"numbers up to the counter",
         {{1, "2010-01-10", false}, {2, "2010-02-10", false}, {3, "2010-03-10", false}, {4, "2010-04-10", false},
          {5, "2010-05-10", false}},
         8,
         "Numero 6 dal 10/05/2010 al 31/12/2010;Numero 7 dal 10/05/2010 al 31/12/2010;Nuovo..."},
        {"nothing yet", {}, 1, "Nuovo..."},
        {"no counters row", {{1, "2010-01-10", false}}, 0, "Nuovo..."},
        {"a gap at the start",
         {{3, "2010-03-10", false}},
         4,
         "Numero 1 dal 01/01/2010 al 10/03/2010;Numero 2 dal 01/01/2010 al 10/03/2010;Nuovo..."},
        {"a number both trashed and live is taken",
         {{4, "2010-04-01", false}, {5, "2010-05-10", true}, {5, "2010-05-12", false}},
         6,
         "Numero 1 dal 01/01/2010 al 01/04/2010;Numero 2 dal 01/01/2010 al 01/04/2010;"
         "Numero 3 dal 01/01/2010 al 01/04/2010;Nuovo..."},
        // The counter behind the documents keeps the gap offered.
        {"counter behind",
         {{1, "2010-01-10", false}, {2, "2010-02-10", false}, {4, "2010-04-10", false}, {5, "2010-05-10", false}},
         4,
         "Numero 3 dal 10/02/2010 al 10/04/2010;Nuovo..."},
    };
    // All the cases share one database, so the three tables are emptied first; documents or
    // counters left by the case before would change the gaps.
    for (const auto& c : cases) {
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        runSql(database, QStringLiteral("DELETE FROM NUMERAZIONE"));
        runSql(database, QStringLiteral("DELETE FROM CONTI_FATTURAZIONE"));
        if (c.contatore > 0)
            addAccount(QStringLiteral("001"), 2010, c.contatore);
        for (const Doc& d : c.documenti)
            addDocument(d.numero, QString::fromLatin1(d.data), d.cestino);
        EXPECT_EQ(linesOf(numeriLiberi(invoices())), QString::fromLatin1(c.righe)) << c.caso;
    }
}

// A counter set far ahead, or a document numbered a million, leaves a gap no
// list offers whole: the lowest thousand of its numbers are offered, at once.
TEST_F(NumberingRules, AGapOfAMillionOffersItsLowestThousand)
{
    // With document 1 live the gap starts at 2, so its thousandth number is 1001; with only
    // document 999999999 it starts at 1 and the thousandth is 1000.
    const struct {
        const char* caso;
        long documento;   // the one live document's number
        long contatore;
        long primo, ultimo;
    } cases[] = {
        {"counter ahead", 1, 1000003, 2, 1001},
        {"a document numbered far ahead", 999999999, 1000000000, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        runSql(database, QStringLiteral("DELETE FROM NUMERAZIONE"));
        runSql(database, QStringLiteral("DELETE FROM CONTI_FATTURAZIONE"));
        addAccount(QStringLiteral("001"), 2010, c.contatore);
        addDocument(c.documento, QStringLiteral("2010-02-10"));
        const std::vector<NumeroLibero> liberi = numeriLiberi(invoices());
        // A thousand numbers plus the closing "Nuovo..." entry. The assertion stops the test here
        // on a shorter list, before index 999 is read.
        ASSERT_EQ(liberi.size(), 1001u);
        EXPECT_EQ(liberi.front().numero, c.primo);
        EXPECT_EQ(liberi[999].numero, c.ultimo);
        EXPECT_TRUE(liberi.back().nuovo);
    }
}

// The key of type, account and year selects the documents, and the trash flag decides which of the
// two lists shows each one.
TEST_F(NumberingRules, LiveAndTrashedListsAndTheirLines)
{
    addAccount(QStringLiteral("001"), 2010);
    const long a = addDocument(12, QStringLiteral("2010-05-03"));
    const long b = addDocument(3, QStringLiteral("2010-01-02"), true);
    // addDocument takes the year from the date, so this row belongs to 2011 and must appear in
    // neither list of 2010.
    addDocument(1, QStringLiteral("2011-01-02"));

    const std::vector<Documento> live = documentiValidi(invoices());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].id, a);
    EXPECT_EQ(rigaDocumento(live[0]), QStringLiteral("Numero 12 del 03/05/2010"));
    const std::vector<Documento> trash = documentiCestino(invoices());
    ASSERT_EQ(trash.size(), 1u);
    EXPECT_EQ(trash[0].id, b);
    EXPECT_EQ(chiaveDi(a)->anno, 2010);
    // No planted document has this id, and the look-up answers with an empty optional rather than
    // a made-up key.
    EXPECT_FALSE(chiaveDi(99).has_value());
}

TEST_F(NumberingRules, DateOfAChangeFollowsTheTargetWindow)
{
    addAccount(QStringLiteral("001"), 2010);
    addAccount(QStringLiteral("002"), 2010);
    addDocument(2, QStringLiteral("2010-02-10"));
    addDocument(6, QStringLiteral("2010-06-10"));
    // If trashed documents counted, a new number would be dated 10 September instead of 10 June.
    addDocument(9, QStringLiteral("2010-09-10"), true);   // trashed: not the newest live document
    // Number 4 falls between documents 2 and 6, so their dates are written here as its window.
    const NumeroLibero gap{4, {day(2010, 2, 10), day(2010, 6, 10)}, false};
    // A new number carries neither a number nor a window; its date has to come from the documents
    // of the account asked for.
    const NumeroLibero nuovo{0, {}, true};

    const struct {
        vb::Date data;
        // A reference to one of the two locals above, which outlive the loop over the table.
        const NumeroLibero& target;
        QString conto;
        bool risolvi;
        std::optional<vb::Date> atteso;
    } cases[] = {
        {day(2010, 2, 10), gap, "001", false, day(2010, 2, 10)},   // first day kept
        {day(2010, 6, 10), gap, "001", false, day(2010, 6, 10)},   // last day kept
        {day(2010, 7, 1), gap, "001", true, day(2010, 2, 10)},     // pulled to the first day
        {day(2010, 7, 1), gap, "001", false, std::nullopt},        // refused
        {day(2010, 12, 30), nuovo, "001", false, day(2010, 6, 10)}, // the newest live document's date
        {day(2010, 12, 30), nuovo, "002", false, day(2010, 1, 1)},  // an account without documents
    };
    for (const auto& c : cases) {
        const std::optional<vb::Date> data = dataPerNumero(c.data, c.target, invoices(c.conto), c.risolvi);
        // Both sides must agree on being empty before either is dereferenced; a refused date is
        // empty on both.
        ASSERT_EQ(data.has_value(), c.atteso.has_value()) << vb::dateText(c.data).toStdString();
        if (data) {
            EXPECT_EQ(vb::dateText(*data), vb::dateText(*c.atteso));
        }
    }
}

TEST_F(NumberingRules, RestoreKeepsAFreeNumberAndOtherwiseAsksForANewOneOrRefuses)
{
    addAccount(QStringLiteral("001"), 2010);
    // Two trashed copies of 5 and no live one: the number still counts as free, however many
    // copies the trash holds.
    addDocument(5, QStringLiteral("2010-03-10"), true);
    addDocument(5, QStringLiteral("2010-03-12"), true);
    addDocument(6, QStringLiteral("2010-03-20"), true);
    addDocument(6, QStringLiteral("2010-03-21"));

    EXPECT_EQ(modoRipristino(invoices(), 5, false), Ripristino::StessoNumero);
    // Number 6 is held by a live document, so the last argument decides: true gives the restored
    // document a new number, false refuses it.
    EXPECT_EQ(modoRipristino(invoices(), 6, true), Ripristino::NuovoNumero);
    EXPECT_EQ(modoRipristino(invoices(), 6, false), Ripristino::Rifiutato);
}

// A missing counters row is a normal state that still offers "Nuovo...", but a missing table is a
// failed read. It must throw, because an empty answer would look like a numbering without
// documents.
TEST_F(NumberingRules, ANumberLookUpThatFailsStopsInsteadOfCountingAsFree)
{
    addAccount(QStringLiteral("001"), 2010);
    runSql(database, QStringLiteral("DROP TABLE NUMERAZIONE"));

    EXPECT_THROW(numeriLiberi(invoices()), vb::Error);
    EXPECT_THROW(contatore(invoices()), vb::Error);
    // A type that is not one of the six names no column.
    EXPECT_THROW(contatore({QStringLiteral("F=1;--"), QStringLiteral("001"), 2010}), vb::Error);
}
