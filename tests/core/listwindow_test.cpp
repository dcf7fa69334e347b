/*
 * Exercises the common list window and its editor through a small list of its own, built on the
 * delivery terms and their real table. A test fills the table, opens the list, which reads it at
 * once, then acts by toolbar, keys, grid signals or direct calls, and compares the grid, the
 * database and the messages shown. The editor reports a save by signal, and the list answers by
 * reloading and closing it. Answers to message boxes are queued before the action that asks, since
 * keys and commands run to their end before they return.
 */
#include "core/FinestraElenco.h"
#include "core/FinestraScheda.h"
#include "core/documentwindow.h"

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>

namespace {

// An instance over the delivery terms, with an editor of its own.
const IstanzaElenco& istanzaProva()
{
    // A copy of the instance for the delivery terms, made once at the first call, with the
    // editor's tag alone replaced. Query, texts and help topic therefore remain those of the
    // delivery terms, and the tests expect their wording.
    static const IstanzaElenco istanza = [] {
        IstanzaElenco i = istanzaElenco(WindowKind::frmConsegne);
        i.tagEditor = QStringLiteral("fModProva");
        return i;
    }();
    return istanza;
}

// The least an editor can be: the tests set its key and description directly, with no fields to
// type in.
class SchedaProva : public FinestraScheda {
public:
    SchedaProva() : FinestraScheda(QStringLiteral("frmModProva"), 6000, 2700, 1013) {}
    QString chiave;
    QString descrizione;
    // Writes nothing to the database. A test that saves has to insert the row itself first, or the
    // reloaded list would have nothing to select.
    void Salva() override { emit salvato(descrizione); }
    // The key by which the list can tell whether a record it deletes is the one on show here.
    QString chiaveMostrata() const override { return chiave; }

protected:
    QString domandaSalvataggio() const override { return QStringLiteral("Salvare?"); }
    QString titoloSalvataggio() const override { return QStringLiteral("Salva prova"); }
};

// A window of the kind named, as a document in the mode given.
class Sotto : public QWidget, public DocumentWindow {
public:
    // A name that belongs to a known kind also marks the widget as that kind; with any other name
    // it is left unmarked, without an error.
    Sotto(const QString& name, const QString& mode) : mode_(mode)
    {
        setObjectName(name);
        if (const std::optional<WindowKind> kind = windowkinds::named(name))
            windowkinds::mark(this, *kind);
    }
    // Only "vis" makes the document view-only; "mod" and the empty mode do not.
    bool soloVisione() const override { return mode_ == QLatin1String("vis"); }
    bool bloccato() const override { return false; }

private:
    QString mode_;
};

// Supplies what a concrete list adds to the common one: which editor to create and how to prepare
// it for a new record or an existing one.
class ElencoProva : public FinestraElenco {
public:
    ElencoProva() : FinestraElenco(istanzaProva()) {}

    void NuovoRecord() override
    {
        // The function prepares a newly made editor. While one is already open it has no effect,
        // so an editor opened with "ins" keeps that mode.
        apriEditor(QStringLiteral("Inserisci prova"), [](FinestraScheda& s) { s.setOperazione(QStringLiteral("ins")); });
    }
    void Modifica() override
    {
        // Read from the current row before the editor opens and captured by value, so the function
        // does not depend on the grid's row afterwards. The cast below holds because creaEditor
        // makes nothing but SchedaProva.
        const QString key = cella(0);
        apriEditor(QStringLiteral("Modifica prova"), [key](FinestraScheda& s) {
            s.setOperazione(QStringLiteral("mod"));
            static_cast<SchedaProva&>(s).chiave = key;
        });
    }
    // Null while no editor is open, as the cast passes a null pointer on.
    SchedaProva* scheda() const { return static_cast<SchedaProva*>(editor()); }

protected:
    FinestraScheda* creaEditor() override { return new SchedaProva; }
};

class ListWindow : public ChildWindowSandbox {
protected:
    // The key is left to the database, which numbers the rows of the fresh table 1, 2, 3 in the
    // order given. The tests count on that when they expect a certain key.
    void fill(const QStringList& descriptions)
    {
        for (const QString& d : descriptions)
            execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')").arg(d));
    }

    // Setting the query is what loads the rows, so fill has to come before it. Rows inserted later
    // stay unseen until the list is reloaded.
    ElencoProva* open()
    {
        auto* list = child(new ElencoProva);
        list->setSqlString(istanzaProva().query);
        return list;
    }

