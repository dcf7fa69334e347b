#include "toolwindowssandbox.h"

#include "core/pagetabs.h"
#include "core/workfiles.h"
#include "maintenance/backup.h"
#include "maintenance/backupsettings.h"
#include "maintenance/frmUtilityDb.h"
#include "mainwindow/MDIForm1.h"
#include "startup/frmChangeDir.h"
#include "support/seeding.h"
#include "support/testpaths.h"
#include "platform/os/filetimes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using core::PageTabs;

namespace {

const QString Success = QStringLiteral("Operazione eseguita con successo!");
const QString CountRefused =
    QStringLiteral("Il numero massimo di backup da conservare deve essere un numero intero maggiore di zero.");
const QString SaveQuestion = QStringLiteral("Salvare le modifiche?");

class UtilityDb : public ToolWindowTest {
protected:
    // The backup folder the INI file names, created.
    QString backupFolder()
    {
        const QString folder = makeFolder(QStringLiteral("copie"));
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        return folder;
    }

    static std::array<QLabel*, 5> tabsOf(frmUtilityDb& w)
    {
        return {w.lblBckAuto, w.lblBckManu, w.lblPulBck, w.lblRecBck, w.lblAltro};
    }

    // A click on an option's round box: its caption may end before the
    // middle of the control.
    static void clickOption(QRadioButton* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // A valid backup copy of the current database.
    void makeCopy(const QString& file)
    {
        ASSERT_TRUE(ModApertura::CreaCopia(file));
        ASSERT_TRUE(ModApertura::BckValido(file));
    }
};

TEST_F(UtilityDb, OpensOnTheAutomaticBackupPageWithItsLabelCurrent)
{
    frmUtilityDb w;
    EXPECT_EQ(PageTabs::colourOf(w.lblBckAuto), PageTabs::CurrentColour);
    for (QLabel* tab : {w.lblBckManu, w.lblPulBck, w.lblRecBck, w.lblAltro})
        EXPECT_EQ(PageTabs::colourOf(tab), PageTabs::NormalColour) << qPrintable(tab->objectName());
    EXPECT_TRUE(w.frBckAuto->isVisibleTo(&w));
    for (QWidget* page : {w.frBckManu, w.frPulBck, w.frRecBck, w.frAltro})
        EXPECT_FALSE(page->isVisibleTo(&w));
    EXPECT_EQ(w.cmdOk->text(), QStringLiteral("&Salva"));
    EXPECT_EQ(w.Pannello, QStringLiteral("auto"));
}

// The button follows the page: the settings pages are closed to users who
// may only view and print.
TEST_F(UtilityDb, ButtonCaptionAndStateFollowThePageAndTheLevel)
{
    struct Case {
        long level;
        void (frmUtilityDb::*show)();
        const char* caption;
        bool enabled;
    };
    const Case cases[] = {
        {1, &frmUtilityDb::VisFrBckAuto, "&Salva", false},  {1, &frmUtilityDb::VisFrBckManu, "&Esegui", true},
        {1, &frmUtilityDb::VisFrPulBck, "&Salva", false},   {1, &frmUtilityDb::VisFrRecBck, "&Esegui", true},
        {1, &frmUtilityDb::VisFrAltro, "&Esegui", true},    {2, &frmUtilityDb::VisFrBckAuto, "&Salva", true},
        {2, &frmUtilityDb::VisFrPulBck, "&Salva", true},    {0, &frmUtilityDb::VisFrBckAuto, "&Salva", false},
        {0, &frmUtilityDb::VisFrPulBck, "&Salva", false},
    };
    for (const Case& c : cases) {
        ModGlobali::LivelloUtente = c.level;
        frmUtilityDb w;
        (w.*c.show)();
        EXPECT_EQ(w.cmdOk->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.cmdOk->isEnabled(), c.enabled) << "level " << c.level << " " << c.caption;
    }
}

TEST_F(UtilityDb, HoverColoursFollowTheMouse)
{
    frmUtilityDb w;
    hoverOver(w.lblPulBck);
    EXPECT_EQ(PageTabs::colourOf(w.lblPulBck), PageTabs::HoveredColour);
    hoverOver(w.lblRecBck);
    EXPECT_EQ(PageTabs::colourOf(w.lblRecBck), PageTabs::HoveredColour);
    EXPECT_EQ(PageTabs::colourOf(w.lblPulBck), PageTabs::NormalColour);
    hoverOver(w.frDb);   // its corner holds no control
    for (QLabel* tab : {w.lblBckManu, w.lblPulBck, w.lblRecBck, w.lblAltro})
        EXPECT_EQ(PageTabs::colourOf(tab), PageTabs::NormalColour);
    EXPECT_EQ(PageTabs::colourOf(w.lblBckAuto), PageTabs::CurrentColour);
}

TEST_F(UtilityDb, LabelClicksAndAltKeysShowPages)
{
    frmUtilityDb w;
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);
    EXPECT_TRUE(w.frAltro->isVisibleTo(&w));
    EXPECT_EQ(PageTabs::colourOf(w.lblAltro), PageTabs::CurrentColour);
    EXPECT_EQ(PageTabs::colourOf(w.lblBckAuto), PageTabs::NormalColour);

