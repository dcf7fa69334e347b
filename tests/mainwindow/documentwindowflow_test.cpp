// The document window in the running main window: a credit note linked to
// an invoice from its own window through the pick list of documents, with
// its refund instalment, its status panel, its list of linked documents and
// its link dates following its saves, then unlinked; and the lines' popup menu and the toolbar set by
// the window for a new, a saved and a locked document.

#include "hubsandbox.h"
#include "savecommands.h"

#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "register/FinestraListaDoc.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/toolbar.h"
#include "support/documentlines.h"
#include "support/pickerkeys.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

class DocumentWindowFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // A document window opened by the main window; id 0 a new document.
    FrmDocumento& open(const QString& tipo, long id = 0)
    {
        main->ApriDoc(tipo, QStringLiteral("001"), 2011, id);
        auto* window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static void addLine(FrmDocumento& w, const QString& description, double importo)
    {
        testlines::append(w, description, importo, 22);
        testlines::handBack(w);
    }

    static void setDate(FrmDocumento& w, int day)
    {
        w.DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, day)));
    }

    // A new document of one line, saved with its number.
    FrmDocumento& saved(const QString& tipo, int day, double importo)
    {
        FrmDocumento& w = open(tipo);
        setDate(w, day);
        addLine(w, QStringLiteral("Riga"), importo);
        w.Salva();
        EXPECT_GE(w.IDdoc(), 1);
        return w;
    }

    // The user picks, in the pick list of documents, the line that starts
    // with line, and confirms it with Enter.
    void pickInList(const QString& line)
    {
        ui.answerModal([line](QWidget& list) {
            auto* lines = list.findChild<QListWidget*>(QStringLiteral("List1"));
            const QList<QListWidgetItem*> found = lines->findItems(line, Qt::MatchStartsWith);
            ASSERT_EQ(found.size(), 1) << line.toStdString();
            lines->setCurrentItem(found.first());
            QTest::keyClick(lines, Qt::Key_Return);
        });
    }

    static QString linkedPanel(FrmDocumento& w)
    {
        const widgets::Panel& panel = w.StatusBar1->panel(QStringLiteral("D"));
        return panel.visible() ? panel.text() : QString();
    }
};

