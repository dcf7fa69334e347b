// Escape in every dialog and list window of the program that the user leaves
// with "Annulla", "Chiudi" or its close box: the window closes as its close
// box closes it, child windows with their frame. The login and the first-run
// information page keep Escape without effect.

#include "hubsandbox.h"

#include "core/childwindows.h"
#include "documents/frmCalcSconto.h"
#include "documents/frmDettaglioLista.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/frmUtilityDb.h"
#include "mainwindow/windowregistry.h"
#include "platform/ui/scriptedui.h"
#include "startup/frmChangeDir.h"
#include "startup/frmDatabase.h"
#include "startup/frmEntrata.h"
#include "startup/frmInfoSetup.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The control that has the keyboard in window: its focused one, else the
// first control that takes the focus by the Tab key.
QWidget* keyboardTarget(QWidget* window)
{
    if (QWidget* focused = window->focusWidget(); focused && focused->isVisible())
        return focused;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            return child;
    return window;
}

// The window as the user sees it: its frame for a child window.
QWidget* outerOf(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return frame ? static_cast<QWidget*>(frame) : window;
}

class EscapeKeys : public hub::HubTest {
protected:
    void TearDown() override
    {
        made_.clear();
        hub::HubTest::TearDown();
    }

public:
    using hub::HubTest::main;

    // A window made by the program's own factory for name, shown as a modal
    // window is shown.
    QWidget* made(const QString& name)
    {
        QWidget* window = WindowRegistry::create(name, main);
        if (!window)
            return nullptr;
        made_.emplace_back(window);
        window->show();
        return window;
    }

    // A window built directly, as the start and the tools build theirs.
    template <typename Window>
    QWidget* built()
    {
        made_.push_back(std::make_unique<Window>());
        made_.back()->show();
        return made_.back().get();
    }

    // The window the main window shows as its active child.
    QWidget* activeChild() const { return main->ActiveForm(); }

private:
    std::vector<std::unique_ptr<QWidget>> made_;
};

struct EscapeCase {
    const char* name;
    std::function<QWidget*(EscapeKeys&)> open;
    bool closes;
};

// Escape from the control that has the keyboard, then what stands: the
// window (and its frame) is hidden or gone when it closed.
TEST_F(EscapeKeys, EscapeClosesEveryDialogAndListAsItsCloseBox)
{
    ModGlobali::SALVA_IMPO_FORM = false;
    // The database tools read the backup settings when they open.
    execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
    execute(QStringLiteral("INSERT INTO IMPOSTAZIONI (CREA_BCK_AUTO, APERTURA, UNO_AL_GIORNO) VALUES (0, 0, 0)"));
    const core::BoundQuery documenti{QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE"),
                                     {}};
    const std::vector<EscapeCase> cases = {
        {"print dialog", [](EscapeKeys& t) { t.main->VisualizzaStampe(); return t.main->frmStampe(); }, true},
        {"document filter", [](EscapeKeys& t) { t.main->ApriFiltroDoc(); return t.main->frmDocFiltro(); }, true},
        {"payment filter", [](EscapeKeys& t) { t.main->ApriFiltroPag(); return t.main->frmPagFiltro(); }, true},
        {"linked documents list",
         [documenti](EscapeKeys& t) {
             t.main->CaricaListaDoc(documenti, QStringLiteral("Lista documenti collegati a"));
             return t.activeChild();
         },
         true},
        {"linked documents pick list", [](EscapeKeys& t) { return t.made(QStringLiteral("frmListaDocModal")); }, true},
        {"trash", [](EscapeKeys& t) { return t.made(QStringLiteral("frmEliminaDoc")); }, true},
        {"generation", [](EscapeKeys& t) { return t.made(QStringLiteral("frmGenera")); }, true},
        {"instalment", [](EscapeKeys& t) { return t.made(QStringLiteral("frmModPagamenti")); }, true},
        {"instalment split", [](EscapeKeys& t) { return t.made(QStringLiteral("frmRateizza")); }, true},
        {"instalment merge", [](EscapeKeys& t) { return t.made(QStringLiteral("frmUnifica")); }, true},
        {"numbering", [](EscapeKeys& t) { return t.made(QStringLiteral("frmNumerazione")); }, true},
        {"new year", [](EscapeKeys& t) { return t.made(QStringLiteral("frmNumAnni")); }, true},
        {"letterhead", [](EscapeKeys& t) { return t.made(QStringLiteral("frmIntestazReport")); }, true},
        {"line of a linked document", [](EscapeKeys& t) { return t.made(QStringLiteral("frmDettaglioLista")); }, true},
        {"discount calculator", [](EscapeKeys& t) { return t.built<frmCalcSconto>(); }, true},
        {"settings", [](EscapeKeys& t) { return t.built<frmImpostazioni>(); }, true},
        {"database tools", [](EscapeKeys& t) { return t.built<frmUtilityDb>(); }, true},
        {"database chooser", [](EscapeKeys& t) { return t.built<frmDatabase>(); }, true},
        {"folder chooser", [](EscapeKeys& t) { return t.built<frmChangeDir>(); }, true},
        {"login", [](EscapeKeys& t) { return t.built<frmEntrata>(); }, false},
        {"first-run information", [](EscapeKeys& t) { return t.built<frmInfoSetup>(); }, false},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open(*this);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        QPointer<QWidget> outer = outerOf(window);
        QPointer<QWidget> guard = window;
        QTest::keyClick(keyboardTarget(window), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool open = guard && outer && outer->isVisible() && window->isVisible();
        EXPECT_EQ(open, !c.closes);
        EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().first().text.toStdString();
        if (guard && guard->isVisible())
            guard->hide();
    }
}

// The modal list of documents opened by its opener: Escape ends the modal
// display with no document chosen.
TEST_F(EscapeKeys, EscapeInThePickListChoosesNothing)
{
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) "
                           "VALUES (5, 'F', 1, '001', 2026, '2026-03-15')"));
    bool hidden = false;
    ui.answerModal([&hidden](QWidget& list) {
        list.show();
        auto* first = list.findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_NE(first, nullptr);
        first->setCurrentRow(0);
        QTest::keyClick(first, Qt::Key_Escape);
        hidden = !list.isVisible();
    });
    const long chosen = main->CaricaListaDocModal(
        {QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE"), {}},
        QStringLiteral("Lista documenti da collegare a"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(chosen, 0);
}

} // namespace
