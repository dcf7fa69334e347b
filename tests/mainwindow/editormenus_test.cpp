// The registry entry editor's commands in the main window's Anagrafica menu
// follow the page and sub-editor the editor shows: on the addresses page
// the new, edit and delete items of both Recapito and Rubrica, on the
// contacts page only Rubrica's, on the products page the product items,
// while an address or a contact is in its sub-editor only that one's Ok and
// Annulla, on the preferences page none. They still do after another window
// came in front and the editor came back.

#include "hubsandbox.h"

#include "core/query.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "startup/settingsload.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

class EditorMenus : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) "
                               "VALUES ('ACME1', 'Acme', 1, -1)"));
    }

    void TearDown() override
    {
        ModGlobali::LivelloUtente = 1;
        main->closeChildWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // The registry list's Modifica on ACME1: its entry editor, in front of
    // the list.
    QPointer<frmModAnag> openParty()
    {
        main->CaricaAnag(QString());
        list = dynamic_cast<frmAnagrafica*>(main->ActiveForm());
        if (!list)
            return nullptr;
        widgets::FlexGrid* grid = list->fxg();
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == QStringLiteral("ACME1"))
                grid->setRow(r);
        list->Modifica();
        return list->editorAnagrafica();
    }

    // "E" for each item of names enabled, "D" for each disabled.
    QString states(std::initializer_list<const char*> names) const
    {
        QString text;
        for (const char* name : names)
            text += main->menus().item(QString::fromLatin1(name))->isEnabled() ? QLatin1Char('E') : QLatin1Char('D');
        return text;
    }

    QPointer<frmAnagrafica> list;
};

// Recapito Nuovo, Modifica, Elimina, Ok, Annulla; Rubrica the same;
// Prodotti Nuovo, Elimina.
#define ITEMS                                                                                                     \
    {"mnuAnagraficaRecapitoNuovo", "mnuAnagraficaRecapitoModifica", "mnuAnagraficaRecapitoElimina",              \
     "mnuAnagraficaRecapitoOk",    "mnuAnagraficaRecapitoAnnulla",  "mnuAnagraficaRubricaNuovo",                 \
     "mnuAnagraficaRubricaModifica", "mnuAnagraficaRubricaElimina", "mnuAnagraficaRubricaOk",                    \
     "mnuAnagraficaRubricaAnnulla",  "mnuAnagraficaProdottiNuovo",  "mnuAnagraficaProdottiElimina"}

struct PageCase {
    const char* name;
    std::function<void(frmModAnag&)> show;
    const char* items;   // ITEMS' states, "E" or "D" each
};

class EditorPage : public EditorMenus, public ::testing::WithParamInterface<PageCase> {};

