// The incoming document window: a new document recorded and reopened, its
// amounts and totals, its supplier, payment terms, lock, the stored-total
// correction, and the saves that refuse or fail leaving the database and the
// window as they were.

#include "incomingfixture.h"

#include "core/levelgate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// These tests drive one incoming document window through its boxes and public methods, then judge
// the outcome from three sides: the text on screen, the messages shown, and the rows in the
// database. A window opened with id 0 holds a new document, and a successful save gives it its id,
// with which a later open reads the stored row back. Message boxes are answered from a queue, so
// each expected answer is queued before the call that raises the box. Tests of refusals take a
// dump of the database first and compare it afterwards, so that any stray write shows up.
class IncomingWindowTest : public IncomingTest {};

// Follows one document through its whole life: opened empty, filled in, saved, saved again, then
// read back in a second window. The later expectations depend on the amounts typed here, so
// changing one of them means reworking the stored row and the reopened boxes too.
TEST_F(IncomingWindowTest, ANewInvoiceWithTwoVatClassesIsSavedUnderItsAccountAndReopens)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2011)"));
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi & Figli srl"));
    frmDocEntrata& w = open(QStringLiteral("F"), 0, QStringLiteral("002"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fattura in entrata conto 002 nuovo"));
    EXPECT_EQ(w.cmbConto->currentText(), QStringLiteral("002")) << "filed under the account it was opened on";
    EXPECT_EQ(vb::CStr(w.dtpData_Doc->value()), QStringLiteral("12/03/2011")) << "today";
    EXPECT_EQ(w.txtImp_Tot->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtModPag_Descr->toPlainText(), QStringLiteral("ND"));
    EXPECT_FALSE(w.Modificato());

    w.txtNumero->setText(QStringLiteral("A-123"));
    w.txtAlias->setText(QStringLiteral("rossi"));
    EXPECT_EQ(w.txtAlias->text(), QStringLiteral("ROSSI")) << "the stored code replaces the typed one";
    // The name is stored with one ampersand but the box holds two. The empty last element comes
    // from the line break that ends the text, after the VAT number.
    EXPECT_EQ(w.txtFornitore->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Rossi && Figli srl"), QStringLiteral("Via Roma n° 10"),
                           QStringLiteral("00100 Roma"), QStringLiteral("(RM) - ITALIA"),
                           QStringLiteral("P.IVA 01234567890"), QString()}));
    // The total adds all five boxes: 1000 + 220 + 100 + 10 + 2,50 = 1332,50. The deductible and
    // non-deductible parts are typed separately here, but they are stored differently.
    typeAmount(w.txtImponibile_iva, QStringLiteral("1.000"));
    typeAmount(w.txtImp_Iva, QStringLiteral("220"));
    typeAmount(w.txtImponibileNonDetr, QStringLiteral("100"));
    typeAmount(w.txtIvaNonDetr, QStringLiteral("10"));
    typeAmount(w.txtEsente, QStringLiteral("2,50"));
    EXPECT_EQ(w.txtImp_Tot->text(), QStringLiteral("1.332,50"));
    w.InserisciModPag(3);
    EXPECT_EQ(w.txtModPag_Descr->toPlainText(), QStringLiteral("RIMESSA DIRETTA"));
    w.Salva();

    // Stops the test if the save raised any message, since the checks below need a saved row. The
    // text of the first message is read only when the check fails, so the list is not empty at
    // that point.
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    const long id = w.IDdoc();
    ASSERT_GE(id, 1);
    EXPECT_FALSE(w.Modificato());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fattura in entrata conto 002 numero A-123 del 12/03/2011"));
    EXPECT_EQ(Forms::tagOf(&w), QStringLiteral("frmDocEntrata_%1_F_002").arg(id));
    // The taxable and VAT columns include their non-deductible parts: 1000 + 100 = 1100 and 220 +
    // 10 = 230. The non-deductible columns repeat those parts and must not be added again: the
    // total is 1100 + 230 + 2,5 = 1332,5, not 1442,5. The payment description and the supplier's
    // address are written into the document's own row.
    EXPECT_EQ(programRows(QStringLiteral(
                  "SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, IMPONIBILE_IVA, IMP_IVA, IMP_NON_DETR, "
                  "IVA_NON_DETR, NON_IMPONIBILE, ESENTE, ALTRO_NON_IMP, TOT_FATT, MODPAG_ID, DESCR_PAG, STATO_PAG, "
                  "ALIAS, TIPO_ANAG, INDIRIZZO, PAESE, DESCR_PAESE FROM DOC_ENTRATA")),
              QStringList{QStringLiteral("F|002|A-123|12/03/2011|2011|1100|230|100|10|0|2,5|0|1332,5|3|RIMESSA "
                                         "DIRETTA|N|ROSSI|1|Via Roma|I|ITALIA")});

    w.Salva();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DOC_ENTRATA")), QStringLiteral("1")) << "saved again in place";

    // Loading reverses the sums made by the save: 1100 - 100 gives the 1.000,00 shown and 230 - 10
    // gives 220,00, while the VAT total box keeps the full 230,00. If either side changed alone,
    // each reopening would shift the amounts.
    frmDocEntrata& again = open(QStringLiteral("F"), id, QStringLiteral("002"));
    EXPECT_EQ(again.txtImponibile_iva->text(), QStringLiteral("1.000,00")) << "the deductible part";
    EXPECT_EQ(again.txtImp_Iva->text(), QStringLiteral("220,00"));
    EXPECT_EQ(again.txtTotIVA->text(), QStringLiteral("230,00"));
    EXPECT_EQ(again.txtImp_Tot->text(), QStringLiteral("1.332,50"));
    EXPECT_EQ(again.txtAlias->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(again.txtModPag_Descr->toPlainText(), QStringLiteral("RIMESSA DIRETTA"));
    EXPECT_FALSE(again.Modificato());
}

