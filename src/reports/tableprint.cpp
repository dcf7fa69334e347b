/*
 * Prints one code table as a PDF list. StampaTabelle looks the requested option up in a fixed set
 * of descriptions, opens that description's query and hands the open cursor to a TableReport. The
 * report draws headings and cells from the same column list, so heading, query field and position
 * stay together in one entry. The skeleton's run drives the drawing through the overridden
 * methods, and its result is returned to the caller.
 */
#include "reports/printjobs.h"

#include "core/errorreport.h"
#include "core/sqlliterals.h"
#include "reports/partytexts.h"
#include "reports/reportskeleton.h"

#include <algorithm>
#include <vector>

namespace ModStampaTab {

namespace {

using reports::ReportSkeleton;

// A column of a code-table list: its heading and x, the field it shows and
// the width it wraps at (0: not wrapped). A flag column shows "SI" for a
// true value and nothing otherwise.
struct Column {
    const char* heading;
    float x;
    const char* field;
    // Where set, it reaches from x to the next separator: Conto starts at 2.75 and wraps at 2.75,
    // ending on the rule at 5.5. Moving a column means changing both.
    float wrapWidth = 0.0f;
    bool flag = false;
};

// The field names in columns must be names or aliases that sql selects, because the cells are
// fetched by name.
struct TableList {
    int option;
    const char* sql;
    const char* titleWord;
    const char* emptyMessage;
    std::vector<Column> columns;
    // One x for each column after the first, 0.25 to the left of that column's own x.
    std::vector<float> separators;
};

// Shared by the five plain lists. It works for all of them because their queries rename their own
// key column to TAB_ID.
const std::vector<Column> codeAndDescription = {{"Codice", 1.25f, "TAB_ID", 2.75f},
                                                {"Descrizione", 4.25f, "DESCRIZIONE", 15.5f}};

// The seven lists. The whole table is printed; the five lists of codes and
// descriptions come in the order the database gives.
const std::vector<TableList>& tableLists()
{
    // Built once, on the first call, and kept until the program ends, so pointers to its entries
    // stay valid.
    static const std::vector<TableList> lists = {
        {6, "SELECT (IVA) AS TAB_ID, DESCRIZIONE FROM  ALIQUOTE_IVA", "Aliquote Iva", "Nessuna aliquota Iva trovata.",
         codeAndDescription, {4.0f}},
        {7, "SELECT ANNO, CONTO_ID, DESCRIZIONE, VISIBILE FROM  CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID", "Conti",
         "Nessun conto trovato.",
         {{"Anno", 1.25f, "ANNO"},
          {"Conto", 2.75f, "CONTO_ID", 2.75f},
          {"Descrizione", 5.75f, "DESCRIZIONE", 12.5f},
          {"Visibile", 18.5f, "VISIBILE", 0.0f, true}},
         {2.5f, 5.5f, 18.25f}},
        {8,
         "SELECT ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME,CAP, CAPOLUOGOPROVINCIA, CAPOLUOGOREGIONE,  CAPITALE, "
         "CITTASTATO FROM  COMUNE ORDER BY ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP",
         "Comuni", "Nessun comune trovato.",
         {{"Pa.", 1.25f, "ID_PAESE"},
          {"Re.", 2.25f, "ID_REGIONE"},
          {"Pr.", 3.25f, "ID_PROVINCIA"},
          {"Comune", 4.25f, "NOME", 8.75f},
          {"Cap", 13.25f, "CAP"},
          {"C.S.", 15.25f, "CITTASTATO", 0.0f, true},
          {"C.", 16.5f, "CAPITALE", 0.0f, true},
          {"C.Pr.", 17.75f, "CAPOLUOGOPROVINCIA", 0.0f, true},
          {"C.Re.", 19.0f, "CAPOLUOGOREGIONE", 0.0f, true}},
         {2.0f, 3.0f, 4.0f, 13.0f, 15.0f, 16.25f, 17.5f, 18.75f}},
        {9, "SELECT (MEZ_ID) AS TAB_ID, DESCRIZIONE FROM  MEZZI_PAGAMENTO", "Mezzi di pagamento",
         "Nessun mezzo di pagamento trovato.", codeAndDescription, {4.0f}},
        {10, "SELECT (MODPAG_ID) AS TAB_ID, DESCRIZIONE FROM  MOD_PAGAMENTO", "Modalità di pagamento",
         "Nessuna modalità di pagamento trovata.", codeAndDescription, {4.0f}},
        {11, "SELECT (PROD_ID) AS TAB_ID, DESCRIZIONE FROM  PRODOTTI", "Prodotti", "Nessun prodotto trovato.",
         codeAndDescription, {4.0f}},
        {12, "SELECT (CONSEGNA_ID) AS TAB_ID, DESCRIZIONE FROM  CONSEGNE", "Consegne", "Nessuna consegna trovata.",
         codeAndDescription, {4.0f}},
    };
    return lists;
}

// Gives the list whose option matches, or null for a value outside 6 to 12.
const TableList* listOf(int option)
{
    const auto& lists = tableLists();
    const auto found = std::find_if(lists.begin(), lists.end(), [&](const TableList& l) { return l.option == option; });
    return found == lists.end() ? nullptr : &*found;
}

// One code table, a row per record with its wrapped cells, alternate rows
// shaded, no criteria and no totals.
class TableReport : public ReportSkeleton {
public:
    // Both the list and the cursor are held by reference and must outlive the report. The cursor
    // has to be open already, as rows() starts at its current record.
    TableReport(const TableList& list, ado::ForwardCursor& rs)
        : ReportSkeleton(Page{QStringLiteral("Elenco ") + QString::fromUtf8(list.titleWord), false, 2.0f, 1.0f, 20.0f,
                              1.8f, 0.6f, list.separators}),
          list_(list), rs_(rs)
    {
    }

protected:
    // The column headings stand 1.5 under the print date: no criteria.
    float headingsGap(bool) const override { return 0.5f; }

