#include "toolwindowssandbox.h"

#include "core/defaultplace.h"
#include "maintenance/backupsettings.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/settingssave.h"
#include "support/refusedcommit.h"
#include "support/seeding.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class SettingsSave : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        // The default place exists in the template's place tables.
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
    }

    static void setPlace(frmImpostazioni& w, const char* p, const char* r, const char* pr, const char* c)
    {
        w.txtPaese->setText(QString::fromLatin1(p));
        w.txtRegione->setText(QString::fromLatin1(r));
        w.txtProvincia->setText(QString::fromLatin1(pr));
        w.txtComune->setText(QString::fromLatin1(c));
    }
};

// "&Applica" writes every setting to the row, the globals and the INI file,
// and leaves the backup settings alone.
TEST_F(SettingsSave, ApplySavesEverywhere)
{
    testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO=True, NBCK=7"));
    const QString orig = makeFolder(QStringLiteral("origine"));
    const QString dest = makeFolder(QStringLiteral("allegati"));
    frmImpostazioni w;
    w.cckVisScadenzario->setChecked(true);
    w.optPeriodoScadenzario[1]->setChecked(true);
    w.cmbIva->setCurrentIndex(w.cmbIva->findText(QStringLiteral("10%")));
    w.cckDefaultSconto->setChecked(true);
    w.txtStm_Comune->setText(QStringLiteral("Frascati"));
    w.cckCtrlCodFisc->setChecked(false);
    w.cckSalvaImpoForm->setChecked(false);
    w.txtDirFileOrig->setText(orig);
    w.txtDirFileAllegati->setText(dest);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(setting(QStringLiteral("VIS_SCADENZARIO")).toBool());
    EXPECT_EQ(setting(QStringLiteral("PERIODO_SCADENZARIO")).toString(), QStringLiteral("s"));
    EXPECT_EQ(setting(QStringLiteral("IVA")).toString(), QStringLiteral("10%"));
    EXPECT_TRUE(setting(QStringLiteral("SCONTO_CLIENTE")).toBool());
    EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Frascati"));
    EXPECT_FALSE(setting(QStringLiteral("CTR_COD_FISC")).toBool());
    EXPECT_FALSE(setting(QStringLiteral("SALVA_IMPO_FORM")).toBool());
    EXPECT_EQ(setting(QStringLiteral("COMUNE")).toString(), QStringLiteral("ROMA"));
    EXPECT_TRUE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());
    EXPECT_EQ(setting(QStringLiteral("NBCK")).toLong(), 7);
    EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QStringLiteral("s"));
    EXPECT_EQ(ModGlobali::IVA, QStringLiteral("10%"));
    EXPECT_FALSE(ModGlobali::SALVA_IMPO_FORM);
    EXPECT_EQ(ModGlobali::DirFileOrig, orig);
    EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), orig);
    EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("dir")), dest);
}

