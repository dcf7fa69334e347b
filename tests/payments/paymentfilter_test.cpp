// The SELECT of the payments list as the filter's choices make it, run on a
// database with outgoing and incoming documents sharing ids, and the words
// that describe the filter.

#include "paymentsdata.h"

#include "payments/paymentfilter.h"

#include <functional>
#include <ostream>

// googletest finds PrintTo through the type of its argument, so this overload has to stand in the
// global namespace, where QString lives. With it, a failed comparison of string lists shows quoted
// words.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using payments::FiltroPag;

class PaymentFilterTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        // The documents differ in what the cases select by. Document 1 is the one outgoing
        // document dated 2023, document 2 is a receipt with a null party code and no instalments,
        // document 3 is the one in state S. Credit note 4 is live, while credit note 5 and invoice
        // 6 are in the bin.
        documento(true, 1, QStringLiteral("F"), 1, QStringLiteral("2023-11-10"), 300);
        documento(true, 2, QStringLiteral("R"), 2, QStringLiteral("2024-02-05"), 50, QStringLiteral("N"), QString());
        documento(true, 3, QStringLiteral("F"), 3, QStringLiteral("2024-03-01"), 100, QStringLiteral("S"),
                  QStringLiteral("BIANCHI"));
        documento(true, 4, QStringLiteral("N"), 4, QStringLiteral("2024-02-20"), 50);
        documento(true, 5, QStringLiteral("N"), 5, QStringLiteral("2024-03-02"), 20, QStringLiteral("N"),
                  QStringLiteral("BIANCHI"), true);
        documento(true, 6, QStringLiteral("F"), 6, QStringLiteral("2024-01-02"), 70, QStringLiteral("N"),
                  QStringLiteral("ROSSI"), true);
        documento(false, 1, QStringLiteral("F"), 7, QStringLiteral("2024-01-20"), 200);
        documento(false, 2, QStringLiteral("R"), 8, QStringLiteral("2024-02-28"), 80);
        const QString E = QStringLiteral("E");
        const QString U = QStringLiteral("U");
        // rata returns the new PAG_ID, which becomes the key of a readable name. This one is
        // seeded as paid, so its payment date equals its due date, 10/12/2023; the case "paid on
        // one day" relies on that.
        names[rata(1, E, QStringLiteral("2023-12-10"), 100, QStringLiteral("Rata"), true)] = QStringLiteral("rata1");
        names[rata(1, E, QStringLiteral("2024-01-10"), 100, QStringLiteral("Rata"))] = QStringLiteral("rata2");
        names[rata(1, E, QStringLiteral("2024-04-10"), 100, QStringLiteral("Rata"))] = QStringLiteral("rata3");
        // The last argument ties the refund to credit note 4, which is not in the bin, so the
        // refund is listed under document 1. The refund named "cestinato" points to note 5, which
        // is in the bin, and no case expects it.
        names[rata(1, E, QStringLiteral("2024-02-20"), -50, QStringLiteral("Rimborso"), false, true, 4)] =
            QStringLiteral("rimborso");
        names[rata(3, E, QStringLiteral("2024-03-01"), 100, QStringLiteral("Saldo"), true, true)] = QStringLiteral("saldo");
        names[rata(3, E, QStringLiteral("2024-03-02"), -20, QStringLiteral("Rimborso"), false, true, 5)] =
            QStringLiteral("cestinato");
        names[rata(6, E, QStringLiteral("2024-01-02"), 70, QStringLiteral("Rata"))] = QStringLiteral("eliminato");
        // The one instalment whose means is Contanti; the others take Bonifico, the default of
        // rata.
        names[rata(1, U, QStringLiteral("2024-02-20"), 200, QStringLiteral("Rata"), false, false, 0,
                   QStringLiteral("Contanti"))] = QStringLiteral("fornitore");
        names[rata(2, U, QStringLiteral("2024-05-01"), 5, QStringLiteral("Interesse"))] = QStringLiteral("interesse");
    }

    // The rows selected: an instalment's name, or "doc" and the document id
    // for a document without instalments; sorted.
    QStringList rows(const FiltroPag& filtro)
    {
        ado::Recordset rs = core::queryBound(payments::queryPagamenti(filtro));
        QStringList found;
        for (; !rs.eof(); rs.moveNext()) {
            // PAG_ID is null on the row of a document without instalments. Such a row is named
            // from its movement and id, so the outgoing receipt 2 reads "Edoc2" and could not be
            // mistaken for the incoming document 2.
            const vb::Variant id = rs.fields(QStringLiteral("PAG_ID")).value();
            // An id that SetUp did not name comes out as "?", so an unexpected instalment makes
            // the comparison fail instead of passing unseen.
            found << (id.isNull() ? rs.fields(QStringLiteral("MOVIMENTO")).value().toString() + QStringLiteral("doc")
                                        + rs.fields(QStringLiteral("IDDOC")).value().toString()
                                  : names.value(id.toLong(), QStringLiteral("?")));
        }
        // The sort compares character codes, so capitals come before small letters: "Edoc2" stands
        // before "rata1". The expected lists have to be written in that order.
        found.sort();
        return found;
    }

    // Instalment names by PAG_ID. The ids are given by the database, so tests compare names and do
    // not depend on the numbers.
    QHash<long, QString> names;
};

