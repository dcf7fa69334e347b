// The years window and its service: next numbers checked against the live
// documents, a year created with its accounts, and all of it kept or undone
// together.

#include "numberingsandbox.h"

#include "numbering/frmNumAnni.h"
#include "numbering/years.h"
#include "support/refusedcommit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using numbering::ProssimiNumeri;

// Checks the rules for next numbers and new years twice: by calling the numbering functions
// directly, and by driving the window that uses them. The fixture gives the current year two
// accounts, of which 001 has a live invoice 7, a trashed invoice 9 and a live order 2, and the
// refusal cases are built around those numbers. Window tests register the answers to prompts
// before the click that raises them, since the prompt appears while the click is still running.
// They destroy the window before reading the tables, so that what is compared is the state left
// after it has gone.
class Years : public NumberingSandbox {
protected:
    void SetUp() override
    {
        NumberingSandbox::SetUp();
        year = vb::Year(vb::Today());
        addAccount(QStringLiteral("001"), year, 5);
        addAccount(QStringLiteral("002"), year);
        addDocument(7, QString::number(year) + QStringLiteral("-03-01"));
        addDocument(9, QString::number(year) + QStringLiteral("-03-02"), true);
        addDocument(2, QString::number(year) + QStringLiteral("-03-03"), false, QStringLiteral("001"), QStringLiteral("O"));
    }
    long year = 0;
};

TEST_F(Years, NextNumbersAreRefusedForTheFirstFaultyTypeInOrder)
{
    // The six texts follow the order invoice, credit note, fiscal receipt, transport document,
    // estimate, order. An empty refusal means the numbers are accepted. Where two entries are
    // faulty, as in the row with "0" for both receipt and transport document, the message names
    // the earlier one. "0007" is refused like "7", so the comparison is made on the value and not
    // on the text.
    const struct {
        ProssimiNumeri numeri;
        const char* rifiuto;
    } cases[] = {
        {{"8", "1", "1", "1", "1", "1"}, ""},
        {{"9", "1", "1", "1", "1", "1"}, ""},   // held by a trashed document only
        {{"7", "1", "1", "1", "1", "1"}, "Il numero della fattura inserita già esiste."},
        {{"0007", "1", "1", "1", "1", "1"}, "Il numero della fattura inserita già esiste."},
        {{"8", "", "1", "1", "1", "1"}, "Inserire un numero nella nota di credito."},
        {{"8", "1", "0", "0", "1", "1"}, "Il numero della ricevuta fiscale deve essere maggiore di 0."},
        {{"8", "1", "1", "x", "1", "1"}, "Inserire un numero nel documento di trasporto."},
        {{"8", "1", "1", "1", "abc", "1"}, "Inserire un numero nel preventivo."},
        {{"8", "1", "1", "1", "1", "1-1"}, "Inserire un numero nell'ordine."},
        {{"", "1", "1", "1", "1", "1"}, "Inserire un numero nella fattura."},
        {{"8", "1", "x", "1", "1", "1"}, "Inserire un numero nella ricevuta fiscale."},
        {{"8", "1", "1", "1", "-3", "1"}, "Il numero del preventivo deve essere maggiore di 0."},
        // A thousand is written with its point; a part or a figure past the
        // counter is refused naming the box.
        {{"1.000", "1", "1", "1", "1", "1"}, ""},
        {{"8", "1,5", "1", "1", "1", "1"}, "Il valore di \"Nota di credito\" deve essere un numero intero."},
        {{"8", "1", "1", "1", "1", "99999999999999"},
         "Il valore di \"Ordine\" deve essere compreso tra 1 e 999.999.999."},
        {{"8", "1", "1", "1", "1", "2"}, "Il numero dell'ordine inserito già esiste."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbering::rifiutoProssimi(year, QStringLiteral("001"), c.numeri), QString::fromUtf8(c.rifiuto))
            << c.numeri[0].toStdString();
    // Another account's documents play no part.
    EXPECT_EQ(numbering::rifiutoProssimi(year, QStringLiteral("002"), {"7", "1", "1", "1", "1", "2"}), QString());
}

TEST_F(Years, AnswersToTheNewYearQuestion)
{
    // The rows share one database and depend on their order: the first "2099" creates the year,
    // and the second is refused because of it. "-123" has four characters and is a number, but
    // gets the message for a wrong year, while "abcd" gets the one asking for digits.
    const struct {
        const char* risposta;
        numbering::EsitoAnno esito;
        const char* messaggio;
    } cases[] = {
        {"", numbering::EsitoAnno::Nessuno, ""},
        {"12", numbering::EsitoAnno::Rifiutato, "Inserire un anno corretto."},
        {"-123", numbering::EsitoAnno::Rifiutato, "Inserire un anno corretto."},
        {"20121", numbering::EsitoAnno::Rifiutato, "Inserire un anno corretto."},
        {"abcd", numbering::EsitoAnno::Rifiutato, "Inserire 4 cifre per indicare l'anno da creare"},
        {"2099", numbering::EsitoAnno::Creato, ""},
        {"2099", numbering::EsitoAnno::Rifiutato, "L'anno inserito già esiste."},
    };
    for (const auto& c : cases) {
        const numbering::CreazioneAnno creazione = numbering::creaAnno(QString::fromLatin1(c.risposta));
        EXPECT_EQ(creazione.esito, c.esito) << c.risposta;
        EXPECT_EQ(creazione.messaggio, QString::fromUtf8(c.messaggio)) << c.risposta;
    }
    // The new year takes over both accounts with their descriptions.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, DESCRIZIONE FROM CONTI_FATTURAZIONE WHERE ANNO=2099 ORDER BY CONTO_ID")),
              QStringLiteral("001|Conto 001;002|Conto 002"));
    // Counters are not carried over: account 001 stands at invoice 5 in the current year, but
    // starts from 1 in 2099.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, F, N, R, B, P, O FROM NUMERAZIONE WHERE ANNO=2099 ORDER BY CONTO_ID")),
              QStringLiteral("001|1|1|1|1|1|1;002|1|1|1|1|1|1"));
}

