// The places in the running main window: opened from the tables menu, a
// municipality added, found by the start of its name and picked into a new
// party's address.

#include "hubsandbox.h"

#include "places/frmComuni.h"
#include "places/frmModComuni.h"
#include "places/frmTrovaComuni.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"

#include <QApplication>
#include <QLineEdit>

namespace {

class PlacesFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        for (const char* table : {"COMUNE", "PROVINCIA", "REGIONE", "PAESE"})
            execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        execute(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('I', 'ITALIA')"));
        execute(QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'LA', 'LAZIO')"));
        execute(QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) "
                               "VALUES ('I', 'LA', 'RM', 'ROMA')"));
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', 'ROMA', '00100')"));
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
        main->show();
    }

    void TearDown() override
    {
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        HubTest::TearDown();
    }

    template <class Window>
    Window* active() const { return qobject_cast<Window*>(main->ActiveForm()); }
};

TEST_F(PlacesFlow, AMunicipalityAddedIsFoundAndPickedIntoAPartysAddress)
{
    main->Toolbar1_ButtonMenuClick(QStringLiteral("TabComuni"));
    frmComuni* places = active<frmComuni>();
    ASSERT_NE(places, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(places->cella(1), QStringLiteral("ROMA"));

    main->menuClick(QStringLiteral("mnuPopComuniNuovoComune"));
    auto* editor = active<frmModComuni>();
    ASSERT_NE(editor, nullptr);
    editor->txtNome_Comune->setText(QStringLiteral("ANZIO"));
    editor->txtCap->setText(QStringLiteral("00042"));
    main->Salva();
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME='ANZIO' AND CAP='00042' AND ID_PROVINCIA='RM'")), 1);
    EXPECT_EQ(places->cella(1), QStringLiteral("ANZIO"));

    places->fxg()->setRow(2);
    ASSERT_EQ(places->cella(1), QStringLiteral("ROMA"));
    ui.answerInput(QStringLiteral("anz"));
    ui.answerModal([](QWidget& window) {
        auto& found = dynamic_cast<frmTrovaComuni&>(window);
        ASSERT_EQ(found.lswTrova->itemCount(), 1);
        found.lswTrova->setSelectedItem(&found.lswTrova->item(1));
        found.Scegli();
    });
    main->menuClick(QStringLiteral("mnuPopComuniTrovaComune"));
    EXPECT_EQ(places->cella(1), QStringLiteral("ANZIO"));

    // Anagrafica > Clienti, Nuovo; then the places window comes forward from
    // the editor and its row is confirmed into the address.
    main->CaricaAnag(QString());
    auto* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    list->Toolbar(QStringLiteral("Nuovo"));
    auto* party = active<frmModAnag>();
    ASSERT_NE(party, nullptr);
    main->CaricaComuni(QString(), QString(), QString(), QString());
    ASSERT_EQ(active<frmComuni>(), places);
    places->Toolbar(QStringLiteral("Inserisci"));
    EXPECT_EQ(active<frmModAnag>(), party);
    EXPECT_EQ(party->txtCitta->text(), QStringLiteral("ANZIO"));
    EXPECT_EQ(party->txtCap->text(), QStringLiteral("00042"));
    EXPECT_EQ(party->txtProvincia->text(), QStringLiteral("RM"));
    EXPECT_EQ(party->txtPaese->text(), QStringLiteral("I"));
}

TEST_F(PlacesFlow, ThePlaceSearchListsOnlyWhatStartsWithTheTypedTextAsTyped)
{
    for (const char* name : {"L''AQUILA", "50% ROMA", "5000 ROMA", "[R]OMA", "R_MA"})
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', '%1', '00100')")
                    .arg(QLatin1String(name)));
    struct Case {
        const char* typed;
        QStringList listed;
    };
    const Case cases[] = {
        {"l'a", {"L'AQUILA"}}, {"50%", {"50% ROMA"}}, {"[r", {"[R]OMA"}}, {"r_", {"R_MA"}}, {"ro", {"ROMA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList listed;
        ui.answerInput(QString::fromUtf8(c.typed));
        ui.answerModal([&](QWidget& window) {
            auto& found = dynamic_cast<frmTrovaComuni&>(window);
            // Reloading binds the same text again.
            ui.answerMessage(ui::vbYes);
            emit found.Toolbar1->ButtonClick(QStringLiteral("Ricarica"));
            for (int row = 1; row <= found.lswTrova->itemCount(); ++row)
                listed << found.lswTrova->item(row).subItem(3);
        });
        main->TrovaComune(QStringLiteral("comune"));
        EXPECT_EQ(listed, c.listed);
    }
    EXPECT_EQ(count(QStringLiteral("COMUNE")), 6);
}

} // namespace
