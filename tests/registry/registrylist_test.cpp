// The registry list: a category's parties with their shown names, found as
// the user types, opened in the entry editor and deleted after the question
// that tells of linked documents.

#include "registrysandbox.h"

#include "core/workingmode.h"
#include "platform/widgets/flexgrid.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/frmProdotti.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The button numbers that Visual Basic's MsgBox returns. A test queues one with ui.answerMessage
// before the call that asks the question.
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Ok = 1;

// An empty condition drops the WHERE and so lists every party. The sort key is the company name
// when it has text, else NOME, not the surname: VERBRU1 sorts under Bruno, before Carta srl, and
// ROSMAR1 under Mario, after it.
QString query(const QString& condition)
{
    return QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA ")
        + (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition)
        + QStringLiteral(" ORDER BY IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)");
}

// ROSMAR1 is a client, VERBRU1 both client and supplier, CARTA1 a supplier. A test calls open
// first: column and select read through list, which is null until then.
class RegistryList : public RegistrySandbox {
protected:
    void SetUp() override
    {
        RegistrySandbox::SetUp();
        rossi = addParty(QStringLiteral("ROSMAR1"), {}, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("C"));
        verdi = addParty(QStringLiteral("VERBRU1"), {}, QStringLiteral("Verdi"), QStringLiteral("Bruno"), QStringLiteral("CF"));
        carta = addParty(QStringLiteral("CARTA1"), QStringLiteral("Carta srl"), {}, {}, QStringLiteral("F"));
        // addParty gives a company the TIPO 1. Here it is cleared, and the tests still expect
        // CARTA1 to be shown by its company name.
        execute(QStringLiteral("UPDATE ANAGRAFICA SET TIPO=NULL WHERE ANA_ID=%1").arg(carta));
    }
    void TearDown() override
    {
        // The editor is reached through the list, so it has to be deleted while the list still
        // exists. Deleting a null pointer does nothing.
        if (list)
            delete list->editorAnagrafica();
        list.reset();
        RegistrySandbox::TearDown();
    }

    frmAnagrafica& open(const QString& word, const QString& condition)
    {
        // The new list is built before the old one is destroyed. A reference returned by an
        // earlier open no longer holds after this line, which matters to tests that open lists in
        // a loop.
        list = std::make_unique<frmAnagrafica>();
        list->Label1->setText(word);
        list->setSqlString(query(condition));
        return *list;
    }
    // Joins the texts of one column with a bar. Rows are read from 1, as row 0 is no party; the
    // row that says the list is empty is read like the others.
    QString column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < list->fxg()->rows(); ++row)
            texts << list->fxg()->textMatrix(row, col);
        return texts.join(QLatin1Char('|'));
    }
    // Makes the row with this code the current one, which the commands then act on. A code that is
    // not in the grid leaves the current row as it was.
    void select(const QString& alias)
    {
        for (int row = 1; row < list->fxg()->rows(); ++row)
            if (list->fxg()->textMatrix(row, 0) == alias)
                list->fxg()->setRow(row);
    }

    long rossi = 0, verdi = 0, carta = 0;
    std::unique_ptr<frmAnagrafica> list;
};

TEST_F(RegistryList, EachCategoryWithShownNamesInOrder)
{
    // VERBRU1 appears under both clients and suppliers. Vettori has to stay last, because the
    // checks after the loop look at the empty list it leaves open.
    struct Case {
        const char* word;
        const char* condition;
        const char* names;
    } cases[] = {
        {"Clienti", "ISCLIENTE=TRUE", "Verdi Bruno|Rossi Mario"},
        {"Fornitori", "ISFORNITORE=TRUE", "Verdi Bruno|Carta srl"},
        {"Tutti", "", "Verdi Bruno|Carta srl|Rossi Mario"},
        {"Vettori", "ISVETTORE=TRUE", "[Nessuna anagrafica presente!]"},
    };
    for (const Case& c : cases) {
        open(QString::fromLatin1(c.word), QString::fromLatin1(c.condition));
        EXPECT_EQ(column(1).toStdString(), c.names) << c.word;
    }
    // The row that says nothing was found carries no code and is not counted: row 1 exists while
    // the label tells of 0.
    EXPECT_TRUE(list->fxg()->textMatrix(1, 0).isEmpty());
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 0"));
    // Every command but Nuovo and Ricarica wants a party.
    ui.answerMessage(Ok);
    list->Toolbar(QStringLiteral("Modifica"));
    EXPECT_EQ(messages().last(), QStringLiteral("Nessuna anagrafica selezionata."));
}

