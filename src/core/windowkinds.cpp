/*
 * Ties each window kind to its class name through one table, and keeps a window's kind on the
 * window itself as a dynamic property. mark writes that property and the object name together; the
 * later questions about a window read only the property, so changing its objectName does not
 * change its kind. Tags and object names are built from the same table, so a changed text changes
 * them too.
 */
#include "core/windowkinds.h"

#include <QVariant>
#include <QWidget>

#include <utility>

namespace windowkinds {

namespace {

// The property that holds a window's kind.
constexpr char KindProperty[] = "windowKind";

// Both lookups search by value, so the order of the rows is free. A kind added to the enum needs a
// row here: without one name returns an empty string and named cannot find it.
const std::pair<WindowKind, const char*> Names[] = {
    {WindowKind::FrmDocumento, "FrmDocumento"},
    {WindowKind::frmDocEntrata, "frmDocEntrata"},
    {WindowKind::frmDettaglio, "frmDettaglio"},
    {WindowKind::frmStampe, "frmStampe"},
    {WindowKind::frmPagFiltro, "frmPagFiltro"},
    {WindowKind::frmDocFiltro, "frmDocFiltro"},
    {WindowKind::frmModAnag, "frmModAnag"},
    {WindowKind::frmImpostazioni, "frmImpostazioni"},
    {WindowKind::frmIntestazReport, "frmIntestazReport"},
    {WindowKind::frmModAliq, "frmModAliq"},
    {WindowKind::frmModArt, "frmModArt"},
    {WindowKind::frmModComuni, "frmModComuni"},
    {WindowKind::frmModConto, "frmModConto"},
    {WindowKind::frmModDescrLib, "frmModDescrLib"},
    {WindowKind::frmModPagamenti, "frmModPagamenti"},
    {WindowKind::frmModUte, "frmModUte"},
    {WindowKind::frmNumAnni, "frmNumAnni"},
    {WindowKind::frmArticoli, "frmArticoli"},
    {WindowKind::frmDescrLib, "frmDescrLib"},
    {WindowKind::frmModalPag, "frmModalPag"},
    {WindowKind::frmMezPag, "frmMezPag"},
    {WindowKind::frmConsegne, "frmConsegne"},
    {WindowKind::frmAliquoteIVA, "frmAliquoteIVA"},
    {WindowKind::frmUtenti, "frmUtenti"},
    {WindowKind::frmProdotti, "frmProdotti"},
    {WindowKind::frmAnagrafica, "frmAnagrafica"},
    {WindowKind::frmComuni, "frmComuni"},
    {WindowKind::frmConti, "frmConti"},
    {WindowKind::frmGrigliaDoc, "frmGrigliaDoc"},
    {WindowKind::frmListaDoc, "frmListaDoc"},
    {WindowKind::frmPagamenti, "frmPagamenti"},
    {WindowKind::frmRubrAnag, "frmRubrAnag"},
    {WindowKind::frmRiepilogoIVA, "frmRiepilogoIVA"},
};

} // namespace

QString name(WindowKind kind)
{
    for (const auto& [candidate, text] : Names)
        if (candidate == kind)
            return QLatin1String(text);
    return {};
}

std::optional<WindowKind> named(const QString& name)
{
    for (const auto& [kind, text] : Names)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

// window must not be null here, unlike in the questions below.
void mark(QWidget* window, WindowKind kind)
{
    window->setObjectName(name(kind));
    window->setProperty(KindProperty, static_cast<int>(kind));
}

std::optional<WindowKind> of(const QWidget* window)
{
    if (!window)
        return std::nullopt;
    const QVariant kind = window->property(KindProperty);
    // An unset property would convert to 0, which is the value of FrmDocumento: without this test
    // every unmarked window would pass for an outgoing document.
    if (!kind.isValid())
        return std::nullopt;
    return static_cast<WindowKind>(kind.toInt());
}

bool is(const QWidget* window, WindowKind kind)
{
    // An empty optional equals no kind, so a null or unmarked window gives false without a test of
    // its own; isOneOf relies on the same rule.
    return of(window) == kind;
}

bool isOneOf(const QWidget* window, std::initializer_list<WindowKind> kinds)
{
    const std::optional<WindowKind> kind = of(window);
    for (WindowKind candidate : kinds)
        if (kind == candidate)
            return true;
    return false;
}

} // namespace windowkinds
