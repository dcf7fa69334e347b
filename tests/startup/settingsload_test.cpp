// The settings record: created with its defaults on an empty table, read
// into the globals afterwards, the attachment folders from the INI file, the
// numbering years, the starting user level, and the fallbacks of an older
// table without the backup columns.

#include "startupsandbox.h"

#include "core/numberingsetup.h"
#include "core/query.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "startup/settingsload.h"
#include "support/seeding.h"
#include "support/fileopenings.h"

namespace {

const QString SettingsRow = QStringLiteral(
    "SELECT PAESE, REGIONE, PROVINCIA, COMUNE, IVA, SCONTO_CLIENTE, MODPAG_CLIENTE, NO_LOGIN, STM_TESTO_LOGO, "
    "CTR_PIVA, CTR_COD_FISC, VIS_SCADENZARIO, PERIODO_SCADENZARIO, TROVA_DATI_COMUNE, APRI_GEST_COMUNI, "
    "STM_COMUNE, SALVA_IMPO_FORM, CREA_BCK_AUTO, UNO_AL_GIORNO, APERTURA, PULIZIABCK, NBCK FROM IMPOSTAZIONI");

} // namespace

class SettingsTest : public StartupSandbox {
protected:
    void SetUp() override
    {
        StartupSandbox::SetUp();
        database = makeDatabase(QStringLiteral("ditta.mdb"));
    }

    void open()
    {
        openDatabase(database);
        fixToday(2010, 6, 1);
        ModApertura::ModDatabase();
    }

    void storeAttachmentFolders()
    {
        os::writeIniValue(iniFile(), QStringLiteral("File allegati"), QStringLiteral("dir"), QStringLiteral("/dati/allegati"));
        os::writeIniValue(iniFile(), QStringLiteral("File allegati"), QStringLiteral("orig"), QStringLiteral("/dati/origine"));
    }

    // The settings row, columns joined by "|", rows by ";".
    static QString settingsRow() { return programRows(SettingsRow).join(QLatin1Char(';')); }

    QString database;
};

TEST_F(SettingsTest, EmptyTableGetsOneRowOfDefaultsAndTheNextLoadReadsIt)
{
    storeAttachmentFolders();
    open();

    ModApertura::CaricaGlobali();

    EXPECT_EQ(settingsRow(), QStringLiteral("I|LA|RM|ROMA|22%|Falso|Falso|Vero|Falso|Vero|Vero|Falso|m|Vero|Vero|Roma|"
                                            "Vero|Falso|Vero|Vero|Vero|10"));
    EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));
    EXPECT_EQ(ModGlobali::STM_COMUNE, QStringLiteral("Roma"));
    EXPECT_TRUE(ModGlobali::NO_LOGIN);
    EXPECT_EQ(ModGlobali::NBCK, 10);
    EXPECT_TRUE(ModGlobali::DirFileAllegati.isEmpty());   // the INI file is read from the next load on

    ModApertura::CaricaGlobali();

    EXPECT_EQ(settingsRow().count(QLatin1Char(';')), 0) << "still one row";
    EXPECT_EQ(ModGlobali::DirFileAllegati, QStringLiteral("/dati/allegati"));
    EXPECT_EQ(ModGlobali::DirFileOrig, QStringLiteral("/dati/origine"));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SettingsTest, StoredRowBecomesTheGlobals)
{
    open();
    testwrites::execute(QStringLiteral(
        "INSERT INTO IMPOSTAZIONI (PAESE, REGIONE, PROVINCIA, COMUNE, IVA, SCONTO_CLIENTE, MODPAG_CLIENTE, NO_LOGIN, "
        "STM_TESTO_LOGO, CTR_PIVA, CTR_COD_FISC, VIS_SCADENZARIO, PERIODO_SCADENZARIO, TROVA_DATI_COMUNE, "
        "APRI_GEST_COMUNI, "
        "STM_COMUNE, SALVA_IMPO_FORM, PULIZIABCK, NBCK) VALUES (\"I\", \"LO\", \"MI\", \"MILANO\", \"10%\", True, "
        "True, False, "
        "True, False, False, True, \"s\", False, False, \"Milano\", False, False, 3)"));

    ModApertura::CaricaGlobali();

    EXPECT_EQ(ModGlobali::PROVINCIA, QStringLiteral("MI"));
    EXPECT_EQ(ModGlobali::IVA, QStringLiteral("10%"));
    EXPECT_TRUE(ModGlobali::SCONTO_CLIENTE);
    EXPECT_FALSE(ModGlobali::NO_LOGIN);
    EXPECT_TRUE(ModGlobali::VIS_SCADENZARIO);
    EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QStringLiteral("s"));
    EXPECT_EQ(ModGlobali::STM_COMUNE, QStringLiteral("Milano"));
    EXPECT_FALSE(ModGlobali::SALVA_IMPO_FORM);
    EXPECT_FALSE(ModGlobali::PULIZIABCK);
    EXPECT_EQ(ModGlobali::NBCK, 3);
}

