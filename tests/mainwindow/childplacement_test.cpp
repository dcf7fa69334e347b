// Every kind of child window, opened as the program opens it from a parent
// window placed at each edge of the client area, stands wholly inside the
// area: also when its remembered place lies beyond the area, and when it
// comes back to normal from minimised or maximised in an area made smaller.

#include "core/globals.h"
#include "core/listwindow.h"
#include "core/numberingsetup.h"
#include "core/placeswindow.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "mainwindow/MDIForm1.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "startup/firstrunpages.h"
#include "startup/settingsload.h"
#include "support/databasesandbox.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

namespace {

// Answers every box with its default button and leaves every modal window
// unanswered: the windows under test are child windows, and what they ask on
// the way is not what is looked at here.
class DefaultAnswers : public ui::Ui {
public:
    DefaultAnswers() : previous_(&ui::current()) { ui::setCurrent(this); }
    ~DefaultAnswers() override { ui::setCurrent(previous_ == this ? nullptr : previous_); }
    DefaultAnswers(const DefaultAnswers&) = delete;
    DefaultAnswers& operator=(const DefaultAnswers&) = delete;

    int message(const ui::Message& box) override { return ui::defaultAnswerOf(box.style); }
    QString input(const ui::Input&) override { return {}; }
    int showModal(QWidget& window) override
    {
        window.hide();
        return 0;
    }
    QString chooseFile(const ui::FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool openWithDesktop(const QUrl&) override { return true; }

private:
    ui::Ui* previous_;
};

enum class Edge { Left, Right, Top, Bottom };

class ChildPlacement : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        startup::setFirstRunWindows(&pages_);
        openNewDatabase(QStringLiteral("programma.mdb"));
        ModGlobali::LivelloUtente = 3;
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        // Places read, none stored: the stored ones stay as each case puts them.
        ModGlobali::SALVA_IMPO_FORM = false;
        main = &MDIForm1::Load();
        main->showNormal();
        main->resize(1600, 1000);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        closeChildren();
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : Forms::loaded()) {
            Forms::remove(window);
            delete window;
        }
        startup::setFirstRunWindows(nullptr);
        DatabaseSandbox::TearDown();
    }

    QRect room() const { return QRect(QPoint(0, 0), main->mdiArea->viewport()->size()); }

    QMdiSubWindow* activeFrame() const { return main->mdiArea->activeSubWindow(); }

    // The active child window's frame moved against edge, in the middle of it.
    void placeAgainst(Edge edge)
    {
        QMdiSubWindow* frame = activeFrame();
        ASSERT_NE(frame, nullptr) << "the parent window opened";
        frame->showNormal();
        const QSize free = room().size() - frame->size();
        const QPoint at[] = {{0, free.height() / 2},
                             {free.width(), free.height() / 2},
                             {free.width() / 2, 0},
                             {free.width() / 2, free.height()}};
        frame->move(at[int(edge)].x() < 0 ? 0 : at[int(edge)].x(), at[int(edge)].y() < 0 ? 0 : at[int(edge)].y());
    }

    // Wholly inside the area, or, in a direction in which it is the larger,
    // from the area's edge at the left or top.
    bool standsInside(const QMdiSubWindow* frame) const
    {
        const QRect at = frame->geometry();
        const QRect area = room();
        const auto fits = [](int start, int length, int roomLength) {
            return length > roomLength ? start == 0 : start >= 0 && start + length <= roomLength;
        };
        return fits(at.x(), at.width(), area.width()) && fits(at.y(), at.height(), area.height());
    }

    static QString describe(const QMdiSubWindow* frame)
    {
        return QStringLiteral("%1 %2,%3 %4x%5")
            .arg(frame->widget() ? frame->widget()->objectName() : QStringLiteral("?"))
            .arg(frame->x())
            .arg(frame->y())
            .arg(frame->width())
            .arg(frame->height());
    }

    // The visible frames that pass the area's edge, as "name x,y wxh".
    QStringList framesOutside() const
    {
        QStringList outside;
        for (QMdiSubWindow* frame : main->mdiArea->subWindowList()) {
            if (!frame->isVisible() || frame->isMinimized() || frame->isMaximized())
                continue;
            if (!standsInside(frame))
                outside << describe(frame);
        }
        return outside;
    }

    void closeChildren()
    {
        ModDocumenti::ChiudiFinestre(main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The active child window, a list, opens its editor.
    void openEditorOfActiveList()
    {
        auto* list = dynamic_cast<ListWindow*>(main->ActiveForm());
        ASSERT_NE(list, nullptr);
        list->NuovoRecord();
    }

    // Every window's remembered place beyond edge of the area, as a larger
    // screen or main window, or a frame dragged half out, left it.
    void rememberBeyond(Edge edge)
    {
        const QPoint at[] = {{-400, 100}, {room().width() - 80, 100}, {300, -300}, {300, room().height() - 60}};
        for (const char* name : {"frmModAnag", "frmModArt", "frmModDescrLib", "frmModAliq", "frmModUte", "frmModComuni",
                                 "frmModConto", "frmDettaglio", "FrmDocumento", "frmDocEntrata", "frmGrigliaDoc",
                                 "frmDocFiltro", "frmPagFiltro", "frmStampe", "frmRiepilogoIVA", "frmRubrAnag",
                                 "frmProdotti", "frmModalPag", "frmMezPag", "frmConsegne", "frmAnagrafica",
                                 "frmArticoli", "frmDescrLib", "frmAliquoteIVA", "frmUtenti", "frmComuni", "frmConti"}) {
            const QString section = QString::fromLatin1(name);
            os::saveSetting(os::exeName(), section, QStringLiteral("WindowState"), QStringLiteral("0"));
            os::saveSetting(os::exeName(), section, QStringLiteral("WindowLeft"), QString::number(at[int(edge)].x() * 15));
            os::saveSetting(os::exeName(), section, QStringLiteral("WindowTop"), QString::number(at[int(edge)].y() * 15));
        }
    }

    struct Case {
        const char* name;
        std::function<void()> parent;
        std::function<void()> child;
    };

    // Each kind of child window with the window it is opened from.
    std::vector<Case> cases()
    {
        const long year = vb::Year(vb::Today());
        const auto registry = [this] { main->CaricaAnag(QStringLiteral("C")); };
        const auto documents = [this, year] {
            main->ApriGrigliaDoc(main->ImpostaFiltroGrigliaDoc(QStringLiteral("F"), QString(), year));
        };
        const auto editor = [this] { openEditorOfActiveList(); };
        return {
            {"party editor from the registry list", registry, editor},
            {"article editor from the article list", [this] { main->CaricaArt(QString()); }, editor},
            {"description editor from its list", [this] { main->CaricaDescrLib(); }, editor},
            {"VAT rate editor from its list", [this] { main->CaricaIVA(); }, editor},
            {"user editor from the users", [this] { main->CaricaUtenti(); }, editor},
            {"place editor from the places", [this] { main->CaricaComuni({}, {}, {}, {}); },
             [this] {
                 auto* places = dynamic_cast<PlacesWindow*>(main->ActiveForm());
                 ASSERT_NE(places, nullptr);
                 places->ApriModComuni(QStringLiteral("Paese"), QStringLiteral("ins"));
             }},
            {"account editor from the accounts", [this] { main->CaricaConti(); }, editor},
            {"line editor from its document",
             [this, year] { main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), year, 0); },
             [this] { main->AggiungiDett(); }},
            {"document from the register", documents,
             [this, year] { main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), year, 0); }},
            {"incoming document from the register", documents,
             [this, year] { main->ApriDocEntrata(QStringLiteral("Fe"), QStringLiteral("001"), year, 0); }},
            {"register from the registry list", registry, documents},
            {"document filter from the register", documents, [this] { main->ApriFiltroDoc(); }},
            {"payments filter from the register", documents, [this] { main->ApriFiltroPag(); }},
            {"print dialog from the register", documents,
             [this] { main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger(); }},
            {"VAT summary from the registry list", registry, [this] { main->CaricaRiepilogoIVA(); }},
            {"contacts from the registry list", registry, [this] { main->CaricaRubr(0); }},
            {"products from the registry list", registry, [this] { main->CaricaProd(QString()); }},
            {"payment terms from the registry list", registry, [this] { main->CaricaModalPag(); }},
            {"payment means from the registry list", registry, [this] { main->CaricaMezPag(); }},
            {"delivery terms from the registry list", registry, [this] { main->CaricaConsegna(); }},
        };
    }

    DefaultAnswers answers_;
    FirstRunPages pages_;
    MDIForm1* main = nullptr;
};

