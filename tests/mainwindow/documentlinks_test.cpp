// Links between two documents: the pick list, the pair rule, the refund
// instalment of a credit note written and removed with its link.

#include "hubsandbox.h"

#include "platform/ado/command.h"
#include "platform/ui/scriptedui.h"
#include "support/seeding.h"

namespace {

// The modal list of documents: keeps its SELECT and heading; the test's
// answer writes the chosen FATT_ID into its box, which the list hands over
// as the real one does.
class ListaDoc : public QWidget, public ListWindow, public DocumentPickList {
public:
    // The object name matches the name under which SetUp registers this window.
    explicit ListaDoc(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("frmListaDocModal"));
    }
    // Keeps the SELECT with its bound values instead of running it, so a test can run it later
    // through programRows and see which documents the list would have offered. Each call replaces
    // the query kept before.
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override
    {
        lastQuery() = {sql, std::move(valori)};
    }
    void setTitolo(const QString& titolo) override { Label3->setText(titolo); }
    // An empty box, a text that is no number, and any number below 1 all mean that nothing was
    // chosen: "12" gives 12, while "" and "0" give no value.
    std::optional<long> documentoPreso() const override
    {
        bool isNumber = false;
        const long id = txtIDdoc->text().toLong(&isNumber);
        return isNumber && id >= 1 ? std::optional<long>(id) : std::nullopt;
    }
    // The query sits in a function static, not in the widget, so a test can still read it without
    // holding the list that received it. All instances share it.
    static core::BoundQuery& lastQuery()
    {
        static core::BoundQuery query;
        return query;
    }
    QLabel* Label3 = new QLabel(this);
    QLineEdit* txtIDdoc = new QLineEdit(this);
};

// Fixture for linking and unlinking through the main window. Documents are written straight into
// the table, and the answers to the list and to the messages are queued before the call that shows
// them, in the order they will appear. The outcome is then read from DOCTODOC, PAGAMENTI and the
// messages told.
class DocumentLinksTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        WindowRegistry::registerWindow(QStringLiteral("frmListaDocModal"),
                                       [](QWidget* parent) { return new ListaDoc(parent); });
        registered_ << QStringLiteral("frmListaDocModal");
        // The static query outlives a test, so it is emptied here; otherwise a test could read the
        // SELECT of the one before it.
        ListaDoc::lastQuery() = {};
    }

    // Writes a document row directly, without a document window, and returns its id. The year 2024
    // and the date 03/05/2024 are fixed, and the expected refund rows rely on that date. cestino
    // goes into ELIMINATO, which marks the document as deleted.
    long document(const QString& tipo, const QString& conto, long numero = 1, double totale = 100,
                  bool cestino = false)
    {
        ado::Command insert(ModGlobali::Connessione,
                            QStringLiteral("INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, TOT_FATT, "
                                           "ELIMINATO) VALUES (?, ?, ?, 2024, ?, ?, ?)"));
        insert.setParameters({vb::Variant(tipo), vb::Variant(conto), vb::Variant(numero),
                              vb::Variant(vb::DateSerial(2024, 5, 3)), vb::Variant(totale), vb::Variant(cestino)});
        testwrites::seed([&] { insert.execute(); });
        // The id is read back as the highest FATT_ID, which is right only while a new row gets a
        // higher id than those already there and nothing else inserts in between.
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    }

    // The user picks document id in the list (0: closes it without a choice).
    void pick(long id)
    {
        // Queues the answer, so it must come before the call that opens the list. With id 0 the
        // box stays empty and documentoPreso gives no value. The cast to a reference throws if the
        // modal window that opens is not a ListaDoc.
        ui.answerModal([id](QWidget& list) {
            if (id > 0)
                dynamic_cast<ListaDoc&>(list).txtIDdoc->setText(QString::number(id));
        });
    }

    // One text per link, its columns joined by a bar, first side before second: "1|F|A|2|N|A" is a
    // link from invoice 1 to credit note 2. The order of the sides is part of what the tests
    // compare.
    QStringList links() const
    {
        return programRows(QStringLiteral("SELECT DOC_ID1, DOC_TIPO1, DOC_CONTO1, DOC_ID2, DOC_TIPO2, DOC_CONTO2 FROM "
                                          "DOCTODOC ORDER BY DOC_ID1"));
    }
    // Reads PAGAMENTI without any filter, so an empty result means that no document at all has an
    // instalment, not just the pair under test. There is no ordering either, so compare whole rows
    // only where at most one is expected.
    QStringList refunds() const
    {
        return programRows(QStringLiteral("SELECT FATT_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG, MOV_CASSA, "
                                          "[NOTE], NC_ID, BLOCCATO FROM PAGAMENTI"));
    }
    static QString n(long id) { return QString::number(id); }
};