TEST_F(SettingsSave, PlaceCheckAddsWhatIsMissing)
{
    struct Case {
        const char* name;
        const char *p, *r, *pr, *c;
        QList<int> answers;      // message answers, in order
        QStringList inputs;      // input answers, in order
        bool passes;
        long comuni;             // COMUNE rows for the place afterwards
    };
    const Case cases[] = {
        {"empty place", "", "", "", "", {}, {}, true, 0},
        {"existing place", "I", "LA", "RM", "roma", {}, {}, true, 1},
        {"missing municipality", "I", "LA", "RM", "TIVOLI", {ui::vbYes}, {"00019"}, true, 1},
        {"new country", "CH", "TI", "LU", "LUGANO", {ui::vbYes}, {"SVIZZERA", "TICINO", "LUGANO", "6900"}, true, 1},
        {"a town abroad", "F", "", "", "NIZZA", {ui::vbYes}, {"FRANCIA", "06000"}, true, 1},
        {"a town under a region", "D", "BY", "", "MONACO", {ui::vbYes}, {"GERMANIA", "BAVIERA", "80331"}, true, 1},
        {"refused", "I", "LA", "RM", "ANAGNI", {ui::vbNo}, {}, false, 0},
        {"empty postal code", "I", "LA", "RM", "ALATRI", {ui::vbYes}, {""}, false, 0},
        {"region without country", "", "LA", "", "SORA", {ui::vbYes, ui::vbOK}, {}, false, 0},
    };
    for (const Case& c : cases) {
        for (int answer : c.answers)
            ui.answerMessage(answer);
        for (const QString& input : c.inputs)
            ui.answerInput(input);
        EXPECT_EQ(maintenance::checkPlace({QString::fromLatin1(c.p), QString::fromLatin1(c.r),
                                            QString::fromLatin1(c.pr), QString::fromLatin1(c.c)}),
                  c.passes)
            << c.name;
        if (*c.c) {
            EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME=\"%1\"").arg(QLatin1String(c.c))), c.comuni)
                << c.name;
        }
        EXPECT_EQ(ui.unusedAnswers(), 0) << c.name;
    }
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire la sigla del Paese."));
    EXPECT_EQ(programRows(QStringLiteral("SELECT P.NOME, R.NOME, V.NOME, C.CAP FROM PAESE P, REGIONE R, PROVINCIA V, COMUNE C "
                                         "WHERE P.ID_PAESE='CH' AND R.ID_PAESE='CH' AND V.ID_PAESE='CH' AND "
                                         "C.ID_PAESE='CH' AND C.ID_REGIONE='TI' AND C.ID_PROVINCIA='LU'")),
              QStringList{"SVIZZERA|TICINO|LUGANO|6900"});
    // Abroad, the town lies straight under what was given, and no region or
    // province with an empty code is made.
    EXPECT_EQ(programRows(QStringLiteral("SELECT C.ID_PAESE, P.NOME, C.ID_REGIONE, C.ID_PROVINCIA, C.CAP FROM COMUNE C, "
                                         "PAESE P WHERE P.ID_PAESE = C.ID_PAESE AND C.ID_PAESE IN ('F', 'D') "
                                         "ORDER BY C.ID_PAESE")),
              (QStringList{"D|GERMANIA|BY||80331", "F|FRANCIA|||06000"}));
    EXPECT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM REGIONE WHERE ID_REGIONE = '' UNION ALL "
                                         "SELECT COUNT(*) FROM PROVINCIA WHERE ID_PROVINCIA = '' OR ID_REGIONE = ''")),
              (QStringList{"0", "0"}));
}