    QTest::keyRelease(w.txtNbck, Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.frPulBck->isVisibleTo(&w));
    QTest::keyRelease(w.txtNbck, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(w.frPulBck->isVisibleTo(&w));
    EXPECT_FALSE(w.frAltro->isVisibleTo(&w));
    EXPECT_EQ(w.Pannello, QStringLiteral("pul"));
}

// The count of copies to keep is at least one: left empty or below 1, the
// box shows 1; any other text stays as typed. Its keys are the digits and
// Backspace only.
TEST_F(UtilityDb, CountOfCopiesBecomesOneWhenLeftEmptyOrBelowOne)
{
    frmUtilityDb w;
    w.VisFrPulBck();
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"", "1"}, {"0", "1"}, {"00", "1"}, {"-3", "1"}, {"7", "7"}, {"1,5", "1,5"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        w.txtNbck->setText(QString::fromLatin1(c.typed));
        QFocusEvent leaving(QEvent::FocusOut);
        QApplication::sendEvent(w.txtNbck, &leaving);
        EXPECT_EQ(w.txtNbck->text(), QString::fromLatin1(c.left)) << c.typed;
    }
    w.txtNbck->clear();
    QTest::keyClicks(w.txtNbck, QStringLiteral("7a.2 0-,0+"));
    EXPECT_EQ(w.txtNbck->text(), QStringLiteral("7200"));
    QTest::keyClick(w.txtNbck, Qt::Key_Backspace);
    EXPECT_EQ(w.txtNbck->text(), QStringLiteral("720"));
}

// A count of copies below 1 still in its box is refused where it is saved
// (Enter in the box): the stored count stays, the box keeps what was typed.
// Left for the button (Tab and then the button, the button at once), the box
// shows 1 and 1 is saved. The copies made afterwards are kept.
TEST_F(UtilityDb, CountOfCopiesBelowOneIsRefusedHoweverItIsSaved)
{
    const QString folder = backupFolder();
    testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET PULIZIABCK=True, NBCK=2"));
    ModGlobali::PULIZIABCK = true;
    ModGlobali::NBCK = 2;
    int tick = 0;
    vb::setClock([&tick] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)).addSecs(60 * ++tick); });
    enum class Ending { Enter, TabThenButton, Button };
    const Ending endings[] = {Ending::Enter, Ending::TabThenButton, Ending::Button};
    frmUtilityDb w;
    w.show();
    QApplication::setActiveWindow(&w);
    int copy = 0;
    for (const char* typed : {"0", "-1", ""}) {
        for (Ending ending : endings) {
            SCOPED_TRACE(std::string("\"") + typed + "\" ended by " + std::to_string(int(ending)));
            QTest::mouseClick(w.lblPulBck, Qt::LeftButton);
            w.txtNbck->setFocus();
            // "-1" can only be pasted: the keys let no minus in.
            w.txtNbck->setText(QString::fromLatin1(typed));
            ui.answerMessage(ui::vbOK);
            switch (ending) {
            case Ending::Enter:
                QTest::keyClick(w.txtNbck, Qt::Key_Return);
                break;
            case Ending::TabThenButton:
                QTest::keyClick(w.txtNbck, Qt::Key_Tab);
                QTest::mouseClick(w.cmdOk, Qt::LeftButton);
                break;
            case Ending::Button:
                QTest::mouseClick(w.cmdOk, Qt::LeftButton);
                break;
            }
            if (ending == Ending::Enter) {
                EXPECT_EQ(messages().last(), CountRefused);
                EXPECT_EQ(w.txtNbck->text(), QString::fromLatin1(typed));
                EXPECT_EQ(setting(QStringLiteral("NBCK")).toLong(), 2);
                EXPECT_EQ(ModGlobali::NBCK, 2);
            } else {
                EXPECT_EQ(messages().last(), Success);
                EXPECT_EQ(w.txtNbck->text(), QStringLiteral("1"));
                EXPECT_EQ(setting(QStringLiteral("NBCK")).toLong(), 1);
                EXPECT_EQ(ModGlobali::NBCK, 1);
                testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET NBCK=2"));
                ModGlobali::NBCK = 2;
            }

            const QString made = folder + QStringLiteral("/copia%1.mdb").arg(++copy);
            EXPECT_TRUE(ModApertura::CreaCopia(made));
            EXPECT_TRUE(ModApertura::BckValido(made));
            // The edit is dropped before the next round.
            w.txtNbck->setText(QStringLiteral("2"));
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// Automatic backup off: only the three flags are written, the INI file is
// left alone, and the immediate-copy box is cleared.
TEST_F(UtilityDb, SavingAutomaticBackupOffWritesTheFlagsOnly)
{
    frmUtilityDb w;
    w.cckBckAuto->setChecked(false);
    w.optNumeroBck[1]->setChecked(true);
    w.optQuandoBck[0]->setChecked(true);
    w.cckCreaOra->setChecked(true);
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    EXPECT_EQ(messages(), QStringList{Success});
    EXPECT_FALSE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());
    EXPECT_FALSE(setting(QStringLiteral("UNO_AL_GIORNO")).toBool());
    EXPECT_TRUE(setting(QStringLiteral("APERTURA")).toBool());
    EXPECT_FALSE(QFile::exists(ModIni::NomeFileIni()));
    EXPECT_FALSE(w.cckCreaOra->isChecked());
}

TEST_F(UtilityDb, SavingAutomaticBackupIntoAMissingFolderRefusedStopsEverything)
{
    frmUtilityDb w;
    w.cckBckAuto->setChecked(true);
    w.txtDirBckAuto->setText(path(QStringLiteral("manca")));
    ui.answerMessage(ui::vbNo);
    EXPECT_FALSE(w.Esegui());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La directory di backup inserita non esiste. Crearla?")});
    EXPECT_FALSE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());
    EXPECT_TRUE(ini(QStringLiteral("Database"), QStringLiteral("pathBck")).isEmpty());
}

// The backup folder is the full path of a folder, on the automatic page and
// on the manual one alike: a relative path (also one naming a folder where
// the program runs) or a file is refused with its message, nothing is stored
// or copied and the INI file keeps its folder; a folder typed with "." steps
// and a final "/" is stored as its clean full path.
TEST_F(UtilityDb, ABackupFolderIsAFullPathOfAFolderOrRefused)
{
    const QString runningIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(makeFolder(QStringLiteral("lavoro"))));
    makeFolder(QStringLiteral("lavoro/1.000"));
    const QString file = path(QStringLiteral("copia.mdb"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = backupFolder();
    const QString good = makeFolder(QStringLiteral("nuove"));
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"1.000", true}, {"1.000/", true}, {"nuove", false}, {"./nuove/", false}};
    for (const bool manual : {false, true})
        for (const auto& c : cases) {
            const QString typed = c.refused ? QString::fromLatin1(c.typed) : path(QString::fromLatin1(c.typed));
            for (const QString& folder : c.refused ? QStringList{typed, file} : QStringList{typed}) {
                SCOPED_TRACE((manual ? "manual: " : "automatic: ") + folder.toStdString());
                frmUtilityDb w;
                if (manual) {
                    w.VisFrBckManu();
                    w.txtDirBackup->setText(folder);
                    w.cmbFileName->setEditText(QStringLiteral("prova"));
                } else {
                    w.cckBckAuto->setChecked(true);
                    w.txtDirBckAuto->setText(folder);
                }
                const qsizetype shownBefore = ui.shown().size();
                ui.answerMessage(ui::vbOK);
                QTest::mouseClick(w.cmdOk, Qt::LeftButton);
                EXPECT_EQ(ui.unusedAnswers(), 0);
                ASSERT_EQ(ui.shown().size(), shownBefore + 1);
                EXPECT_EQ(ui.shown().back().text,
                          c.refused ? QStringLiteral("Directory di backup non valida.") : Success);
                EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), c.refused ? before : good);
                if (!manual) {
                    EXPECT_EQ(setting(QStringLiteral("CREA_BCK_AUTO")).toBool(), !c.refused);
                }
                EXPECT_EQ(QFileInfo::exists(good + QStringLiteral("/prova")), manual && !c.refused);
                IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), before,
                                                    ModIni::NomeFileIni());
                testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO=False"));
                QFile::remove(good + QStringLiteral("/prova"));
            }
        }
    ASSERT_TRUE(QDir::setCurrent(runningIn));
}

