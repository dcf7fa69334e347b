// First: the checks of the sandbox print texts as texts.
#include "platform/os/qtprinters.h"

#include "placessandbox.h"

#include "core/query.h"
#include "support/refusedcommit.h"
#include "support/seeding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class Places : public PlacesSandbox {};

// Follows one choice down the levels: a country picks its first region, that the first province,
// and that fills the grid. For Italy this ends at LAZIO, ROMA and CIVITÀ, the first of each by
// name.
TEST_F(Places, ChoosingAPlaceRefillsTheLevelsBelowDownToTheGrid)
{
    open(QStringLiteral("I"));
    EXPECT_EQ(places->cmbPaese->currentText(), QStringLiteral("ITALIA (I)"));
    EXPECT_EQ(shown(), QString::fromUtf8("I/LA/RM/CIVITÀ"));
    EXPECT_EQ(municipalities(), (QStringList{QString::fromUtf8("CIVITÀ"), "L'ARICCIA", "O\"NEILL", "ROMA"}));
    EXPECT_EQ(places->Label2->text(), QStringLiteral("Comuni trovati: n. 4"));
    // Column 0 holds the postal code and column 1 the name, an order the helpers of the sandbox
    // rely on.
    EXPECT_EQ(places->fxg()->textMatrix(0, 0), QStringLiteral("Cap"));

    // Entries are looked up by the code stored as their data, since their visible text is made of
    // name and code.
    places->cmbPaese->setCurrentIndex(places->cmbPaese->findData(QStringLiteral("F")));
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
    EXPECT_EQ(places->Paese(), QStringLiteral("F"));

    // A country without regions empties the levels below; the stored codes stay.
    places->cmbPaese->setCurrentIndex(places->cmbPaese->findData(QStringLiteral("SM")));
    EXPECT_EQ(places->cmbRegione->count(), 0);
    EXPECT_EQ(places->cmbProvincia->count(), 0);
    EXPECT_EQ(municipalities(), QStringList{"[Nessun comune presente!]"});
    // LA and HE are left over from France, the last country that had these levels. The stored
    // codes can therefore differ from what the combo boxes show.
    EXPECT_EQ(places->Regione(), QStringLiteral("LA"));
    EXPECT_EQ(places->Provincia(), QStringLiteral("HE"));
    // The flag must be down again when the chain of refills is over.
    EXPECT_FALSE(places->occupata());
}

// The place is given in whole or in part before the window is shown. Missing parts come from the
// settings, or from the first entry of a level when the given part leads away from the default
// place.
TEST_F(Places, TheWindowIsBroughtToTheGivenPlace)
{
    struct Case {
        const char* paese;
        const char* regione;
        const char* provincia;
        const char* comune;
        const char* expected;
    };
    // The town may be just the start of a name: "EMP" under I/TO/FI finds EMPOLI. With only TO
    // given, the first province is FI and the first town by name again EMPOLI.
    const Case cases[] = {
        {"I", "TO", "FI", "EMP", "I/TO/FI/EMPOLI"},
        {"", "", "", "", "I/LA/RM/ROMA"},                       // the settings' default place at the first activation
        {"", "TO", "", "", "I/TO/FI/EMPOLI"},                  // a region looked up in the default country
        {"", "LA", "", "", "I/LA/RM/CIVITÀ"},                  // a code of two countries: the default one's region
        {"F", "", "", "", "F/LA/HE/MONTPELLIER"},
        {"", "", "", "l'ar", "I/LA/RM/L'ARICCIA"},              // a name start in any letter case
        {"", "", "", "o\"n", "I/LA/RM/O\"NEILL"},
        {"", "", "", "fies", "I/TO/FI/FIESOLE"},                // outside the default province, so the first found
        {"XX", "", "", "", "///[Nessun comune presente!]"},    // no such country: nothing to show
    };
    for (const Case& c : cases) {
        open(QString::fromUtf8(c.paese), QString::fromUtf8(c.regione), QString::fromUtf8(c.provincia),
             QString::fromUtf8(c.comune));
        EXPECT_EQ(shown(), QString::fromUtf8(c.expected)) << c.paese << c.regione << c.provincia << c.comune;
        EXPECT_FALSE(places->occupata());
        // Takes the window away with its subwindow before the next case opens another.
        delete places->parentWidget();
    }
}

// Setting a region on an open window searches all countries in order of name, not just the one
// shown. From Tuscany, LA therefore leads to France, and the country code has to change along with
// it.
TEST_F(Places, ARegionCodeIsLookedUpInEveryCountryAndTheCountryFollows)
{
    open(QStringLiteral("I"), QStringLiteral("TO"));
    places->setRegione(QStringLiteral("LA"));   // LANGUEDOC comes before LAZIO
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
    EXPECT_EQ(places->Paese(), QStringLiteral("F"));
    places->setRegione(QStringLiteral("LA"));   // the same value: nothing happens
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
}