// A place is added only under places that are stored, with codes that fit
// the gazetteer's columns, by the places' own rules: typed through the
// window's boxes, a refused place is told, nothing at all is added (not the
// places above it asked before), nothing is saved, and the window stays
// open on the places panel with what was typed.
TEST_F(SettingsSave, APlaceTheRulesRefuseAddsNothingAndSavesNothing)
{
    struct Case {
        const char* name;
        const char *p, *r, *pr, *c;
        QStringList inputs;      // input answers, in order
        const char* told;        // the refusal, none when an answer was left empty
    };
    const Case cases[] = {
        {"a country code longer than its column", "../fuori", "LA", "RM", "FUORI", {},
         "La sigla del Paese non può superare 3 caratteri."},
        {"a region code longer than its column", "CH", "TICINO", "LU", "LUGANO", {"SVIZZERA"},
         "La sigla della Regione non può superare 2 caratteri."},
        {"a new country with no region", "CH", "", "LU", "LUGANO", {"SVIZZERA"}, "Inserire la sigla della Regione."},
        {"the town's postal code left empty", "CH", "TI", "LU", "LUGANO", {"SVIZZERA", "TICINO", "LUGANO", ""}, nullptr},
        {"a town's name and postal code stored elsewhere", "I", "AL", "RM", "ROMA", {"ALTA", "ROMA ALTA", "00100"},
         "La sigla immessa è già esistente. Impossibile salvarla."},
    };
    const auto places = [] {
        return programRows(QStringLiteral("SELECT 'P', ID_PAESE, '', '' FROM PAESE UNION ALL "
                                          "SELECT 'R', ID_PAESE, ID_REGIONE, '' FROM REGIONE UNION ALL "
                                          "SELECT 'V', ID_PAESE, ID_REGIONE, ID_PROVINCIA FROM PROVINCIA UNION ALL "
                                          "SELECT NOME, ID_PAESE, ID_REGIONE, ID_PROVINCIA FROM COMUNE ORDER BY 1, 2, 3, 4"));
    };
    const QStringList before = places();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmImpostazioni w;
        w.VisFrFile();
        setPlace(w, c.p, c.r, c.pr, c.c);
        w.txtStm_Comune->setText(QStringLiteral("Frascati"));
        ui.answerMessage(ui::vbYes);   // add the municipality?
        for (const QString& input : c.inputs)
            ui.answerInput(input);
        if (c.told)
            ui.answerMessage(ui::vbOK);
        const qsizetype shown = messages().size();
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_EQ(ui.unusedAnswers(), 0);
        if (c.told) {
            EXPECT_EQ(messages().last(), QString::fromUtf8(c.told));
        }
        EXPECT_EQ(messages().size() - shown, c.told ? 2 : 1);
        EXPECT_EQ(places(), before);
        EXPECT_EQ(setting(QStringLiteral("PAESE")).toString(), QStringLiteral("I"));
        EXPECT_EQ(setting(QStringLiteral("COMUNE")).toString(), QStringLiteral("ROMA"));
        EXPECT_NE(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Frascati"));
        EXPECT_EQ(ModGlobali::PAESE, QStringLiteral("I"));
        EXPECT_TRUE(w.changed());
        EXPECT_TRUE(w.frAnag->isVisibleTo(&w));
        EXPECT_EQ(w.txtPaese->text(), QString::fromLatin1(c.p));
        EXPECT_EQ(w.txtComune->text(), QString::fromLatin1(c.c));
        w.cmdAnnulla->click();
    }
}

// A default place abroad, typed with no region and no province: the
// country's name and the town's postal code are asked, the town is stored
// with its region and province empty and the settings name it.
TEST_F(SettingsSave, ATownAbroadIsStoredAndBecomesTheDefault)
{
    frmImpostazioni w;
    setPlace(w, "CH", "", "", "LUGANO");
    ui.answerMessage(ui::vbYes);
    ui.answerInput(QStringLiteral("SVIZZERA"));
    ui.answerInput(QStringLiteral("6900"));
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    EXPECT_EQ(ui.unusedAnswers(), 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il comune inserito nei valori di default dell'anagrafica è "
                                                     "inesistente. Inserirlo?")});
    EXPECT_EQ(programRows(QStringLiteral("SELECT P.NOME, C.ID_REGIONE, C.ID_PROVINCIA, C.CAP FROM COMUNE C, PAESE P "
                                         "WHERE P.ID_PAESE = C.ID_PAESE AND C.NOME = 'LUGANO'")),
              QStringList{"SVIZZERA|||6900"});
    EXPECT_EQ(programRows(QStringLiteral("SELECT PAESE, REGIONE, PROVINCIA, COMUNE FROM IMPOSTAZIONI")),
              QStringList{"CH|||LUGANO"});
    EXPECT_EQ(core::luogoPredefinito(), (QStringList{"CH", "", "", "LUGANO"}));
    EXPECT_FALSE(w.changed());
}

// A failed place check shows the places panel and saves nothing.
TEST_F(SettingsSave, RefusedPlaceKeepsTheSettings)
{
    frmImpostazioni w;
    w.VisFrFile();
    setPlace(w, "I", "LA", "RM", "TIVOLI");
    ui.answerMessage(ui::vbNo);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(w.frAnag->isVisibleTo(&w));
    EXPECT_EQ(setting(QStringLiteral("COMUNE")).toString(), QStringLiteral("ROMA"));
    EXPECT_TRUE(w.changed());
}

