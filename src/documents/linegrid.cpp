/*
 * Gives grids of document lines a common look and turns a recordset of lines into rows of nine
 * text cells. loadLineGridHeadings lays out the columns in the order in which LineFields::addTo
 * writes the cells, so the two have to change together, and the column constants with them.
 * Headings go in before the rows, since loading them cuts the grid down to one row; fitLineRows
 * and stripeLineGrid come after, as they work on the rows then present. lineRows reads forward
 * from the current record and leaves the recordset at its end.
 */
#include "documents/linegrid.h"

#include "core/amounts.h"
#include "core/controls.h"
#include "core/italiannumbers.h"
#include "core/sqlliterals.h"
#include "core/vatrates.h"
#include "platform/ui/colors.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"

#include <QStringList>

namespace {

// Colours in the old numbering (red in the low byte).
constexpr long GridOutside = 0xCAA1B3;
constexpr long GridHeader = 0xE0C9D2;
constexpr long GridLines = 0xC0C0C0;
constexpr long RowSelected = 0x80FFFF;
constexpr long OddRows = 0xF0F0F0;
constexpr long EvenRows = 0xFFFFFF;
// Positions in the column order of loadLineGridHeadings, counted from 0 and including the
// zero-width Alias.
constexpr int DescriptionColumn = 3;
constexpr int QuantityColumn = 4;
constexpr int LineColumns = 9;

QString textOf(const ado::Field& field)
{
    const vb::Variant value = field.value();
    return value.isNull() ? QString() : value.toString();
}

// The value and "%", as value & "%" would join them (Null gives "%").
QString percentOf(const vb::Variant& value)
{
    return (value.isNull() ? QString() : value.toString()) + QLatin1Char('%');
}

// The columns of a line, looked up by name once for all the rows.
struct LineFields {
    explicit LineFields(const ado::Recordset& rs)
        : alias(rs.fields(QStringLiteral("ALIAS"))), nriga(rs.fields(QStringLiteral("NRIGA"))),
          artId(rs.fields(QStringLiteral("ART_ID"))), descrizione(rs.fields(QStringLiteral("DESCRIZIONE"))),
          quantita(rs.fields(QStringLiteral("QUANTITA"))), prezzo(rs.fields(QStringLiteral("PREZZO"))),
          sconto(rs.fields(QStringLiteral("SCONTO"))), importo(rs.fields(QStringLiteral("IMPORTO"))),
          iva(rs.fields(QStringLiteral("IVA")))
    {
    }

    // The nine cells of the current line, as the next row of rows.
    void addTo(widgets::FlexRows& rows, documents::BlankCells blanks) const
    {
        const vb::Variant discount = sconto.value();
        const vb::Variant rate = iva.value();
        const bool percentForBlanks = blanks == documents::BlankCells::Percent;
        QString discountText;
        // A blank discount becomes a bare "%" or an empty cell, as the caller's BlankCells asks.
        if (percentForBlanks || !ModGenerale::IsBlank(discount))
            discountText = percentOf(discount);
        QString rateText;
        if (ModGenerale::IsBlank(rate))
            rateText = percentForBlanks ? percentOf(rate) : QString();
        else
            rateText = core::rateText(*core::carriedRate(rate));
        rows.addRow();
        // Same order as the headings. NRIGA goes in unformatted because the line picker reads that
        // cell back as a number.
        for (const QString& text : {textOf(alias), textOf(nriga), textOf(artId), textOf(descrizione),
                                    core::quantityText(quantita.value()), core::amountText(prezzo.value()), discountText,
                                    core::amountText(importo.value()), rateText})
            rows.addCell(text);
    }

    // Kept for the whole run and read again for each row, so their values have to follow the
    // recordset as it moves.
    ado::Field alias, nriga, artId, descrizione, quantita, prezzo, sconto, importo, iva;
};

} // namespace

namespace documents {

// The three tabs put the text in the fourth column, Descrizione, and leave the Riga cell empty,
// which is how the line picker knows there is nothing to confirm.
const QString NoLinesRow = QStringLiteral("\t\t\t[Nessuna riga di dettaglio presente!]");

void styleLineGrid(widgets::FlexGrid* grid)
{
    grid->setSelectionMode(widgets::FlexSelectionMode::ByRow);
    grid->setFillStyle(widgets::FlexFillStyle::Repeat);
    grid->setFocusRect(false);
    // Read, altered and set back as a whole, so the colours not named here keep their values.
    widgets::FlexColours colours = grid->colours();
    colours.backSel = ui::toQColor(RowSelected);
    colours.foreSel = Qt::black;
    colours.backFixed = ui::toQColor(GridHeader);
    colours.grid = ui::toQColor(GridLines);
    grid->setColours(colours);
}

void emptyLineGrid(widgets::FlexGrid* grid)
{
    // A grid of 10 rows loses 8 and keeps the heading row and one below it, which clear then deals
    // with; loadLineGridHeadings later cuts the grid to the heading row.
    if (grid->rows() > 2)
        grid->removeItems(1, grid->rows() - 2);
    grid->clear();
}

void loadLineGridHeadings(widgets::FlexGrid* grid)
{
    struct Column {
        const char* title;
        int width;
    };
    // A width of 0 keeps Alias out of sight while its cell can still be read by index.
    static const Column columns[] = {{"Alias", 0},          {"Riga", 500},     {"ID articolo", 1000},
                                     {"Descrizione", 3300}, {"Quantità", 1000}, {"Prezzo", 1500},
                                     {"Sconto", 800},       {"Importo", 1500}, {"Iva", 800}};
    grid->setRows(1);
    grid->setCols(LineColumns);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int col = 0; col < LineColumns; ++col) {
        // The titles are UTF-8 bytes, which matters for the accent in "Quantità".
        grid->setTextMatrix(0, col, QString::fromUtf8(columns[col].title));
        grid->setColWidth(col, columns[col].width);
    }
}

widgets::FlexRows lineRows(ado::Recordset& rs, BlankCells blanks)
{
    widgets::FlexRows rows(LineColumns);
    // An empty set gives no rows at all; adding NoLinesRow is left to the caller.
    if (rs.eof())
        return rows;
    const LineFields line(rs);
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        line.addTo(rows, blanks);
    return rows;
}

void fitLineRows(widgets::FlexGrid* grid)
{
    grid->widenColToTexts(QuantityColumn);
    // A row already as tall as it should be is left alone: most lines have
    // a description of one line and come into the grid at the usual height.
    for (int row = 1; row < grid->rows(); ++row) {
        // Only line breaks stored in the text count, not wrapping: a description with two breaks
        // makes three lines and a row three default heights tall.
        const int lines = int(grid->textMatrix(row, DescriptionColumn).count(QLatin1Char('\n'))) + 1;
        const int height = widgets::FlexGridModel::DefaultRowHeight * lines;
        if (grid->rowHeight(row) != height)
            grid->setRowHeight(row, height);
    }
}

void setLineGridBackground(widgets::FlexGrid* grid)
{
    grid->setBackColorBkg(ui::toQColor(GridOutside));
}

void stripeLineGrid(widgets::FlexGrid* grid)
{
    ModGenerale::ColorGrid(grid, OddRows, EvenRows);
}

} // namespace documents