// The signal must carry the five values of the row and name the window that is to receive them. A
// province without towns must send nothing.
TEST_F(Places, AConfirmedMunicipalityGoesToTheRegistryEditorUnderneath)
{
    // Created before the places window, so that it lies directly underneath.
    QWidget* editor = plainChild(QStringLiteral("frmModAnag"));
    open(QStringLiteral("I"));
    QSignalSpy picks(&places->pickEvents(), &PickEvents::ScegliComune);
    selectRow(QStringLiteral("L'ARICCIA"));
    places->Toolbar(QStringLiteral("Inserisci"));
    ASSERT_EQ(picks.size(), 1);
    QVariantList picked = picks.first();
    ASSERT_EQ(picked.size(), 6);
    // takeLast removes the receiver, which leaves the five values for the comparison below.
    EXPECT_EQ(picked.takeLast().value<QWidget*>(), editor);   // the pick is for the editor underneath
    EXPECT_EQ(picked, (QVariantList{"I", "LA", "RM", "L'ARICCIA", "00040"}));

    // An empty province offers nothing to pick.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(places->parentWidget()));
    // VITERBO has no towns, so the grid's one data row is the notice.
    places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("VT")));
    EXPECT_EQ(municipalities(), QStringList{"[Nessun comune presente!]"});
    places->fxg()->setRow(1);
    // The notice row can be made current and double-clicked, but it is no town: the number of
    // picks stays at 1.
    emit places->fxg()->dblClick();
    EXPECT_EQ(picks.size(), 1);
}

// Each case types one pair of values, saves, and expects a particular message with the editor
// still open. Nothing may reach the table of towns, which is compared as a whole at the end.
TEST_F(Places, TheEditorChecksEachLevelAndKeepsARefusedSaveOpen)
{
    struct Case {
        const char* level;
        // For a town, code stands for the name box and name for the postal code box; for the other
        // levels they are the code and the name of the place.
        const char* code;
        const char* name;
        const char* message;
    };
    // FIRENZE 50100 lies in Tuscany while the window shows Lazio, so the case proves that a
    // duplicate is found beyond the current province. Where just one value is missing, the message
    // must name that one.
    const Case cases[] = {
        {"Comune", "", "00199", "Inserire il nome del Comune."},
        {"Comune", "NUOVO", "", "Inserire il Cap del comune."},
        {"Comune", "FIRENZE", "50100", "La sigla immessa è già esistente. Impossibile salvarla."},
        {"Regione", "", "", "Inserire la sigla della Regione."},
        {"Regione", "TO", "ALTRA", "La sigla immessa è già esistente. Impossibile salvarla."},
        {"Provincia", "VT", "", "Inserire il nome della Provincia."},
        {"Paese", "F", "FRANCE", "La sigla immessa è già esistente. Impossibile salvarla."},
    };
    open(QStringLiteral("I"));
    const QStringList before = table("SELECT * FROM COMUNE");
    for (const Case& c : cases) {
        const QString level = QString::fromUtf8(c.level);
        // "ins" opens the editor for a new place, "mod" for a change to the selected one.
        places->ApriModComuni(level, QStringLiteral("ins"));
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Inserisci ") + level);
        const bool comune = level == QLatin1String("Comune");
        // The boxes of the upper levels follow one naming pattern and are found by it, for
        // instance txtSigla_Regione. Those of the town have names of their own.
        QLineEdit* code = comune ? editor()->txtNome_Comune : editor()->findChild<QLineEdit*>(QStringLiteral("txtSigla_") + level);
        QLineEdit* name = comune ? editor()->txtCap : editor()->findChild<QLineEdit*>(QStringLiteral("txtNome_") + level);
        // A line edit signals a change only when its text differs. Passing through "X" makes an
        // empty code count as typed as well; without it the case with two empty values would not
        // differ from the untouched editor tested at the end, which gets another message.
        code->setText(QStringLiteral("X"));
        code->setText(QString::fromUtf8(c.code));
        name->setText(QString::fromUtf8(c.name));
        ui.answerMessage(ui::vbOK);
        editor()->Salva();
        // Lets a close that was merely posted take effect, so a pointer that is still set proves
        // the editor stayed open.
        QApplication::processEvents();
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message)) << c.level << c.code;
        ASSERT_NE(editor(), nullptr) << c.level << c.code;
        EXPECT_EQ(code->text(), QString::fromUtf8(c.code));
        editor()->Annulla();   // no question in leaving
        QApplication::processEvents();
        EXPECT_EQ(editor(), nullptr);
    }
    EXPECT_EQ(table("SELECT * FROM COMUNE"), before);

    // Nothing typed: "Inserire i dati."
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("ins"));
    // A new town shows the places above it already filled in, but their frame is disabled: they
    // tell where it will go and cannot be typed over.
    EXPECT_EQ(editor()->txtSigla_Paese->text(), QStringLiteral("I"));
    EXPECT_EQ(editor()->txtNome_Provincia->text(), QStringLiteral("ROMA"));
    EXPECT_FALSE(editor()->frProvincia->isEnabled());
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire i dati."));
    editor()->Annulla();
}

