// The contacts book: the filter by party, the search both ways, the sort by
// a column and the deletion of a contact.

#include "registrysandbox.h"

#include "platform/widgets/flexgrid.h"
#include "registry/frmRubrAnag.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The numeric results of a message box, queued as the user's answers.
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Ok = 1;

// Three parties and three contacts: two contacts for ACME1, one for ROSMAR1 and none for VUOTO1,
// which brings up the placeholder row. Tests change the filter, the search text or the current row
// and then read the grid back.
class ContactsBook : public RegistrySandbox {
protected:
    void SetUp() override
    {
        RegistrySandbox::SetUp();
        rossi = addParty(QStringLiteral("ROSMAR1"), {}, QStringLiteral("Rossi"), QStringLiteral("Mario"));
        acme = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
        addParty(QStringLiteral("VUOTO1"), QStringLiteral("Senza contatti"));
        const long rec = addAddress(acme, 2, QStringLiteral("Via Roma"));
        phone = addContact(acme, rec, 5, QStringLiteral("06 99"), QStringLiteral("Centralino"));
        mail = addContact(acme, 0, 8, QStringLiteral("info@acme.it"), QStringLiteral("Łukasz"));
        addContact(rossi, 0, 6, QStringLiteral("333 12"), QStringLiteral("Mario"));
    }

    // Either branch fills the grid: setAnaID loads the contacts of one party, CaricaDati those of
    // all parties when no id is given.
    frmRubrAnag& open(long anaId = 0)
    {
        book = std::make_unique<frmRubrAnag>();
        if (anaId > 0)
            book->setAnaID(anaId);
        else
            book->CaricaDati();
        return *book;
    }
    // Starts at row 1 because row 0 holds the headings. The cells are joined with a bar, so a
    // single comparison checks both content and order.
    QString column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < book->fxg->rows(); ++row)
            texts << book->fxg->textMatrix(row, col);
        return texts.join(QLatin1Char('|'));
    }

    long rossi = 0, acme = 0, phone = 0, mail = 0;
    std::unique_ptr<frmRubrAnag> book;
};

