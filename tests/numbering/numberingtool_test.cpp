// The numbering tool window driven through its controls, with the scripted
// ui answering its questions and boxes.

#include "numberingsandbox.h"

#include "core/datachanges.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/windowidentity.h"
#include "numbering/frmNumerazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace {

// Reads the texts in display order, so a test can compare the whole list the user would see.
QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Keeps only the fully checked rows; a highlighted row without a tick is left out.
QStringList ticked(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    return texts;
}

// Changing the check state makes the list emit its item-changed signal, as a click on the box
// would, so the window's own rules on ticks run. The row then becomes current as well; a test that
// needs a tick without moving the current row has to set the state directly.
void tick(QListWidget* list, int row, bool on = true)
{
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    list->setCurrentRow(row);
}

// An open window of invoice id with changes not saved: asked before an
// operation on it, with the operation's question, it saves as told; its
// reloads are counted, with the account the document then has.
class FakeDocument : public QWidget, public core::HeldData {
public:
    explicit FakeDocument(long id) : id(id)
    {
        // The refusal message quotes this title when the document cannot be saved.
        setWindowTitle(QStringLiteral("Fattura"));
        // Registered among the program's open windows, where the tool can find it; the destructor
        // takes it out again before the object is gone.
        Forms::add(this);
    }
    ~FakeDocument() override { Forms::remove(this); }
    // Only a change that touches this very document concerns it, so a second window on another
    // invoice is neither asked nor reloaded.
    bool holds(const core::DataChange& change) const override
    {
        return change.touches(core::DocumentRef{QStringLiteral("U"), id});
    }
    // Returning false stops the operation. The count goes up before the outcome is known, so it
    // counts attempts: a failed save adds one, a refused question adds none.
    bool settle(const core::DataChange& change) override
    {
        if (ModDocumenti::YesNO(change.domanda) != ui::vbYes)
            return false;
        ++saves;
        return saveWorks;
    }
    // Reads the account from the database at the moment of the call, so the value kept shows
    // whether the reload came after the row was changed.
    void reload(const core::DataChange&) override
    {
        ++reloads;
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM FATTURE WHERE FATT_ID=?"), {id}).toString();
    }
    long id;
    bool saveWorks = true;
    int saves = 0, reloads = 0;
    // Empty until the first reload.
    QString conto;
};

// The open register, which shows every document: its reloads counted.
class FakeRegister : public QWidget, public core::HeldData {
public:
    FakeRegister() { Forms::add(this); }
    ~FakeRegister() override { Forms::remove(this); }
    // Any change that reaches documents concerns the register, whichever document it is. It does
    // not override settle, as it has nothing of its own to save.
    bool holds(const core::DataChange& change) const override
    {
        return change.reach == core::DataChange::Reach::Documents;
    }
    void reload(const core::DataChange&) override { ++reloads; }
    int reloads = 0;
};

} // namespace

class NumberingToolWindow : public NumberingSandbox {
protected:
    // Invoices 1, 2, 4 of account 001 in the current year (3 a gap),
    // invoice 5 in the trash, counter 6; account 002 empty with counter 1.
    void SetUp() override
    {
        // Has to come first: it creates and opens the database that the rows below are written to.
        NumberingSandbox::SetUp();
        // The tests set no year in the window, so the planted documents must belong to the current
        // one to appear in its lists.
        year = vb::Year(vb::Today());
        const QString y = QString::number(year);
        // One more than the highest number used, the trashed 5, so the next new invoice is number
        // 6.
        addAccount(QStringLiteral("001"), year, 6);
        addAccount(QStringLiteral("002"), year, 1);
        uno = addDocument(1, y + QStringLiteral("-01-10"));
        due = addDocument(2, y + QStringLiteral("-02-10"));
        quattro = addDocument(4, y + QStringLiteral("-04-10"));
        cinque = addDocument(5, y + QStringLiteral("-05-10"), true);
    }

    // An id of 0 opens the tool on no particular document. The mode is one of "riempi", "cambia",
    // "sposta" and "cestino".
    std::unique_ptr<frmNumerazione> open(const QString& mode, long id = 0)
    {
        auto tool = std::make_unique<frmNumerazione>(&mainWindow);
        tool->setOperazione(mode);
        tool->setIDdoc(id);
        return tool;
    }

