// The account list and the account editor driven through their controls.

#include "numbering/frmConti.h"
#include "numbering/frmModConto.h"

#include "support/childwindowsandbox.h"

#include "core/datachanges.h"

#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Opens the account list on a database with two accounts in the current year and one in 2001, then
// works its controls and the editor it opens. Answers to message boxes are queued with
// ui.answerMessage before the call that asks, and are used in the order given; messages() then
// tells what was asked. The helpers shown, select and editor go through list, so openList has to
// run first. HeldDocument stands for open document windows that a rename must consult before it
// writes.
class AccountWindows : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        year = vb::Year(vb::Today());
        addAccount(QStringLiteral("001"), year, QStringLiteral("Negozio"));
        addAccount(QStringLiteral("002"), year, QStringLiteral("Ingrosso"));
        addAccount(QStringLiteral("009"), 2001, QStringLiteral("Vecchio"));
    }

    // Writes the account and its counter row together. The counter F starts at 5, not 1, so a
    // counter carried along by a rename can be told from one newly created.
    void addAccount(const QString& code, long anno, const QString& description)
    {
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                                        "VALUES ('%1', %2, '%3', '/')")
                             .arg(code)
                             .arg(anno)
                             .arg(description));
        runSql(database, QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F) VALUES (%1, '%2', 5)").arg(anno).arg(code));
    }

    // The year in the SQL text decides what the list shows at first, and the year box is expected
    // to follow it.
    frmConti* openList()
    {
        list = child(new frmConti);
        list->setSqlString(QStringLiteral("SELECT* FROM CONTI_FATTURAZIONE WHERE ANNO=%1 ORDER BY CONTO_ID").arg(year));
        return list;
    }

    // Gives each account as code and description, such as "001 Negozio". Row 0 holds no account,
    // so reading starts at 1.
    QStringList shown() const
    {
        QStringList rows;
        for (int r = 1; r < list->fxg()->rows(); ++r)
            rows << list->fxg()->textMatrix(r, 0) + QLatin1Char(' ') + list->fxg()->textMatrix(r, 1);
        return rows;
    }

    // Makes the row with this code the current one, on which the list's commands act. A code that
    // is not in the grid leaves the selection where it was.
    void select(const QString& code)
    {
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == code)
                list->fxg()->setRow(r);
    }

    // Asks the list each time, because the editor comes and goes; the result is null while none is
    // open. The cast is not checked at run time and relies on the list opening nothing but
    // frmModConto here.
    frmModConto* editor() const { return static_cast<frmModConto*>(list->editor()); }
    QString rows(const QString& sql) const { return rowsOf(database, sql); }

    long year = 0;
    frmConti* list = nullptr;
};

TEST_F(AccountWindows, TheListShowsTheAccountsOfTheYearChosen)
{
    openList();
    EXPECT_EQ(list->cbAnno->currentText(), QString::number(year));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("001 Negozio"), QStringLiteral("002 Ingrosso")}));
    // Choosing a year in the box must refill the grid at once, without any further command. The
    // 2001 account is the only one that may then appear.
    list->cbAnno->setCurrentIndex(list->cbAnno->findText(QStringLiteral("2001")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("009 Vecchio")});
    EXPECT_EQ(list->Anno(), 2001);
}

TEST_F(AccountWindows, DeletingAnAccountTakesItsCountersAndIsRefusedWhileUsed)
{
    // The invoice is in the trash (ELIMINATO -1) and still has to block the delete. Both places
    // marked %1 receive the year.
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO) "
                                    "VALUES ('F', 1, '002', %1, '%1-01-02', -1)")
                         .arg(year));
    openList();
    select(QStringLiteral("002"));
    ui.answerMessage(ui::vbYes);
    // The refusal comes only after the user has confirmed, so this OK answers the second message,
    // not the question.
    ui.answerMessage(ui::vbOK);
    list->Elimina();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Conto corrente:\r\ncodice = 002\r\ndescrizione = Ingrosso\r\nanno = %1"
                                                      "\r\n\r\nEliminare il conto selezionato?")
                                           .arg(year),
                                       QStringLiteral("Impossibile eliminare il conto selezionato. Esistono documenti collegati.")}));
    EXPECT_EQ(shown().size(), 2);

    // Removes the only use of 002, so the same command now goes through with a single Yes and no
    // further message.
    runSql(database, QStringLiteral("DELETE FROM FATTURE"));
    select(QStringLiteral("002"));
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("001 Negozio")});
    // The counters of 002 are gone with the account, while those of the other account and of 2001
    // remain.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID FROM NUMERAZIONE ORDER BY ANNO")),
              QStringLiteral("2001|009;%1|001").arg(year));

    // The last account of a year stays, refused before any question.
    select(QStringLiteral("001"));
    ui.answerMessage(ui::vbOK);
    list->Elimina();
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile eliminare l'ultimo conto."));
}

