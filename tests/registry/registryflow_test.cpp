// The registry in the running main window: a client created with two
// addresses and a contact from the registry list, found again, picked into a
// document window and reopened on its contact from the contacts book.

#include "registrysandbox.h"

#include "core/documentwindow.h"
#include "core/mainwindowapi.h"
#include "core/pickprotocol.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/menus.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/listview.h"
#include "register/FinestraListaDoc.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/frmRecapiti.h"
#include "registry/frmRubrAnag.h"
#include "startup/firstrunpages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

// A document window in "ins" mode, the party picked into it recorded.
class DocumentStandIn : public QWidget, public PickTaker, public DocumentWindow {
public:
    // The mark gives this plain widget the kind of a document window, which is how it can be
    // recognised among the open windows.
    DocumentStandIn() { windowkinds::mark(this, WindowKind::FrmDocumento); }
    bool soloVisione() const override { return false; }
    bool bloccato() const override { return false; }
    // Picks are only recorded. Both fields stay 0 until one arrives, and the tests then compare
    // them with ids from the database.
    void InserisciAnag(long anaId) override { picked = anaId; }
    void InserisciIndirizzo(long recId) override { address = recId; }
    long picked = 0;
    long address = 0;
};

class RegistryFlow : public RegistrySandbox {
protected:
    void SetUp() override
    {
        RegistrySandbox::SetUp();
        Forms::remove(&mainWindow);   // the real one loads now
        // Set before Load so that the main window finds these pages when it starts. Only the
        // address of the member is handed over, so TearDown takes it back before the fixture is
        // destroyed.
        startup::setFirstRunWindows(&pages_);
        main_ = &MDIForm1::Load();
        main_->show();
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave an editor open with unsaved input. Clearing
        // its three change flags lets the main window unload with that editor counted as
        // unchanged.
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup::setFirstRunWindows(nullptr);
        Forms::add(&mainWindow);
        RegistrySandbox::TearDown();
    }

    // Gives null when the active child is of another class as well as when there is none, so
    // callers check the result before using it.
    template <class Window>
    Window* active() const { return qobject_cast<Window*>(Forms::activeChild()); }

    // Enters an address through the editor as a user would. It hides the sandbox's addAddress,
    // which writes straight to the database; tests that want that one must name RegistrySandbox.
    void addAddress(frmModAnag& e, int kindItem, const QString& street)
    {
        const auto* grid = e.fxgRec;
        // The loop runs upwards and does not stop at a match, so the topmost row with an R in its
        // code ends up current: with addresses in rows 1 and 5 it selects 5, then 1. Row 0 is the
        // heading. With no address yet the current row stays as it was.
        for (int row = grid->rows() - 1; row >= 1; --row)
            if (grid->textMatrix(row, 1).contains(QLatin1Char('R')))
                e.fxgRec->setRow(row);
        e.fxgRec->setFocus();
        e.Inserisci();
        // The kind and the street must be in place before OkRec, which takes over what the form
        // holds at that moment.
        e.lstTipoRec->item(kindItem)->setCheckState(Qt::Checked);
        e.txtIndirizzo->setText(street);
        e.OkRec();
    }

    FirstRunPages pages_;
    // Not owned: the window belongs to MDIForm1 and goes away with Unload.
    MDIForm1* main_ = nullptr;
};