TEST_F(DocumentWindowFlow, ACreditNoteIsLinkedToItsInvoiceFromItsWindowAndUnlinked)
{
    FrmDocumento& invoice = saved(QStringLiteral("F"), 10, 500);
    FrmDocumento& note = saved(QStringLiteral("N"), 11, 100);
    const long invoiceId = invoice.IDdoc();
    const long noteId = note.IDdoc();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    EXPECT_TRUE(linkedPanel(note).isEmpty());

    pickInList(QStringLiteral("Fattura n° 1 conto 001 del 10/03/2011"));
    ui.answerMessage(ui::vbOK);
    main->menuItem(QStringLiteral("mnuDocumentoCollega"))->trigger();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Documenti collegati.")});
    EXPECT_EQ(ui.shown().front().title, QStringLiteral("Lista documenti collegati"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_ID1, DOC_TIPO1, DOC_DATA1, DOC_ID2, DOC_TIPO2, DOC_DATA2 FROM DOCTODOC")),
              QStringList{QStringLiteral("%1|N|11/03/2011|%2|F|10/03/2011").arg(noteId).arg(invoiceId)});
    const QString refund = QStringLiteral("SELECT FATT_ID, MOV_CASSA, TIPO_DESCR, IMPORTO_SCAD, typeof(IMPORTO_SCAD), "
                                          "NC_ID, BLOCCATO FROM PAGAMENTI WHERE NC_ID IS NOT NULL");
    EXPECT_EQ(programRows(refund),
              QStringList{QStringLiteral("%1|E|Rimborso|-122|real|%2|Vero").arg(invoiceId).arg(noteId)});
    // Both windows show the link, the invoice's one behind the note's too.
    EXPECT_EQ(linkedPanel(note), QStringLiteral("Esitono documenti collegati"));
    EXPECT_EQ(linkedPanel(invoice), QStringLiteral("Esitono documenti collegati"));
    EXPECT_EQ(main->ActiveForm(), &note);
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuDocumentoDocumentiCollegati"))->isEnabled());

    // The linked documents in a list window of their own, which stays open
    // while the invoice chosen in it comes forward.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(note.parentWidget()));
    main->menuItem(QStringLiteral("mnuDocumentoDocumentiCollegati"))->trigger();
    auto* list = dynamic_cast<FinestraListaDoc*>(main->ActiveForm());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmListaDoc"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Lista documenti collegati"));
    EXPECT_EQ(list->Label3->text(),
              QStringLiteral("Lista documenti collegati a \r\nNota di credito n° 1 conto 001 del 11/03/2011"));
    ASSERT_EQ(list->List1->count(), 1);
    EXPECT_EQ(list->List1->item(0)->text(), QStringLiteral("Fattura n° 1 conto 001 del 10/03/2011"));
    list->List1->setCurrentRow(0);
    QTest::keyClick(list->List1, Qt::Key_Return);
    EXPECT_EQ(main->ActiveForm(), &invoice);
    EXPECT_TRUE(Forms::loaded().contains(list));

    // A later date and a second line: the link takes the note's new date,
    // the refund its new total, once the user agrees.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(note.parentWidget()));
    setDate(note, 14);
    addLine(note, QStringLiteral("Reso"), 50);
    ui.answerMessage(ui::vbYes);
    note.Salva();
    EXPECT_EQ(ui.shown().back().text,
              QStringLiteral("Esistono delle scadenze riferite alla nota di credito modificata. Modificare l'importo "
                             "del rimborso?"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DOC_DATA1, DOC_DATA2 FROM DOCTODOC")),
              QStringList{QStringLiteral("14/03/2011|10/03/2011")});
    EXPECT_EQ(programRows(refund),
              QStringList{QStringLiteral("%1|E|Rimborso|-183|real|%2|Vero").arg(invoiceId).arg(noteId)});
    EXPECT_EQ(linkedPanel(note), QStringLiteral("Esitono documenti collegati"));

    pickInList(QStringLiteral("Fattura n° 1 conto 001 del 10/03/2011"));
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    main->menuItem(QStringLiteral("mnuDocumentoScollega"))->trigger();
    EXPECT_EQ(messages().mid(messages().size() - 2),
              (QStringList{QStringLiteral("Esistono delle scadenze riferite alla nota di credito da scollegare. Il "
                                          "rimborso verrà eliminato. Continuare?"),
                           QStringLiteral("Documenti scollegati.")}));
    EXPECT_TRUE(programRows(QStringLiteral("SELECT * FROM DOCTODOC")).isEmpty());
    EXPECT_TRUE(programRows(refund).isEmpty());
    EXPECT_TRUE(linkedPanel(note).isEmpty());
    EXPECT_TRUE(linkedPanel(invoice).isEmpty());
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuDocumentoDocumentiCollegati"))->isEnabled());
}

// A link removed reaches every window that holds either document: the list
// of the note's linked documents drops the invoice, while the invoice's
// window keeps what the user typed and shows only its panels again.
TEST_F(DocumentWindowFlow, AnUnlinkReachesTheListOfLinkedDocumentsAndKeepsTheEditsOfTheOtherWindow)
{
    FrmDocumento& invoice = saved(QStringLiteral("F"), 10, 500);
    FrmDocumento& note = saved(QStringLiteral("N"), 11, 100);
    pickInList(QStringLiteral("Fattura n° 1 conto 001 del 10/03/2011"));
    ui.answerMessage(ui::vbOK);
    main->menuItem(QStringLiteral("mnuDocumentoCollega"))->trigger();
    ASSERT_EQ(linkedPanel(invoice), QStringLiteral("Esitono documenti collegati"));

    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(invoice.parentWidget()));
    invoice.TxtRiferimento->setFocus();
    QTest::keyClicks(invoice.TxtRiferimento, QStringLiteral("Ordine 7"));
    ASSERT_TRUE(invoice.Modificato());
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(note.parentWidget()));
    main->menuItem(QStringLiteral("mnuDocumentoDocumentiCollegati"))->trigger();
    QPointer<FinestraListaDoc> list = dynamic_cast<FinestraListaDoc*>(main->ActiveForm());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->List1->count(), 1);

    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(note.parentWidget()));
    pickInList(QStringLiteral("Fattura n° 1 conto 001 del 10/03/2011"));
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    main->menuItem(QStringLiteral("mnuDocumentoScollega"))->trigger();
    ASSERT_EQ(messages().last(), QStringLiteral("Documenti scollegati."));

    ASSERT_TRUE(list);
    EXPECT_EQ(list->List1->count(), 0) << list->List1->item(0)->text().toStdString();
    EXPECT_TRUE(linkedPanel(invoice).isEmpty());
    EXPECT_TRUE(invoice.Modificato()) << "what the user typed stays";
    EXPECT_EQ(invoice.TxtRiferimento->text(), QStringLiteral("Ordine 7"));
}

