// The places in the running main window: opened from the tables menu, a
// municipality added, found by the start of its name and picked into a new
// party's address; the default place's key changed, and the settings, a new
// party and the places window after it.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "maintenance/frmImpostazioni.h"
#include "places/frmComuni.h"
#include "places/frmModComuni.h"
#include "places/frmTrovaComuni.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "startup/settingsload.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture with the program's real windows on a database holding a single place: ROMA in province
// RM, region LA, country I. The tests know every row, so they can compare whole lists and exact
// counts.
class PlacesFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        // Emptied from the towns upwards and filled below from the country downwards, so that at
        // no moment does a row name a parent that is missing.
        for (const char* table : {"COMUNE", "PROVINCIA", "REGIONE", "PAESE"})
            execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        execute(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('I', 'ITALIA')"));
        execute(QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'LA', 'LAZIO')"));
        execute(QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) "
                               "VALUES ('I', 'LA', 'RM', 'ROMA')"));
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', 'ROMA', '00100')"));
        // The default place held in memory must name the rows just written, since the windows read
        // it from these variables.
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
        main->show();
    }

    // Clears the change flags of any party editor still open before the base class takes the
    // windows down, so that none of them counts as having unsaved edits. The order matters:
    // afterwards would be too late.
    void TearDown() override
    {
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        HubTest::TearDown();
    }

    // Null when no window is active or when the active one is of another type, so a single check
    // covers both. Tests also use it to prove that an editor is no longer in front.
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

    // Nothing but name and postal code is typed below; the new town gets its province from the
    // place selected here, hence RM in the row counted after saving.
    main->menuClick(QStringLiteral("mnuPopComuniNuovoComune"));
    auto* editor = active<frmModComuni>();
    ASSERT_NE(editor, nullptr);
    editor->txtNome_Comune->setText(QStringLiteral("ANZIO"));
    editor->txtCap->setText(QStringLiteral("00042"));
    main->Salva();
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME='ANZIO' AND CAP='00042' AND ID_PROVINCIA='RM'")), 1);
    // After the save the places window has moved to the new town by itself.
    EXPECT_EQ(places->cella(1), QStringLiteral("ANZIO"));

    // ANZIO sorts before ROMA, so ROMA is now in row 2. The selection is moved away from the new
    // town, otherwise the search below would have nothing to prove.
    places->fxg()->setRow(2);
    ASSERT_EQ(places->cella(1), QStringLiteral("ROMA"));
    ui.answerInput(QStringLiteral("anz"));
    // This runs while the search window is open. The cast is to a reference and throws if a
    // different window appears. Items are numbered from 1, and the search ignores case: anz finds
    // ANZIO.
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
    // Four empty levels bring the window forward without moving its selection, which is still on
    // ANZIO from the search.
    main->CaricaComuni(QString(), QString(), QString(), QString());
    ASSERT_EQ(active<frmComuni>(), places);
    // The confirmed row goes to the party editor, which lay in front until the places window was
    // called, and fills town, postal code, province and country together.
    places->Toolbar(QStringLiteral("Inserisci"));
    EXPECT_EQ(active<frmModAnag>(), party);
    EXPECT_EQ(party->txtCitta->text(), QStringLiteral("ANZIO"));
    EXPECT_EQ(party->txtCap->text(), QStringLiteral("00042"));
    EXPECT_EQ(party->txtProvincia->text(), QStringLiteral("RM"));
    EXPECT_EQ(party->txtPaese->text(), QStringLiteral("I"));
}

TEST_F(PlacesFlow, ThePlaceSearchListsOnlyWhatStartsWithTheTypedTextAsTyped)
{
    // The names are pasted into the SQL text, so the quote in L'AQUILA has to be doubled here.
    for (const char* name : {"L''AQUILA", "50% ROMA", "5000 ROMA", "[R]OMA", "R_MA"})
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', '%1', '00100')")
                    .arg(QLatin1String(name)));
    struct Case {
        const char* typed;
        QStringList listed;
    };
    // Every text has a near miss in the table: "50%" must leave out 5000 ROMA, "r_" must leave out
    // ROMA, which an underscore wildcard would accept, and "ro" must leave out 50% ROMA, where the
    // letters are not at the start.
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
            // Rows count from 1, and sub-item 3 is the town's name, after country, region and
            // province.
            for (int row = 1; row <= found.lswTrova->itemCount(); ++row)
                listed << found.lswTrova->item(row).subItem(3);
        });
        main->TrovaComune(QStringLiteral("comune"));
        EXPECT_EQ(listed, c.listed);
    }
    // ROMA from the fixture and the five names added above.
    EXPECT_EQ(count(QStringLiteral("COMUNE")), 6);
}

// The default place's town renamed, or a place above it recoded, by a
// level of the places window's menu.
struct DefaultKeyChange {
    const char* name;
    const char* level;
    const char* box;   // the editor's box typed into
    const char* typed;
    QStringList place;   // the default place then: country, region, province, town
    const char* cap;     // the town's postal code then
};

// GoogleTest finds this function by the type of its argument and prints the case name in its
// reports, instead of the raw bytes of the struct.
void PrintTo(const DefaultKeyChange& change, std::ostream* out)
{
    *out << change.name;
}

