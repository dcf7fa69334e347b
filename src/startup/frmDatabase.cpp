#include "startup/frmDatabase.h"

#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/workingmode.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"
#include "core/inifile.h"
#include "core/helppages.h"
#include "core/hubwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using core::make;
using widgets::twips;

namespace {

constexpr int WindowWidth = 5220;
constexpr int WindowHeight = 2520;
constexpr long HelpContext = 1007;

const QString NoDatabase = QStringLiteral("nessuno");

QString storedDatabasePath()
{
    return IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), ModIni::NomeFileIni());
}

QString programFolderWithSeparator()
{
    QString folder = os::programFolder();
    return ModGenerale::AddSepDir(folder);
}

} // namespace

frmDatabase::frmDatabase(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmDatabase"));
    Forms::add(this);
    setWindowTitle(QStringLiteral("Scegli database"));
    buildControls();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    for (QPushButton* button : {CmdTrova, cmdOk, cmdAnnulla})
        button->setFont(ui::programFont(true));
    core::fixedBorder(this, WindowWidth, WindowHeight);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(WindowWidth), QString::number(WindowHeight));
    ModGenerale::CenterFormOnScreen(this);
    showStoredDatabase();
}

frmDatabase::~frmDatabase()
{
    ModGenerale::SaveSettingsForm(this);
}

void frmDatabase::buildControls()
{
    Label4 = core::label(this, QStringLiteral("Label4"), QStringLiteral("Database corrente:"), 120, 90);

    txtDirDB = make<QLineEdit>(this, QStringLiteral("txtDirDB"), {}, 120, 345, 4890, 390);
    txtDirDB->setEnabled(false);

    CmdTrova = make<QPushButton>(this, QStringLiteral("CmdTrova"), QStringLiteral("Seleziona database"), 3105, 930,
                                 1905, 315);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 1598, 1695, 870, 375);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 2633, 1695, 870, 375);

    // The design text stays when the window is closed from its close box,
    // which the opener takes as a cancel.
    Text1 = make<QLineEdit>(this, QStringLiteral("Text1"), QStringLiteral("Text1"));
    Text1->setVisible(false);

    setTabOrder(CmdTrova, cmdOk);
    setTabOrder(cmdOk, cmdAnnulla);
    CmdTrova->setFocus();

    connect(CmdTrova, &QPushButton::clicked, this, &frmDatabase::CmdTrova_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmDatabase::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDatabase::cmdAnnulla_Click);
}

void frmDatabase::showStoredDatabase()
{
    const bool iniExists = os::fileExists(ModIni::NomeFileIni());
    const QString stored = iniExists ? storedDatabasePath() : QString();
    txtDirDB->setText(stored.isEmpty() ? NoDatabase : stored);
}

QString frmDatabase::CreaStrPathIni() const
{
    return ModGenerale::SeparaPath(storedDatabasePath());
}

// Without an INI file the dialog starts where the shown path is, or in the
// program's folder; with one, in the folder of the stored database.
QString frmDatabase::startFolder() const
{
    if (!os::fileExists(ModIni::NomeFileIni())) {
        const QString shown = txtDirDB->text();
        return shown.isEmpty() || shown == NoDatabase ? programFolderWithSeparator() : shown;
    }
    const QString folder = CreaStrPathIni();
    return folder.isEmpty() ? programFolderWithSeparator() : folder;
}

void frmDatabase::CmdTrova_Click()
{
    ui::FileChoice choice;
    choice.mode = ui::FileChoice::Mode::Open;
    choice.title = QStringLiteral("Scegli/Crea database");
    choice.filter = QStringLiteral("Database (*.mdb)| *.mdb|Tutti (*.*)|*.*");
    choice.defaultExtension = QStringLiteral("mdb");
    choice.initialFolder = startFolder();
    // A name that does not exist yet is accepted: it names a new database.
    choice.fileMustExist = false;
    const QString chosen = ui::current().chooseFile(choice);
    if (chosen.isEmpty())
        return;
    txtDirDB->setText(chosen);
    // A chosen file is then confirmed with Enter.
    cmdOk->setFocus();
}

// The open child windows close before the choice is tested, whatever the
// test says afterwards; the count takes in this chooser too.
void frmDatabase::cmdOk_Click()
{
    // Without a chosen file there is nothing to open or create: the chooser
    // stays open and asks for one.
    const QString shown = txtDirDB->text().trimmed();
    if (shown.isEmpty() || shown == NoDatabase) {
        ModDocumenti::MsgErrore(QStringLiteral("Scegliere il database con il pulsante \"Seleziona database\"."));
        return;
    }
    hide();
    QWidget* mainWindow = core::hub().container();
    if (mainWindow && !txtDirDB->text().isEmpty() && ModDocumenti::FormsLoaded(ModGlobali::NumFormBase + 1))
        ModDocumenti::ChiudiFinestre(mainWindow);
    Text1->setText(QStringLiteral("ok"));
}

void frmDatabase::cmdAnnulla_Click()
{
    Text1->setText(QStringLiteral("annulla"));
    hide();
}

void frmDatabase::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::guarded(QStringLiteral("frmDatabase_Form_KeyUp"),
                             [] { core::help().CaricaGuida(HelpContext); });
        return;
    }
    QWidget::keyReleaseEvent(event);
}
