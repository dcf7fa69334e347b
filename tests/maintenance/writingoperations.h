/*
 * Builds a database with linked documents, instalments and an attached file, then offers a table
 * of operations to run on it. SetUp writes the rows with plain SQL, keeps the row ids in members,
 * and ends by copying the database and the attachments folder aside. writingOperations turns those
 * ids into named pairs of a preparation and an action. restorePristine puts both copies back, with
 * the same ids, so that a table already built still fits. SetUp leaves the program's connection
 * closed, whereas the actions need it open.
 */
#pragma once

// The writing operations of the program, each of several statements, as one
// table that the tests of interrupted and failed writes share, with the
// database they run on: year 2024 with accounts 001 (invoice counter 6) and
// 002; a transport document linked to invoice 1, invoices 1, 2 and 4 (3 a
// gap), invoice 4 linked to credit note 1 and carrying its refund, credit
// note 2 linked to nothing, invoice 5 in the trash; each document with lines
// and an instalment, invoice 1 with a second one; an incoming invoice "A/7"
// with an instalment and an attached file; a letterhead with logo 1 of two
// as the default; the generic article with a price; one user, an
// administrator; a product linked to a party;
// Tuscany with a province and two municipalities besides the default place.

#include "maintenancesandbox.h"

#include "core/numberingsetup.h"
#include "core/programconnection.h"
#include "documents/documentsave.h"
#include "core/attachments.h"
#include "incoming/incomingdocument.h"
#include "numbering/accounts.h"
#include "numbering/numberingoperations.h"
#include "numbering/years.h"
#include "payments/instalments.h"
#include "printing/letterhead.h"
#include "printing/logos.h"
#include "register/generation.h"
#include "register/trash.h"
#include "support/childkills.h"
#include "support/documentlinkrows.h"

#include <QDir>
#include <QFile>

