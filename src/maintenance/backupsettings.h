#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the database utility window saves and copies on the user's request:
// the automatic-backup settings (with a copy made at once when asked), the
// manual copy, the clean-up settings, and the two lists of backup files. The
// window hands over what its controls hold; these procedures raise vb::Error
// on an unexpected failure and the window reports it.
namespace maintenance {

// The page "Backup automatico".
struct AutomaticBackup {
    bool enabled = false;      // cckBckAuto
    bool oneADay = false;      // optNumeroBck(0)
    bool atOpening = false;    // optQuandoBck(0)
    bool copyNow = false;      // cckCreaOra
    QString folder;            // txtDirBckAuto

    bool operator==(const AutomaticBackup&) const = default;
};

// What a save of the page did: the settings may be stored while the copy
// asked for at once is not made (a window open with edits not saved stops
// it, the day's copy exists already).
struct AutomaticBackupSaved {
    bool stored = false;       // the settings were written
    bool copyMissing = false;  // a copy was asked for and not made

    // The settings written and any copy asked for made.
    explicit operator bool() const { return stored && !copyMissing; }
};

// Writes the automatic-backup settings (the folder to the INI file only when
// the automatic backup is on, after making sure the folder exists and is not
// the program's work folder; a relative path or a file is refused with
// "Directory di backup non valida.", and the folder is stored as its cleaned
// full path, core::storedFolder) and, when asked, makes a copy at once. A copy
// stopped by a window is told with the settings kept.
AutomaticBackupSaved saveAutomaticBackup(const AutomaticBackup& settings);

// The file name of a copy made at once: the folder, the database's name, "-"
// and the date ("yyyyMMdd", or "yyyyMMdd-hhnnss" for several a day), ".mdb".
QString immediateCopyPath(const QString& folder, const QString& dbPath, bool oneADay, vb::Date now);

// A copy of the current database into folder under fileName as typed or
// chosen, no extension added ("prova" makes the file "prova").
// The folder is made sure of (never the program's work folder, a full path
// of a folder) and written to the INI file first, as saveAutomaticBackup does. A
// name with a folder in it ("/", "\" or "..") is refused: the copy goes only
// into the folder shown. True when the copy was made.
bool makeManualCopy(const QString& folder, const QString& fileName);

// True when name can only name a file inside the chosen folder: not ".",
// and no "/", "\" or "..".
bool isPlainFileName(const QString& name);

// Writes PULIZIABCK and NBCK to the settings row and to the globals. count
// is the text of the number box, read by its rule (core::keptCopiesRule):
// anything but a whole number from 1 up ("1.000" is a thousand; empty, 0,
// negative, a part, not a number, too large) is refused with a message
// ("Pulizia backup") and nothing is written. True when written.
bool saveCleanUp(bool enabled, const QString& count);

// Every file name of folder in name order; none when folder is empty or is
// not a folder.
QStringList filesOf(const QString& folder);

// A valid backup copy as the restore list shows it: the row's text, and the
// file the row stands for, which is what the row restores (a name may hold
// " del " itself).
struct RestorableCopy {
    QString fileName;   // the file's name in its folder
    QString caption;    // "<file name> del <moment made> (<whose copy it is>)"
};

// The valid backup copies of folder in name order, each with the moment it
// was made and whose it is (BackupCopy::made, whoseCopy).
std::vector<RestorableCopy> validCopies(const QString& folder);

} // namespace maintenance