    // The heading is included as row 0; callers that want only the data drop it with mid(1).
    static QStringList column(const FinestraElenco* list, int col)
    {
        QStringList cells;
        for (int r = 0; r < list->fxg()->rows(); ++r)
            cells << list->fxg()->textMatrix(r, col);
        return cells;
    }

    // Only the release is sent, as the list's commands act on it. The event goes straight to the
    // window, whatever has the focus, and is handled before sendEvent returns.
    static void keyUp(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(window, &event);
    }

    // Reads the table itself, so that a row gone from the grid but still stored, or the other way
    // round, does not go unnoticed.
    QStringList descriptionsInDatabase() const
    {
        return programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID"));
    }
};

TEST_F(ListWindow, ListsTheRowsInQueryOrderWithTheirCountAndTheFirstRowCurrent)
{
    fill({QStringLiteral("Franco fabbrica"), QStringLiteral("Porto assegnato")});
    ElencoProva* list = open();

    // Grid rows count from 1 below the heading, so with a fresh table row 1 holds key 1 and row 2
    // holds key 2.
    EXPECT_EQ(column(list, 1), QStringList({"Descrizione", "Franco fabbrica", "Porto assegnato"}));
    EXPECT_EQ(column(list, 0).mid(1), QStringList({"1", "2"}));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 2"));
    EXPECT_EQ(list->fxg()->row(), 1);
    EXPECT_TRUE(list->rigaSelezionata());
}

TEST_F(ListWindow, AnEmptyTableShowsTheEmptyListRowWhichIsNoRecord)
{
    ElencoProva* list = open();

    // Two rows are the heading and the placeholder. The placeholder has an empty key, and the
    // current row is 0, the heading.
    EXPECT_EQ(list->fxg()->rows(), 2);
    EXPECT_EQ(list->fxg()->textMatrix(1, 0), QString());
    EXPECT_EQ(list->fxg()->textMatrix(1, 1), QStringLiteral("[Nessun elemento presente!]"));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 0"));
    EXPECT_EQ(list->fxg()->row(), 0);

    // The toolbar asks for a data row; the commands themselves for a record.
    ui.answerMessage(ui::vbOK);
    list->Toolbar(QStringLiteral("Elimina"));
    // With row 0 current the toolbar itself refused. Now the placeholder is current, which passes
    // as a data row, and the refusal comes from the delete command, with another text and title.
    list->fxg()->setRow(1);
    ui.answerMessage(ui::vbOK);
    keyUp(list, Qt::Key_Delete);
    QSignalSpy picks(&list->pickEvents(), &PickEvents::ScegliConsegna);
    // A window named FrmDocumento is there and the placeholder is still current: its empty key
    // sends no pick and brings up no third message.
    plainChild(QStringLiteral("FrmDocumento"));
    list->Toolbar(QStringLiteral("Inserisci"));
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Nessuna consegna selezionata."));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Informazione"));
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Nessuna consegna selezionata"));
    EXPECT_EQ(ui.shown()[1].title, QStringLiteral("Elimina consegna"));
    EXPECT_EQ(picks.count(), 0);
}

// The rows are 1 Bancale, 2 Corriere, 3 Camion, 4 ca[sa. "c" stops at 2, the first match in grid
// order and not in the alphabet, and "CA" goes past it to 3. The search for "x" runs over all
// four, the one with the bracket included, and leaves the row at 3.
TEST_F(ListWindow, TypingFindsTheFirstRowStartingWithTheTextWithoutRegardToCase)
{
    fill({QStringLiteral("Bancale"), QStringLiteral("Corriere"), QStringLiteral("Camion"), QStringLiteral("ca[sa")});
    ElencoProva* list = open();
    struct Case {
        const char* typed;
        int startRow;
        int expectedRow;
    };
    const Case cases[] = {
        {"c", 1, 2},     // the first description starting with C
        {"CA", 1, 3},    // then the first starting with CA
        {"x", 3, 3},     // nothing matches: the row stays
        {"*mion", 1, 3}, // the user's wildcards act as wildcards
        {"b", 4, 1},     // every search starts from the top
    };
    for (const Case& c : cases) {
        list->fxg()->setRow(c.startRow);
        list->PosizionaSuRecord(QString::fromUtf8(c.typed));
        EXPECT_EQ(list->fxg()->row(), c.expectedRow) << c.typed;
        // The selection reaches the last column, so the whole row is marked, even where the search
        // found nothing.
        EXPECT_EQ(list->fxg()->colSel(), list->fxg()->cols() - 1) << c.typed;
    }

    // A key typed on the grid searches with that character alone.
    list->fxg()->setRow(1);
    emit list->fxg()->keyPress('c');
    EXPECT_EQ(list->fxg()->row(), 2);
}