// A save writes into the documents linked to the saved one (their links take
// its date) and into those that carry a credit note's refund (its new
// total): their windows show them as stored, with the edits the user typed
// kept. The invoice's stored payment state, paid behind its window's back,
// is what its window shows once it is reached.
TEST_F(DocumentWindowFlow, ASaveReachesTheWindowsOfTheDocumentsItWritesInto)
{
    struct Case {
        const char* name;
        int day;     // the note's new date
        double line; // a line added to the note; 0: none
    };
    // The second note is dated after the first one's new date.
    const Case cases[] = {
        {"a new total goes into the refund", 11, 50},
        {"a new date goes into the link", 14, 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        FrmDocumento& invoice = saved(QStringLiteral("F"), 10, 500);
        FrmDocumento& note = saved(QStringLiteral("N"), 11, 100);
        pickInList(QStringLiteral("Fattura n° %1 conto 001 del 10/03/2011").arg(number));
        ui.answerMessage(ui::vbOK);
        main->menuItem(QStringLiteral("mnuDocumentoCollega"))->trigger();
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(invoice.parentWidget()));
        invoice.TxtRiferimento->setFocus();
        QTest::keyClicks(invoice.TxtRiferimento, QStringLiteral("Ordine 7"));
        // Paid in full behind the window's back: the window shows it once
        // it is reached.
        execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                               "MEZ_PAG) VALUES (%1, 'E', '2011-04-10', 610, 'Rata', -1, 'ND')")
                    .arg(invoice.IDdoc()));
        execute(QStringLiteral("UPDATE FATTURE SET STATO_PAG='S' WHERE FATT_ID=%1").arg(invoice.IDdoc()));
        ASSERT_EQ(invoice.StatusBar1->panel(QStringLiteral("F")).text(), QStringLiteral("Documento da saldare"));

        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(note.parentWidget()));
        setDate(note, c.day);
        if (c.line != 0)
            addLine(note, QStringLiteral("Reso"), c.line);
        ui.answerMessage(ui::vbYes); // the refund takes the note's total
        note.Salva();
        ASSERT_FALSE(note.Modificato());

        EXPECT_EQ(invoice.StatusBar1->panel(QStringLiteral("F")).text(), QStringLiteral("Documento saldato"));
        EXPECT_TRUE(invoice.Modificato()) << "what the user typed stays";
        EXPECT_EQ(invoice.TxtRiferimento->text(), QStringLiteral("Ordine 7"));
    }
}

struct MenuCase {
    const char* name;
    int level;
    bool saved;
    bool locked;
    bool popupNuovo, popupModifica, popupElimina;
    bool buttonNuovo, buttonModifica, buttonElimina;
};

