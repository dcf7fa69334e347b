/*
 * Throws the recordset errors as vb::Error, pairing a fixed number with a fixed message text. Each
 * public function passes its pair to one local helper, which adds the common source name, so none
 * of them returns to its caller.
 */
#include "platform/ado/errors.h"

#include "platform/ado/enums.h"
#include "platform/vb/error.h"

namespace ado::detail {

namespace {

// The descriptions hold accented letters, so they are decoded as UTF-8.
[[noreturn]] void raise(long number, const char* description)
{
    throw vb::Error(number, QString::fromUtf8(description), QStringLiteral("ado.Recordset"));
}

} // namespace

void raiseNoCurrentRecord()
{
    raise(vb::ErrNo::NoCurrentRecord,
          "BOF o EOF è True oppure il record corrente è stato eliminato. "
          "Per l'operazione richiesta è necessario un record corrente.");
}

void raiseObjectClosed()
{
    raise(vb::ErrNo::ObjectClosed, "Operazione non consentita se l'oggetto è chiuso.");
}

void raiseObjectOpen()
{
    raise(AdoErr::ObjectOpen, "Operazione non consentita se l'oggetto è aperto.");
}

// CriteriaParser::clause relies on this not returning: it would otherwise go on with a column of
// -1.
void raiseItemNotFound()
{
    raise(vb::ErrNo::ItemNotFound,
          "Impossibile trovare l'elemento nell'insieme corrispondente al nome o al numero richiesto.");
}

// Also the error for a malformed condition text, through malformed() in the criteria parser, whose
// noreturn promise depends on the throw here.
void raiseInvalidArgument()
{
    raise(AdoErr::InvalidArgument,
          "Gli argomenti sono di tipo errato, non compresi nell'intervallo consentito o in conflitto.");
}

void raiseNotUpdatable()
{
    raise(AdoErr::NotSupported, "Il recordset corrente non supporta l'aggiornamento.");
}

void raiseRowNotFound()
{
    raise(AdoErr::RowNotFound,
          "Impossibile trovare la riga da aggiornare. Alcuni valori potrebbero essere stati "
          "modificati dall'ultima lettura.");
}

void raiseNoChunks()
{
    raise(AdoErr::NoChunkSupport, "Field doesn't support the GetChunk method.");
}

} // namespace ado::detail
