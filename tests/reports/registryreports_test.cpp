/*
 * Checks the registry printouts of ModStampaAnag through the rows that its selection queries find
 * and through the text, page count and positions in the PDF files that it writes. The fixture puts
 * five parties into the sandbox database, and the expected strings below rest on those rows, so a
 * change to the seed data means changing them too. A test fills a TypeStampaAnag, where Modalita 3
 * asks for cards, 4 for the list and 5 for the contacts book, then either runs the query through
 * core::queryBound or passes the path from StampaAnagrafica to checkedPdf. A refused or empty job
 * returns an empty path.
 */
#include "partyreportcheck.h"

#include "core/query.h"
#include "reports/printjobs.h"
#include "reports/registryselection.h"

#include <QFile>

namespace {

using partyreports::PdfPages;

// Five parties of every category, with addresses, contacts and products:
//   ALFA    client, company, two addresses (the first with two contacts),
//           an own contact, two products, payment terms 3, discount 5
//   BETA    supplier, a person, no address
//   GAMMA   client and supplier
//   DELTA   carrier, one own contact
//   EPSILON no category, one own contact
class RegistryReports : public partyreports::ReportSandbox {
protected:
    void SetUp() override
    {
        // The base SetUp comes first; the path read after it is the database that the rows below
        // go into.
        ReportSandbox::SetUp();
        db = ModIni::PathDb;
        // Flags are -1 for true and 0 for false. A RUBRICA row with REC_ID 0 belongs to the party
        // itself and not to one of its addresses. BETA has neither a company name nor a
        // PARTITA_IVA, so its printed row must fall back on surname, first name and
        // CODICE_FISCALE. ALFA's products are linked as 31 then 30, against the order in which the
        // card prints them.
        runSql(db, R"(
INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE, COGNOME, NOME, PARTITA_IVA, CODICE_FISCALE,
  ISCLIENTE, ISFORNITORE, ISVETTORE, ISPERSONALE, ISALTRO, MODPAG_ID, SCONTO) VALUES
 (1, 'ALFA', 'Alfa S.r.l.', NULL, NULL, '01234567890', NULL, -1, 0, 0, 0, 0, 3, 5),
 (2, 'BETA', NULL, 'Rossi', 'Mario', NULL, 'RSSMRA70A01H501U', 0, -1, 0, 0, 0, NULL, NULL),
 (3, 'GAMMA', 'Gamma S.p.A.', NULL, NULL, '09876543210', 'GMMSPA', -1, -1, 0, 0, 0, 3, NULL),
 (4, 'DELTA', 'Delta Trasporti', NULL, NULL, NULL, NULL, 0, 0, -1, 0, 0, NULL, NULL),
 (5, 'EPSILON', 'Epsilon', NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, NULL, NULL);
INSERT INTO RECAPITI (REC_ID, ANA_ID, UFFICIO, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, REGIONE, PAESE) VALUES
 (10, 1, 'Amministrazione', 'Via Roma', '1', '20100', 'Milano', 'MI', 'LO', 'ITA'),
 (11, 1, 'Magazzino', 'Via Po', NULL, '10100', 'Torino', 'TO', 'PI', 'ITA');
INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (10, 2), (11, 3);
INSERT INTO RUBRICA (RUBR_ID, ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES
 (20, 1, 10, 5, '02 1234', 'Centralino'),
 (21, 1, 10, 8, 'info@alfa.it', 'Posta'),
 (22, 1, 0, 6, '333 1', 'Sig. Bianchi'),
 (23, 4, 0, 5, '011 99', 'Ufficio spedizioni'),
 (24, 5, 0, 5, '06 55', NULL);
INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (30, 'Viti'), (31, 'Bulloni');
INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, 31), (1, 30);
)");
    }

    // The rows a selection finds.
    static long rowsOf(const reports::BoundQuery& query)
    {
        ado::Recordset rs = core::queryBound(query);
        return rs.recordCount();
    }

    // Gives one entry per row in the query's own order, so a party that the query joins to several
    // contacts or addresses appears several times. Callers that want parties remove the duplicates
    // themselves.
    static QStringList aliasesOf(const reports::BoundQuery& query)
    {
        ado::Recordset rs = core::queryBound(query);
        QStringList aliases;
        for (; !rs.eof(); rs.moveNext())
            aliases << rs.fields(QStringLiteral("ALIAS")).value().toString();
        return aliases;
    }