TEST_F(SettingsTest, OlderTableWithoutBackupColumnsMakesTheCleanUpUnavailable)
{
    for (const char* column : {"CREA_BCK_AUTO", "UNO_AL_GIORNO", "APERTURA", "PULIZIABCK", "NBCK"})
        runSql(database, qPrintable(QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN %1").arg(QLatin1String(column))));
    open();

    ModApertura::CaricaGlobali();   // creates the row
    EXPECT_FALSE(ModGlobali::PULIZIABCK);
    EXPECT_EQ(ModGlobali::NBCK, -1);
    EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));

    ModGlobali::NBCK = 5;
    ModGlobali::SALVA_IMPO_FORM = false;
    ModApertura::CaricaGlobali();   // reads it
    EXPECT_FALSE(ModGlobali::PULIZIABCK);
    EXPECT_EQ(ModGlobali::NBCK, -1);
    EXPECT_TRUE(ModGlobali::SALVA_IMPO_FORM) << "read as usual";
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SettingsTest, NumberingYearsAndStartingLevel)
{
    open();
    testwrites::execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2003, \"001\")"));

    struct Case {
        long levelBefore;
        const char* loginBefore;
        long levelAfter;
        const char* loginAfter;
    };
    for (const Case& c : {Case{0, "resto", 3, ""}, Case{1, "", 1, ""}, Case{2, "mario", 2, "mario"}}) {
        ModGlobali::LivelloUtente = c.levelBefore;
        ModGlobali::LoginUtente = QString::fromLatin1(c.loginBefore);
        ModApertura::CaricaGlobali();
        EXPECT_EQ(ModGlobali::LivelloUtente, c.levelAfter);
        EXPECT_EQ(ModGlobali::LoginUtente, QString::fromLatin1(c.loginAfter));
    }
    EXPECT_EQ(ModGlobali::ANNOMIN, 2003);
    EXPECT_EQ(ModGlobali::ANNOMAX, 2010);
}

// A text setting stored without a value takes its default like an unreadable
// number setting: the rest of the row is read and the user is told once,
// never with the error report.
TEST_F(SettingsTest, TextSettingsWithoutValueTakeTheirDefaultsAndAreToldOnce)
{
    open();
    ModApertura::CaricaGlobali();
    testwrites::execute(QStringLiteral(
        "UPDATE IMPOSTAZIONI SET COMUNE = Null, PERIODO_SCADENZARIO = Null, STM_COMUNE = Null, IVA = \"4%\""));
    ModGlobali::COMUNE = QStringLiteral("MILANO");
    ModGlobali::PERIODO_SCADENZARIO = QStringLiteral("s");
    ModGlobali::STM_COMUNE = QStringLiteral("Milano");
    ModGlobali::SALVA_IMPO_FORM = false;
    ModGlobali::NBCK = 3;
    ui.answerMessage(ui::vbOK);

    ModApertura::CaricaGlobali();

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Alcune impostazioni salvate non sono leggibili e valgono il loro "
                                                     "valore predefinito: COMUNE, Periodo di default dello "
                                                     "scadenzario, STM_COMUNE.")});
    EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));
    EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QStringLiteral("m"));
    EXPECT_EQ(ModGlobali::STM_COMUNE, QStringLiteral("Roma"));
    EXPECT_EQ(ModGlobali::IVA, QStringLiteral("4%")) << "read after the setting without value";
    EXPECT_TRUE(ModGlobali::SALVA_IMPO_FORM) << "the row read to its end";
    EXPECT_EQ(ModGlobali::NBCK, 10);
}