TEST_F(DocumentLinksTest, ThePairRuleDecidesWhichDocumentsLink)
{
    // tipo and conto belong to the document the link starts from, altroTipo and altroConto to the
    // one picked in the list; collegati is the expected outcome.
    struct Case {
        const char* tipo;
        const char* conto;
        const char* altroTipo;
        const char* altroConto;
        bool collegati;
    };
    // Direction and account both count. R to O links but O to R does not; F and B link within
    // account A but not across A and B; P links to O or to another P even across accounts.
    const Case cases[] = {
        {"F", "A", "B", "A", true},  {"B", "A", "F", "A", true},  {"P", "A", "O", "B", true},
        {"F", "A", "B", "B", false}, {"R", "A", "R", "A", true},  {"F", "A", "F", "A", false},
        {"R", "A", "O", "A", true},  {"O", "A", "R", "A", false}, {"P", "A", "P", "B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3 %4").arg(c.tipo, c.conto, c.altroTipo, c.altroConto).toStdString());
        // The check below expects exactly one link or none, so links of earlier cases must go.
        // Their documents may stay, since each case makes and picks its own pair by id.
        execute(QStringLiteral("DELETE FROM DOCTODOC"));
        const long corrente = document(QString::fromLatin1(c.tipo), QString::fromLatin1(c.conto));
        const long altro = document(QString::fromLatin1(c.altroTipo), QString::fromLatin1(c.altroConto));
        pick(altro);
        // One OK is enough for either outcome, because success and refusal each show a single
        // message.
        ui.answerMessage(ui::vbOK);
        main->CollegaDoc(QString::fromLatin1(c.tipo), QString::fromLatin1(c.conto), corrente);
        EXPECT_EQ(messages().last(), c.collegati ? QStringLiteral("Documenti collegati.")
                                                 : QStringLiteral("Impossibile collegare il documento con quello "
                                                                  "selezionato."));
        EXPECT_EQ(links().size(), c.collegati ? 1 : 0);
        // No pair in the table has a credit note, so even the pairs that link must write no
        // instalment.
        EXPECT_TRUE(refunds().isEmpty());
    }
}

TEST_F(DocumentLinksTest, InvoiceAndCreditNoteLinkWithTheRefundOnTheInvoiceFromEitherSide)
{
    for (const bool dallaNota : {false, true}) {
        SCOPED_TRACE(dallaNota ? "from the credit note" : "from the invoice");
        execute(QStringLiteral("DELETE FROM DOCTODOC"));
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        // The two totals and numbers differ on purpose: -122,5 and n°7 in the refund can only have
        // come from the credit note, not from the invoice's 500 and 3.
        const long fattura = document(QStringLiteral("F"), QStringLiteral("A"), 3, 500);
        const long nota = document(QStringLiteral("N"), QStringLiteral("A"), 7, 122.50);
        pick(dallaNota ? fattura : nota);
        ui.answerMessage(ui::vbOK);
        if (dallaNota)
            main->CollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);
        else
            main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), fattura);

        EXPECT_EQ(messages().last(), QStringLiteral("Documenti collegati."));
        // The same row is expected from both directions: FATT_ID is the invoice, NC_ID the credit
        // note, and the amount is the note's total with its sign turned.
        EXPECT_EQ(refunds(), QStringList{n(fattura) + QStringLiteral("|03/05/2024|-122,5|Rimborso|ND|E|Nota di credito "
                                                                     "n°7 del 03/05/2024|")
                                         + n(nota) + QStringLiteral("|Vero")});
        // Unlike the refund, the link row does depend on the direction: the document the command
        // was given for is side 1, the picked one side 2.
        const QString side1 = dallaNota ? n(nota) + QStringLiteral("|N|A") : n(fattura) + QStringLiteral("|F|A");
        const QString side2 = dallaNota ? n(fattura) + QStringLiteral("|F|A") : n(nota) + QStringLiteral("|N|A");
        EXPECT_EQ(links(), QStringList{side1 + QLatin1Char('|') + side2});
    }
}

