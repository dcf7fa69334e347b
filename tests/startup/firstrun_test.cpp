// The start with the real windows: the two welcome pages, the database
// chooser naming a new file, the database made from the template with the
// year's accounts and counters and the settings row, the main window loaded
// on it, and the pages in front of the year and letterhead tools; a first run
// abandoned on its first page; and a later run that asks the login and names
// the user in the caption.

#include "startupsandbox.h"

#include "mainwindow/MDIForm1.h"
#include "platform/ado/recordset.h"
#include "startup/firstrunpages.h"
#include "startup/frmEntrata.h"
#include "startup/frmInfoSetup.h"
#include "core/passwords.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FirstRunTest : public StartupSandbox {
protected:
    void SetUp() override
    {
        StartupSandbox::SetUp();
        startup::setFirstRunWindows(&pages_);
    }

    void TearDown() override
    {
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StartupSandbox::TearDown();
    }

    // Each information page is left with "Avanti"; its title is noted, and
    // its texts must end above the button, where the user can read them.
    void passPage()
    {
        ui.answerModal([this](QWidget& window) {
            auto& page = static_cast<frmInfoSetup&>(window);
            pageTitles << page.Titolo();
            EXPECT_LT(page.lblRicorda->geometry().bottom(), page.cmdAvanti->y()) << page.Titolo().toStdString();
            EXPECT_LT(page.lblInfo->geometry().bottom(), page.cmdAvanti->y()) << page.Titolo().toStdString();
            page.cmdAvanti->click();
        });
    }

    QStringList pageTitles;

private:
    FirstRunPages pages_;
};

TEST_F(FirstRunTest, NewDatabaseFromTheTemplateThroughTheWizardPages)
{
    fixToday(2011, 3, 7);
    const QString database = path(QStringLiteral("ditta.mdb"));
    passPage();
    passPage();
    ui.answerModal([&](QWidget& chooser) {
        EXPECT_EQ(chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->text(), QStringLiteral("nessuno"));
        chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(database);
        chooser.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    ui.answerMessage(ui::vbYes);
    passPage();
    // The years window after its page: its "&Ok" keeps the year's counters.
    ui.answerModal([](QWidget& years) { years.findChild<QPushButton*>(QStringLiteral("CmdOk"))->click(); });
    passPage();
    ui.answerModal();   // the letterhead window, closed as it opened
    passPage();

    ASSERT_TRUE(ModGenerale::Main([] { MDIForm1::Load(); }));

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il database ") + database
                                      + QStringLiteral(" non esiste. Vuoi crearlo?")});
    EXPECT_EQ(modalWindows(), (QStringList{QStringLiteral("frmInfoSetup"), QStringLiteral("frmInfoSetup"),
                                           QStringLiteral("frmDatabase"), QStringLiteral("frmInfoSetup"),
                                           QStringLiteral("frmNumAnni"), QStringLiteral("frmInfoSetup"),
                                           QStringLiteral("frmIntestazReport"),
                                           QStringLiteral("frmInfoSetup")}));
    EXPECT_EQ(pageTitles, (QStringList{QStringLiteral("Benvenuto in Lorvo!"), QStringLiteral("Imposta il database"),
                                       QStringLiteral("Crea anno contabile"), QStringLiteral("Intestazione dei documenti"),
                                       QStringLiteral("Complimenti!\r\nOra è possibile utilizzare Lorvo")}));
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_FALSE(ModIni::NuovoDb) << "its first-run steps are done";
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), iniFile()), database);
    ASSERT_NE(MDIForm1::instance(), nullptr);
    EXPECT_TRUE(MDIForm1::instance()->windowTitle().endsWith(QStringLiteral("Database attivo: ") + database));
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
    EXPECT_EQ(programRows(QStringLiteral("SELECT CONTO_ID, ANNO, DESCRIZIONE FROM CONTI_FATTURAZIONE")),
              QStringList{QStringLiteral("001|2011|Generico")});
    EXPECT_EQ(programRows(QStringLiteral("SELECT ANNO, CONTO_ID, F, P FROM NUMERAZIONE")),
              QStringList{QStringLiteral("2011|001|1|1")});
    EXPECT_EQ(programRows(QStringLiteral("SELECT COMUNE FROM IMPOSTAZIONI")), QStringList{QStringLiteral("ROMA")});
    EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));
}

TEST_F(FirstRunTest, ClosingTheFirstPageEndsTheProgramWithoutWindow)
{
    ui.answerModal([](QWidget& page) { page.close(); });
    EXPECT_FALSE(ModGenerale::Main([] { MDIForm1::Load(); }));
    EXPECT_EQ(MDIForm1::instance(), nullptr);
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(FirstRunTest, LaterRunAsksTheLoginAndNamesTheUserInTheCaption)
{
    const QString database = makeDatabase(QStringLiteral("ditta.mdb"));
    runSql(database, qPrintable(QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('Mario', '%1', 2)")
                                    .arg(ModLogin::HashPassword(QStringLiteral("Segreta1")))));
    storeDatabasePath(database);
    QString captionBehindTheLogin;
    ui.answerModal([&](QWidget& window) {
        auto& dialog = static_cast<frmEntrata&>(window);
        ASSERT_NE(MDIForm1::instance(), nullptr) << "the main window shows before the login";
        captionBehindTheLogin = MDIForm1::instance()->windowTitle();
        dialog.txtLogin->setText(QStringLiteral("mario"));
        dialog.txtPassword->setText(QStringLiteral("Segreta1"));
        dialog.cmdOk->click();
    });

    ASSERT_TRUE(ModGenerale::Main([] { MDIForm1::Load(); }));

    const QString caption = os::exeName() + QStringLiteral(": programma per la gestione dei documenti - Database attivo: ")
        + database;
    EXPECT_EQ(captionBehindTheLogin, caption);
    EXPECT_EQ(MDIForm1::instance()->windowTitle(), caption + QStringLiteral(" - User: mario"));
    EXPECT_EQ(ModGlobali::LivelloUtente, 2);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
