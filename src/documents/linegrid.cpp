#include "documents/linegrid.h"

#include "core/controls.h"
#include "core/sqlliterals.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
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
constexpr int DescriptionColumn = 3;

QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return value.isNull() ? QString() : value.toString();
}

QString percentOf(const vb::Variant& value)
{
    return vb::concat(value, vb::Variant(QStringLiteral("%"))).toString();
}

} // namespace

namespace documents {

const QString NoLinesRow = QStringLiteral("\t\t\t[Nessuna riga di dettaglio presente!]");

void styleLineGrid(widgets::FlexGrid* grid)
{
    grid->setSelectionMode(widgets::FlexSelectionMode::ByRow);
    grid->setFillStyle(widgets::FlexFillStyle::Repeat);
    grid->setFocusRect(false);
    widgets::FlexColours colours = grid->colours();
    colours.backSel = ui::toQColor(RowSelected);
    colours.foreSel = Qt::black;
    colours.backFixed = ui::toQColor(GridHeader);
    colours.grid = ui::toQColor(GridLines);
    grid->setColours(colours);
}

void emptyLineGrid(widgets::FlexGrid* grid)
{
    for (int row = grid->rows() - 2; row >= 1; --row)
        grid->removeItem(row);
    grid->clear();
}

void loadLineGridHeadings(widgets::FlexGrid* grid)
{
    struct Column {
        const char* title;
        int width;
    };
    static const Column columns[] = {{"Alias", 0},          {"Riga", 500},     {"ID articolo", 1000},
                                     {"Descrizione", 3300}, {"Quantità", 1000}, {"Prezzo", 1500},
                                     {"Sconto", 800},       {"Importo", 1500}, {"Iva", 800}};
    grid->setRows(1);
    grid->setCols(9);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int col = 0; col < 9; ++col) {
        grid->setTextMatrix(0, col, QString::fromUtf8(columns[col].title));
        grid->setColWidth(col, columns[col].width);
    }
}

QString lineRowText(const ado::Recordset& rs, BlankCells blanks)
{
    const vb::Variant sconto = rs.fields(QStringLiteral("SCONTO")).value();
    const vb::Variant iva = rs.fields(QStringLiteral("IVA")).value();
    const bool percentForBlanks = blanks == BlankCells::Percent;
    QString scontoText;
    if (percentForBlanks || !ModGenerale::IsBlank(sconto))
        scontoText = percentOf(sconto);
    QString ivaText;
    if (ModGenerale::IsBlank(iva))
        ivaText = percentForBlanks ? percentOf(iva) : QString();
    else
        ivaText = iva.toDouble() <= 0 || iva.toDouble() > 100 ? QStringLiteral("0%") : percentOf(iva);
    const QString amount = QStringLiteral("#,##0.00");
    const QStringList cells{
        textOf(rs, "ALIAS"),
        textOf(rs, "NRIGA"),
        textOf(rs, "ART_ID"),
        textOf(rs, "DESCRIZIONE"),
        textOf(rs, "QUANTITA"),
        vb::Format(rs.fields(QStringLiteral("PREZZO")).value(), amount),
        scontoText,
        vb::Format(rs.fields(QStringLiteral("IMPORTO")).value(), amount),
        ivaText,
    };
    return cells.join(QLatin1Char('\t'));
}

void fitLineRowHeights(widgets::FlexGrid* grid)
{
    for (int row = 1; row < grid->rows(); ++row) {
        grid->setRowHeight(row, -1);
        const int lines = int(grid->textMatrix(row, DescriptionColumn).count(QLatin1Char('\n'))) + 1;
        grid->setRowHeight(row, grid->rowHeight(row) * lines);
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