TEST_F(SettingsSave, WrongFoldersStopTheSavingAtTheFirst)
{
    const struct {
        const char* orig;
        const char* dest;
        const char* message;
    } cases[] = {
        {"manca1", "manca2", "Directory di origine dei file allegati non valida."},
        {"", "manca2", "Directory di salvataggio dei file allegati non valida."},
    };
    for (const auto& c : cases) {
        frmImpostazioni w;
        w.txtStm_Comune->setText(QStringLiteral("Rieti"));
        w.txtDirFileOrig->setText(*c.orig ? path(QString::fromLatin1(c.orig)) : QString());
        w.txtDirFileAllegati->setText(path(QString::fromLatin1(c.dest)));
        ui.answerMessage(ui::vbOK);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
        EXPECT_NE(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Rieti"));
        w.cmdAnnulla->click();
    }
    EXPECT_EQ(messages().size(), 2);
}

// A folder setting is the full path of a folder that exists, checked alike by
// "&Applica" and by Yes to the closing question: a relative path (also one
// naming a folder where the program happens to run), a file or a folder that
// is not there is refused with its message, stores nothing, and leaves the
// window open on its page with the text as typed.
TEST_F(SettingsSave, AFolderThatIsNoFullPathOfAFolderIsRefusedByApplyAndByClosing)
{
    const QString runningIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(makeFolder(QStringLiteral("lavoro"))));
    makeFolder(QStringLiteral("lavoro/1.000"));
    makeFolder(QStringLiteral("lavoro/allegati"));
    const QString file = path(QStringLiteral("scansione.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString good = makeFolder(QStringLiteral("buona"));
    ModGlobali::DirFileOrig = good;
    ModGlobali::DirFileAllegati = good;
    for (const char* key : {"orig", "dir"})
        IniFileModule::PutNewValueToINIFile(QStringLiteral("File allegati"), QString::fromLatin1(key), good,
                                            ModIni::NomeFileIni());
    const QString issuedAt = setting(QStringLiteral("STM_COMUNE")).toString();
    const struct {
        const char* what;
        QString typed;
    } values[] = {
        {"a relative path naming a folder where the program runs", QStringLiteral("1.000")},
        {"another such path", QStringLiteral("allegati")},
        {"a file", file},
        {"a folder that is not there", path(QStringLiteral("manca"))},
    };
    const struct {
        bool origin;
        const char* message;
    } fields[] = {
        {true, "Directory di origine dei file allegati non valida."},
        {false, "Directory di salvataggio dei file allegati non valida."},
    };
    for (const auto& value : values)
        for (const auto& field : fields)
            for (const bool closing : {false, true}) {
                SCOPED_TRACE(std::string(value.what) + (field.origin ? ", origin" : ", saving")
                             + (closing ? ", closing" : ", Ok"));
                const qsizetype shownBefore = ui.shown().size();
                frmImpostazioni w;
                w.show();
                QLineEdit* box = field.origin ? w.txtDirFileOrig : w.txtDirFileAllegati;
                box->setText(value.typed);
                w.txtStm_Comune->setText(QStringLiteral("Frascati"));
                if (closing)
                    ui.answerMessage(ui::vbYes);   // save?
                ui.answerMessage(ui::vbOK);        // the refusal
                if (closing)
                    EXPECT_FALSE(w.close());
                else
                    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
                EXPECT_EQ(ui.unusedAnswers(), 0);
                ASSERT_EQ(ui.shown().size(), shownBefore + (closing ? 2 : 1));
                EXPECT_EQ(ui.shown().back().text, QString::fromUtf8(field.message));
                EXPECT_TRUE(w.isVisible());
                EXPECT_TRUE(w.changed());
                EXPECT_TRUE(w.frFile->isVisibleTo(&w));
                EXPECT_EQ(box->text(), value.typed);
                EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), issuedAt);
                EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), good);
                EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("dir")), good);
                EXPECT_EQ(ModGlobali::DirFileOrig, good);
                EXPECT_EQ(ModGlobali::DirFileAllegati, good);
                w.cmdAnnulla->click();
            }
    ASSERT_TRUE(QDir::setCurrent(runningIn));
}