    void columnHeadings(float headY) override
    {
        for (const Column& column : list_.columns)
            text(column.x, headY, QString::fromUtf8(column.heading), Bold, HeadingSize);
    }

    void rows() override
    {
        for (; !rs_.eof(); rs_.moveNext()) {
            std::vector<QString> cells;
            // The row is as tall as its most broken cell: cells with 1 and 2 line breaks give 2,
            // hence an extra height of two line steps.
            int breaks = 0;
            for (const Column& column : list_.columns) {
                QString cell = cellText(column);
                if (column.wrapWidth > 0.0f) {
                    cell = wrap(cell, column.wrapWidth, Regular, RowSize);
                    breaks = std::max(breaks, lineBreaks(cell));
                }
                cells.push_back(cell);
            }
            const float extra = LineStep * static_cast<float>(breaks);
            // The height must be known before this call, and y and rowOnPage are read only after
            // it, since it places the row.
            placeRow(extra);
            if (rowOnPage % 2 == 0)
                shade(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f);
            for (std::size_t i = 0; i < cells.size(); ++i)
                text(list_.columns[i].x, y, cells[i], Regular, RowSize);
            // Leaves y on the last line of the row, so the next one starts below the wrapped text.
            y -= extra;
        }
    }

private:
    // A blank field prints as an empty cell.
    QString cellText(const Column& column) const
    {
        const vb::Variant value = rs_.fields(QLatin1String(column.field)).value();
        // Blank is tested before the conversion, so an empty field counts as not set.
        if (column.flag)
            return !ModGenerale::IsBlank(value) && value.toBool() ? QStringLiteral("SI") : QString();
        return reports::fieldText(rs_, QLatin1String(column.field));
    }

    const TableList& list_;
    ado::ForwardCursor& rs_;
};

} // namespace

QString StampaTabelle(const TypeStampaTab& opts)
{
    const TypeStampaTab copy = opts;
    // The pointer refers to the static table, so the report can keep a reference to the entry.
    const TableList* list = listOf(copy.Modalita);
    if (!list)
        return {};
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, reports::BoundQuery{QString::fromUtf8(list->sql), {}},
                                QStringLiteral("ModStampaTab_ElencoTab"), QString::fromUtf8(list->emptyMessage)))
        return {};
    // Declared after the cursor it reads from, and therefore destroyed before it.
    TableReport report(*list, rs);
    return report.run(QStringLiteral("ModStampaTab_ElencoTab"));
}

} // namespace ModStampaTab