// A new country, region or province starts in its code box, a new town in its name box, as a town
// has no code.
TEST_F(Places, TheEditorOpensInTheFirstBoxOfItsLevel)
{
    open(QStringLiteral("I"));
    struct Case {
        const char* level;
        const char* box;
    } cases[] = {{"Paese", "txtSigla_Paese"}, {"Regione", "txtSigla_Regione"}, {"Provincia", "txtSigla_Provincia"},
                 {"Comune", "txtNome_Comune"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        places->ApriModComuni(QString::fromUtf8(c.level), QStringLiteral("ins"));
        ASSERT_NE(editor(), nullptr);
        // focusWidget reports the focus of the active window only, so the editor's window is
        // activated before asking.
        QApplication::setActiveWindow(editor()->window());
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.box));
        editor()->Annulla();
        QApplication::processEvents();
    }
}

// Saves a new town with one flag, then reopens it to change the other flag and nothing else. The
// second save would fail if the town were taken for a duplicate of itself.
TEST_F(Places, ANewMunicipalityIsSavedAndShownAndItsFlagsCanBeChangedAlone)
{
    open(QStringLiteral("I"));
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("ins"));
    editor()->txtNome_Comune->setText(QStringLiteral("ANZIO"));
    editor()->txtCap->setText(QStringLiteral("00042"));
    // click() acts as the user would and sends the clicked signal, which setChecked() does not.
    editor()->cckCapoluogoProvincia->click();
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, CAP, CAPOLUOGOPROVINCIA, CAPITALE FROM COMUNE "
                    "WHERE NOME='ANZIO'"),
              QStringList{"I|LA|RM|00042|Vero|Falso"});
    // After saving, the grid is read again and stands on the new town: the four towns of the
    // province have become 5.
    EXPECT_EQ(places->cella(1), QStringLiteral("ANZIO"));
    EXPECT_EQ(places->Label2->text(), QStringLiteral("Comuni trovati: n. 5"));

    // Changed with its name and postal code as they were: not a duplicate.
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("mod"));
    // The flag saved before must come back from the table. The second save then adds the other one
    // and keeps this one set.
    EXPECT_TRUE(editor()->cckCapoluogoProvincia->isChecked());
    editor()->cckCapitale->click();
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table("SELECT CAPOLUOGOPROVINCIA, CAPITALE FROM COMUNE WHERE NOME='ANZIO'"), QStringList{"Vero|Vero"});
}

// A region's code is part of the key of its provinces and towns, so changing it means updating
// three tables. The first try is made to fail among the towns, the second goes through.
TEST_F(Places, AChangedRegionCodeMovesItsOwnPlacesOnlyAndAllOrNothing)
{
    open(QStringLiteral("I"), QStringLiteral("LA"));
    const auto changeCode = [&](const QString& code) {
        places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
        // Shows that the editor was opened on Italy's region and not on the French one with the
        // same code.
        EXPECT_EQ(editor()->txtNome_Regione->text(), QStringLiteral("LAZIO"));
        editor()->txtSigla_Regione->setText(code);
        editor()->Salva();
        QApplication::processEvents();
    };
    // The rows of all three levels in a fixed order, so that two snapshots can be compared
    // directly.
    const auto everything = [] {
        return table("SELECT ID_PAESE, ID_REGIONE, NOME FROM REGIONE ORDER BY 1, 2")
               + table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA FROM PROVINCIA ORDER BY 1, 2, 3")
               + table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME FROM COMUNE ORDER BY 1, 2, 3, 4");
    };
    const QStringList before = everything();

    // A failure midway through the cascade leaves every row as it was.
    runSql(database, QStringLiteral("CREATE TRIGGER FERMA BEFORE UPDATE ON COMUNE BEGIN SELECT RAISE(ABORT, 'fermo'); END"));
    ui.answerMessage(ui::vbOK);
    changeCode(QStringLiteral("LZ"));
    EXPECT_EQ(everything(), before);
    ASSERT_NE(editor(), nullptr);
    // The refused save left the editor open with its changes; it is dismissed so that the second
    // try starts from the stored values.
    editor()->Annulla();
    QApplication::processEvents();
    runSql(database, QStringLiteral("DROP TRIGGER FERMA"));

    changeCode(QStringLiteral("LZ"));
    EXPECT_EQ(editor(), nullptr);
    // Lazio has the provinces RM and VT and four towns, one of them with an apostrophe and one
    // with a double quote in its name. All of them must move to LZ.
    EXPECT_EQ(count(QStringLiteral("PROVINCIA"), QStringLiteral("ID_REGIONE='LZ'")), 2);
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_REGIONE='LZ'")), 4);
    // France also has a region LA. An update by region code alone would have carried HERAULT off.
    EXPECT_EQ(table("SELECT ID_PROVINCIA FROM PROVINCIA WHERE ID_PAESE='F' AND ID_REGIONE='LA'"), QStringList{"HE"});
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_PAESE='I' AND ID_REGIONE='LA'")), 0);
    EXPECT_EQ(shown(), QString::fromUtf8("I/LZ/RM/CIVITÀ"));
}