TEST_F(DocumentLinksTest, ACreditNoteLinkedToAnInvoiceTakesNoSecondInvoiceFromEitherSide)
{
    const long prima = document(QStringLiteral("F"), QStringLiteral("A"));
    const long nota = document(QStringLiteral("N"), QStringLiteral("A"));
    const long seconda = document(QStringLiteral("F"), QStringLiteral("A"));
    pick(nota);
    ui.answerMessage(ui::vbOK);
    main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), prima);
    ASSERT_EQ(links().size(), 1);

    // The refusal is tried from both ends: first the linked note picks another invoice, then that
    // invoice picks the linked note.
    pick(seconda);
    ui.answerMessage(ui::vbOK);
    main->CollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);
    pick(nota);
    ui.answerMessage(ui::vbOK);
    main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), seconda);

    const QString refused = QStringLiteral("Impossibile collegare il documento con quello selezionato.");
    // mid(1) skips the message of the first link, which succeeded, leaving the two refusals.
    EXPECT_EQ(messages().mid(1), (QStringList{refused, refused}));
    EXPECT_EQ(links().size(), 1);
    EXPECT_EQ(refunds().size(), 1);
}

TEST_F(DocumentLinksTest, ALinkThatCannotBeWrittenLeavesNoRefund)
{
    const long fattura = document(QStringLiteral("F"), QStringLiteral("A"));
    const long nota = document(QStringLiteral("N"), QStringLiteral("A"));
    // The trigger makes every insert into DOCTODOC fail while PAGAMENTI stays writable, so a
    // refund written without its link would show up below.
    runSql(ModIni::PathDb, QStringLiteral("CREATE TRIGGER NO_LINK BEFORE INSERT ON DOCTODOC BEGIN SELECT "
                                          "RAISE(ABORT, 'refused'); END"));
    pick(nota);
    ui.answerMessage(ui::vbOK);
    main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), fattura);
    EXPECT_TRUE(refunds().isEmpty());
    EXPECT_TRUE(links().isEmpty());
    // Only the absence of the success message is checked; the wording of the message shown instead
    // is left open.
    EXPECT_FALSE(messages().contains(QStringLiteral("Documenti collegati.")));
}

TEST_F(DocumentLinksTest, ThePickListOffersOnlyLiveUnlinkedOtherDocuments)
{
    const long corrente = document(QStringLiteral("P"), QStringLiteral("A"), 4);
    const long collegato = document(QStringLiteral("F"), QStringLiteral("A"));
    const long cestinato = document(QStringLiteral("F"), QStringLiteral("A"), 1, 100, true);
    const long libero = document(QStringLiteral("B"), QStringLiteral("A"));
    // The current document is put on side 2, so the list has to look at both sides of a link to
    // leave collegato out here and to offer it for unlinking below.
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_ID2) VALUES (%1, %2)").arg(collegato).arg(corrente));
    pick(0);
    main->CollegaDoc(QStringLiteral("P"), QStringLiteral("A"), corrente);
    EXPECT_TRUE(messages().isEmpty());
    // A single row that is libero rules out the other three at once: the current document itself,
    // the linked one and the deleted one. The bar after the id keeps 4 from also matching 41.
    EXPECT_EQ(programRows(ListaDoc::lastQuery()).size(), 1);
    EXPECT_TRUE(programRows(ListaDoc::lastQuery()).first().startsWith(n(libero) + QLatin1Char('|')));
    Q_UNUSED(cestinato);

    pick(0);
    // Unlinking needs the opposite list: only the document already linked to the current one.
    main->ScollegaDoc(QStringLiteral("P"), QStringLiteral("A"), corrente);
    EXPECT_EQ(programRows(ListaDoc::lastQuery()).size(), 1);
    EXPECT_TRUE(programRows(ListaDoc::lastQuery()).first().startsWith(n(collegato) + QLatin1Char('|')));
}

TEST_F(DocumentLinksTest, HostileAccountTextIsStoredAsText)
{
    // Pasted into a statement, the quote would end a string and the rest would run as SQL of its
    // own; bound as a value it is just an account name.
    const QString conto = QStringLiteral("x\"); DELETE FROM FATTURE; --");
    const long preventivo = document(QStringLiteral("P"), QStringLiteral("A"));
    const long ordine = document(QStringLiteral("O"), QStringLiteral("B"));
    pick(ordine);
    ui.answerMessage(ui::vbOK);
    // The account passed here differs from the A stored in the quote's row. The expected link
    // shows that side 1 takes its account from the argument.
    main->CollegaDoc(QStringLiteral("P"), conto, preventivo);
    EXPECT_EQ(links(), QStringList{n(preventivo) + QStringLiteral("|P|") + conto + QLatin1Char('|') + n(ordine)
                                   + QStringLiteral("|O|B")});
    EXPECT_EQ(count(QStringLiteral("FATTURE")), 2);
}