// One copy a day: the second save of the day writes the settings again and
// then finds the day's copy there.
TEST_F(UtilityDb, ImmediateCopyIsMadeOnceADay)
{
    const QString folder = backupFolder();
    frmUtilityDb w;
    for (int attempt = 0; attempt < 2; ++attempt) {
        w.cckBckAuto->setChecked(true);
        w.optNumeroBck[0]->setChecked(true);
        w.cckCreaOra->setChecked(true);
        ui.answerMessage(ui::vbOK);   // success the first time, the existing copy the second
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(w.cckCreaOra->isChecked());
    }
    const QString copy = maintenance::immediateCopyPath(folder, dbPath, true, vb::Now());
    EXPECT_TRUE(ModApertura::BckValido(copy));
    EXPECT_EQ(messages(), (QStringList{Success,
                                       QStringLiteral("ATTENZIONE: la copia di backup giornaliera già esiste. "
                                                      "Impossibile crearne un'altra automaticamente.")}));
    EXPECT_TRUE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), folder);
}

TEST(UtilityDbNames, ImmediateCopyNamesCarryTheDateAndMaybeTheTime)
{
    const vb::Date when(vb::DateSerial(2024, 3, 7).serial + vb::TimeSerial(9, 5, 30).serial);
    EXPECT_EQ(maintenance::immediateCopyPath(QStringLiteral("/b"), QStringLiteral("/d/ditta.mdb"), true, when),
              QStringLiteral("/b/ditta-20240307.mdb"));
    EXPECT_EQ(maintenance::immediateCopyPath(QStringLiteral("/b/"), QStringLiteral("/d/ditta.mdb"), false, when),
              QStringLiteral("/b/ditta-20240307-090530.mdb"));
}

// A name is used as typed: no extension is added, whatever the name looks
// like, and the restore list still finds the copy by its mark.
TEST_F(UtilityDb, ManualCopyIsNamedAsTyped)
{
    const QString folder = backupFolder();
    const char* const names[] = {"prova", "Carta del lunedi", "Copia 15.03.2024", "copia.", "copia.bak", "Copia.MDB"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        frmUtilityDb w;
        w.VisFrBckManu();
        w.cmbFileName->setEditText(QString::fromUtf8(name));
        ui.answerMessage(ui::vbOK);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);

        EXPECT_EQ(messages().last(), Success);
        const QString stored = QString::fromUtf8(name);
        EXPECT_TRUE(ModApertura::BckValido(folder + QLatin1Char('/') + stored));
        EXPECT_NE(w.cmbFileName->findText(stored), -1);
        EXPECT_EQ(w.cmbFileName->count(), QDir(folder).entryList(QDir::Files).size());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), int(std::size(names)));
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), folder);
}

// The copy goes only into the folder shown: a name that reaches elsewhere
// is refused before anything is copied.
TEST_F(UtilityDb, ManualCopyNameWithAFolderIsRefused)
{
    const QString folder = backupFolder();
    makeFolder(QStringLiteral("copie/sotto"));
    // "." names the folder itself.
    for (const char* name : {"sotto/prova", "../prova", "..", "a\\b", "."}) {
        frmUtilityDb w;
        w.VisFrBckManu();
        w.cmbFileName->setEditText(QString::fromLatin1(name));
        ui.answerMessage(ui::vbOK);
        EXPECT_FALSE(w.Esegui()) << name;
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/sotto/prova")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("prova"))));
    EXPECT_EQ(messages().size(), 5);
    for (const QString& text : messages())
        EXPECT_TRUE(text.startsWith(QStringLiteral("Il nome del file non può contenere"))) << qPrintable(text);
}

TEST_F(UtilityDb, ManualCopyWithoutANameAsksForOne)
{
    backupFolder();
    frmUtilityDb w;
    w.VisFrBckManu();
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(w.Esegui());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Indicare il nome del file.")});
}

TEST_F(UtilityDb, CleanUpSettingsGoToTheRowAndTheGlobals)
{
    frmUtilityDb w;
    w.VisFrPulBck();
    w.cckPulBck->setChecked(true);
    w.txtNbck->setText(QStringLiteral("5"));
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{Success});
    EXPECT_TRUE(setting(QStringLiteral("PULIZIABCK")).toBool());
    EXPECT_EQ(setting(QStringLiteral("NBCK")).toLong(), 5);
    EXPECT_TRUE(ModGlobali::PULIZIABCK);
    EXPECT_EQ(ModGlobali::NBCK, 5);
}

TEST_F(UtilityDb, CleanUpOnADatabaseWithoutTheCountIsRefused)
{
    ModGlobali::NBCK = -1;
    frmUtilityDb w;
    w.VisFrPulBck();
    EXPECT_EQ(w.txtNbck->text(), QStringLiteral("1"));
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(w.Esegui());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("Impossibile effettuare l'operazione: il database non è aggiornato.")));
}

TEST_F(UtilityDb, RestoreListShowsOnlyValidCopies)
{
    const QString folder = backupFolder();
    vb::setClock([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0)); });
    makeCopy(folder + QStringLiteral("/b.mdb"));
    vb::setClock([] { return QDateTime(QDate(2024, 3, 2), QTime(10, 0)); });
    makeCopy(folder + QStringLiteral("/a.mdb"));
    QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), folder + QStringLiteral("/c.mdb"));
    frmUtilityDb w;
    w.VisFrRecBck();
    ASSERT_EQ(w.lstFileName->count(), 2);
    EXPECT_TRUE(w.lstFileName->item(0)->text().startsWith(QStringLiteral("a.mdb del ")));
    EXPECT_TRUE(w.lstFileName->item(1)->text().startsWith(QStringLiteral("b.mdb del ")));
    // The newest copy is the one shown as chosen.
    EXPECT_TRUE(w.lstFileName->item(0)->isSelected());
    EXPECT_EQ(w.Opzione, 1);
    EXPECT_FALSE(w.lstFileName->isEnabled());
    w.optUtilityDb[2]->setChecked(true);
    EXPECT_TRUE(w.lstFileName->isEnabled());
    EXPECT_EQ(w.Opzione, 2);

    w.txtDirRecuperaBackup->setText(path(QStringLiteral("manca")));
    EXPECT_EQ(w.lstFileName->count(), 0);
}

