// The list windows opened as pickers, the pick from a list to the window
// underneath, the place search with hostile text, and the handlers of the
// popups that read the active window's rows.

#include "hubsandbox.h"

#include "platform/ui/scriptedui.h"

#include "core/FinestraElenco.h"
#include "core/query.h"
#include "numbering/frmConti.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/twips.h"
#include "support/seeding.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

namespace {

using hub::calls;
using hub::Finestra;

// Fixture for the tests that drive the main window against recording windows: each window of a
// registered kind writes the calls it receives into calls(), and a test compares that list whole,
// so order and number of calls count as much as their content. Dialogs are answered through the
// scripted ui.
class PickersTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        // Kinds that only some tests need are registered in those tests. Naming a kind twice is
        // accepted: frmRubrAnag is here and again in the test on the asking window.
        registerKinds({"frmAnagrafica", "frmArticoli", "frmModalPag", "frmMezPag", "frmComuni", "frmDettaglio",
                       "frmTrovaComuni", "frmRubrAnag", "FrmDocumento"});
    }

    // Keeps the message boxes out of all that the scripted ui has shown, in the order shown, so
    // input boxes and modal windows do not appear. The record grows over the whole test and is not
    // emptied by reading it: compare the full list, or take last() for the newest one.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Message)
                texts << record.text;
        return texts;
    }

    // Gives the checked items of the group in the order the caller names them, not in menu order.
    // Every name must belong to an existing menu item, because the result of item() is used
    // directly.
    QStringList ticked(std::initializer_list<const char*> group) const
    {
        QStringList names;
        for (const char* name : group)
            if (main->menus().item(QString::fromLatin1(name))->isChecked())
                names << QString::fromLatin1(name);
        return names;
    }
};

// One window serves every category, so each pass must replace what the pass before left behind:
// the heading, the rows and the menu tick.
TEST_F(PickersTest, TheRegistryListIsReusedWithTheTitleRowsAndTickOfEachCategory)
{
    struct Case {
        const char* categoria;
        const char* titolo;
        const char* voce;
        const char* sql;
    };
    // An empty category means the clients, and one that is not known, such as "xyz", means
    // everybody. In that last query the WHERE part is empty, which leaves two blanks before ORDER
    // BY; the comparison is exact, so they belong to the expected text.
    const Case cases[] = {
        {"F_", "Fornitori", "mnuAnagraficaCategorieFornitori",
         "SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA WHERE ISFORNITORE=TRUE ORDER BY "
         "IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)"},
        {"", "Clienti", "mnuAnagraficaCategorieClienti",
         "SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA WHERE ISCLIENTE=TRUE ORDER BY "
         "IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)"},
        {"xyz", "Tutti", "mnuAnagraficaCategorieTutte",
         "SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA  ORDER BY "
         "IIF(RAGIONE_SOCIALE>'',RAGIONE_SOCIALE,NOME)"},
    };
    // Null in the first pass, which opens the window; the later passes compare the window they get
    // with it.
    QWidget* list = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categoria);
        // Without this the second pass would still hold the query of the first, and the comparison
        // with a single entry would fail.
        calls().clear();
        main->CaricaAnag(QString::fromLatin1(c.categoria));
        auto* opened = active();
        ASSERT_NE(opened, nullptr);
        if (list) {
            EXPECT_EQ(opened, list);
        }
        list = opened;
        EXPECT_EQ(opened->windowTitle(), QStringLiteral("Anagrafica"));
        EXPECT_EQ(opened->Label1->text(), QString::fromLatin1(c.titolo));
        EXPECT_EQ(calls(), QStringList{QStringLiteral("frmAnagrafica.SqlString(%1)").arg(QLatin1String(c.sql))});
        // The whole group is read rather than the one expected item, so a tick left over from the
        // previous category fails as well. After "F_" then "", only the clients item may be
        // checked.
        EXPECT_EQ(ticked({"mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                          "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                          "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro"}),
                  QStringList{QString::fromLatin1(c.voce)});
    }
}

