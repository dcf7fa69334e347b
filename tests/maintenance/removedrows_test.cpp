// Every operation that deletes or replaces rows, checked from the database:
// the rows it must remove are gone (exactly those), the rows it must change
// hold their new values (the payment state of an invoice whose refund went,
// the counters of a series, the copies in the links) and every other row of
// every table is as it was. The database holds the states that show faults:
// a trashed invoice with lines, its own instalments, a paid refund and
// links, and an incoming document numbered as it; an invoice whose only
// instalment is a paid refund, so that removing the refund changes its
// state; an article used by a line; parties, contacts and places that
// share names or codes with the ones deleted. A delete for good and an
// incoming document's delete also run on a file whose schema lacks the
// delete trigger: the operation removes its rows by its own statements, and
// a fault in them is not hidden by the trigger doing the same.

#include "writingoperations.h"

#include "core/FinestraElenco.h"
#include "maintenance/compaction.h"
#include "maintenance/defaultrows.h"
#include "maintenance/restore.h"
#include "mainwindow/MDIForm1.h"
#include "places/frmComuni.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmEliminaDoc.h"
#include "registry/frmAnagrafica.h"
#include "support/databasesnapshot.h"
#include "tables/frmArticoli.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>

namespace {

using dbsnapshot::Added;
using dbsnapshot::Changed;
using dbsnapshot::Expected;
using dbsnapshot::Row;
using dbsnapshot::Rows;

// The values vbYes (6) and vbOK (1) of a Visual Basic message box, queued through
// ui.answerMessage. A case queues them in the order its operation asks: first the answer to the
// question, then the one to the closing notice.
constexpr int Yes = 6;
constexpr int Ok = 1;

// Declared ahead because the two types need each other: the functions in RemovalCase take the
// fixture by reference, and the fixture takes RemovalCase as its parameter type.
class RemovedRows;

// One operation: the state it starts from and the answers it is given
// (arrange, on the closed file and the scripted ui), what it runs (true when
// it says it did it), and the rows it must remove, change and add.
struct RemovalCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters and digits.
    const char* name;
    // Runs before the program opens its connection and before the first snapshot, so nothing
    // written here counts as done by the operation.
    std::function<void(RemovedRows&)> arrange;
    // Runs between the two snapshots. Where the program's method gives no result the case returns
    // true, and the comparison of the rows alone decides.
    std::function<bool(RemovedRows&)> run;
    // Built after the run, from the ids SetUp stored. Its three lists are, in order, the rows
    // removed, the rows changed with their new values, and the rows added; an empty list says that
    // nothing of that kind may happen.
    std::function<Expected(const RemovedRows&)> expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RemovalCase.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* out)
{
    *out << c.name;
}

// Conditions and expected values are held as text, so numeric keys are turned into text here
// before they go into a Row.
QString id(long value)
{
    return QString::number(value);
}