TEST_F(RegistryList, EachListsSearchFrameNamesWhatItFinds)
{
    open(QStringLiteral("Clienti"), QStringLiteral("ISCLIENTE=TRUE"));
    ASSERT_NE(list->Frame2, nullptr);
    EXPECT_EQ(list->Frame2->title(), QStringLiteral("Trova nome"));
    frmProdotti products;
    ASSERT_NE(products.Frame2, nullptr);
    EXPECT_EQ(products.Frame2->title(), QStringLiteral("Trova"));
}

TEST_F(RegistryList, TypeAheadFindsTheFirstNameStartingWithTheText)
{
    frmAnagrafica& l = open(QStringLiteral("Tutti"), {});
    // The cases share one list and build on each other: zzz matches nothing, so the row found by
    // CA stays and CARTA1 is expected again; the asterisk then goes to VERBRU1, the first row.
    struct Case {
        const char* typed;
        const char* found;
    } cases[] = {{"ro", "ROSMAR1"}, {"CA", "CARTA1"}, {"zzz", "CARTA1"}, {"*", "VERBRU1"}, {"ver", "VERBRU1"}};
    for (const Case& c : cases) {
        l.txtFind->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(l.cella(0), QString::fromLatin1(c.found)) << c.typed;
    }
}

// Typed on the grid, as one picks a client, the characters make one text,
// matched against the code and the name of each party.
TEST_F(RegistryList, TypingOnTheGridFindsTheFirstPartyWhoseCodeOrNameStartsWithIt)
{
    // With these parties the cases tell code from name: verb fits the code VERBRU1 but not the
    // name beside it, and b alone leads to BIAMAR1, as no other code or name starts with it.
    addParty(QStringLiteral("ALF1"), QStringLiteral("Alfa srl"));
    addParty(QStringLiteral("BIAMAR1"), {}, QStringLiteral("Bianchi"), QStringLiteral("Maria"));
    addParty(QStringLiteral("IRIS1"), QStringLiteral("Iris snc"));
    struct Case {
        const char* typed;
        const char* found;
    } cases[] = {
        {"bia", "BIAMAR1"},      // the name, whatever its case
        {"Rossi M", "ROSMAR1"},
        {"verb", "VERBRU1"},     // the code
        {"carta1", "CARTA1"},
        {"i", "IRIS1"},
        {"bx", "BIAMAR1"},       // no party starts with "bx": the row of "b" stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a fresh list, so that characters typed for one case cannot run on into
        // the next and a row found earlier cannot pass for a new find.
        frmAnagrafica& l = open(QStringLiteral("Tutti"), {});
        for (QChar typed : QString::fromLatin1(c.typed))
            emit l.fxg()->keyPress(typed.unicode());
        EXPECT_EQ(l.cella(0), QString::fromLatin1(c.found));
    }
}

TEST_F(RegistryList, GridKeysWorkAgainOnceACtrlShortcutsCommandEnds)
{
    frmAnagrafica& l = open(QStringLiteral("Tutti"), {});
    ui.answerMessage(No);   // "Ricaricare tutti i dati?"
    // Declining the question leaves the rows as they were. The c typed next has to start a text of
    // its own: were the r of the shortcut kept, "rc" would match no code or name.
    QTest::keyClick(&l, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(messages().last(), QStringLiteral("Ricaricare tutti i dati?"));
    emit l.fxg()->keyPress('c');
    EXPECT_EQ(l.cella(0), QStringLiteral("CARTA1"));
}

TEST_F(RegistryList, NewPartyOpensTheEditorWithTheListsCategory)
{
    frmAnagrafica& l = open(QStringLiteral("Fornitori"), QStringLiteral("ISFORNITORE=TRUE"));
    l.NuovoRecord();
    frmModAnag* editor = l.editorAnagrafica();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Forms::tagOf(editor), QStringLiteral("fModAnag"));
    // Box 0 stands for clients and box 1 for suppliers, so a party begun from the supplier list
    // has the second ticked and the first clear. Not being saved yet, it has the id 0.
    EXPECT_TRUE(editor->cckCategoria[1]->isChecked());
    EXPECT_FALSE(editor->cckCategoria[0]->isChecked());
    EXPECT_EQ(editor->IDanag(), 0);

    select(QStringLiteral("CARTA1"));
    l.Modifica();   // the new editor replaces the first, which had no changes
    // The editor is asked for again, because the pointer taken above belongs to the window that
    // Modifica has replaced.
    ASSERT_NE(l.editorAnagrafica(), nullptr);
    EXPECT_EQ(l.editorAnagrafica()->IDanag(), carta);
    EXPECT_EQ(l.editorAnagrafica()->txtRagione_sociale->text(), QStringLiteral("Carta srl"));
}