// Goes from refused deletes to ever larger ones: a single town, the town in the first row, then a
// whole region. The counts start from the 8 towns of the sandbox.
TEST_F(Places, DeletingTakesThePlacesBelowAndSparesTheDefaultPlace)
{
    open(QStringLiteral("I"));
    selectRow(QStringLiteral("ROMA"));
    // The default municipality on the current row: refused at every level.
    for (const char* level : {"Comune", "Provincia", "Regione", "Paese"}) {
        // Two answers, in the order they are used: yes to the question, then OK to the message of
        // refusal.
        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        places->Elimina(QString::fromUtf8(level));
        EXPECT_EQ(messages().last(), QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è quello "
                                                       "specificato nelle impostazioni come l'elemento di default."));
    }
    EXPECT_EQ(count(QStringLiteral("COMUNE")), 8);

    // A name holding a double quote deletes only itself.
    selectRow(QStringLiteral("O\"NEILL"));
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Comune corrente: \r\nNome: O\"NEILL\r\nCap: 00030\r\n"
                                                     "Eliminare il Comune corrente?"));
    // One less than 8. A name cut short or misread at the quote would have taken no row or the
    // wrong one.
    EXPECT_EQ(count(QStringLiteral("COMUNE")), 7);
    EXPECT_EQ(municipalities(), (QStringList{QString::fromUtf8("CIVITÀ"), "L'ARICCIA", "ROMA"}));

    // The first data row goes alone.
    places->fxg()->setRow(1);
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(municipalities(), (QStringList{"L'ARICCIA", "ROMA"}));

    // A region goes with its provinces and municipalities; the French region of
    // the same code stays.
    ModGlobali::COMUNE = QStringLiteral("ALTROVE");
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Regione"));
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Regione corrente: \r\nSigla: LA\r\nNome: LAZIO \r\n"
                                                     "Eliminare il Regione corrente e le eventuali Province e Comuni collegate?"));
    // What is left is the French LA and Tuscany. The counts of 1 below are HERAULT and
    // MONTPELLIER, which share the region code but not the country.
    EXPECT_EQ(table("SELECT ID_PAESE, ID_REGIONE FROM REGIONE ORDER BY 1, 2"), (QStringList{"F|LA", "I|TO"}));
    EXPECT_EQ(count(QStringLiteral("PROVINCIA"), QStringLiteral("ID_REGIONE='LA'")), 1);
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_REGIONE='LA'")), 1);
    // The region shown no longer exists, so the window moves on to the first place that does.
    EXPECT_EQ(shown(), QStringLiteral("I/TO/FI/EMPOLI"));
}

// A slip in a code made a second ROMA 00100, under Tuscany. Changing and
// deleting it touch it alone; the default ROMA, under Lazio, stays as it was.
TEST_F(Places, ATownSharingItsNameAndPostalCodeIsChangedAndDeletedAlone)
{
    // The flag tells the two towns apart: the default ROMA reads Vero, the second one Falso. A
    // change or a read that hit the wrong row would show in this column.
    runSql(database, QStringLiteral("UPDATE COMUNE SET CAPITALE=-1 WHERE NOME='ROMA'"));
    const QString slip = QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES "
                                        "('I', 'TO', 'FI', 'ROMA', '00100')");
    runSql(database, slip);
    // Picks the rows by both postal codes, the one before the change and the one after, so a row
    // appears whichever of the two it has.
    const auto towns = [] {
        return table("SELECT ID_REGIONE, ID_PROVINCIA, NOME, CAP, CAPITALE FROM COMUNE WHERE CAP IN ('00100', '50068') "
                     "ORDER BY ID_REGIONE");
    };
    const QStringList untouched{"LA|RM|ROMA|00100|Vero"};

    // Opened on Tuscany, where the grid holds just the second ROMA; selectRow could not tell two
    // of them apart.
    open(QStringLiteral("I"), QStringLiteral("TO"), QStringLiteral("FI"));
    selectRow(QStringLiteral("ROMA"));
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("mod"));
    EXPECT_FALSE(editor()->cckCapitale->isChecked()) << "the flags of the row opened";
    editor()->txtNome_Comune->setText(QStringLiteral("RUFINA"));
    editor()->txtCap->setText(QStringLiteral("50068"));
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(towns(), untouched + QStringList{"TO|FI|RUFINA|50068|Falso"});

    // The first copy has become RUFINA, so the same insert makes a new second ROMA for the delete.
    runSql(database, slip);
    // Fills the grid again, as the row was added directly to the table, and stands on ROMA. The
    // check that follows makes sure it is the Tuscan one.
    places->RiempiCombo(QStringLiteral("C"), QStringLiteral("ROMA"));
    ASSERT_EQ(shown(), QStringLiteral("I/TO/FI/ROMA"));
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(towns(), untouched + QStringList{"TO|FI|RUFINA|50068|Falso"});
    EXPECT_EQ(municipalities(), (QStringList{"EMPOLI", "FIESOLE", "FIRENZE", "RUFINA"}));
}

