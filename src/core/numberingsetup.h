#pragma once

#include <QString>

// The numbering accounts and counters of a year. Every year in which
// documents are numbered needs at least one account (CONTI_FATTURAZIONE) and
// a counters row (NUMERAZIONE) for each of its accounts; only these
// procedures create them. Failures are reported with the standard error
// report; inside a transaction they end the operation that runs it (see
// core::guarded), so that no year keeps accounts without counters.
namespace ModApertura {

// The current calendar year gets its accounts and counters when missing.
void ModDatabase();

// A year without accounts gets the default account "001" when the table is
// empty, otherwise a copy of the accounts of the newest year.
void InsertConti(long anno);

// Each account of the year without its counters row gets one starting every
// counter at 1; existing counters are never reset.
void InsertNuovoAnnoNumerazione(long anno);

// The newest year that has accounts; 3000 when there is none.
long GetMaxAnno();

// Whether the year has the account of that code. A failure to read reaches
// the caller.
bool ContoEsiste(long anno, const QString& conto);
// Why a document of account conto dated in year anno cannot be saved: the
// year lacks that account (a document is filed only under an account of the
// year of its date). Empty when the year has it.
QString RifiutoContoDellAnno(long anno, const QString& conto);

} // namespace ModApertura