// A folder that exists, typed with "." steps and a final "/", is stored as
// its full, clean path by either way of saving.
TEST_F(SettingsSave, AGoodFolderIsStoredAsItsCleanFullPath)
{
    const QString orig = makeFolder(QStringLiteral("origine"));
    const QString dest = makeFolder(QStringLiteral("allegati"));
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Ok");
        frmImpostazioni w;
        w.show();
        w.txtDirFileOrig->setText(path(QStringLiteral("./origine/")));
        w.txtDirFileAllegati->setText(path(QStringLiteral("origine/../allegati//")));
        if (closing) {
            ui.answerMessage(ui::vbYes);
            EXPECT_TRUE(w.close());
        } else {
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
            EXPECT_FALSE(w.changed());
            EXPECT_EQ(w.txtDirFileOrig->text(), orig);
            EXPECT_EQ(w.txtDirFileAllegati->text(), dest);
        }
        EXPECT_EQ(ui.unusedAnswers(), 0);
        EXPECT_EQ(messages().size(), closing ? 1 : 0);
        EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), orig);
        EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("dir")), dest);
        EXPECT_EQ(ModGlobali::DirFileOrig, orig);
        EXPECT_EQ(ModGlobali::DirFileAllegati, dest);
        // Back as before for the other way.
        for (const char* key : {"orig", "dir"})
            IniFileModule::PutNewValueToINIFile(QStringLiteral("File allegati"), QString::fromLatin1(key), QString(),
                                                ModIni::NomeFileIni());
        ModGlobali::DirFileOrig.clear();
        ModGlobali::DirFileAllegati.clear();
    }
}

TEST_F(SettingsSave, ClosingWithAFailedPlaceCheckKeepsTheWindowOpen)
{
    frmImpostazioni w;
    setPlace(w, "I", "LA", "RM", "TIVOLI");
    ui.answerMessage(ui::vbYes);   // save?
    ui.answerMessage(ui::vbNo);    // add the municipality?
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.frAnag->isVisibleTo(&w));
}

// A settings row that cannot be written, by Ok or by Yes to the closing
// question: the municipality added on the way goes too, the program keeps
// working with the stored settings, the INI file keeps its folders, and the
// window stays open with the input.
TEST_F(SettingsSave, AFailedWriteTakesBackThePlaceAndAppliesNothing)
{
    runSql(dbPath, QStringLiteral("CREATE TRIGGER GUASTO BEFORE UPDATE ON IMPOSTAZIONI BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    const QString orig = makeFolder(QStringLiteral("origine"));
    const QString iniBefore = ini(QStringLiteral("File allegati"), QStringLiteral("orig"));
    const QString issuedAt = ModGlobali::STM_COMUNE;
    ASSERT_NE(issuedAt, QStringLiteral("Frascati"));
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Ok");
        frmImpostazioni w;
        setPlace(w, "I", "LA", "RM", "TIVOLI");
        w.txtStm_Comune->setText(QStringLiteral("Frascati"));
        w.txtDirFileOrig->setText(orig);
        if (closing)
            ui.answerMessage(ui::vbYes);   // save?
        ui.answerMessage(ui::vbYes);       // add the municipality?
        ui.answerInput(QStringLiteral("00019"));
        ui.answerMessage(ui::vbOK);        // the error
        if (closing)
            EXPECT_FALSE(w.close());
        else
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_EQ(ui.unusedAnswers(), 0);
        EXPECT_TRUE(w.changed());
        EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME=\"TIVOLI\"")), 0);
        EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));
        EXPECT_EQ(ModGlobali::STM_COMUNE, issuedAt);
        EXPECT_EQ(setting(QStringLiteral("COMUNE")).toString(), QStringLiteral("ROMA"));
        EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), iniBefore);
        EXPECT_EQ(w.txtComune->text(), QStringLiteral("TIVOLI"));
    }
    runSql(dbPath, QStringLiteral("DROP TRIGGER GUASTO"));
}

