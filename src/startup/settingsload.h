#pragma once

// Loading the settings record into the program's globals (core/globals.h).
namespace ModApertura {

// Reads the single row of IMPOSTAZIONI into the settings globals, or writes
// it with the defaults when the table is empty (a database the program may
// not write keeps them in memory only); reads the attachment folders from
// the INI file (only when the row already existed); takes the lowest and
// highest numbering years; and turns a user level still at 0 into 3 with an
// empty login, or 1 on a database that may only be looked at. A column the table lacks (an older database) is skipped,
// and leaves the backup clean-up unavailable (PULIZIABCK False, NBCK -1).
// Other failures are reported and end the load at that step.
void CaricaGlobali();

// The database just opened made ready for work, at the start and at a change
// of database alike: the year's accounts and numbering (core/numberingsetup.h)
// on a database the program may write only (a read-only one, or a backup
// copy opened to view it, is never written), then the settings.
void PreparaDatabase();

} // namespace ModApertura
