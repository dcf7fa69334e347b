// The writing operations of the register, of the numbering tool, of the
// payments, of the incoming documents and of the letterhead, each of
// several statements, killed with SIGKILL at random moments aimed at their
// transaction: afterwards the database is intact and holds either exactly
// the rows it held before or exactly those of the whole operation, never a
// part (a document trashed without its link marks, a number taken with the
// counter left behind, an account renamed without its documents, an
// instalment paid without its document's payment state, a split that lost
// the instalment it replaced, a letterhead copied into some documents only).
// LORVO_FAULT_KILLS scales the kills (200 when not set: eight per operation).

#include "maintenancesandbox.h"

#include "core/programconnection.h"
#include "incoming/incomingdocument.h"
#include "numbering/accounts.h"
#include "numbering/numberingoperations.h"
#include "numbering/years.h"
#include "payments/instalments.h"
#include "platform/ado/databasefile.h"
#include "printing/letterhead.h"
#include "register/generation.h"
#include "register/trash.h"
#include "support/childkills.h"

#include <iostream>

namespace {

// Every table these operations write.
QString writtenRows(const QString& file)
{
    return childkills::rowsOfTables(
        file, {QStringLiteral("SELECT * FROM FATTURE ORDER BY FATT_ID"),
               QStringLiteral("SELECT * FROM DETT_FATTURE ORDER BY FATT_ID, NRIGA"),
               QStringLiteral("SELECT * FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID"),
               QStringLiteral("SELECT * FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID"),
               QStringLiteral("SELECT * FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2"),
               QStringLiteral("SELECT * FROM PAGAMENTI ORDER BY PAG_ID"),
               QStringLiteral("SELECT * FROM DOC_ENTRATA ORDER BY FATT_ID"),
               QStringLiteral("SELECT * FROM INTESTAZIONE ORDER BY rowid"),
               QStringLiteral("SELECT LOGO_ID, \"DEFAULT\" FROM LOGHI ORDER BY LOGO_ID"),
               QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name")});
}

class InterruptedWrites : public MaintenanceSandbox {
protected:
    // Year 2024 with accounts 001 (invoice counter 6) and 002: a transport
    // document linked to invoice 1, invoices 1, 2 and 4 (3 a gap), invoice 4
    // linked to a credit note, invoice 5 in the trash; each document with
    // lines and an instalment, invoice 1 with a second one; an incoming
    // invoice with an instalment; a letterhead with logo 1 of two as the
    // default.
    void SetUp() override
    {
        MaintenanceSandbox::SetUp();
        addAccount(QStringLiteral("001"), 6);
        addAccount(QStringLiteral("002"), 1);
        ddt = addDocument(QStringLiteral("B"), 1, QStringLiteral("2024-01-10"));
        uno = addDocument(QStringLiteral("F"), 1, QStringLiteral("2024-01-15"));
        due = addDocument(QStringLiteral("F"), 2, QStringLiteral("2024-02-10"));
        quattro = addDocument(QStringLiteral("F"), 4, QStringLiteral("2024-04-10"));
        nota = addDocument(QStringLiteral("N"), 1, QStringLiteral("2024-04-11"));
        cestinato = addDocument(QStringLiteral("F"), 5, QStringLiteral("2024-05-10"), true);
        runSql(database, QStringLiteral("UPDATE NUMERAZIONE SET B=2, N=2 WHERE CONTO_ID='001'"));
        link(ddt, uno);
        link(quattro, nota);
        link(cestinato, ddt);
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'E', 40, 'Acconto', 0)")
                             .arg(uno));
        runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                        "IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ANA_ID, ALIAS) VALUES ('F', 'A/7', '001', "
                                        "2024, '2024-02-01', 122, 100, 22, 'N', 2, 'VERDI')"));
        entrata = rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).toLong();
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'U', 122, 'Rata', 0)")
                             .arg(entrata));
        runSql(database, QStringLiteral("INSERT INTO LOGHI (LOGO, \"DEFAULT\") VALUES (X'424D', -1), (X'424D', 0)"));
        runSql(database, QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID) VALUES ('Ditta', 1)"));
        core::closeProgramConnection();
        pristine = path(QStringLiteral("pristine.mdb"));
        ASSERT_TRUE(QFile::copy(database, pristine));
    }

    void addAccount(const QString& conto, long fatture)
    {
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                                        "VALUES ('%1', 2024, 'Conto %1', '/')")
                             .arg(conto));
        runSql(database, QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
                                        "VALUES (2024, '%1', %2, 1, 1, 1, 1, 1)")
                             .arg(conto)
                             .arg(fatture));
    }

    long addDocument(const QString& tipo, long numero, const QString& data, bool cestino = false)
    {
        runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                                        "TOT_FATT, STATO_PAG, SOCIETA, ANA_ID, ALIAS) "
                                        "VALUES ('%1', %2, '001', 2024, '%3', %4, 100, 'N', 'Ditta', 1, 'ROSSI')")
                             .arg(tipo)
                             .arg(numero)
                             .arg(data)
                             .arg(cestino ? -1 : 0));
        const long id = rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
        for (int n = 1; n <= 60; ++n)
            runSql(database, QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                            "PREZZO, IMPORTO, IVA) VALUES (%1, %2, '100', 'riga %2', 1, 1, 1, 22)")
                                 .arg(id)
                                 .arg(n));
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'E', 100, 'Rata', 0)")
                             .arg(id));
        return id;
    }

    void link(long id1, long id2)
    {
        runSql(database, QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ELIM1, "
                                        "DOC_ID2, DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2, DOC_ELIM2) "
                                        "SELECT A.FATT_ID, A.TIPO, A.FATT_NUM, A.CONTO_ID, A.DATA_FATT, A.ELIMINATO, "
                                        "B.FATT_ID, B.TIPO, B.FATT_NUM, B.CONTO_ID, B.DATA_FATT, B.ELIMINATO "
                                        "FROM FATTURE A, FATTURE B WHERE A.FATT_ID=%1 AND B.FATT_ID=%2")
                             .arg(id1)
                             .arg(id2));
    }

    void restorePristine()
    {
        for (const char* journal : {"-wal", "-shm"})
            QFile::remove(database + QLatin1String(journal));
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(pristine, database));
    }

    ::testing::AssertionResult oldOrWhole(const QString& before, const QString& after) const
    {
        if (!ado::databaseIntact(database))
            return ::testing::AssertionFailure() << "the database is not intact";
        const QString found = writtenRows(database);
        if (found != before && found != after)
            return ::testing::AssertionFailure() << "the database holds neither the old rows nor the new ones";
        return ::testing::AssertionSuccess();
    }

    // The first instalment of document fattId in movement mov.
    long instalmentOf(long fattId, const char* mov = "E") const
    {
        return rowsOf(database, QStringLiteral("SELECT MIN(PAG_ID) FROM PAGAMENTI WHERE FATT_ID=%1 AND MOV_CASSA='%2'")
                                    .arg(fattId)
                                    .arg(QLatin1String(mov)))
            .toLong();
    }

    static numbering::Chiave invoices() { return {QStringLiteral("F"), QStringLiteral("001"), 2024}; }

    QString pristine;
    long ddt = 0, uno = 0, due = 0, quattro = 0, nota = 0, cestinato = 0, entrata = 0;
};