// The category travels as a bound value and is not written into the SQL text.
TEST_F(PickersTest, ArticlesOfACategoryBindIt)
{
    main->CaricaArt(QStringLiteral("M"));
    // The recorder puts the bound values after the bar: the query keeps its question mark and M
    // follows it.
    EXPECT_EQ(calls(), QStringList{QStringLiteral(
                           "frmArticoli.caricaQuery(SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 AND CATEGORIA=? ORDER BY ART_ID|M)")});
    EXPECT_EQ(ticked({"mnuPopToolboxCategorieTutte", "mnuPopToolboxCategorieMerci", "mnuPopToolboxCategorieServizi"}),
              QStringList{QStringLiteral("mnuPopToolboxCategorieMerci")});
}

// Here prepara is called without naming an asking window, so the taker has to be found among the
// windows under the list.
TEST_F(PickersTest, APickReachesTheWindowUnderneathThatTakesIt)
{
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    main->CaricaMezPag();
    Finestra* means = active();
    // The document takes no payment means: the list comes back.
    EXPECT_EQ(SceltaDaElenco::prepara(means, SceltaDaElenco::Scelta::MezPag), nullptr);
    EXPECT_EQ(active(), means);
    // The frame around the window is closed, not just the widget in it, so that the means list no
    // longer lies between the next list and the document.
    means->parentWidget()->close();

    main->CaricaModalPag();
    Finestra* terms = active();
    calls().clear();
    // On success prepara does two things: it returns the window that accepts this sort of pick and
    // brings it to the front. When there is none it returns null and the list stays in front, as
    // seen above with the payment means.
    QWidget* taker = SceltaDaElenco::prepara(terms, SceltaDaElenco::Scelta::ModalPag);
    ASSERT_EQ(taker, document);
    EXPECT_EQ(active(), document);
    // The signal is sent by hand in place of a choice made in the list. It carries the taker that
    // prepara returned, and the main window passes the number on to it.
    emit terms->picks.ScegliModalPag(5, taker);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("FrmDocumento.InserisciModPag(5)")});

    // A list of the same kind opened anew is the one whose picks count.
    terms->parentWidget()->close();
    // Carries out the pending deletion of the closed list now, so that the next opening has to
    // build a new window and connect its signals again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->CaricaModalPag();
    Finestra* again = active();
    ASSERT_NE(again, nullptr);
    taker = SceltaDaElenco::prepara(again, SceltaDaElenco::Scelta::ModalPag);
    ASSERT_EQ(taker, document);
    calls().clear();
    // Were the picks connected only for the first list of a kind, number 6 would reach nobody and
    // calls() would stay empty.
    emit again->picks.ScegliModalPag(6, taker);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("FrmDocumento.InserisciModPag(6)")});
}

// A document does not store the article itself: it opens a line editor for a new line, and that
// editor receives the article. Both steps are checked in this order.
TEST_F(PickersTest, AnArticlePickedOntoADocumentGoesIntoANewLineEditor)
{
    open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    main->CaricaArt(QString());
    Finestra* articles = active();
    QWidget* taker = SceltaDaElenco::prepara(articles, SceltaDaElenco::Scelta::Articolo);
    ASSERT_NE(taker, nullptr);
    calls().clear();
    emit articles->picks.InsArticolo(QStringLiteral("A-7"), 0, taker);
    EXPECT_EQ(calls(), (QStringList{"FrmDocumento.ApriDett(ins)", "frmDettaglio.InserisciArt(A-7,0)"}));
    // The editor's tag is derived from the document's: FrmDocumento_3_F_001 keeps its 3_F_001
    // part, gets the new kind in front and _nuova behind.
    EXPECT_EQ(Forms::tagOf(active()), QStringLiteral("frmDettaglio_3_F_001_nuova"));
}