// Only the non-taxable box is filled, so its subtotal and the document total must both equal the
// amount typed.
TEST_F(IncomingWindowTest, AmountsAreShownToTheCentAndTheTotalsFollow)
{
    struct Case {
        const char* typed;
        const char* shown;
        const char* total;
    };
    // An empty box counts as zero, and a missing whole part is filled in, so ",5" becomes 0,50.
    // "1.234.567,890" has three decimals yet passes, because the last is zero and the amount is
    // still a whole number of cents.
    const Case cases[] = {
        {"", "0,00", "0,00"},
        {"1234,5", "1.234,50", "1.234,50"},
        {"1.234.567,890", "1.234.567,89", "1.234.567,89"},
        {"-10", "-10,00", "-10,00"},
        {",5", "0,50", "0,50"},
    };
    // One window serves all the cases, so each amount replaces the one before and the totals must
    // follow without adding up.
    frmDocEntrata& w = open(QStringLiteral("F"));
    for (const Case& c : cases) {
        typeAmount(w.txtNonImponibile, QString::fromUtf8(c.typed));
        EXPECT_EQ(w.txtNonImponibile->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(w.txtTotNonImponibile->text(), QString::fromUtf8(c.total)) << c.typed;
        EXPECT_EQ(w.txtImp_Tot->text(), QString::fromUtf8(c.total)) << c.typed;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

// An amount its box refuses stays as typed, without a word while it is
// typed, and no total is worked out from it; the save refuses it with its
// message, the box takes the focus, and nothing is written.
TEST_F(IncomingWindowTest, AnAmountThatIsNoAmountIsKeptAsTypedAndRefusedByTheSave)
{
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    const QString cents =
        QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): correggere l'importo digitato.");
    const QString notAnAmount = QStringLiteral("Il valore inserito non è un importo valido.");
    // Two kinds of refusal: text that cannot be read as an amount, and a readable amount with a
    // fraction of a cent, such as 1,004.
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"-", notAnAmount},
        {"1.5,3", notAnAmount},
        {"1,2,3", notAnAmount},
        {"12a", notAnAmount},
        {"1e5", notAnAmount},
        {"1.000.000.000.000.000", notAnAmount},   // beyond what an amount holds
        {"1,004", cents},
        {"1.234.567,891", cents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a new window with a valid number and supplier, so the amount is the only
        // thing the save can object to.
        frmDocEntrata& w = open(QStringLiteral("F"));
        w.txtNumero->setText(QStringLiteral("7"));
        w.txtAlias->setText(QStringLiteral("ROSSI"));
        // A good amount goes in first so that there is a total to keep. After the bad text the
        // total must still read 22,00, which tells a skipped calculation from one that took the
        // bad text as zero.
        typeAmount(w.txtImp_Iva, QStringLiteral("22"));
        const QString before = dump();
        // Messages pile up over the cases, so the count so far marks where this case's own begin.
        const qsizetype shown = ui.shown().size();
        typeAmount(w.txtImp_Iva, QString::fromUtf8(c.typed));
        EXPECT_EQ(ui.shown().size(), shown) << "a box while typing";
        EXPECT_EQ(w.txtImp_Iva->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(w.txtImp_Tot->text(), QStringLiteral("22,00")) << "a total worked out from no amount";

        ui.answerMessage(ui::vbOK);
        w.Salva();
        // The position comes from the list of boxes and is used on the list of texts, which works
        // as long as both hold one entry per box in the same order. Comparing with a
        // single-element list also proves that the save stopped after one message.
        EXPECT_EQ(messages().mid(shown), QStringList{c.message});
        EXPECT_EQ(w.txtImp_Iva->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(w.IDdoc(), 0);
    }
}

// An amount typed the Italian way, whatever key gave its point: a point
// before a group of three digits separates thousands, any other single
// point is the keypad's decimal key. Each is shown, totalled and stored as
// worked out by hand; more decimals than cents are refused by the save.
TEST_F(IncomingWindowTest, AnAmountIsReadTheItalianWay)
{
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    // With 10,00 of VAT, "1.5" is read as 1,50 and gives 11,50, while "1.000" is read as a
    // thousand and gives 1.010,00. For "12,345" the total stays at the 10,00 of VAT alone, since
    // the taxable amount is not accepted.
    const struct {
        const char* typed;
        const char* shown;     // the taxable amount's box once left
        const char* total;     // with 10,00 of VAT
        const char* stored;    // IMPONIBILE_IVA|TOT_FATT; none when refused
    } cases[] = {
        {"1.000", "1.000,00", "1.010,00", "1000|1010"},
        {"1.234,56", "1.234,56", "1.244,56", "1234,56|1244,56"},
        {"1,5", "1,50", "11,50", "1,5|11,5"},
        {"1.5", "1,50", "11,50", "1,5|11,5"},
        {"12,345", "12,345", "10,00", nullptr},   // kept as typed, refused by the save
    };
    // Each case saves under its own document number, so the queries below find that case's row and
    // no other.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmDocEntrata& w = open(QStringLiteral("F"));
        w.txtNumero->setText(QString::number(++number));
        w.txtAlias->setText(QStringLiteral("ROSSI"));
        typeAmount(w.txtImp_Iva, QStringLiteral("10"));
        const qsizetype before = messages().size();
        typeAmount(w.txtImponibile_iva, QString::fromUtf8(c.typed));
        EXPECT_EQ(w.txtImponibile_iva->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w.txtImp_Tot->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(messages().size(), before) << "a box while typing";
        // A null stored value marks the case whose save must be refused: it expects one message
        // and no row under its number, then skips the check of stored amounts.
        if (!c.stored) {
            ui.answerMessage(ui::vbOK);
            w.Salva();
            EXPECT_EQ(messages().mid(before), QStringList{QStringLiteral("L'importo può avere al massimo due decimali "
                                                                         "(i centesimi): correggere l'importo digitato.")});
            EXPECT_TRUE(programRows(QStringLiteral("SELECT FATT_NUM FROM DOC_ENTRATA WHERE FATT_NUM='%1'").arg(number))
                            .isEmpty());
            continue;
        }
        EXPECT_EQ(messages().size(), before);
        w.Salva();
        // The columns of a row come back joined by a bar and with a decimal comma, hence
        // "1234,56|1244,56" rather than points.
        EXPECT_EQ(programRows(QStringLiteral("SELECT IMPONIBILE_IVA, TOT_FATT FROM DOC_ENTRATA WHERE FATT_NUM='%1'")
                                  .arg(number)),
                  QStringList{QString::fromUtf8(c.stored)});
    }
}

// Checks that a refused save loses nothing: the document keeps id 0, still counts as modified, and
// the amount typed is still in its box.
TEST_F(IncomingWindowTest, RefusedSavesWriteNothingAndKeepTheWindowAsItWas)
{
    struct Case {
        const char* name;
        const char* numero;
        const char* modPag;
        long level;
        const char* message;
    };
    // Each case departs in one respect from a document that could be saved, so its message can
    // have only one cause. In the last one the fields are valid and only the user's level differs.
    const Case cases[] = {
        {"no number", "", "1", 2, "Inserire il numero del documento."},
        {"a payment code that is no number", "7", "-", 2, "Il valore di \"Pagamento\" non è un numero valido."},
        // The same rule as an outgoing document's: a part is refused naming the box.
        {"a payment code with a part", "7", "1,5", 2, "Il valore di \"Pagamento\" deve essere un numero intero."},
        {"a negative payment code", "7", "-3", 2,
         "Il valore di \"Pagamento\" deve essere compreso tra 0 e 2.147.483.647."},
        {"a user who only views", "7", "1", 1, "Utente non autorizzato"},
    };
    for (const Case& c : cases) {
        // The level is a global, so it is set for every case, before the window opens, or the
        // previous case's value would carry over.
        ModGlobali::LivelloUtente = c.level;
        frmDocEntrata& w = open(QStringLiteral("F"));
        const QString before = dump();
        w.txtNumero->setText(QString::fromUtf8(c.numero));
        w.txtModPag_ID->setText(QString::fromUtf8(c.modPag));
        typeAmount(w.txtImponibile_iva, QStringLiteral("100"));
        ui.answerMessage(ui::vbOK);
        w.Salva();
        // Reading the last message through value() gives an empty string when there is none, so a
        // save that said nothing fails this check instead of reading out of range.
        EXPECT_EQ(messages().value(messages().size() - 1), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        EXPECT_EQ(w.IDdoc(), 0) << c.name;
        EXPECT_TRUE(w.Modificato()) << c.name;
        EXPECT_EQ(w.txtImponibile_iva->text(), QStringLiteral("100,00")) << c.name;
    }
}

// Closing a modified window offers to save it. When that save fails, the close must be cancelled,
// or the user would lose what was typed.
TEST_F(IncomingWindowTest, ASaveThatFailsRollsBackAndTheClosingWindowStaysOpen)
{
    frmDocEntrata& w = open(QStringLiteral("F"));
    w.txtNumero->setText(QStringLiteral("9"));
    typeAmount(w.txtImponibile_iva, QStringLiteral("100"));
    // The payment state cannot be worked out: the row written before goes too.
    runSql(databaseFile, QStringLiteral("DROP TABLE PAGAMENTI"));
    // Taken after the table is dropped, so that the missing table does not count as a change made
    // by the save.
    const QString before = dump();
    // The answers are used in the order queued: first the yes to the question, then the
    // acknowledgement of the error that the save runs into.
    ui.answerMessage(ui::vbYes);   // Salvare il nuovo documento in entrata?
    ui.answerMessage(ui::vbOK);    // the error report
    EXPECT_FALSE(w.close());
    EXPECT_EQ(messages().value(0), QStringLiteral("Salvare il nuovo documento in entrata?"));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w.txtNumero->text(), QStringLiteral("9"));
    EXPECT_TRUE(w.Modificato());
}

// The correction made while loading must not count as an edit, or merely looking at such a
// document would lead to a question on closing and perhaps to a write.
TEST_F(IncomingWindowTest, AStoredTotalThatDiffersFromItsPartsIsCorrectedOnTheScreenOnly)
{
    // The parts add up to 80 + 10 = 90 against a stored total of 100. The difference of 10 goes to
    // the non-taxable amount, which is 0 in the row, so the window shows 10,00 there and a total
    // of 100,00.
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, IMPONIBILE_IVA, IMP_IVA, "
                           "IMP_NON_DETR, IVA_NON_DETR, NON_IMPONIBILE, ESENTE, ALTRO_NON_IMP, TOT_FATT) "
                           "VALUES ('F', '001', '5', '2011-03-01', 2011, 80, 10, 0, 0, 0, 0, 0, 100)"));
    const long id = lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    const QString before = dump();
    // Queued before the window opens, because the warning appears during loading.
    ui.answerMessage(ui::vbOK);
    frmDocEntrata& w = open(QStringLiteral("F"), id);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Poichè il totale salvato del documento non corrisponde a quello "
                                                     "reale, verrà sommata la differenza all'importo non imponibile.\r\n"
                                                     "Controllare gli importi.")});
    EXPECT_EQ(w.txtNonImponibile->text(), QStringLiteral("10,00"));
    EXPECT_EQ(w.txtImp_Tot->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(w.Modificato());
    EXPECT_TRUE(w.close()) << "nothing asked";
    EXPECT_EQ(dump(), before);
}

