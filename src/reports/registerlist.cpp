#include "reports/documentselection.h"
#include "reports/printconventions.h"
#include "reports/registerlistlayout.h"
#include "reports/unprintedtexts.h"
#include "reports/wordwrap.h"

#include "core/amounts.h"
#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/vatparts.h"
#include "pdf/clsPDF.h"
#include "platform/vb/currency.h"
#include "platform/vb/format.h"
#include "core/italiannumbers.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// The document register: one table of the selected documents on A4
// landscape pages, a row of two lines per document (its number and date,
// then its holder) with its amounts by VAT class, and the totals at the end.
// Every page repeats the title, the print date, the criteria and the grid.

namespace ModStampaDoc {

namespace {

using reports::registerlist::Cell;
using reports::registerlist::kBaseSize;
using reports::registerlist::kBottomLimit;
using reports::registerlist::kLineStep;

// The eight amount columns: their right edges and headings.
constexpr int AmountColumns = 8;
constexpr float AmountRight[AmountColumns] = {11.25f, 13.75f, 16.25f, 18.75f, 21.25f, 23.75f, 26.25f, 28.75f};
constexpr float AmountWidth = 2.0f;
constexpr float DocumentLeft = 1.25f;
constexpr float DocumentWidth = 7.25f;
constexpr float TableLeft = 1.0f;
constexpr float TableRight = 29.0f;

struct Heading {
    const char* text;
    float x;
};
constexpr Heading Headings[] = {{"Documento", 1.25f},  {"Importo", 9.25f}, {"Imponibile", 11.75f},
                                {"Imposta", 14.25f},   {"Non imp.", 16.75f}, {"Esente", 19.25f},
                                {"Altro", 21.75f},     {"Imponibile", 24.25f}, {"Iva", 26.75f}};
constexpr float ColumnLines[] = {9.0f, 11.5f, 14.0f, 16.5f, 19.0f, 21.5f, 24.0f};

using Amounts = std::array<vb::Currency, AmountColumns>;

struct RegisterRow {
    QString documento;   // two lines: number and date, then the holder
    Amounts amounts;
};

QString textOf(const ado::ForwardCursor& rs, const char* field)
{
    const vb::Variant value = rs.fields(QLatin1String(field)).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// An amount as it is printed: rounded once to the cent.
vb::Currency cents(const vb::Variant& value)
{
    return core::roundToCents(value);
}

QString amountText(vb::Currency amount)
{
    return core::amountText(amount);
}

QString printedDate(vb::Date date)
{
    return vb::Format(vb::Variant(date), QStringLiteral("dd/mm/yyyy"));
}

QString titleOf(const QString& tipo, int mov)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"F", " fatture"}, {"R", " ricevute fiscali"}, {"N", " note di credito"},
        {"B", " documenti di trasporto"}, {"P", " preventivi"}, {"O", " ordini"}};
    QString title = QStringLiteral("Elenco");
    for (const auto& [letter, kind] : kinds)
        if (tipo == QLatin1String(letter))
            title += QLatin1String(kind);
    return title + (mov != 0 ? QStringLiteral(" in entrata") : QStringLiteral(" in uscita"));
}

// The lines under "Criteri di selezione:", from the print's options.
QStringList criteriaOf(const TypeStampaDoc& opts)
{
    QStringList lines;
    if (opts.Conto_ID != kTutti)
        lines << QStringLiteral("> Conto ") + opts.Conto_ID;
    if (!opts.Fatt_Num.isEmpty())
        lines << QStringLiteral("> Numero ") + opts.Fatt_Num;
    if (!opts.Alias.isEmpty() || opts.Ana_ID > 0)
        lines << QStringLiteral("> Cliente ") + opts.Alias;
    if (const std::optional<QString> carrier = carrierCriterion(opts))
        lines << QStringLiteral("> Vettore ") + *carrier;
    const auto monthYear = [](vb::Date d) { return QStringLiteral("%1/%2").arg(vb::Month(d)).arg(vb::Year(d)); };
    switch (opts.SetData) {
    case 0:
        lines << QStringLiteral("> Anno dal %1 al %2").arg(vb::Year(opts.Dal)).arg(vb::Year(opts.Al));
        break;
    case 1:
        lines << QStringLiteral("> Periodo dal ") + monthYear(opts.Dal) + QStringLiteral(" al ") + monthYear(opts.Al);
        break;
    case 2:
        lines << QStringLiteral("> Periodo dal ") + printedDate(opts.Dal) + QStringLiteral(" al ") + printedDate(opts.Al);
        break;
    default:
        break;
    }
    return lines;
}