// A list opened for a window hands its pick to that window, brought to the
// front, whatever window is in front once the list goes behind; when that
// window is gone or does not take the pick, the pick is the one of a list
// opened by no window: the window underneath takes it when it accepts it.
// The list opened again with no window asking (the chooser, the list's own
// category popup, an editor of the list reloading it) keeps its asker.
TEST_F(PickersTest, APickGoesToTheWindowThatAskedForTheListWhileItTakesIt)
{
    registerKinds({"frmPagFiltro", "frmStampe", "frmDocFiltro", "frmModAnag", "frmRubrAnag"});
    using SceltaDaElenco::Scelta;
    // Each case sets an asking window against another one lying directly under the list, so the
    // two ways of finding a taker give different answers.
    struct Case {
        const char* name;
        const char* asker;        // the window that asks for the list
        const char* underneath;   // the window in front of the others when the list goes behind
        bool askerClosed;         // the asker closed before the pick
        const char* list;
        Scelta scelta;
        const char* taker;        // the window that takes the pick: "asker", "underneath" or none
    };
    const Case cases[] = {
        {"terms for a document, an editor underneath", "FrmDocumento", "frmModAnag", false, "frmModalPag",
         Scelta::ModalPag, "asker"},
        {"terms for an editor, a document underneath", "frmModAnag", "FrmDocumento", false, "frmModalPag",
         Scelta::ModalPag, "asker"},
        {"a party for the print dialog, a filter underneath", "frmStampe", "frmDocFiltro", false, "frmAnagrafica",
         Scelta::Anagrafica, "asker"},
        {"a party for a document closed since", "FrmDocumento", "frmPagFiltro", true, "frmAnagrafica",
         Scelta::Anagrafica, "underneath"},
        {"means for a document, which takes none", "FrmDocumento", "frmPagFiltro", false, "frmMezPag",
         Scelta::MezPag, "underneath"},
        {"a party for the contacts list, an editor underneath", "frmRubrAnag", "frmModAnag", false, "frmAnagrafica",
         Scelta::Anagrafica, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QPointer, since one case closes this window: it turns null when the window is deleted
        // instead of pointing to freed memory.
        QPointer<Finestra> asker = open(QString::fromLatin1(c.asker), QString::fromLatin1(c.asker) + QStringLiteral("_1"));
        const QString kind = QString::fromLatin1(c.list);
        // Opens the list of the current case on behalf of the given window; null stands for an
        // opening that no window asked for.
        const auto openFor = [&](QWidget* window) {
            if (kind == QLatin1String("frmModalPag"))
                main->CaricaModalPag(window);
            else if (kind == QLatin1String("frmMezPag"))
                main->CaricaMezPag(window);
            else
                main->CaricaAnag(window, QString());
        };
        openFor(asker);
        Finestra* list = active();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->objectName(), kind);
        EXPECT_EQ(list->asker, asker.data());
        // The list opened again by no window, or from itself: its asker stays.
        openFor(nullptr);
        openFor(list);
        EXPECT_EQ(list->asker, asker.data());
        // Opened after the list, so it lies above the asking window. Once the list is brought
        // forward again the order is list, this window, asker: a search that only looked
        // underneath would meet this one first.
        Finestra* underneath = open(QString::fromLatin1(c.underneath));
        // The deletion is forced before the pick, so that the list has to cope with an asker that
        // no longer exists and not merely with a hidden one.
        if (c.askerClosed) {
            asker->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Forms::ZOrder(list, 0);
        ASSERT_EQ(active(), list);

        // The list's own richiedente() supplies the asking window. If it is gone or refuses the
        // pick, the window underneath is tried: payment means asked for by a document end up in
        // frmPagFiltro.
        QWidget* taker = SceltaDaElenco::prepara(list, c.scelta, list->richiedente());
        // A case without a taker gives an empty string here, which matches neither name and so
        // falls to the last branch.
        const QString expected = QString::fromLatin1(c.taker ? c.taker : "");
        if (expected == QLatin1String("asker")) {
            EXPECT_EQ(taker, asker.data());
            EXPECT_EQ(active(), asker.data());
        } else if (expected == QLatin1String("underneath")) {
            EXPECT_EQ(taker, underneath);
            EXPECT_EQ(active(), underneath);
        } else {
            EXPECT_EQ(taker, nullptr);
            EXPECT_EQ(active(), list);   // the list comes back
        }
        // The cases share one main window. Whatever stayed open would lie under the next list and
        // could take its pick.
        for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The main window hands each pick to the window the list named, never to the
// window in front as the pick arrives; a pick naming a window gone meanwhile,
// or none, is lost without a word.
TEST_F(PickersTest, EachPickReachesTheWindowTheListNamed)
{
    registerKinds({"frmModAnag", "frmPagFiltro"});
    Finestra* document = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_3_F_001"));
    Finestra* editor = open(QStringLiteral("frmModAnag"));
    Finestra* filter = open(QStringLiteral("frmPagFiltro"));
    Finestra* lines = open(QStringLiteral("frmDettaglio"));
    // Each of the four lists is opened for a window of its own, so the later picks have three
    // different receivers while a fourth window, the editor, is in front.
    main->CaricaAnag(document, QString());
    Finestra* parties = active();
    main->CaricaModalPag(document);
    Finestra* terms = active();
    main->CaricaMezPag(filter);
    Finestra* means = active();
    main->CaricaArt(lines, QString());
    Finestra* articles = active();
    // Another window comes in front before each pick arrives.
    Forms::ZOrder(editor, 0);
    calls().clear();
    emit parties->picks.ScegliAnag(7, QStringLiteral("ROSSI"), document);
    emit terms->picks.ScegliModalPag(4, document);
    emit means->picks.ScegliMezPag(2, filter);
    emit articles->picks.InsArticolo(QStringLiteral("VITE"), 0, lines);
    // Once this document is deleted the QPointer reads null, so pick 5 below carries no window,
    // just as pick 6 does.
    QPointer<Finestra> gone = open(QStringLiteral("FrmDocumento"), QStringLiteral("FrmDocumento_4_F_001"));
    gone->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit terms->picks.ScegliModalPag(5, gone);
    emit terms->picks.ScegliModalPag(6, nullptr);
    // Four picks, four calls, in the order sent. Numbers 5 and 6 leave no trace, not even on the
    // first document, which is still open and would accept them.
    EXPECT_EQ(calls(), (QStringList{"FrmDocumento.InserisciAnag(7)", "FrmDocumento.InserisciModPag(4)",
                                    "frmPagFiltro.InserisciMezPag(2)", "frmDettaglio.InserisciArt(VITE,0)"}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// The four arguments run from the widest level to the narrowest: country, region, province, town.
TEST_F(PickersTest, ThePlacesWindowIsPositionedOnThePlaceAskedFor)
{
    main->CaricaComuni(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("RM"), QStringLiteral("Roma"));
    Finestra* places = active();
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->windowTitle(), QStringLiteral("Paesi, Regioni, Province e Comuni"));
    EXPECT_EQ(places->Label1->text(), QStringLiteral("Paesi, Regioni, Province e Comuni"));
    // The order matters as well as the values, with each level set after the one that contains it.
    EXPECT_EQ(calls(), (QStringList{"frmComuni.Paese(I)", "frmComuni.Regione(LA)", "frmComuni.Provincia(RM)",
                                    "frmComuni.Comune(Roma)"}));
    calls().clear();
    main->CaricaComuni(QStringLiteral("I"), QStringLiteral("TO"), QString(), QString());
    EXPECT_EQ(active(), places);
    // Province and town are empty this time, yet all four levels are still passed on, in the
    // window that was already open.
    EXPECT_EQ(calls().size(), 4);
    // With no window named the pick has no receiver. Nothing is checked afterwards: the test only
    // needs the signal to pass without a crash.
    emit places->picks.ScegliComune(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("RM"),
                                    QStringLiteral("Roma"), QStringLiteral("00100"), nullptr);   // nobody takes it
}

// The typed text becomes the start of a LIKE pattern, where percent, underscore and opening
// bracket have a meaning of their own. Each is wrapped in brackets to stand for itself, and one
// percent sign is added at the end for whatever follows.
TEST_F(PickersTest, ThePlaceSearchTakesTheTypedTextLiterally)
{
    const long before = count(QStringLiteral("COMUNE"));
    // The first two names form a pair: 50% typed without its bracket would match 5000 Lire too.
    execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, NOME) VALUES ('I', '50% Sconto')"));
    execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, NOME) VALUES ('I', '5000 Lire')"));
    execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, NOME) VALUES ('I', 'O\"Neill_[a]')"));
    // The doubled quote is SQL spelling; the stored name is L'Aquila.
    execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, NOME) VALUES ('I', 'L''Aquila')"));
    struct Case {
        const char* typed;
        const char* bound;   // the pattern the list is given; none when nothing is found
    };
    // "50%" becomes 50[%]%, which fits 50% Sconto alone. "5_" finds nothing, though as a wildcard
    // it would fit both names beginning with 50. A lone percent sign would list every town if it
    // kept its meaning, but no name begins with that character.
    const Case cases[] = {
        {"50%", "50[%]%"},
        {"5_", nullptr},
        {"O\"Neill_[", "O\"Neill[_][[]%"},
        {"l'a", "l'a%"},
        {"%", nullptr},
        {"[", nullptr},
        {"'; DROP TABLE COMUNE; --", nullptr},
        {"\" OR \"\"=\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        calls().clear();
        // The answers are queued before the search starts, because the call does not return until
        // its dialogs are closed. A search with a result needs an answer for the list window, one
        // without needs it for the message box.
        ui.answerInput(QString::fromUtf8(c.typed));
        if (c.bound)
            ui.answerModal();
        else
            ui.answerMessage(ui::vbOK);
        main->TrovaComune(QStringLiteral("comune"));
        if (c.bound) {
            // Stops here when the number is wrong, since first() and last() would otherwise read
            // an empty list or hide an extra call between them.
            ASSERT_EQ(calls().size(), 2);
            EXPECT_EQ(calls().first(), QStringLiteral("frmTrovaComuni.Luogo(comune)"));
            EXPECT_EQ(calls().last(), QStringLiteral("frmTrovaComuni.caricaQuery(SELECT ID_PAESE, ID_REGIONE, "
                                                     "ID_PROVINCIA, NOME FROM COMUNE WHERE NOME LIKE ? ORDER BY NOME|")
                                          + QString::fromUtf8(c.bound) + QLatin1Char(')'));
        } else {
            EXPECT_EQ(messages().last(), QStringLiteral("Nessun luogo trovato che inizi per la stringa indicata."));
            EXPECT_EQ(ui.shown().last().title, QStringLiteral("Cerca comune"));
        }
    }
    // The four rows added above are the only difference: the typed DROP TABLE was searched for as
    // text and not executed.
    EXPECT_EQ(count(QStringLiteral("COMUNE")), before + 4);
    // The input box spells Comune with a capital, whereas the message box above repeats the word
    // as it was passed to TrovaComune.
    EXPECT_EQ(ui.shown().first().title, QStringLiteral("Cerca Comune"));
}

// The handlers look at the selected contact of the active window and decide by its kind, not by
// the look of the address.
TEST_F(PickersTest, TheContactsPopupMailsAnAddressAndOpensAWebPage)
{
    Finestra* contacts = open(QStringLiteral("frmRubrAnag"));
    widgets::FlexGrid* grid = contacts->fxg();
    // Overwrites the same grid row each time: column 3 holds the address or number, column 4 its
    // kind.
    auto row = [&](const char* value, const char* kind) {
        grid->setTextMatrix(1, 3, QString::fromLatin1(value));
        grid->setTextMatrix(1, 4, QString::fromLatin1(kind));
    };
    row("info@ditta.it", "E-Mail");
    main->menuClick(QStringLiteral("mnuPopRubricaMail"));
    row("www.ditta.it", "Web");
    main->menuClick(QStringLiteral("mnuPopRubricaWeb"));
    main->menuClick(QStringLiteral("mnuPopRubricaWeb"));
    // Queued for the next click: the row still holds a web address, so the mail command shows its
    // message and opens nothing.
    ui.answerMessage(ui::vbOK);
    main->menuClick(QStringLiteral("mnuPopRubricaMail"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Selezionare un indirizzo E-Mail.")});
    row("0612345", "Telefono");
    main->menuClick(QStringLiteral("mnuPopRubricaWeb"));
    // One mail, the web page twice and the page for the telephone row make four. The refused mail
    // command adds none, which is why the telephone row is found at index 3.
    ASSERT_EQ(ui.opened().size(), 4);
    EXPECT_EQ(ui.opened().at(0).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(ui.opened().at(1).toString(), QStringLiteral("http://www.ditta.it"));
    // A row that is not a web address still opens something: an empty page, with no message.
    EXPECT_EQ(ui.opened().at(3).toString(), QStringLiteral("about:blank"));
}

// The menu name carries both the action and the level, and the handler hands them to the window as
// arguments, such as Regione and mod.
TEST_F(PickersTest, ThePlacesPopupOpensTheEditorOnlyWhenTheWindowAllowsIt)
{
    Finestra* places = open(QStringLiteral("frmComuni"));
    main->menuClick(QStringLiteral("mnuPopComuniModificaRegione"));
    // From here on the window answers its check with a refusal, so the province gets the
    // CtrlDatiIns call but no ApriModComuni after it. Deleting does not go through that check:
    // Elimina is called straight away.
    places->refuses = true;
    main->menuClick(QStringLiteral("mnuPopComuniModificaProvincia"));
    main->menuClick(QStringLiteral("mnuPopComuniEliminaComune"));
    EXPECT_EQ(calls(), (QStringList{"frmComuni.CtrlDatiIns(Regione,mod)", "frmComuni.ApriModComuni(Regione,mod)",
                                    "frmComuni.CtrlDatiIns(Provincia,mod)", "frmComuni.Elimina(Comune)"}));
}

TEST_F(PickersTest, FileChiudiClosesTheActiveWindowAsItsCloseBoxDoes)
{
    // The trailing underscore is needed because register is a reserved word in C++.
    Finestra* register_ = open(QStringLiteral("frmGrigliaDoc"));
    QPointer<Finestra> editor = open(QStringLiteral("frmModArt"));
    main->menuClick(QStringLiteral("mnuFileChiudi"));   // closed, not cancelled: its edits are not dropped unasked
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char(' ')).toStdString();
    // Either outcome counts as closed: the window may already be deleted, or hidden while its
    // deletion is still pending.
    EXPECT_TRUE(editor.isNull() || editor->parentWidget()->isHidden());
    EXPECT_EQ(active(), register_);

    // A bare QWidget has none of the methods of the recording windows, so the command must manage
    // with what every widget offers. It is listed in Forms and given a frame by hand, as no opener
    // does it here.
    auto* plain = new QWidget;
    plain->setObjectName(QStringLiteral("frmNumerazione"));
    plain->setWindowTitle(QStringLiteral("Numerazione"));
    Forms::add(plain);
    QMdiSubWindow* frame = main->mdiArea->addSubWindow(plain);
    frame->show();
    main->mdiArea->setActiveSubWindow(frame);
    main->menuClick(QStringLiteral("mnuFileChiudi"));   // no Annulla: closed
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(active(), register_);
}

} // namespace

namespace {

// The program's own list windows, as the openers open them.
class RealListsTest : public hub::HubTest {};

// The size is given in twips and converted with the same function on both sides, so the check does
// not depend on the screen's resolution.
TEST_F(RealListsTest, AListOpensWithItsOwnSizeAndIsReusedWithItsNewRows)
{
    main->CaricaArt(QStringLiteral("S"));
    QWidget* list = main->ActiveForm();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmArticoli"));
    EXPECT_EQ(list->size(), QSize(widgets::twips(3930), widgets::twips(5370)));
    main->CaricaArt(QString());
    EXPECT_EQ(main->ActiveForm(), list);
    // The window is the same but its query is now the one for the empty category, no longer the
    // one for S.
    EXPECT_EQ(dynamic_cast<FinestraElenco*>(list)->SqlString(), MDIForm1::sqlArticoli(QString()).sql);
}

} // namespace

namespace {

// Opening the lists in turn shows that neither replaces the other: each later call brings back the
// window of its own kind.
TEST_F(RealListsTest, TheUsersAndVatRatesListsOpenOnceWithTheirTitles)
{
    main->CaricaUtenti();
    auto* users = dynamic_cast<FinestraElenco*>(main->ActiveForm());
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->objectName(), QStringLiteral("frmUtenti"));
    EXPECT_EQ(users->windowTitle(), QStringLiteral("Protezione del programma"));
    EXPECT_EQ(users->Label1->text(), QStringLiteral("Utenti"));
    EXPECT_FALSE(users->SqlString().contains(QStringLiteral("*")));   // never the password hashes

    main->CaricaIVA();
    auto* rates = dynamic_cast<FinestraElenco*>(main->ActiveForm());
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->Label1->text(), QStringLiteral("Aliquote IVA"));
    main->CaricaUtenti();
    EXPECT_EQ(main->ActiveForm(), users);
    main->CaricaIVA();
    EXPECT_EQ(main->ActiveForm(), rates);
    // The heading differs between the two ways in: Aliquote IVA when the window is first opened,
    // Aliquote when it is brought back. Both texts are fixed by this test.
    EXPECT_EQ(rates->Label1->text(), QStringLiteral("Aliquote"));
    EXPECT_EQ(rates->SqlString(), QStringLiteral("SELECT* FROM ALIQUOTE_IVA ORDER BY IVA"));
}

// The accounts list opens on this year's accounts with its year box saying
// so, also after another year was chosen in it.
TEST_F(RealListsTest, TheAccountsListOpensOnTheCurrentYear)
{
    const long year = vb::Year(vb::Today());
    // The suffix in 2001L is needed: both pairs must have the same type for the list to be
    // deduced, and year is a long.
    for (const auto& [code, anno] : {std::pair{QStringLiteral("NOW"), year}, std::pair{QStringLiteral("OLD"), 2001L}}) {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                           "VALUES (?, ?, 'Conto', '/')"),
            {vb::Variant(code), vb::Variant(anno)});
        testwrites::executeBound(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (?, ?)"),
                                 {vb::Variant(anno), vb::Variant(code)});
    }
    // Reads the account codes from the first column, starting at row 1 because row 0 holds the
    // headings.
    const auto codes = [](frmConti* list) {
        QStringList shown;
        for (int row = 1; row < list->fxg()->rows(); ++row)
            shown << list->fxg()->textMatrix(row, 0);
        return shown;
    };
    main->CaricaConti();
    auto* accounts = dynamic_cast<frmConti*>(main->ActiveForm());
    ASSERT_NE(accounts, nullptr);
    // Only the presence of NOW is asked for, so other accounts of the current year would do no
    // harm.
    EXPECT_TRUE(codes(accounts).contains(QStringLiteral("NOW")));
    EXPECT_FALSE(codes(accounts).contains(QStringLiteral("OLD")));
    EXPECT_EQ(accounts->cbAnno->currentText(), QString::number(year));

    // The year must be among the entries of the box: findText gives -1 for a missing one, and that
    // would clear the selection. Changing the index reloads the rows, leaving OLD alone in the
    // list.
    accounts->cbAnno->setCurrentIndex(accounts->cbAnno->findText(QStringLiteral("2001")));
    EXPECT_EQ(codes(accounts), QStringList{QStringLiteral("OLD")});
    main->CaricaConti();
    EXPECT_EQ(main->ActiveForm(), accounts);
    // Opening the list again returns both the box and the rows to the current year. If only one of
    // them went back, the box would name a year whose accounts are not shown.
    EXPECT_EQ(accounts->cbAnno->currentText(), QString::number(year));
    EXPECT_FALSE(codes(accounts).contains(QStringLiteral("OLD")));
}

} // namespace
