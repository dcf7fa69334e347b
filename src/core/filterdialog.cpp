/*
 * Carries an account rename into a kept filter and, when a list was showing that filter's
 * selection, gives the list its new query and description.
 */
#include "core/filterdialog.h"

#include "core/datachanges.h"
#include "core/windowidentity.h"

namespace core {

BoundQuery followFilter(const DataChange& change, const QString& filterTag, const BoundQuery& query,
                        QString& description)
{
    QWidget* window = Forms::withTag(filterTag);
    if (change.contoPrima.isEmpty() || !windowmembers::takes<FilterDialog>(window))
        return query;
    auto& filter = windowmembers::as<FilterDialog>(window);
    // Asked before the filter changes: whether the list shows its selection.
    const bool shown = filter.CreaQueryFiltro() == query;
    // The rename stands first in the test because it must run even when the list shows something
    // else.
    if (!filter.rinominaConto(change.contoPrima, change.contoDopo) || !shown)
        return query;
    description = filter.CreaStringaLabel();
    return filter.CreaQueryFiltro();
}

} // namespace core