// "Recupera una copia di backup" lists the copies of every database sharing
// the folder, each with when it was made (the moment it records, whatever its
// file's date; a copy recording none, by its file's date) and whose it is.
// Restoring another database's copy asks naming both databases, No the
// default; a copy of the database in use is asked about as before.
TEST_F(UtilityDb, RestoreListTellsWhoseEachCopyIsAndWhenItWasMade)
{
    const QString folder = backupFolder();
    const QString other = makeDatabase(QStringLiteral("negozio.mdb"));
    const auto copyOn = [&](const QString& database, const QString& name, int day) {
        openDatabase(database);
        vb::setClock([day] { return QDateTime(QDate(2024, 3, day), QTime(10, 0)); });
        makeCopy(folder + QLatin1Char('/') + name);
        return folder + QLatin1Char('/') + name;
    };
    const QString own = copyOn(dbPath, QStringLiteral("a.mdb"), 1);
    const QString others = copyOn(other, QStringLiteral("b.mdb"), 2);
    const QString unrecorded = copyOn(other, QStringLiteral("c.mdb"), 3);
    runSql(unrecorded, QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"));
    runSql(unrecorded, QStringLiteral("ALTER TABLE Narb DROP COLUMN DATA_COPIA"));
    const QString ownUnrecorded = copyOn(dbPath, QStringLiteral("ditta-20240304.mdb"), 4);
    runSql(ownUnrecorded, QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"));
    // Copied back into the folder by hand on the 20th: its file says so.
    os::setFileTimes(own, {QDateTime(QDate(2024, 3, 20), QTime(9, 0)), {}, {}});
    os::setFileTimes(unrecorded, {QDateTime(QDate(2024, 3, 21), QTime(9, 0)), {}, {}});
    openDatabase(dbPath);

    frmUtilityDb w;
    w.VisFrRecBck();
    w.optUtilityDb[2]->setChecked(true);
    QStringList rows;
    for (int row = 0; row < w.lstFileName->count(); ++row)
        rows << w.lstFileName->item(row)->text();
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("a.mdb del 01/03/2024 10:00:00 (copia di questo database)"),
                        QStringLiteral("b.mdb del 02/03/2024 10:00:00 (copia di \"") + other + QStringLiteral("\")"),
                        QStringLiteral("c.mdb del 21/03/2024 09:00:00 (database non indicato)"),
                        QStringLiteral("ditta-20240304.mdb del 04/03/2024 10:00:00 (copia di questo database)")}));

    struct Choice {
        int row;
        QString question;
    };
    const Choice choices[] = {
        {1, QStringLiteral("La copia di backup \"") + others
                + QStringLiteral("\" del 02/03/2024 10:00:00 è una copia del database \"") + other
                + QStringLiteral("\", non del database in uso \"") + dbPath
                + QStringLiteral("\".\r\nRecuperandola il database corrente verrà eliminato. Continuare?")},
        {2, QStringLiteral("La copia di backup \"") + unrecorded
                + QStringLiteral("\" del 21/03/2024 09:00:00 non indica di quale database è copia: può non essere una "
                                 "copia del database in uso \"")
                + dbPath + QStringLiteral("\".\r\nRecuperandola il database corrente verrà eliminato. Continuare?")},
        {0, QStringLiteral("Recuperando la copia di backup \"") + own
                + QStringLiteral("\" del 01/03/2024 10:00:00 il database corrente verrà eliminato. Continuare?")},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.row);
        w.lstFileName->setCurrentRow(choice.row);
        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbNo);
        ui.answerMessage(ui::vbOK);   // the restore cancelled
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        ASSERT_EQ(ui.shown().size(), before + 2);
        EXPECT_EQ(ui.shown().at(before).text, choice.question);
        EXPECT_EQ(ui.shown().at(before).style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(ui.shown().at(before + 1).text, QStringLiteral("Il recupero della copia di backup è stato annullato."));
    }
    EXPECT_EQ(rowsOf(dbPath, QStringLiteral("SELECT Narb FROM Narb")), QStringLiteral("Narb"));
}

TEST_F(UtilityDb, RestoreChosenCopyRunsTheRestore)
{
    const QString folder = backupFolder();
    makeCopy(folder + QStringLiteral("/a.mdb"));
    frmUtilityDb w;
    w.VisFrRecBck();
    w.optUtilityDb[2]->setChecked(true);
    ui.answerMessage(ui::vbYes);   // the question before the database is replaced
    ui.answerMessage(ui::vbOK);    // the restore's own success
    ui.answerMessage(ui::vbOK);    // the window's success
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages().last(), Success);
    EXPECT_FALSE(ModApertura::BckValido(dbPath));
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
}

// "Recupera la copia di backup più recente" shows as chosen the copy it
// restores, the newest one, wherever its name stands in the list; and shows
// it again when the option is chosen after another row was picked.
TEST_F(UtilityDb, TheNewestCopyIsTheRowShownAndTheOneRestored)
{
    const QString folder = backupFolder();
    const struct {
        const char* name;
        int day;
    } copies[] = {{"copia3.mdb", 3}, {"copia2.mdb", 2}, {"copia4.mdb", 1}};
    for (const auto& copy : copies) {
        testwrites::execute(
            QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')").arg(QString::fromLatin1(copy.name)));
        vb::setClock([day = copy.day] { return QDateTime(QDate(2024, 3, day), QTime(10, 0)); });
        makeCopy(folder + QLatin1Char('/') + QString::fromLatin1(copy.name));
    }
    // Today, after every copy was made: none is recorded as made later.
    vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    const auto chosen = [](const frmUtilityDb& w) {
        const QList<QListWidgetItem*> selected = w.lstFileName->selectedItems();
        return selected.size() == 1 ? selected.first()->data(frmUtilityDb::CopyFileRole).toString() : QString();
    };
    frmUtilityDb w;
    QTest::mouseClick(w.lblRecBck, Qt::LeftButton);
    ASSERT_EQ(w.lstFileName->count(), 3);
    EXPECT_TRUE(w.optUtilityDb[1]->isChecked());
    EXPECT_EQ(chosen(w), QStringLiteral("copia3.mdb"));

    w.optUtilityDb[2]->setChecked(true);
    w.lstFileName->setCurrentRow(0);
    EXPECT_EQ(chosen(w), QStringLiteral("copia2.mdb"));
    w.optUtilityDb[1]->setChecked(true);
    EXPECT_EQ(chosen(w), QStringLiteral("copia3.mdb"));

    ui.answerMessage(ui::vbYes);   // the question before the database is replaced
    ui.answerMessage(ui::vbOK);    // the restore's own success
    ui.answerMessage(ui::vbOK);    // the window's success
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages().last(), Success);
    EXPECT_EQ(messages().at(1), QStringLiteral("Il recupero della copia di backup \"") + folder
                                    + QStringLiteral("/copia3.mdb\" è riuscito correttamente."));
    // The restored database holds the rows of the day of copia3, the first.
    EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringList{QStringLiteral("copia3.mdb")});
}