// The attachments' folders are read back by the rule they are saved by: a
// path that is no full path ("1.000", stored before the rule) names no folder
// and is told; a full one is taken cleaned, also when it is missing for now.
TEST_F(SettingsTest, AttachmentFoldersThatAreNoFullPathsAreToldAndTakeNoFolder)
{
    open();
    ModApertura::CaricaGlobali();
    os::writeIniValue(iniFile(), QStringLiteral("File allegati"), QStringLiteral("dir"), QStringLiteral("1.000"));
    os::writeIniValue(iniFile(), QStringLiteral("File allegati"), QStringLiteral("orig"), QStringLiteral("/dati//origine/"));
    ModGlobali::DirFileAllegati = QStringLiteral("/prima");
    ui.answerMessage(ui::vbOK);

    ModApertura::CaricaGlobali();

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Alcune impostazioni salvate non sono leggibili e valgono il loro "
                                                     "valore predefinito: Directory di salvataggio dei file allegati.")});
    EXPECT_TRUE(ModGlobali::DirFileAllegati.isEmpty());
    EXPECT_EQ(ModGlobali::DirFileOrig, QStringLiteral("/dati/origine"));
}

// A default VAT rate naming no stored rate (described otherwise, or gone) is
// told once at the load and kept as stored: new lines take no rate rather than
// another one. A rate named, alike in every letter, is taken silently, and so
// is an empty setting: no default rate.
TEST_F(SettingsTest, ADefaultRateNamingNoRateIsToldOnce)
{
    const struct {
        const char* stored;
        bool told;
    } cases[] = {{"22%", false}, {"10%", false}, {"20%", true}, {"22", true}, {"22 %", true}, {"", false}};
    open();
    ModApertura::CaricaGlobali();   // the row of defaults
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET IVA = \"%1\"").arg(QLatin1String(c.stored)));
        const qsizetype before = messages().size();
        if (c.told)
            ui.answerMessage(ui::vbOK);
        ModApertura::CaricaGlobali();
        EXPECT_EQ(ModGlobali::IVA, QLatin1String(c.stored));
        ASSERT_EQ(messages().size() - before, c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(messages().last(),
                      QStringLiteral("L'aliquota IVA predefinita delle impostazioni (\"%1\") non corrisponde a nessuna "
                                     "aliquota IVA: le nuove righe non avranno un'aliquota predefinita. Sceglierla in "
                                     "Impostazioni.")
                          .arg(QLatin1String(c.stored)));
        }
    }
}

// The number settings are read back by the rules they are saved by: a stored
// value no rule takes (typed into an older program, or written by hand)
// takes its default and the user is told once, in one message naming each,
// never with the error report.
TEST_F(SettingsTest, UnreadableNumberSettingsTakeTheirDefaultsAndAreToldOnce)
{
    const QString told = QStringLiteral("Alcune impostazioni salvate non sono leggibili e valgono il loro valore "
                                         "predefinito: ");
    const struct {
        const char* periodo;   // stored PERIODO_SCADENZARIO
        vb::Variant nbck;      // stored NBCK
        const char* periodoRead;
        long nbckRead;
        const char* message;   // what the user is told after the prefix; none: nothing
    } cases[] = {
        {"s", vb::Variant(3L), "s", 3, nullptr},
        {"m", vb::Variant(3L), "m", 3, nullptr},
        {"45", vb::Variant(3L), "45", 3, nullptr},
        {"", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"abc", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"99999999999999", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"-3", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"0", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"1,5", vb::Variant(3L), "m", 3, "Periodo di default dello scadenzario."},
        {"s", vb::Variant(0L), "s", 10, "Numero massimo di backup da conservare."},
        {"abc", vb::Variant(-2L), "m", 10,
         "Periodo di default dello scadenzario, Numero massimo di backup da conservare."},
    };
    open();
    ModApertura::CaricaGlobali();   // the row of defaults
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.nbck.toString().toStdString());
        testwrites::executeBound(QStringLiteral("UPDATE IMPOSTAZIONI SET PERIODO_SCADENZARIO=?, NBCK=?"),
                           {vb::Variant(QString::fromUtf8(c.periodo)), c.nbck});
        const qsizetype before = ui.shown().size();
        if (c.message)
            ui.answerMessage(ui::vbOK);
        ModApertura::CaricaGlobali();
        EXPECT_EQ(ModGlobali::PERIODO_SCADENZARIO, QString::fromUtf8(c.periodoRead));
        EXPECT_EQ(ModGlobali::NBCK, c.nbckRead);
        EXPECT_EQ(messages().mid(before),
                  c.message ? QStringList{told + QString::fromUtf8(c.message)} : QStringList());
        EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA")) << "the rest of the row read as usual";
    }
}

