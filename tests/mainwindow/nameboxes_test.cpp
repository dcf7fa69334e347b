// Every one-line box that shows a place or a party, in every window that has
// one, opened as the program opens it: a name longer than the box shows from
// its start when the program has set it, while the Tab key has it selected,
// and after the focus has left it.

#include "hubsandbox.h"

#include "core/globals.h"
#include "core/listwindow.h"
#include "core/placeswindow.h"
#include "documents/FrmDocumento.h"
#include "documents/transportframe.h"
#include "maintenance/frmImpostazioni.h"
#include "places/frmModComuni.h"
#include "registry/frmModAnag.h"
#include "platform/vb/date.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// A box of a window and the name it shows; no name: the box shows what the
// window loaded into it.
struct NameBox {
    const char* box;
    const char* name;
};

const char* const Party = "COSTRUZIONI EDILI ROSSI E FIGLI";
const char* const Town = "SAN GIOVANNI IN PERSICETO";
const char* const Company = "COSTRUZIONI EDILI ROSSI E FIGLI - SOCIETA' A RESPONSABILITA' LIMITATA";

class NameBoxes : public hub::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        startIn2011();
        // The party every party box names, of every category.
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, ISFORNITORE, "
                               "ISVETTORE, ISPERSONALE, ISALTRO) VALUES ('%1', '%1', 1, -1, -1, -1, -1, -1)")
                    .arg(QLatin1String(Party)));
        main->show();
        QApplication::setActiveWindow(main);
    }

    void TearDown() override
    {
        // The editors drop the names the test gave them, asking nothing.
        for (QWidget* window : Forms::loaded()) {
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
            if (auto* editor = qobject_cast<frmModComuni*>(window))
                editor->setOperazione(QStringLiteral("vis"));
        }
        dropUnsavedDocuments();
        HubTest::TearDown();
    }

    // The character at the box's left edge, as the box paints itself now.
    static int firstShown(QLineEdit* box)
    {
        box->repaint();
        return box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2));
    }

    // The focus on the next control of the window that takes it.
    static void elsewhere(QLineEdit* box)
    {
        for (QWidget* next = box->nextInFocusChain(); next && next != box; next = next->nextInFocusChain())
            if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
                && next->window() == box->window()) {
                next->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (!box->hasFocus())
                    return;
            }
        ADD_FAILURE() << "no other control takes the focus";
    }

    // Each box of the window, its name set by the program while the user is
    // elsewhere, then entered with Tab and left.
    static void check(QWidget& window, std::initializer_list<NameBox> boxes)
    {
        window.show();
        QApplication::setActiveWindow(window.window());
        QApplication::processEvents();
        for (const NameBox& c : boxes) {
            SCOPED_TRACE(window.objectName().toStdString() + "." + c.box);
            auto* box = window.findChild<QLineEdit*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            const QString before = box->text();
            if (c.name) {
                elsewhere(box);
                box->setText(QLatin1String(c.name));
                ASSERT_EQ(box->text(), QLatin1String(c.name));
            }
            QApplication::processEvents();
            ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width())
                << "the name is wider than the box";
            EXPECT_EQ(firstShown(box), 0) << "set by the program: " << box->text().toStdString();

            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (box->hasFocus() && !box->isReadOnly()) {
                EXPECT_EQ(box->selectedText(), box->text());
                EXPECT_EQ(firstShown(box), 0) << "selected by the Tab key";
            }
            elsewhere(box);
            EXPECT_EQ(firstShown(box), 0) << "left";
            box->setText(before);
        }
    }

    QWidget& active() const
    {
        QWidget* window = main->ActiveForm();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    void openEditorOfActiveList() const
    {
        auto* list = dynamic_cast<ListWindow*>(main->ActiveForm());
        ASSERT_NE(list, nullptr);
        list->NuovoRecord();
    }
};

TEST_F(NameBoxes, TheSettingsShowTheirPlacesFromTheStart)
{
    ModGlobali::COMUNE = QStringLiteral("ROMA CAPITALE");
    ModGlobali::STM_COMUNE = QLatin1String(Town) + QStringLiteral(" (BOLOGNA)");
    bool looked = false;
    ui.answerModal([&](QWidget& window) {
        check(window, {{"txtComune", nullptr}});
        // The page of the documents: the place they are issued at.
        auto& settings = dynamic_cast<frmImpostazioni&>(window);
        QTest::mouseClick(settings.lblFatt, Qt::LeftButton);
        check(window, {{"txtStm_Comune", nullptr}});
        looked = true;
    });
    main->mnuStrumentiImpostazioni_Click();
    EXPECT_TRUE(looked);
}

TEST_F(NameBoxes, TheLetterheadShowsTheCompanyFromTheStart)
{
    bool looked = false;
    ui.answerModal([&](QWidget& window) {
        check(window, {{"txtSocieta", Company}});
        looked = true;
    });
    main->CaricaIntestazione(false);
    EXPECT_TRUE(looked);
}

TEST_F(NameBoxes, TheChildWindowsShowTheirPlacesAndPartiesFromTheStart)
{
    struct WindowCase {
        const char* window;
        std::function<void()> open;
        std::initializer_list<NameBox> boxes;
    };
    // A transport document shows its carrier's code once the goods travel by
    // carrier.
    const auto byCarrier = [this] {
        auto* document = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        ASSERT_NE(document, nullptr);
        document->transport().optD_Mezzo[0]->click();
    };
    const WindowCase windows[] = {
        {"FrmDocumento", [this] { main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0); },
         {{"txtAlias", Party}, {"txtLuogo_emiss", Town}}},
        {"FrmDocumento",
         [this, byCarrier] {
             main->ApriDoc(QStringLiteral("B"), QStringLiteral("001"), 2011, 0);
             byCarrier();
         },
         {{"txtD_Alias", Party}, {"txtV_Alias", Party}}},
        {"frmDocEntrata", [this] { main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, 0); },
         {{"txtAlias", Party}}},
        {"frmModAnag",
         [this] {
             main->CaricaAnag(QStringLiteral("C"));
             openEditorOfActiveList();
         },
         {{"txtAlias", Party}, {"txtRagione_sociale", Party}}},
        {"frmModComuni",
         [this] {
             main->CaricaComuni(QString(), QString(), QString(), QString());
             auto* places = dynamic_cast<PlacesWindow*>(main->ActiveForm());
             ASSERT_NE(places, nullptr);
             places->ApriModComuni(QStringLiteral("Paese"), QStringLiteral("ins"));
         },
         {{"txtNome_Paese", Town}}},
        {"frmDocFiltro",
         [this] {
             main->ApriFiltroDoc();
             auto* more = main->ActiveForm()->findChild<QPushButton*>(QStringLiteral("cmdAvanzate"));
             ASSERT_NE(more, nullptr);
             more->click();
         },
         {{"txtAlias", Party}}},
        {"frmPagFiltro", [this] { main->ApriFiltroPag(); }, {{"txtAlias", Party}}},
        {"frmStampe", [this] { main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger(); },
         {{"txtAlias", Party}}},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.window);
        w.open();
        QWidget& window = active();
        ASSERT_EQ(window.objectName(), QLatin1String(w.window));
        check(window, w.boxes);
    }
}

} // namespace