// A place deleted while its editor holds changes: the editor saves them when
// asked (a new postal code, a new code), and the place chosen goes under the
// key it was stored with, its places below along; the rest stays.
TEST_F(Places, AConfirmedDeleteTakesThePlaceChosenUnderTheKeyItsEditorSaved)
{
    struct Case {
        const char* name;
        const char *paese, *regione, *provincia;
        const char* level;
        const char* row;           // the grid row chosen, for a town
        const char* box;           // the editor's box changed and its new text
        const char* typed;
        const char* gone;          // what no table may hold afterwards
    };
    // Each query looks for the old and the new key alike. For the region both TO and TS must be
    // absent at all three levels: a delete under the old code after the save would leave the rows
    // stored under TS.
    const Case cases[] = {
        {"a town's postal code", "I", "LA", "RM", "Comune", "FRASCATI", "txtCap", "00045",
         "SELECT NOME FROM COMUNE WHERE NOME='FRASCATI'"},
        {"a region's code", "I", "TO", "", "Regione", "", "txtSigla_Regione", "TS",
         "SELECT ID_REGIONE FROM REGIONE WHERE ID_PAESE='I' AND ID_REGIONE IN ('TO', 'TS') UNION ALL "
         "SELECT ID_PROVINCIA FROM PROVINCIA WHERE ID_REGIONE IN ('TO', 'TS') UNION ALL "
         "SELECT NOME FROM COMUNE WHERE ID_REGIONE IN ('TO', 'TS')"},
    };
    for (const Case& c : cases) {
        // The first case deletes FRASCATI and the second leaves it alone. Removing it before
        // inserting gives each case exactly one row to start from.
        runSql(database, QStringLiteral("DELETE FROM COMUNE WHERE NOME='FRASCATI'"));
        runSql(database, QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES "
                                        "('I', 'LA', 'RM', 'FRASCATI', '00044')"));
        // Counted without FRASCATI, so after the delete it must equal the whole table.
        const long others = count(QStringLiteral("COMUNE"), QStringLiteral("NOT NOME='FRASCATI'"));
        open(QString::fromLatin1(c.paese), QString::fromLatin1(c.regione), QString::fromLatin1(c.provincia));
        if (*c.row)
            selectRow(QString::fromLatin1(c.row));
        const QString level = QString::fromLatin1(c.level);
        places->ApriModComuni(level, QStringLiteral("mod"));
        ASSERT_NE(editor(), nullptr) << c.name;
        auto* box = editor()->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr) << c.name;
        // Typed but not saved: this leaves the editor with a pending change when the delete comes.
        box->setText(QString::fromLatin1(c.typed));

        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbYes);   // delete the place
        ui.answerMessage(ui::vbYes);   // the editor saves its change first
        places->Elimina(level);
        QApplication::processEvents();

        // No answer left over means that both questions were really put.
        EXPECT_EQ(ui.unusedAnswers(), 0) << c.name;
        EXPECT_EQ(ui.shown().size() - before, 2) << c.name << ": nothing told besides the two questions";
        EXPECT_EQ(editor(), nullptr) << c.name;
        // An empty list means that not one of the levels named in the query still holds a row.
        EXPECT_EQ(table(c.gone), QStringList()) << c.name;
        if (*c.row) {
            EXPECT_FALSE(municipalities().contains(QStringLiteral("FRASCATI"))) << c.name;
            EXPECT_EQ(count(QStringLiteral("COMUNE")), others) << c.name;
        }
        // The window is closed and its pending events are handled before the next case opens its
        // own.
        places->close();
        QApplication::processEvents();
    }
    // Lazio lost nothing to the region's delete.
    EXPECT_EQ(table("SELECT NOME FROM COMUNE WHERE ID_PAESE='I' AND ID_REGIONE='LA' ORDER BY CAP"),
              (QStringList{QString::fromUtf8("CIVITÀ"), "O\"NEILL", "L'ARICCIA", "FRASCATI", "ROMA"}));
}

// The default municipality goes with no place above it either, whichever
// row is current; a place without it goes.
TEST_F(Places, NoLevelDeletesTheDefaultMunicipality)
{
    open(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("RM"));
    // The current row is deliberately not the default town. A check that looked at this row alone
    // would let the delete of the province above pass.
    selectRow(QStringLiteral("L'ARICCIA"));
    for (const char* level : {"Provincia", "Regione", "Paese"}) {
        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        places->Elimina(QString::fromUtf8(level));
        EXPECT_EQ(messages().last(), QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è quello "
                                                       "specificato nelle impostazioni come l'elemento di default."))
            << level;
        // All 8 towns and 4 provinces must be there after each refusal, so no part of the cascade
        // may run before the check.
        EXPECT_EQ(count(QStringLiteral("COMUNE")), 8) << level;
        EXPECT_EQ(count(QStringLiteral("PROVINCIA")), 4) << level;
    }
    // Typed in other letters in the settings, it is the same municipality.
    ModGlobali::COMUNE = QStringLiteral("Roma");
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    places->Elimina(QStringLiteral("Provincia"));
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME='ROMA'")), 1);

    // VITERBO lies in the same region and country but has no towns, so its delete passes with a
    // single answer.
    places->setProvincia(QStringLiteral("VT"));
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Provincia"));
    // The query asks for the region code alone, so HE of the French LA appears beside RM.
    EXPECT_EQ(table("SELECT ID_PROVINCIA FROM PROVINCIA WHERE ID_REGIONE='LA' ORDER BY 1"), (QStringList{"HE", "RM"}));
}

// A change of a place's key, made in the editor on the place selected.
struct KeyChange {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, and must be unique in the list.
    const char* name;
    const char* selected[3];   // the country, region and province shown
    const char* town[2];       // the row selected: the town's name and postal code ("" none)
    const char* added;         // a town added to the gazetteer first ("" none)
    const char* level;         // the place changed
    const char* box;           // the editor's box typed into
    const char* typed;
    const char* settings[4];   // the default place before, as typed in the settings
    const char* followed[4];   // and after the change
    bool takesTheSettings;     // the changed place holds the default town
};