vb::Date giorno(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

TEST_F(PaymentFilterTest, TheChoicesSelectTheirInstalmentsAndDocuments)
{
    struct Case {
        const char* name;
        std::function<void(FiltroPag&)> choose;
        QStringList expected;
    };
    // The first case is the filter as constructed. Credit note 4 has no instalments of its own and
    // would show up as "Edoc4" if documents of type N were let through; its absence checks that
    // they are not.
    const Case cases[] = {
        {"everything outgoing: the refund of a binned credit note and binned documents are left out",
         [](FiltroPag&) {},
         {"Edoc2", "rata1", "rata2", "rata3", "rimborso", "saldo"}},
        {"incoming documents, whose ids are those of outgoing ones", [](FiltroPag& f) { f.movimentoIdx = 1; },
         {"fornitore", "interesse"}},
        {"invoices only", [](FiltroPag& f) { f.tipoDocIdx = 0; }, {"rata1", "rata2", "rata3", "rimborso", "saldo"}},
        {"receipts only", [](FiltroPag& f) { f.tipoDocIdx = 1; }, {"Edoc2"}},
        {"due from November to February, across the year end",
         [](FiltroPag& f) {
             // The days of the two dates must not count: the refund due on 20/02/2024 is selected
             // although the range ends on 01/02/2024. Year and month have to be compared together,
             // since the first month, 11, is greater than the last, 2.
             f.dataScad = {false, QStringLiteral("Per Mese"), giorno(2023, 11, 30), giorno(2024, 2, 1)};
         },
         {"rata1", "rata2", "rimborso"}},
        {"documents of one year, whatever day and month the dates hold",
         [](FiltroPag& f) { f.dataDoc = {false, QStringLiteral("Per Anno"), giorno(2024, 6, 1), giorno(2024, 1, 1)}; },
         {"Edoc2", "saldo"}},
        {"documents of an earlier year",
         [](FiltroPag& f) { f.dataDoc = {false, QStringLiteral("Per Anno"), giorno(2023, 6, 1), giorno(2023, 6, 1)}; },
         {"rata1", "rata2", "rata3", "rimborso"}},
        {"paid on one day",
         [](FiltroPag& f) {
             // Both ends of the range are the same day, so the bounds have to be inclusive for
             // rata1 to be found.
             f.dataPag = {false, QStringLiteral("Per Data"), giorno(2023, 12, 10), giorno(2023, 12, 10)};
         },
         {"rata1"}},
        {"a document number ignores party, dates, means and state",
         [](FiltroPag& f) {
             // Taken by themselves, the other choices would drop this row: document 3 belongs to
             // BIANCHI, its instalment is already paid and it has a means of payment. That "saldo"
             // is still selected shows that the number switches them off.
             f.tuttiNumeri = false;
             f.numero = QStringLiteral("3");
             f.tuttiClienti = false;
             f.alias = QStringLiteral("ROSSI");
             f.statoPagIdx = 5;
             f.tuttiMezzi = false;
         },
         {"saldo"}},
        {"a party code", [](FiltroPag& f) {
             f.tuttiClienti = false;
             f.alias = QStringLiteral("BIANCHI");
         },
         {"saldo"}},
        {"no party code: the documents without a party", [](FiltroPag& f) { f.tuttiClienti = false; }, {"Edoc2"}},
        {"no means: instalments without one and documents without instalments",
         [](FiltroPag& f) { f.tuttiMezzi = false; }, {"Edoc2"}},
        {"one means, by its description", [](FiltroPag& f) {
             // The seeded rows hold the description "Contanti" and no id of a means, so the match
             // has to come from mezPag and not from mezPagId. The incoming movement is needed
             // because "fornitore" belongs to an incoming document.
             f.tuttiMezzi = false;
             f.mezPagId = QStringLiteral("3");
             f.mezPag = QStringLiteral("Contanti");
             f.movimentoIdx = 1;
         },
         {"fornitore"}},
        {"instalments to be paid", [](FiltroPag& f) { f.statoPagIdx = 5; }, {"rata2", "rata3", "rimborso"}},
        {"documents paid in full", [](FiltroPag& f) { f.statoPagIdx = 4; }, {"saldo"}},
        {"documents not paid in full, with those without instalments", [](FiltroPag& f) { f.statoPagIdx = 7; },
         {"Edoc2", "rata1", "rata2", "rata3", "rimborso"}},
        {"documents whose payments are instalments", [](FiltroPag& f) { f.statoPagIdx = 6; },
         {"rata1", "rata2", "rata3", "rimborso", "saldo"}},
        {"documents with payments of other kinds", [](FiltroPag& f) { f.statoPagIdx = 3; }, {}},
        {"a value that would end the quoted text stays a value", [](FiltroPag& f) {
             // The account is compared as one whole text, quote included. The seeded documents all
             // have account 001, so nothing matches; if the quote ended the text, the rest would
             // be read as a condition that is true for every row.
             f.tuttiConti = false;
             f.conto = QStringLiteral("001' OR 1=1 --");
         },
         {}},
    };
    // A new filter is made for each case, so no choice carries over to the next one. The cases
    // only read, which lets them share one seeded database.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiltroPag filtro;
        c.choose(filtro);
        EXPECT_EQ(rows(filtro), c.expected);
    }
}