TEST_F(Years, WindowStoresTheNextNumbersOnOk)
{
    auto window = std::make_unique<frmNumAnni>(&mainWindow);
    EXPECT_EQ(window->cmbAnno->currentText(), QString::number(year));
    EXPECT_EQ(window->cmbConto_ID->currentText(), QStringLiteral("001"));
    // The invoice type is selected at opening, so its counter can be edited while the credit
    // note's is read-only.
    EXPECT_EQ(window->txtF->text(), QStringLiteral("5"));
    EXPECT_FALSE(window->txtF->isReadOnly());
    EXPECT_TRUE(window->txtN->isReadOnly());

    // Only digits and Backspace are typed into a counter; a text that is no
    // number, pasted, is refused in the counter's own words.
    window->txtF->clear();
    QTest::keyClicks(window->txtF, QStringLiteral("1a,.-2 "));
    EXPECT_EQ(window->txtF->text(), QStringLiteral("12"));
    // setText bypasses the keyboard filter just tested, as a paste would, so the refusal has to
    // come from the check made on "&Ok".
    window->txtF->setText(QStringLiteral("abc"));
    ui.answerMessage(ui::vbOK);
    window->CmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Inserire un numero nella fattura.")});

    window->txtF->setText(QStringLiteral("7"));
    ui.answerMessage(ui::vbOK);
    window->CmdOk->click();
    EXPECT_EQ(messages().last(), QStringLiteral("Il numero della fattura inserita già esiste."));

    window->txtF->setText(QStringLiteral("12"));
    // Selecting another type locks the invoice box but keeps its 12. "&Ok" then stores both edited
    // counters, not just the one of the selected type.
    window->optDoc[1]->setChecked(true);
    EXPECT_TRUE(window->txtF->isReadOnly());
    window->txtN->setText(QStringLiteral("3"));
    window->CmdOk->click();
    EXPECT_FALSE(window->isVisible());
    window.reset();

    EXPECT_EQ(rows(QStringLiteral("SELECT F, N FROM NUMERAZIONE WHERE CONTO_ID='001'")), QStringLiteral("12|3"));
}