// GoogleTest finds this function through the type of its argument and prints the name instead of
// the raw bytes of the structure.
void PrintTo(const KeyChange& change, std::ostream* out)
{
    *out << change.name;
}

// The settings naming a default place, in their row and in the globals.
class DefaultPlace : public PlacesSandbox {
protected:
    // Puts the same four texts in the globals and in the table, so that a test can check whether
    // both follow a change. The order is country, region, province, town.
    static void setSettings(const char* const place[4])
    {
        QString* const globals[] = {&ModGlobali::PAESE, &ModGlobali::REGIONE, &ModGlobali::PROVINCIA, &ModGlobali::COMUNE};
        for (int i = 0; i < 4; ++i)
            *globals[i] = QString::fromUtf8(place[i]);
        // Emptied first, so the table holds exactly one row of settings.
        testwrites::execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        testwrites::executeBound(
            QStringLiteral("INSERT INTO IMPOSTAZIONI (PAESE, REGIONE, PROVINCIA, COMUNE) VALUES (?, ?, ?, ?)"),
            {vb::Variant(ModGlobali::PAESE), vb::Variant(ModGlobali::REGIONE), vb::Variant(ModGlobali::PROVINCIA),
             vb::Variant(ModGlobali::COMUNE)});
    }

    // The same form as a row read by table(): the place before a test is "I|LA|RM|ROMA".
    static QString joined(const char* const place[4])
    {
        return QStringList{QString::fromUtf8(place[0]), QString::fromUtf8(place[1]), QString::fromUtf8(place[2]),
                           QString::fromUtf8(place[3])}
            .join(QLatin1Char('|'));
    }

    // Rows are joined by ";", so a second row of settings would make the comparison fail instead
    // of going unseen.
    static QString settingsRow() { return table("SELECT PAESE, REGIONE, PROVINCIA, COMUNE FROM IMPOSTAZIONI").join(';'); }
    static QString globals()
    {
        return QStringList{ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE}.join('|');
    }

    // The editor opened on the level's selected place, the text typed in box.
    QLineEdit* edit(const QString& level, const QString& box, const QString& typed)
    {
        places->ApriModComuni(level, QStringLiteral("mod"));
        if (!editor())
            return nullptr;
        // Null tells the caller that the editor did not open or has no box of that name. The text
        // is typed but not saved, and the editor stays open.
        auto* typedInto = editor()->findChild<QLineEdit*>(box);
        if (typedInto)
            typedInto->setText(typed);
        return typedInto;
    }
};

// The settings name a town by its codes and name; every level of the
// gazetteer changes those keys, and the settings follow each change that
// takes their town away from its old key, and only those.
class DefaultPlaceKey : public DefaultPlace, public ::testing::WithParamInterface<KeyChange> {
protected:
    void SetUp() override
    {
        // The base class sets the globals to its own default place, so the settings of the case
        // must be written after it.
        DefaultPlace::SetUp();
        const KeyChange& c = GetParam();
        if (*c.added)
            runSql(database, QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES ")
                                 + QString::fromUtf8(c.added));
        setSettings(c.settings);
    }

    // The editor on the place selected, the text typed, saved.
    void change()
    {
        // An empty town name leaves the current row as the window chose it, which is enough for
        // changes to a province, region or country.
        const KeyChange& c = GetParam();
        open(QString::fromUtf8(c.selected[0]), QString::fromUtf8(c.selected[1]), QString::fromUtf8(c.selected[2]));
        if (*c.town[0]) {
            // Name and postal code are compared together, because one case has two towns called
            // ROMA in the same province, 00100 and 00118.
            for (int r = 1; r < places->fxg()->rows(); ++r)
                if (places->fxg()->textMatrix(r, 1) == QString::fromUtf8(c.town[0])
                    && places->fxg()->textMatrix(r, 0) == QString::fromUtf8(c.town[1]))
                    places->fxg()->setRow(r);
            ASSERT_EQ(places->cella(0), QString::fromUtf8(c.town[1]));
        }
        ASSERT_NE(edit(QString::fromUtf8(c.level), QString::fromUtf8(c.box), QString::fromUtf8(c.typed)), nullptr);
        editor()->Salva();
        QApplication::processEvents();
    }
};