TEST_F(AccountWindows, ANewAccountIsCheckedThenStoredWithItsCounters)
{
    openList();
    list->NuovoRecord();
    ASSERT_NE(editor(), nullptr);
    // The editor is still empty at the first save, which has to stop at the missing ID and leave
    // the window open for the next attempt.
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    // Now the required fields are filled in, so the code already taken by Ingrosso in this year is
    // the only ground left for refusal.
    editor()->txtConto_ID->setText(QStringLiteral("002"));
    editor()->txtDescrizione->setPlainText(QStringLiteral("Doppio"));
    editor()->txtChar_Separazione->setText(QStringLiteral("-"));
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Inserire un ID."),
                                       QStringLiteral("Il codice 002 è già usato da un altro conto dell'anno %1.").arg(year)}));

    // Only the code changes; the description "Doppio" and the separator "-" are still in the
    // window after the refusals and are stored as typed. No answer is queued, since saving a new
    // account brings no rename warning.
    editor()->txtConto_ID->setText(QStringLiteral("003"));
    editor()->cckVisibile->setChecked(true);
    editor()->Salva();
    EXPECT_EQ(rows(QStringLiteral("SELECT DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE FROM CONTI_FATTURAZIONE "
                                  "WHERE CONTO_ID='003' AND ANNO=%1")
                       .arg(year)),
              QStringLiteral("Doppio|-|0|-1"));
    // The counters start at 1, unlike the 5 of the accounts made by the fixture.
    EXPECT_EQ(rows(QStringLiteral("SELECT F, N FROM NUMERAZIONE WHERE CONTO_ID='003' AND ANNO=%1").arg(year)),
              QStringLiteral("1|1"));
    // A stored account also has to reach the main window, whose calls are recorded by name.
    EXPECT_TRUE(mainWindow->calls.contains(QStringLiteral("CaricaConti")));
}

TEST_F(AccountWindows, ARenameDoesWhatItsQuestionSays)
{
    runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) "
                                    "VALUES ('F', 1, '001', %1, '%1-01-02')")
                         .arg(year));
    openList();
    select(QStringLiteral("001"));
    list->Modifica();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtDescrizione->toPlainText(), QStringLiteral("Negozio"));
    editor()->txtConto_ID->setText(QStringLiteral("A01"));

    // Answers the warning with No: neither the account nor its invoice may be touched.
    ui.answerMessage(ui::vbNo);
    editor()->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("ATTENZIONE:\r\nModificando il conto verranno modificati anche gli eventuali "
                                                "documenti ad esso collegati. Continuare?"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID FROM FATTURE")), QStringLiteral("001"));
    // No is no failed save: the window keeps the input, nothing is written.
    EXPECT_FALSE(editor()->salvaFallito());
    EXPECT_EQ(editor()->txtConto_ID->text(), QStringLiteral("A01"));

    // The same input is saved again without retyping, this time with the warning accepted.
    ui.answerMessage(ui::vbYes);
    editor()->Salva();
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID FROM FATTURE")), QStringLiteral("A01"));
    // A01 shows 5, the counter 001 had; a row created by the rename would show 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, F FROM NUMERAZIONE WHERE ANNO=%1 ORDER BY CONTO_ID").arg(year)),
              QStringLiteral("002|5;A01|5"));
}