    // Completes a day and month with the year of the fixture; despite the parameter's name the day
    // comes first, so "10/02" is 10 February.
    QString date(const char* monthDay) const { return QStringLiteral("%1/%2").arg(QString::fromLatin1(monthDay)).arg(year); }

    long year = 0;
    long uno = 0, due = 0, quattro = 0, cinque = 0;
};

// Each ticked line is asked about separately, and a "no" skips that line without ending the run.
TEST_F(NumberingToolWindow, FillingAsksForEachTickedGapAndDoesOnlyWhatIsConfirmed)
{
    // Without invoice 2 the gap holds two numbers, 2 and 3, which share one window from invoice 1
    // to invoice 4.
    runSql(database, QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID=%1").arg(due));
    auto tool = open(QStringLiteral("riempi"));
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Riempi vuoti nella numerazione"));
    // The window is never shown, so isVisible would be false for every control; isVisibleTo tells
    // whether the control would appear together with the window.
    EXPECT_FALSE(tool->Frame2->isVisibleTo(tool.get()));
    EXPECT_FALSE(tool->cmdElim->isVisibleTo(tool.get()));
    EXPECT_TRUE(tool->cckMsg->isChecked());
    EXPECT_TRUE(tool->cckProblemi->isChecked());
    ASSERT_EQ(lines(tool->lstDoc),
              (QStringList{QStringLiteral("Numero 2 dal %1 al %2").arg(date("10/01"), date("10/04")),
                           QStringLiteral("Numero 3 dal %1 al %2").arg(date("10/01"), date("10/04")),
                           QStringLiteral("Numero 5 dal %1 al %2").arg(date("10/04"), date("10/05")),
                           QStringLiteral("Nuovo...")}));
    // Rows 0, 1 and 3 are numbers 2 and 3 and the "Nuovo..." line. Number 5 on row 2 stays
    // unticked and must not be created.
    tick(tool->lstDoc, 0);
    tick(tool->lstDoc, 1);
    tick(tool->lstDoc, 3);
    // Answers are used in the order the boxes appear. A confirmed line needs two, the question and
    // the notice, while a refused one needs only the "no".
    ui.answerMessage(ui::vbYes);   // 2
    ui.answerMessage(ui::vbOK);    // created
    ui.answerMessage(ui::vbNo);    // 3
    ui.answerMessage(ui::vbYes);   // the counter's number
    ui.answerMessage(ui::vbOK);

    tool->CmdOk->click();

    // A filled gap takes the first day of its window, here 10/01. The new number 6 takes 10/04,
    // the date of live invoice 4, and not 10/05 of the trashed 5.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Riempire Fattura numero 2 del %1?").arg(date("10/01")),
                                       QStringLiteral("Fattura conto 001 numero 2 del %1 creato.").arg(date("10/01")),
                                       QStringLiteral("Riempire Fattura numero 3 del %1?").arg(date("10/01")),
                                       QStringLiteral("Riempire il nuovo Fattura?"),
                                       QStringLiteral("Fattura conto 001 numero 6 del %1 creato.").arg(date("10/04"))}));
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM FROM FATTURE WHERE NOT ELIMINATO ORDER BY FATT_NUM")),
              QStringLiteral("1;2;4;6"));
    // Only the "Nuovo..." line moves the counter, from 6 to 7; filling number 2 below it does not.
    EXPECT_EQ(rows(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE CONTO_ID='001'")), QStringLiteral("7"));
    // The list is read again: 2 is no longer free.
    EXPECT_EQ(lines(tool->lstDoc).first(), QStringLiteral("Numero 3 dal %1 al %2").arg(date("10/01"), date("10/04")));
}

TEST_F(NumberingToolWindow, FillingTheNextNumberOfAnEmptyYearDatesItFirstJanuary)
{
    auto tool = open(QStringLiteral("riempi"));
    // Turns off both the question and the closing notice, so no answers are prepared and no
    // message may appear.
    tool->cckMsg->setChecked(false);
    // Choosing the account reads the list again, now for 002, which has no documents and no gaps.
    tool->cmbContoDoc->setCurrentIndex(tool->cmbContoDoc->findText(QStringLiteral("002")));
    ASSERT_EQ(lines(tool->lstDoc), QStringList{QStringLiteral("Nuovo...")});
    tick(tool->lstDoc, 0);

    tool->CmdOk->click();

    EXPECT_TRUE(messages().isEmpty());
    // The number is 1 because the counter of 002 stands at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, ANNO, DATA_FATT FROM FATTURE WHERE CONTO_ID='002'")),
              QStringLiteral("1|%1|%1-01-01").arg(year));
}