// A save whose commit the database refuses (a busy file, another program's
// lock), by Ok or by Yes to the closing question: the row stays as it was,
// and so do the program's globals and the INI file's folders; the window
// says so, stays open and still counts as changed, so that closing asks
// again.
TEST_F(SettingsSave, ARefusedCommitAppliesNothingAndKeepsTheWindowChanged)
{
    const QString orig = makeFolder(QStringLiteral("origine"));
    const QString iniBefore = ini(QStringLiteral("File allegati"), QStringLiteral("orig"));
    ASSERT_NE(iniBefore, orig);
    const QString issuedAt = ModGlobali::STM_COMUNE;
    const QString rate = ModGlobali::IVA;
    ASSERT_NE(issuedAt, QStringLiteral("Frascati"));
    ASSERT_NE(rate, QStringLiteral("10%"));
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Ok");
        const qsizetype shownBefore = ui.shown().size();
        frmImpostazioni w;
        w.txtStm_Comune->setText(QStringLiteral("Frascati"));
        w.cmbIva->setCurrentIndex(w.cmbIva->findText(QStringLiteral("10%")));
        w.txtDirFileOrig->setText(orig);
        ASSERT_TRUE(w.changed());
        if (closing)
            ui.answerMessage(ui::vbYes);   // save?
        ui.answerMessage(ui::vbOK);        // the error
        {
            const RefusedCommit refused;
            if (closing)
                EXPECT_FALSE(w.close());
            else
                QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        }
        EXPECT_EQ(ui.unusedAnswers(), 0);
        ASSERT_GT(ui.shown().size(), shownBefore);
        EXPECT_TRUE(ui.shown().back().text.contains(QStringLiteral("bloccato"))) << ui.shown().back().text.toStdString();
        EXPECT_TRUE(w.changed());
        EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), issuedAt);
        EXPECT_EQ(ModGlobali::STM_COMUNE, issuedAt);
        EXPECT_EQ(ModGlobali::IVA, rate);
        EXPECT_NE(ModGlobali::DirFileOrig, orig);
        EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), iniBefore);

        // Asked again, with the file free, the save goes through whole.
        if (closing)
            ui.answerMessage(ui::vbYes);
        if (closing)
            EXPECT_TRUE(w.close());
        else
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_EQ(ui.unusedAnswers(), 0);
        EXPECT_FALSE(w.changed());
        EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Frascati"));
        EXPECT_EQ(ModGlobali::STM_COMUNE, QStringLiteral("Frascati"));
        EXPECT_EQ(ModGlobali::IVA, QStringLiteral("10%"));
        EXPECT_EQ(ini(QStringLiteral("File allegati"), QStringLiteral("orig")), orig);
        // Back as before for the next round.
        testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET STM_COMUNE='%1', IVA='%2'").arg(issuedAt, rate));
        ModGlobali::STM_COMUNE = issuedAt;
        ModGlobali::IVA = rate;
        ModGlobali::DirFileOrig.clear();
        IniFileModule::PutNewValueToINIFile(QStringLiteral("File allegati"), QStringLiteral("orig"), iniBefore,
                                            ModIni::NomeFileIni());
    }
}

// The automatic copy's settings that cannot be stored leave the INI file's
// backup folder as it was: the folder is taken up with the row, not before.
TEST_F(SettingsSave, AutomaticCopySettingsThatCannotBeStoredKeepTheBackupFolder)
{
    const QString before = ini(QStringLiteral("Database"), QStringLiteral("pathBck"));
    maintenance::AutomaticBackup settings;
    settings.enabled = true;
    settings.folder = makeFolder(QStringLiteral("copie nuove"));
    ASSERT_NE(settings.folder, before);
    runSql(dbPath, QStringLiteral("CREATE TRIGGER GUASTO BEFORE UPDATE ON IMPOSTAZIONI BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    bool saved = false;
    try {
        saved = bool(maintenance::saveAutomaticBackup(settings));
    } catch (...) {
    }
    runSql(dbPath, QStringLiteral("DROP TRIGGER GUASTO"));
    EXPECT_FALSE(saved);
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), before);

    EXPECT_TRUE(maintenance::saveAutomaticBackup(settings));
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), settings.folder);
}