// The list deletes the account its editor holds with a new code typed: Yes
// to saving it first, Yes to the rename's warning, and the account chosen
// goes under the code it was stored with, with its counters.
TEST_F(AccountWindows, AConfirmedDeleteTakesTheAccountUnderTheCodeItsEditorSaved)
{
    openList();
    select(QStringLiteral("002"));
    list->Modifica();
    ASSERT_NE(editor(), nullptr);
    // Typed but not saved: the grid and the tables still say 002 while the editor holds 003. A
    // delete that kept to the code read from the grid would miss the account once the editor has
    // saved.
    editor()->txtConto_ID->setText(QStringLiteral("003"));

    ui.answerMessage(ui::vbYes);   // delete the account
    ui.answerMessage(ui::vbYes);   // the editor saves its change first
    ui.answerMessage(ui::vbYes);   // the rename's warning
    list->Elimina();
    // Lets events posted during the delete be handled before the state of the windows is checked.
    QApplication::processEvents();

    // No answer left over and three messages shown means that each question was asked once, with
    // no refusal or error among them.
    EXPECT_EQ(ui.unusedAnswers(), 0);
    EXPECT_EQ(messages().size(), 3) << "nothing told besides the questions";
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("001 Negozio")});
    // Neither 002 nor 003 may remain. Sorting by year alone is enough, because one account is left
    // in each year.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID FROM CONTI_FATTURAZIONE ORDER BY ANNO")),
              QStringLiteral("2001|009;%1|001").arg(year));
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID FROM NUMERAZIONE ORDER BY ANNO")),
              QStringLiteral("2001|009;%1|001").arg(year));
}

// Closing after changes: Yes to saving, then No to the warning, closes the
// editor without writing anything.
TEST_F(AccountWindows, ClosingWithYesThenNoToTheWarningClosesWithoutWriting)
{
    openList();
    select(QStringLiteral("001"));
    list->Modifica();
    ASSERT_NE(editor(), nullptr);
    // A QPointer becomes null if closing destroys the window, so the last check can look at it
    // either way.
    QPointer<frmModConto> conto = editor();
    // Only the description changes and the code stays 001, yet the warning about linked documents
    // is still expected.
    conto->txtDescrizione->setPlainText(QStringLiteral("Negozio nuovo"));
    // Taken before closing, so that a description written despite the No would show as a
    // difference.
    const QString before = rows(QStringLiteral("SELECT CONTO_ID, DESCRIZIONE FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID"));
    ui.answerMessage(ui::vbYes);   // save the account?
    ui.answerMessage(ui::vbNo);    // ATTENZIONE

    conto->close();
    QApplication::processEvents();

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Salvare il conto codice 001 descrizione Negozio nuovo?"),
                                       QStringLiteral("ATTENZIONE:\r\nModificando il conto verranno modificati anche gli "
                                                      "eventuali documenti ad esso collegati. Continuare?")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID, DESCRIZIONE FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID")), before);
    // The closing went through: the editor is no longer a loaded window.
    EXPECT_TRUE(conto.isNull() || !Forms::loaded().contains(conto.data()));
}

// A command other than Nuovo and Ricarica with no account selected says so.
TEST_F(AccountWindows, ACommandWithNoAccountSelectedSaysSo)
{
    openList();
    // Row 0 is how the grid says that no account is selected.
    list->fxg()->setRow(0);
    ui.answerMessage(ui::vbOK);
    list->Toolbar(QStringLiteral("Modifica"));
    // Has to be an ASSERT: front() on an empty list is undefined, so the test must stop here if no
    // message was shown.
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().front().text, QStringLiteral("Nessun conto selezionato."));
    EXPECT_EQ(ui.shown().front().title, QStringLiteral("Informazione"));
    EXPECT_EQ(editor(), nullptr);
}

// A document window as the operations on documents reach it: it holds one
// document, settles by keeping its edits while keep is set (as a window does
// when the user declines its question), and counts its reloads.
class HeldDocument : public QWidget, public core::HeldData {
public:
    // movimento is "U" for an outgoing and "E" for an incoming document. It is needed beside the
    // id because the two kinds live in separate tables, where the same id can occur in both.
    // Registering with Forms puts the window among the loaded ones.
    HeldDocument(const QString& movimento, long id, const QString& titolo) : document_{movimento, id}
    {
        setWindowTitle(titolo);
        Forms::add(this);
    }
    // Takes the window off the list before it is gone, so Forms is not left with a pointer to a
    // destroyed object.
    ~HeldDocument() override { Forms::remove(this); }