TEST_F(NumberingToolWindow, ChangeOpenedOnADocumentTicksItAloneAndLocksTheBoxes)
{
    // A credit note of account 002 with a number that an invoice of 001 also has. Type and account
    // must both be taken from the document for the right line to be ticked.
    const long nota = addDocument(1, QString::number(year) + QStringLiteral("-03-03"), false, QStringLiteral("002"),
                                  QStringLiteral("N"));
    auto tool = open(QStringLiteral("cambia"), nota);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Cambia numero documento"));
    EXPECT_EQ(tool->cmbTipoDoc->currentText(), QStringLiteral("Nota di credito"));
    EXPECT_EQ(tool->cmbContoDoc->currentText(), QStringLiteral("002"));
    EXPECT_EQ(tool->cmbContoNum->currentText(), QStringLiteral("002"));
    EXPECT_EQ(ticked(tool->lstDoc), QStringList{QStringLiteral("Numero 1 del %1").arg(date("03/03"))});
    // The type is spelled out because the controls are of different classes and the list could not
    // deduce a common one.
    for (QWidget* locked : std::initializer_list<QWidget*>{tool->lstDoc, tool->cmbTipoDoc, tool->cmbAnno,
                                                           tool->cmbContoDoc, tool->cmbContoNum})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    // An id the lists do not show ticks nothing and locks nothing.
    auto other = open(QStringLiteral("cambia"), 9999);
    EXPECT_TRUE(ticked(other->lstDoc).isEmpty());
    EXPECT_TRUE(other->lstDoc->isEnabled());
    EXPECT_EQ(other->lstDoc->currentRow(), 0);
}

// These two modes work on one document, so ticking a line clears the one ticked before, and
// clearing the last tick leaves one line ticked all the same. Filling has no such limit.
TEST_F(NumberingToolWindow, ChangeAndMoveKeepOneTickedLinePerList)
{
    auto tool = open(QStringLiteral("cambia"));
    tick(tool->lstDoc, 0);
    tick(tool->lstDoc, 2);
    EXPECT_EQ(ticked(tool->lstDoc), QStringList{QStringLiteral("Numero 4 del %1").arg(date("10/04"))});
    // Row 2 holds the only tick at this point, so taking it away would leave none if the window
    // allowed it.
    tick(tool->lstDoc, 2, false);
    EXPECT_EQ(ticked(tool->lstDoc).size(), 1);

    auto fill = open(QStringLiteral("riempi"));
    tick(fill->lstDoc, 0);
    tick(fill->lstDoc, 1);
    EXPECT_EQ(ticked(fill->lstDoc).size(), 2);
}

// One change is followed through its three boxes, the stored row and the open windows. Windows
// that hold the change are reloaded once each, the others are left alone.
TEST_F(NumberingToolWindow, ChangingANumberRefreshesTheOpenDocumentAndTheRegister)
{
    FakeDocument document(quattro);
    // Shows invoice 2, which the change of invoice 4 does not touch.
    FakeDocument other(due);
    FakeRegister registerWindow;
    auto tool = open(QStringLiteral("cambia"), quattro);
    ASSERT_EQ(lines(tool->lstNum).first(), QStringLiteral("Numero 3 dal %1 al %2").arg(date("10/02"), date("10/04")));
    tick(tool->lstNum, 0);
    ui.answerMessage(ui::vbYes);   // change
    ui.answerMessage(ui::vbYes);   // save the open document first
    ui.answerMessage(ui::vbOK);    // done

    tool->CmdOk->click();

    // The date stays 10/04 in the closing text: it is the last day of the window of number 3,
    // 10/02 to 10/04, and the ends are included.
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("Cambiare Fattura conto 001 numero 4 del %1 con Fattura conto 001 numero 3 del %1?")
                               .arg(date("10/04")),
                           QStringLiteral("Salvare il documento numero 4 del %1?").arg(date("10/04")),
                           QStringLiteral("Fattura conto 001 numero 4 del %1 modificato con numero 3 del %1")
                               .arg(date("10/04"))}));
    // Found by the same id as before: the row is renumbered, not replaced by a new one.
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM FROM FATTURE WHERE FATT_ID=%1").arg(quattro)), QStringLiteral("3"));
    EXPECT_EQ(document.saves, 1);
    EXPECT_EQ(document.reloads, 1);
    EXPECT_EQ(other.saves + other.reloads, 0);
    EXPECT_EQ(registerWindow.reloads, 1);
}

