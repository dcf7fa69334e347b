#include "startup/databasechoice.h"

#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "platform/os/drives.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/ui/ui.h"
#include "platform/vb/error.h"
#include "core/databasechecks.h"
#include "platform/vb/strings.h"
#include "startup/endofprogram.h"
#include "startup/firstrunwindows.h"
#include "core/inifile.h"
#include "core/workfiles.h"

#include <QDir>
#include <QFileInfo>

using core::guarded;

namespace {

const QString NotChosen = QStringLiteral("Database non inserito.") + vb::vbCrLf
    + QStringLiteral("Impossibile proseguire l'esecuzione del programma.");
const QString NotChanged = QStringLiteral("Database non modificato.");
const QString NotValid = QStringLiteral("Il database inserito non è aggiornato o non è valido. Database non modificato.");

const os::DriveProbe* driveProbe = nullptr;

// The path names a file as it is spelled: no wildcards, hidden names count
// too, so that an existing database is never taken for a missing one and
// replaced by an empty copy.
bool fileIsThere(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

os::DriveType driveTypeOf(const QString& path)
{
    return driveProbe ? driveProbe->typeOf(path) : os::driveType(path);
}

// Removable media and CDs may be gone tomorrow: a database must live on a
// fixed, network or RAM disk. A refusal is told here.
bool driveAccepted(const QString& path)
{
    switch (driveTypeOf(path)) {
    case os::DriveType::Fixed:
    case os::DriveType::Remote:
    case os::DriveType::RamDisk:
        return true;
    case os::DriveType::Removable:
        ModDocumenti::MsgErrore(QStringLiteral("L'unità disco inserita è rimovibile"));
        return false;
    case os::DriveType::CdRom:
        ModDocumenti::MsgErrore(QStringLiteral("L'unità disco inserita è un CD-ROM"));
        return false;
    default:
        ModDocumenti::MsgErrore(QStringLiteral("L'unità disco inserita è sconosciuta"));
        return false;
    }
}

// Both welcome pages; closing either one ends the program.
void showWelcomePages()
{
    auto& windows = startup::firstRunWindows();
    const QString annulla = QStringLiteral("annulla");
    if (windows.showInfoSetup(QStringLiteral("Benvenuto in Lorvo!"),
                              QStringLiteral("Una breve procedura ti guiderà ora nelle impostazioni iniziali del programma."),
                              QString()) == annulla)
        startup::endProgram();
    if (windows.showInfoSetup(QStringLiteral("Imposta il database"),
                              QStringLiteral("Ti verrà ora richiesto di selezionare o creare un database che conterrà i tuoi dati."),
                              QStringLiteral("Suggerimento:") + vb::vbCrLf
                                  + QStringLiteral("Per accedere nuovamente alla prossima finestra seleziona dal menù:") + vb::vbCrLf
                                  + QStringLiteral("Strumenti --> Cambia database..."))
        == annulla)
        startup::endProgram();
}

// The file passes the checks of an existing database; each refusal is told.
bool databaseAccepted(const QString& path)
{
    if (!startup::opensAsDatabase(path))
        return false;
    const core::DatabaseCheck check = core::checkDatabase(path);
    if (!check.valid || !check.current) {
        ModDocumenti::MsgErrore(core::refusalText(NotValid, check));
        return false;
    }
    return true;
}

enum class Outcome { Accepted, Refused, AskAgain };

// One round of the choice: the chooser, then the checks of its answer.
Outcome chooseOnce(bool firstRun)
{
    QString& chosen = ModIni::PathDbNuovo;
    chosen.clear();
    const startup::DatabaseChooserAnswer answer = startup::firstRunWindows().showDatabaseChooser();
    if (answer.text1 != QStringLiteral("ok")) {
        ModDocumenti::MsgErrore(firstRun ? NotChosen : NotChanged);
        return Outcome::Refused;
    }
    if (answer.txtDirDB.trimmed().isEmpty()) {
        ModDocumenti::MsgErrore(NotChosen);
        return Outcome::Refused;
    }
    // Stored absolute, so that a start from another folder finds it again.
    chosen = QDir::cleanPath(QDir::current().absoluteFilePath(answer.txtDirDB));
    // The program's work folder holds only what the program makes and clears.
    if (core::refusedAsWorkFolder(chosen)) {
        chosen.clear();
        return Outcome::AskAgain;
    }
    if (!driveAccepted(chosen)) {
        chosen.clear();
        return Outcome::Refused;
    }
    if (!fileIsThere(chosen)) {
        if (ModDocumenti::YesNO(QStringLiteral("Il database ") + chosen + QStringLiteral(" non esiste. Vuoi crearlo?")) != ui::vbYes)
            return Outcome::AskAgain;
        if (!ModIni::CreaDatabase(chosen)) {
            chosen.clear();
            ModDocumenti::MsgErrore(QStringLiteral("File non creato."));
            return Outcome::Refused;
        }
    }
    if (ModIni::IsModello(chosen)) {
        ModDocumenti::MsgErrore(QStringLiteral("Il file permette di creare dei database vuoti. Impossibile aprirlo."));
        chosen.clear();
        return Outcome::Refused;
    }
    if (!databaseAccepted(chosen))
        return Outcome::AskAgain;
    ModIni::PathDb = chosen;
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), ModIni::PathDb,
                                        ModIni::NomeFileIni());
    return Outcome::Accepted;
}