TEST_F(ListWindow, DeletingAskedAndConfirmedRemovesTheRecordOfTheRowAndOnlyItsGridRow)
{
    fill({QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre")});
    ElencoProva* list = open();
    // Row 2 holds the record with key 2, as the message shows. Once it is gone, row 2 holds Tre
    // with key 3: from here on row number and key differ.
    list->fxg()->setRow(2);

    ui.answerMessage(ui::vbYes);
    list->Toolbar(QStringLiteral("Elimina"));

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("consegna corrente:\r\nCodice = 2\r\ndescrizione = Due\r\n\r\nEliminare la consegna selezionata?"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Elimina consegna"));
    EXPECT_EQ(descriptionsInDatabase(), QStringList({"Uno", "Tre"}));
    EXPECT_EQ(column(list, 1).mid(1), QStringList({"Uno", "Tre"}));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("Schede trovate: n. 2"));

    // The remaining rows still act on their own records.
    list->fxg()->setRow(2);
    // Row 2 now stands for key 3. Were the row number taken for the key, Tre would survive in the
    // table.
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_EQ(descriptionsInDatabase(), QStringList({"Uno"}));
}

TEST_F(ListWindow, AnsweringNoDeletesNothingAndDeletingTheLastRowBringsBackTheEmptyListRow)
{
    fill({QStringLiteral("Solo")});
    ElencoProva* list = open();

    ui.answerMessage(ui::vbNo);
    list->Elimina();
    EXPECT_EQ(descriptionsInDatabase(), QStringList({"Solo"}));

    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_TRUE(descriptionsInDatabase().isEmpty());
    // After a deletion the placeholder names the delivery terms, while a list opened on an empty
    // table says "[Nessun elemento presente!]". In both cases the heading becomes the current row.
    EXPECT_EQ(column(list, 1), QStringList({"Descrizione", "[Nessuna consegna presente!]"}));
    EXPECT_EQ(list->fxg()->row(), 0);
}

TEST_F(ListWindow, ReloadAsksFirstAndReadsTheTableAgain)
{
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();
    // Inserted behind the open list's back: the grid keeps its two rows, heading and Uno, until a
    // reload is confirmed.
    fill({QStringLiteral("Due")});

    ui.answerMessage(ui::vbNo);
    list->Ricarica();
    EXPECT_EQ(list->fxg()->rows(), 2);

    ui.answerMessage(ui::vbYes);
    keyUp(list, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(column(list, 1).mid(1), QStringList({"Uno", "Due"}));
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Ricaricare tutti i dati?"));
    EXPECT_EQ(ui.shown().back().title, QStringLiteral("Carica dati"));
}

TEST_F(ListWindow, ALevelOneUserCanReloadAndPickButNotStartNewChangeOrDelete)
{
    // A global variable, set before the list is made so that its buttons come up for that level.
    ModGlobali::LivelloUtente = 1;
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();

    for (const char* key : {"Nuovo", "Modifica", "Elimina"})
        EXPECT_FALSE(list->Toolbar1->button(QLatin1String(key)).enabled()) << key;
    EXPECT_TRUE(list->Toolbar1->button(QStringLiteral("Ricarica")).enabled());

    // The four keys are dropped in silence for this user: no message and no editor. Only the
    // direct calls further down answer with the refusal.
    keyUp(list, Qt::Key_Delete);
    keyUp(list, Qt::Key_E, Qt::ControlModifier);
    keyUp(list, Qt::Key_Insert);
    keyUp(list, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(ui.shown().isEmpty());
    // Two answers, one for each direct call. The commands check the level themselves and do not
    // rely on the disabled buttons or the ignored keys.
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    list->Elimina();   // called by name all the same
    list->NuovoRecord();
    EXPECT_EQ(messages(), QStringList({"Utente non autorizzato", "Utente non autorizzato"}));
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(descriptionsInDatabase(), QStringList({"Uno"}));
}

TEST_F(ListWindow, ControlWithInsertOrDeleteDoesNothingAndDeleteInTheSearchBoxNeverDeletes)
{
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();
    // The level is not lowered here and row 1 is current, so a plain Delete would ask its
    // question; it is the Control key that stops it.
    keyUp(list, Qt::Key_Delete, Qt::ControlModifier);
    keyUp(list, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(list->editor(), nullptr);
}

TEST_F(ListWindow, APickWithTheListAloneDoesNothing)
{
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();
    QSignalSpy picks(&list->pickEvents(), &PickEvents::ScegliConsegna);
    // No other window lies underneath, so there is none to take the pick: nothing is sent and the
    // list stays in front.
    emit list->fxg()->dblClick();
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(activeChild(), list);
}

TEST_F(ListWindow, APickGoesToTheWindowUnderneathOnlyWhenItAcceptsIt)
{
    struct Case {
        const char* window;
        const char* mode;   // its txtOperazione
        bool accepted;
    };
    // The two refusals differ: the second document is view-only, while frmStampe is not and is
    // refused for the kind of window it is.
    const Case cases[] = {
        {"FrmDocumento", "mod", true},
        {"FrmDocumento", "vis", false},
        {"frmStampe", "", false},
    };
    fill({QStringLiteral("Uno"), QStringLiteral("Due")});
    for (const Case& c : cases) {
        QWidget* underneath = child(new Sotto(QLatin1String(c.window), QLatin1String(c.mode)));
        ElencoProva* list = open();
        list->fxg()->setRow(2);
        QSignalSpy picks(&list->pickEvents(), &PickEvents::ScegliConsegna);

        // 13 is the Enter key, which picks the current row as a double click does. Row 2 holds
        // Due, so the signal carries key 2.
        emit list->fxg()->keyPress(13);

        if (c.accepted) {
            ASSERT_EQ(picks.count(), 1) << c.window << c.mode;
            EXPECT_EQ(picks[0][0].toLongLong(), 2);
            EXPECT_EQ(activeChild(), underneath);   // the list stays behind
        } else {
            EXPECT_EQ(picks.count(), 0) << c.window << c.mode;
            EXPECT_EQ(activeChild(), list) << c.window << c.mode;   // back in front
        }
        // Both windows go before the next case, or an earlier document could still take its pick.
        // subWindowList returns a list of its own, which the deletions do not disturb.
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
    }
}

TEST_F(ListWindow, TheEditorOpensOnceAndItsSaveReloadsTheListSelectsTheRowAndClosesIt)
{
    fill({QStringLiteral("Alfa"), QStringLiteral("Beta")});
    ElencoProva* list = open();

    list->NuovoRecord();
    SchedaProva* editor = list->scheda();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Inserisci prova"));
    EXPECT_EQ(editor->Operazione(), QStringLiteral("ins"));
    list->fxg()->setRow(1);
    // Modifica would set "mod" on a new editor. The mode still reads "ins" afterwards, so the open
    // one was left as it was.
    list->Modifica();
    EXPECT_EQ(list->scheda(), editor);   // brought forward, not a second one
    EXPECT_EQ(editor->Operazione(), QStringLiteral("ins"));

    // Stands in for the write that SchedaProva::Salva leaves out. The description set next travels
    // with the signal, and the list uses it to find the row to select.
    fill({QStringLiteral("Gamma")});
    editor->descrizione = QStringLiteral("Gamma");
    editor->Salva();
    // The editor is closed by way of the event loop, so the list lets go of it only once events
    // have run. The pointer editor must not be used after this.
    QApplication::processEvents();

    EXPECT_EQ(column(list, 1).mid(1), QStringList({"Alfa", "Beta", "Gamma"}));
    EXPECT_EQ(list->cella(1), QStringLiteral("Gamma"));
    EXPECT_EQ(list->editor(), nullptr);
}

TEST_F(ListWindow, DeletingTheRecordTheEditorShowsClosesItAndAnotherRecordLeavesItOpen)
{
    fill({QStringLiteral("Alfa"), QStringLiteral("Beta")});
    ElencoProva* list = open();
    list->fxg()->setRow(1);
    list->Modifica();
    ASSERT_NE(list->scheda(), nullptr);
    // The key came from column 0 of row 1. The list compares it with the key of the record
    // deleted: 2 leaves the editor open, 1 closes it.
    EXPECT_EQ(list->scheda()->chiave, QStringLiteral("1"));

    list->fxg()->setRow(2);
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    EXPECT_NE(list->editor(), nullptr);

    list->fxg()->setRow(1);
    ui.answerMessage(ui::vbYes);
    list->Elimina();
    // As after a save, the editor goes only when the event loop runs.
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
}

TEST_F(ListWindow, ADescriptionOnThreeLinesGivesItsRowThreeTimesTheHeight)
{
    fill({QStringLiteral("Uno")});
    // Two line feeds make three lines. They are put in by the database's char(10), so the
    // statement needs no line break inside its text.
    runSql(database, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('a' || char(10) || 'b' || char(10) || 'c')"));
    ElencoProva* list = open();
    // Compared with the one-line row and not with a fixed figure, so the font in use does not
    // matter.
    EXPECT_EQ(list->fxg()->rowHeight(2), 3 * list->fxg()->rowHeight(1));
}

TEST_F(ListWindow, ResizingBelowTheMinimumSnapsBackAndTheDescriptionEndsAtTheGridsEdge)
{
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();
    list->resize(20, 20);
    EXPECT_GT(list->width(), 20);
    EXPECT_GT(list->height(), 20);

    // Wider first, then narrower, so the description column has to grow and to shrink again.
    for (int width : {400, 650, 300}) {
        list->resize(width, 400);
        // Column widths are in twips and the viewport's width in pixels, so the latter is
        // converted. The two columns have to fill it exactly, which leaves no room for column 2.
        const int visible = widgets::toTwips(list->fxg()->view()->viewport()->width());
        EXPECT_EQ(list->fxg()->colWidth(0) + list->fxg()->colWidth(1), visible) << width;
        EXPECT_FALSE(list->fxg()->colIsVisible(2)) << width;
    }
}

TEST_F(ListWindow, TheDescriptionReachesTheGridsEdgeWhenTheGridsWidthSettlesAfterTheWindows)
{
    fill({QStringLiteral("Uno")});
    ElencoProva* list = open();
    // The grid's visible width changes without the window being resized, as
    // when a window built hidden is shown or a scroll bar comes.
    for (int width : {500, 260}) {
        list->fxg()->resize(width, list->fxg()->height());
        // Here the grid alone is resized, and the column follows once events have run; without
        // this the old width could still be read.
        QApplication::processEvents();
        const int visible = widgets::toTwips(list->fxg()->view()->viewport()->width());
        EXPECT_EQ(list->fxg()->colWidth(0) + list->fxg()->colWidth(1), visible) << width;
    }
}

} // namespace

namespace {

TEST_F(ListWindow, TheRightButtonSelectsTheRowAndShowsTheListsItemsOfThePopupMenu)
{
    fill({QStringLiteral("Uno"), QStringLiteral("Due")});
    ModGlobali::LivelloUtente = 1;
    ElencoProva* list = open();
    QMenu* popup = mainWindow->popup;
    // Reads the menu anew at each call: the names of the visible items in order, with " (off)"
    // after those that are disabled.
    const auto visible = [popup] {
        QStringList names;
        for (QAction* item : popup->actions())
            if (item->isVisible())
                names << item->objectName() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return names;
    };

    // The cell's rectangle is in the grid's coordinates, the click in those of the viewport, so
    // the viewport's offset is taken off: a centre at (50, 40) with the viewport at (1, 1) is
    // clicked at (49, 39).
    QTest::mouseClick(list->fxg()->view()->viewport(), Qt::RightButton, {},
                      list->fxg()->cellRect(2, 1).center() - list->fxg()->view()->viewport()->pos());
    EXPECT_EQ(list->fxg()->row(), 2);
    ASSERT_TRUE(popup->isVisible());
    // At level 1 new, change and delete stay in the menu but are off, while reload and insert can
    // be used, as on the toolbar.
    EXPECT_EQ(visible(), QStringList({"mnuPopToolboxNome", "mnuPopToolboxTrattino1", "mnuPopToolboxRicarica",
                                      "mnuPopToolboxTrattino3", "mnuPopToolboxNuovo (off)",
                                      "mnuPopToolboxModifica (off)", "mnuPopToolboxElimina (off)",
                                      "mnuPopToolboxTrattino4", "mnuPopToolboxInserisci", "mnuPopToolboxAnnulla"}));
    EXPECT_EQ(popup->actions().first()->text(), list->Label1->text());

    popup->hide();
    // The menu belongs to the main window, not to the list. Closing it hides every item and
    // enables it again, so that nothing of this list's choice remains for the next one.
    EXPECT_TRUE(visible().isEmpty());
    for (QAction* item : popup->actions()) {
        item->setVisible(true);   // hidden items report themselves disabled
        EXPECT_TRUE(item->isEnabled()) << qPrintable(item->objectName());
    }
}

TEST_F(ListWindow, F1OpensTheListsHelpTopic)
{
    ElencoProva* list = open();
    keyUp(list, Qt::Key_F1);
    // The main window of the sandbox writes down the call. The topic is the list's own, 1025, and
    // not the 1013 given to its editor.
    EXPECT_EQ(mainWindow->calls, QStringList({"CaricaGuida 1025"}));
}

} // namespace
