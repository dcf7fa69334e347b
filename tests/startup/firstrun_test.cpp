// The first run with the real windows: the two welcome pages, the database
// chooser naming a new file, the database made from the template, the main
// window loaded on it, and the pages in front of the year and letterhead
// tools; and a first run abandoned on its first page.

#include "startupsandbox.h"

#include "mainwindow/MDIForm1.h"
#include "mainwindow/mainwindowlink.h"
#include "startup/firstrunpages.h"
#include "startup/frmInfoSetup.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FirstRunTest : public StartupSandbox {
protected:
    void SetUp() override
    {
        StartupSandbox::SetUp();
        startup::setMainWindow(&link_);
        startup::setFirstRunWindows(&pages_);
    }

    void TearDown() override
    {
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StartupSandbox::TearDown();
    }

    // Each information page is left with "Avanti"; its title is noted.
    void passPage()
    {
        ui.answerModal([this](QWidget& page) {
            pageTitles << static_cast<frmInfoSetup&>(page).Titolo();
            page.findChild<QPushButton*>(QStringLiteral("cmdAvanti"))->click();
        });
    }

    QStringList modalWindows() const
    {
        QStringList names;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Modal)
                names << record.text;
        return names;
    }

    QStringList pageTitles;

private:
    MainWindowLink link_;
    FirstRunPages pages_;
};

TEST_F(FirstRunTest, NewDatabaseFromTheTemplateThroughTheWizardPages)
{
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
    passPage();
    passPage();

    ASSERT_TRUE(ModGenerale::Main());

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il database ") + database
                                      + QStringLiteral(" non esiste. Vuoi crearlo?")});
    EXPECT_EQ(modalWindows(), (QStringList{QStringLiteral("frmInfoSetup"), QStringLiteral("frmInfoSetup"),
                                           QStringLiteral("frmDatabase"), QStringLiteral("frmInfoSetup"),
                                           QStringLiteral("frmInfoSetup"), QStringLiteral("frmInfoSetup")}));
    EXPECT_EQ(pageTitles, (QStringList{QStringLiteral("Benvenuto in Lorvo!"), QStringLiteral("Imposta il database"),
                                       QStringLiteral("Crea anno contabile"), QStringLiteral("Intestazione dei documenti"),
                                       QStringLiteral("Complimenti!\r\nOra è possibile utilizzare Lorvo")}));
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_TRUE(ModIni::NuovoDb);
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), iniFile()), database);
    ASSERT_NE(MDIForm1::instance(), nullptr);
    EXPECT_TRUE(MDIForm1::instance()->windowTitle().endsWith(QStringLiteral("Database attivo: ") + database));
    EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
}

TEST_F(FirstRunTest, ClosingTheFirstPageEndsTheProgramWithoutWindow)
{
    ui.answerModal([](QWidget& page) { page.close(); });
    EXPECT_FALSE(ModGenerale::Main());
    EXPECT_EQ(MDIForm1::instance(), nullptr);
    EXPECT_FALSE(QFile::exists(iniFile()));
}

} // namespace
