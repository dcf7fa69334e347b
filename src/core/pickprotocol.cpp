#include "core/pickprotocol.h"

#include "core/windowidentity.h"

#include <QVariant>

namespace SceltaDaElenco {

namespace {

// A control's value read by name, whatever its widget; an invalid value when
// the window has no such control.
QVariant valueOf(QWidget* window, const char* control, const char* property)
{
    auto* found = window->findChild<QWidget*>(QString::fromLatin1(control));
    return found ? found->property(property) : QVariant();
}

bool editable(QWidget* document)
{
    return valueOf(document, "txtOperazione", "text").toString() != QLatin1String("vis");
}

bool locked(QWidget* document)
{
    return valueOf(document, "cckBloccata", "checked").toBool();
}

bool named(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

} // namespace

bool accetta(Scelta scelta, QWidget* window)
{
    if (!window)
        return false;
    const QString name = windowmembers::nameOf(window);
    const bool document = named(name, {"FrmDocumento", "frmDocEntrata"});
    switch (scelta) {
    case Scelta::Articolo:
    case Scelta::DescrLib:
        return named(name, {"frmDettaglio", "FrmDocumento"});
    case Scelta::Anagrafica:
        return (document && editable(window)) || named(name, {"frmStampe", "frmPagFiltro", "frmDocFiltro"});
    case Scelta::ModalPag:
        return (document && editable(window)) || named(name, {"frmModAnag", "frmDocFiltro", "frmStampe"});
    case Scelta::MezPag:
        return named(name, {"frmPagFiltro", "frmStampe"});
    case Scelta::Consegna:
        return name == QLatin1String("FrmDocumento") && editable(window);
    case Scelta::Prodotto:
    case Scelta::Comune:
        return name == QLatin1String("frmModAnag");
    }
    return false;
}

bool prepara(QWidget* list, Scelta scelta)
{
    Forms::ZOrder(list, 1);
    QWidget* active = Forms::activeChild();
    if (!active || active == list)
        return false;
    if (!accetta(scelta, active)) {
        Forms::ZOrder(list, 0);
        return false;
    }
    const bool lineOntoDocument = scelta == Scelta::Articolo || scelta == Scelta::DescrLib;
    if (lineOntoDocument && windowmembers::nameOf(active) == QLatin1String("FrmDocumento") && locked(active))
        return false;
    return true;
}

} // namespace SceltaDaElenco
