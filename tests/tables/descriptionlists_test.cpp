/*
 * Runs one shared set of checks over three list windows that each edit a table of plain
 * descriptions, using a small array that holds what differs between them. A test puts rows in the
 * table, opens the window so that its grid loads them, queues the answers for the coming dialogs,
 * and then calls the list's command. The answers must be queued before the command, because the
 * dialogs are answered while it runs. Results are read back from the table, the grid and the
 * record of dialogs shown.
 */
#include "tables/frmConsegne.h"
#include "tables/frmMezPag.h"
#include "tables/frmModalPag.h"

#include "support/childwindowsandbox.h"

#include "platform/widgets/flexgrid.h"

#include <QLabel>
#include <functional>

namespace {

// One list of plain descriptions: how to make it and the table behind it.
struct Lista {
    const char* name;
    std::function<FinestraElenco*()> make;
    const char* table;
    const char* key;
    // Longest description the column takes. Longer input is cut, not refused: 300 characters
    // become 255 or 50.
    int length;
};

// The order matters. Two tests walk this array beside arrays of their own with the same index,
// others pick entry 0 or 2 directly, and the check of the first dialog shown expects payment terms
// to come first.
const Lista Liste[] = {
    {"frmModalPag", [] { return new frmModalPag; }, "MOD_PAGAMENTO", "MODPAG_ID", 255},
    {"frmMezPag", [] { return new frmMezPag; }, "MEZZI_PAGAMENTO", "MEZ_ID", 50},
    {"frmConsegne", [] { return new frmConsegne; }, "CONSEGNE", "CONSEGNA_ID", 255},
};

class DescriptionLists : public ChildWindowSandbox {
protected:
    // Rows must be in the table before this call, since setting the query is what fills the grid.
    FinestraElenco* open(const Lista& lista)
    {
        FinestraElenco* list = child(lista.make());
        list->setSqlString(list->istanza().query);
        return list;
    }

    void empty(const Lista& lista) { execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(lista.table))); }

    // The text goes between quotes as it stands, so a description must hold no apostrophe. The key
    // is left to the database, which numbers the rows in the order given.
    void fill(const Lista& lista, const QStringList& descriptions)
    {
        for (const QString& d : descriptions)
            runSql(database, QStringLiteral("INSERT INTO %1 (DESCRIZIONE) VALUES ('%2')").arg(QLatin1String(lista.table), d));
    }

    // Ordering by key gives the descriptions in the order they were added, whatever order the grid
    // shows.
    QStringList stored(const Lista& lista) const
    {
        return programRows(QStringLiteral("SELECT DESCRIZIONE FROM %1 ORDER BY %2")
                               .arg(QLatin1String(lista.table), QLatin1String(lista.key)));
    }
};

TEST_F(DescriptionLists, AnEmptyTableShowsItsOwnEmptyListRowAndCount)
{
    // One text for each entry of Liste, in the same order.
    const char* rows[] = {"[Nessun elemento presente!]", "[Nessun mezzo di pagamento presente!]",
                          "[Nessun elemento presente!]"};
    for (int i = 0; i < 3; ++i) {
        const Lista& lista = Liste[i];
        empty(lista);
        FinestraElenco* list = open(lista);
        EXPECT_EQ(list->fxg()->textMatrix(0, 0), QStringLiteral("Codice")) << lista.name;
        EXPECT_EQ(list->fxg()->textMatrix(0, 1), QStringLiteral("Descrizione")) << lista.name;
        // The row that stands for an empty list has no code, only a text in the description
        // column.
        EXPECT_EQ(list->fxg()->textMatrix(1, 0), QString()) << lista.name;
        EXPECT_EQ(list->fxg()->textMatrix(1, 1), QLatin1String(rows[i])) << lista.name;
        EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 0")) << lista.name;
    }
}

TEST_F(DescriptionLists, ANewDescriptionIsStoredAsTypedCutToTheColumnAndHostileTextStaysText)
{
    // Longer than both column lengths, so the cut is exercised in every list.
    const QString longText = QString(300, QLatin1Char('x'));
    // Quote, statement end, comment mark and wildcards together. At 38 characters it is shorter
    // than the smallest column of 50, so no list cuts it.
    const QString hostile = QStringLiteral("'); DELETE FROM CONSEGNE; -- \"50%_[a]*");
    for (const Lista& lista : Liste) {
        empty(lista);
        FinestraElenco* list = open(lista);
        for (const QString& answer : {QStringLiteral("  bonifico "), longText, hostile}) {
            ui.answerInput(answer);
            list->NuovoRecord();
        }
        // The two leading spaces and the trailing one survive: input is not trimmed.
        EXPECT_EQ(stored(lista), QStringList({"  bonifico ", longText.left(lista.length), hostile.left(lista.length)}))
            << lista.name;
        // The header row and three records make four; the empty-list row is gone.
        EXPECT_EQ(list->fxg()->rows(), 4) << lista.name;
    }
    // The dialogs of all three lists pile up here, so the first one belongs to the first entry of
    // Liste.
    EXPECT_EQ(ui.shown().first().title, QStringLiteral("Aggiungi modalità di pagamento"));
    EXPECT_EQ(ui.shown().first().text, QStringLiteral("Inserire la descrizione della modalità di pagamento da aggiungere"));
}

