#include "maintenance/restore.h"

#include "core/databasemark.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/workfiles.h"
#include "platform/ado/connection.h"
#include "platform/ado/databasefile.h"
#include "platform/os/files.h"
#include "platform/os/filetimes.h"
#include "platform/ui/ui.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "maintenance/backup.h"
#include "core/databasechecks.h"
#include "core/inifile.h"
#include "core/settingrules.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using core::skipFailure;

namespace {

const QString Title = QStringLiteral("Recupero backup");
const QString Newest = QStringLiteral("recente");
const QString Cancelled = QStringLiteral("Il recupero della copia di backup è stato annullato.");
const QString NotCurrent = QStringLiteral("Impossibile recuperare il backup: il backup scelto non è aggiornato.");

enum class Prepared { Ready, Unusable, Outdated };

// Writes the working database's mark into the restored file, so that it is no
// longer taken for a backup copy.
Prepared markAsWorkingDatabase(const QString& work)
{
    ado::Connection connection;
    if (!skipFailure([&] { connection.open(connectionStringFor(work)); }))
        return Prepared::Unusable;
    connection.setCursorLocation(ado::adUseClient);
    Prepared outcome = Prepared::Ready;
    try {
        core::markAsWorkingDatabase(connection);
    } catch (const vb::Error& error) {
        outcome = error.number == vb::ErrNo::MissingTable ? Prepared::Outdated : Prepared::Unusable;
    }
    skipFailure([&] { connection.close(); });
    return outcome;
}

// The restored database is made ready beside the current one, under a work
// name, and checked: the current file is replaced only by a complete, marked,
// intact database.
Prepared prepareRestoredFile(const QString& work)
{
    const Prepared outcome = markAsWorkingDatabase(work);
    if (outcome == Prepared::Ready && !ado::databaseIntact(work))
        return Prepared::Unusable;
    return outcome;
}

bool replaceDatabase(const QString& work, const QString& safety)
{
    bool replaced = false;
    const bool done = skipFailure([&] {
        os::fileCopy(work, ModIni::PathDb);
        replaced = true;
        core::openProgramConnection();
    });
    if (!done && replaced) {
        // The restored file would not open: the database the program had goes back.
        core::closeProgramConnection();
        os::fileCopy(safety, ModIni::PathDb);
    }
    return done;
}

// Steps after the confirmation: the safety copy, the restored file made ready,
// the replacement. Whatever happens the program's connection is open again
// on ModIni::PathDb afterwards.
bool restoreFile(const QString& backup)
{
    const QString safety = core::restoreSafetyCopy(ModIni::PathDb);
    const QString work = core::restoreWorkFile();
    const bool copied = maintenance::guardedFileOperation(QStringLiteral("frmUtilityDb_RecuperaCopia"), [&] {
        core::closeProgramConnection();
        // A safety copy an earlier restore left is put back here when the
        // file in place is not whole, and goes when it is.
        core::clearLeftovers();
        if (ModGenerale::DbAperto(ModIni::PathDb))
            throw vb::Error(vb::ErrNo::PermissionDenied, vb::errorText(vb::ErrNo::PermissionDenied));
        // Copies through the database engine take the rows still in the
        // journal beside a file too.
        core::removeWorkFile(safety);
        ado::copyDatabase(ModIni::PathDb, safety);
        core::removeWorkFile(work);
        ado::copyDatabase(backup, work);
    });
    if (!copied) {
        skipFailure([&] { core::removeWorkFile(work); });
        skipFailure([] { core::openProgramConnection(); });
        return false;
    }

    bool restored = false;
    bool databaseSound = true;
    switch (prepareRestoredFile(work)) {
    case Prepared::Outdated:
        ModDocumenti::MsgErrore(NotCurrent, Title);
        break;
    case Prepared::Unusable:
        ModDocumenti::MsgErrore(QStringLiteral(
            "Non è stato possibile recuperare la copia di backup. Verrà ripristinato il vecchio database."));
        break;
    case Prepared::Ready:
        databaseSound = skipFailure([&] { restored = replaceDatabase(work, safety); });
        if (!restored)
            ModDocumenti::MsgErrore(QStringLiteral(
                "Non è stato possibile recuperare la copia di backup. Verrà ripristinato il vecchio database."));
        break;
    }
    skipFailure([&] { core::removeWorkFile(work); });
    if (ModGlobali::Connessione.state() != ado::adStateOpen)
        skipFailure([] { core::openProgramConnection(); });
    // The safety copy goes only when the file in place is known to be sound;
    // otherwise it is the one copy left of the database the program had.
    if (databaseSound)
        skipFailure([&] { core::removeWorkFile(safety); });
    if (restored)
        ModDocumenti::MsgInfo(QStringLiteral("Il recupero della copia di backup ") + ModGenerale::InQuotes(backup)
                                  + QStringLiteral(" è riuscito correttamente."),
                              Title);
    return restored;
}

// The backup file chosen on the utility window, or empty after its message.
QString chosenBackup(QString& path, const QString& backupFolder, const QString& chosenFile)
{
    if (path == Newest) {
        if (backupFolder.isEmpty() || !QFileInfo::exists(backupFolder)) {
            ModDocumenti::MsgErrore(
                QStringLiteral("La directory di backup non esiste. Impossibile recuperare la copia più recente."));
            return {};
        }
        const QString newest = maintenance::CopiaPiuRecente(backupFolder);
        if (!newest.isEmpty())
            path = newest;
    } else if (path.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Inserire la directory del file di backup da recuperare."));
        return {};
    }
    if (path == Newest && maintenance::backupCopiesIn(backupFolder).empty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Il recupero della copia di backup non è riuscito. Controllare che il "
                                               "database sia chiuso."),
                                Title);
        return {};
    }
    // The folder holds copies, of other databases only: the user is pointed
    // to the list, where each copy says whose it is.
    if (path == Newest) {
        ModDocumenti::MsgErrore(QStringLiteral("La directory di backup non contiene copie del database in uso.")
                                    + vb::vbCrLf
                                    + QStringLiteral("Per recuperare un'altra copia scegliere \"Recupera una copia di "
                                                     "backup\" e la copia nell'elenco."),
                                Title);
        return {};
    }
    if (!QFileInfo::exists(path)) {
        ModDocumenti::MsgErrore(QStringLiteral("La directory di backup non esiste. Impossibile recuperare la copia."));
        return {};
    }
    if (QFileInfo(path).isDir()) {
        // The folder is remembered even when the restore stops later, as
        // its full path: a relative one is not remembered.
        if (const std::optional<QString> folder = core::storedFolder(path))
            IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), *folder,
                                                ModIni::NomeFileIni());
        if (chosenFile.isEmpty()) {
            ModDocumenti::MsgErrore(Cancelled, Title);
            return {};
        }
        QString folder = path;
        path = ModGenerale::AddSepDir(folder) + chosenFile;
    }
    return path;
}