TEST_F(NumberingToolWindow, AnOpenDocumentWhoseSaveFailsIsLeftAsItWas)
{
    FakeDocument document(quattro);
    document.saveWorks = false;
    auto tool = open(QStringLiteral("cambia"), quattro);
    // Silences the tool's own question and notice. The request to save the open document and the
    // refusal still appear, so two answers are needed.
    tool->cckMsg->setChecked(false);
    tick(tool->lstNum, 0);
    // A copy of all the tables an operation may write, compared afterwards to prove that a stopped
    // change left nothing half done.
    const QString before = dump();
    const QString kept = QStringLiteral("Operazione annullata: la finestra \"Fattura\" è aperta con modifiche non salvate.\r\n"
                                        "Salvare o chiudere la finestra e ripetere l'operazione.");
    ui.answerMessage(ui::vbYes);   // save it
    ui.answerMessage(ui::vbOK);    // the change stops

    tool->CmdOk->click();

    // One attempt that failed. No reload follows, since nothing was changed.
    EXPECT_EQ(document.saves, 1);
    EXPECT_EQ(document.reloads, 0);
    EXPECT_EQ(messages().last(), kept);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Cambia numero documento"));
    EXPECT_EQ(dump(), before);

    // Refusing the save refuses the change.
    ui.answerMessage(ui::vbNo);
    ui.answerMessage(ui::vbOK);
    tick(tool->lstNum, 0);
    tool->CmdOk->click();
    // Still 1: after a "no" the document never tries to save.
    EXPECT_EQ(document.saves, 1);
    EXPECT_EQ(messages().last(), kept);
    EXPECT_EQ(dump(), before);
}

TEST_F(NumberingToolWindow, MovingOffersOnlyOtherAccountsAndFollowsTheDocumentWindow)
{
    FakeDocument document(due);
    auto tool = open(QStringLiteral("sposta"), due);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Sposta documento su un altro conto"));
    // The document's own account is left out of the destinations, which leaves only 002.
    ASSERT_EQ(tool->cmbContoNum->count(), 1);
    EXPECT_EQ(tool->cmbContoNum->currentText(), QStringLiteral("002"));
    EXPECT_TRUE(tool->cmbContoNum->isEnabled());
    // Account 002 has no invoices and its counter is at 1, so there is no gap to offer.
    ASSERT_EQ(lines(tool->lstNum), QStringList{QStringLiteral("Nuovo...")});
    tick(tool->lstNum, 0);
    // In order: confirm the move, save the open document, close the notice.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);

    tool->CmdOk->click();

    EXPECT_EQ(messages().first(),
              QStringLiteral("Cambiare Fattura conto 001 numero 2 del %1 con un nuovo Fattura conto 002?").arg(date("10/02")));
    // The newest live invoice of 002: none, so 1 January.
    EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, CONTO_ID, DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(due)),
              QStringLiteral("1|002|%1-01-01").arg(year));
    EXPECT_EQ(document.reloads, 1);
    // The account is read during the reload, so 002 here proves that the window was refreshed
    // after the row had moved.
    EXPECT_EQ(document.conto, QStringLiteral("002"));
}