// The fixture adds its own rows to those of WritingOperations and offers short builders for the
// rows a case expects. The cases are made before a fixture exists, so their functions receive the
// fixture as an argument and read its ids only when the test runs; an id captured while the table
// is built would not be set yet.
class RemovedRows : public WritingOperations, public ::testing::WithParamInterface<RemovalCase> {
public:
    static std::vector<RemovalCase> cases();

protected:
    void SetUp() override
    {
        // Must come first: the statements below use the database and the document ids that the
        // base class prepares.
        WritingOperations::SetUp();
        // The trashed invoice 5 also carries the paid refund of credit note
        // 2, linked to it; an incoming document has its id, with an
        // instalment of its own.
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, "
                                        "PAGATO, DATA_PAG, NC_ID) VALUES (%1, '2024-05-12', 'E', -100, 'Rimborso', -1, "
                                        "'2024-05-12', %2)")
                             .arg(cestinato)
                             .arg(secondaNota));
        // The refund above is inserted by plain SQL, which bypasses the program's own payment
        // code, so the paid state and the lock that go with it are written by hand.
        runSql(database, QStringLiteral("UPDATE FATTURE SET STATO_PAG='P', BLOCCATA=-1 WHERE FATT_ID=%1").arg(cestinato));
        // The order of the sides matters, because linkOf looks a link up by DOC_ID1 and DOC_ID2.
        // Here the trashed invoice is on side 2, while in its link with the transport document it
        // is on side 1, so an operation has to handle both sides.
        link(secondaNota, cestinato);
        runSql(database, QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, "
                                        "TOT_FATT, STATO_PAG, ANA_ID, ALIAS) VALUES (%1, 'F', 'B/2', '001', 2024, "
                                        "'2024-05-02', 50, 'N', 2, 'VERDI')")
                             .arg(cestinato));
        // PAGAMENTI holds the instalments of outgoing and incoming documents under the same
        // FATT_ID; only MOV_CASSA tells them apart, 'E' for the invoice and 'U' for this one. A
        // delete by FATT_ID alone would take both, and the comparison would show it.
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                                        "VALUES (%1, 'U', 50, 'Rata', 0)")
                             .arg(cestinato));
        // Invoice 6 is paid only by the refund of credit note 3, linked to it.
        soloRimborso = addDocument(QStringLiteral("F"), 6, QStringLiteral("2024-06-10"));
        notaRimborso = addDocument(QStringLiteral("N"), 3, QStringLiteral("2024-06-11"));
        // Takes away the instalment the invoice was created with, so that the refund inserted next
        // is its only payment row. Were another one left, losing the refund would not be the sole
        // reason for the state to change.
        runSql(database, QStringLiteral("DELETE FROM PAGAMENTI WHERE FATT_ID=%1 AND MOV_CASSA='E'").arg(soloRimborso));
        runSql(database, QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, "
                                        "PAGATO, DATA_PAG, NC_ID) VALUES (%1, '2024-06-11', 'E', -100, 'Rimborso', -1, "
                                        "'2024-06-11', %2)")
                             .arg(soloRimborso)
                             .arg(notaRimborso));
        runSql(database, QStringLiteral("UPDATE FATTURE SET STATO_PAG='P', BLOCCATA=-1 WHERE FATT_ID=%1").arg(soloRimborso));
        // The invoice is on side 1 and the credit note on side 2, the reverse of the link between
        // credit note 2 and invoice 5. The cases below rely on this order when they name the link
        // or set DOC_ELIM2.
        link(soloRimborso, notaRimborso);
        // The counters hold the next number to give: 7 after invoice 6 and 4 after credit note 3.
        // The trash case starts from these values and expects them to fall.
        runSql(database, QStringLiteral("UPDATE NUMERAZIONE SET F=7, N=4 WHERE CONTO_ID='001' AND ANNO=2024"));
        // An article that a line of invoice 2 uses.
        runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE, PREZZO, IVA) "
                                        "VALUES ('VITE8', 0, 'Vite da 8', 0.1, 22)"));
        // Makes the article one in use. The case that deletes it lists only the ARTICOLI row, so
        // this line must keep its ART_ID afterwards.
        runSql(database, QStringLiteral("UPDATE DETT_FATTURE SET ART_ID='VITE8' WHERE FATT_ID=%1 AND NRIGA=1").arg(due));
        // Party 1, with documents, an address with its kind, a contact and a
        // product; party 2 with the same kind of rows, which stay.
        for (const auto& [party, alias] : {std::pair{1, "ROSSI"}, std::pair{2, "VERDI"}}) {
            // A party that is already there keeps its row as it is; only a missing one is added,
            // with the alias as the start of its company name.
            runSql(database, QStringLiteral("INSERT OR IGNORE INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) "
                                            "VALUES (%1, '%2', '%2 srl')")
                                 .arg(party)
                                 .arg(QLatin1String(alias)));
            // REC_ID is left to the database and read back with MAX(REC_ID) by the next two
            // statements, so they must follow this one at once. Party 1 has to come first in the
            // loop: the case that deletes it expects its address to have REC_ID 1.
            runSql(database, QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, CITTA) VALUES (%1, 'Via %1', 'ROMA')")
                                 .arg(party));
            runSql(database, QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) SELECT MAX(REC_ID), 2 FROM RECAPITI"));
            runSql(database, QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) "
                                            "SELECT %1, MAX(REC_ID), 5, '06 %1', 'Ufficio' FROM RECAPITI")
                                 .arg(party));
        }
        // Ties party 2 to the same product as party 1, whose own row the base class has already
        // made. Deleting party 1 must therefore go by ANA_ID; going by PROD_ID would take this row
        // too.
        runSql(database, QStringLiteral("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (2, %1)").arg(prodotto));
        // Region "TO" of another country, with a province and a municipality.
        runSql(database, QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) SELECT 'CH', 'SVIZZERA' WHERE NOT EXISTS "
                                        "(SELECT 1 FROM PAESE WHERE ID_PAESE='CH')"));
        // Shares the code "TO" with the Italian region that one case deletes. A delete that
        // matched ID_REGIONE without ID_PAESE would remove this region, its province and its
        // municipality as well.
        runSql(database, QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('CH', 'TO', 'TOGGENBURG')"));
        runSql(database, QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) "
                                        "VALUES ('CH', 'TO', 'WA', 'WATTWIL')"));
        runSql(database, QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                                        "VALUES ('CH', 'TO', 'WA', 'WATTWIL', '9630')"));
        rataUno = instalmentOf(uno);
        // Relies on the second instalment of invoice 1 having been inserted right after the first,
        // so that their ids are consecutive. A row inserted between the two would make the merge
        // case work on a different instalment.
        accontoUno = rataUno + 1;
    }

    void TearDown() override
    {
        // The windows go before the base class takes down what they were opened on. After a normal
        // run the guard in the test has already closed them, and this call finds none.
        closeWindows();
        WritingOperations::TearDown();
    }

    // Static so that the local guard in the test body, which has no fixture at hand, can call it
    // too.
    static void closeWindows()
    {
        // subWindowList returns a list of its own, so deleting the windows while walking it does
        // not disturb the loop. Each frame deletes the list or places window it holds.
        if (MDIForm1* main = MDIForm1::instance())
            for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
                delete sub;
        // Objects given to deleteLater wait for an event loop to come round. Sending their events
        // here destroys them now, while what they refer to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A list window of the program shown in the main window, on the row
    // whose first column holds key.
    template <class List>
    static List* listOn(const QString& key, const QString& sql)
    {
        auto* list = new List;
        // addSubWindow wraps the list in a frame that becomes its parent. From here on the frame
        // owns it, which is why the caller gets a plain pointer and does not delete it.
        QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(list);
        frame->show();
        MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
        list->setSqlString(sql);
        // Starts at 1 because row 0 holds the headings. The search does not stop at the first
        // match, so with duplicate keys the last row would be chosen.
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == key)
                list->fxg()->setRow(r);
        // Without a match the grid stays on the row it was on, and this reports it. The check does
        // not stop the test, so the operation would still run on that row.
        EXPECT_EQ(list->fxg()->textMatrix(list->fxg()->row(), 0), key);
        return list;
    }

    // The places window on a country, as the main window opens it, with
    // one of its regions chosen in the list of regions.
    static frmComuni* placesOn(const QString& paese, const QString& regione)
    {
        auto* places = new frmComuni;
        places->setPaese(paese);
        QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(places);
        frame->show();
        MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
        // Lets the events that showing the window has queued run before a region is looked up in
        // its list.
        QApplication::processEvents();
        // findData gives -1 for a code that is not in the list, which leaves no region chosen; the
        // check on cmbRegione below then fails.
        places->cmbRegione->setCurrentIndex(places->cmbRegione->findData(regione));
        QApplication::processEvents();
        EXPECT_EQ(places->cmbPaese->currentData().toString(), paese);
        EXPECT_EQ(places->cmbRegione->currentData().toString(), regione);
        return places;
    }

    // The modal list of documents answered with document id.
    void pickDocument(long document)
    {
        // The function runs later, when the modal list opens, so it captures the id by value. It
        // finds the field by its object name, which must therefore stay txtIDdoc in the form.
        ui.answerModal([document](QWidget& list) {
            list.findChild<QLineEdit*>(QStringLiteral("txtIDdoc"))->setText(QString::number(document));
        });
    }

    // Rows of FATTURE, PAGAMENTI and DETT_FATTURE by document, the link
    // rows by their sides.
    static Rows document(long fattId) { return {QStringLiteral("FATTURE"), {{QStringLiteral("FATT_ID"), id(fattId)}}, 1}; }
    // The default of 60 is the number of lines that the documents deleted in these cases are
    // expected to have. The count is part of the expectation, so changing the lines of the seeded
    // documents means changing it here.
    static Rows lines(long fattId, int count = 60)
    {
        return {QStringLiteral("DETT_FATTURE"), {{QStringLiteral("FATT_ID"), id(fattId)}}, count};
    }
    // The movement keeps apart two documents that share an id. For the trashed invoice, "E" stands
    // for two rows, its own instalment and the refund, and "U" for the one row of the incoming
    // document.
    static Rows instalments(long fattId, int count, const char* movement = "E")
    {
        return {QStringLiteral("PAGAMENTI"),
                {{QStringLiteral("FATT_ID"), id(fattId)}, {QStringLiteral("MOV_CASSA"), QLatin1String(movement)}},
                count};
    }
    static Rows instalment(long pagId) { return {QStringLiteral("PAGAMENTI"), {{QStringLiteral("PAG_ID"), id(pagId)}}, 1}; }
    // Finds a refund by the credit note it comes from. The row itself lies under the FATT_ID of
    // the invoice refunded, so instalments(notaId, ...) does not include it.
    static Rows refundsOf(long notaId)
    {
        return {QStringLiteral("PAGAMENTI"), {{QStringLiteral("NC_ID"), id(notaId)}}, 1};
    }
    // The ids must be given in the order in which the link was stored; swapped, they would match
    // no row.
    static Rows linkOf(long id1, long id2)
    {
        return {QStringLiteral("DOCTODOC"), {{QStringLiteral("DOC_ID1"), id(id1)}, {QStringLiteral("DOC_ID2"), id(id2)}}, 1};
    }
    static Rows counters(const char* conto, int anno = 2024)
    {
        return {QStringLiteral("NUMERAZIONE"),
                {{QStringLiteral("CONTO_ID"), QLatin1String(conto)}, {QStringLiteral("ANNO"), id(anno)}},
                1};
    }
    static Rows account(const char* conto, int anno = 2024)
    {
        return {QStringLiteral("CONTI_FATTURAZIONE"),
                {{QStringLiteral("CONTO_ID"), QLatin1String(conto)}, {QStringLiteral("ANNO"), id(anno)}},
                1};
    }

    // Zero until SetUp fills them. They are read only inside the functions of a case, which run
    // after it.
    long soloRimborso = 0, notaRimborso = 0, rataUno = 0, accontoUno = 0;
};