TEST_F(RegistryFlow, ClientCreatedFoundPickedAndReopenedFromTheContactsBook)
{
    // Opened first so that it lies under the registry list when the party is picked. The MDI area
    // takes ownership of the widget, so the test does not delete it.
    auto* document = new DocumentStandIn;
    main_->findChild<QMdiArea*>()->addSubWindow(document)->show();

    // Anagrafica > Clienti, then Nuovo.
    core::mainWindow().CaricaAnag(nullptr, QString());
    frmAnagrafica* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    list->Toolbar(QStringLiteral("Nuovo"));
    frmModAnag* editor = active<frmModAnag>();
    ASSERT_NE(editor, nullptr);
    // The first category is already ticked on a new entry, which is what makes it a client without
    // a further click.
    EXPECT_TRUE(editor->cckCategoria[0]->isChecked());
    editor->txtRagione_sociale->setText(QStringLiteral("Zeta Łódź s.r.l."));
    editor->GeneraID();
    editor->VisLblRecapiti();
    // Inserisci has no argument; the page shown decides what it adds. After VisLblRecapiti it adds
    // an address, after VisLblRubrica a contact.
    addAddress(*editor, 0, QStringLiteral("Via Roma 1"));
    addAddress(*editor, 1, QStringLiteral("Via Magazzino 2"));
    editor->VisLblRubrica();
    editor->fxgRec->setFocus();
    editor->Inserisci();
    editor->cbTipo->setCurrentText(QStringLiteral("E-Mail"));
    editor->txtNumero->setText(QStringLiteral("ordini@zeta.pl"));
    editor->OkRubr();
    editor->Salva();

    // Checked before the database so that a refused save is reported with its own message and not
    // just as rows that differ.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    // The party created here is the only one, so no condition is needed. With no row or several,
    // the text would not convert and id would be 0.
    const long id = rows(QStringLiteral("SELECT ANA_ID FROM ANAGRAFICA")).toLong();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RECAPITI WHERE ANA_ID=%1").arg(id)), QStringLiteral("2"));
    // The contact was entered on the contacts page and not under either address, so it is stored
    // with REC_ID 0, as the party's own.
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMERO, REC_ID FROM RUBRICA WHERE ANA_ID=%1").arg(id)), QStringLiteral("ordini@zeta.pl|0"));

    // The list shows it selected; found again as the user types.
    EXPECT_EQ(list->cella(1), QStringLiteral("Zeta Łódź s.r.l."));
    // Setting the text filters the list at once, with no key or wait in between, and "zeta" finds
    // "Zeta" regardless of case.
    list->txtFind->setText(QStringLiteral("zeta"));
    EXPECT_EQ(list->cella(1), QStringLiteral("Zeta Łódź s.r.l."));

    // Enter on the grid picks it into the document underneath.
    emit list->fxg()->keyPress(13);
    // The list was opened with nullptr and not with the document, so the pick has to find its
    // target among the open windows.
    EXPECT_EQ(document->picked, id);

    // The contacts book on that client opens the editor on its contact.
    core::mainWindow().CaricaRubr(id);
    auto* book = active<frmRubrAnag>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->cmbAnag->currentText(), rows(QStringLiteral("SELECT ALIAS FROM ANAGRAFICA")));
    // Row 0 is the heading, so row 1 is the first contact. Modifica acts on the current row and
    // must open the editor on that very contact, ready to be changed.
    book->fxg->setRow(1);
    book->Modifica();
    frmModAnag* reopened = active<frmModAnag>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->IDanag(), id);
    EXPECT_EQ(reopened->OperazioneRubr, QStringLiteral("mod"));
    EXPECT_EQ(reopened->txtNumero->text(), QStringLiteral("ordini@zeta.pl"));
}