// Three runs, each stopped by a single box, in filling, moving and the trash.
TEST_F(NumberingToolWindow, RefusalsBeforeAnythingIsDone)
{
    auto fill = open(QStringLiteral("riempi"));
    ui.answerMessage(ui::vbOK);
    fill->CmdOk->click();   // nothing ticked nor highlighted
    // Leaves 001 as the only account, so the move has no destination to list.
    runSql(database, QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE CONTO_ID='002'"));
    auto move = open(QStringLiteral("sposta"));
    tick(move->lstDoc, 0);
    ui.answerMessage(ui::vbOK);
    move->CmdOk->click();   // no other account
    auto trash = open(QStringLiteral("cestino"));
    // Switches to another document type, which has nothing in the trash; the trashed invoice 5 is
    // no longer listed.
    trash->cmbTipoDoc->setCurrentIndex(1);
    ui.answerMessage(ui::vbOK);
    trash->CmdOk->click();   // an empty list

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Selezionare almeno un elemento della lista."),
                                       QStringLiteral("Nessun conto di destinazione selezionato."),
                                       QStringLiteral("Impossibile effettuare l'operazione: selezionare un documento")}));
    EXPECT_EQ(trash->Operazione(), QStringLiteral("cestino"));
    // The three live invoices and the trashed one are all still there, and none was added.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FATTURE")), QStringLiteral("4"));
}

// Filling gaps and the trash take the same lines: the ticked ones, or the
// highlighted one when none is ticked. A line that only has the list's
// focus frame is not taken; with nothing chosen the run is refused.
TEST_F(NumberingToolWindow, FillingAndTheTrashTakeTheTickedLinesOrElseTheHighlightedOne)
{
    // Negative, so neither can be mistaken for a row number.
    enum { Nessuna = -1, SoloCorrente = -2 };
    // In both modes row 0 is number 3 and row 1 is number 5. With row 0 ticked and row 1
    // highlighted, filling creates 3 alone: a tick makes the highlight irrelevant.
    const struct {
        const char* name;
        const char* mode;
        QList<int> ticks;
        int highlighted;   // a row, Nessuna, or SoloCorrente (row 0 current, not highlighted)
        const char* live;  // the live invoice numbers after the run
        bool refused;
    } cases[] = {
        {"fill: a tick, nothing highlighted", "riempi", {0}, Nessuna, "1;2;3;4", false},
        {"fill: the highlighted line alone", "riempi", {}, 1, "1;2;4;5", false},
        {"fill: a tick beside another highlighted line", "riempi", {0}, 1, "1;2;3;4", false},
        {"fill: two ticks", "riempi", {0, 1}, Nessuna, "1;2;3;4;5", false},
        {"fill: nothing chosen", "riempi", {}, Nessuna, "1;2;4", true},
        {"fill: a current line that is not highlighted", "riempi", {}, SoloCorrente, "1;2;4", true},
        {"trash: a tick, nothing highlighted", "cestino", {1}, Nessuna, "1;2;4;5", false},
        {"trash: the highlighted line alone", "cestino", {}, 0, "1;2;3;4", false},
        {"trash: a tick beside another highlighted line", "cestino", {1}, 0, "1;2;4;5", false},
        {"trash: nothing chosen", "cestino", {}, Nessuna, "1;2;4", true},
        {"trash: a current line that is not highlighted", "cestino", {}, SoloCorrente, "1;2;4", true},
    };
    const QString y = QString::number(year);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Invoices 1, 2, 4 live; 3 and 5 in the trash; counter 6. The gaps
        // list 3, 5 and "Nuovo...", the trash 3 and 5.
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        // Each case starts from the same counter, whatever the run before it did.
        setCounter(QStringLiteral("001"), year, 6);
        addDocument(1, y + QStringLiteral("-01-10"));
        addDocument(2, y + QStringLiteral("-02-10"));
        addDocument(3, y + QStringLiteral("-03-10"), true);
        addDocument(4, y + QStringLiteral("-04-10"));
        addDocument(5, y + QStringLiteral("-05-10"), true);
        auto tool = open(QString::fromLatin1(c.mode));
        tool->cckMsg->setChecked(false);
        QListWidget* list = tool->lstDoc;
        ASSERT_GE(list->count(), 2);
        ASSERT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Numero 3")));
        // Set directly and not through tick, which would also make the row current and blur the
        // difference between ticked and highlighted.
        for (const int row : c.ticks)
            list->item(row)->setCheckState(Qt::Checked);
        // Drops any highlight left by opening the window or by the ticks, so that only the one set
        // next remains.
        list->clearSelection();
        if (c.highlighted >= 0)
            list->setCurrentRow(c.highlighted);
        else if (c.highlighted == SoloCorrente)
            list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        // Messages pile up over all the cases, so only those after this position belong to the run
        // below.
        const qsizetype before = messages().size();
        // An answer is prepared only when a box is expected; the question and notice are switched
        // off above.
        if (c.refused)
            ui.answerMessage(ui::vbOK);

        tool->CmdOk->click();

        EXPECT_EQ(messages().mid(before), c.refused ? QStringList{QStringLiteral("Selezionare almeno un elemento della lista.")}
                                                    : QStringList{});
        EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM FROM FATTURE WHERE NOT ELIMINATO ORDER BY FATT_NUM")),
                  QString::fromLatin1(c.live));
    }
}

