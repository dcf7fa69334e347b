#include "toolwindowssandbox.h"

#include "mainwindow/MDIForm1.h"
#include "maintenance/backup.h"
#include "maintenance/backupsettings.h"
#include "startup/frmChangeDir.h"
#include "maintenance/frmUtilityDb.h"
#include "core/pagetabs.h"
#include "support/testpaths.h"

#include <QCheckBox>
#include <QComboBox>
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

TEST_F(UtilityDb, CountOfCopiesIsAtLeastOneWhenLeft)
{
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"", "1"}, {"0", "1"}, {"-3", "1"}, {"7", "7"}};
    frmUtilityDb w;
    w.VisFrPulBck();
    for (const auto& c : cases) {
        w.txtNbck->setText(QString::fromLatin1(c.typed));
        QFocusEvent leaving(QEvent::FocusOut);
        QApplication::sendEvent(w.txtNbck, &leaving);
        EXPECT_EQ(w.txtNbck->text(), QString::fromLatin1(c.left)) << c.typed;
    }
    QTest::keyClicks(w.txtNbck, QStringLiteral("a-2"));
    EXPECT_EQ(w.txtNbck->text(), QStringLiteral("72"));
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

TEST_F(UtilityDb, ManualCopyUsesTheTypedNameAsItIs)
{
    const QString folder = backupFolder();
    frmUtilityDb w;
    w.VisFrBckManu();
    w.cmbFileName->setEditText(QStringLiteral("prova"));
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    EXPECT_EQ(messages(), QStringList{Success});
    EXPECT_TRUE(ModApertura::BckValido(folder + QStringLiteral("/prova")));
    EXPECT_NE(w.cmbFileName->findText(QStringLiteral("prova")), -1);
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
    makeCopy(folder + QStringLiteral("/b.mdb"));
    makeCopy(folder + QStringLiteral("/a.mdb"));
    QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), folder + QStringLiteral("/c.mdb"));
    frmUtilityDb w;
    w.VisFrRecBck();
    ASSERT_EQ(w.lstFileName->count(), 2);
    EXPECT_TRUE(w.lstFileName->item(0)->text().startsWith(QStringLiteral("a.mdb del ")));
    EXPECT_TRUE(w.lstFileName->item(1)->text().startsWith(QStringLiteral("b.mdb del ")));
    EXPECT_TRUE(w.lstFileName->item(0)->isSelected());
    EXPECT_EQ(w.Opzione, 1);
    EXPECT_FALSE(w.lstFileName->isEnabled());
    w.optUtilityDb[2]->setChecked(true);
    EXPECT_TRUE(w.lstFileName->isEnabled());
    EXPECT_EQ(w.Opzione, 2);

    w.txtDirRecuperaBackup->setText(path(QStringLiteral("manca")));
    EXPECT_EQ(w.lstFileName->count(), 0);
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

// The other page's options reach their operations on the database.
TEST_F(UtilityDb, OtherPageRunsTheChosenOperation)
{
    ModGlobali::Connessione.execute(QStringLiteral("DELETE FROM MEZZI_PAGAMENTO WHERE MEZ_ID > 2"));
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

TEST_F(UtilityDbWithMainWindow, TheMenuOpensTheWindow)
{
    ui.answerModal([](QWidget& window) { EXPECT_TRUE(qobject_cast<frmUtilityDb*>(&window)); });
    MDIForm1::instance()->mnuStrumentiManutenzione_Click();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().text, QStringLiteral("frmUtilityDb"));
}

} // namespace