    bool holds(const core::DataChange& change) const override { return change.touches(document_); }
    // Returning false means the edits stay and the operation must not go on. The call is counted
    // before the answer, so refusals are included in settled.
    bool settle(const core::DataChange&) override
    {
        ++settled;
        return !keep;
    }
    void reload(const core::DataChange&) override { ++reloaded; }

    bool keep = false;
    int settled = 0;
    int reloaded = 0;

private:
    core::DocumentRef document_;
};

// A change of code asks the windows of the account's documents of the year,
// outgoing and incoming, before it writes: one that keeps its edits stops
// it with a message. Stored, the change reloads them; documents of another
// account, or of the same code in another year, are not touched.
TEST_F(AccountWindows, ARenameSettlesTheAccountsDocumentsOfTheYearAndStopsAtOneThatKeepsItsEdits)
{
    // The same code in 2001, so that the rename has a namesake in another year that it must leave
    // alone.
    addAccount(QStringLiteral("001"), 2001, QStringLiteral("Vecchio negozio"));
    // Inserts one document into the given table and returns its id, read back as the highest one.
    // That holds as long as new rows get rising ids. The table and the account are filled in by
    // one call, which leaves %3, used twice, for the year.
    const auto document = [&](const char* table, const QString& conto, long anno) {
        runSql(database, QStringLiteral("INSERT INTO %1 (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) "
                                        "VALUES ('F', 1, '%2', %3, '%3-01-02')")
                             .arg(QLatin1String(table), conto)
                             .arg(anno));
        return rows(QStringLiteral("SELECT MAX(FATT_ID) FROM %1").arg(QLatin1String(table))).toLong();
    };
    HeldDocument outgoing(QStringLiteral("U"), document("FATTURE", QStringLiteral("001"), year), QStringLiteral("Fattura 1"));
    HeldDocument incoming(QStringLiteral("E"), document("DOC_ENTRATA", QStringLiteral("001"), year),
                          QStringLiteral("Fattura ricevuta 1"));
    HeldDocument otherAccount(QStringLiteral("U"), document("FATTURE", QStringLiteral("002"), year),
                              QStringLiteral("Fattura 2"));
    HeldDocument otherYear(QStringLiteral("U"), document("FATTURE", QStringLiteral("001"), 2001),
                           QStringLiteral("Fattura 2001"));
    // The first attempt meets a window that will not give up its edits.
    outgoing.keep = true;
    openList();
    select(QStringLiteral("001"));
    list->Modifica();
    ASSERT_NE(editor(), nullptr);
    editor()->txtConto_ID->setText(QStringLiteral("A01"));

    ui.answerMessage(ui::vbYes);
    // The Yes above accepts the rename's warning; this OK closes the message that names the window
    // in the way.
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Operazione annullata: la finestra \"Fattura 1\" è aperta con modifiche "
                                                "non salvate.\r\nSalvare o chiudere la finestra e ripetere "
                                                "l'operazione."));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Salva conto"));
    // Unlike a No to the warning, a stop by another window does count as a failed save.
    EXPECT_TRUE(editor()->salvaFallito());
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=%1 ORDER BY CONTO_ID").arg(year)),
              QStringLiteral("001;002"));
    // Reloading belongs to a change that was stored, so after the stop neither window may have
    // been reloaded.
    EXPECT_EQ(outgoing.reloaded + incoming.reloaded, 0);

    // From here the same window agrees, and saving again with the code still in the editor must
    // succeed.
    outgoing.keep = false;
    ui.answerMessage(ui::vbYes);
    editor()->Salva();
    EXPECT_EQ(rows(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=%1 ORDER BY CONTO_ID").arg(year)),
              QStringLiteral("002;A01"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNO, CONTO_ID FROM FATTURE ORDER BY FATT_ID")),
              QStringLiteral("%1|A01;%1|002;2001|001").arg(year));
    // Asked once in each attempt: first refused, then agreed. The single reload below comes from
    // the second.
    EXPECT_EQ(outgoing.settled, 2);
    EXPECT_EQ(outgoing.reloaded, 1);
    EXPECT_EQ(incoming.reloaded, 1);
    // The counts only ever go up, so a sum of zero means the window was neither asked nor
    // reloaded.
    EXPECT_EQ(otherAccount.settled + otherAccount.reloaded, 0);
    EXPECT_EQ(otherYear.settled + otherYear.reloaded, 0);
}

} // namespace