// Goes through three states of one document: locked, locked with a paid instalment that prevents
// unlocking, and unlocked once that instalment is no longer paid.
TEST_F(IncomingWindowTest, ALockedDocumentRefusesChangesAndUnlocksOnlyWithoutPaidInstalments)
{
    const long anaId = addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    // The flag is stored as -1 for true, as PAGATO is further down.
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, TOT_FATT, BLOCCATA) "
                           "VALUES ('F', '001', '5', '2011-03-01', 2011, 0, -1)"));
    const long id = lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    frmDocEntrata& w = open(QStringLiteral("F"), id);
    EXPECT_TRUE(w.cckBloccata->isChecked());
    EXPECT_TRUE(w.txtNumero->isReadOnly());
    EXPECT_TRUE(w.txtImponibile_iva->isReadOnly());
    EXPECT_FALSE(w.dtpData_Doc->isEnabled());
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would also be
    // false if only its parent were not shown.
    EXPECT_TRUE(w.CmdCercaAnag->isHidden());
    // The lock's own check box must stay enabled, since it is the way to unlock the document.
    EXPECT_TRUE(w.cckBloccata->isEnabled());

    ui.answerMessage(ui::vbOK);
    // The lock has to hold for calls that bypass the read-only boxes too: both methods refuse with
    // the same message and leave the supplier empty.
    w.InserisciAnag(anaId);
    ui.answerMessage(ui::vbOK);
    w.InserisciModPag(2);
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Il documento è bloccato. Impossibile effettuare la modifica")));
    EXPECT_EQ(w.txtAlias->text(), QString());
    EXPECT_EQ(w.fornitore().ANA_ID, 0);

    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, PAGATO) VALUES (%1, 'U', 10, -1)")
                .arg(id));
    ui.answerMessage(ui::vbOK);
    // Clearing the tick triggers the check for payments. When it refuses, the window puts the tick
    // back and the fields stay read-only, so the box never disagrees with the real state.
    w.cckBloccata->setChecked(false);
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile sbloccare il documento:\r\nesistono pagamenti effettuati."));
    EXPECT_TRUE(w.cckBloccata->isChecked());
    EXPECT_TRUE(w.txtNumero->isReadOnly());

    // The instalment stays in the table and only its paid flag is cleared, which shows that a paid
    // instalment blocks the unlocking, not the mere presence of one.
    execute(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=0"));
    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    w.txtOperazione->setText(QStringLiteral("mod"));
    // No answer is queued this time, as unlocking is expected to go through without a message.
    w.cckBloccata->setChecked(false);
    EXPECT_FALSE(w.txtNumero->isReadOnly());
    EXPECT_TRUE(w.dtpData_Doc->isEnabled());
    EXPECT_TRUE(w.txtFornitore->isReadOnly());
    EXPECT_TRUE(w.txtImp_Tot->isReadOnly()) << "the totals stay computed";
}