// "Recupera la copia di backup più recente" restores the newest copy of the
// database in use, whoever else keeps copies in the same folder and whatever
// name a copy was given by hand; its question names that copy and its day.
// A copy that records no database (made before copies recorded it) counts
// by the name the automatic copy gives this database's copies. Each case has
// its own folder; before each copy a delivery row names it, so the restored
// database tells which copy it came from.
TEST_F(UtilityDb, TheNewestCopyRestoredIsOneOfTheDatabaseInUse)
{
    // bianchi.mdb was made before databases carried the record: its copies
    // get it as they are made.
    const QString other = makeDatabase(QStringLiteral("bianchi.mdb"));
    runSql(other, QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"));
    struct Copy {
        bool ofOther;      // a copy of bianchi.mdb, else of the database in use (ditta.mdb)
        const char* name;
        int day;
        bool recorded;     // false: a copy as it was made before copies recorded their database
    };
    struct Case {
        const char* name;
        std::vector<Copy> copies;
        const char* restored;
    };
    const std::vector<Case> cases = {
        {"one database, the newest copy named by hand",
         {{false, "ditta-20240301.mdb", 1, true}, {false, "lunedì.mdb", 2, true}}, "lunedì.mdb"},
        {"two databases sharing the folder, the other's copies newer",
         {{false, "ditta-20240301.mdb", 1, true},
          {true, "bianchi-20240302.mdb", 2, true},
          {true, "ditta-20240303.mdb", 3, true}},
         "ditta-20240301.mdb"},
        {"copies recording no database",
         {{false, "ditta-20240301-090000.mdb", 1, false},
          {false, "domenica.mdb", 2, false},
          {true, "bianchi-20240303.mdb", 3, false},
          {true, "ditta.mdb", 4, false}},
         "ditta-20240301-090000.mdb"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = makeFolder(QStringLiteral("copie%1").arg(++n));
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        for (const Copy& copy : c.copies) {
            const QString name = QString::fromUtf8(copy.name);
            openDatabase(copy.ofOther ? other : dbPath);
            execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')").arg(name));
            vb::setClock([day = copy.day] { return QDateTime(QDate(2024, 3, day), QTime(10, 0)); });
            makeCopy(folder + QLatin1Char('/') + name);
            if (!copy.recorded) {
                rawsql::Database file(folder + QLatin1Char('/') + name);
                rawsql::tryExec(file.handle(), QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"));
            }
        }
        openDatabase(dbPath);
        const QString restored = folder + QLatin1Char('/') + QString::fromUtf8(c.restored);
        int restoredDay = 0;
        for (const Copy& copy : c.copies)
            if (qstrcmp(copy.name, c.restored) == 0 && !copy.ofOther)
                restoredDay = copy.day;
        const qsizetype before = messages().size();

        frmUtilityDb w;
        QTest::mouseClick(w.lblRecBck, Qt::LeftButton);
        ASSERT_TRUE(w.optUtilityDb[1]->isChecked());
        ui.answerMessage(ui::vbYes);   // the question names the copy
        ui.answerMessage(ui::vbOK);    // the restore's own success
        ui.answerMessage(ui::vbOK);    // the window's success
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);

        const QStringList shown = messages().mid(before);
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown.at(0), QStringLiteral("Recuperando la copia di backup \"") + restored
                                   + QStringLiteral("\" del %1/03/2024 10:00:00 il database corrente verrà eliminato. "
                                                    "Continuare?").arg(restoredDay, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(shown.at(1), QStringLiteral("Il recupero della copia di backup \"") + restored
                                   + QStringLiteral("\" è riuscito correttamente."));
        EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID")).last(),
                  QString::fromUtf8(c.restored));
    }
}

// A row of the restore list restores the very file it names, whatever its
// name holds: Italian names are full of " del", " della", " delle", which
// also join a row's file name to its date. Each case has its own database and
// backup folder; before each copy a delivery row names that copy, so the
// restored database tells which copy it came from.
TEST_F(UtilityDb, EachRowRestoresTheFileItNames)
{
    struct Copy {
        const char* name;   // automatic copies are named by the program: this is the name it gives
        int day;
    };
    struct Case {
        const char* database;
        bool automatic;       // made by the automatic backup, one a day, else by hand under name
        std::vector<Copy> copies;
        int row;              // the row chosen, in the list's name order
        QString caption;      // that row as the list shows it
        const char* file;     // the copy it names
        QString restoredRows; // the deliveries of the database restored
    };
    const std::vector<Case> cases = {
        {"Bottega della Carta.mdb", true,
         {{"Bottega della Carta-20240304.mdb", 4}, {"Bottega della Carta-20240305.mdb", 5},
          {"Bottega della Carta-20240306.mdb", 6}},
         0, QStringLiteral("Bottega della Carta-20240304.mdb del 04/03/2024 10:00:00"),
         "Bottega della Carta-20240304.mdb", QStringLiteral("Bottega della Carta-20240304.mdb")},
        {"Carte delle Langhe.mdb", true,
         {{"Carte delle Langhe-20240301.mdb", 1}, {"Carte delle Langhe-20240302.mdb", 2}},
         1, QStringLiteral("Carte delle Langhe-20240302.mdb del 02/03/2024 10:00:00"),
         "Carte delle Langhe-20240302.mdb", QStringLiteral("Carte delle Langhe-20240301.mdb;Carte delle Langhe-20240302.mdb")},
        {"ditta.mdb", false, {{"Carta.mdb", 1}, {"Carta del lunedi.mdb", 2}},
         0, QStringLiteral("Carta del lunedi.mdb del 02/03/2024 10:00:00"), "Carta del lunedi.mdb",
         QStringLiteral("Carta.mdb;Carta del lunedi.mdb")},
        {"ditta.mdb", false, {{"Conti del.mdb", 1}, {"Conti.mdb", 2}},
         0, QStringLiteral("Conti del.mdb del 01/03/2024 10:00:00"), "Conti del.mdb", QStringLiteral("Conti del.mdb")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const QString place = QStringLiteral("caso%1").arg(++n);
        makeFolder(place);
        const QString folder = makeFolder(place + QStringLiteral("/copie"));
        const QString database = makeDatabase(place + QLatin1Char('/') + QString::fromUtf8(c.database));
        openDatabase(database);
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        ModGlobali::PULIZIABCK = false;
        execute(QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO = True, APERTURA = True, UNO_AL_GIORNO = True"));
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        for (const Copy& copy : c.copies) {
            const QString name = QString::fromUtf8(copy.name);
            execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')").arg(name));
            vb::setClock([day = copy.day] { return QDateTime(QDate(2024, 3, day), QTime(10, 0)); });
            if (c.automatic)
                ModApertura::CreaBckAuto(true);
            else
                ASSERT_TRUE(maintenance::makeManualCopy(folder, name));
            ASSERT_TRUE(ModApertura::BckValido(folder + QLatin1Char('/') + name));
        }
        execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('dopo le copie')"));
        const QString chosen = folder + QLatin1Char('/') + QString::fromUtf8(c.file);

        frmUtilityDb w;
        w.VisFrRecBck();
        w.optUtilityDb[2]->setChecked(true);
        ASSERT_EQ(w.lstFileName->count(), int(c.copies.size()));
        w.lstFileName->setCurrentRow(c.row);
        EXPECT_EQ(w.lstFileName->currentItem()->text(), c.caption + QStringLiteral(" (copia di questo database)"));
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbYes);   // the question before the database is replaced
        ui.answerMessage(ui::vbOK);    // the restore's own success
        ui.answerMessage(ui::vbOK);    // the window's success
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);

        EXPECT_EQ(messages().mid(before),
                  (QStringList{QStringLiteral("Recuperando la copia di backup \"") + chosen + QStringLiteral("\" del ")
                                   + c.caption.mid(QString::fromUtf8(c.file).size() + 5)   // the row's date
                                   + QStringLiteral(" il database corrente verrà eliminato. Continuare?"),
                               QStringLiteral("Il recupero della copia di backup \"") + chosen
                                   + QStringLiteral("\" è riuscito correttamente."),
                               Success}));
        EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID")).join(QLatin1Char(';')),
                  c.restoredRows);
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT Narb FROM Narb")), QStringLiteral("Narb"));
        EXPECT_EQ(rowsOf(chosen, QStringLiteral("SELECT Narb FROM Narb")), QStringLiteral("BACKUP"));
        ASSERT_EQ(ui.unusedAnswers(), 0);
    }
}

// Settings typed on a page are never dropped in silence: leaving the page, or
// closing the window by "Annulla", the close box or Escape, with edits not
// saved asks "Salvare le modifiche?". Sì saves them and goes on, No drops
// them (the page shows what is stored) and goes on, Annulla stays on the page
// with the edits.
TEST_F(UtilityDb, EditsNotSavedAreAskedAboutWhenThePageOrTheWindowIsLeft)
{
    const QString folder = backupFolder();
    const QString chosenFolder = makeFolder(QStringLiteral("scelta"));
    testwrites::execute(QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO=False, UNO_AL_GIORNO=True, "
                                       "APERTURA=True, PULIZIABCK=False, NBCK=5"));
    enum class Page { Automatic, CleanUp };
    enum class Leaving { OtherPage, AltKey, Annulla, CloseBox, Escape };
    const Leaving leavings[] = {Leaving::OtherPage, Leaving::AltKey, Leaving::Annulla, Leaving::CloseBox,
                                Leaving::Escape};
    const auto flag = [&](const char* field) {
        return QString::number(int(setting(QString::fromLatin1(field)).toBool()));
    };
    const auto stored = [&](Page page) {
        if (page == Page::Automatic)
            return QStringList{flag("CREA_BCK_AUTO"), flag("UNO_AL_GIORNO"), flag("APERTURA"),
                               ini(QStringLiteral("Database"), QStringLiteral("pathBck"))};
        return QStringList{flag("PULIZIABCK"), QString::number(setting(QStringLiteral("NBCK")).toLong())};
    };
    const QStringList automaticBefore = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), folder};
    const QStringList automaticEdited = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), chosenFolder};
    const QStringList cleanUpBefore = {QStringLiteral("0"), QStringLiteral("5")};
    const QStringList cleanUpEdited = {QStringLiteral("1"), QStringLiteral("2")};
    for (Page page : {Page::Automatic, Page::CleanUp}) {
        for (Leaving leaving : leavings) {
            for (int answer : {ui::vbYes, ui::vbNo, ui::vbCancel}) {
                SCOPED_TRACE(testing::Message() << "page " << int(page) << ", leaving " << int(leaving) << ", answer "
                                                << answer);
                // Back to the stored settings.
                testwrites::execute(QStringLiteral(
                    "UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO=False, UNO_AL_GIORNO=True, APERTURA=True, PULIZIABCK=False, "
                    "NBCK=5"));
                ModGlobali::PULIZIABCK = false;
                ModGlobali::NBCK = 5;
                IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                                    ModIni::NomeFileIni());
                const qsizetype before = messages().size();

                frmUtilityDb w;
                w.show();
                QApplication::setActiveWindow(&w);
                QLabel* own = page == Page::Automatic ? w.lblBckAuto : w.lblPulBck;
                QWidget* ownPage = page == Page::Automatic ? w.frBckAuto : w.frPulBck;
                QTest::mouseClick(own, Qt::LeftButton);
                if (page == Page::Automatic) {
                    w.cckBckAuto->setChecked(true);
                    w.txtDirBckAuto->setText(chosenFolder);
                    w.optNumeroBck[1]->setChecked(true);
                    w.optQuandoBck[1]->setChecked(true);
                } else {
                    w.cckPulBck->setChecked(true);
                    w.txtNbck->setText(QStringLiteral("2"));
                }
                ui.answerMessage(answer);
                switch (leaving) {
                case Leaving::OtherPage: QTest::mouseClick(w.lblAltro, Qt::LeftButton); break;
                case Leaving::AltKey: QTest::keyRelease(&w, Qt::Key_M, Qt::AltModifier); break;
                case Leaving::Annulla: QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton); break;
                case Leaving::CloseBox: w.close(); break;
                case Leaving::Escape: QTest::keyClick(&w, Qt::Key_Escape); break;
                }
                ASSERT_EQ(messages().size(), before + 1);
                EXPECT_EQ(messages().last(), SaveQuestion);
                const bool stays = answer == ui::vbCancel;
                if (leaving == Leaving::OtherPage || leaving == Leaving::AltKey)
                    EXPECT_EQ(ownPage->isVisibleTo(&w), stays);
                else
                    EXPECT_EQ(w.isVisible(), stays);
                const bool saved = answer == ui::vbYes;
                if (page == Page::Automatic)
                    EXPECT_EQ(stored(page), saved ? automaticEdited : automaticBefore);
                else
                    EXPECT_EQ(stored(page), saved ? cleanUpEdited : cleanUpBefore);
                if (stays) {
                    // The edits are still there, and asked about again.
                    if (page == Page::Automatic)
                        EXPECT_TRUE(w.cckBckAuto->isChecked());
                    else
                        EXPECT_EQ(w.txtNbck->text(), QStringLiteral("2"));
                    ui.answerMessage(ui::vbNo);
                    QTest::mouseClick(w.lblRecBck, Qt::LeftButton);
                    EXPECT_EQ(messages().last(), SaveQuestion);
                }
                // Back on the page: it shows what is stored, and leaving it
                // again asks nothing.
                w.show();
                QTest::mouseClick(own, Qt::LeftButton);
                if (page == Page::Automatic) {
                    EXPECT_EQ(w.cckBckAuto->isChecked(), saved);
                    EXPECT_EQ(w.optNumeroBck[0]->isChecked(), !saved);
                    EXPECT_EQ(w.optQuandoBck[0]->isChecked(), !saved);
                } else {
                    EXPECT_EQ(w.cckPulBck->isChecked(), saved);
                    EXPECT_EQ(w.txtNbck->text(), saved ? QStringLiteral("2") : QStringLiteral("5"));
                }
                const qsizetype asked = messages().size();
                QTest::mouseClick(w.lblBckManu, Qt::LeftButton);
                w.close();
                EXPECT_EQ(messages().size(), asked);
            }
        }
    }
}