// Opened beside its parent, or at the place it remembers beyond the edge the
// parent stands at.
TEST_F(ChildPlacement, EveryChildWindowOpensInsideTheAreaFromAParentAtEachEdge)
{
    const struct {
        const char* name;
        Edge edge;
    } edges[] = {{"left", Edge::Left}, {"right", Edge::Right}, {"top", Edge::Top}, {"bottom", Edge::Bottom}};
    for (const bool remembered : {false, true}) {
        for (const auto& e : edges) {
            if (remembered)
                rememberBeyond(e.edge);
            for (const Case& c : cases()) {
                SCOPED_TRACE(std::string(c.name) + ", parent at the " + e.name + " edge"
                             + (remembered ? ", its place remembered beyond it" : ""));
                c.parent();
                placeAgainst(e.edge);
                const QMdiSubWindow* parent = activeFrame();
                c.child();
                QCoreApplication::processEvents();
                EXPECT_NE(activeFrame(), parent) << "a child window opened";
                EXPECT_EQ(framesOutside().join(QStringLiteral("; ")).toStdString(), "");
                closeChildren();
            }
        }
    }
}

// A child window minimised or maximised while the main window is made
// smaller comes back to normal wholly inside the smaller area.
TEST_F(ChildPlacement, AChildWindowRestoredInASmallerAreaStandsInside)
{
    for (const Case& c : cases()) {
        for (const bool maximised : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (maximised ? ", maximised" : ", minimised"));
            main->resize(1600, 1000);
            QCoreApplication::processEvents();
            c.parent();
            placeAgainst(Edge::Right);
            c.child();
            QMdiSubWindow* frame = activeFrame();
            ASSERT_NE(frame, nullptr);
            placeAgainst(Edge::Bottom);
            frame->move(room().width() - frame->width(), frame->y());
            main->resize(1100, 760);
            QCoreApplication::processEvents();
            if (maximised)
                frame->showMaximized();
            else
                frame->showMinimized();
            QCoreApplication::processEvents();
            frame->showNormal();
            QCoreApplication::processEvents();
            EXPECT_FALSE(frame->isMinimized() || frame->isMaximized());
            EXPECT_TRUE(standsInside(frame)) << describe(frame).toStdString();
            closeChildren();
        }
    }
}