    // Adds parties LOT000.. with the given name, all clients.
    void addClients(int howMany, const QString& name)
    {
        // The codes are padded to three digits, LOT000, LOT001 and so on, so up to 1000 parties
        // none is the beginning of another and each can be counted on its own. The name goes into
        // the SQL text as it is, so it must not contain an apostrophe.
        QString sql;
        for (int i = 0; i < howMany; ++i)
            sql += QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, ISCLIENTE) VALUES ('LOT%1', '%2', -1);")
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(name);
        runSql(db, sql);
    }

    QString db;
};

// The least a job needs: the kind of printout and kTutti, which leaves the contact kind open. No
// category, party or payment terms are set here, and a test adds only the criteria it is about.
TypeStampaAnag options(int kind)
{
    TypeStampaAnag opts;
    opts.Modalita = kind;
    opts.Tipo = kTutti;
    return opts;
}

// Ticked categories widen the choice, since clients or suppliers gives ALFA, BETA and GAMMA, while
// the party's id and code narrow it together: id 2 is BETA, so with the code ALFA nothing is
// found. An id of 0 means that no party was picked, and the code then selects alone. Altro asks
// for ISALTRO, which no seeded party has; EPSILON, with no category at all, does not count as one.
TEST_F(RegistryReports, ListAndContactsSelectByTheSameCategoryAndPartyRule)
{
    struct Case {
        const char* name;
        bool cliente, fornitore, vettore, altro;
        int anaId;
        const char* alias;
        const char* terms;
        const char* listed;     // the list's parties
        const char* contacts;   // the contacts book's parties, one per contact
    };
    const Case cases[] = {
        {"nothing chosen", false, false, false, false, 0, "", "", "ALFA,BETA,DELTA,EPSILON,GAMMA",
         "ALFA,DELTA,EPSILON"},
        {"clients", true, false, false, false, 0, "", "", "ALFA,GAMMA", "ALFA"},
        {"clients or suppliers", true, true, false, false, 0, "", "", "ALFA,BETA,GAMMA", "ALFA"},
        {"carriers", false, false, true, false, 0, "", "", "DELTA", "DELTA"},
        {"client chosen by id and code", true, true, false, false, 3, "GAMMA", "", "GAMMA", ""},
        {"code typed without an id", false, false, false, false, 0, "ALFA", "", "ALFA", "ALFA"},
        {"an id that is not the code's party", false, false, false, false, 2, "ALFA", "", "", ""},
        {"payment terms", false, false, false, false, 0, "", "3", "ALFA,GAMMA", ""},
        {"no category ticked but none", false, false, false, true, 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, so that no criterion of the case before stays set.
        TypeStampaAnag opts = options(4);
        opts.Cliente = c.cliente;
        opts.Fornitore = c.fornitore;
        opts.Vettore = c.vettore;
        opts.Altro = c.altro;
        opts.Ana_ID = c.anaId;
        opts.Alias = QString::fromUtf8(c.alias);
        opts.ModPag_ID = QString::fromUtf8(c.terms);
        const auto list = ModStampaAnag::CreaStringaSelezioneAnag(opts);
        // An assertion and not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(aliasesOf(*list).join(QLatin1Char(',')), QString::fromUtf8(c.listed));
        // The payment terms case compares the list only, so its empty contacts column is not an
        // expected result.
        if (opts.ModPag_ID.isEmpty()) {
            QStringList contacts = aliasesOf(ModStampaAnag::CreaStringaSelezioneRubr(opts));
            // The contacts query gives a row per contact, three for ALFA, while the table names
            // each party once. The order of first appearance is kept, so the comparison still
            // checks the sorting by code.
            contacts.removeDuplicates();
            EXPECT_EQ(contacts.join(QLatin1Char(',')), QString::fromUtf8(c.contacts));
        }
    }
}

TEST_F(RegistryReports, ContactsSelectByKindAndBindHostileText)
{
    TypeStampaAnag opts = options(5);
    opts.Tipo = QStringLiteral("Telefono");
    // Contacts 20, 23 and 24 have TIPO_ID 5, the kind named Telefono; only contact 21 is an
    // E-Mail.
    EXPECT_EQ(rowsOf(ModStampaAnag::CreaStringaSelezioneRubr(opts)), 3);
    opts.Tipo = QStringLiteral("E-Mail");
    EXPECT_EQ(rowsOf(ModStampaAnag::CreaStringaSelezioneRubr(opts)), 1);
    // Quotes and SQL in a typed code or kind are values, never SQL.
    opts.Tipo = QStringLiteral("x\" OR \"1\"=\"1");
    // As a bound value the whole text is compared with the kinds' names and equals none. Put
    // between double quotes in the SQL, it would close them and add a condition that is true for
    // every row.
    EXPECT_EQ(rowsOf(ModStampaAnag::CreaStringaSelezioneRubr(opts)), 0);
    opts = options(4);
    opts.Alias = QStringLiteral("' OR 1=1 --");
    EXPECT_EQ(rowsOf(*ModStampaAnag::CreaStringaSelezioneAnag(opts)), 0);
}

// The text may have spaces around it and dots that group thousands, so "1.000" is 1000 while "1.5"
// is refused. Signs, decimals, exponents and trailing words are refused too, and the largest id is
// 2147483647, the top of a signed 32-bit integer. An empty text is valid and means no restriction.
TEST_F(RegistryReports, PaymentTermsAreANumberOrRefused)
{
    const struct {
        const char* text;
        bool valid;
        long id;
    } cases[] = {{"", true, 0}, {"3", true, 3}, {" 4 ", true, 4}, {"3 OR 1=1", false, 0}, {"abc", false, 0},
                 {"-1", false, 0}, {"2,5", false, 0}, {"2147483647", true, 2147483647}, {"2147483648", false, 0},
                 {"99999999999", false, 0}, {"1.000", true, 1000}, {"1.5", false, 0}, {"1e5", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto choice = ModStampaAnag::paymentTermsOf(QString::fromUtf8(c.text));
        EXPECT_EQ(choice.valid, c.valid);
        // Cases without an id, whether the text is empty or refused, are written as 0 in the
        // table.
        EXPECT_EQ(choice.id.value_or(0), c.id);
    }
    TypeStampaAnag opts = options(4);
    opts.ModPag_ID = QStringLiteral("1 OR 1=1");
    EXPECT_FALSE(ModStampaAnag::CreaStringaSelezioneAnag(opts).has_value());
    // The reply is set before the call that shows the message box.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ModStampaAnag::StampaAnagrafica(opts).isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La modalità di pagamento scelta non è valida.")});
    EXPECT_TRUE(reportFiles().isEmpty());
}

// A card's query returns the party's own row plus one row for each product, contact and address.
// They come as separate rows and are not multiplied with each other: ALFA gives 1 + 2 + 1 + 2 + 2
// = 8.
TEST_F(RegistryReports, CardRowsHoldEachPartyItsProductsContactsAndAddresses)
{
    TypeStampaAnag opts = options(3);
    opts.Alias = QStringLiteral("ALFA");
    // The party, two products, one own contact, two addresses, two contacts of the first.
    EXPECT_EQ(rowsOf(*ModStampaAnag::CreaStringaSelezioneAnag(opts)), 8);
    opts.Alias = QStringLiteral("BETA");
    // A party with nothing attached still has its own row, so its card can be printed.
    EXPECT_EQ(rowsOf(*ModStampaAnag::CreaStringaSelezioneAnag(opts)), 1);
    opts = options(3);
    opts.Cliente = true;
    opts.ModPag_ID = QStringLiteral("3");
    // All rows of a party stand together, ALFA's eight before GAMMA's single one. BETA is left out
    // because it is no client and has no payment terms.
    EXPECT_EQ(aliasesOf(*ModStampaAnag::CreaStringaSelezioneAnag(opts)).join(QLatin1Char(',')),
              QStringLiteral("ALFA,ALFA,ALFA,ALFA,ALFA,ALFA,ALFA,ALFA,GAMMA"));
}

TEST_F(RegistryReports, EmptySelectionsSayWhyAndWriteNoFile)
{
    const struct {
        int kind;
        const char* message;
    } cases[] = {{4, "Nessuna anagrafica trovata."}, {3, "Nessuna anagrafica trovata."}, {5, "Nessun contatto trovato."}};
    for (const auto& c : cases) {
        TypeStampaAnag opts = options(c.kind);
        opts.Alias = QStringLiteral("NESSUNO");
        ui.answerMessage(ui::vbOK);
        EXPECT_TRUE(ModStampaAnag::StampaAnagrafica(opts).isEmpty());
        // The messages of earlier passes stay in the list, so only the last one belongs to this
        // case.
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
    }
    // 7 is not one of the kinds printed in these tests; the call returns an empty path, and no
    // reply is prepared for it.
    EXPECT_TRUE(ModStampaAnag::StampaAnagrafica(options(7)).isEmpty());
    EXPECT_TRUE(reportFiles().isEmpty());
}

TEST_F(RegistryReports, RegistryListPrintsCodeNameAndTaxNumberOnOnePage)
{
    TypeStampaAnag opts = options(4);
    opts.Cliente = true;
    opts.Fornitore = true;
    opts.Vettore = true;
    const PdfPages pdf = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    // BETA shows both fallbacks, surname with first name and CODICE_FISCALE. GAMMA has both tax
    // numbers and prints the PARTITA_IVA.
    for (const char* expected : {"Elenco anagrafiche", "Criteri di selezione:", "> Categoria: Cliente Fornitore Vettore",
                                 "ALFA Alfa S.r.l. 01234567890", "BETA Rossi Mario RSSMRA70A01H501U",
                                 "GAMMA Gamma S.p.A. 09876543210", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("EPSILON")));
    // Three categories: the headings stand at 24.6, the first row 0.8 below.
    ASSERT_NE(pdf.find(QStringLiteral("Codice")), nullptr);
    // Heights are measured upwards from the foot of the page, so a lower line has the smaller
    // number: 24.6 - 0.8 = 23.8.
    EXPECT_NEAR(pdf.find(QStringLiteral("Codice"))->bottom, 24.6, 0.15);
    EXPECT_NEAR(pdf.find(QStringLiteral("ALFA"))->bottom, 23.8, 0.15);
}

TEST_F(RegistryReports, LongListsBreakPagesAboveTheLimitAndCountThem)
{
    // Names wrapped on three lines make rows of 1.2: some fall near the foot.
    addClients(70, QStringLiteral("Ditta dal nome molto lungo che occupa ben piu di una riga nella colonna della "
                                  "ragione sociale e anche di due righe intere"));
    TypeStampaAnag opts = options(4);
    opts.Cliente = true;
    const PdfPages pdf = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    // Seventy rows of 1.2 take 84 in height, so the list has a first page, a last page and at
    // least one between them.
    ASSERT_GE(pdf.pages, 3);
    EXPECT_EQ(pdf.count(QStringLiteral("ALFA")), 1);
    for (int page = 1; page <= pdf.pages; ++page) {
        const QString text = pdf.pageText(page);
        EXPECT_TRUE(text.endsWith(QStringLiteral("pag. %1 di %2").arg(page).arg(pdf.pages))) << text.toStdString();
        // The comparison works both ways: the criteria must be on page 1 and must be missing from
        // every later page.
        EXPECT_EQ(text.contains(QStringLiteral("Criteri di selezione:")), page == 1);
    }
    // No word may stand below 2.0 except the page number line at 1.0.
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
    // A code counted 0 times was lost at a page break, and one counted twice was printed on both
    // sides of it.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("LOT%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
}

TEST_F(RegistryReports, ContactsBookPrintsEveryContactWithItsParty)
{
    TypeStampaAnag opts = options(5);
    opts.Ana_ID = 1;
    opts.Alias = QStringLiteral("ALFA");
    opts.Cliente = true;
    opts.Tipo = QStringLiteral("Telefono");
    const PdfPages pdf = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    const QString text = pdf.pageText(1);
    for (const char* expected : {"Rubrica", "> Anagrafica: ALFA", "> Categoria: Cliente", "> Tipo contatto: Telefono",
                                 "ALFA Centralino 02 1234 Telefono", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // Posta is ALFA's e-mail contact, so it passes the party and category criteria and only the
    // contact kind keeps it out.
    EXPECT_FALSE(text.contains(QStringLiteral("Posta")));

    // A code typed without picking the party narrows the book just the same,
    // and the criteria say so.
    opts = options(5);
    opts.Alias = QStringLiteral("ALFA");
    const PdfPages typed = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    EXPECT_TRUE(typed.pageText(1).contains(QStringLiteral("> Anagrafica: ALFA"))) << typed.pageText(1).toStdString();
    EXPECT_EQ(typed.count(QStringLiteral("ALFA")), 4) << "its three contacts and the criteria";
    // Both parties have contacts of their own, which would appear here if the code were only
    // printed among the criteria and not applied.
    EXPECT_EQ(typed.count(QStringLiteral("DELTA")) + typed.count(QStringLiteral("EPSILON")), 0);

    opts = options(5);
    const PdfPages all = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    // One less than in the print before, since without a chosen party the criteria do not name
    // ALFA.
    EXPECT_EQ(all.count(QStringLiteral("ALFA")), 3);
    // EPSILON's contact has a NULL description, so its number follows the code directly.
    EXPECT_TRUE(all.pageText(1).contains(QStringLiteral("EPSILON 06 55 Telefono")));
}

TEST_F(RegistryReports, CardPrintsDataPreferencesAddressesContactsAndProducts)
{
    TypeStampaAnag opts = options(3);
    opts.Ana_ID = 1;
    opts.Alias = QStringLiteral("ALFA");
    const PdfPages pdf = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageText(1);
    // The names RIMESSA DIRETTA, Per fatturazione and those of the contact kinds are not inserted
    // by this fixture; they come from tables already filled in the sandbox database. Via Po has no
    // street number, so "n°" is left out as well. Contact 22, which has REC_ID 0, goes under ALTRI
    // CONTATTI and not under an address.
    for (const char* expected :
         {"Scheda anagrafica", "Codice/Alias: ALFA", "Denominazione: Alfa S.r.l.", "P. Iva/Cod. fisc.: 01234567890",
          "PREFERENZE", "Categoria di appartenenza: Cliente", "Modalità di pagamento: 3 - RIMESSA DIRETTA",
          "Sconto personale: 5%", "RECAPITO Tipo: Per fatturazione Ufficio: Amministrazione Indirizzo: Via Roma n° 1",
          "Città: Milano Prov.: MI Reg.: LO Paese: ITA", "CONTATTI Nome Contatto Tipo Centralino 02 1234 Telefono",
          "Posta info@alfa.it E-Mail", "Indirizzo: Via Po Città: Torino",
          "ALTRI CONTATTI Nome Contatto Tipo Sig. Bianchi 333 1 Cellulare",
          "PRODOTTI Codice Descrizione 30 Viti 31 Bulloni", "pag. 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // The first address after the preferences box of a first page.
    EXPECT_NEAR(pdf.find(QStringLiteral("RECAPITO"))->bottom, 22.3, 0.15);
    EXPECT_NEAR(pdf.find(QStringLiteral("PREFERENZE"))->bottom, 24.9, 0.15);
}

TEST_F(RegistryReports, EachCardStartsAPageAndCountsItsOwnPages)
{
    // BETA gets enough contacts to fill three pages; ALFA and GAMMA one each.
    QString sql;
    // Both %1 in the statement take the same number, so contact 7 has the number 007 and the
    // description "Contatto 007". REC_ID 0 puts all 120 contacts in BETA's ALTRI CONTATTI table.
    for (int i = 0; i < 120; ++i)
        sql += QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES "
                              "(2, 0, 5, '%1', 'Contatto %1');")
                   .arg(i, 3, 10, QLatin1Char('0'));
    runSql(db, sql);
    TypeStampaAnag opts = options(3);
    opts.Cliente = true;
    opts.Fornitore = true;
    const PdfPages pdf = checkedPdf(ModStampaAnag::StampaAnagrafica(opts));
    QStringList footers;
    for (int page = 1; page <= pdf.pages; ++page) {
        const QString text = pdf.pageText(page);
        // Cuts the text from the last "pag. " to the end, which leaves just the page number line.
        footers << text.mid(text.lastIndexOf(QStringLiteral("pag. ")));
        // Pages 2 to 4 are BETA's card; ALFA's takes page 1 and GAMMA's page 5.
        if (page >= 2 && page <= 4) {
            EXPECT_TRUE(text.contains(QStringLiteral("ALTRI CONTATTI Nome Contatto Tipo")))
                << "a continued table repeats its title on page " << page;
        }
    }
    EXPECT_EQ(footers.join(QLatin1Char('|')),
              QStringLiteral("pag. 1 di 1|pag. 1 di 3|pag. 2 di 3|pag. 3 di 3|pag. 1 di 1"));
    EXPECT_TRUE(pdf.pageText(1).contains(QStringLiteral("Codice/Alias: ALFA")));
    EXPECT_TRUE(pdf.pageText(2).contains(QStringLiteral("Codice/Alias: BETA")));
    EXPECT_TRUE(pdf.pageText(5).contains(QStringLiteral("Codice/Alias: GAMMA")));
    // DELTA's number "011 99" would add another 011, but carriers are not chosen in this print.
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))), 2) << i;   // name and number
    EXPECT_EQ(pdf.misplaced(2.0, {1.0}), QStringList());
}

} // namespace