TEST_F(Years, AYearCreatedAndCancelledLeavesNoTrace)
{
    const QString before = dump();
    auto window = std::make_unique<frmNumAnni>(&mainWindow);
    ui.answerInput(QStringLiteral("2031"));
    window->CmdCreaAnno->click();
    EXPECT_EQ(window->cmbAnno->currentText(), QStringLiteral("2031"));
    EXPECT_EQ(window->cmbConto_ID->currentText(), QStringLiteral("001"));
    EXPECT_EQ(window->txtF->text(), QStringLiteral("1"));
    // The year is not confirmed yet, but a second request for it is already refused: the existence
    // check sees what the open window has created.
    ui.answerInput(QStringLiteral("2031"));
    ui.answerMessage(ui::vbOK);
    window->CmdCreaAnno->click();
    EXPECT_EQ(messages().last(), QStringLiteral("L'anno inserito già esiste."));

    window->CmdAnnulla->click();
    window.reset();
    EXPECT_EQ(dump(), before);

    // Closed any other way, the same.
    window = std::make_unique<frmNumAnni>(&mainWindow);
    ui.answerInput(QStringLiteral("2032"));
    window->CmdCreaAnno->click();
    window.reset();
    EXPECT_EQ(dump(), before);

    // Kept with "&Ok".
    window = std::make_unique<frmNumAnni>(&mainWindow);
    ui.answerInput(QStringLiteral("2033"));
    window->CmdCreaAnno->click();
    window->CmdOk->click();
    window.reset();
    // Two rows, one for each of the fixture's accounts.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NUMERAZIONE WHERE ANNO=2033")), QStringLiteral("2"));
}

// The database refuses the commit of "&Ok" (a busy file, another program's
// lock): the user is told, and the window stays open with its year and
// numbers, to be confirmed again or cancelled, which stores nothing.
TEST_F(Years, ARefusedCommitKeepsTheWindowOpenWithItsInput)
{
    const QString before = dump();
    // The cancelled pass has to come first. It leaves the database as it was, so the second pass
    // can create 2034 again; after a confirmed pass the year would exist and be refused.
    for (const bool confirmedAgain : {false, true}) {
        SCOPED_TRACE(confirmedAgain ? "confirmed again" : "cancelled");
        auto window = std::make_unique<frmNumAnni>(&mainWindow);
        window->show();
        ui.answerInput(QStringLiteral("2034"));
        window->CmdCreaAnno->click();
        window->txtF->setText(QStringLiteral("40"));
        ui.answerMessage(ui::vbOK);   // the error
        {
            // The refusal lasts as long as this object lives. The inner block ends it before the
            // later click on "&Ok", which is expected to succeed with no further input.
            const RefusedCommit refused;
            window->CmdOk->click();
        }
        // No answer left over proves that the error message was really shown and consumed the one
        // registered above.
        EXPECT_EQ(ui.unusedAnswers(), 0);
        EXPECT_TRUE(messages().last().contains(QStringLiteral("bloccato"))) << messages().last().toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->cmbAnno->currentText(), QStringLiteral("2034"));
        EXPECT_EQ(window->txtF->text(), QStringLiteral("40"));
        if (confirmedAgain) {
            window->CmdOk->click();
            EXPECT_FALSE(window->isVisible());
            window.reset();
            // The 40 was typed for account 001, the one selected; 002 keeps the 1 it was created
            // with.
            EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, F FROM NUMERAZIONE WHERE ANNO=2034 ORDER BY CONTO_ID")),
                      QStringLiteral("001|40;002|1"));
        } else {
            window->CmdAnnulla->click();
            window.reset();
            EXPECT_EQ(dump(), before);
        }
    }
}

TEST_F(Years, ChangingYearKeepsTheAccountWhenTheYearHasIt)
{
    // Year 2040 has only account 002 and year 2041 only 003, so the first change of year can keep
    // the selection and the second cannot.
    addAccount(QStringLiteral("002"), 2040, 30);
    addAccount(QStringLiteral("003"), 2041, 40);
    auto window = std::make_unique<frmNumAnni>(&mainWindow);
    window->cmbConto_ID->setCurrentIndex(window->cmbConto_ID->findText(QStringLiteral("002")));
    window->cmbAnno->setCurrentIndex(window->cmbAnno->findText(QStringLiteral("2040")));
    EXPECT_EQ(window->cmbConto_ID->currentText(), QStringLiteral("002"));
    EXPECT_EQ(window->txtF->text(), QStringLiteral("30"));
    // 002 is missing in 2041, so the selection falls to 003, and the counter shown must follow it
    // from 30 to 40.
    window->cmbAnno->setCurrentIndex(window->cmbAnno->findText(QStringLiteral("2041")));
    EXPECT_EQ(window->cmbConto_ID->currentText(), QStringLiteral("003"));
    EXPECT_EQ(window->txtF->text(), QStringLiteral("40"));
}
