// The payments list's popup menu and the mouse and keys that reach the main
// window's instalment commands: the row under a right click selected first,
// the popup-only items shown with the enabled state of the menu bar's items
// and hidden again, the context-menu key, and a user who may only view.

#include "paymentsdata.h"

#include "payments/frmPagamenti.h"
#include "payments/paymentfilter.h"
#include "payments/paymentrows.h"
#include "platform/widgets/flexgrid.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const char* const PopupOnly[] = {"mnuPagamentiPagamenti", "mnuPagamentiTrattino1", "mnuPagamentiNuovo",
                                 "mnuPagamentiModifica",  "mnuPagamentiElimina",   "mnuPagamentiTrattino2",
                                 "mnuPagamentiTrattino5", "mnuPagamentiAnnulla"};

// The main window with its "Pagamenti" menu and the menu bar's items whose
// enabled state the popup copies; a chosen item is recorded.
class MenuWindow : public paytest::MainWindow {
public:
    explicit MenuWindow(QWidget* window) : paytest::MainWindow(window), pagamenti(std::make_unique<QMenu>())
    {
        for (const char* name : {"mnuPagamentiPagamenti", "mnuPagamentiTrattino1", "mnuPagamentiNuovo",
                                 "mnuPagamentiModifica", "mnuPagamentiElimina", "mnuPagamentiTrattino2",
                                 "mnuPagamentiRateizza", "mnuPagamentiUnifica", "mnuPagamentiPaga",
                                 "mnuPagamentiTrattino5", "mnuPagamentiAnnulla"})
            aggiungi(pagamenti.get(), name);
        for (const char* name : PopupOnly)
            item(name)->setVisible(false);
        for (const char* name : {"mnuFileNuovo", "mnuModificaModifica", "mnuModificaElimina"})
            aggiungi(&barra, name);
    }

    QMenu* menu(const QString& name) override
    {
        return name == QLatin1String("mnuPagamenti") ? pagamenti.get() : nullptr;
    }
    QAction* menuItem(const QString& name) override
    {
        for (QMenu* menu : {pagamenti.get(), &barra})
            for (QAction* action : menu->actions())
                if (action->objectName() == name)
                    return action;
        return nullptr;
    }
    QAction* item(const char* name) { return menuItem(QLatin1String(name)); }
    // The window's own keys and grid give their commands for the list.
    void menuCommand(const QString& name, QWidget* chosen) override
    {
        calls << name;
        givenFor << chosen;
    }

    std::unique_ptr<QMenu> pagamenti;
    QMenu barra;
    QList<QWidget*> givenFor;

private:
    void aggiungi(QMenu* menu, const char* name)
    {
        QAction* action = menu->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, [this, action] { calls << action->objectName(); });
    }
};

class ListMenuTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        menus = std::make_unique<MenuWindow>(area->window());
        core::setMainWindow(menus.get());
        documento(true, 1, QStringLiteral("F"), 1, QStringLiteral("2023-11-10"), 300);
        documento(true, 2, QStringLiteral("R"), 2, QStringLiteral("2024-02-05"), 50);
        rata(1, QStringLiteral("E"), QStringLiteral("2023-12-10"), 100, QStringLiteral("Rata"), true);
        rata(1, QStringLiteral("E"), QStringLiteral("2024-01-10"), 100, QStringLiteral("Rata"));
        rata(1, QStringLiteral("E"), QStringLiteral("2024-04-10"), 100, QStringLiteral("Rata"));
        list = child(new frmPagamenti);
        list->setQuery(payments::queryPagamenti(payments::FiltroPag{}));
        ASSERT_EQ(list->fxgPagamenti->rows(), 5);
    }
    void TearDown() override
    {
        menus->pagamenti->hide();
        PaymentsTest::TearDown();
        menus.reset();
    }

    QWidget* celle() const { return list->fxgPagamenti->view()->viewport(); }
    QPoint centro(int row) const
    {
        const QRect cell = list->fxgPagamenti->cellRect(row, 4);
        return celle()->mapFrom(list->fxgPagamenti, cell.center());
    }
    // As the user double-clicks: the first click selects the row.
    void doppioClick(int row) const
    {
        QTest::mouseClick(celle(), Qt::LeftButton, {}, centro(row));
        QTest::mouseDClick(celle(), Qt::LeftButton, {}, centro(row));
    }
    int rigaSenzaRate() const
    {
        for (int row = 1; row < list->fxgPagamenti->rows(); ++row)
            if (list->fxgPagamenti->textMatrix(row, payments::ColPagId).isEmpty())
                return row;
        return -1;
    }
    // The popup-only items that show.
    QStringList mostrate() const
    {
        QStringList names;
        for (const char* name : PopupOnly)
            if (menus->item(name)->isVisible())
                names << QLatin1String(name);
        return names;
    }

    std::unique_ptr<MenuWindow> menus;
    frmPagamenti* list = nullptr;
};