TEST_F(NumberingToolWindow, TrashRestoresAndDeletesForGoodEachByItsOwnButton)
{
    const QString y = QString::number(year);
    // A trashed invoice with the number of live invoice 2, so it cannot come back under its own
    // number.
    const long altro = addDocument(2, y + QStringLiteral("-02-11"), true);
    auto tool = open(QStringLiteral("cestino"));
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Cestino"));
    EXPECT_EQ(tool->CmdOk->text(), QStringLiteral("&Ripristina"));
    EXPECT_TRUE(tool->cmdElim->isVisibleTo(tool.get()));
    ASSERT_EQ(lines(tool->lstDoc), (QStringList{QStringLiteral("Numero 2 del %1").arg(date("11/02")),
                                                QStringLiteral("Numero 5 del %1").arg(date("10/05"))}));
    // Invoice 2 is live: without "Risolvi eventuali problemi" it stays in the trash.
    tool->cckProblemi->setChecked(false);
    tick(tool->lstDoc, 0);
    tick(tool->lstDoc, 1);
    // Invoice 2 is refused without any question, so its box takes one answer; invoice 5 then takes
    // two. The refusal of the first does not stop the second.
    ui.answerMessage(ui::vbOK);    // 2 refused
    ui.answerMessage(ui::vbYes);   // restore 5
    ui.answerMessage(ui::vbOK);

    tool->CmdOk->click();

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Impossibile effettuare l'operazione: il documento selezionato già esiste."),
                                       QStringLiteral("Ripristinare Fattura conto 001 numero 5 del %1?").arg(date("10/05")),
                                       QStringLiteral("Fattura conto 001 numero 5 del %1 ripristinato con numero 5 del %1")
                                           .arg(date("10/05"))}));
    EXPECT_EQ(tool->Operazione(), QStringLiteral("cestino"));
    // The list was read again after the run: the restored 5 has left it, the refused 2 has stayed.
    ASSERT_EQ(lines(tool->lstDoc), QStringList{QStringLiteral("Numero 2 del %1").arg(date("11/02"))});

    tick(tool->lstDoc, 0);
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    tool->cmdElim->click();

    EXPECT_EQ(messages().last(), QStringLiteral("Fattura conto 001 numero 2 del %1 eliminato dal cestino.").arg(date("11/02")));
    // Deleting from the trash removes the row itself, while restoring 5 only cleared its trash
    // flag.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE FATT_ID=%1").arg(altro)), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ELIMINATO FROM FATTURE WHERE FATT_ID=%1").arg(cinque)), QStringLiteral("0"));
    EXPECT_EQ(tool->Operazione(), QStringLiteral("cestino"));
    EXPECT_TRUE(lines(tool->lstDoc).isEmpty());
}