TEST_F(DocumentLinksTest, UnlinkingACreditNoteAsksBeforeRemovingItsRefund)
{
    struct Case {
        bool pagato;
        int risposta;
    };
    for (const Case c : {Case{false, ui::vbNo}, Case{true, ui::vbYes}, Case{false, ui::vbYes}}) {
        SCOPED_TRACE(c.pagato);
        execute(QStringLiteral("DELETE FROM DOCTODOC"));
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        const long fattura = document(QStringLiteral("F"), QStringLiteral("A"));
        const long nota = document(QStringLiteral("N"), QStringLiteral("A"));
        pick(nota);
        ui.answerMessage(ui::vbOK);
        main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), fattura);
        if (c.pagato)
            execute(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=TRUE"));
        // Taken after linking, so that mid(before) holds only what the unlinking says.
        const qsizetype before = messages().size();

        pick(fattura);
        // Two answers are queued, one for the question and one for the closing message, which
        // appears after a No as well.
        ui.answerMessage(c.risposta);
        ui.answerMessage(ui::vbOK);
        main->ScollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);

        QString domanda = QStringLiteral("Esistono delle scadenze riferite alla nota di credito da scollegare. Il "
                                         "rimborso verrà eliminato. Continuare?");
        // The warning of a paid refund is added to the same question, not shown as a message of
        // its own, so the number of answers does not change.
        if (c.pagato)
            domanda += QStringLiteral("\r\n ATTENZIONE: la scadenza risulta pagata!");
        const bool yes = c.risposta == ui::vbYes;
        EXPECT_EQ(messages().mid(before), (QStringList{domanda, yes ? QStringLiteral("Documenti scollegati.")
                                                        : QStringLiteral("Documenti non scollegati.")}));
        EXPECT_EQ(links().size(), yes ? 0 : 1);
        EXPECT_EQ(refunds().size(), yes ? 0 : 1);
    }
}

// A credit note linked to its invoice and to a quote of another account
// carries one refund on each. Unlinking it from the quote takes the quote's
// refund only, asks first (and warns of a paid one among those it takes),
// and on No keeps the refund and the link.
TEST_F(DocumentLinksTest, UnlinkingACreditNoteTakesOnlyTheRefundOfThatLink)
{
    struct Case {
        const char* name;
        bool fatturaPagata;
        bool preventivoPagato;
        int risposta;
    };
    // The warning must follow the quote's refund alone: in the first case only the invoice's is
    // paid and no warning is expected, while in the last both are paid and it is.
    const Case cases[] = {
        {"the invoice's refund paid, Yes", true, false, ui::vbYes},
        {"the quote's refund paid, No", false, true, ui::vbNo},
        {"the quote's refund paid, Yes", false, true, ui::vbYes},
        {"both paid, Yes", true, true, ui::vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"DOCTODOC", "PAGAMENTI", "FATTURE"})
            execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const long fattura = document(QStringLiteral("F"), QStringLiteral("A"), 3, 500);
        const long nota = document(QStringLiteral("N"), QStringLiteral("A"), 7, 122.50);
        const long preventivo = document(QStringLiteral("P"), QStringLiteral("B"), 4, 300);
        for (long altro : {fattura, preventivo}) {
            pick(altro);
            ui.answerMessage(ui::vbOK);
            main->CollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);
        }
        // Selects by the credit note, so both refunds are found. The invoice is inserted before
        // the quote and has the lower id, so its row comes first in the comparisons below.
        const QString rimborso = QStringLiteral("SELECT FATT_ID, IMPORTO_SCAD, PAGATO FROM PAGAMENTI WHERE NC_ID=%1 "
                                                "ORDER BY FATT_ID")
                                     .arg(nota);
        ASSERT_EQ(programRows(rimborso).size(), 2);
        // Writes the paid state as -1 or 0, which programRows reads back as Vero or Falso.
        const auto paga = [&](long id, bool pagato) {
            execute(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=%1 WHERE FATT_ID=%2").arg(pagato ? -1 : 0).arg(id));
        };
        paga(fattura, c.fatturaPagata);
        paga(preventivo, c.preventivoPagato);
        const QString refundOf = QStringLiteral("%1|-122,5|%2");
        const QString fatturaRimborso = refundOf.arg(fattura).arg(c.fatturaPagata ? "Vero" : "Falso");
        const QString preventivoRimborso = refundOf.arg(preventivo).arg(c.preventivoPagato ? "Vero" : "Falso");
        const QStringList linksBefore = links();
        const qsizetype before = messages().size();

        pick(preventivo);
        ui.answerMessage(c.risposta);
        ui.answerMessage(ui::vbOK);
        main->ScollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);

        QString domanda = QStringLiteral("Esistono delle scadenze riferite alla nota di credito da scollegare. Il "
                                         "rimborso verrà eliminato. Continuare?");
        if (c.preventivoPagato)
            domanda += QStringLiteral("\r\n ATTENZIONE: la scadenza risulta pagata!");
        const bool yes = c.risposta == ui::vbYes;
        EXPECT_EQ(messages().mid(before), (QStringList{domanda, yes ? QStringLiteral("Documenti scollegati.")
                                                                   : QStringLiteral("Documenti non scollegati.")}));
        if (yes) {
            // The invoice's refund must survive with its paid state unchanged, not merely exist.
            EXPECT_EQ(programRows(rimborso), QStringList{fatturaRimborso});
            // The invoice's link stays.
            const QString conFattura = n(fattura) + QStringLiteral("|F|A");
            // The size is asserted first because first() on an empty list is not valid.
            ASSERT_EQ(links().size(), 1);
            EXPECT_TRUE(links().first().contains(conFattura)) << links().first().toStdString();
        } else {
            EXPECT_EQ(programRows(rimborso), (QStringList{fatturaRimborso, preventivoRimborso}));
            EXPECT_EQ(links(), linksBefore);
        }
    }
}