TEST_F(IncomingWindowTest, TheSupplierIsTypedPickedOrGivenAnotherAddress)
{
    // The last argument gives the supplier payment code 2, which is applied to the document
    // further down.
    const long anaId = addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"), 2);
    frmDocEntrata& w = open(QStringLiteral("F"));

    ui.answerMessage(ui::vbOK);
    // With no supplier chosen, changing the address and applying the supplier's payment terms are
    // both refused with the same message.
    w.CambiaRec();
    ui.answerMessage(ui::vbOK);
    w.ApplicaModPag();
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Nessuna anagrafica selezionata. Impossibile effettuare la modifica")));

    // A code that matches nothing does not stay in the box.
    w.txtAlias->setText(QStringLiteral("ROSS"));
    // "ROSS" is only the beginning of an existing code, and a partial match selects nobody. The
    // text remains while the user may still be typing and is cleared when the focus leaves the
    // box.
    EXPECT_EQ(w.fornitore().ANA_ID, 0);
    leave(w.txtAlias);
    EXPECT_EQ(w.txtAlias->text(), QString());

    w.InserisciAnag(anaId);
    EXPECT_EQ(w.txtAlias->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w.fornitore().INDIRIZZO, QStringLiteral("Via Roma")) << "the billing address";
    // Choosing a supplier and taking over its payment terms are separate steps: this call copies
    // the supplier's code 2 and its description into the document.
    w.ApplicaModPag();
    EXPECT_EQ(w.txtModPag_ID->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtModPag_Descr->toPlainText(), QStringLiteral("A VISTA FATTURA"));

    const long other = addAddress(anaId, QStringLiteral("Corso Italia"), QString(), QStringLiteral("Milano"), 4);
    // Only the address part of the supplier is replaced. The company name stays, and the text box
    // is rebuilt with the new street and city.
    w.InserisciIndirizzo(other);
    EXPECT_EQ(w.fornitore().CITTA, QStringLiteral("Milano"));
    EXPECT_EQ(w.fornitore().RAGIONE_SOCIALE, QStringLiteral("Rossi srl"));
    EXPECT_TRUE(w.txtFornitore->toPlainText().contains(QStringLiteral("Corso Italia\n00100 Milano")));

    // Without a billing address the delivery address serves.
    const long noBilling = addSupplier(QStringLiteral("BIANCHI"), QStringLiteral("Bianchi spa"));
    // Removes the link that marks the address as the billing one, for this supplier only. The
    // address itself stays, so the fallback depends on the link and not on a missing address.
    execute(QStringLiteral("DELETE FROM R_REC_TIPO WHERE TIPO_ID=2 AND REC_ID IN (SELECT REC_ID FROM RECAPITI WHERE "
                           "ANA_ID=%1)")
                .arg(noBilling));
    w.txtAlias->setText(QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.fornitore().INDIRIZZO, QStringLiteral("Via Magazzini"));

    // Emptying the code drops the supplier at once, without leaving the box, and the id box
    // returns to 0.
    w.txtAlias->clear();
    EXPECT_EQ(w.fornitore().ANA_ID, 0);
    EXPECT_EQ(w.txtAna_ID->text(), QStringLiteral("0"));
}