// A page saved with its own button leaves nothing to ask about; the other
// page's edits are asked about before it is left, never dropped by that save.
TEST_F(UtilityDb, SavingOnePageNeverDropsTheOthersEdits)
{
    const QString folder = backupFolder();
    frmUtilityDb w;
    w.show();
    w.cckBckAuto->setChecked(true);
    w.optNumeroBck[1]->setChecked(true);
    w.optQuandoBck[1]->setChecked(true);
    ui.answerMessage(ui::vbYes);   // save the automatic settings on leaving
    QTest::mouseClick(w.lblPulBck, Qt::LeftButton);
    w.cckPulBck->setChecked(true);
    w.txtNbck->setText(QStringLiteral("2"));
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{SaveQuestion, Success}));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());
    EXPECT_FALSE(setting(QStringLiteral("UNO_AL_GIORNO")).toBool());
    EXPECT_FALSE(setting(QStringLiteral("APERTURA")).toBool());
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("pathBck")), folder);
    EXPECT_EQ(setting(QStringLiteral("NBCK")).toLong(), 2);
    EXPECT_TRUE(setting(QStringLiteral("PULIZIABCK")).toBool());
}

// The other page's options reach their operations on the database.
TEST_F(UtilityDb, OtherPageRunsTheChosenOperation)
{
    testwrites::execute(QStringLiteral("DELETE FROM MEZZI_PAGAMENTO WHERE MEZ_ID > 2"));
    frmUtilityDb w;
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);
    w.optUtilityDb[8]->setChecked(true);
    EXPECT_EQ(w.Opzione, 8);
    ui.answerMessage(ui::vbYes);   // the table has rows that go
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages().last(), Success);
    EXPECT_EQ(count(QStringLiteral("MEZZI_PAGAMENTO")), 6);

    w.optUtilityDb[3]->setChecked(true);
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages().last(), Success);
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
}

