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
    // A point typed on the main keyboard is the decimal separator too: read
    // the Italian way, "1.5" would be 15.
    const bool point = key->text() == QLatin1String(".");
    if ((keypadComma && keypadDecimal) || point) {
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