// The amounts by VAT class of outgoing documents, worked out from their
// lines (core::vatClasses), read in one query per batch of documents rather
// than one per document.
QHash<long, std::array<vb::Currency, 5>> classAmounts(const std::vector<long>& ids)
{
    QHash<long, std::array<vb::Currency, 5>> byDocument;
    constexpr std::size_t Batch = 500;
    for (std::size_t start = 0; start < ids.size(); start += Batch) {
        const std::size_t end = std::min(ids.size(), start + Batch);
        std::vector<vb::Variant> values;
        QStringList marks;
        for (std::size_t i = start; i < end; ++i) {
            values.emplace_back(ids[i]);
            marks << QStringLiteral("?");
        }
        const QHash<long, core::VatClasses> classes = core::vatClassesOf(
            {QStringLiteral("SELECT FATT_ID, IMPORTO, IVA, TIPO_IVA FROM DETT_FATTURE WHERE FATT_ID IN (")
                 + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             values});
        for (auto found = classes.constBegin(); found != classes.constEnd(); ++found) {
            const core::VatClasses& c = found.value();
            byDocument.insert(found.key(), {c.nonImponibile, c.esente, c.altro, c.imponibileNonDetr, c.ivaNonDetr});
        }
    }
    return byDocument;
}

// The selected documents as the register prints them.
std::vector<RegisterRow> readRows(const DocumentSelection& selection, bool incoming)
{
    ado::ForwardCursor rs = core::queryForward({selection.sql, selection.values});
    std::vector<RegisterRow> rows;
    std::vector<long> ids;
    for (; !rs.eof(); rs.moveNext()) {
        RegisterRow row;
        const vb::Variant date = rs.fields(QStringLiteral("DATA_FATT")).value();
        const bool person = !ModGenerale::IsBlank(rs.fields(QStringLiteral("TIPO_ANAG")).value())
                            && rs.fields(QStringLiteral("TIPO_ANAG")).value().toLong() == 0;
        row.documento = QStringLiteral("Conto: ") + textOf(rs, "CONTO_ID") + QStringLiteral(" Numero: ")
                        + textOf(rs, "FATT_NUM") + QStringLiteral(" Data: ")
                        + (ModGenerale::IsBlank(date) ? QString() : printedDate(date.toDate())) + QStringLiteral("\r\n(")
                        + textOf(rs, "ALIAS") + QStringLiteral(") ")
                        + (person ? textOf(rs, "COGNOME") + QLatin1Char(' ') + textOf(rs, "NOME")
                                  : textOf(rs, "RAGIONE_SOCIALE"));
        row.amounts[0] = cents(rs.fields(QStringLiteral("TOT_FATT")).value());
        row.amounts[1] = cents(rs.fields(QStringLiteral("IMPONIBILE_IVA")).value());
        row.amounts[2] = cents(rs.fields(QStringLiteral("IMP_IVA")).value());
        if (incoming) {
            const char* const fields[] = {"NON_IMPONIBILE", "ESENTE", "ALTRO_NON_IMP", "IMP_NON_DETR", "IVA_NON_DETR"};
            for (int i = 0; i < 5; ++i)
                row.amounts[static_cast<std::size_t>(3 + i)] = cents(rs.fields(QLatin1String(fields[i])).value());
        } else {
            ids.push_back(rs.fields(QStringLiteral("FATT_ID")).value().toLong());
        }
        rows.push_back(row);
    }
    if (!incoming) {
        const auto byDocument = classAmounts(ids);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto found = byDocument.constFind(ids[i]);
            if (found != byDocument.constEnd())
                for (int c = 0; c < 5; ++c)
                    rows[i].amounts[static_cast<std::size_t>(3 + c)] = found->at(static_cast<std::size_t>(c));
        }
    }
    return rows;
}

// The pages of one register on its writer.
class RegisterPages {
public:
    RegisterPages(clsPDF& pdf, QStringList criteria) : pdf_(pdf), criteria_(std::move(criteria)) {}

    void write(const std::vector<RegisterRow>& rows)
    {
        beginPage();
        Amounts totals{};
        float y = firstRowY_ + kLineStep;
        for (const RegisterRow& row : rows) {
            std::vector<Cell> cells{documentCell(row.documento)};
            for (int c = 0; c < AmountColumns; ++c)
                cells.push_back(amountCell(row.amounts[static_cast<std::size_t>(c)], QStringLiteral("FntNormal")));
            // A row moves whole to the next page when its last line would
            // leave no line step above the bottom limit.
            const float first = y - kLineStep;
            if (first - heightBelowFirst(cells) - kLineStep < kBottomLimit) {
                nextPage();
                y = firstRowY_ + kLineStep;
            }
            y -= kLineStep;
            const float bottom = drawRow(cells, y);
            for (int c = 0; c < AmountColumns; ++c)
                totals[static_cast<std::size_t>(c)] = totals[static_cast<std::size_t>(c)] + row.amounts[static_cast<std::size_t>(c)];
            line(bottom - 0.15f);
            y = bottom;
        }
        pdf_.SetLineWidth(0.05f);
        line(y - 0.15f);
        pdf_.SetLineWidth(0.02f);

        std::vector<Cell> cells{Cell{QStringLiteral("TOTALI"), 8.75f, AmountWidth, QStringLiteral("FntBold"), 1}};
        for (const vb::Currency& total : totals)
            cells.push_back(amountCell(total, QStringLiteral("FntBold")));
        y -= 0.7f;
        if (y - heightBelowFirst(cells) < kBottomLimit) {
            nextPage();
            y = firstRowY_;
        }
        drawRow(cells, y);
        endPage();
    }