// A derived test takes its ids from the members below rather than from document numbers: invoice
// 4, for example, is reached through quattro, whose value is a FATT_ID.
class WritingOperations : public MaintenanceSandbox {
protected:
    // The order matters. Documents need their account, links and refunds need the ids that
    // addDocument returns, and the copies at the end must see every row and the attached file.
    void SetUp() override
    {
        MaintenanceSandbox::SetUp();
        // The invoice counter stands one above the highest number used, the trashed invoice
        // included: invoices go up to 5, so it is 6. Account 002 has no documents and starts at 1.
        addAccount(QStringLiteral("001"), 6);
        addAccount(QStringLiteral("002"), 1);
        ddt = addDocument(QStringLiteral("B"), 1, QStringLiteral("2024-01-10"));
        uno = addDocument(QStringLiteral("F"), 1, QStringLiteral("2024-01-15"));
        due = addDocument(QStringLiteral("F"), 2, QStringLiteral("2024-02-10"));
        quattro = addDocument(QStringLiteral("F"), 4, QStringLiteral("2024-04-10"));
        nota = addDocument(QStringLiteral("N"), 1, QStringLiteral("2024-04-11"));
        cestinato = addDocument(QStringLiteral("F"), 5, QStringLiteral("2024-05-10"), true);
        secondaNota = addDocument(QStringLiteral("N"), 2, QStringLiteral("2024-04-20"));
        // addAccount set these counters to 1. One transport document and two credit notes now
        // exist, so the next numbers are 2 and 3; a document added above needs its counter moved
        // here too.
        runSql(database, QStringLiteral("UPDATE NUMERAZIONE SET B=2, N=3 WHERE CONTO_ID='001'"));
        // The transport document ends up in two links, one with invoice 1 and one with the trashed
        // invoice 5, so restoring or deleting invoice 5 concerns a document that still has a link.
        link(ddt, uno);
        link(quattro, nota);
        link(cestinato, ddt);
        // The refund mirrors the credit note: -100 against the 100 that addDocument gave invoice
        // 4, dated the credit note's day and tied to it by NC_ID. Invoice 4 therefore has two rows
        // of movement E.
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, "
                                        "PAGATO, NC_ID) VALUES (%1, '2024-04-11', 'E', -100, 'Rimborso', 0, %2)")
                             .arg(quattro)
                             .arg(nota));
        // Article 100 is the one every line written by addDocument refers to. It has to be in the
        // database already, since an UPDATE that finds no row changes nothing and raises no SQL
        // error.
        runSql(database, QStringLiteral("UPDATE ARTICOLI SET PREZZO=9.5 WHERE ART_ID='100'"));
        runSql(database, QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('capo', 'x', 3)"));
        // Adds a settings row only when the table is empty, so that a second one never appears;
        // the UPDATE after it then sets the value whether the row is new or was there before.
        runSql(database, QStringLiteral("INSERT INTO IMPOSTAZIONI (NO_LOGIN) SELECT 0 WHERE NOT EXISTS "
                                        "(SELECT 1 FROM IMPOSTAZIONI)"));
        runSql(database, QStringLiteral("UPDATE IMPOSTAZIONI SET NO_LOGIN=0"));
        runSql(database, QStringLiteral("INSERT INTO PRODOTTI (DESCRIZIONE) VALUES ('Viti')"));
        // The row just inserted is read back as the highest id, so this has to run before another
        // product is added.
        prodotto = rowsOf(database, QStringLiteral("SELECT MAX(PROD_ID) FROM PRODOTTI")).toLong();
        runSql(database, QStringLiteral("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, %1)").arg(prodotto));
        // Region, province and municipalities go in from the top down, each row repeating the
        // codes of the levels above it.
        runSql(database, QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'TO', 'TOSCANA')"));
        runSql(database, QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) "
                                        "VALUES ('I', 'TO', 'FI', 'FIRENZE')"));
        runSql(database, QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES "
                                        "('I', 'TO', 'FI', 'FIRENZE', '50100'), ('I', 'TO', 'FI', 'EMPOLI', '50053')"));
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'E', 40, 'Acconto', 0)")
                             .arg(uno));
        // The amounts agree with each other: 100 taxable plus 22 of tax gives the total of 122,
        // which is also the amount of the single instalment added below.
        runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                        "IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ANA_ID, ALIAS) VALUES ('F', 'A/7', '001', "
                                        "2024, '2024-02-01', 122, 100, 22, 'N', 2, 'VERDI')"));
        entrata = rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).toLong();
        // PAGAMENTI holds instalments of both FATTURE and DOC_ENTRATA under the same FATT_ID
        // column, and the two tables number their rows apart. Movement U, against E for the
        // documents above, tells this row from that of an issued document with an equal id.
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'U', 122, 'Rata', 0)")
                             .arg(entrata));
        runSql(database, QStringLiteral("INSERT INTO LOGHI (LOGO, \"DEFAULT\") VALUES (X'424D', -1), (X'424D', 0)"));
        runSql(database, QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID) VALUES ('Ditta', 1)"));
        attachments = makeFolder(QStringLiteral("allegati"));
        // The key is looked up from the incoming document's id, so its row must be in place by
        // now; the check guards the dereference further down.
        const std::optional<incoming::AttachmentKey> key = incoming::attachmentKeyOf(entrata);
        ASSERT_TRUE(key);
        const QString source = path(QStringLiteral("fattura A-7.pdf"));
        {
            // The inner block closes the file, and so flushes it, before attachFile copies it.
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 fattura A/7");
        }
        ASSERT_EQ(incoming::attachFile(*incoming::placeOf(attachments, *key), source), incoming::AttachResult::Copied);
        // Only the main database file is copied, so the connection is closed first: SQLite may
        // hold recent writes in the -wal file until the last connection closes, and a copy taken
        // earlier could lack them.
        core::closeProgramConnection();
        pristine = path(QStringLiteral("pristine.mdb"));
        ASSERT_TRUE(QFile::copy(database, pristine));
        pristineAttachments = path(QStringLiteral("allegati-prima"));
        copyFolder(attachments, pristineAttachments);
    }

    void addAccount(const QString& conto, long fatture)
    {
        // QString::arg replaces every occurrence of a marker, so one argument fills both the code
        // and the description: "001" gives 'Conto 001'.
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                                        "VALUES ('%1', 2024, 'Conto %1', '/')")
                             .arg(conto));
        // fatture is the next invoice number to give out, not the last one used. The other
        // counters start at 1, which is right only while the account has no documents of those
        // types.
        runSql(database, QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
                                        "VALUES (2024, '%1', %2, 1, 1, 1, 1, 1)")
                             .arg(conto)
                             .arg(fatture));
    }

    // Writes a document of account 001 and year 2024 with its lines and one instalment, and
    // returns its FATT_ID. The counters in NUMERAZIONE are left alone, so the caller has to keep
    // them in step with numero.
    long addDocument(const QString& tipo, long numero, const QString& data, bool cestino = false)
    {
        // Flags are stored as -1 for true and 0 for false, so a trashed document gets ELIMINATO =
        // -1.
        runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                                        "TOT_FATT, STATO_PAG, SOCIETA, ANA_ID, ALIAS) "
                                        "VALUES ('%1', %2, '001', 2024, '%3', %4, 100, 'N', 'Ditta', 1, 'ROSSI')")
                             .arg(tipo)
                             .arg(numero)
                             .arg(data)
                             .arg(cestino ? -1 : 0));
        // Read before anything else is added to FATTURE, because the highest id is taken to be
        // that of the row above; the lines and the instalment hang on it.
        const long id = rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
        // Lines 1 to 60, "riga 1" to "riga 60", in one statement.
        runSql(database, QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 60) "
                                        "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, "
                                        "PREZZO, IMPORTO, IVA) SELECT %1, x, '100', 'riga ' || x, 1, 1, 1, 22 FROM n")
                             .arg(id));
        // The instalment equals the document's total of 100. Every type gets movement E, transport
        // documents and credit notes included.
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'E', 100, 'Rata', 0)")
                             .arg(id));
        return id;
    }

    void link(long id1, long id2) { testlinks::writeLink(database, id1, id2); }

    // The database and the attachments folder as they were after SetUp.
    void restorePristine()
    {
        // A process killed in mid-write can leave these behind. They belong to the old database
        // and must not stand beside the restored one, where SQLite could read the old log as its
        // own. Connections to the database have to be closed before this.
        for (const char* journal : {"-wal", "-shm"})
            QFile::remove(database + QLatin1String(journal));
        // QFile::copy refuses to overwrite, so the old file has to go first.
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(pristine, database));
        // The whole folder is removed, not just overwritten, so that files an operation added
        // disappear too; copyFolder then creates it again.
        QDir(attachments).removeRecursively();
        copyFolder(pristineAttachments, attachments);
    }

    // Copies a tree by calling itself for each subfolder. Files must not exist yet at the target,
    // as QFile::copy does not overwrite. A failed assertion ends only the current call: the
    // callers go on, with the test marked as failed.
    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        // Hidden entries are asked for because QDir leaves them out by default; without
        // NoDotAndDotDot the recursion would enter the folder itself and its parent.
        for (const QFileInfo& entry :
             source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir())
                copyFolder(entry.filePath(), target);
            else
                ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
        }
    }

    // The first instalment of document fattId in movement mov.
    long instalmentOf(long fattId, const char* mov = "E") const
    {
        // The lowest PAG_ID is the row inserted first: for invoice 4 that is the instalment of
        // 100, not the later refund. The movement is part of the condition because an incoming
        // document may share the FATT_ID. Text that is not a number becomes 0.
        return rowsOf(database, QStringLiteral("SELECT MIN(PAG_ID) FROM PAGAMENTI WHERE FATT_ID=%1 AND MOV_CASSA='%2'")
                                    .arg(fattId)
                                    .arg(QLatin1String(mov)))
            .toLong();
    }

    // The type, account and year under which addDocument files the invoices; each numbering
    // operation adds the number or the id of the one it acts on.
    static numbering::Chiave invoices() { return {QStringLiteral("F"), QStringLiteral("001"), 2024}; }

    // Every writing operation of the program that runs as a service, on the
    // rows above: what it prepares (on the program's connection, open) and
    // what it runs. Each writes several statements in one transaction.
    std::vector<childkills::Aimed> writingOperations() const
    {
        const auto nothing = [] {};
        const auto day = [](int m, int d) { return vb::DateSerial(2024, m, d); };
        // Queried when the table is built, not when an action runs, so the database must hold the
        // SetUp rows at that moment. The id stays good after restorePristine, which brings back
        // the same file.
        const long rataUno = instalmentOf(uno);
        const long accontoUno = rataUno + 1;
        const printing::Letterhead letterhead{QStringLiteral("Nuova Ditta"), 2, QStringLiteral("dal 1990"),
                                              {QStringLiteral("piede 1"), QStringLiteral("piede 2"), QString()}};
        // Local copies of the members, under the same names, make the [=] lambdas capture plain
        // values instead of the fixture's pointer. A further member used in an action needs a copy
        // here as well.
        const long ddt = this->ddt, uno = this->uno, due = this->due, quattro = this->quattro, nota = this->nota,
                   cestinato = this->cestinato, entrata = this->entrata;
        const QString allegati = attachments;
        // The entries do not build on one another and several change the same rows: the first
        // instalment of invoice 1 is saved, paid and split, and account 002 both receives an
        // invoice and is deleted. Each therefore expects the SetUp rows. Arguments fit those rows:
        // number 3, dated 1 March, falls between invoice 2 of 10 February and invoice 4 of 10
        // April.
        return {
            {"trash of a document with its linked one", nothing, [=] { registro::cestina({quattro, nota}); }},
            {"generation of an invoice from a transport document", nothing,
             [=] {
                 registro::RichiestaGenerazione richiesta;
                 // The source is given by id and again by type, account, number and date, which
                 // repeat what SetUp wrote for it; a change to that document there has to be made
                 // here too.
                 richiesta.sorgente = ddt;
                 richiesta.tipo = QStringLiteral("B");
                 richiesta.conto = QStringLiteral("001");
                 richiesta.numero = QStringLiteral("1");
                 richiesta.data = day(1, 10);
                 richiesta.tipoNuovo = QStringLiteral("F");
                 richiesta.contoNuovo = QStringLiteral("001");
                 registro::genera(richiesta);
             }},
            {"filling a gap", nothing, [=] { numbering::riempi(invoices(), 3, day(3, 1)); }},
            {"change of a number", nothing, [=] { numbering::cambia(invoices(), due, 0, day(5, 20)); }},
            {"move to another account", nothing,
             [=] { numbering::sposta(invoices(), uno, QStringLiteral("002"), 0, day(1, 15)); }},
            {"restore from the trash", nothing, [=] { numbering::ripristina(invoices(), cestinato, false); }},
            {"deletion for good", nothing, [=] { numbering::eliminaDefinitivo(invoices(), cestinato); }},
            {"creation of a year", nothing, [] { numbering::creaAnno(QStringLiteral("2025")); }},
            {"creation of a year by a document's save", nothing,
             [] { documents::createYear(2025, QStringLiteral("F"), 7); }},
            {"creation of the current year at the start", [] { setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 0))); },
             [] { ModApertura::ModDatabase(); }},
            {"new account", nothing,
             [] {
                 // The empty second argument stands for no existing account; the entry after this
                 // one passes the present code, 001, together with the new one.
                 numbering::salvaConto(2024, QString(),
                                       {QStringLiteral("003"), QStringLiteral("Conto 003"), QStringLiteral("-"), true, true});
             }},
            {"change of an account's code", nothing,
             [] {
                 // Code 001 is also in the CONTO_ID of the counters, of every issued document and
                 // of the incoming one, not only in the account's own row.
                 numbering::salvaConto(2024, QStringLiteral("001"),
                                       {QStringLiteral("009"), QStringLiteral("Conto 009"), QStringLiteral("/"), false, true});
             }},
            {"deletion of an account", nothing, [] { numbering::eliminaConto(2024, QStringLiteral("002")); }},
            {"save of an incoming document with its files", nothing,
             [=] {
                 // The dereference relies on the incoming document being there, so this action
                 // cannot follow its deletion without a restore. The new amounts keep the 22
                 // percent of the stored ones: 44 on 200, as 22 on 100.
                 incoming::IncomingDocument document = *incoming::loadDocument(entrata);
                 document.numero = QStringLiteral("A/8");
                 document.amounts.imponibile = vb::Currency::fromDouble(200);
                 document.amounts.iva = vb::Currency::fromDouble(44);
                 incoming::saveDocument(document, allegati);
             }},
            {"deletion of an incoming document with its files", nothing,
             [=] { incoming::deleteDocument(entrata, allegati, true); }},
            {"save of an instalment", nothing,
             [=] {
                 // pagId names an existing row, so this changes an instalment rather than adding
                 // one: the amount goes from 100 to 60.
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
             [=] { payments::pagaRata(rataUno, day(3, 1), QStringLiteral("frmPagamenti_Paga")); }},
            {"split of an instalment", nothing,
             [=] {
                 // The three parts below add up to the instalment they replace: 30 + 30 + 40 =
                 // 100, the amount addDocument gave it.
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
             [=] {
                 payments::unifica(accontoUno, rataUno, vb::Currency::fromDouble(40),
                                   QStringLiteral("frmPagamenti_SalvaUnificazione"));
             }},
            {"save of the letterhead", nothing, [=] { printing::saveLetterhead(letterhead); }},
            {"copy of the letterhead into documents", nothing,
             [=] {
                 // The range spans all of 2024, so the dates of all documents from SetUp, 10
                 // January to 10 May, lie within it.
                 printing::LetterheadCopy copy;
                 copy.dal = day(1, 1);
                 copy.al = day(12, 31);
                 printing::copyLetterhead(letterhead, copy);
             }},
        };
    }

    // These paths are set near the end of SetUp, so restorePristine can be used only after a SetUp
    // that ran through.
    QString pristine;
    QString attachments;
    QString pristineAttachments;
    // Ids from three tables: entrata is a FATT_ID of DOC_ENTRATA and prodotto a PROD_ID, while the
    // others are FATT_IDs of FATTURE. An equal value in entrata and in one of those does not mean
    // the same document.
    long ddt = 0, uno = 0, due = 0, quattro = 0, nota = 0, cestinato = 0, secondaNota = 0, entrata = 0, prodotto = 0;
};