// "Compatta il database corrente" says it succeeded only of a file that is
// compacted: the room of the rows deleted is given back, no free page left,
// and every row kept.
TEST_F(UtilityDb, CompactionSaidToSucceedLeftACompactedFileWithEveryRow)
{
    // Two hundred deliveries of about 1 KB, all but the first ten deleted again.
    runSql(dbPath, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                  "INSERT INTO CONSEGNE (CONSEGNA_ID, DESCRIZIONE) "
                                  "SELECT i, printf('consegna %d %s', i, hex(zeroblob(500))) FROM n"));
    runSql(dbPath, QStringLiteral("DELETE FROM CONSEGNE WHERE CONSEGNA_ID > 10"));
    ASSERT_GT(rowsOf(dbPath, QStringLiteral("PRAGMA freelist_count")).toInt(), 20);
    frmUtilityDb w;
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);
    clickOption(w.optUtilityDb[3]);
    ASSERT_EQ(w.Opzione, 3);
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    EXPECT_EQ(messages(), QStringList{Success});
    EXPECT_EQ(rowsOf(dbPath, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
    // Ten rows, 1 to 10; "consegna 1 " to "consegna 9 " are 11 characters
    // before the 1000 of the hex text, "consegna 10 " 12: 9 x 1011 + 1012.
    EXPECT_EQ(rowsOf(dbPath, QStringLiteral("SELECT COUNT(*), MIN(CONSEGNA_ID), MAX(CONSEGNA_ID), "
                                            "SUM(LENGTH(DESCRIZIONE)) FROM CONSEGNE")),
              QStringLiteral("10|1|10|10111"));
    EXPECT_EQ(rowsOf(dbPath, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_TRUE(programConnectionOpen());
    EXPECT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM CONSEGNE")), QStringList{QStringLiteral("10")});
}

// Each "Ricrea ..." of the page "Altro" said to succeed has written its rows
// into the file: a rebuilt table holds its defaults with keys from 1 and
// nothing of what it held, the generic article and account stand as defined
// over the changed rows they replace (the account with its counters). Each
// case starts from rows the operation must replace; the question before the
// replacement is answered Yes.
TEST_F(UtilityDb, EachRecreationSaidToSucceedLeftItsRowsInTheFile)
{
    const QString year = QString::number(vb::Year(vb::Today()));
    struct Case {
        int option;
        QString arrange;
        QString question;
        QString select;
        QString rows;
    };
    const Case cases[] = {
        {4,
         QStringLiteral("DELETE FROM ALIQUOTE_IVA; INSERT INTO ALIQUOTE_IVA VALUES (12, 7, 'sette', 'I'); "
                        "INSERT INTO ALIQUOTE_IVA VALUES (40, 1040, 'esente vecchia', 'E')"),
         QStringLiteral("Esistono delle aliquote nella tabella che verranno cancellate. Continuare?"),
         QStringLiteral("SELECT IVA_ID, IVA, DESCRIZIONE, TIPO_IVA FROM ALIQUOTE_IVA ORDER BY IVA_ID"),
         QStringLiteral("1|1001.0|Esente|E;2|4.0|4%|I;3|10.0|10%|I;4|22.0|22%|I;5|5.0|5%|I")},
        {5,
         QStringLiteral("DELETE FROM ARTICOLI WHERE ART_ID = '100'; INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, "
                        "CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES ('100', 0, 'S', 'Vite', 9.5, 22, 'v')"),
         QStringLiteral("L'Articolo già esiste. Ricrearlo comunque?"),
         QStringLiteral("SELECT ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS FROM ARTICOLI "
                        "WHERE ART_ID = '100'"),
         QStringLiteral("100|1|M|Articolo generico|NULL|NULL|NULL")},
        {6,
         QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE CONTO_ID = '001' AND ANNO = %1; "
                        "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, "
                        "VISIBILE) VALUES ('001', %1, 'cambiato', '-', 0, -1); "
                        "DELETE FROM NUMERAZIONE WHERE CONTO_ID = '001' AND ANNO = %1")
             .arg(year),
         QStringLiteral("Il conto 001 già esiste. Ricrearlo comunque?"),
         QStringLiteral("SELECT C.CONTO_ID, C.ANNO, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE, "
                        "(SELECT COUNT(*) FROM NUMERAZIONE N WHERE N.CONTO_ID = C.CONTO_ID AND N.ANNO = C.ANNO) "
                        "FROM CONTI_FATTURAZIONE C WHERE C.CONTO_ID = '001' AND C.ANNO = %1")
             .arg(year),
         QStringLiteral("001|%1|/|Generico|-1|0|1").arg(year)},
        {7,
         QStringLiteral("DELETE FROM MOD_PAGAMENTO; INSERT INTO MOD_PAGAMENTO VALUES (25, 'A 45 GG'); "
                        "INSERT INTO MOD_PAGAMENTO VALUES (31, 'RIMESSA DIRETTA')"),
         QStringLiteral("Esistono delle modalità di pagamento nella tabella che verranno cancellate. Continuare?"),
         QStringLiteral("SELECT MODPAG_ID, DESCRIZIONE FROM MOD_PAGAMENTO ORDER BY MODPAG_ID"),
         QStringLiteral("1|ND;2|A VISTA FATTURA;3|RIMESSA DIRETTA;4|A 30 GG DATA FATTURA;5|2 RATE 30/60 GG DATA FATTURA;"
                        "6|3 RATE 30/60/90 GG DATA FATTURA;7|4 RATE 30/60/90/120 GG DATA FATTURA")},
        {8,
         QStringLiteral("DELETE FROM MEZZI_PAGAMENTO; INSERT INTO MEZZI_PAGAMENTO VALUES (9, 'RIBA')"),
         QStringLiteral("Esistono dei mezzi di pagamento nella tabella che verranno cancellati. Continuare?"),
         QStringLiteral("SELECT MEZ_ID, DESCRIZIONE FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID"),
         QStringLiteral("1|ND;2|CONTANTI;3|ASSEGNO;4|BONIFICO;5|CARTA DI CREDITO;6|BANCOMAT")},
    };
    frmUtilityDb w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        runSql(dbPath, c.arrange);
        ASSERT_NE(rowsOf(dbPath, c.select), c.rows);
        const qsizetype before = messages().size();
        clickOption(w.optUtilityDb[c.option]);
        ASSERT_EQ(w.Opzione, c.option);
        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);

        EXPECT_EQ(messages().mid(before), (QStringList{c.question, Success}));
        EXPECT_EQ(rowsOf(dbPath, c.select), c.rows);
        EXPECT_TRUE(programConnectionOpen());
    }
}