TEST_P(EditorPage, ItsCommandsComeBackWithTheEditor)
{
    QPointer<frmModAnag> editor = openParty();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(list, nullptr);
    GetParam().show(*editor);
    EXPECT_EQ(states(ITEMS), QString::fromLatin1(GetParam().items)) << "as the page shows";

    auto* editorFrame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    auto* listFrame = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_NE(editorFrame, nullptr);
    ASSERT_NE(listFrame, nullptr);
    main->mdiArea->setActiveSubWindow(listFrame);
    ASSERT_EQ(main->ActiveForm(), list.data());
    EXPECT_EQ(states(ITEMS), QStringLiteral("DDDDDDDDDDDD")) << "the list has none of them";
    main->mdiArea->setActiveSubWindow(editorFrame);
    ASSERT_EQ(main->ActiveForm(), editor.data());
    EXPECT_EQ(states(ITEMS), QString::fromLatin1(GetParam().items)) << "back in front";
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, EditorPage,
    ::testing::Values(PageCase{"Preferences", [](frmModAnag& e) { e.ApriFramePreferenze(); }, "DDDDDDDDDDDD"},
                      PageCase{"Addresses", [](frmModAnag& e) { e.ApriFrameRecapiti(); }, "EEEDDEEEDDDD"},
                      PageCase{"Contacts", [](frmModAnag& e) { e.ApriFrameRubrica(); }, "DDDDDEEEDDDD"},
                      PageCase{"Products", [](frmModAnag& e) { e.ApriFrameProdotti(); }, "DDDDDDDDDDEE"},
                      PageCase{"AddressInItsEditor",
                               [](frmModAnag& e) {
                                   e.ApriFrameRecapiti();
                                   e.ModRec(true);
                               },
                               "DDDEEDDDDDDD"},
                      PageCase{"ContactInItsEditor",
                               [](frmModAnag& e) {
                                   e.ApriFrameRubrica();
                                   e.ModRubr(true);
                               },
                               "DDDDDDDDEEDD"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });


// The Rubrica items, from the Anagrafica menu and from the grid's popup, act
// on the contact the user selected, the party's own as well as an address's;
// from a row that is no contact the menu takes the next contact of an
// address. The party has a contact of its own, Proprio, and two addresses:
// Via Roma with the contact Ufficio, Via Po with none.
struct ContactItemCase {
    const char* name;
    const char* page;       // the tab the user opens first
    const char* row;        // a text of the row clicked; "heading" for Via Roma's contacts heading
    bool popup;             // the item chosen from the popup of the row, else from the menu bar
    const char* item;       // "Modifica" or "Elimina"
    const char* stored;     // the contacts after Salva: address or own, name and number, by id
};

void PrintTo(const ContactItemCase& c, std::ostream* out) { *out << c.name; }

class ContactItems : public EditorMenus, public ::testing::WithParamInterface<ContactItemCase> {
protected:
    void SetUp() override
    {
        EditorMenus::SetUp();
        ana = programRows(QStringLiteral("SELECT ANA_ID FROM ANAGRAFICA WHERE ALIAS = 'ACME1'")).value(0);
        addContact(QStringLiteral("0"), QStringLiteral("5, '06 0', 'Proprio'"));
        addContact(addAddress(1, QStringLiteral("Via Roma"), 2), QStringLiteral("7, '06 1', 'Ufficio'"));
        addAddress(2, QStringLiteral("Via Po"), 3);
    }

    // REC_IDs are given: rec, the id.
    QString addAddress(int rec, const QString& street, int kind) const
    {
        execute(QStringLiteral("INSERT INTO RECAPITI (REC_ID, ANA_ID, INDIRIZZO) VALUES (%1, %2, '%3')").arg(rec).arg(ana, street));
        execute(QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (%1, %2)").arg(rec).arg(kind));
        return QString::number(rec);
    }
    // values: TIPO_ID, NUMERO and DESCRIZIONE.
    void addContact(const QString& rec, const QString& values) const
    {
        execute(QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (%1, %2, %3)")
                    .arg(ana, rec, values));
    }

    // Each contact as "own" or its address's street, its name and number.
    static QString storedContacts()
    {
        QMap<QString, QString> streets{{QStringLiteral("0"), QStringLiteral("own")}};
        for (const QString& row : programRows(QStringLiteral("SELECT REC_ID, INDIRIZZO FROM RECAPITI")))
            streets[row.section(QLatin1Char('|'), 0, 0)] = row.section(QLatin1Char('|'), 1);
        QStringList contacts;
        for (const QString& row :
             programRows(QStringLiteral("SELECT REC_ID, DESCRIZIONE, NUMERO FROM RUBRICA ORDER BY RUBR_ID")))
            contacts << streets.value(row.section(QLatin1Char('|'), 0, 0), QStringLiteral("?")) + QLatin1Char('|')
                            + row.section(QLatin1Char('|'), 1);
        return contacts.join(QLatin1Char(';'));
    }

    // The first visible row of the grid showing text in one of its cells
    // ("heading": the contacts heading under Via Roma).
    static int rowShowing(widgets::FlexGrid* grid, const QString& text)
    {
        bool inRoma = false;
        for (int r = 1; r < grid->rows(); ++r) {
            const QString code = grid->textMatrix(r, 1);
            if (code.contains(QLatin1Char('R')))
                inRoma = grid->textMatrix(r, 4) == QLatin1String("Via Roma");
            if (grid->rowHeight(r) == 0)
                continue;
            if (text == QLatin1String("heading") ? inRoma && code == QLatin1String("IC")
                                                   : [&] {
                                                         for (int c = 0; c < grid->cols(); ++c)
                                                             if (grid->textMatrix(r, c) == text)
                                                                 return true;
                                                         return false;
                                                     }())
                return r;
        }
        return -1;
    }

    // A mouse button pressed on a row of the grid, as the user does.
    static void pressRow(widgets::FlexGrid* grid, int row, Qt::MouseButton button)
    {
        QWidget* cells = grid->view()->viewport();
        for (int col = 0; col < grid->cols(); ++col)
            if (const QRect cell = grid->cellRect(row, col); !cell.isEmpty()) {
                QTest::mouseClick(cells, button, {}, cells->mapFrom(grid, cell.center()));
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "row " << row << " shows no cell";
    }

    QAction* item(const QString& name) const { return main->menus().item(name); }

    QString ana;

    // The main window's menu item chosen, where the user finds it enabled.
    void choose(const QString& name)
    {
        QAction* action = item(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
        QApplication::processEvents();
    }
};

TEST_P(ContactItems, ActOnTheContactSelected)
{
    const ContactItemCase& c = GetParam();
    const QString before = storedContacts();
    ASSERT_EQ(before, QStringLiteral("own|Proprio|06 0;Via Roma|Ufficio|06 1"));
    QPointer<frmModAnag> editor = openParty();
    ASSERT_NE(editor, nullptr);
    QLabel* tab = editor->findChild<QLabel*>(QString::fromLatin1(c.page));
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton);
    widgets::FlexGrid* grid = editor->fxgRec;
    const int row = rowShowing(grid, QString::fromLatin1(c.row));
    ASSERT_GT(row, 0) << "no row " << c.row;
    pressRow(grid, row, Qt::LeftButton);

    const QString name = QStringLiteral("mnuAnagraficaRubrica") + QString::fromLatin1(c.item);
    const bool deleting = qstrcmp(c.item, "Elimina") == 0;
    const bool refused = QString::fromLatin1(c.stored) == before;
    if (refused)
        ui.answerMessage(1);   // Ok to the error
    else if (deleting)
        ui.answerMessage(6);   // Yes to the question
    if (c.popup) {
        pressRow(grid, row, Qt::RightButton);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << "no popup";
        QAction* action = item(name);
        ASSERT_TRUE(popup->actions().contains(action) && action->isVisible() && action->isEnabled());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
        QApplication::processEvents();
    } else {
        choose(name);
    }
    const char* said = refused ? "Selezionare un contatto." : deleting ? "Eliminare il contatto selezionato?" : nullptr;
    EXPECT_EQ(messages(), said ? QStringList{QString::fromUtf8(said)} : QStringList());
    if (!deleting && !refused) {
        ASSERT_TRUE(editor->frTelefono->isVisible()) << "the contact editor opened";
        editor->txtNumero->setText(QStringLiteral("06 9"));
        choose(QStringLiteral("mnuAnagraficaRubricaOk"));
    }
    choose(QStringLiteral("mnuFileSalva"));
    EXPECT_TRUE(editor.isNull() || !editor->isVisible()) << "the editor closed";
    EXPECT_EQ(storedContacts().toStdString(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ContactItems,
    ::testing::Values(
        // The party's own contact.
        ContactItemCase{"OwnMenuModifica", "lblRubrica", "Proprio", false, "Modifica",
                        "own|Proprio|06 9;Via Roma|Ufficio|06 1"},
        ContactItemCase{"OwnMenuElimina", "lblRubrica", "Proprio", false, "Elimina", "Via Roma|Ufficio|06 1"},
        ContactItemCase{"OwnPopupModifica", "lblRubrica", "Proprio", true, "Modifica",
                        "own|Proprio|06 9;Via Roma|Ufficio|06 1"},
        ContactItemCase{"OwnPopupElimina", "lblRubrica", "Proprio", true, "Elimina", "Via Roma|Ufficio|06 1"},
        // An address's contact, on either page.
        ContactItemCase{"AddressesMenuModifica", "lblRubrica", "Ufficio", false, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 9"},
        ContactItemCase{"AddressesMenuElimina", "lblRecapiti", "Ufficio", false, "Elimina", "own|Proprio|06 0"},
        ContactItemCase{"AddressesPopupModifica", "lblRecapiti", "Ufficio", true, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 9"},
        ContactItemCase{"AddressesPopupElimina", "lblRubrica", "Ufficio", true, "Elimina", "own|Proprio|06 0"},
        // No contact: the address's first contact, through its heading too.
        ContactItemCase{"AddressMenuModifica", "lblRecapiti", "Via Roma", false, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 9"},
        ContactItemCase{"AddressMenuElimina", "lblRecapiti", "Via Roma", false, "Elimina", "own|Proprio|06 0"},
        ContactItemCase{"HeadingMenuModifica", "lblRecapiti", "heading", false, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 9"},
        ContactItemCase{"HeadingMenuElimina", "lblRecapiti", "heading", false, "Elimina", "own|Proprio|06 0"},
        // An address without contacts, and its no-contact row.
        ContactItemCase{"EmptyAddressMenuModifica", "lblRecapiti", "Via Po", false, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 1"},
        ContactItemCase{"EmptyAddressMenuElimina", "lblRecapiti", "Via Po", false, "Elimina",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 1"},
        ContactItemCase{"NoContactRowPopupModifica", "lblRecapiti", "[Nessun contatto presente!]", true, "Modifica",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 1"},
        ContactItemCase{"NoContactRowPopupElimina", "lblRecapiti", "[Nessun contatto presente!]", true, "Elimina",
                        "own|Proprio|06 0;Via Roma|Ufficio|06 1"}),
    [](const ::testing::TestParamInfo<ContactItemCase>& info) { return std::string(info.param.name); });

} // namespace
