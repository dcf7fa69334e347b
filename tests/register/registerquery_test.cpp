// The register's one SELECT built from the filter's criteria: each criterion
// against the documents it must list, the anomaly checks with planted
// anomalies, instalments of both directions that share FATT_ID, hostile
// text, and the description of the criteria in words.

#include "registerdata.h"

#include "platform/vb/date.h"
#include "register/registerquery.h"
#include "support/seeding.h"

#include <functional>
#include <ostream>

// Checks the register's query builder and its wording of a filter against a small set of planted
// documents. SetUp writes documents, links and instalments; a table entry's lambda then fills a
// fresh CriteriDocumenti, lista() has it made into a query and run, and the rows come back as
// planted names in sorted order. The expected lists therefore rest on SetUp: changing one planted
// column can move a document in or out of several of them. The description test needs no database
// and compares text alone. The QString printer stays in the global namespace, where googletest's
// argument-dependent lookup finds it.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using registro::CriteriDocumenti;

// A free function and not a member of the fixture, because the description test, which has no
// fixture, builds its dates with it too.
vb::Date giorno(int anno, int mese, int g)
{
    return vb::DateSerial(anno, mese, g);
}

// googletest runs SetUp again before each test, on a database opened anew, so the U9 and E3 that
// single tests add do not show up in the lists of the others.
class RegisterQueryTest : public RegisterData {
protected:
    void SetUp() override
    {
        RegisterData::SetUp();
        // Columns left out of the last argument keep the helper's values: total 100, holder ROSSI
        // with ANA_ID 1, STATO_PAG 'N'. A criterion is told apart only by a document that departs
        // from these, as U1 does here with its payment state and terms.
        const long u1 = uscita("U1", "F", 1, "001", "2011-03-01", "STATO_PAG='S', MODPAG_ID=3");
        // U2 departs in several columns at once: it is the partly paid, the suspended and the
        // BIANCHI document, and its total of 0 makes it an anomaly as well.
        uscita("U2", "F", 2, "001", "2011-06-15", "TOT_FATT=0, STATO_PAG='P', SOSPESA=-1, ALIAS='BIANCHI', ANA_ID=5");
        const long u3 = uscita("U3", "N", 1, "001", "2011-02-01", "BLOCCATA=-1");
        // A credit note that no collega() call below links to an invoice, and that has no holder
        // id: it answers anomaly items 1 and 5 for these two separate reasons.
        uscita("U4", "N", 2, "001", "2011-07-01", "ANA_ID=NULL, ALIAS='X'");
        uscita("U5", "B", 1, "002", "2011-03-01",
               "SOCIETA='', D_DATA_TRASPORTO='2011-03-02', D_DATA_RITIRO='2011-03-05', V_ALIAS='VETT', "
               "D_ALIAS='DEST', D_ANA_ID=7");
        const long u6 = uscita("U6", "P", 1, "001", "2010-12-20");
        // U7 is an invoice of ROSSI in account 001 and would fit many criteria; being in the
        // trash, it must appear in none of the expected lists.
        const long u7 = uscita("U7", "F", 3, "001", "2011-09-01", "ELIMINATO=-1");
        const long u8 = uscita("U8", "N", 3, "001", "2011-01-10");
        const long e1 = entrata("E1", "F", "A1", "001", "2011-03-01");
        entrata("E2", "R", "R9", "001", "2011-04-10", "TOT_FATT=-5, ANA_ID=NULL");
        // The tests on instalments mean something only if U1 and E1 share an id. A fatal failure
        // in SetUp makes googletest skip the test body, so no list is compared on wrong ground.
        ASSERT_EQ(u1, e1);   // the two tables number apart: the same FATT_ID
        collega(u1, u3);     // a credit note dated before its invoice
        collega(u6, u1);     // a quote of the year before
        collega(u8, u7, true, true);   // a credit note dated before a trashed invoice, both sides trashed
        // MOV_CASSA runs opposite to the document: "E" for the instalment of an outgoing invoice,
        // "U" for that of an incoming one. With FATT_ID equal on both, it is the column that tells
        // these two instalments apart.
        rata(u1, "E", "2011-02-15", true, "2011-03-10");   // due before the invoice's date
        rata(e1, "U", "2011-06-01", true, "2011-05-05");
    }

    // Gives names in sorted order, so the expected lists are written alphabetically and say
    // nothing about the order of the query's rows. A document listed twice would appear twice and
    // fail the comparison.
    QStringList lista(const CriteriDocumenti& criteri)
    {
        return nomi(core::queryBound(registro::queryRegistro(criteri)));
    }
};