TEST_F(RegistryList, SavedPartyIsReloadedAndSelected)
{
    frmAnagrafica& l = open(QStringLiteral("Clienti"), QStringLiteral("ISCLIENTE=TRUE"));
    Forms::setTag(&l, QStringLiteral("frmAnagrafica"));
    l.NuovoRecord();
    frmModAnag* editor = l.editorAnagrafica();
    // Double quotes and a letter outside Latin-1 show whether a name comes back from saving and
    // reloading unchanged.
    editor->txtRagione_sociale->setText(QStringLiteral("Alfa \"Ł\""));
    editor->GeneraID();
    editor->Salva();
    // The test ticks no category itself: the party shows up among the clients because the editor
    // took the category from the list. It sorts first, under its company name.
    EXPECT_EQ(column(1).toStdString(), "Alfa \"Ł\"|Verdi Bruno|Rossi Mario");
    EXPECT_EQ(l.cella(1), QStringLiteral("Alfa \"Ł\""));
}

TEST_F(RegistryList, DeletionQuestionTellsOfLinkedDocuments)
{
    // The invoice is marked as trashed, with ELIMINATO at -1, yet it still counts as a linked
    // document and brings the longer question.
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, ANA_ID, ALIAS, ELIMINATO) "
                           "VALUES ('F', 1, 'A', 2026, %1, 'ROSMAR1', -1)")
                .arg(rossi));
    frmAnagrafica& l = open(QStringLiteral("Clienti"), QStringLiteral("ISCLIENTE=TRUE"));
    select(QStringLiteral("ROSMAR1"));
    ui.answerMessage(No);
    l.Elimina();
    EXPECT_EQ(messages().last().toStdString(),
              "Anagrafica corrente:\r\nID = ROSMAR1\r\nNome = Rossi Mario\r\n\r\nATTENZIONE!!!\r\n"
              "Esistono documenti collegati all'anagrafica corrente!\r\n"
              "una volta eliminata, l'anagrafica non sarà più possibile recuperarla.\r\n\r\n"
              "Eliminare comunque l'anagrafica selezionata?\r\n");
    EXPECT_EQ(column(0).toStdString(), "VERBRU1|ROSMAR1");

    // VERBRU1 has no documents, so its question comes without the warning.
    select(QStringLiteral("VERBRU1"));
    ui.answerMessage(Yes);
    l.Elimina();
    EXPECT_TRUE(messages().last().endsWith(QStringLiteral("Nome = Verdi Bruno\r\n\r\nEliminare l'anagrafica selezionata?")));
    EXPECT_EQ(column(0).toStdString(), "ROSMAR1");
    // Read from the table rather than the grid: CARTA1 is no client and so is not in this list,
    // but it must still be there after the deletion.
    EXPECT_EQ(rows(QStringLiteral("SELECT ALIAS FROM ANAGRAFICA ORDER BY ANA_ID")).toStdString(), "ROSMAR1;CARTA1");
}

TEST_F(RegistryList, ProductsAddedRenamedAndDeletedWithTheirLinks)
{
    // The link to a party is what brings the extra question on renaming and the second one on
    // deleting.
    const long bolts = addProduct(QStringLiteral("Bulloni"));
    linkProduct(rossi, bolts);
    frmProdotti products;
    products.Label1->setText(QStringLiteral("Prodotti"));
    products.setSqlString(QStringLiteral("SELECT* FROM PRODOTTI ORDER BY DESCRIZIONE"));

    // The apostrophes, the semicolon and the comment sign must be stored as plain text, not read
    // as SQL.
    ui.answerInput(QStringLiteral("Viti 'M6'; --"));
    products.NuovoRecord();
    EXPECT_EQ(products.cella(1), QStringLiteral("Viti 'M6'; --"));

    products.PosizionaSuRecord(QStringLiteral("Bul"));
    ui.answerMessage(Yes);                     // linked: rename anyway?
    ui.answerInput(QStringLiteral("Bulloni zincati"));
    products.Modifica();
    EXPECT_EQ(rows(QStringLiteral("SELECT DESCRIZIONE FROM PRODOTTI WHERE PROD_ID=%1").arg(bolts)),
              QStringLiteral("Bulloni zincati"));

    // The renamed product still starts with Bul, so the same text finds it. The two answers queued
    // next are used in order, the first for the product and the second for its links.
    products.PosizionaSuRecord(QStringLiteral("Bul"));
    ui.answerMessage(Yes);   // delete the product?
    ui.answerMessage(Yes);   // with its links?
    products.Elimina();
    EXPECT_EQ(rows(QStringLiteral("SELECT DESCRIZIONE FROM PRODOTTI")), QStringLiteral("Viti 'M6'; --"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PRODTOANAG")), QStringLiteral("0"));
}

} // namespace
