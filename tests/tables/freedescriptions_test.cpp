/*
 * Checks the list of free descriptions and its editor, which share the ARTICOLI table with the
 * articles and are told apart by TIPOLOGIA 2. A test opens the list first, because the editor is
 * reached only through it, then types into the editor and saves, cancels or closes it. Dialog
 * answers are queued beforehand, and pending events are run before a test checks that the editor
 * has gone. Picks are watched as signals.
 */
#include "tables/frmDescrLib.h"
#include "tables/frmModDescrLib.h"

#include "support/childwindowsandbox.h"

#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

class FreeDescriptions : public ChildWindowSandbox {
protected:
    // TIPOLOGIA 2 makes the row a free description; the tests use 0 for an ordinary article. The
    // values are put into the statement unescaped, so they must hold no apostrophe.
    void row(const QString& code, int tipologia, const QString& description)
    {
        runSql(database, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE, ALIAS) VALUES ('%1', %2, '%3', '')")
                             .arg(code)
                             .arg(tipologia)
                             .arg(description));
    }

    frmDescrLib* openList()
    {
        list = child(new frmDescrLib);
        list->setSqlString(list->istanza().query);
        return list;
    }

    // Null while no editor is open. The cast is unchecked and relies on this list opening no other
    // kind of editor.
    frmModDescrLib* editor() const { return static_cast<frmModDescrLib*>(list->editor()); }

    // Fills the editor but does not save, so the caller decides between Salva, Annulla and the
    // close box.
    frmModDescrLib* newDescription(const QString& code, const QString& description)
    {
        list->NuovoRecord();
        editor()->txtArt_ID->setText(code);
        editor()->txtDescrizione->setPlainText(description);
        return editor();
    }

    // Rows come joined by semicolons and fields by bars. Splitting an empty string would give a
    // list with one empty entry, so no rows is handled apart to make isEmpty work.
    QStringList stored() const
    {
        const QString rows = rowsOf(database, QStringLiteral("SELECT ART_ID, TIPOLOGIA, DESCRIZIONE, ALIAS, PREZZO, IVA, "
                                                             "CATEGORIA FROM ARTICOLI WHERE TIPOLOGIA=2 ORDER BY ART_ID"));
        return rows.isEmpty() ? QStringList() : rows.split(QLatin1Char(';'));
    }

    frmDescrLib* list = nullptr;
};

TEST_F(FreeDescriptions, AnEmptyListHasNothingToChangeDeleteOrPick)
{
    openList();
    EXPECT_EQ(list->fxg()->textMatrix(1, 1), QStringLiteral("[Nessuna descrizione libera presente!]"));
    // The same window is open as in the pick test below, so the lack of picks comes from the empty
    // list alone.
    plainChild(QStringLiteral("frmDettaglio"));
    child(list);
    QSignalSpy picks(&list->pickEvents(), &PickEvents::InsDescrLib);
    // Row 0 is the header and row 1 the empty-list text; neither is a record.
    for (int row : {0, 1}) {
        list->fxg()->setRow(row);
        // One answer for each of the two shortcuts sent below. Two rows with two shortcuts give
        // the four messages counted at the end.
        ui.answerMessage(ui::vbOK);
        ui.answerMessage(ui::vbOK);
        for (int key : {Qt::Key_M, Qt::Key_E}) {
            QKeyEvent event(QEvent::KeyRelease, key, Qt::ControlModifier);
            QApplication::sendEvent(list, &event);
        }
        // 13 is the carriage return, so this is Enter on the grid. It must neither pick nor add a
        // message.
        emit list->fxg()->keyPress(13);
    }
    EXPECT_EQ(messages(), QStringList(4, QStringLiteral("Nessuna descrizione libera selezionata")));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Modifica descrizione libera"));
    EXPECT_EQ(ui.shown()[1].title, QStringLiteral("Elimina descrizione libera"));
    EXPECT_EQ(picks.count(), 0);
}