TEST_F(ListMenuTest, ARightClickSelectsItsRowAndShowsThePopupOnlyItemsWhileOpen)
{
    QStringList all;
    for (const char* name : PopupOnly)
        all << QLatin1String(name);
    menus->item("mnuFileNuovo")->setEnabled(false);
    menus->item("mnuModificaElimina")->setEnabled(false);
    list->fxgPagamenti->setRow(1);

    QTest::mouseClick(celle(), Qt::RightButton, {}, centro(3));
    EXPECT_EQ(list->fxgPagamenti->row(), 3);
    ASSERT_TRUE(menus->pagamenti->isVisible());
    EXPECT_EQ(mostrate(), all);
    EXPECT_EQ(menus->pagamenti->defaultAction(), menus->item("mnuPagamentiPagamenti"));
    EXPECT_FALSE(menus->item("mnuPagamentiNuovo")->isEnabled());
    EXPECT_TRUE(menus->item("mnuPagamentiModifica")->isEnabled());
    EXPECT_FALSE(menus->item("mnuPagamentiElimina")->isEnabled());
    EXPECT_TRUE(menus->item("mnuPagamentiRateizza")->isVisible()) << "the other items stay as the menus set them";

    menus->pagamenti->hide();
    EXPECT_TRUE(mostrate().isEmpty());
    // A hidden action counts as disabled: shown again, each is enabled, as
    // the menu bar keeps them.
    for (const char* name : {"mnuPagamentiNuovo", "mnuPagamentiModifica", "mnuPagamentiElimina"}) {
        QAction* action = menus->item(name);
        action->setVisible(true);
        EXPECT_TRUE(action->isEnabled()) << name;
        action->setVisible(false);
    }

    // The heading row and the context-menu key leave the selected row alone.
    QTest::mouseClick(celle(), Qt::RightButton, {}, centro(0));
    EXPECT_TRUE(menus->pagamenti->isVisible());
    menus->pagamenti->hide();
    QTest::keyRelease(list, Qt::Key_Menu);
    EXPECT_TRUE(menus->pagamenti->isVisible());
    menus->pagamenti->hide();
    EXPECT_EQ(list->fxgPagamenti->row(), 3);

    // The left button shows nothing, nor does a list that is not in front.
    QTest::mouseClick(celle(), Qt::LeftButton, {}, centro(2));
    EXPECT_FALSE(menus->pagamenti->isVisible());
    plainChild(QStringLiteral("frmAltro"));
    QTest::keyRelease(list, Qt::Key_Menu);
    EXPECT_FALSE(menus->pagamenti->isVisible());
}

TEST_F(ListMenuTest, MouseAndKeysReachTheInstalmentCommands)
{
    const int documento = rigaSenzaRate();
    ASSERT_GT(documento, 0);
    const int rata = documento == 1 ? 2 : 1;
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList level3;
    };
    const Case cases[] = {
        {"a double click on an instalment edits it",
         [&] { doppioClick(rata); }, {"mnuPagamentiModifica"}},
        {"a double click on a document without instalments adds one",
         [&] { doppioClick(documento); }, {"mnuPagamentiNuovo"}},
        {"Enter on an instalment edits it",
         [&] {
             list->fxgPagamenti->setRow(rata);
             QTest::keyClick(list->fxgPagamenti->view(), Qt::Key_Return);
         },
         {"mnuPagamentiModifica"}},
        {"Ins adds, Del deletes",
         [&] {
             QTest::keyRelease(list, Qt::Key_Insert);
             QTest::keyRelease(list, Qt::Key_Delete);
         },
         {"mnuPagamentiNuovo", "mnuPagamentiElimina"}},
    };
    for (long level : {3L, 1L}) {
        ModGlobali::LivelloUtente = level;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            menus->calls.clear();
            c.act();
            // A view-only user gets nothing from the mouse and Enter; the
            // commands reached by the keys refuse themselves.
            const bool keys = QLatin1String(c.name).startsWith(QLatin1String("Ins"));
            EXPECT_EQ(menus->calls, level == 3 || keys ? c.level3 : QStringList()) << "level " << level;
            // Each for the list it was given in.
            for (QWidget* window : menus->givenFor)
                EXPECT_EQ(window, static_cast<QWidget*>(list));
            menus->givenFor.clear();
        }
    }
}

} // namespace
