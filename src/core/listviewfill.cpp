/*
 * Fills a list view from a recordset and then sizes its columns to the texts. The filling comes
 * first, since the sizing measures the items already in the list.
 */
#include "core/listviewfill.h"

#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/twips.h"

#include <QFontMetrics>

namespace ModListView {

void CaricaListViewDaRs(widgets::ListView* list, ado::Recordset& rs)
{
    list->clear();
    list->clearColumns();
    for (int i = 0; i < rs.fieldCount(); ++i)
        list->addColumn(rs.fields(i).name(), rs.fields(i).name());
    // Both flags together mean no records: the columns stay, and moveFirst is not called on an
    // empty set.
    if (rs.eof() && rs.bof())
        return;
    rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        const auto text = [&](const QString& field) { return vb::Nz(rs.fields(field).value()).toString(); };
        // Columns, items and sub-items count from 1.
        widgets::ListItem& item = list->addItem(QString(), text(list->column(1).text()));
        // Sub-items run one behind the columns: column 2 fills sub-item 1, column 3 sub-item 2.
        for (int col = 2; col <= list->columnCount(); ++col)
            item.setSubItem(col - 1, text(list->column(col).text()));
    }
}

void ImpostaColonneListView(widgets::ListView* list, bool withHeaders)
{
    if (list->itemCount() == 0)
        return;
    const QFontMetrics metrics(list->font());
    const auto width = [&](const QString& text) { return widgets::toTwips(metrics.horizontalAdvance(text)) + 200; };
    for (int col = 1; col <= list->columnCount(); ++col) {
        // Without headers the present width is the starting point, so a column can grow but not
        // shrink.
        int found = withHeaders ? width(list->column(col).text()) : list->column(col).width();
        for (int row = 1; row <= list->itemCount(); ++row) {
            const QString text = col == 1 ? list->item(row).text() : list->item(row).subItem(col - 1);
            found = std::max(found, width(text));
        }
        list->column(col).setWidth(found);
    }
}

} // namespace ModListView