TEST_F(SettingsSave, ViewOnlyUserSavesNothing)
{
    ModGlobali::LivelloUtente = 1;
    frmImpostazioni w;
    setPlace(w, "I", "LA", "RM", "TIVOLI");
    w.txtStm_Comune->setText(QStringLiteral("Rieti"));
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_NE(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Rieti"));
    EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME=\"TIVOLI\"")), 0);
    EXPECT_FALSE(maintenance::saveSettings({}));
    // Nobody logged in saves nothing either.
    ModGlobali::LivelloUtente = 0;
    EXPECT_FALSE(maintenance::saveSettings({}));
}

// A stored default rate naming no rate of the list (renamed or deleted in an
// older program) shows no rate chosen; a save writes none rather than the
// text that names nothing, and a rate chosen is written.
TEST_F(SettingsSave, AStoredRateNamingNoRateIsNotWrittenBack)
{
    ModGlobali::IVA = QStringLiteral("20%");   // a rate of old, not among the new database's rates
    testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA=\"20%\""));
    frmImpostazioni w;
    EXPECT_EQ(w.cmbIva->currentIndex(), -1);
    EXPECT_FALSE(w.changed());
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(setting(QStringLiteral("IVA")).toString(), QString());
    EXPECT_EQ(ModGlobali::IVA, QString());

    w.cmbIva->setCurrentIndex(w.cmbIva->findText(QStringLiteral("22%")));
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(setting(QStringLiteral("IVA")).toString(), QStringLiteral("22%"));
}

// A period of days left blank is no period: refused naming its box, the
// stored period kept (a blank stored would end every start in an error).
TEST_F(SettingsSave, ScheduleWithoutChosenDaysIsRefused)
{
    const QString stored = setting(QStringLiteral("PERIODO_SCADENZARIO")).toString();
    frmImpostazioni w;
    w.cckVisScadenzario->setChecked(true);
    w.optPeriodoScadenzario[2]->setChecked(true);
    w.txtPeriodoScadenzario->clear();
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Inserire un valore in \"Periodo di default dello scadenzario\"."));
    EXPECT_EQ(setting(QStringLiteral("PERIODO_SCADENZARIO")).toString(), stored);
    EXPECT_FALSE(ModGlobali::PERIODO_SCADENZARIO.isEmpty());
}

// Enter in a field applies, as "&Applica" does, and the window stays open;
// Escape closes it as the close box does: changes are not dropped unasked.
TEST_F(SettingsSave, EnterAppliesAndEscapeClosesAskingAsTheCloseBox)
{
    frmImpostazioni w;
    w.show();
    w.txtDirFileOrig->setText(makeFolder(QStringLiteral("origine")));
    w.txtDirFileAllegati->setText(makeFolder(QStringLiteral("allegati")));
    w.VisFrFatt();
    w.txtStm_Comune->setText(QStringLiteral("Frascati"));
    QTest::keyClick(w.txtStm_Comune, Qt::Key_Return);
    EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Frascati"));
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.isVisible());

    w.txtStm_Comune->setText(QStringLiteral("Rieti"));
    ui.answerMessage(ui::vbNo);
    QTest::keyClick(w.txtStm_Comune, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Salvare le modifiche effettuate?")});
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Salva impostazioni"));
    EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Frascati"));

    // Answered Yes, the change is kept.
    w.show();
    w.txtStm_Comune->setText(QStringLiteral("Rieti"));
    ui.answerMessage(ui::vbYes);
    QTest::keyClick(w.txtStm_Comune, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(setting(QStringLiteral("STM_COMUNE")).toString(), QStringLiteral("Rieti"));
}

} // namespace

