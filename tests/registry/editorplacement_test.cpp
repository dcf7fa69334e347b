// The registry entry editor opened from the list as a child window: shown
// normally, at the size its last closing left, however often it opens.

#include "support/childwindowsandbox.h"

#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

namespace {

// The stand-in with the editor's menu items and toolbar buttons, none of
// which this test looks at.
class MainWindowWithItems : public MainWindowStandIn {
public:
    using MainWindowStandIn::MainWindowStandIn;
    QAction* menuItem(const QString&) override { return nullptr; }
    void setToolbarButtonEnabled(const QString&, bool) override {}
};

class EditorPlacement : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        withItems_ = std::make_unique<MainWindowWithItems>(area->window());
        core::setMainWindow(withItems_.get());
        saved_ = ModGlobali::SALVA_IMPO_FORM;
        ModGlobali::SALVA_IMPO_FORM = true;
        list = child(new frmAnagrafica);
        Forms::setTag(list, QStringLiteral("frmAnagrafica"));
        list->setSqlString(QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOME, COGNOME, TIPO FROM ANAGRAFICA"));
    }

    void TearDown() override
    {
        ModGlobali::SALVA_IMPO_FORM = saved_;
        ChildWindowSandbox::TearDown();
    }

    // The frame of the editor the list's Nuovo opens.
    QMdiSubWindow* newParty()
    {
        list->NuovoRecord();
        QCoreApplication::processEvents();
        frmModAnag* editor = list->editorAnagrafica();
        return editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
    }

    void closeEditor(QMdiSubWindow* frame)
    {
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmAnagrafica* list = nullptr;

private:
    std::unique_ptr<MainWindowWithItems> withItems_;
    bool saved_ = false;
};

TEST_F(EditorPlacement, ANewPartysEditorOpensNormallyAtTheSizeItWasLastClosedWith)
{
    QMdiSubWindow* frame = newParty();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    EXPECT_GT(frame->width(), 400);
    EXPECT_GT(frame->height(), 400);
    frame->resize(frame->size() + QSize(30, 20));
    const QSize closed = frame->size();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        closeEditor(frame);
        frame = newParty();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        EXPECT_EQ(frame->size(), closed);
    }
}

} // namespace
