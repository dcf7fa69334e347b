#pragma once

#include <QString>
#include <optional>

// The default VAT rate of new lines and articles, as the settings name it:
// the description of an ALIQUOTE_IVA row, kept in the settings row
// (IMPOSTAZIONI.IVA) and, for the running program, in ModGlobali::IVA. The
// rate editor and list keep it naming a stored rate: a rename of that rate
// takes the setting along, and that rate is not deleted. A rebuild of the
// whole table leaves the setting as it is; the start tells a setting that
// names no stored rate. An empty setting means no default rate.
namespace core {

// Whether the settings name a stored rate: a rate whose description is the
// setting's text, compared exactly, as the lists of rates find it.
bool aliquotaPredefinitaPresente();

// The rate (IVA) of the rate the settings name, none when they name none.
std::optional<double> percentualeAliquotaPredefinita();

// Whether the rate of ivaId is the one the settings name: its description
// is the setting's and no other rate has it.
bool eAliquotaPredefinita(long ivaId);

// To be called inside the transaction that has just changed the description
// of the rate of ivaId from prima to dopo. When the settings named it by
// prima, and no other rate is still so described, the setting takes dopo: the
// settings row at once, the program's setting once the change commits.
void seguiAliquotaRinominata(long ivaId, const QString& prima, const QString& dopo);

// The message that refuses the delete of the rate the settings name.
QString rifiutoAliquotaPredefinita();

// The message that tells a setting naming no stored rate.
QString avvisoAliquotaPredefinitaMancante(const QString& impostata);

} // namespace core
