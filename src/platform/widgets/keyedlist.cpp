/*
 * Turns an error number into a thrown vb::Error: the four collection errors get their Italian text
 * here, and other numbers go to vb::raise, which must not return because this function is declared
 * noreturn.
 */
#include "keyedlist.h"

namespace widgets {

void raiseCollectionError(long number)
{
    switch (number) {
    case ErrNo::IndexOutOfBounds:
        throw vb::Error(number, QStringLiteral("Indice non compreso nei limiti"));
    case ErrNo::ElementNotFound:
        throw vb::Error(number, QStringLiteral("Elemento non trovato"));
    case ErrNo::KeyNotUnique:
        throw vb::Error(number, QStringLiteral("La chiave non è univoca nell'insieme"));
    case ErrNo::ImageListNotInitialized:
        throw vb::Error(number, QStringLiteral("ImageList deve essere inizializzato prima di essere utilizzato"));
    default:
        vb::raise(number);
    }
}

} // namespace widgets