TEST_F(FreeDescriptions, CodesAreUniqueAmongFreeDescriptionsOnly)
{
    row(QStringLiteral("ART"), 0, QStringLiteral("Un articolo"));
    row(QStringLiteral("LIB"), 2, QStringLiteral("Una descrizione"));
    openList();

    ui.answerMessage(ui::vbOK);
    // Differs from the stored LIB only in case, and is still a duplicate.
    newDescription(QStringLiteral("lib"), QStringLiteral("Doppia"))->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Il codice inserito già esiste."));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Salva descrizione libera"));

    // The refused save left the editor open with its description, so only the code changes. ART
    // belongs to an article, not to a free description, and is accepted.
    editor()->txtArt_ID->setText(QStringLiteral("ART"));
    editor()->txtAlias->setText(QStringLiteral("100"));   // no reserved printed code here
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    // A single call: the refused save did not tell the main window to reload.
    EXPECT_EQ(mainWindow->calls, QStringList({"CaricaDescrLib"}));
    // The article with code ART is still in the table but has TIPOLOGIA 0, so the query leaves it
    // out. Price, VAT and category stay NULL.
    EXPECT_EQ(stored(), QStringList({"ART|2|Doppia|100|NULL|NULL|NULL", "LIB|2|Una descrizione||NULL|NULL|NULL"}));

    // An existing one keeps its code without being its own duplicate.
    list->fxg()->setRow(2);
    // Row 1 is now the new ART, which puts LIB on row 2.
    list->Modifica();
    editor()->txtDescrizione->setPlainText(QStringLiteral("Cambiata"));
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(stored().last(), QStringLiteral("LIB|2|Cambiata||NULL|NULL|NULL"));
}

TEST_F(FreeDescriptions, TheChecksComeInOrder)
{
    openList();
    struct Case {
        const char* code;
        const char* description;
        const char* message;
    };
    // The first case lacks both fields and names only the code, which shows that the code is
    // checked first.
    const Case cases[] = {{"", "", "Inserire un codice."}, {"X", "", "Inserire una descrizione."}};
    for (const Case& c : cases) {
        ui.answerMessage(ui::vbOK);
        newDescription(QString::fromUtf8(c.code), QString::fromUtf8(c.description))->Salva();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
        // The editor is still open after a failed save, so the second case begins with it on
        // screen.
        EXPECT_TRUE(editor()->salvaFallito());
    }
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FreeDescriptions, ALongCodeGivesThePrintedCodeItsFirstTenCharacters)
{
    openList();
    frmModDescrLib* editor = newDescription(QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("Testo"));
    // Setting the text from code moves no focus, so the event that fills the printed code is sent
    // by hand. The code has 15 letters, of which A to J are taken.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(editor->txtArt_ID, &leave);
    EXPECT_EQ(editor->txtAlias->text(), QStringLiteral("ABCDEFGHIJ"));
}

TEST_F(FreeDescriptions, AnnullaLeavesWithoutAQuestionTheCloseBoxAsks)
{
    openList();
    // No answer is queued, since no question may come.
    newDescription(QStringLiteral("X"), QStringLiteral("Testo"))->Annulla();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_TRUE(ui.shown().isEmpty());

    frmModDescrLib* editor = newDescription(QStringLiteral("Y"), QStringLiteral("Altro"));
    ui.answerMessage(ui::vbNo);
    // The close box belongs to the frame around the editor, so the parent is closed and not the
    // editor itself. Answering No drops the input and lets the window go.
    editor->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(messages(), QStringList({"Salvare la descrizione libera codice Y descrizione Altro?"}));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FreeDescriptions, APickedDescriptionGoesToTheLineEditorWithKindTwo)
{
    row(QStringLiteral("LIB"), 2, QStringLiteral("Una descrizione"));
    plainChild(QStringLiteral("frmDettaglio"));
    openList();
    QSignalSpy picks(&list->pickEvents(), &PickEvents::InsDescrLib);
    emit list->fxg()->dblClick();
    // Stops the test here if nothing was picked, as the next lines index the first signal.
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].toString(), QStringLiteral("LIB"));
    EXPECT_EQ(picks[0][1].toInt(), 2);
}

} // namespace
