#pragma once

namespace ado {
class Recordset;
}
namespace widgets {
class ListView;
}

// Filling a list view in report view from the rows of a recordset, as the
// small result and picker windows show their rows.
namespace ModListView {

// One column per field (the field's name as its key and text), then one row
// per record: the row's text is the value of the first column's field, each
// further column a sub-item with the value of its field. Null shows as an
// empty text.
void CaricaListViewDaRs(widgets::ListView* list, ado::Recordset& rs);

// Each column as wide as its widest text plus 200 twips, the header's text
// counted when withHeaders; a list without rows keeps its widths.
void ImpostaColonneListView(widgets::ListView* list, bool withHeaders);

} // namespace ModListView