TEST_F(RegistryFlow, ClosingTheListClosesItsEntryEditorAndClearsTheCategoryMark)
{
    core::mainWindow().CaricaAnag(nullptr, QStringLiteral("F_"));
    // Both windows may be deleted by the close below. A QPointer turns null when that happens,
    // where a plain pointer would dangle in the checks that follow.
    QPointer<frmAnagrafica> list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    QAction* suppliers = core::mainWindow().menuItem(QStringLiteral("mnuAnagraficaCategorieFornitori"));
    ASSERT_NE(suppliers, nullptr);
    EXPECT_TRUE(suppliers->isChecked());
    list->Toolbar(QStringLiteral("Nuovo"));
    QPointer<frmModAnag> editor = active<frmModAnag>();
    ASSERT_NE(editor, nullptr);

    ASSERT_NE(list->parentWidget(), nullptr);
    // The parent is the MDI frame around the list; closing it is what a user does with the
    // window's own button.
    list->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome will do: the window is deleted, or it still exists but has left Forms.
    EXPECT_TRUE(list.isNull() || !Forms::loaded().contains(list.data()));
    EXPECT_TRUE(editor.isNull() || !Forms::loaded().contains(editor.data()));
    EXPECT_EQ(Forms::withTag(QStringLiteral("fModAnag")), nullptr);
    // The other five entries are checked as well as the suppliers' one, so the mark must not
    // simply have moved to another category.
    for (const char* name : {"mnuAnagraficaCategorieTutte", "mnuAnagraficaCategorieClienti",
                             "mnuAnagraficaCategorieFornitori", "mnuAnagraficaCategorieVettori",
                             "mnuAnagraficaCategoriePersonale", "mnuAnagraficaCategorieAltro"})
        EXPECT_FALSE(core::mainWindow().menuItem(QString::fromLatin1(name))->isChecked()) << name;
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Enter and a double click on the payment-terms code both open the list of
// payment terms, from which the editor takes its choice.
TEST_F(RegistryFlow, ThePaymentTermsCodeOpensTheirListByEnterOrDoubleClick)
{
    for (const char* way : {"Enter", "double click"}) {
        SCOPED_TRACE(way);
        core::mainWindow().CaricaAnag(nullptr, QString());
        active<frmAnagrafica>()->Toolbar(QStringLiteral("Nuovo"));
        frmModAnag* editor = active<frmModAnag>();
        ASSERT_NE(editor, nullptr);
        editor->txtModPag_ID->setFocus();
        if (QLatin1String(way) == QLatin1String("Enter"))
            QTest::keyClick(editor->txtModPag_ID, Qt::Key_Return);
        else
            QTest::mouseDClick(editor->txtModPag_ID, Qt::LeftButton);
        // The list of terms must have become the active child in place of the editor. It is
        // recognised by its object name.
        QWidget* terms = Forms::activeChild();
        ASSERT_NE(terms, nullptr);
        EXPECT_EQ(terms->objectName(), QStringLiteral("frmModalPag"));
        // Each way has to start with the main window alone, so the list, the editor and the terms
        // are closed through their frames. A window without an MDI frame is passed over.
        for (QWidget* window : Forms::loaded())
            if (window != main_)
                if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
}

TEST_F(RegistryFlow, AnotherAddressOfThePartyPickedIntoTheDocument)
{
    auto* document = new DocumentStandIn;
    main_->findChild<QMdiArea*>()->addSubWindow(document)->show();
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    RegistrySandbox::addAddress(ana, 2, QStringLiteral("Via Roma"));
    const long second = RegistrySandbox::addAddress(ana, 3, QStringLiteral("Via Po"));

    // The answer is prepared beforehand because the picker is modal: CaricaRecapiti returns only
    // after it has closed, too late to act on it.
    ui.answerModal([](QWidget& picker) {
        auto& addresses = static_cast<frmRecapiti&>(picker);
        // Items count from 1, so item 2 is the second address, Via Po, whose id the document must
        // receive.
        addresses.lswRecapiti->setSelectedItem(&addresses.lswRecapiti->item(2));
        addresses.InserisciIndirizzo();
    });
    core::mainWindow().CaricaRecapiti(document, ana);

    EXPECT_EQ(document->address, second);
}

// A right click on an address or a product of the party's editor opens its
// popup with the title and the closing "Annulla" the popup alone shows, there
// to be chosen while it is open, and gone from the menu bar's submenu again
// once it closes.
TEST_F(RegistryFlow, TheEditorsPopupsShowTheirTitleAndAnnullaWhileOpen)
{
    const long ana = addParty(QStringLiteral("ACME1"), QStringLiteral("Acme"));
    RegistrySandbox::addAddress(ana, 2, QStringLiteral("Via Roma"));
    execute(QStringLiteral("INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (1, 'Viteria')"));
    execute(QStringLiteral("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (%1, 1)").arg(ana));
    core::mainWindow().CaricaAnag(nullptr, QString());
    frmAnagrafica* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    // Narrows the list to Acme so that Modifica opens the editor on this party, with its stored
    // address and product.
    list->txtFind->setText(QStringLiteral("Acme"));
    list->Toolbar(QStringLiteral("Modifica"));
    frmModAnag* editor = active<frmModAnag>();
    ASSERT_NE(editor, nullptr);

    struct Case {
        QLabel* page;
        widgets::FlexGrid* grid;
        const char* title;
        const char* annulla;
    };
    for (const Case& c : {Case{editor->lblRecapiti, editor->fxgRec, "mnuAnagraficaRecapitoRecapito", "mnuAnagraficaRecapitoAnnullaPop"},
                          Case{editor->lblProdotti, editor->fxgProd, "mnuAnagraficaProdottiProdotti", "mnuAnagraficaProdottiAnnullaPop"}}) {
        SCOPED_TRACE(c.title);
        // The page has to be shown first, since its grid can only be clicked while visible. Row 0
        // is the heading, hence the check for more than one row before row 1 is clicked.
        QTest::mouseClick(c.page, Qt::LeftButton);
        QTableView* view = c.grid->view();
        ASSERT_GT(view->model()->rowCount(), 1);
        // An item view receives its mouse events on the viewport, and visualRect gives positions
        // in that same widget. The click returns while the popup is still open, so it can be
        // inspected right after.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        QAction* title = main_->menus().item(QString::fromLatin1(c.title));
        QAction* annulla = main_->menus().item(QString::fromLatin1(c.annulla));
        ASSERT_TRUE(title && annulla);
        EXPECT_TRUE(popup->actions().contains(annulla));
        EXPECT_TRUE(title->isVisible());
        EXPECT_TRUE(annulla->isVisible());
        // Visible alone is only a flag on the action; a non-empty rectangle shows that the popup
        // really gave the entry room.
        EXPECT_FALSE(popup->actionGeometry(annulla).isEmpty());
        popup->close();
        EXPECT_FALSE(title->isVisible());
        EXPECT_FALSE(annulla->isVisible());
    }
}

// The documents of a party in a list window of their own, beside the
// registry list, found by the code the documents copied, trashed ones left
// out: a code holding quotes and " ORDER BY" lists exactly its own party's
// documents, not those of a party whose code it starts with, and the line
// picked gives its document.
TEST_F(RegistryFlow, ThePartysDocumentsOpenInAListWindowOfTheirOwn)
{
    // The first code begins with the whole of the second, so a search by prefix, or one cut off at
    // " ORDER BY", would mix up the two parties' documents.
    addParty(QStringLiteral("A\"1' ORDER BY x"), QStringLiteral("Alfa \"d'%_[;"));
    addParty(QStringLiteral("A\"1'"), QStringLiteral("Beta"));
    // Documents 1 and 2 belong to Alfa, but 2 has ELIMINATO at -1 and is trashed; 3 belongs to
    // Beta. The doubled quotes stand for one quote each inside the SQL text.
    for (const char* values : {"1, 7, '2011-03-05', 'A\"1'' ORDER BY x', 0", "2, 8, '2011-03-06', 'A\"1'' ORDER BY x', -1",
                               "3, 9, '2011-03-04', 'A\"1''', 0"})
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, FATT_NUM, DATA_FATT, ALIAS, ELIMINATO, TIPO, CONTO_ID) "
                               "VALUES (%1, 'F', '001')").arg(QString::fromUtf8(values)));
    core::mainWindow().CaricaAnag(nullptr, QString());
    frmAnagrafica* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    list->txtFind->setText(QStringLiteral("Alfa"));
    ASSERT_EQ(list->cella(0), QStringLiteral("A\"1' ORDER BY x"));

    list->VisDocColl();
    auto* documents = active<FinestraListaDoc>();
    ASSERT_NE(documents, nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(documents->objectName(), QStringLiteral("frmListaDoc"));
    EXPECT_EQ(documents->Label3->text(), QStringLiteral("Lista documenti collegati a \r\nAlfa \"d'%_[;"));
    // Only document 1 qualifies. The check stops the test on any other count, as the lines below
    // use the first item.
    ASSERT_EQ(documents->List1->count(), 1);
    EXPECT_EQ(documents->List1->item(0)->text(), QStringLiteral("Fattura n° 7 conto 001 del 05/03/2011"));
    documents->List1->setCurrentRow(0);
    QTest::keyClick(documents->List1, Qt::Key_Return);
    // The field receives the document's id, 1, and not the number 7 shown in the line, so the line
    // must keep its id beside its text.
    EXPECT_EQ(documents->txtIDdoc->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