    int pages() const { return pageCount_; }

private:
    Cell documentCell(const QString& text) const
    {
        return Cell{text, DocumentLeft, DocumentWidth, QStringLiteral("FntNormal"), 0};
    }

    Cell amountCell(vb::Currency amount, const QString& font) const
    {
        return Cell{amountText(amount), 0.0f, AmountWidth, font, 1};
    }

    // The cells of a row laid out: amount cells take their columns in order
    // after the first cell. Every cell wraps as the list's cells do: an
    // amount too wide for its cell goes on after its comma on the line below.
    std::vector<QStringList> linesOf(const std::vector<Cell>& cells)
    {
        std::vector<QStringList> lines;
        for (const Cell& cell : cells)
            lines.push_back(reports::registerlist::cellLines(pdf_, cell.text, cell.width, cell.font, kBaseSize));
        // A row is never taller than a page holds (with a line to spare):
        // a longer first cell is cut, with a mark, leaving room for the
        // lines of its amounts.
        qsizetype amountLines = 1;
        for (std::size_t i = 1; i < lines.size(); ++i)
            amountLines = std::max(amountLines, lines[i].size());
        const int most = std::max(
            1, static_cast<int>((firstRowY_ - kBottomLimit - kLineStep) / kLineStep) - static_cast<int>(amountLines - 1));
        lines.front() = reports::cutLines(pdf_, lines.front(), most, cells.front().width, cells.front().font, kBaseSize);
        return lines;
    }

    // How far the row's lowest line lies below its first: the amounts begin
    // on the first cell's last line, each going down as far as it wraps.
    float heightBelowFirst(const std::vector<Cell>& cells)
    {
        const std::vector<QStringList> lines = linesOf(cells);
        qsizetype amountLines = 1;
        for (std::size_t i = 1; i < lines.size(); ++i)
            amountLines = std::max(amountLines, lines[i].size());
        return kLineStep * static_cast<float>(lines.front().size() - 1 + amountLines - 1);
    }

    // Draws the first cell from baseline y and the amounts from its last
    // line down, each right-aligned in its column; answers the lowest
    // baseline used.
    float drawRow(const std::vector<Cell>& cells, float y)
    {
        const std::vector<QStringList> lines = linesOf(cells);
        const float amountsY = drawLines(lines.front(), cells.front().x, y, cells.front().font, kBaseSize,
                                         cells.front().align);
        float lowest = amountsY;
        for (std::size_t i = 1; i < cells.size(); ++i)
            lowest = std::min(lowest, drawLines(lines[i], AmountRight[i - 1], amountsY, cells[i].font, kBaseSize, 1));
        return lowest;
    }

