#pragma once

#include "platform/ado/recordset.h"

#include <QString>
#include <QList>
#include <QStringList>

namespace widgets {
class FlexGrid;
class FlexRows;
}

// The grid that lists a document's lines, in the document window and in the
// line picker: one heading row and nine columns, Alias (hidden), Riga, ID
// articolo, Descrizione, Quantità, Prezzo, Sconto, Importo and Iva; one row
// per line, as tall as the lines of its description.
namespace documents {

// How a line shows a blank discount and a blank rate: the document window
// leaves those cells empty, the line picker writes "%" in them.
enum class BlankCells { Empty, Percent };

// The row of a document without lines.
extern const QString NoLinesRow;

// The look the grid keeps: whole rows selected in light yellow, no focus
// rectangle, the program's heading and line colours.
void styleLineGrid(widgets::FlexGrid* grid);
// Empties the grid: its rows from the second last down to row 1, then the
// text and format of every cell (ScaricaDati).
void emptyLineGrid(widgets::FlexGrid* grid);
// One heading row with the nine titles and widths (CaricaIntestazione).
void loadLineGridHeadings(widgets::FlexGrid* grid);
// One row per line, from the line on which rs stands to the last (rs ends
// past it): its nine cells' texts, each made once, for FlexGrid::addRows.
widgets::FlexRows lineRows(ado::Recordset& rs, BlankCells blanks);
// Each line's row as tall as its description's lines, and the quantity's
// column as wide as the longest quantity, so that every quantity shows whole
// with its decimals (SetHeightRow).
void fitLineRows(widgets::FlexGrid* grid);
// The colour around the cells, set on every refill, and the stripes of
// the rows, once they are filled.
void setLineGridBackground(widgets::FlexGrid* grid);
void stripeLineGrid(widgets::FlexGrid* grid);

} // namespace documents
