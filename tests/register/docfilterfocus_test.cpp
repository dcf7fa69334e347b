// The document filter giving up the focus when it hides: the main window's
// menus are set again for what is left in front.

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "register/frmDocFiltro.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// The main window's stand-in, recording for which window the menus were set
// ("MDIForm1" for the main window's own state).
class MenuRecorder : public MainWindowStandIn {
public:
    using MainWindowStandIn::MainWindowStandIn;
    void ImpostaMenu(QWidget* window) override
    {
        menus << (window ? window->objectName() : QStringLiteral("MDIForm1"));
    }
    QStringList menus;
};

class DocFilterFocus : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        ModGlobali::SALVA_IMPO_FORM = false;
        recorder = std::make_unique<MenuRecorder>(area->window());
        core::setMainWindow(recorder.get());
    }

    void TearDown() override
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        ChildWindowSandbox::TearDown();
        recorder.reset();
    }

    std::unique_ptr<MenuRecorder> recorder;
};

TEST_F(DocFilterFocus, HidingSetsTheMenusForTheMainWindowOrForTheChildWindowInFront)
{
    enum class Come { Annulla, CloseBox };
    const struct {
        const char* name;
        bool registro;   // the register open behind the filter
        Come come;
        const char* menus;
    } cases[] = {
        {"alone, Annulla", false, Come::Annulla, "MDIForm1"},
        {"alone, its close box", false, Come::CloseBox, "MDIForm1"},
        {"over the register, Annulla", true, Come::Annulla, "frmGrigliaDoc"},
        {"over the register, its close box", true, Come::CloseBox, "frmGrigliaDoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is one of the windows the main window keeps loaded.
        auto* filtro = new frmDocFiltro;
        Forms::add(filtro);
        ModGlobali::NumFormBase = Forms::loaded().size();
        QWidget* registro = nullptr;
        if (c.registro) {
            registro = plainChild(QStringLiteral("frmGrigliaDoc"));
            Forms::add(registro);
        }
        child(filtro);
        ASSERT_EQ(activeChild(), filtro);
        recorder->menus.clear();

        if (c.come == Come::Annulla)
            filtro->cmdAnnulla->click();
        else
            filtro->parentWidget()->close();

        EXPECT_TRUE(filtro->parentWidget()->isHidden()) << "only hidden";
        ASSERT_FALSE(recorder->menus.isEmpty());
        EXPECT_EQ(recorder->menus.last(), QString::fromLatin1(c.menus));

        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
    }
}

} // namespace