// The question before the database is replaced names the copy that will
// take its place and when it was made; a copy not known to be of the database
// in use is named with whose it is and the database it would replace. Its
// Yes replaces the database: No is the default, and Escape gives no answer.
bool restoreConfirmed(const QString& backup)
{
    const std::optional<maintenance::BackupCopy> copy = maintenance::backupCopy(backup);
    const QString named = QStringLiteral("copia di backup ") + ModGenerale::InQuotes(backup)
                          + QStringLiteral(" del ") + ModApertura::DataCopia(backup);
    const QString replaced = QStringLiteral(" il database corrente verrà eliminato. Continuare?");
    QString question;
    if (copy && copy->ofDatabaseInUse)
        question = QStringLiteral("Recuperando la ") + named + replaced;
    else {
        const QString whose = copy && !copy->origin.isEmpty()
                                  ? QStringLiteral(" è una copia del database ") + ModGenerale::InQuotes(copy->origin)
                                        + QStringLiteral(", non del database in uso ")
                                  : QStringLiteral(" non indica di quale database è copia: può non essere una copia "
                                                   "del database in uso ");
        question = QStringLiteral("La ") + named + whose + ModGenerale::InQuotes(ModIni::PathDb)
                   + QStringLiteral(".") + vb::vbCrLf + QStringLiteral("Recuperandola") + replaced;
    }
    const int style = ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2;
    return ModBox::BoxEx(true, question, style, Title, QString()).toInt() == ui::vbYes;
}

} // namespace

namespace maintenance {

QString CopiaPiuRecente(const QString& folder)
{
    // A copy of another database sharing the folder is never this one's
    // newest; a later name wins on equal moments.
    std::optional<BackupCopy> newest;
    for (const BackupCopy& copy : backupCopiesIn(folder))
        if (copy.ofDatabaseInUse && (!newest || !maintenance::madeBefore(copy, *newest)))
            newest = copy;
    return newest ? newest->path : QString();
}

bool RecuperaCopia(QString& path, const QString& backupFolder, const QString& chosenFile)
{
    if (!maintenanceAllowed())
        return false;
    const QString backup = chosenBackup(path, backupFolder, chosenFile);
    if (backup.isEmpty())
        return false;
    if (!ModGenerale::EsisteFile(backup)) {
        ModDocumenti::MsgErrore(QStringLiteral("Il file di backup indicato non esiste. Impossibile recuperare la copia."));
        return false;
    }
    if (!ModApertura::ProvaApertura(backup)) {
        ModDocumenti::MsgErrore(QStringLiteral("Il file di backup indicato non è valido. Impossibile recuperare la copia."));
        return false;
    }
    // The copy is checked as the start checks the database it opens: one the
    // next start would refuse is refused now, naming what it lacks, before
    // anything is replaced.
    const core::DatabaseCheck check = core::inspectDatabase(backup);
    if (!check.valid) {
        ModDocumenti::MsgErrore(core::refusalText(NotCurrent, check), Title);
        return false;
    }
    if (!restoreConfirmed(backup)) {
        ModDocumenti::MsgInfo(Cancelled, Title);
        return false;
    }
    const bool restored = onWholeDatabase(Title, [&] { return restoreFile(backup); });
    // A copy of an older version is worked with as the start would: after the
    // version check's message, for viewing and printing only.
    if (restored && check.olderVersion) {
        ModIni::CtrlAggiornamentoDb(ModIni::PathDb);
        core::menus().ImpostaMenuDopoChiusura();
    }
    return restored;
}

} // namespace maintenance