// "Esegui" acts on the page shown: with no option of "Altro" chosen, the
// option left chosen on an earlier page does not run.
TEST_F(UtilityDb, OtherPageWithoutAChosenOptionRunsNothing)
{
    backupFolder();
    frmUtilityDb w;
    for (QLabel* earlier : {w.lblRecBck, w.lblBckManu}) {
        QTest::mouseClick(earlier, Qt::LeftButton);
        QTest::mouseClick(w.lblAltro, Qt::LeftButton);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(ui.shown().isEmpty());
    }
}

// A page's key shows the page and types nothing into the box that has the
// focus.
TEST_F(UtilityDb, PageKeysTypeNothingIntoTheFocusedBox)
{
    frmUtilityDb w;
    w.show();
    w.VisFrBckManu();
    w.cmbFileName->setEditText(QStringLiteral("copia"));
    w.cmbFileName->setFocus();
    QTest::keyClick(w.cmbFileName, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(w.cmbFileName->currentText(), QStringLiteral("copia"));
    EXPECT_TRUE(w.frRecBck->isVisibleTo(&w));
}

// A user who may only view and print changes nothing, whatever the button's
// state: no operation runs and no box is shown.
TEST_F(UtilityDb, ViewOnlyUserRunsNothing)
{
    const QString folder = backupFolder();
    ModGlobali::LivelloUtente = 1;
    frmUtilityDb w;
    w.cckBckAuto->setChecked(true);
    EXPECT_FALSE(w.Esegui());
    EXPECT_FALSE(setting(QStringLiteral("CREA_BCK_AUTO")).toBool());

    w.VisFrPulBck();
    w.txtNbck->setText(QStringLiteral("3"));
    EXPECT_FALSE(w.Esegui());
    EXPECT_NE(setting(QStringLiteral("NBCK")).toLong(), 3);

    w.VisFrBckManu();
    w.cmbFileName->setEditText(QStringLiteral("prova"));
    EXPECT_FALSE(w.Esegui());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/prova")));

    w.VisFrAltro();
    w.optUtilityDb[4]->setChecked(true);
    EXPECT_FALSE(w.Esegui());
    EXPECT_TRUE(messages().isEmpty());
}

class UtilityDbWithMainWindow : public UtilityDb {
protected:
    void SetUp() override
    {
        UtilityDb::SetUp();
        MDIForm1::Load();
    }
    void TearDown() override
    {
        MDIForm1::Unload();
        UtilityDb::TearDown();
    }
};

TEST_F(UtilityDbWithMainWindow, FolderChooserCancelledLeavesTheBox)
{
    frmUtilityDb w;
    w.VisFrBckManu();
    ui.answerModal([](QWidget&) {});
    w.CmdTrova[0]->click();
    EXPECT_TRUE(w.txtDirBackup->text().isEmpty());

    const QString folder = makeFolder(QStringLiteral("scelta"));
    QFile(folder + QStringLiteral("/x.mdb")).open(QIODevice::WriteOnly);
    ui.answerModal([&](QWidget& chooser) { static_cast<frmChangeDir&>(chooser).Text1->setText(folder); });
    w.CmdTrova[0]->click();
    EXPECT_EQ(w.txtDirBackup->text(), folder);
    EXPECT_NE(w.cmbFileName->findText(QStringLiteral("x.mdb")), -1);
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown().first().className, QStringLiteral("frmChangeDir"));
}

// The program's work folder is no backup folder: a chooser's answer there is
// refused with a message and the box keeps its folder, on every page.
TEST_F(UtilityDbWithMainWindow, FolderChoosersRefuseTheWorkFolder)
{
    const QString folder = backupFolder();
    frmUtilityDb w;
    for (int index = 0; index < 3; ++index) {
        ui.answerModal([&](QWidget& chooser) {
            static_cast<frmChangeDir&>(chooser).Text1->setText(core::workFolder());
        });
        ui.answerMessage(ui::vbOK);
        w.CmdTrova[index]->click();
    }
    for (QLineEdit* box : {w.txtDirBackup, w.txtDirRecuperaBackup, w.txtDirBckAuto})
        EXPECT_EQ(box->text(), folder) << qPrintable(box->objectName());
    EXPECT_EQ(messages(), QStringList(3, QStringLiteral("La cartella indicata è riservata ai file di lavoro del "
                                                        "programma. Sceglierne un'altra.")));
}

TEST_F(UtilityDbWithMainWindow, TheMenuOpensTheWindow)
{
    ui.answerModal([](QWidget& window) { EXPECT_TRUE(qobject_cast<frmUtilityDb*>(&window)); });
    MDIForm1::instance()->mnuStrumentiManutenzione_Click();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().text, QStringLiteral("frmUtilityDb"));
}

} // namespace
