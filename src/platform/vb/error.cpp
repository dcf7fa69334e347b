/*
 * Carries run-time errors as exceptions. raise looks up the standard text of a number through
 * errorText and throws an Error holding the number, that text and the source. A directly built
 * Error can bring its own description.
 */
#include "error.h"

namespace vb {

Error::Error(long number, QString description, QString source)
    : number(number), description(std::move(description)), source(std::move(source))
{
}

const char* Error::what() const noexcept
{
    // The text is kept in the member because the returned pointer must outlive this call. It is
    // rebuilt on each call, so a pointer from an earlier call must not be kept.
    what_ = QStringLiteral("%1: %2").arg(number).arg(description).toStdString();
    return what_.c_str();
}

QString errorText(long number)
{
    switch (number) {
    case ErrNo::InvalidProcedureCall: return QStringLiteral("Chiamata di routine o argomento non validi");
    case ErrNo::Overflow: return QStringLiteral("Overflow");
    case ErrNo::SubscriptOutOfRange: return QStringLiteral("Indice non compreso nell'intervallo");
    case ErrNo::DivisionByZero: return QStringLiteral("Divisione per zero");
    case ErrNo::TypeMismatch: return QStringLiteral("Tipo non corrispondente");
    case ErrNo::FileNotFound: return QStringLiteral("Impossibile trovare il file");
    case ErrNo::DeviceUnavailable: return QStringLiteral("Periferica non disponibile");
    case ErrNo::PermissionDenied: return QStringLiteral("Autorizzazione negata");
    case ErrNo::PathFileAccess: return QStringLiteral("Errore di accesso al percorso/file");
    case ErrNo::PathNotFound: return QStringLiteral("Impossibile trovare il percorso");
    case ErrNo::InvalidPatternString: return QStringLiteral("Stringa di criterio non valida");
    case ErrNo::InvalidUseOfNull: return QStringLiteral("Utilizzo non valido di Null");
    case ErrNo::ObjectDoesNotSupport: return QStringLiteral("L'oggetto non supporta questa proprietà o metodo");
    case ErrNo::ItemNotFound: return QStringLiteral("Impossibile trovare l'elemento nell'insieme corrispondente al nome o al numero richiesto.");
    // Numbers without a case of their own end here, NoCurrentRecord and ObjectClosed among them,
    // and share this general text.
    default: return QStringLiteral("Errore definito dall'applicazione o dall'oggetto");
    }
}

void raise(long number, const QString& source)
{
    throw Error(number, errorText(number), source);
}

} // namespace vb