TEST_F(DescriptionLists, CancellingTheInputBoxStoresNothing)
{
    const Lista& lista = Liste[2];
    FinestraElenco* list = open(lista);
    // A null string is what the input box gives back when it is cancelled.
    ui.answerInput(QString());
    list->NuovoRecord();
    list->fxg()->setRow(1);
    ui.answerMessage(ui::vbOK);   // no record on the empty-list row
    list->Modifica();
    EXPECT_TRUE(stored(lista).isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("Nessuna consegna selezionata"));
}

TEST_F(DescriptionLists, AChangedDescriptionGoesToTheRecordOfTheRowAndTheListMovesToIt)
{
    const Lista& lista = Liste[2];
    fill(lista, {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    FinestraElenco* list = open(lista);
    // Row 0 holds the headers, so row 2 is the second record, Beta, with key 2.
    list->fxg()->setRow(2);

    ui.answerInput(QStringLiteral("Zeta"));
    list->Modifica();

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Inserire la nuova descrizione della consegna con ID: 2"));
    EXPECT_EQ(ui.shown()[0].defaultText, QStringLiteral("Beta"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Modifica consegna"));
    EXPECT_EQ(stored(lista), QStringList({"Alfa", "Zeta", "Gamma"}));
    EXPECT_EQ(list->cella(1), QStringLiteral("Zeta"));
}

TEST_F(DescriptionLists, ASecondEqualDescriptionIsKeptAndTheListStopsOnTheOlderOne)
{
    const Lista& lista = Liste[2];
    fill(lista, {QStringLiteral("Alfa"), QStringLiteral("Porto franco")});
    FinestraElenco* list = open(lista);
    ui.answerInput(QStringLiteral("Porto franco"));
    list->NuovoRecord();
    EXPECT_EQ(stored(lista), QStringList({"Alfa", "Porto franco", "Porto franco"}));
    // The new record has key 3, yet the list ends on key 2, because the first record with an equal
    // description is taken.
    EXPECT_EQ(list->cella(0), QStringLiteral("2"));
}

TEST_F(DescriptionLists, TheLastPaymentTermAndMeansCannotBeDeletedTheLastDeliveryTermCan)
{
    // A null entry marks the list that lets its last record go.
    const char* refusals[] = {"Impossibile eliminare l'ultima modalità di pagamento.",
                              "Impossibile eliminare l'ultimo mezzo di pagamento.", nullptr};
    for (int i = 0; i < 3; ++i) {
        const Lista& lista = Liste[i];
        empty(lista);
        fill(lista, {QStringLiteral("Unico")});
        FinestraElenco* list = open(lista);
        // A refusal is a message with only OK to answer, while a deletion that may go ahead asks
        // Yes or No.
        ui.answerMessage(refusals[i] ? ui::vbOK : ui::vbYes);
        list->Elimina();
        if (refusals[i]) {
            EXPECT_EQ(messages().last(), QString::fromUtf8(refusals[i]));
            EXPECT_EQ(stored(lista), QStringList({"Unico"}));
        } else {
            EXPECT_TRUE(stored(lista).isEmpty());
        }
    }
}

TEST_F(DescriptionLists, WithTwoTermsTheFirstCanBeDeleted)
{
    const Lista& lista = Liste[0];
    empty(lista);
    fill(lista, {QStringLiteral("Prima"), QStringLiteral("Seconda")});
    FinestraElenco* list = open(lista);
    // Read before the deletion, as the row is gone afterwards. No row is selected by hand: the
    // list opens on its first record.
    const QString code = list->cella(0);
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_EQ(stored(lista), QStringList({"Seconda"}));
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Modalità di pagamento corrente:\r\nCodice = %1\r\ndescrizione = Prima\r\n\r\n"
                                                 "Eliminare la modalità di pagamento selezionata?").arg(code));
}

} // namespace