TEST_P(RemovedRows, RemovesExactlyItsRowsAndKeepsEveryOther)
{
    const RemovalCase& c = GetParam();
    // Comes before the connection is opened because several cases change the schema or the rows of
    // the file directly, and the program must start from the result.
    c.arrange(*this);
    core::openProgramConnection();
    MDIForm1::Load();
    // Closes the windows and the main window however the test body ends, an exception included.
    // Being declared before the snapshots it is destroyed after the comparison, so anything
    // written while closing is not put down to the operation.
    struct Unload {
        ~Unload()
        {
            closeWindows();
            MDIForm1::Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } unload;
    // Taken only after the main window has loaded, so that whatever the start of the program
    // writes is already part of the state compared against.
    const dbsnapshot::Snapshot before = dbsnapshot::take(database);

    // Does not stop the test, so that the comparison below still tells which rows were touched
    // when the operation reports a failure.
    EXPECT_TRUE(c.run(*this)) << "the operation says it did not run";

    // Comparing the list of differences with an empty one makes a failure print each difference
    // found.
    EXPECT_EQ(dbsnapshot::faults(before, dbsnapshot::take(database), c.expected(*this)), QStringList{});
}

std::vector<RemovalCase> RemovedRows::cases()
{
    const auto nothing = [](RemovedRows&) {};
    const auto day = [](int m, int d) { return vb::DateSerial(2024, m, d); };
    const QString stato = QStringLiteral("STATO_PAG");
    return {
        {"DeleteForGoodOfATrashedInvoice", nothing,
         [](RemovedRows& f) { return numbering::eliminaDefinitivo(invoices(), f.cestinato); },
         [](const RemovedRows& f) {
             // The two instalments are the invoice's own and the refund of credit note 2. The
             // incoming document with the same id and its "U" instalment are not listed, so they
             // must survive.
             return Expected{{lines(f.cestinato), instalments(f.cestinato, 2), linkOf(f.cestinato, f.ddt),
                              linkOf(f.secondaNota, f.cestinato), document(f.cestinato)}};
         }},
        {"DeleteForGoodOfATrashedInvoiceInAFileWithoutTheDeleteTrigger",
         [](RemovedRows& f) { runSql(f.database, QStringLiteral("DROP TRIGGER TR_FATTURE_ELIMINA")); },
         [](RemovedRows& f) { return numbering::eliminaDefinitivo(invoices(), f.cestinato); },
         [](const RemovedRows& f) {
             // The same rows as with the trigger in place: the expectation may not depend on which
             // of the two removes them.
             return Expected{{lines(f.cestinato), instalments(f.cestinato, 2), linkOf(f.cestinato, f.ddt),
                              linkOf(f.secondaNota, f.cestinato), document(f.cestinato)}};
         }},
        {"DeletionOfAnIncomingDocumentNumberedAsATrashedInvoice",
         [](RemovedRows& f) {
             // With the trigger gone, the instalment of the incoming document can disappear only
             // through the statements of EliminaDocEntrata itself.
             runSql(f.database, QStringLiteral("DROP TRIGGER TR_DOC_ENTRATA_ELIMINA"));
             f.ui.answerMessage(Yes);
         },
         [](RemovedRows& f) {
             MDIForm1::instance()->EliminaDocEntrata(f.cestinato);
             return true;
         },
         [](const RemovedRows& f) {
             // Only the "U" instalment goes. The two "E" rows under the same id belong to the
             // trashed invoice and have to stay.
             return Expected{{{QStringLiteral("DOC_ENTRATA"), {{QStringLiteral("FATT_ID"), id(f.cestinato)}}, 1},
                              instalments(f.cestinato, 1, "U")}};
         }},
        {"DeleteForGoodOfATrashedCreditNoteWhoseRefundAlonePaidAnInvoice",
         [](RemovedRows& f) {
             runSql(f.database, QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1 WHERE FATT_ID=%1").arg(f.notaRimborso));
             // The mark in the link must agree with the one in FATTURE. The credit note is on side
             // 2 of this link, hence DOC_ELIM2.
             runSql(f.database, QStringLiteral("UPDATE DOCTODOC SET DOC_ELIM2=-1 WHERE DOC_ID2=%1").arg(f.notaRimborso));
         },
         [](RemovedRows& f) {
             return numbering::eliminaDefinitivo({QStringLiteral("N"), QStringLiteral("001"), 2024}, f.notaRimborso);
         },
         [stato](const RemovedRows& f) {
             // The instalment is the credit note's own, the refund is the one lying under invoice
             // 6. With that refund gone the invoice has no payment left, so its state goes from P
             // to N. BLOCCATA is not listed and must therefore keep its -1.
             return Expected{{lines(f.notaRimborso), instalments(f.notaRimborso, 1), refundsOf(f.notaRimborso),
                              linkOf(f.soloRimborso, f.notaRimborso), document(f.notaRimborso)},
                             {{document(f.soloRimborso), {{stato, QStringLiteral("N")}}}}};
         }},
        {"UnlinkOfACreditNoteWhosePaidRefundAlonePaidTheInvoice",
         [](RemovedRows& f) {
             // The answers are prepared before the operation starts because it blocks on each
             // window: first the choice of the invoice, then the question and the notice.
             f.pickDocument(f.soloRimborso);
             f.ui.answerMessage(Yes);
             f.ui.answerMessage(Ok);
         },
         [](RemovedRows& f) {
             MDIForm1::instance()->ScollegaDoc(QStringLiteral("N"), QStringLiteral("001"), f.notaRimborso);
             // messages() is a list, so this compares its last entry as a whole: the operation
             // counts as done only if it ended with this notice.
             return f.messages().endsWith(QStringLiteral("Documenti scollegati."));
         },
         [stato](const RemovedRows& f) {
             // Unlike the delete for good, the credit note keeps its own row, lines and
             // instalment; only the refund and the link go.
             return Expected{{refundsOf(f.notaRimborso), linkOf(f.soloRimborso, f.notaRimborso)},
                             {{document(f.soloRimborso), {{stato, QStringLiteral("N")}}}}};
         }},
        {"TrashOfTheLastInvoiceWithItsCreditNote",
         [](RemovedRows& f) {
             f.ui.answerMessage(Yes);
             f.ui.answerMessage(Ok);
         },
         [](RemovedRows& f) {
             // The trash dialog of the invoice, with its credit note ticked
             // as it opens.
             frmEliminaDoc dialog;
             dialog.setIDdoc(f.soloRimborso);
             dialog.show();
             dialog.cmdOk->click();
             // Two messages and a closed dialog mean that both the question and the notice were
             // reached. A refusal would leave the dialog open or give a different count.
             return dialog.isHidden() && f.messages().size() == 2;
         },
         [](const RemovedRows& f) {
             // Moving to the trash only sets marks, so the list of removed rows is empty: lines,
             // instalments and the refund stay. The counters go from 7 to 5 for invoices and from
             // 4 to 3 for credit notes.
             const Row trashed{{QStringLiteral("ELIMINATO"), QStringLiteral("-1")}};
             // Invoice 5 is in the trash: the next invoice is 5 again; credit
             // note 2 is live.
             return Expected{{},
                             {{document(f.soloRimborso), trashed},
                              {document(f.notaRimborso), trashed},
                              {linkOf(f.soloRimborso, f.notaRimborso),
                               {{QStringLiteral("DOC_ELIM1"), QStringLiteral("-1")},
                                {QStringLiteral("DOC_ELIM2"), QStringLiteral("-1")}}},
                              {counters("001"), {{QStringLiteral("F"), QStringLiteral("5")}, {QStringLiteral("N"), QStringLiteral("3")}}}}};
         }},
        {"RestoreFromTheTrash", nothing,
         [](RemovedRows& f) { return numbering::ripristina(invoices(), f.cestinato, false).has_value(); },
         [](const RemovedRows& f) {
             // The invoice is on side 1 of one link and on side 2 of the other, so a different
             // mark is cleared in each. The counters are not listed and must stay as they were.
             return Expected{{},
                             {{document(f.cestinato), {{QStringLiteral("ELIMINATO"), QStringLiteral("0")}}},
                              {linkOf(f.cestinato, f.ddt), {{QStringLiteral("DOC_ELIM1"), QStringLiteral("0")}}},
                              {linkOf(f.secondaNota, f.cestinato), {{QStringLiteral("DOC_ELIM2"), QStringLiteral("0")}}}}};
         }},
        {"RenumberingOfALinkedInvoice", nothing,
         [day](RemovedRows& f) { return numbering::cambia(invoices(), f.uno, 3, day(3, 1)).has_value(); },
         [](const RemovedRows& f) {
             // The link keeps a copy of the number and date of each document. The invoice is on
             // side 2, so its copies are DOC_NUM2 and DOC_DATA2, and those of the other side must
             // not move.
             return Expected{{},
                             {{document(f.uno), {{QStringLiteral("FATT_NUM"), QStringLiteral("3")},
                                                 {QStringLiteral("DATA_FATT"), QStringLiteral("2024-03-01")}}},
                              {linkOf(f.ddt, f.uno), {{QStringLiteral("DOC_NUM2"), QStringLiteral("3")},
                                                      {QStringLiteral("DOC_DATA2"), QStringLiteral("2024-03-01")}}}}};
         }},
        {"MoveOfALinkedInvoiceToAnotherAccount", nothing,
         [day](RemovedRows& f) {
             return numbering::sposta(invoices(), f.uno, QStringLiteral("002"), 0, day(1, 15)).has_value();
         },
         [](const RemovedRows& f) {
             // Neither the number nor the date is listed, so the invoice must keep both. Counter F
             // of account 002 goes to 2, while the counters of account 001, which the invoice
             // leaves, stay unchanged.
             return Expected{{},
                             {{document(f.uno), {{QStringLiteral("CONTO_ID"), QStringLiteral("002")}}},
                              {linkOf(f.ddt, f.uno), {{QStringLiteral("DOC_CONTO2"), QStringLiteral("002")}}},
                              {counters("002"), {{QStringLiteral("F"), QStringLiteral("2")}}}}};
         }},
        {"RecodeOfAnAccount",
         [](RemovedRows& f) {
             // Gives the account the same flags that the save passes below (false and true), so
             // that the code is the only thing the save changes.
             runSql(f.database, QStringLiteral("UPDATE CONTI_FATTURAZIONE SET PRE_FATT_NUM=0, VISIBILE=-1"));
         },
         [](RemovedRows&) {
             return numbering::salvaConto(2024, QStringLiteral("001"),
                                          {QStringLiteral("009"), QStringLiteral("Conto 001"), QStringLiteral("/"),
                                           false, true});
         },
         [](const RemovedRows&) {
             const Row to{{QStringLiteral("CONTO_ID"), QStringLiteral("009")}};
             // The condition names the old code because the rows are picked as they were before
             // the operation; afterwards they all carry 009.
             const Row of{{QStringLiteral("CONTO_ID"), QStringLiteral("001")}};
             // Nine outgoing documents, two incoming, five links.
             return Expected{{},
                             {{account("001"), to},
                              {counters("001"), to},
                              {{QStringLiteral("FATTURE"), of, 9}, to},
                              {{QStringLiteral("DOC_ENTRATA"), of, 2}, to},
                              {{QStringLiteral("DOCTODOC"),
                                {{QStringLiteral("DOC_CONTO1"), QStringLiteral("001")},
                                 {QStringLiteral("DOC_CONTO2"), QStringLiteral("001")}},
                                5},
                               {{QStringLiteral("DOC_CONTO1"), QStringLiteral("009")},
                                {QStringLiteral("DOC_CONTO2"), QStringLiteral("009")}}}}};
         }},
        {"DeletionOfAnAccount", nothing,
         [](RemovedRows&) { return numbering::eliminaConto(2024, QStringLiteral("002")); },
         [](const RemovedRows&) { return Expected{{account("002"), counters("002")}}; }},
        {"SplitOfAnInstalment", nothing,
         [day](RemovedRows& f) {
             RataSelezionata rata;
             rata.pagId = f.rataUno;
             rata.docId = f.uno;
             rata.movimento = QStringLiteral("E");
             rata.mezPag = QStringLiteral("BONIFICO");
             // The instalment of 100 is split into 30 + 30 + 40, so the parts add up to the amount
             // they replace.
             return payments::rateizza(rata,
                                       {{day(5, 31), vb::Currency::fromDouble(30), QStringLiteral("Rata")},
                                        {day(6, 30), vb::Currency::fromDouble(30), QStringLiteral("Rata")},
                                        {day(7, 31), vb::Currency::fromDouble(40), QStringLiteral("Rata")}},
                                       QStringLiteral("frmPagamenti_SalvaRateizzazione"));
         },
         [](const RemovedRows& f) {
             // Builds one expected part. Document, movement and means of payment come from the
             // instalment that was split; only the due date and the amount differ between the
             // three.
             const auto rata = [&f](const char* date, const char* amount) {
                 return Added{QStringLiteral("PAGAMENTI"),
                              {{QStringLiteral("FATT_ID"), id(f.uno)},
                               {QStringLiteral("MOV_CASSA"), QStringLiteral("E")},
                               {QStringLiteral("DATA_SCAD"), QLatin1String(date)},
                               {QStringLiteral("IMPORTO_SCAD"), QLatin1String(amount)},
                               {QStringLiteral("TIPO_DESCR"), QStringLiteral("Rata")},
                               {QStringLiteral("MEZ_PAG"), QStringLiteral("BONIFICO")}}};
             };
             return Expected{{instalment(f.rataUno)},
                             {},
                             {rata("2024-05-31", "30.0"), rata("2024-06-30", "30.0"), rata("2024-07-31", "40.0")}};
         }},
        {"MergeOfTwoInstalments", nothing,
         [](RemovedRows& f) {
             return payments::unifica(f.accontoUno, f.rataUno, vb::Currency::fromDouble(40),
                                      QStringLiteral("frmPagamenti_SalvaUnificazione"));
         },
         [](const RemovedRows& f) {
             // The first id passed to unifica is the row absorbed, the second the one that stays.
             // Its 100 plus the 40 of the other gives 140, written "140.0" because the column
             // holds a real number.
             return Expected{{instalment(f.accontoUno)},
                             {{instalment(f.rataUno), {{QStringLiteral("IMPORTO_SCAD"), QStringLiteral("140.0")}}}}};
         }},
        {"RecreatedGenericAccountInAYearWithoutIt",
         [](RemovedRows&) { setNow(QDateTime(QDate(2025, 1, 10), QTime(9, 0))); },
         [](RemovedRows&) { return maintenance::CreaConto001(); },
         [](const RemovedRows&) {
             Row counted{{QStringLiteral("CONTO_ID"), QStringLiteral("001")}, {QStringLiteral("ANNO"), QStringLiteral("2025")}};
             // Each kind of document starts again from 1 in the new year. The account and counters
             // of 2024 are not listed, so they must not be touched.
             for (const char* tipo : {"F", "N", "R", "B", "P", "O"})
                 counted.insert(QLatin1String(tipo), QStringLiteral("1"));
             return Expected{{},
                             {},
                             {{QStringLiteral("CONTI_FATTURAZIONE"),
                               {{QStringLiteral("CONTO_ID"), QStringLiteral("001")},
                                {QStringLiteral("ANNO"), QStringLiteral("2025")},
                                {QStringLiteral("DESCRIZIONE"), QStringLiteral("Generico")},
                                {QStringLiteral("CHAR_SEPARAZIONE"), QStringLiteral("/")}}},
                              {QStringLiteral("NUMERAZIONE"), counted}}};
         }},
        {"RecreatedGenericAccountOverTheOneInUseKeepsItsCounters",
         [](RemovedRows& f) {
             // Sets both flags to the opposite of what the recreated account has, so that their
             // return to -1 and 0 can be seen. The statement reaches the other accounts too, but
             // only 001 may change back.
             runSql(f.database, QStringLiteral("UPDATE CONTI_FATTURAZIONE SET PRE_FATT_NUM=0, VISIBILE=-1"));
             f.ui.answerMessage(Yes);
         },
         [](RemovedRows&) { return maintenance::CreaConto001(); },
         [](const RemovedRows&) {
             return Expected{{},
                             {{account("001"),
                               {{QStringLiteral("DESCRIZIONE"), QStringLiteral("Generico")},
                                {QStringLiteral("PRE_FATT_NUM"), QStringLiteral("-1")},
                                {QStringLiteral("VISIBILE"), QStringLiteral("0")}}}}};
         }},
        {"RecreatedVatRatesDropTheRateTheSettingsNameAndKeepTheSetting",
         [](RemovedRows& f) {
             // The standard rates are written again with the values they had, so the comparison
             // sees only the loss of this extra one.
             runSql(f.database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE, TIPO_IVA) VALUES (7, '7%', 'I')"));
             runSql(f.database, QStringLiteral("UPDATE IMPOSTAZIONI SET IVA='7'"));
             f.ui.answerMessage(Yes);
         },
         [](RemovedRows&) { return maintenance::CreaTabAliquote(); },
         [](const RemovedRows&) {
             // The settings keep naming the rate; the next start tells it.
             return Expected{{{QStringLiteral("ALIQUOTE_IVA"), {{QStringLiteral("IVA"), QStringLiteral("7.0")}}, 1}}};
         }},
        {"RecreatedPaymentTermsDropTheTermAddedSince",
         [](RemovedRows& f) {
             runSql(f.database, QStringLiteral("INSERT INTO MOD_PAGAMENTO (DESCRIZIONE) VALUES ('60 GG FINE MESE')"));
             f.ui.answerMessage(Yes);
         },
         [](RemovedRows&) { return maintenance::CreaTabModPag(); },
         [](const RemovedRows&) {
             return Expected{{{QStringLiteral("MOD_PAGAMENTO"),
                               {{QStringLiteral("DESCRIZIONE"), QStringLiteral("60 GG FINE MESE")}}, 1}}};
         }},
        {"RecreatedMeansOfPaymentDropTheMeansAddedSince",
         [](RemovedRows& f) {
             runSql(f.database, QStringLiteral("INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('CAMBIALE')"));
             f.ui.answerMessage(Yes);
         },
         [](RemovedRows&) { return maintenance::CreaTabMezzPag(); },
         [](const RemovedRows&) {
             return Expected{{{QStringLiteral("MEZZI_PAGAMENTO"), {{QStringLiteral("DESCRIZIONE"), QStringLiteral("CAMBIALE")}}, 1}}};
         }},
        {"RecreatedGenericArticle", [](RemovedRows& f) { f.ui.answerMessage(Yes); },
         [](RemovedRows&) { return maintenance::CreaArt100(); },
         [](const RemovedRows&) {
             // The snapshot writes an empty value as the text NULL. The article exists already, so
             // recreating it counts as a change of its price and not as a new row.
             return Expected{{},
                             {{{QStringLiteral("ARTICOLI"), {{QStringLiteral("ART_ID"), QStringLiteral("100")}}, 1},
                               {{QStringLiteral("PREZZO"), QStringLiteral("NULL")}}}}};
         }},
        {"DeletionOfAnArticleALineUses", [](RemovedRows& f) { f.ui.answerMessage(Yes); },
         [](RemovedRows&) {
             // The query must give ART_ID as its first column and include TIPOLOGIA 0, the kind
             // VITE8 was inserted with; otherwise listOn would not find the row.
             auto* list = listOn<frmArticoli>(QStringLiteral("VITE8"),
                                              QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID"));
             list->Elimina();
             return true;
         },
         [](const RemovedRows&) {
             return Expected{{{QStringLiteral("ARTICOLI"), {{QStringLiteral("ART_ID"), QStringLiteral("VITE8")}}, 1}}};
         }},
        {"DeletionOfAPartyWithDocuments", [](RemovedRows& f) { f.ui.answerMessage(Yes); },
         [](RemovedRows&) {
             // listOn compares the text in column 0 of the grid, so the key is the alias, although
             // the query names ANA_ID first.
             listOn<frmAnagrafica>(QStringLiteral("ROSSI"), QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, "
                                                                       "COGNOME, TIPO FROM ANAGRAFICA"))
                 ->Elimina();
             return true;
         },
         [](const RemovedRows&) {
             const Row party{{QStringLiteral("ANA_ID"), QStringLiteral("1")}};
             // R_REC_TIPO has no ANA_ID and is reached through the address, whose REC_ID is 1. The
             // documents of the party are not listed, so they must remain, as must the similar
             // rows of party 2.
             return Expected{{{QStringLiteral("ANAGRAFICA"), party, 1},
                              {QStringLiteral("RECAPITI"), party, 1},
                              {QStringLiteral("R_REC_TIPO"), {{QStringLiteral("REC_ID"), QStringLiteral("1")}}, 1},
                              {QStringLiteral("RUBRICA"), party, 1},
                              {QStringLiteral("PRODTOANAG"), party, 1}}};
         }},
        {"DeletionOfARegionWithThePlacesBelowIt", [](RemovedRows& f) { f.ui.answerMessage(Yes); },
         [](RemovedRows&) {
             frmComuni* places = placesOn(QStringLiteral("I"), QStringLiteral("TO"));
             places->Elimina(QStringLiteral("Regione"));
             return true;
         },
         [](const RemovedRows&) {
             const Row tuscany{{QStringLiteral("ID_PAESE"), QStringLiteral("I")}, {QStringLiteral("ID_REGIONE"), QStringLiteral("TO")}};
             // The region goes with one province and two municipalities. The condition includes
             // the country, so the Swiss places under the same region code must still be there.
             return Expected{{{QStringLiteral("REGIONE"), tuscany, 1},
                              {QStringLiteral("PROVINCIA"), tuscany, 1},
                              {QStringLiteral("COMUNE"), tuscany, 2}}};
         }},
        {"Compaction", nothing, [](RemovedRows&) { return maintenance::CompattaDb(); },
         [](const RemovedRows&) { return Expected{}; }},
        {"RestoreOfACopyTakesBackEveryRowOfIt",
         [](RemovedRows& f) {
             // The first answer accepts that the current database is replaced, the second closes
             // the notice of success.
             f.ui.answerMessage(Yes);
             f.ui.answerMessage(Ok);
         },
         [](RemovedRows& f) {
             const QString copy = f.backupFolder + QStringLiteral("/copia.mdb");
             // Without the copy there is nothing to restore, so the run ends here as failed,
             // before any row is deleted.
             if (!ModApertura::CreaCopia(copy))
                 return false;
             // What happens after the copy: a delete for good, a merge and
             // an unlinked refund.
             numbering::eliminaDefinitivo(invoices(), f.cestinato);
             payments::unifica(f.accontoUno, f.rataUno, vb::Currency::fromDouble(40), QStringLiteral("prova"));
             // Empties the whole table, so that a restore that only added back or merged a few
             // rows could not match the first snapshot.
             testwrites::execute(QStringLiteral("DELETE FROM ANAGRAFICA"));
             // RecuperaCopia writes the path of the chosen file into this argument, so it is given
             // a copy and backupFolder keeps its value.
             QString path = f.backupFolder;
             return maintenance::RecuperaCopia(path, QString(), QStringLiteral("copia.mdb"));
         },
         [](const RemovedRows& f) {
             // The file restored records, as the copy did, when it was copied
             // and from which database.
             return Expected{{},
                             {{{QStringLiteral("Narb"), {}, 1},
                               {{QStringLiteral("DATA_COPIA"), QStringLiteral("2024-03-15 10:00:00")},
                                {QStringLiteral("ORIGINE"), f.database}}}}};
         }},
    };
}

// cases() is called when the tests are registered, before a SetUp has run. The lambda turns each
// case's name into the suffix of its test, so that a single one can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Operations, RemovedRows, ::testing::ValuesIn(RemovedRows::cases()),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

} // namespace
