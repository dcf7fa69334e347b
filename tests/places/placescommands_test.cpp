/*
 * Drives the places window through keys, toolbar, right-click menu and search window, and watches
 * what reaches the main window. The first fixture finds out which popup menu is open; the second
 * builds a search window from a level and a query. Commands that ask a question need their answer
 * given before they run. The user level and the rows in the database are the state the tests
 * change to tell one outcome from another.
 */
#include "placessandbox.h"

#include "places/frmTrovaComuni.h"

#include "core/messageboxes.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QAction>
#include <QTest>
#include <memory>

namespace {

class PlacesCommands : public PlacesSandbox {
protected:
    // The cast holds because PlacesSandbox::SetUp puts a PlacesMainWindow in mainWindow.
    PlacesMainWindow& main() const { return static_cast<PlacesMainWindow&>(*mainWindow); }
    // menus() lists the submenus before the root, so an open submenu is returned even if the root
    // is visible too. Null means that no menu is open.
    QMenu* shownMenu() const
    {
        for (QMenu* menu : main().menus())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    void closeMenus() const
    {
        for (QMenu* menu : main().menus())
            menu->hide();
    }
};

// At level 3 each listed shortcut opens its menu; at level 1 only the search menu still opens. The
// modifiers must match exactly: Ctrl+N opens a menu, Ctrl+Shift+N none.
TEST_F(PlacesCommands, KeysDropTheLevelMenusOfEnabledButtonsOnly)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* level1;   // the menu at level 3, nullptr for none
        bool atLevel1;        // also at level 1
    };
    const Case cases[] = {
        {Qt::Key_N, Qt::ControlModifier, "mnuPopComuniNuovo", false},
        {Qt::Key_M, Qt::ControlModifier, "mnuPopComuniModifica", false},
        {Qt::Key_E, Qt::ControlModifier, "mnuPopComuniElimina", false},
        {Qt::Key_T, Qt::ControlModifier, "mnuPopComuniTrova", true},
        {Qt::Key_Insert, Qt::NoModifier, "mnuPopComuniNuovo", false},
        {Qt::Key_Delete, Qt::ShiftModifier, "mnuPopComuniElimina", false},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, nullptr, false},
        {Qt::Key_Insert, Qt::ControlModifier, nullptr, false},
    };
    for (long level : {3L, 1L}) {
        ModGlobali::LivelloUtente = level;
        open(QStringLiteral("I"));
        for (const Case& c : cases) {
            QTest::keyClick(places, Qt::Key(c.key), c.modifiers);
            QMenu* menu = shownMenu();
            const bool expected = c.level1 && (level == 3 || c.atLevel1);
            EXPECT_EQ(menu ? menu->objectName() : QString(), expected ? QLatin1String(c.level1) : QString())
                << level << " " << c.key;
            // A menu left open would be taken for the answer to the next key.
            closeMenus();
        }
        // Deleting the parent, the subwindow, takes the places window with it, so the next level
        // starts with a new one.
        delete places->parentWidget();
    }
}

// The actions have one state while the menu is open and another at rest. At level 1 the three
// editing entries are disabled while it is shown.
TEST_F(PlacesCommands, TheRightClickMenuFollowsTheButtonsWhileItIsOpen)
{
    ModGlobali::LivelloUtente = 1;
    open(QStringLiteral("I"));
    QAction* nuovo = main().menuItem(QStringLiteral("mnuPopComuniNuovo"));
    QAction* modifica = main().menuItem(QStringLiteral("mnuPopComuniModifica"));
    QAction* elimina = main().menuItem(QStringLiteral("mnuPopComuniElimina"));
    // Button 2 is the right one.
    places->ApriPopUp(2, 100, 100);
    ASSERT_EQ(shownMenu(), main().comuni);
    EXPECT_TRUE(nuovo->isVisible());
    EXPECT_FALSE(nuovo->isEnabled());
    EXPECT_FALSE(modifica->isEnabled());
    EXPECT_FALSE(elimina->isEnabled());
    // Hiding the menu brings back the resting state, in which Modifica is enabled and the other
    // two entries are hidden.
    closeMenus();
    EXPECT_TRUE(modifica->isEnabled());
    EXPECT_FALSE(nuovo->isVisible());
    EXPECT_FALSE(elimina->isVisible());

    places->ApriPopUp(1, 100, 100);   // the left button shows nothing
    EXPECT_EQ(shownMenu(), nullptr);
}

TEST_F(PlacesCommands, ReloadAsksAndTypingPositionsOnTheLetterTyped)
{
    open(QStringLiteral("I"));
    // The row is added behind the window's back, so the row count tells whether the grid was read
    // again: a header and four towns make 5, with ANZIO 6.
    runSql(database, QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                                    "VALUES ('I', 'LA', 'RM', 'ANZIO', '00042')"));
    ui.answerMessage(ui::vbNo);
    places->Toolbar(QStringLiteral("Ricarica"));
    EXPECT_EQ(places->fxg()->rows(), 5);
    ui.answerMessage(ui::vbYes);
    // The key must do what the toolbar's Ricarica did above, question included.
    QTest::keyClick(places, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(places->fxg()->rows(), 6);
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Ricaricare tutti i dati?"));

    // The order matters. "o" moves the grid off its first row, so that "?", with which no name
    // starts, is seen to go back to ANZIO, the first row, and not to stay. Lower-case letters find
    // the upper-case names.
    for (const auto& [typed, expected] : {std::pair{"o", "O\"NEILL"}, std::pair{"?", "ANZIO"}, std::pair{"z", "ANZIO"},
                                          std::pair{"r", "ROMA"}}) {
        emit places->fxg()->keyPress(QChar::fromLatin1(*typed).unicode());
        EXPECT_EQ(places->cella(1), QString::fromUtf8(expected)) << typed;
    }
}