// One attempt at copying the template; the old error numbers tell why it failed.
enum class CopyResult { Done, NoTemplate, NoFolder, Refused, Failed };

CopyResult copyTemplate(const QString& path)
{
    // A template missing with its folder (the program started without its
    // resources) fails the copy as a missing path, which would be taken for
    // the new database's folder: the template is looked for first.
    if (!QFileInfo(ModIni::PercorsoModello()).isFile())
        return CopyResult::NoTemplate;
    try {
        os::fileCopy(ModIni::PercorsoModello(), path);
        return CopyResult::Done;
    } catch (const vb::Error& error) {
        switch (error.number) {
        case vb::ErrNo::FileNotFound: return CopyResult::NoTemplate;
        case vb::ErrNo::PathNotFound: return CopyResult::NoFolder;
        case vb::ErrNo::PermissionDenied: return CopyResult::Refused;
        default: return CopyResult::Failed;
        }
    }
}

} // namespace

namespace ModIni {

void Init()
{
    if (QFileInfo::exists(NomeFileIni()) && LeggeNomeDB() && fileIsThere(PathDb))
        return;
    if (!SetDBname(true))
        startup::endProgram();
}

bool LeggeNomeDB()
{
    PathDb = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), NomeFileIni());
    return !PathDb.isEmpty();
}

bool SetDBname(bool firstRun)
{
    bool accepted = false;
    guarded(QStringLiteral("ModIni_SetDBname"), [&] {
        if (firstRun)
            showWelcomePages();
        Outcome outcome = Outcome::AskAgain;
        while (outcome == Outcome::AskAgain)
            outcome = chooseOnce(firstRun);
        accepted = outcome == Outcome::Accepted;
    });
    return accepted;
}

bool CreaDatabase(const QString& path)
{
    CopyResult copy = copyTemplate(path);
    // A missing folder is made (one level only) and the copy tried once more.
    if (copy == CopyResult::NoFolder) {
        if (!ModGenerale::CreaDir(ModGenerale::SeparaPath(path)))
            return false;
        copy = copyTemplate(path);
    }
    switch (copy) {
    case CopyResult::NoTemplate:
        ModDocumenti::MsgErrore(QStringLiteral("Controllare che esista il file dbstruttura nella cartella di installazione")
                                + vb::vbCrLf + PercorsoModello());
        return false;
    case CopyResult::NoFolder:
    case CopyResult::Failed:
        return false;
    case CopyResult::Done:
    case CopyResult::Refused:
        break;
    }
    if (fileIsThere(path)) {
        NuovoDb = true;
        return true;
    }
    ModDocumenti::MsgErrore(QStringLiteral("La creazione del database non è riuscita.")
                            + QStringLiteral(" Controllare che il database non sia attualmente aperto")
                            + QStringLiteral(" da qualcun altro prima di ritentare l'operazione."));
    return false;
}

QString PercorsoModello()
{
    return os::resourceFolder() + QStringLiteral("/dbstruttura");
}

// The template only makes new databases; opened as a database it would be
// changed, and every later database made from it with it.
bool IsModello(const QString& path)
{
    const QString modello = PercorsoModello();
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (absolute.compare(QDir::cleanPath(modello), Qt::CaseInsensitive) == 0)
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(modello).canonicalFilePath();
}

void setDriveProbe(const os::DriveProbe* probe)
{
    driveProbe = probe;
}

} // namespace ModIni

namespace startup {

bool opensAsDatabase(const QString& path, const QString& title)
{
    if (ModApertura::ProvaApertura(path))
        return true;
    ModDocumenti::MsgErrore(QStringLiteral("Impossibile aprire il file. Database non modificato."), title);
    return false;
}

} // namespace startup