// A list window closed maximised opens maximised, and comes back to normal
// at its normal size: the one it had when it was last normal, its design
// size at first; that size is stored when it closes normal, and kept at every
// opening after.
TEST_F(ChildPlacement, AListClosedMaximisedComesBackToItsNormalSize)
{
    ModGlobali::SALVA_IMPO_FORM = true;
    const struct {
        const char* name;
        std::function<void()> open;
    } lists[] = {
        {"frmArticoli", [this] { main->CaricaArt(QString()); }},
        {"frmAnagrafica", [this] { main->CaricaAnag(QStringLiteral("C")); }},
        {"frmAliquoteIVA", [this] { main->CaricaIVA(); }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        list.open();
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = activeFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->widget()->objectName(), QLatin1String(list.name));
        ASSERT_FALSE(frame->isMaximized());
        // Its design size, 3930 x 5370 twips, at 15 twips a pixel.
        EXPECT_EQ(frame->widget()->size(), QSize(262, 358));
        const QSize normal = frame->size();

        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            frame->showMaximized();
            QCoreApplication::processEvents();
            closeChildren();
            EXPECT_EQ(os::getSetting(os::exeName(), QLatin1String(list.name), QStringLiteral("WindowState"), {}),
                      QStringLiteral("2"));

            list.open();
            QCoreApplication::processEvents();
            frame = activeFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(frame->isMaximized()) << "opened as it was closed";
            frame->showNormal();
            QCoreApplication::processEvents();
            EXPECT_EQ(frame->size(), normal) << describe(frame).toStdString();
            EXPECT_TRUE(standsInside(frame)) << describe(frame).toStdString();
            closeChildren();

            // Closed normal, it opens normal at that size.
            list.open();
            QCoreApplication::processEvents();
            frame = activeFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_FALSE(frame->isMaximized());
            EXPECT_EQ(frame->size(), normal) << describe(frame).toStdString();
        }
        closeChildren();
    }
}

} // namespace