class DefaultPlaceFlow : public PlacesFlow, public ::testing::WithParamInterface<DefaultKeyChange> {
protected:
    void SetUp() override
    {
        PlacesFlow::SetUp();
        // The settings row as the first start writes it: ROMA under I/LA/RM.
        execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        // ModDatabase writes the missing settings row and CaricaGlobali then reads it into the
        // global variables, so this order is required.
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        ModGlobali::SALVA_IMPO_FORM = false;
    }

    // Fields are joined by a bar and rows by a semicolon. One row reads I|LA|RM|ROMA, and a second
    // settings row would show up as extra text in the comparison.
    static QString settingsRow()
    {
        return programRows(QStringLiteral("SELECT PAESE, REGIONE, PROVINCIA, COMUNE FROM IMPOSTAZIONI")).join(';');
    }
};

// One flow for all levels: a key is changed in the editor, then everything that refers to the
// default place by that key must have followed it.
TEST_P(DefaultPlaceFlow, ANewPartyAndTheSettingsKeepTheDefaultTownAndItIsNotDeleted)
{
    const DefaultKeyChange& c = GetParam();
    ASSERT_EQ(settingsRow(), QStringLiteral("I|LA|RM|ROMA"));
    main->Toolbar1_ButtonMenuClick(QStringLiteral("TabComuni"));
    frmComuni* places = active<frmComuni>();
    ASSERT_NE(places, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(places->cella(1), QStringLiteral("ROMA"));
    // The level completes the menu name: Provincia gives mnuPopComuniModificaProvincia.
    main->menuClick(QStringLiteral("mnuPopComuniModifica") + QLatin1String(c.level));
    auto* editor = active<frmModComuni>();
    ASSERT_NE(editor, nullptr);
    // The box is looked up by its object name, which lets one test body type into a different
    // field for each case.
    auto* box = editor->findChild<QLineEdit*>(QLatin1String(c.box));
    ASSERT_NE(box, nullptr);
    box->setText(QLatin1String(c.typed));
    main->Salva();
    QApplication::processEvents();
    EXPECT_EQ(active<frmModComuni>(), nullptr);
    EXPECT_EQ(settingsRow(), c.place.join(QLatin1Char('|')));
    EXPECT_EQ((QStringList{ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE}), c.place);

    // Anagrafica > Clienti, Nuovo: the first address starts at the default
    // town, with its postal code.
    main->CaricaAnag(QString());
    auto* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    list->Toolbar(QStringLiteral("Nuovo"));
    auto* party = active<frmModAnag>();
    ASSERT_NE(party, nullptr);
    party->VisLblRecapiti();
    // Selects the address line, marked R in column 1, so that Inserisci adds an address.
    for (int row = 1; row < party->fxgRec->rows(); ++row)
        if (party->fxgRec->textMatrix(row, 1) == QLatin1String("R"))
            party->fxgRec->setRow(row);
    party->fxgRec->setFocus();
    party->Inserisci();
    EXPECT_EQ((QStringList{party->txtPaese->text(), party->txtRegione->text(), party->txtProvincia->text(),
                           party->txtCitta->text(), party->txtCap->text()}),
              c.place + QStringList{QLatin1String(c.cap)});

    // The settings, saved as they are, find their town: no question.
    const long towns = count(QStringLiteral("COMUNE"));
    {
        // The record already holds earlier dialogs, so only a difference in its length shows
        // whether saving the settings asked anything.
        const qsizetype shownBefore = ui.shown().size();
        frmImpostazioni settings;
        QTest::mouseClick(settings.cmdOk, Qt::LeftButton);
        EXPECT_EQ(ui.shown().size(), shownBefore) << ui.shown().last().text.toStdString();
        EXPECT_FALSE(settings.changed());
    }
    EXPECT_EQ(settingsRow(), c.place.join(QLatin1Char('|')));
    EXPECT_EQ(count(QStringLiteral("COMUNE")), towns);

    // The changed place holds the default town: it is not deleted.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    places->Elimina(QLatin1String(c.level));
    EXPECT_EQ(messages().last(), QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è quello "
                                                   "specificato nelle impostazioni come l'elemento di default."));
    EXPECT_EQ(count(QStringLiteral("COMUNE")), towns);
}

// Each case changes one key, and the place lists what must be found afterwards at all four levels.
// The postal code case leaves the place as it was and alters only the code, 00100 to 00118. The
// case names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Levels, DefaultPlaceFlow,
    ::testing::Values(
        DefaultKeyChange{"TownRenamed", "Comune", "txtNome_Comune", "ROMA CAPITALE", {"I", "LA", "RM", "ROMA CAPITALE"},
                         "00100"},
        DefaultKeyChange{"TownsPostalCodeChanged", "Comune", "txtCap", "00118", {"I", "LA", "RM", "ROMA"}, "00118"},
        DefaultKeyChange{"ProvinceRecoded", "Provincia", "txtSigla_Provincia", "RO", {"I", "LA", "RO", "ROMA"}, "00100"},
        DefaultKeyChange{"RegionRecoded", "Regione", "txtSigla_Regione", "LZ", {"I", "LZ", "RM", "ROMA"}, "00100"},
        DefaultKeyChange{"CountryRecoded", "Paese", "txtSigla_Paese", "IT", {"IT", "LA", "RM", "ROMA"}, "00100"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