TEST_F(RegisterQueryTest, EachCriterionListsItsDocuments)
{
    using Set = std::function<void(CriteriDocumenti&)>;
    // The lambda sets only what the case is about, and the rest stays at the defaults of
    // CriteriDocumenti. Those defaults select both directions, which is why a case on one
    // direction switches the other off.
    struct Case {
        const char* name;
        Set set;
        QStringList expected;
    } cases[] = {
        {"nothing set: every live document of both directions", [](CriteriDocumenti&) {},
         {"E1", "E2", "U1", "U2", "U3", "U4", "U5", "U6", "U8"}},
        {"outgoing only", [](CriteriDocumenti& k) { k.entrata = false; },
         {"U1", "U2", "U3", "U4", "U5", "U6", "U8"}},
        {"incoming only", [](CriteriDocumenti& k) { k.uscita = false; }, {"E1", "E2"}},
        {"invoices of both directions", [](CriteriDocumenti& k) { k.tipo = "F"; }, {"E1", "U1", "U2"}},
        {"quotes among incoming documents", [](CriteriDocumenti& k) { k.uscita = false; k.tipo = "P"; }, {}},
        {"account", [](CriteriDocumenti& k) { k.conto = "002"; }, {"U5"}},
        {"number, compared as text", [](CriteriDocumenti& k) { k.numero = "1"; }, {"U1", "U3", "U5", "U6"}},
        {"number of an incoming document", [](CriteriDocumenti& k) { k.numero = "A1"; }, {"E1"}},
        {"a number leaves out holder, state and payment criteria",
         [](CriteriDocumenti& k) {
             // Both expected documents fail the other three criteria: U2 is BIANCHI's, suspended
             // and partly paid, U4 has the holder X, no block and STATO_PAG 'N'. Were any of the
             // three still applied, the list would come out shorter.
             k.numero = "2";
             k.alias = "ROSSI";
             k.statoDoc = 3;
             k.statoPag = 1;
         },
         {"U2", "U4"}},
        {"holder by code and id", [](CriteriDocumenti& k) { k.alias = "BIANCHI"; k.anaId = 5; }, {"U2"}},
        {"holder by a code typed alone", [](CriteriDocumenti& k) { k.alias = "ROSSI"; },
         {"U1", "U3", "U5", "U6", "U8"}},
        {"holder id that disagrees with the code", [](CriteriDocumenti& k) { k.alias = "ROSSI"; k.anaId = 5; }, {}},
        {"one start date alone selects that day", [](CriteriDocumenti& k) { k.dataDal = giorno(2011, 3, 1); },
         {"E1", "U1", "U5"}},
        {"one end date alone selects that day", [](CriteriDocumenti& k) { k.dataAl = giorno(2011, 3, 1); },
         {"E1", "U1", "U5"}},
        {"a range of dates, both days included",
         [](CriteriDocumenti& k) {
             // The limits fall on planted dates: U1, U5 and E1 lie on the first day and U2 on the
             // last, so a limit that left out its own day would lose them. E2, of 10 April, lies
             // inside.
             k.dataDal = giorno(2011, 3, 1);
             k.dataAl = giorno(2011, 6, 15);
         },
         {"E1", "E2", "U1", "U2", "U5"}},
        {"dates the wrong way round",
         [](CriteriDocumenti& k) {
             // The limits are taken as given and not swapped: no date is both on or after 15 June
             // and on or before 1 March, so the list is empty.
             k.dataDal = giorno(2011, 6, 15);
             k.dataAl = giorno(2011, 3, 1);
         },
         {}},
        {"not suspended nor blocked", [](CriteriDocumenti& k) { k.entrata = false; k.statoDoc = 1; },
         {"U1", "U4", "U5", "U6", "U8"}},
        {"suspended only", [](CriteriDocumenti& k) { k.statoDoc = 2; }, {"U2"}},
        {"blocked only", [](CriteriDocumenti& k) { k.statoDoc = 3; }, {"U3"}},
        {"suspended and blocked", [](CriteriDocumenti& k) { k.statoDoc = 4; }, {}},
        {"suspended or blocked", [](CriteriDocumenti& k) { k.statoDoc = 5; }, {"U2", "U3"}},
        // The two documents with FATT_ID 1 have each their own instalment.
        {"paid on a day: the outgoing instalment", [](CriteriDocumenti& k) { k.pagamentoDal = giorno(2011, 3, 10); },
         {"U1"}},
        {"paid on a day: the incoming instalment", [](CriteriDocumenti& k) { k.pagamentoAl = giorno(2011, 5, 5); },
         {"E1"}},
        {"payment terms", [](CriteriDocumenti& k) { k.modPagId = 3; }, {"U1"}},
        {"paid", [](CriteriDocumenti& k) { k.statoPag = 1; }, {"U1"}},
        {"partly paid", [](CriteriDocumenti& k) { k.statoPag = 2; }, {"U2"}},
        {"transport date", [](CriteriDocumenti& k) { k.entrata = false; k.trasportoDal = giorno(2011, 3, 2); },
         {"U5"}},
        {"collection date range",
         [](CriteriDocumenti& k) {
             // U5's collection date, 5 March, is the only one planted, and documents without one
             // must stay out of the range.
             k.entrata = false;
             k.ritiroDal = giorno(2011, 3, 1);
             k.ritiroAl = giorno(2011, 3, 31);
         },
         {"U5"}},
        {"carrier", [](CriteriDocumenti& k) { k.entrata = false; k.vAlias = "VETT"; }, {"U5"}},
        {"recipient by code and id", [](CriteriDocumenti& k) { k.entrata = false; k.dAlias = "DEST"; k.dAnaId = 7; },
         {"U5"}},
        {"anomaly items ticked without the anomaly box",
         [](CriteriDocumenti& k) { k.anomalie = {true, true, true, true, true, true, true}; },
         {"E1", "E2", "U1", "U2", "U3", "U4", "U5", "U6", "U8"}},
        {"the anomaly box without items",
         [](CriteriDocumenti& k) { k.cercaAnomalie = true; },
         {"E1", "E2", "U1", "U2", "U3", "U4", "U5", "U6", "U8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round, so that no criterion of one case reaches the next.
        CriteriDocumenti criteri;
        c.set(criteri);
        EXPECT_EQ(lista(criteri), c.expected);
    }
}

// A number is its text, compared with the text typed as it stands: "1.000",
// "01" or " 1" finds no document 1000 or 1, whichever number it reads as;
// an incoming document's "A1" is found as typed (in either case).
TEST_F(RegisterQueryTest, ANumberIsFoundByItsTextAsTyped)
{
    // The same number in both directions, stored as digits alone: "1000" must find both, while
    // "1.000", the same number with a thousands separator, must find neither.
    uscita("U9", "F", 1000, "001", "2011-10-01");
    entrata("E3", "F", "1000", "001", "2011-10-02");
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"1.000", {}},
        {"1000", {"E3", "U9"}},
        {"01", {}},
        {"1", {"U1", "U3", "U5", "U6"}},
        {" 1", {}},
        {"1 ", {}},
        {"A1", {"E1"}},
        {"a1", {"E1"}},   // text compared regardless of case, as the engine does
        {"1,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CriteriDocumenti k;
        // Passed on with its blanks, since " 1" and "1 " are cases of their own.
        k.numero = QString::fromUtf8(c.typed);
        EXPECT_EQ(lista(k), c.expected);
    }
}

TEST_F(RegisterQueryTest, EachAnomalyListsItsPlantedDocuments)
{
    // The item is the index into anomalie. Incoming documents take part only in the cases that set
    // entrata: items 2, 3 and 5.
    struct Case {
        int item;
        bool entrata;
        QStringList expected;
    } cases[] = {
        // U8's credit note is dated before its invoice, but both sides of
        // that link are in the trash.
        {0, false, {"U3"}},
        {1, false, {"U4"}},
        {2, true, {"E2", "U2"}},
        // E1 shares FATT_ID 1 with U1, whose instalment falls due before its
        // date; E1's own instalment does not.
        {3, true, {"U1"}},
        {4, false, {"U5"}},
        {5, true, {"E2", "U4"}},
        {6, false, {"U1", "U6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CriteriDocumenti criteri;
        criteri.entrata = c.entrata;
        criteri.cercaAnomalie = true;
        criteri.anomalie[std::size_t(c.item)] = true;
        EXPECT_EQ(lista(criteri), c.expected);
    }

    // Two items ticked narrow the list instead of adding up: item 2 alone gives E2 and U2, item 5
    // alone E2 and U4, and only E2 has both a total of -5 and no holder.
    CriteriDocumenti both;
    both.cercaAnomalie = true;
    both.anomalie[2] = both.anomalie[5] = true;
    EXPECT_EQ(lista(both), QStringList{"E2"});
}

TEST_F(RegisterQueryTest, HostileTextIsOnlyEverAValue)
{
    // As long as an account may be.
    const QString hostile = QStringLiteral("\"' OR 1=1-");
    uscita("U9", "F", 9, hostile, "2011-05-05");
    // Bound as a value because the helper's extra argument is put into the SQL text itself, where
    // the double quote would count as syntax.
    testwrites::executeBound(QStringLiteral("UPDATE FATTURE SET ALIAS=? WHERE FATT_NUM=9"),
                             {vb::Variant(QStringLiteral("a\"b"))});
    // The text added makes the value differ from U9's account too, so an empty list is right for
    // each of the four boxes. Text that took effect as SQL could list documents through its OR
    // 1=1.
    for (QString CriteriDocumenti::*box : {&CriteriDocumenti::conto, &CriteriDocumenti::numero,
                                            &CriteriDocumenti::alias, &CriteriDocumenti::vAlias}) {
        CriteriDocumenti k;
        k.*box = hostile + QStringLiteral(" ORDER BY ; DROP TABLE FATTURE");
        EXPECT_TRUE(lista(k).isEmpty());
    }
    CriteriDocumenti byAccount;
    byAccount.conto = hostile;
    EXPECT_EQ(lista(byAccount), QStringList{"U9"});
    CriteriDocumenti byQuote;
    byQuote.alias = QStringLiteral("a\"b");
    EXPECT_EQ(lista(byQuote), QStringList{"U9"});
    // The eight outgoing documents of SetUp, the trashed U7 among them, and U9: the table is still
    // there with all its rows.
    EXPECT_EQ(count(QStringLiteral("FATTURE")), 9);
}

TEST(RegisterDescription, TellsTheCriteriaInForceInTheirOrder)
{
    const QString head = QStringLiteral("Documenti filtrati per:\r\n");
    using Set = std::function<void(CriteriDocumenti&)>;
    struct Case {
        const char* name;
        Set set;
        QString expected;
    } cases[] = {
        {"both directions", [](CriteriDocumenti&) {}, "> Movimento: Entrata e Uscita"},
        {"no direction", [](CriteriDocumenti& k) { k.entrata = k.uscita = false; }, "> Tutti i documenti presenti."},
        {"type and a year",
         [](CriteriDocumenti& k) {
             // Both limits give "dal ... al ..."; a single one, as in the next case, gives just
             // the day, in step with the query, which selects that one day.
             k.tipo = "F";
             k.dataDal = giorno(2011, 1, 1);
             k.dataAl = giorno(2011, 12, 31);
         },
         "> Movimento: Entrata e Uscita\r\n> Tipo: Fattura\r\n> Data: dal 01/01/2011 al 31/12/2011"},
        {"the number leaves out what the query leaves out",
         [](CriteriDocumenti& k) {
             // Account and date stay in the text beside the number, while holder, payment state
             // and carrier go. The words must not name a criterion that the query does not apply.
             k.entrata = false;
             k.conto = "001";
             k.numero = "12";
             k.alias = "ROSSI";
             k.statoPag = 1;
             k.vAlias = "VETT";
             k.dataAl = giorno(2011, 3, 5);
         },
         "> Movimento: Uscita\r\n> Conto: 001\r\n> Numero: 12\r\n> Data: 05/03/2011"},
        {"every other criterion",
         [](CriteriDocumenti& k) {
             k.uscita = false;
             k.alias = "ROSSI";
             k.statoDoc = 5;
             k.pagamentoAl = giorno(2011, 4, 1);
             k.modPagId = 12;
             k.modPag = "Rimessa diretta";
             k.statoPag = 3;
             k.trasportoDal = giorno(2011, 4, 2);
             k.ritiroDal = giorno(2011, 4, 3);
             k.ritiroAl = giorno(2011, 4, 4);
             k.vAlias = "VETT";
             k.dAlias = "DEST";
         },
         "> Movimento: Entrata\r\n> Intestatario: ROSSI\r\n> Stato: Sospesi o bloccati\r\n"
         "> Data pagamento: 01/04/2011\r\n> Modalità di pagamento: 12 - Rimessa diretta\r\n"
         "> Stato pagamento: Senza pagamenti\r\n> Data trasporto: 02/04/2011\r\n"
         "> Data ritiro: dal 03/04/2011 al 04/04/2011\r\n> Vettore: VETT\r\n> Destinatario: DEST"},
        {"anomalies in list order",
         [](CriteriDocumenti& k) {
             k.entrata = false;
             k.cercaAnomalie = true;
             // Set in one order and expected in the other: the lines follow the index, so item 2
             // comes before item 5.
             k.anomalie[5] = k.anomalie[2] = true;
         },
         "> Movimento: Uscita\r\n> Anomalie: \r\n   >> Documenti con totali uguali o minori a zero\r\n"
         "   >> Documenti senza intestatario"},
        {"the anomaly box alone", [](CriteriDocumenti& k) { k.uscita = false; k.cercaAnomalie = true; },
         "> Movimento: Entrata\r\n> Anomalie: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CriteriDocumenti criteri;
        c.set(criteri);
        EXPECT_EQ(registro::descrizioneFiltro(criteri), head + c.expected);
    }
}

} // namespace