class LinesMenu : public DocumentWindowFlow, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(LinesMenu, FollowsTheLockAndTheLevel)
{
    const MenuCase& c = GetParam();
    long id = 0;
    if (c.saved) {
        FrmDocumento& first = saved(QStringLiteral("F"), 10, 100);
        id = first.IDdoc();
        first.Annulla();
        execute(QStringLiteral("UPDATE FATTURE SET BLOCCATA=%1").arg(c.locked ? -1 : 0));
    }
    ModGlobali::LivelloUtente = c.level;
    FrmDocumento& w = open(QStringLiteral("F"), id);
    if (!c.saved)
        addLine(w, QStringLiteral("Riga"), 10);
    QApplication::setActiveWindow(main);
    w.dbgDoc->view()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.dbgDoc->view()->hasFocus());
    // The menus set again for the window, as when a line editor over it
    // closes: the line commands still follow the lines' focus.
    main->ImpostaMenuDopoChiusura(nullptr);

    const auto button = [this](const char* key) { return main->Toolbar1->button(QLatin1String(key)).enabled(); };
    EXPECT_EQ(button("Nuovo"), c.buttonNuovo);
    EXPECT_EQ(button("Modifica"), c.buttonModifica);
    EXPECT_EQ(button("Elimina"), c.buttonElimina);

    QWidget* cells = w.dbgDoc->view()->viewport();
    QTest::mouseClick(cells, Qt::RightButton, {}, cells->mapFrom(w.dbgDoc, w.dbgDoc->cellRect(1, 3).center()));
    QMenu* popup = main->menu(QStringLiteral("mnuPopDettaglio"));
    ASSERT_TRUE(popup->isVisible());
    const auto item = [this](const char* name) { return main->menuItem(QLatin1String(name))->isEnabled(); };
    EXPECT_EQ(item("mnuPopDettaglioNuovo"), c.popupNuovo);
    EXPECT_EQ(item("mnuPopDettaglioModifica"), c.popupModifica);
    EXPECT_EQ(item("mnuPopDettaglioElimina"), c.popupElimina);
    popup->hide();
    EXPECT_TRUE(item("mnuPopDettaglioNuovo") && item("mnuPopDettaglioModifica") && item("mnuPopDettaglioElimina"));

    // Away from the lines only a new document stays at hand.
    w.TxtRiferimento->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(button("Nuovo"), c.level != 1);
    EXPECT_EQ(button("Modifica"), false);
    EXPECT_EQ(button("Elimina"), false);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LinesMenu,
    ::testing::Values(MenuCase{"New", 2, false, false, true, true, true, true, true, true},
                      MenuCase{"Saved", 2, true, false, true, true, true, true, true, true},
                      MenuCase{"Locked", 2, true, true, false, false, false, false, false, false},
                      MenuCase{"ViewOnlyUser", 1, true, false, false, true, false, false, true, false}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// A date half typed into the document's date when the user gives Salva from
// the main window, without leaving the picker: the typing ends first. A text
// that is no date is refused with the message and nothing is saved; a whole
// date is saved as typed.
struct TypedThenSaved {
    const char* name;
    const char* keys;
    const char* savedDate;   // nothing: the command did not run
};

void PrintTo(const TypedThenSaved& c, std::ostream* out)
{
    *out << c.name;
}

using savecommands::SaveCommand;
using savecommands::saveCommands;

class CommandWhileTyping : public DocumentWindowFlow,
                           public ::testing::WithParamInterface<std::tuple<TypedThenSaved, SaveCommand>> {};

TEST_P(CommandWhileTyping, EndsTheTypingBeforeItRuns)
{
    const auto& [c, command] = GetParam();
    FrmDocumento& w = open(QStringLiteral("F"));
    setDate(w, 10);
    addLine(w, QStringLiteral("Riga"), 100);
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    if (!c.savedDate)
        ui.answerMessage(ui::vbOK);
    typeIntoPicker(w.DTPdata_fatt, c.keys);
    command.give(*main);
    QApplication::processEvents();

    const QStringList dates = programRows(QStringLiteral("SELECT DATA_FATT FROM FATTURE"));
    QStringList told;
    for (const auto& record : ui.shown())
        told << record.text;
    if (c.savedDate) {
        EXPECT_EQ(dates, QStringList{QString::fromLatin1(c.savedDate)});
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    } else {
        EXPECT_TRUE(dates.isEmpty()) << dates.join(u'|').toStdString();
        EXPECT_EQ(told, QStringList{QStringLiteral("La data digitata non è valida: resta la data precedente.")});
        EXPECT_EQ(w.DTPdata_fatt->value().toDate(), vb::DateSerial(2011, 3, 10));
        EXPECT_EQ(QApplication::focusWidget(), w.DTPdata_fatt->edit()) << "the user is back in the date";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CommandWhileTyping,
    ::testing::Combine(::testing::Values(TypedThenSaved{"NoDate", "3102", nullptr},
                                         TypedThenSaved{"WholeDate", "05122011", "05/12/2011"}),
                       ::testing::ValuesIn(saveCommands)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