TEST_F(DocumentLinksTest, UnlinkingATransportDocumentAsksNothingAndRemovesOnlyThatPair)
{
    const long fattura = document(QStringLiteral("F"), QStringLiteral("A"));
    const long ddt = document(QStringLiteral("B"), QStringLiteral("A"));
    const long preventivo = document(QStringLiteral("P"), QStringLiteral("A"));
    for (long altro : {ddt, preventivo}) {
        pick(altro);
        ui.answerMessage(ui::vbOK);
        main->CollegaDoc(QStringLiteral("F"), QStringLiteral("A"), fattura);
    }
    const qsizetype before = messages().size();
    // The invoice was side 1 when the pair was linked, and the unlinking now starts from side 2,
    // so the pair has to be found from either side. A single answer is queued, as no question is
    // expected without a credit note.
    pick(fattura);
    ui.answerMessage(ui::vbOK);
    main->ScollegaDoc(QStringLiteral("B"), QStringLiteral("A"), ddt);
    EXPECT_EQ(messages().mid(before), QStringList{QStringLiteral("Documenti scollegati.")});
    EXPECT_EQ(links(), QStringList{n(fattura) + QStringLiteral("|F|A|") + n(preventivo) + QStringLiteral("|P|A")});
}

} // namespace

namespace {

// Called by the register or a document window, not only from the menus: a
// user who may only view is refused before the list opens.
TEST_F(DocumentLinksTest, AUserWhoMayOnlyViewNeitherLinksNorUnlinks)
{
    const long fattura = document(QStringLiteral("F"), QStringLiteral("A"));
    const long nota = document(QStringLiteral("N"), QStringLiteral("A"));
    const long trasporto = document(QStringLiteral("B"), QStringLiteral("A"));
    // The link is written directly with all six columns that links() reads, so the unlinking has
    // something it could remove.
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_CONTO1, DOC_ID2, DOC_TIPO2, DOC_CONTO2) "
                           "VALUES (%1, 'F', 'A', %2, 'B', 'A')")
                .arg(fattura)
                .arg(trasporto));
    const QStringList before = links();
    ASSERT_EQ(before.size(), 1);
    // Lowered only after the documents and the link are in place; from here on the user may only
    // view.
    ModGlobali::LivelloUtente = 1;
    // No pick is queued for either command: the refusal has to come before the list opens, which
    // the check on modalWindows confirms.
    ui.answerMessage(ui::vbOK);
    main->CollegaDoc(QStringLiteral("N"), QStringLiteral("A"), nota);
    ui.answerMessage(ui::vbOK);
    main->ScollegaDoc(QStringLiteral("F"), QStringLiteral("A"), fattura);
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Utente non autorizzato")));
    EXPECT_TRUE(modalWindows().isEmpty());
    EXPECT_EQ(links(), before);
    EXPECT_TRUE(refunds().isEmpty());
}

} // namespace