// Covers the two reasons for refusing: a new invoice has no id yet, and a credit note is refused
// even though it is saved.
TEST_F(IncomingWindowTest, PaymentsOpenOnlyForSavedInvoicesAndReceipts)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, TOT_FATT) "
                           "VALUES ('N', '001', '5', '2011-03-01', 2011, 0)"));
    const long id = lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    ui.answerMessage(ui::vbOK);
    open(QStringLiteral("F")).VisPag();
    ui.answerMessage(ui::vbOK);
    open(QStringLiteral("N"), id).VisPag();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Impossibile visualizzare i pagamenti: documento in inserimento."),
                                       QStringLiteral("Impossibile visualizzare i pagamenti: tipo di documento non valido.")}));
}

// The question identifies the document by its stored number, date and account, so the row uses
// values that are easy to recognise: 2011-09-15 must appear as 15/09/2011.
TEST_F(IncomingWindowTest, TheClosingQuestionNamesTheDocumentAndLevelOneIsNotAsked)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, TOT_FATT) "
                           "VALUES ('F', '001', '125', '2011-09-15', 2011, 0)"));
    const long id = lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    frmDocEntrata& w = open(QStringLiteral("F"), id);
    w.txtNote->setPlainText(QStringLiteral("x"));
    // Answering no lets the window close without saving the note.
    ui.answerMessage(ui::vbNo);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Salvare il documento in entrata numero 125 del 15/09/2011 conto di destinazione 001?")});

    // Lowered only after the first window has closed, so that its question was still asked at the
    // normal level.
    ModGlobali::LivelloUtente = 1;
    frmDocEntrata& viewer = open(QStringLiteral("F"), id);
    viewer.txtNote->setPlainText(QStringLiteral("y"));
    EXPECT_TRUE(viewer.close());
    // The one message is the question from the first window. The viewer's window was modified too,
    // yet closed without adding another.
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