// The counter set back behind live numbers: invoices 1, 2, 4 and 5 live,
// counter 3. Whatever line gives number 3, filling or changing, the number
// is dated between invoices 2 (10/02) and 4 (10/04), never after 4.
TEST_F(NumberingToolWindow, ANumberFromACounterBehindLiveNumbersIsDatedBetweenItsNeighbours)
{
    struct Case {
        const char* name;
        const char* mode;
        const char* docLine;   // the lstDoc line ticked
        const char* numLine;   // the lstNum line ticked ("" in riempi)
        const char* message;   // the closing information, dates as dd/MM
        const char* live;      // live invoices after, number|mm-dd
        long counter;
    };
    // Taking "Nuovo..." uses the counter's number and moves it from 3 to 4; taking the line of the
    // gap gives the same number 3 and leaves the counter at 3. Invoice 5 of 10/05 lies after the
    // window of 3 and invoice 1 of 10/01 before it, yet both are brought to its first day, 10/02.
    const Case cases[] = {
        {"fill the next number", "riempi", "Nuovo...", "", "Fattura conto 001 numero 3 del 10/02 creato.",
         "1|01-10;2|02-10;3|02-10;4|04-10;5|05-10", 4},
        {"fill the gap", "riempi", "Numero 3 dal 10/02 al 10/04", "", "Fattura conto 001 numero 3 del 10/02 creato.",
         "1|01-10;2|02-10;3|02-10;4|04-10;5|05-10", 3},
        {"change invoice 1 to a new number", "cambia", "Numero 1 del 10/01", "Nuovo...",
         "Fattura conto 001 numero 1 del 10/01 modificato con numero 3 del 10/02", "2|02-10;3|02-10;4|04-10;5|05-10", 4},
        {"change invoice 5 to a new number", "cambia", "Numero 5 del 10/05", "Nuovo...",
         "Fattura conto 001 numero 5 del 10/05 modificato con numero 3 del 10/02", "1|01-10;2|02-10;3|02-10;4|04-10", 4},
        {"change invoice 1 to the gap", "cambia", "Numero 1 del 10/01", "Numero 3 dal 10/02 al 10/04",
         "Fattura conto 001 numero 1 del 10/01 modificato con numero 3 del 10/02", "2|02-10;3|02-10;4|04-10;5|05-10", 3},
    };
    const QString y = QString::number(year);
    // "dd/MM" in a line or message of the tool, with the year.
    const auto withYear = [&](const char* text) {
        QString s = QString::fromUtf8(text);
        // Matches a day and month not followed by another slash, so a date that already has its
        // year is left alone: "10/02" becomes "10/02/" and the year.
        static const QRegularExpression dayMonth(QStringLiteral("(\\d\\d/\\d\\d)(?!/)"));
        // The slash after the group reference also keeps the digits of the year from being read as
        // part of the reference.
        return s.replace(dayMonth, QStringLiteral("\\1/") + y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        // Set again for each case, as those that take "Nuovo..." leave the counter at 4.
        setCounter(QStringLiteral("001"), year, 3);
        addDocument(1, y + QStringLiteral("-01-10"));
        addDocument(2, y + QStringLiteral("-02-10"));
        addDocument(4, y + QStringLiteral("-04-10"));
        addDocument(5, y + QStringLiteral("-05-10"));
        auto tool = open(QString::fromLatin1(c.mode));
        // When filling, the numbers are offered in the same list as the one ticked first; when
        // changing, they have a list of their own.
        QListWidget* numbers = QLatin1String(c.mode) == QLatin1String("riempi") ? tool->lstDoc : tool->lstNum;
        // Found by its text, so the case does not depend on the row. A missing line gives -1, and
        // the assertion then prints the list as it really was.
        const int docRow = int(lines(tool->lstDoc).indexOf(withYear(c.docLine)));
        ASSERT_GE(docRow, 0) << lines(tool->lstDoc).join(QLatin1Char(',')).toStdString();
        tick(tool->lstDoc, docRow);
        // Skipped when filling, where the line ticked above is already the number.
        if (numbers != tool->lstDoc) {
            const int numRow = int(lines(numbers).indexOf(withYear(c.numLine)));
            ASSERT_GE(numRow, 0) << lines(numbers).join(QLatin1Char(',')).toStdString();
            tick(numbers, numRow);
        }
        ui.answerMessage(ui::vbYes);   // the question
        ui.answerMessage(ui::vbOK);    // done

        tool->CmdOk->click();

        // Guards the call to last below, which must not be made on an empty list.
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().last(), withYear(c.message));
        // Rows are compared without the year, as "3|02-10", so the table above holds in whatever
        // year the test runs.
        EXPECT_EQ(rows(QStringLiteral("SELECT FATT_NUM, DATA_FATT FROM FATTURE WHERE NOT ELIMINATO ORDER BY FATT_NUM"))
                      .remove(y + QLatin1Char('-')),
                  QString::fromLatin1(c.live));
        EXPECT_EQ(rows(QStringLiteral("SELECT F FROM NUMERAZIONE WHERE CONTO_ID='001'")), QString::number(c.counter));
    }
}
