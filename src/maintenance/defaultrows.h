#pragma once

// Writing the default rows again, options 4 to 8 of the utility window's page
// "Altro". Each returns true when the rows were written. Refused (false, no
// box) to a user who may not change data (maintenance::maintenanceAllowed).
//
// The table rebuilds keep a safety copy in the program's work folder
// (core::defaultRowsSafetyCopy, deleted after success), ask before emptying a table that has rows,
// and then, in one transaction, empty the table, restart its AutoNumber and
// write the default rows: keys from 1 again; on any failure the table is as
// it was.
namespace maintenance {

bool CreaTabAliquote();   // ALIQUOTE_IVA: Esente (1001), 4%, 10%, 20%
bool CreaTabModPag();     // MOD_PAGAMENTO: ND, A VISTA FATTURA, ...
bool CreaTabMezzPag();    // MEZZI_PAGAMENTO: ND, CONTANTI, ...

// One row, inserted, or overwritten after a question when it exists.
bool CreaArt100();        // the generic article "100" of ARTICOLI
bool CreaConto001();      // the account "001" of the present year

} // namespace maintenance
