#pragma once

#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

class QComboBox;
class QLabel;

// Codes and ids turned into the texts the windows show, the common year and
// account combos, the dates that bound a document number, which documents may
// be linked, a party's address of a given kind, new party codes and the logo.

namespace ModDocumenti {

// The document type indexes that ControllaTipiDoc compares.
enum TipoDocIndex : long { TipoF = 0, TipoN = 1, TipoR = 2, TipoB = 3, TipoP = 4, TipoO = 5 };

// Address kinds (TIPO_ID of R_REC_TIPO).
constexpr long IndirizzoFatturazione = 2;
constexpr long IndirizzoDestinazione = 3;
constexpr long IndirizzoVettore = 4;

// A code of one or two characters gives its name ("F" -> "Fattura"), a longer
// text is a name and gives its code; anything else gives an empty text.
QString DecodeTipoDoc(const QString& value);
QString DecodePagID(long modPagId);
QString DecodeConsegnaID(long consegnaId);
// ID_PAESE of the country named countryName; Empty when there is none.
vb::Variant DecodePaeseID(const QString& countryName);
// The document has at least one instalment (a paid one when paidOnly).
bool ControllaPagamenti(long fattId, const QString& movCassa, bool paidOnly);
// The picture bytes of the logo, or of the default logo when logoId has none;
// nothing when there is no logo at all, or after a reported failure. The field stays readable until the next call.
std::optional<ado::Field> DecodeLogoID(long logoId);
// Shows in image the logo of rs's fieldName (the default logo when no logo
// has that id). Failures are skipped.
void CaricaLogo(const ado::Recordset& rs, const QString& fieldName, QLabel* image = nullptr);

// The numbering accounts of a year, of a range of years, or of all years.
void FillComboConti(QComboBox* combo, long yearFrom, long yearTo);
// The years with numbering counters, the current year selected.
void FillComboAnni(QComboBox* combo);

// The date of the document with the highest number below numero (1 January
// when none) / of the first document numbered numero or above (31 December
// when none), among the documents of one type, account and year.
vb::Date CercaDtPrec(const QString& tipo, long anno, const QString& conto, const QString& numero, bool includeDeleted);
vb::Date CercaDtSucc(const QString& tipo, long anno, const QString& conto, const QString& numero, bool includeDeleted);
long CercaUltimoGiornoMese(long month, long year);

// Whether document A (id idA) may be linked to document B.
bool ControllaTipiDoc(long typeA, long typeB, const QString& contoA, const QString& contoB, long idA);

// Opens rs on the party joined with its addresses of the wanted kind, falling
// back on the other kinds and then on any row of the party; returns rs. A
// party that no longer exists gives rs open and empty, with no message: the
// caller tells the user where it matters.
ado::Recordset CercaIndirizzoAnag(ado::Recordset& rs, long anaId, long kind);

// A new party code that no row of ANAGRAFICA has yet, from a company name /
// from a person's surname and first name. Failures are skipped.
QString GeneraAlias(const QString& name);
QString GeneraAliasPersona(const QString& surname, const QString& firstName);

} // namespace ModDocumenti
