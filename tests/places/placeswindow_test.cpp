#include "placessandbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class Places : public PlacesSandbox {};

TEST_F(Places, ChoosingAPlaceRefillsTheLevelsBelowDownToTheGrid)
{
    open(QStringLiteral("I"));
    EXPECT_EQ(places->cmbPaese->currentText(), QStringLiteral("ITALIA (I)"));
    EXPECT_EQ(shown(), QString::fromUtf8("I/LA/RM/CIVITÀ"));
    EXPECT_EQ(municipalities(), (QStringList{QString::fromUtf8("CIVITÀ"), "L'ARICCIA", "O\"NEILL", "ROMA"}));
    EXPECT_EQ(places->Label2->text(), QStringLiteral("Comuni trovati: n. 4"));
    EXPECT_EQ(places->fxg()->textMatrix(0, 0), QStringLiteral("Cap"));

    places->cmbPaese->setCurrentIndex(places->cmbPaese->findData(QStringLiteral("F")));
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
    EXPECT_EQ(places->Paese(), QStringLiteral("F"));

    // A country without regions empties the levels below; the stored codes stay.
    places->cmbPaese->setCurrentIndex(places->cmbPaese->findData(QStringLiteral("SM")));
    EXPECT_EQ(places->cmbRegione->count(), 0);
    EXPECT_EQ(places->cmbProvincia->count(), 0);
    EXPECT_EQ(municipalities(), QStringList{"[Nessun comune presente!]"});
    EXPECT_EQ(places->Regione(), QStringLiteral("LA"));
    EXPECT_EQ(places->Provincia(), QStringLiteral("HE"));
    EXPECT_FALSE(places->occupata());
}

TEST_F(Places, TheWindowIsBroughtToTheGivenPlace)
{
    struct Case {
        const char* paese;
        const char* regione;
        const char* provincia;
        const char* comune;
        const char* expected;
    };
    const Case cases[] = {
        {"I", "TO", "FI", "EMP", "I/TO/FI/EMPOLI"},
        {"", "", "", "", "I/LA/RM/ROMA"},                       // the settings' default place at the first activation
        {"", "TO", "", "", "I/TO/FI/EMPOLI"},                  // a region looked up in the default country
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
        delete places->parentWidget();
    }
}

TEST_F(Places, ARegionCodeIsLookedUpInEveryCountryAndTheCountryFollows)
{
    open(QStringLiteral("I"), QStringLiteral("TO"));
    places->setRegione(QStringLiteral("LA"));   // LANGUEDOC comes before LAZIO
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
    EXPECT_EQ(places->Paese(), QStringLiteral("F"));
    places->setRegione(QStringLiteral("LA"));   // the same value: nothing happens
    EXPECT_EQ(shown(), QStringLiteral("F/LA/HE/MONTPELLIER"));
}

TEST_F(Places, AConfirmedMunicipalityGoesToTheRegistryEditorUnderneath)
{
    plainChild(QStringLiteral("frmModAnag"));
    open(QStringLiteral("I"));
    QSignalSpy picks(&places->pickEvents(), &PickEvents::ScegliComune);
    selectRow(QStringLiteral("L'ARICCIA"));
    places->Toolbar(QStringLiteral("Inserisci"));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first(), (QVariantList{"I", "LA", "RM", "L'ARICCIA", "00040"}));

    // An empty province offers nothing to pick.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(places->parentWidget()));
    places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("VT")));
    EXPECT_EQ(municipalities(), QStringList{"[Nessun comune presente!]"});
    places->fxg()->setRow(1);
    emit places->fxg()->dblClick();
    EXPECT_EQ(picks.size(), 1);
}

