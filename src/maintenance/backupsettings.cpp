#include "maintenance/backupsettings.h"

#include "core/datachanges.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/workfiles.h"
#include "maintenance/backup.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ui.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace maintenance {

namespace {

const QString NoFolderText = QStringLiteral("Inserire la directory di default dove salvare le copie di backup.");
const QString InvalidFolderText = QStringLiteral("Directory di backup non valida.");

void rememberBackupFolder(const QString& folder)
{
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                        ModIni::NomeFileIni());
}

// The backup folder must be named, lie outside the program's work folder and
// be the full path of a folder (core::storedFolder); a missing one is made
// when the user agrees. The folder as it is stored, or nothing when refused
// (told).
std::optional<QString> ensureBackupFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        ModDocumenti::MsgErrore(NoFolderText);
        return std::nullopt;
    }
    if (core::refusedAsWorkFolder(folder))
        return std::nullopt;
    // A path relative to wherever the program runs, or a file, says nowhere
    // the copies can go.
    if (!core::readFolderSetting(folder) || (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())) {
        ModDocumenti::MsgErrore(InvalidFolderText);
        return std::nullopt;
    }
    if (!QFileInfo::exists(folder)) {
        if (ModDocumenti::YesNO(QStringLiteral("La directory di backup inserita non esiste. Crearla?")) != ui::vbYes)
            return std::nullopt;
        if (!ModGenerale::CreaDir(folder)) {
            ModDocumenti::MsgErrore(
                QStringLiteral("Non è stato possibile creare la directory di default dove salvare le copie di backup."));
            return std::nullopt;
        }
    }
    const std::optional<QString> stored = core::storedFolder(folder);
    if (!stored)
        ModDocumenti::MsgErrore(InvalidFolderText);
    return stored;
}

bool isFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

QString immediateCopyPath(const QString& folder, const QString& dbPath, bool oneADay, vb::Date now)
{
    QString path = folder;
    const QString stamp = vb::Format(vb::Variant(now), oneADay ? QStringLiteral("yyyymmdd")
                                                                : QStringLiteral("yyyymmdd-hhnnss"));
    return ModGenerale::AddSepDir(path) + ModGenerale::GetOnlyFileName(dbPath) + QStringLiteral("-") + stamp
           + QStringLiteral(".mdb");
}

AutomaticBackupSaved saveAutomaticBackup(const AutomaticBackup& settings)
{
    AutomaticBackupSaved saved;
    std::optional<QString> folder;
    if (settings.enabled && !(folder = ensureBackupFolder(settings.folder)))
        return saved;
    {
        const core::RunningChange running(
            core::DataChange::writes(QStringLiteral("Backup automatico"), {QStringLiteral("IMPOSTAZIONI")}));
        core::executeBound(
            QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO=?, UNO_AL_GIORNO=?, APERTURA=?"),
            {vb::Variant(settings.enabled), vb::Variant(settings.oneADay), vb::Variant(settings.atOpening)});
    }
    // The folder is taken up only with the stored row, so that a row that
    // cannot be written leaves the copies where they went before.
    if (folder)
        rememberBackupFolder(*folder);
    saved.stored = true;
    if (!(settings.copyNow && settings.enabled))
        return saved;
    // Today's copy is this database's by what the copies record: the copy of
    // another database of the same name sharing the folder is not it.
    const AutomaticCopyTarget target = automaticCopyTarget(*folder, ModIni::PathDb, settings.oneADay);
    const QString copy = target.path;
    if (target.ownCopyExists) {
        ModDocumenti::MsgErrore(QStringLiteral("ATTENZIONE: la copia di backup giornaliera già esiste. Impossibile "
                                               "crearne un'altra automaticamente."));
        saved.copyMissing = true;
        return saved;
    }
    saved.copyMissing = !copyAfter(copy, QStringLiteral("Le impostazioni del backup automatico sono state salvate, "
                                                        "ma la copia di backup non è stata creata"));
    return saved;
}

bool isPlainFileName(const QString& name)
{
    // "." is the folder itself.
    return name != QLatin1String(".") && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral(".."));
}

bool makeManualCopy(const QString& folder, const QString& fileName)
{
    const std::optional<QString> stored = ensureBackupFolder(folder);
    if (!stored)
        return false;
    rememberBackupFolder(*stored);
    if (fileName.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Indicare il nome del file."));
        return false;
    }
    // The copy goes into the folder shown on the page, never elsewhere.
    if (!isPlainFileName(fileName)) {
        ModDocumenti::MsgErrore(QStringLiteral("Il nome del file non può contenere \"/\", \"\\\" o \"..\"."));
        return false;
    }
    QString target = *stored;
    return ModApertura::CreaCopia(ModGenerale::AddSepDir(target) + fileName);
}

bool saveCleanUp(bool enabled, const QString& count)
{
    // A count below 1 would leave no copy at all after the next clean-up.
    const core::NumberReading reading = core::readNumber(core::keptCopiesRule(), count);
    if (!reading.value) {
        ModDocumenti::MsgErrore(QStringLiteral("Il numero massimo di backup da conservare deve essere un numero "
                                               "intero maggiore di zero."),
                                QStringLiteral("Pulizia backup"));
        return false;
    }
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Pulizia backup"), {QStringLiteral("IMPOSTAZIONI")}));
    core::executeBound(QStringLiteral("UPDATE IMPOSTAZIONI SET PULIZIABCK=?, NBCK=?"),
                       {vb::Variant(enabled), vb::Variant(long(*reading.value))});
    ModGlobali::PULIZIABCK = enabled;
    ModGlobali::NBCK = long(*reading.value);
    return true;
}

QStringList filesOf(const QString& folder)
{
    if (!isFolder(folder))
        return {};
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

std::vector<RestorableCopy> validCopies(const QString& folder)
{
    std::vector<RestorableCopy> copies;
    QString base = folder;
    ModGenerale::AddSepDir(base);
    for (const QString& name : filesOf(folder)) {
        const QString path = base + name;
        const std::optional<BackupCopy> copy = backupCopy(path);
        if (!copy)
            continue;
        copies.push_back({name, name + QStringLiteral(" del ") + madeShown(*copy) + QStringLiteral(" (")
                                    + whoseCopy(*copy) + QLatin1Char(')')});
    }
    return copies;
}

} // namespace maintenance