// Saves the change, compares the settings, then tries to delete the changed place. In
// ProvinceRecoded RM becomes RO: the row and the globals must read I|LA|RO|ROMA, a town must be
// stored under that key, and the province must be refused for deletion because it holds the
// default town.
TEST_P(DefaultPlaceKey, TheSettingsFollowTheirTownsKeyAndTheChangedPlaceIsNotDeleted)
{
    const KeyChange& c = GetParam();
    change();
    EXPECT_EQ(editor(), nullptr) << "saved and closed";
    EXPECT_EQ(settingsRow(), joined(c.followed));
    EXPECT_EQ(globals(), joined(c.followed));
    // The town the settings name is stored under their key.
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_PAESE='%1' AND ID_REGIONE='%2' AND ID_PROVINCIA='%3' "
                                                             "AND NOME='%4'")
                                                  .arg(ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA,
                                                       ModGlobali::COMUNE)),
              1);

    // The changed place goes only when it does not hold that town.
    const long towns = count(QStringLiteral("COMUNE"));
    ui.answerMessage(ui::vbYes);
    // The refusal shows a second message that wants an answer; a delete that goes through shows
    // none.
    if (c.takesTheSettings)
        ui.answerMessage(ui::vbOK);
    places->Elimina(QString::fromUtf8(c.level));
    const bool refused = messages().last() == QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è "
                                                                 "quello specificato nelle impostazioni come l'elemento "
                                                                 "di default.");
    EXPECT_EQ(refused, c.takesTheSettings);
    // The number of towns may stay the same only when the delete was refused. When the place went,
    // at least one town went with it.
    EXPECT_EQ(count(QStringLiteral("COMUNE")) == towns, c.takesTheSettings);
    EXPECT_EQ(settingsRow(), joined(c.followed));
}