TEST_F(Places, TheEditorChecksEachLevelAndKeepsARefusedSaveOpen)
{
    struct Case {
        const char* level;
        const char* code;
        const char* name;
        const char* message;
    };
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
        places->ApriModComuni(level, QStringLiteral("ins"));
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Inserisci ") + level);
        const bool comune = level == QLatin1String("Comune");
        QLineEdit* code = comune ? editor()->txtNome_Comune : editor()->findChild<QLineEdit*>(QStringLiteral("txtSigla_") + level);
        QLineEdit* name = comune ? editor()->txtCap : editor()->findChild<QLineEdit*>(QStringLiteral("txtNome_") + level);
        code->setText(QStringLiteral("X"));
        code->setText(QString::fromUtf8(c.code));
        name->setText(QString::fromUtf8(c.name));
        ui.answerMessage(ui::vbOK);
        editor()->Salva();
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
    EXPECT_EQ(editor()->txtSigla_Paese->text(), QStringLiteral("I"));
    EXPECT_EQ(editor()->txtNome_Provincia->text(), QStringLiteral("ROMA"));
    EXPECT_FALSE(editor()->frProvincia->isEnabled());
    ui.answerMessage(ui::vbOK);
    editor()->Salva();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire i dati."));
    editor()->Annulla();
}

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
        QApplication::setActiveWindow(editor()->window());
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.box));
        editor()->Annulla();
        QApplication::processEvents();
    }
}

TEST_F(Places, ANewMunicipalityIsSavedAndShownAndItsFlagsCanBeChangedAlone)
{
    open(QStringLiteral("I"));
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("ins"));
    editor()->txtNome_Comune->setText(QStringLiteral("ANZIO"));
    editor()->txtCap->setText(QStringLiteral("00042"));
    editor()->cckCapoluogoProvincia->click();
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table("SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, CAP, CAPOLUOGOPROVINCIA, CAPITALE FROM COMUNE "
                    "WHERE NOME='ANZIO'"),
              QStringList{"I|LA|RM|00042|Vero|Falso"});
    EXPECT_EQ(places->cella(1), QStringLiteral("ANZIO"));
    EXPECT_EQ(places->Label2->text(), QStringLiteral("Comuni trovati: n. 5"));

    // Changed with its name and postal code as they were: not a duplicate.
    places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("mod"));
    EXPECT_TRUE(editor()->cckCapoluogoProvincia->isChecked());
    editor()->cckCapitale->click();
    editor()->Salva();
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table("SELECT CAPOLUOGOPROVINCIA, CAPITALE FROM COMUNE WHERE NOME='ANZIO'"), QStringList{"Vero|Vero"});
}

TEST_F(Places, AChangedRegionCodeMovesItsOwnPlacesOnlyAndAllOrNothing)
{
    open(QStringLiteral("I"), QStringLiteral("LA"));
    const auto changeCode = [&](const QString& code) {
        places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
        EXPECT_EQ(editor()->txtNome_Regione->text(), QStringLiteral("LAZIO"));
        editor()->txtSigla_Regione->setText(code);
        editor()->Salva();
        QApplication::processEvents();
    };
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
    editor()->Annulla();
    QApplication::processEvents();
    runSql(database, QStringLiteral("DROP TRIGGER FERMA"));

    changeCode(QStringLiteral("LZ"));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(count(QStringLiteral("PROVINCIA"), QStringLiteral("ID_REGIONE='LZ'")), 2);
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_REGIONE='LZ'")), 4);
    EXPECT_EQ(table("SELECT ID_PROVINCIA FROM PROVINCIA WHERE ID_PAESE='F' AND ID_REGIONE='LA'"), QStringList{"HE"});
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_PAESE='I' AND ID_REGIONE='LA'")), 0);
    EXPECT_EQ(shown(), QString::fromUtf8("I/LZ/RM/CIVITÀ"));
}