    float drawLines(const QStringList& lines, float x, float y, const QString& font, float size, int align)
    {
        float at = y;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            at = y - kLineStep * static_cast<float>(i);
            float anchor = x;
            QString text = lines[i];
            pdf_.DrawText(anchor, at, text, font, size, align, 0);
        }
        return at;
    }

    void line(float y)
    {
        pdf_.MoveTo(TableRight, y);
        pdf_.LineTo(TableLeft, y, 1);
    }

    void beginPage()
    {
        pdf_.BeginPage();
        ++pageCount_;
        drawHeading();
        drawGrid();
    }

    void endPage()
    {
        float x = 27.8f;
        QString text = QStringLiteral("Pag. %1").arg(pageCount_);
        pdf_.DrawText(x, 0.5f, text, QStringLiteral("FntNormal"), kBaseSize - 2, 1, 0);
        pdf_.DrawObject(QStringLiteral("TotPagine"));
        pdf_.EndPage();
    }

    void nextPage()
    {
        endPage();
        beginPage();
    }

    void drawHeading()
    {
        constexpr float Width = 20.0f;
        float y = 20.15f;
        drawLines(reports::registerlist::cellLines(pdf_, pdf_.Title(), Width, QStringLiteral("FntBold"), kBaseSize + 10),
                  14.25f, y, QStringLiteral("FntBold"), kBaseSize + 10, 2);
        y -= 0.5f;
        drawLines(QStringList{QStringLiteral("Stampa del ") + printedDate(vb::Today())}, 14.25f, y, QStringLiteral("FntItalic"),
                  kBaseSize + 2, 2);
        y -= 1.0f;
        drawLines(QStringList{QStringLiteral("Criteri di selezione:")}, TableLeft, y, QStringLiteral("FntBold"), kBaseSize, 0);
        y -= 0.5f;
        QStringList lines;
        for (const QString& criterion : criteria_)
            lines << reports::registerlist::cellLines(pdf_, criterion, Width, QStringLiteral("FntNormal"), kBaseSize);
        if (!lines.isEmpty())
            y = drawLines(lines, TableLeft, y, QStringLiteral("FntNormal"), kBaseSize, 0);
        headingEnd_ = y;
        firstRowY_ = y - 2.2f;
    }

    void drawGrid()
    {
        const float y0 = headingEnd_;
        // The frame in the page's first line width, before any is set.
        pdf_.Rectangle(TableLeft, 1.0f, TableRight - TableLeft, y0 - 1.25f, 1);
        pdf_.SetLineWidth(0.02f);
        drawLines(QStringList{QStringLiteral("Importi con iva non detraib.")}, 24.5f, y0 - 0.75f, QStringLiteral("FntNormal"),
                  kBaseSize, 0);
        pdf_.MoveTo(TableRight, y0 - 0.95f);
        pdf_.LineTo(24.0f, y0 - 0.95f, 1);
        for (const Heading& heading : Headings) {
            const QString text = QLatin1String(heading.text);
            const float width = heading.x == DocumentLeft ? DocumentWidth : 1.75f;
            drawLines(reports::registerlist::cellLines(pdf_, text, width, QStringLiteral("FntNormal"), kBaseSize),
                      heading.x, y0 - 1.45f, QStringLiteral("FntNormal"), kBaseSize, 0);
        }
        pdf_.SetLineWidth(0.05f);
        line(y0 - 1.75f);
        pdf_.SetLineWidth(0.02f);
        for (float x : ColumnLines) {
            pdf_.MoveTo(x, y0 - 0.25f);
            pdf_.LineTo(x, 1.0f, 1);
        }
        pdf_.MoveTo(26.5f, y0 - 0.95f);
        pdf_.LineTo(26.5f, 1.0f, 1);
    }

    clsPDF& pdf_;
    QStringList criteria_;
    int pageCount_ = 0;
    float headingEnd_ = 0;
    float firstRowY_ = 0;
};

} // namespace

QString Lista(const DocumentSelection& selection, const TypeStampaDoc& opts)
{
    QString path;
    bool failed = false;
    const bool ran = core::guarded(QStringLiteral("ModStampaDoc_Lista"), [&] {
        const bool incoming = opts.Mov != 0;
        const std::vector<RegisterRow> rows = readRows(selection, incoming);
        if (rows.empty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun documento trovato."), QStringLiteral("Alert"));
            return;
        }
        // Any failure of the writer spoils the file, which is then deleted.
        PdfServices services = PdfServices::standard();
        services.reportError = [&failed, report = services.reportError](const vb::Error& error,
                                                                         const QString& routine) {
            failed = true;
            report(error, routine);
        };
        auto pdf = std::make_unique<clsPDF>(services);
        pdf->Title(titleOf(selection.tipo, opts.Mov));
        pdf->ScaleMode(3);
        pdf->PaperSize(1);
        pdf->Margin(0);
        pdf->Orientation(0);
        QString name;
        path = pdf->InitPDFFile(name);
        if (path.isEmpty()) {
            failed = true;
            return;
        }
        pdf->LoadFont(QStringLiteral("FntNormal"), QStringLiteral("Arial"), 0);
        pdf->LoadFont(QStringLiteral("FntBold"), QStringLiteral("Arial"), 1);
        pdf->LoadFont(QStringLiteral("FntItalic"), QStringLiteral("Arial"), 2);
        pdf->LoadFont(QStringLiteral("FntBoldItalic"), QStringLiteral("Arial"), 3);
        RegisterPages pages(*pdf, criteriaOf(opts));
        pages.write(rows);
        // Every page draws this object: its own number is followed by the count.
        pdf->StartObject(QStringLiteral("TotPagine"), 7);
        float x = 29.0f;
        QString total = QStringLiteral(" di %1").arg(pages.pages());
        pdf->DrawText(x, 0.5f, total, QStringLiteral("FntNormal"), kBaseSize - 2, 1, 0);
        pdf->EndObject();
        pdf->ClosePDFFile();
        if (!failed)
            reports::UnprintedTexts::collect(*pdf);
    });
    if ((!ran || failed) && !path.isEmpty()) {
        QFile::remove(path);
        path.clear();
    }
    return path;
}

} // namespace ModStampaDoc
