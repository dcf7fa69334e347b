/*
 * Decides for one key press whether a number box takes it, never sees it, or gets a comma in its
 * place.
 */
#include "core/numberkeys.h"

#include "core/controls.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace core {

bool filterNumberKey(QLineEdit* box, const QKeyEvent* key, bool keypadComma)
{
    const bool keypadDecimal = (key->modifiers() & Qt::KeypadModifier)
        && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma || key->key() == Qt::Key_Delete)
        && !key->text().isEmpty();
    if (keypadComma && keypadDecimal) {
        // A read-only box gets no comma, yet the key still counts as handled; insert() replaces
        // selected text, as typing does.
        if (!box->isReadOnly())
            box->insert(QStringLiteral(","));
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;   // Backspace, moves and shortcuts pass
    return ModGenerale::OnlyNumber(text.at(0).unicode()) == 0;
}

} // namespace core