TEST_F(ContactsBook, FilterByPartyAndAllSortedByCode)
{
    frmRubrAnag& b = open();
    EXPECT_EQ(b.cmbAnag->itemText(0), QStringLiteral("**Tutti**"));
    // The entry for all parties plus the three parties, including the one without contacts.
    EXPECT_EQ(b.cmbAnag->count(), 4);
    EXPECT_EQ(column(1).toStdString(), "ACME1|ACME1|ROSMAR1");

    b.setAnaID(rossi);
    EXPECT_EQ(b.cmbAnag->currentText(), QStringLiteral("ROSMAR1"));
    EXPECT_EQ(column(3).toStdString(), "333 12");

    b.setAnaID(4242);   // no such party: every contact
    EXPECT_EQ(b.cmbAnag->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(column(1).toStdString(), "ACME1|ACME1|ROSMAR1");

    // Choosing in the box is enough to reload the grid; no further call is needed.
    b.cmbAnag->setCurrentText(QStringLiteral("VUOTO1"));
    EXPECT_EQ(column(1).toStdString(), "[Nessun contatto presente!]");
    // Column 0 holds the contact id. It is empty on the placeholder row, so that row names no
    // contact.
    EXPECT_TRUE(b.fxg->textMatrix(1, 0).isEmpty());
}

// The code holds a double quote, an apostrophe and a comment mark, each of which could break or
// cut short a statement built by pasting it in as text.
TEST_F(ContactsBook, PartyCodeWithQuotesFiltersExactly)
{
    const long odd = addParty(QStringLiteral("O\"B'; --"), QStringLiteral("Strano"));
    addContact(odd, 0, 5, QStringLiteral("1"));
    frmRubrAnag& b = open(odd);
    EXPECT_EQ(b.cmbAnag->currentText(), QStringLiteral("O\"B'; --"));
    EXPECT_EQ(column(1).toStdString(), "O\"B'; --");
}

TEST_F(ContactsBook, SearchForwardAndBackwardWithoutWrapping)
{
    frmRubrAnag& b = open();
    // Matches Łukasz, which stands in another column than the address read below, so the row is
    // what identifies the hit.
    b.txtFind->setText(QStringLiteral("łUK"));   // any case, any column
    b.Cerca(0);
    EXPECT_EQ(b.fxg->textMatrix(b.fxg->row(), 3), QStringLiteral("info@acme.it"));
    // The question mark stands for any one character, so 3?3 matches the start of 333 12.
    b.txtFind->setText(QStringLiteral("3?3"));
    b.Cerca(0);
    EXPECT_EQ(b.fxg->textMatrix(b.fxg->row(), 3), QStringLiteral("333 12"));
    const int last = b.fxg->row();
    // Needed for the message shown when a search finds nothing; the current row must then stay
    // where it was.
    ui.answerMessage(Ok);
    b.Cerca(0);   // nothing after the last row
    EXPECT_EQ(b.fxg->row(), last);
    EXPECT_EQ(messages().last(), QStringLiteral("Nessun risultato trovato in questa direzione."));
    b.txtFind->setText(QStringLiteral("06"));
    // 1 searches backward and 0 forward. From the last row the match for 06 lies above.
    b.Cerca(1);
    EXPECT_EQ(b.fxg->textMatrix(b.fxg->row(), 3), QStringLiteral("06 99"));
}

// A search that is no pattern (an unclosed "[") is looked for as typed.
TEST_F(ContactsBook, ASearchThatIsNoPatternIsLookedForAsTyped)
{
    frmRubrAnag& b = open();
    b.txtFind->setText(QStringLiteral("%_*?["));
    ui.answerMessage(Ok);
    b.Cerca(0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nessun risultato trovato in questa direzione.")});
}

TEST_F(ContactsBook, SortByAColumn)
{
    frmRubrAnag& b = open();
    b.ordinaPer(3);
    // The order is that of text: 0 comes before 3, and digits come before letters.
    EXPECT_EQ(column(3).toStdString(), "06 99|333 12|info@acme.it");
    b.ordinaPer(1);
    EXPECT_EQ(column(1).toStdString(), "ACME1|ACME1|ROSMAR1");
}

TEST_F(ContactsBook, DeleteAsksAndKeepsTheFilter)
{
    frmRubrAnag& b = open(acme);
    // The contact is found by its id, so the test does not depend on the order of the rows.
    for (int row = 1; row < b.fxg->rows(); ++row)
        if (b.fxg->textMatrix(row, 0) == QString::number(mail))
            b.fxg->setRow(row);
    ui.answerMessage(No);
    b.Elimina();
    // The heading plus two contacts: No has deleted nothing.
    EXPECT_EQ(b.fxg->rows(), 3);
    ui.answerMessage(Yes);
    // Yes answers the question and OK closes the message that reports the deletion.
    ui.answerMessage(Ok);
    b.Elimina();

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Sei sicuro di voler eliminare il contatto?"),
                                       QStringLiteral("Sei sicuro di voler eliminare il contatto?"),
                                       QStringLiteral("Eliminazione completata.")}));
    // The reload after the deletion keeps the party chosen, and its other contact is the only one
    // left.
    EXPECT_EQ(b.cmbAnag->currentText(), QStringLiteral("ACME1"));
    EXPECT_EQ(column(0), QString::number(phone));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RUBRICA WHERE RUBR_ID=%1").arg(mail)), QStringLiteral("0"));
}

TEST_F(ContactsBook, CommandsOnThePlaceholderRowAndAtLevelOne)
{
    frmRubrAnag& b = open();
    b.cmbAnag->setCurrentText(QStringLiteral("VUOTO1"));
    // One answer for each of the three commands below, since each ends in a message.
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(Ok);
    b.Modifica();
    b.Elimina();
    b.Nuovo();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Selezionare un contatto"), QStringLiteral("Selezionare un contatto"),
                                       QStringLiteral("Selezionare un'anagrafica su cui inserire il contatto.")}));

    ModGlobali::LivelloUtente = 1;
    // Entry 0 shows all parties again, so the grid has real contacts and it is the user level that
    // stops the deletion, not the placeholder row.
    b.cmbAnag->setCurrentIndex(0);
    b.Elimina();   // nothing asked, nothing deleted
    // Still the three messages from before: at level 1 the command ends silently.
    EXPECT_EQ(messages().size(), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RUBRICA")), QStringLiteral("3"));
}

} // namespace