// The cases cover all four levels, each with a change that touches the default town. The others
// are changes the settings must ignore: another town, a town of the same name with another postal
// code, and a region of the same code in France. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Levels, DefaultPlaceKey,
    ::testing::Values(
        KeyChange{"TownRenamed", {"I", "LA", "RM"}, {"ROMA", "00100"}, "", "Comune", "txtNome_Comune", "ROMA CAPITALE",
                  {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RM", "ROMA CAPITALE"}, true},
        KeyChange{"TownsPostalCodeChanged", {"I", "LA", "RM"}, {"ROMA", "00100"}, "", "Comune", "txtCap", "00118",
                  {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RM", "ROMA"}, true},
        KeyChange{"AnotherTownRenamed", {"I", "LA", "RM"}, {"L'ARICCIA", "00040"}, "", "Comune", "txtNome_Comune",
                  "ARICCIA", {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RM", "ROMA"}, false},
        // A second ROMA in the same province: renamed, it leaves the
        // settings' town where it was.
        KeyChange{"TownOfTheSameNameRenamed", {"I", "LA", "RM"}, {"ROMA", "00118"}, "('I', 'LA', 'RM', 'ROMA', '00118')",
                  "Comune", "txtNome_Comune", "ROMA NORD", {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RM", "ROMA"}, false},
        KeyChange{"ProvinceRecoded", {"I", "LA", "RM"}, {"", ""}, "", "Provincia", "txtSigla_Provincia", "RO",
                  {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RO", "ROMA"}, true},
        KeyChange{"RegionRecoded", {"I", "LA", "RM"}, {"", ""}, "", "Regione", "txtSigla_Regione", "LZ",
                  {"I", "LA", "RM", "ROMA"}, {"I", "LZ", "RM", "ROMA"}, true},
        // Typed in other letters, the settings name the same places; the
        // parts not changed stay as typed.
        KeyChange{"RegionRecodedUnderSettingsInOtherLetters", {"I", "LA", "RM"}, {"", ""}, "", "Regione",
                  "txtSigla_Regione", "LZ", {"i", "la", "rm", "Roma"}, {"i", "LZ", "rm", "Roma"}, true},
        // Languedoc has Lazio's code in another country.
        KeyChange{"RegionOfTheSameCodeAbroadRecoded", {"F", "LA", "HE"}, {"", ""}, "", "Regione", "txtSigla_Regione",
                  "LG", {"I", "LA", "RM", "ROMA"}, {"I", "LA", "RM", "ROMA"}, false},
        KeyChange{"CountryRecoded", {"I", "LA", "RM"}, {"", ""}, "", "Paese", "txtSigla_Paese", "IT",
                  {"I", "LA", "RM", "ROMA"}, {"IT", "LA", "RM", "ROMA"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The database refuses the commit of a change of the default town's key, or
// the settings row cannot be written: the places, the settings row and the
// globals stay as they were, and the editor stays open with what was typed;
// saved again, it goes through.
TEST_F(DefaultPlace, ARefusedCommitLeavesThePlacesAndTheSettingsAsTheyWere)
{
    // The default town of the sandbox, now also written to the settings table, which the trigger
    // below needs a row of.
    const char* const rome[4] = {"I", "LA", "RM", "ROMA"};
    setSettings(rome);
    // The settings row is part of the snapshot, so places and settings are compared as one unit.
    const auto everything = [] {
        return table("SELECT ID_PAESE, ID_REGIONE, NOME FROM REGIONE ORDER BY 1, 2")
               + table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA FROM PROVINCIA ORDER BY 1, 2, 3")
               + table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP FROM COMUNE ORDER BY 1, 2, 3, 4")
               + table("SELECT PAESE, REGIONE, PROVINCIA, COMUNE FROM IMPOSTAZIONI");
    };
    struct Case {
        const char* level;
        const char* box;
        const char* typed;
        bool rowRefused;   // the settings row refused, else the commit
        QString error;     // a word of the error shown
        QString followed;
    };
    // The cases build on each other and must keep their order: each ends with a save that
    // succeeds. The third therefore starts from I|LZ|RM|ROMA CAPITALE and ends with RO as
    // province.
    const Case cases[] = {
        {"Comune", "txtNome_Comune", "ROMA CAPITALE", false, QStringLiteral("bloccato"),
         QStringLiteral("I|LA|RM|ROMA CAPITALE")},
        {"Regione", "txtSigla_Regione", "LZ", false, QStringLiteral("bloccato"), QStringLiteral("I|LZ|RM|ROMA CAPITALE")},
        {"Provincia", "txtSigla_Provincia", "RO", true, QStringLiteral("viola una regola"),
         QStringLiteral("I|LZ|RO|ROMA CAPITALE")},
    };
    open(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("RM"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Taken from the globals because the first case renames the town: from the second on the
        // row is called ROMA CAPITALE.
        selectRow(ModGlobali::COMUNE);
        const QStringList before = everything();
        const QString globalsBefore = globals();
        QLineEdit* box = edit(QString::fromUtf8(c.level), QString::fromUtf8(c.box), QString::fromUtf8(c.typed));
        ASSERT_NE(box, nullptr);
        ui.answerMessage(ui::vbOK);   // the error
        if (c.rowRefused) {
            // The places are updated without trouble and the settings row is refused. The changes
            // to the places must then be undone too.
            runSql(database, QStringLiteral("CREATE TRIGGER FERMA BEFORE UPDATE ON IMPOSTAZIONI BEGIN "
                                            "SELECT RAISE(ABORT, 'fermo'); END"));
            editor()->Salva();
            runSql(database, QStringLiteral("DROP TRIGGER FERMA"));
        } else {
            // Lives until the end of this block, so the refusal covers this one save and not the
            // repeated one further down.
            const RefusedCommit refused;
            editor()->Salva();
        }
        QApplication::processEvents();
        EXPECT_EQ(ui.unusedAnswers(), 0);
        EXPECT_TRUE(messages().last().contains(c.error)) << messages().last().toStdString();
        ASSERT_NE(editor(), nullptr);
        // The pointer to the box is still good because the same editor stayed open. The typed text
        // must be there for another try.
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(everything(), before);
        // The globals are not part of the database and no rollback restores them, so they may
        // change only after the commit has succeeded.
        EXPECT_EQ(globals(), globalsBefore);

        // Nothing is typed again and no answer is prepared: the save has to pass with what the
        // editor kept, without a message.
        editor()->Salva();
        QApplication::processEvents();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(settingsRow(), c.followed);
        EXPECT_EQ(globals(), c.followed);
    }
}

// VITERBO has no towns, so no town can be changed or deleted, yet one can still be added.
TEST_F(Places, NothingSelectedIsToldBeforeEditingOrDeleting)
{
    open(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("VT"));
    ui.answerMessage(ui::vbOK);
    // True means that the operation must stop, after a message. For "ins" the result is false with
    // no message, since adding needs no selected town.
    EXPECT_TRUE(places->CtrlDatiIns(QStringLiteral("Comune"), QStringLiteral("mod")));
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile effettuare l'operazione richiesta.\r\nControllare i dati inseriti."));
    EXPECT_FALSE(places->CtrlDatiIns(QStringLiteral("Comune"), QStringLiteral("ins")));
    ui.answerMessage(ui::vbOK);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Elimina comune"));
    ui.answerMessage(ui::vbOK);
    // The toolbar has its own check and wording, and must not get as far as opening the editor.
    places->Toolbar(QStringLiteral("Modifica"));
    EXPECT_EQ(messages().last(), QStringLiteral("Nessun comune selezionato."));
    EXPECT_EQ(editor(), nullptr);
}

// Closing with changes puts a question. Yes runs the normal save with all its checks, no drops the
// changes.
TEST_F(Places, ClosingTheEditorAsksToSaveTheChangedLevelAndARefusalKeepsItOpen)
{
    open(QStringLiteral("I"), QStringLiteral("LA"));
    places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
    editor()->txtNome_Regione->setText(QStringLiteral("LAZIO NUOVO"));
    editor()->txtSigla_Regione->setText(QStringLiteral("TO"));   // already Tuscany's
    // The first answer is for the question about saving, the second for the message that the code
    // exists already.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    editor()->close();
    QApplication::processEvents();
    // The question is the last but one of the messages shown, as the refusal came after it. It
    // quotes the values as typed, not as stored.
    EXPECT_EQ(ui.shown().at(ui.shown().size() - 2).text, QStringLiteral("Salvare la Regione sigla TO nome LAZIO NUOVO?"));
    EXPECT_EQ(ui.shown().at(ui.shown().size() - 2).title, QStringLiteral("Salva dati"));
    EXPECT_EQ(messages().last(), QStringLiteral("La sigla immessa è già esistente. Impossibile salvarla."));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtNome_Regione->text(), QStringLiteral("LAZIO NUOVO"));

    // Answering no closes the editor although the code in it would still be refused, and the table
    // keeps LAZIO.
    ui.answerMessage(ui::vbNo);
    editor()->close();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table("SELECT NOME FROM REGIONE WHERE ID_PAESE='I' ORDER BY ID_REGIONE"), (QStringList{"LAZIO", "TOSCANA"}));

    // A user who only views opens no editor.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
    EXPECT_EQ(messages().last(), QStringLiteral("Utente non autorizzato"));
    EXPECT_EQ(editor(), nullptr);
}

} // namespace