// A plain TEST without the fixture: the words are made from the filter's fields alone, so no
// database is needed.
TEST(PaymentFilterDescription, TellsTheActiveChoicesInWords)
{
    struct Case {
        const char* name;
        std::function<void(FiltroPag&)> choose;
        const char* expected;
    };
    const Case cases[] = {
        {"the reset filter", [](FiltroPag&) {}, "ENTRATE\r\n> Fatture e Ricevute fiscali"},
        {"a number speaks of type, account, number and document date only",
         [](FiltroPag& f) {
             // The party and state choices are set here on purpose and must leave no line in the
             // text, because a number is active. The dates are reduced to their years, 2010 and
             // 2011.
             f.movimentoIdx = 1;
             f.tuttiConti = false;
             f.conto = QStringLiteral("001");
             f.tuttiNumeri = false;
             f.numero = QStringLiteral("12");
             f.dataDoc = {false, QStringLiteral("Per Anno"), vb::DateSerial(2010, 1, 1), vb::DateSerial(2011, 1, 1)};
             f.tuttiClienti = false;
             f.statoPagIdx = 2;
         },
         "USCITE\r\n> Fatture e Ricevute fiscali\r\n> Conto: 001\r\n> Numero: 12\r\n> Anno: dal 2010 al 2011"},
        {"party, dates, means and state",
         [](FiltroPag& f) {
             // Each kind of period has its own form: years as 2010, months as 3/2011 without a
             // leading zero, days as 09/03/2011 with one. A party choice without a code reads
             // "[Nessuno]", and the means shows its id and description.
             f.tipoDocIdx = 0;
             f.tuttiClienti = false;
             f.dataDoc = {false, QStringLiteral("Per Anno"), vb::DateSerial(2010, 5, 1), vb::DateSerial(2011, 1, 1)};
             f.dataScad = {false, QStringLiteral("Per Mese"), vb::DateSerial(2011, 3, 9), vb::DateSerial(2011, 5, 2)};
             f.dataPag = {false, QStringLiteral("Per Data"), vb::DateSerial(2011, 3, 9), vb::DateSerial(2011, 5, 2)};
             f.tuttiMezzi = false;
             f.mezPagId = QStringLiteral("3");
             f.mezPag = QStringLiteral("Contanti");
             f.statoPagIdx = 1;
         },
         "ENTRATE\r\n> Fatture\r\n> Cliente: [Nessuno]\r\n> Documento: Anno dal 2010 al 2011\r\n> Scadenza: Periodo "
         "dal 3/2011 al 5/2011\r\n> Pagamento: Data dal 09/03/2011 al 02/05/2011\r\n> Mezzo di pagamento: 3 - "
         "Contanti\r\n> Stato del pagamento: Solo documenti con pagamenti parziali"},
        {"a party code and no means, a period kind that is none of the three",
         [](FiltroPag& f) {
             // A period kind that is not recognised keeps its label "> Scadenza: " with nothing
             // after it, and the lines that follow are still written. With no means given, the
             // text is "[Nessuno]" rather than an empty id and description.
             f.tipoDocIdx = 1;
             f.tuttiClienti = false;
             f.alias = QStringLiteral("ROSSI");
             f.dataScad = {false, QStringLiteral("Per Settimana"), vb::DateSerial(2011, 3, 9), vb::DateSerial(2011, 5, 2)};
             f.tuttiMezzi = false;
         },
         "ENTRATE\r\n> Ricevute fiscali\r\n> Cliente: ROSSI\r\n> Scadenza: \r\n> Mezzo di pagamento: [Nessuno]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiltroPag filtro;
        c.choose(filtro);
        EXPECT_EQ(payments::descrizioneFiltro(filtro), QString::fromUtf8(c.expected));
    }
}

} // namespace