class FindingPlaces : public PlacesCommands {
protected:
    // The list is filled by the time both setters have run: the tests read it with no further
    // call.
    std::unique_ptr<frmTrovaComuni> search(const char* level, const char* sql)
    {
        auto found = std::make_unique<frmTrovaComuni>();
        found->setLuogo(QLatin1String(level));
        found->setSqlString(QString::fromUtf8(sql));
        return found;
    }
    static QStringList headers(const widgets::ListView* list)
    {
        QStringList texts;
        // Columns are numbered from 1.
        for (int col = 1; col <= list->columnCount(); ++col)
            texts << list->column(col).text();
        return texts;
    }
};

// Return on a selected row must pass on the codes of the row's level and leave the levels below
// empty: the third country by name is San Marino, which gives CaricaComuni(SM,,,).
TEST_F(FindingPlaces, ARowChosenBringsThePlacesWindowToItsPlace)
{
    struct Case {
        const char* level;
        const char* sql;
        QStringList headers;
        int row;
        const char* call;
    };
    // The row numbers follow ORDER BY NOME. Among the towns in F, FIESOLE is 1 and FIRENZE 2;
    // among the regions in LA, LANGUEDOC is 1 and LAZIO 2, which tells Italy's LA from that of
    // France.
    const Case cases[] = {
        {"comune", "SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM COMUNE WHERE NOME LIKE \"F%\" ORDER BY NOME",
         {"PAESE", "REGIONE", "PROVINCIA", "COMUNE"}, 2, "CaricaComuni(I,TO,FI,FIRENZE)"},
        {"paese", "SELECT ID_PAESE, NOME FROM PAESE WHERE NOME LIKE \"%\" ORDER BY NOME", {"PAESE", "NOME"}, 3,
         "CaricaComuni(SM,,,)"},
        {"regione", "SELECT ID_PAESE, ID_REGIONE, NOME FROM REGIONE WHERE NOME LIKE \"LA%\" ORDER BY NOME",
         {"PAESE", "REGIONE", "NOME"}, 2, "CaricaComuni(I,LA,,)"},
    };
    for (const Case& c : cases) {
        auto found = search(c.level, c.sql);
        EXPECT_EQ(headers(found->lswTrova), c.headers) << c.level;
        found->lswTrova->setSelectedItem(&found->lswTrova->item(c.row));
        QTest::keyClick(found.get(), Qt::Key_Return);
        EXPECT_EQ(main().calls.last(), QLatin1String(c.call));
    }
    auto found = search("comune", "SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM COMUNE WHERE NOME LIKE \"F%\" "
                                  "ORDER BY NOME");
    // The item's own text is the first column, so subItem(3) is the fourth, the town's name.
    EXPECT_EQ(found->lswTrova->item(1).subItem(3), QStringLiteral("FIESOLE"));
    // The last column takes what the others leave, however wide its texts.
    int others = 0;
    for (int col = 1; col < 4; ++col)
        others += found->lswTrova->column(col).width();
    // Widths are in twips, and 100 of them are kept free beside the columns. The tolerance of one
    // pixel absorbs the rounding between the two units.
    EXPECT_NEAR(found->lswTrova->column(4).width(), widgets::toTwips(found->lswTrova->width()) - others - 100,
                widgets::TwipsPerPixel);
}

TEST_F(FindingPlaces, TheButtonsShowTheirIcons)
{
    auto found = search("paese", "SELECT ID_PAESE, NOME FROM PAESE WHERE NOME LIKE \"%\" ORDER BY NOME");
    for (const char* key : {"Ricarica", "Inserisci"}) {
        SCOPED_TRACE(key);
        const widgets::Button& button = found->Toolbar1->button(QString::fromLatin1(key));
        EXPECT_FALSE(button.image().isNone());
        // Having an image set is not enough: it must also resolve to a picture in the toolbar's
        // own image list.
        EXPECT_FALSE(button.image().resolveOrNone(found->Toolbar1->imageList()).isNull());
    }
    EXPECT_EQ(found->Toolbar1->button(QStringLiteral("Inserisci")).toolTipText(), QStringLiteral("Cerca (INVIO)"));
    EXPECT_EQ(found->Toolbar1->button(QStringLiteral("Ricarica")).toolTipText(), QStringLiteral("Ricarica dati (CTRL+R)"));
}

TEST_F(FindingPlaces, ReloadAnsweredNoAndChoosingNothingChangeNothing)
{
    auto found = search("paese", "SELECT ID_PAESE, NOME FROM PAESE WHERE NOME LIKE \"%\" ORDER BY NOME");
    // The fourth country shows whether a reload took place: 3 rows after the answer no, 4 after
    // yes.
    runSql(database, QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('D', 'GERMANIA')"));
    ui.answerMessage(ui::vbNo);
    emit found->Toolbar1->ButtonClick(QStringLiteral("Ricarica"));
    EXPECT_EQ(found->lswTrova->itemCount(), 3);
    ui.answerMessage(ui::vbYes);
    emit found->Toolbar1->ButtonClick(QStringLiteral("Ricarica"));
    EXPECT_EQ(found->lswTrova->itemCount(), 4);

    // With no row selected, Scegli must return without asking the main window for a place.
    found->lswTrova->setSelectedItem(nullptr);
    found->Scegli();
    EXPECT_FALSE(main().calls.contains(QStringLiteral("CaricaComuni(D,,,)")));
    EXPECT_TRUE(main().calls.isEmpty());
}

} // namespace