// A Yes/No setting holding a text (written by another program, or by hand)
// is read by the rule it is saved by: a text read as Yes or No is that, any
// other takes the setting's default and is named to the user once, with the
// automatic copy's flags, which have no global. The row stored before each
// case is the row of defaults.
TEST_F(SettingsTest, YesNoSettingsHoldingTextAreReadByTheirRule)
{
    const QString told = QStringLiteral("Alcune impostazioni salvate non sono leggibili e valgono il loro valore "
                                         "predefinito: ");
    const struct {
        const char* column;
        const char* stored;
        bool* global;      // none for the automatic copy's flags
        bool read;         // the global afterwards
        const char* named; // what the message names; none: no message
    } cases[] = {
        {"CREA_BCK_AUTO", "abc", nullptr, false, "CREA_BCK_AUTO"},
        {"CREA_BCK_AUTO", "", nullptr, false, "CREA_BCK_AUTO"},
        {"UNO_AL_GIORNO", "forse", nullptr, false, "UNO_AL_GIORNO"},
        {"CREA_BCK_AUTO", "Vero", nullptr, false, nullptr},
        {"PULIZIABCK", "abc", &ModGlobali::PULIZIABCK, true, "PULIZIABCK"},
        {"PULIZIABCK", "Falso", &ModGlobali::PULIZIABCK, false, nullptr},
        {"VIS_SCADENZARIO", "x", &ModGlobali::VIS_SCADENZARIO, false, "VIS_SCADENZARIO"},
        {"VIS_SCADENZARIO", "True", &ModGlobali::VIS_SCADENZARIO, true, nullptr},
        {"SALVA_IMPO_FORM", "", &ModGlobali::SALVA_IMPO_FORM, true, "SALVA_IMPO_FORM"},
        {"SALVA_IMPO_FORM", " ", &ModGlobali::SALVA_IMPO_FORM, true, "SALVA_IMPO_FORM"},
        {"SALVA_IMPO_FORM", "0", &ModGlobali::SALVA_IMPO_FORM, false, nullptr},
        {"NO_LOGIN", "si", &ModGlobali::NO_LOGIN, true, "NO_LOGIN"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.stored);
        testwrites::execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        ModApertura::CaricaGlobali();   // the row of defaults
        // Written as another program would: the program's own layer writes
        // a Yes/No only.
        runSql(database, QStringLiteral("UPDATE IMPOSTAZIONI SET %1 = '%2'")
                             .arg(QLatin1String(c.column), QString::fromUtf8(c.stored)));
        if (c.global)
            *c.global = !c.read;
        const qsizetype before = ui.shown().size();
        if (c.named)
            ui.answerMessage(ui::vbOK);

        ModApertura::CaricaGlobali();

        if (c.global) {
            EXPECT_EQ(*c.global, c.read);
        }
        EXPECT_EQ(messages().mid(before),
                  c.named ? QStringList{told + QString::fromUtf8(c.named) + QLatin1Char('.')} : QStringList());
        EXPECT_EQ(ModGlobali::NBCK, 10) << "the rest of the row read as usual";
    }
}


// The row is read over the program's connection alone, however many of its
// settings are Yes/No ones: each opening of the file reads its whole schema
// again, so a start that opened it once for each such setting took a good
// part longer.
TEST_F(SettingsTest, TheRowIsReadWithoutOpeningTheDatabaseAgain)
{
    const auto nextOpening = [&] { return fileopenings::next(database); };
    open();
    ModApertura::CaricaGlobali();   // the row of defaults
    runSql(database, QStringLiteral("UPDATE IMPOSTAZIONI SET NO_LOGIN = 0, VIS_SCADENZARIO = 'Vero'"));
    ModGlobali::NO_LOGIN = true;
    ModGlobali::VIS_SCADENZARIO = false;

    const std::int64_t before = nextOpening();
    ModApertura::CaricaGlobali();
    EXPECT_EQ(nextOpening() - before - 1, 0) << "openings of the file while the row was read";

    EXPECT_FALSE(ModGlobali::NO_LOGIN);
    EXPECT_TRUE(ModGlobali::VIS_SCADENZARIO);
    EXPECT_TRUE(ui.shown().isEmpty());
}