TEST_F(Places, DeletingTakesThePlacesBelowAndSparesTheDefaultPlace)
{
    open(QStringLiteral("I"));
    selectRow(QStringLiteral("ROMA"));
    // The default municipality on the current row: refused at every level.
    for (const char* level : {"Comune", "Provincia", "Regione", "Paese"}) {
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
    EXPECT_EQ(table("SELECT ID_PAESE, ID_REGIONE FROM REGIONE ORDER BY 1, 2"), (QStringList{"F|LA", "I|TO"}));
    EXPECT_EQ(count(QStringLiteral("PROVINCIA"), QStringLiteral("ID_REGIONE='LA'")), 1);
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_REGIONE='LA'")), 1);
    EXPECT_EQ(shown(), QStringLiteral("I/TO/FI/EMPOLI"));
}

// A slip in a code made a second ROMA 00100, under Tuscany. Changing and
// deleting it touch it alone; the default ROMA, under Lazio, stays as it was.
TEST_F(Places, ATownSharingItsNameAndPostalCodeIsChangedAndDeletedAlone)
{
    runSql(database, QStringLiteral("UPDATE COMUNE SET CAPITALE=-1 WHERE NOME='ROMA'"));
    const QString slip = QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES "
                                        "('I', 'TO', 'FI', 'ROMA', '00100')");
    runSql(database, slip);
    const auto towns = [] {
        return table("SELECT ID_REGIONE, ID_PROVINCIA, NOME, CAP, CAPITALE FROM COMUNE WHERE CAP IN ('00100', '50068') "
                     "ORDER BY ID_REGIONE");
    };
    const QStringList untouched{"LA|RM|ROMA|00100|Vero"};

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

    runSql(database, slip);
    places->RiempiCombo(QStringLiteral("C"), QStringLiteral("ROMA"));
    ASSERT_EQ(shown(), QStringLiteral("I/TO/FI/ROMA"));
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(towns(), untouched + QStringList{"TO|FI|RUFINA|50068|Falso"});
    EXPECT_EQ(municipalities(), (QStringList{"EMPOLI", "FIESOLE", "FIRENZE", "RUFINA"}));
}

// The default municipality goes with no place above it either, whichever
// row is current; a place without it goes.
TEST_F(Places, NoLevelDeletesTheDefaultMunicipality)
{
    open(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("RM"));
    selectRow(QStringLiteral("L'ARICCIA"));
    for (const char* level : {"Provincia", "Regione", "Paese"}) {
        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        places->Elimina(QString::fromUtf8(level));
        EXPECT_EQ(messages().last(), QString::fromUtf8("Impossibile eliminare l'elemento selezionato poichè è quello "
                                                       "specificato nelle impostazioni come l'elemento di default."))
            << level;
        EXPECT_EQ(count(QStringLiteral("COMUNE")), 8) << level;
        EXPECT_EQ(count(QStringLiteral("PROVINCIA")), 4) << level;
    }
    // Typed in other letters in the settings, it is the same municipality.
    ModGlobali::COMUNE = QStringLiteral("Roma");
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    places->Elimina(QStringLiteral("Provincia"));
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME='ROMA'")), 1);

    places->setProvincia(QStringLiteral("VT"));
    ui.answerMessage(ui::vbYes);
    places->Elimina(QStringLiteral("Provincia"));
    EXPECT_EQ(table("SELECT ID_PROVINCIA FROM PROVINCIA WHERE ID_REGIONE='LA' ORDER BY 1"), (QStringList{"HE", "RM"}));
}

TEST_F(Places, NothingSelectedIsToldBeforeEditingOrDeleting)
{
    open(QStringLiteral("I"), QStringLiteral("LA"), QStringLiteral("VT"));
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(places->CtrlDatiIns(QStringLiteral("Comune"), QStringLiteral("mod")));
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile effettuare l'operazione richiesta.\r\nControllare i dati inseriti."));
    EXPECT_FALSE(places->CtrlDatiIns(QStringLiteral("Comune"), QStringLiteral("ins")));
    ui.answerMessage(ui::vbOK);
    places->Elimina(QStringLiteral("Comune"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Elimina comune"));
    ui.answerMessage(ui::vbOK);
    places->Toolbar(QStringLiteral("Modifica"));
    EXPECT_EQ(messages().last(), QStringLiteral("Nessun comune selezionato."));
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Places, ClosingTheEditorAsksToSaveTheChangedLevelAndARefusalKeepsItOpen)
{
    open(QStringLiteral("I"), QStringLiteral("LA"));
    places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
    editor()->txtNome_Regione->setText(QStringLiteral("LAZIO NUOVO"));
    editor()->txtSigla_Regione->setText(QStringLiteral("TO"));   // already Tuscany's
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    editor()->close();
    QApplication::processEvents();
    EXPECT_EQ(ui.shown().at(ui.shown().size() - 2).text, QStringLiteral("Salvare la Regione sigla TO nome LAZIO NUOVO?"));
    EXPECT_EQ(ui.shown().at(ui.shown().size() - 2).title, QStringLiteral("Salva dati"));
    EXPECT_EQ(messages().last(), QStringLiteral("La sigla immessa è già esistente. Impossibile salvarla."));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtNome_Regione->text(), QStringLiteral("LAZIO NUOVO"));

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
