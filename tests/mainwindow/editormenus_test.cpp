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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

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

} // namespace