TEST_F(InterruptedWrites, AKilledOperationLeavesTheOldRowsOrTheWholeNewOnes)
{
    const auto nothing = [] {};
    const auto day = [](int m, int d) { return vb::DateSerial(2024, m, d); };
    const long rataUno = instalmentOf(uno);
    const long accontoUno = rataUno + 1;
    const printing::Letterhead letterhead{QStringLiteral("Nuova Ditta"), 2, QStringLiteral("dal 1990"),
                                          {QStringLiteral("piede 1"), QStringLiteral("piede 2"), QString()}};
    const std::vector<childkills::Aimed> operations = {
        {"trash of a document with its linked one", nothing, [&] { registro::cestina({quattro, nota}); }},
        {"generation of an invoice from a transport document", nothing,
         [&] {
             registro::RichiestaGenerazione richiesta;
             richiesta.sorgente = ddt;
             richiesta.tipo = QStringLiteral("B");
             richiesta.conto = QStringLiteral("001");
             richiesta.numero = QStringLiteral("1");
             richiesta.data = day(1, 10);
             richiesta.tipoNuovo = QStringLiteral("F");
             richiesta.contoNuovo = QStringLiteral("001");
             registro::genera(richiesta);
         }},
        {"filling a gap", nothing, [&] { numbering::riempi(invoices(), 3, day(3, 1)); }},
        {"change of a number", nothing, [&] { numbering::cambia(invoices(), due, 0, day(5, 20)); }},
        {"move to another account", nothing,
         [&] { numbering::sposta(invoices(), uno, QStringLiteral("002"), 0, day(1, 15)); }},
        {"restore from the trash", nothing, [&] { numbering::ripristina(invoices(), cestinato, false); }},
        {"deletion for good", nothing, [&] { numbering::eliminaDefinitivo(invoices(), cestinato); }},
        {"creation of a year", nothing, [] { numbering::creaAnno(QStringLiteral("2025")); }},
        {"change of an account's code", nothing,
         [] {
             numbering::salvaConto(2024, QStringLiteral("001"),
                                   {QStringLiteral("009"), QStringLiteral("Conto 009"), QStringLiteral("/"), false, true});
         }},
        {"save of an incoming document", nothing,
         [&] {
             incoming::IncomingDocument document = *incoming::loadDocument(entrata);
             document.numero = QStringLiteral("A/8");
             document.amounts.imponibile = vb::Currency::fromDouble(200);
             document.amounts.iva = vb::Currency::fromDouble(44);
             incoming::saveDocument(document, QString());
         }},
        {"save of an instalment", nothing,
         [&] {
             payments::RataEditor rata;
             rata.pagId = rataUno;
             rata.fattId = uno;
             rata.movimento = QStringLiteral("E");
             rata.dataScad = day(6, 30);
             rata.importo = vb::Currency::fromDouble(60);
             rata.tipo = QStringLiteral("Rata");
             payments::salvaRata(rata, QStringLiteral("frmModPagamenti_Salva"));
         }},
        {"payment of an instalment", nothing,
         [&] { payments::pagaRata(rataUno, day(3, 1), QStringLiteral("frmPagamenti_Paga")); }},
        {"split of an instalment", nothing,
         [&] {
             RataSelezionata rata;
             rata.pagId = rataUno;
             rata.docId = uno;
             rata.movimento = QStringLiteral("E");
             rata.mezPag = QStringLiteral("Bonifico");
             payments::rateizza(rata,
                                {{day(5, 31), vb::Currency::fromDouble(30), QStringLiteral("Rata")},
                                 {day(6, 30), vb::Currency::fromDouble(30), QStringLiteral("Rata")},
                                 {day(7, 31), vb::Currency::fromDouble(40), QStringLiteral("Rata")}},
                                QStringLiteral("frmPagamenti_SalvaRateizzazione"));
         }},
        {"merge of two instalments", nothing,
         [&] {
             payments::unifica(accontoUno, rataUno, vb::Currency::fromDouble(40),
                               QStringLiteral("frmPagamenti_SalvaUnificazione"));
         }},
        {"save of the letterhead", nothing, [&] { printing::saveLetterhead(letterhead); }},
        {"copy of the letterhead into documents", nothing,
         [&] {
             printing::LetterheadCopy copy;
             copy.dal = day(1, 1);
             copy.al = day(12, 31);
             printing::copyLetterhead(letterhead, copy);
         }},
    };

    const QString before = writtenRows(pristine);
    const int kills = std::max(4, childkills::faultKills() / 25);
    const int insideWanted = std::max(2, kills / 4);
    std::string report;
    for (size_t i = 0; i < operations.size(); ++i) {
        const childkills::Aimed& operation = operations[i];
        SCOPED_TRACE(operation.name);
        // Left alone, the operation writes in one transaction, whose time
        // within it aims the kills.
        ASSERT_NO_FATAL_FAILURE(restorePristine());
        const childkills::ChildRun alone = childkills::runPreparedChild(operation.prepare, operation.run, -1);
        const QString after = writtenRows(database);
        ASSERT_NE(after, before) << "the operation wrote nothing";
        ASSERT_EQ(alone.steps, QByteArray("bcCd")) << "not one transaction";

        transactionkills::Tally tally;
        childkills::killAimed({operation}, {alone}, kills, insideWanted, 20240317 + unsigned(i),
                              [&] { restorePristine(); }, [&](size_t) { return oldOrWhole(before, after); }, tally);
        if (HasFatalFailure())
            return;
        RecordProperty(operation.name, tally.text());
        std::cout << operation.name << " killed: " << tally.text() << std::endl;
        EXPECT_GE(tally.inside(), insideWanted) << tally.text();
    }
}

} // namespace
