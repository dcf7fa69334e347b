#include "maintenance/compaction.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/workfiles.h"
#include "platform/ado/databasefile.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"
#include "maintenance/backup.h"

#include <QFileInfo>

using core::skipFailure;

namespace {

// The work file is only ever a copy: the database is replaced only by a
// complete, checked work file, so whatever an earlier failure left there
// may go; never the database, whatever it is named.
void clearWorkFile(const QString& work)
{
    core::removeWorkFile(work);
}

void compact(const QString& dbPath, const QString& work)
{
    if (!QFileInfo(dbPath).isFile())
        throw vb::Error(vb::ErrNo::FileNotFound, vb::errorText(vb::ErrNo::FileNotFound));
    if (ado::databaseInUse(dbPath))
        throw vb::Error(vb::ErrNo::PermissionDenied, vb::errorText(vb::ErrNo::PermissionDenied));
    clearWorkFile(work);
    ado::compactDatabase(dbPath, work);
    if (!ado::databaseIntact(work))
        throw vb::Error(vb::ErrNo::IntegrityViolation,
                        QStringLiteral("il database compattato non è integro"));
    // The copy lands beside dbPath under a temporary name and is renamed
    // over it: at every moment dbPath is either the old file or the new one.
    os::fileCopy(work, dbPath);
    clearWorkFile(work);
}

} // namespace

namespace ModGenerale {

bool CompattaDatabase(const QString& dbPath)
{
    if (!maintenance::maintenanceAllowed())
        return false;
    const QString work = core::compactionWorkFile();
    // Any failure is told in the compaction's own message, with its
    // description, after its work file is gone; the database stays as it was.
    try {
        compact(dbPath, work);
        return true;
    } catch (const std::exception& fault) {
        const vb::Error* error = dynamic_cast<const vb::Error*>(&fault);
        const QString description =
            error ? error->description : core::errorFromException(fault).description;
        skipFailure([&] { clearWorkFile(work); });
        ModDocumenti::MsgErrore(QStringLiteral("Errore durante il tentativo di compattazione del database: ")
                                    + description + QLatin1Char('.'),
                                QStringLiteral("Compattazione database"));
        return false;
    }
}

} // namespace ModGenerale

namespace maintenance {

namespace {

bool compactUnderClosedConnection()
{
    bool compacted = false;
    core::guarded(QStringLiteral("frmUtilityDb_CompattaDb"), [&] {
        core::closeProgramConnection();
        core::clearLeftovers();
        compacted = ModGenerale::CompattaDatabase(ModIni::PathDb);
    });
    core::guarded(QStringLiteral("frmUtilityDb_CompattaDb"), [] { core::openProgramConnection(); });
    return compacted;
}

} // namespace

bool CompattaDb()
{
    if (!maintenanceAllowed())
        return false;
    return onWholeDatabase(QStringLiteral("Compattazione database"), [] { return compactUnderClosedConnection(); });
}

} // namespace maintenance
