#include "reports/documentlayouts.h"

#include "core/amounts.h"
#include "core/decoders.h"
#include "core/documenttotals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/vatrates.h"
#include "pdf/clsPDF.h"
#include "pdf/textlines.h"
#include "platform/vb/format.h"
#include "reports/documentheader.h"
#include "reports/printconventions.h"
#include "reports/wordwrap.h"
#include "core/italiannumbers.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace reports {

namespace {

// The room a cell keeps from the rules on either side of its column.
constexpr float kCellMargin = 0.25f;
// Rows move to the next page when they would reach this line.
constexpr float kPageBottom = 3.0f;
// The frame's bottom, on every page.
constexpr float kFrameBottom = 2.8f;

// A text wrapped to its box at the size it is drawn.
struct FittedText {
    QString text;
    float size;
};

// The transport document's notes fill the box from 1.5 cm to the pick-up
// column's rule at 12.75 cm, down to the frame's bottom: two lines at the
// box's size. A longer note is printed smaller until it fits, so that it
// crosses neither the rule nor the frame nor the page number below it; one
// of more lines than the smallest size holds (typed on many lines) is cut to
// them, with a mark.
FittedText fitNotes(clsPDF& pdf, const QString& notes, float size)
{
    constexpr float kWidth = 11.0f;
    constexpr float kFirstBaseline = 3.45f;
    constexpr float kLowestBaseline = 2.95f;   // the descenders stay above 2.8
    constexpr float kSmallest = 6.0f;
    constexpr float kCmPerPoint = 2.54f / 72.0f;
    for (float s = size;; s -= 1) {
        QString wrapped = ModStampe::SendNewRow(pdf, notes, kWidth, kFnt1, s);
        // The writer draws the lines of one text a font size apart.
        const float step = s * kCmPerPoint;
        const float lowest = kFirstBaseline - float(extraLines(wrapped)) * step;
        if (lowest >= kLowestBaseline)
            return {wrapped, s};
        if (s <= kSmallest) {
            const int most = 1 + static_cast<int>((kFirstBaseline - kLowestBaseline) / step);
            return {cutToLines(pdf, wrapped, most, kWidth, kFnt1, s), s};
        }
    }
}

// One line of a document as the layouts print it.
struct PrintLine {
    QString code;
    QString description;
    vb::Variant quantity;
    vb::Variant price;
    vb::Variant discount;
    vb::Variant amount;
    vb::Variant rate;
    QString rateType;
    QString rateDescription;
};

QString text(const vb::Variant& value)
{
    return printedText(value);
}

// The selected documents read a run at a time: their ids first, in the
// selection's order, then for each run of kDocumentsRead documents their
// rows and their lines, one query each. A print holds the ids and one run's
// rows and lines, however many documents it prints, and makes two queries
// a run instead of one for every document.
class DocumentRuns {
public:
    // The documents of ids, all of the kind whose type letter is kind, in table.
    DocumentRuns(const ado::Recordset& ids, const QString& table, const QString& kind)
        : ids_(ids.clone()), table_(table), kind_(kind)
    {
    }

    // The row of the document at position (1-based) of the selection.
    const ado::Recordset& row(long position)
    {
        if (first_ == 0 || position < first_ || position >= first_ + kDocumentsRead)
            readRun(position);
        const auto found = rowPosition_.find(idAt(position));
        if (found == rowPosition_.end())
            vb::raise(vb::ErrNo::NoCurrentRecord);   // gone since the selection was read
        rows_.setAbsolutePosition(found->second);
        return rows_;
    }

    // Its lines, handed over once.
    std::vector<PrintLine> takeLines(long position)
    {
        const auto found = lines_.find(idAt(position));
        if (found == lines_.end())
            return {};
        std::vector<PrintLine> lines = std::move(found->second);
        lines_.erase(found);
        return lines;
    }

private:
    static constexpr long kDocumentsRead = 50;

    long idAt(long position)
    {
        ids_.setAbsolutePosition(position);
        return ids_.fields(0).value().toLong();
    }

    // The columns of an outgoing document that its kind's layout prints, the
    // holder's snapshot among them (a transport document's also its
    // destination's and carrier's, and its transport details), instead of
    // its whole row of some eighty columns; an incoming document's row is
    // read whole.
    QString columns() const
    {
        if (table_ != QLatin1String("FATTURE"))
            return QStringLiteral("*");
        const auto list = [](bool transport) {
            QStringList names = {
                QStringLiteral("FATT_ID"),        QStringLiteral("TIPO"),           QStringLiteral("FATT_NUM"),
                QStringLiteral("CONTO_ID"),       QStringLiteral("ANNO"),           QStringLiteral("DATA_FATT"),
                QStringLiteral("LUOGO_EMISS"),    QStringLiteral("RIFERIMENTO"),    QStringLiteral("DESCR_PAG"),
                QStringLiteral("DESCR_CONSEGNA"), QStringLiteral("LOGO_ID"),        QStringLiteral("LOGO_TESTO"),
                QStringLiteral("PIE_DI_PAGINA1"), QStringLiteral("PIE_DI_PAGINA2"), QStringLiteral("PIE_DI_PAGINA3"),
            };
            if (transport)
                names << QStringLiteral("D_CAUSALE") << QStringLiteral("D_MEZZO") << QStringLiteral("D_ASPETTO")
                      << QStringLiteral("D_COLLI") << QStringLiteral("D_PESO") << QStringLiteral("D_PORTO")
                      << QStringLiteral("D_DATA_TRASPORTO") << QStringLiteral("D_DATA_RITIRO")
                      << QStringLiteral("D_ANNOTAZIONI");
            // The holder's snapshot; the destination's and the carrier's.
            for (const char* prefix : {"", "D_", "V_"}) {
                if (!transport && *prefix)
                    break;
                for (const char* party : {"TIPO_ANAG", "RAGIONE_SOCIALE", "COGNOME", "NOME", "UFFICIO", "INDIRIZZO",
                                          "NCIVICO", "CAP", "CITTA", "PROVINCIA", "PAESE", "PARTITA_IVA",
                                          "CODICE_FISCALE"})
                    names << QLatin1String(prefix) + QLatin1String(party);
            }
            return names.join(QStringLiteral(", "));
        };
        static const QString transportColumns = list(true);
        static const QString otherColumns = list(false);
        return kind_ == QLatin1String("B") ? transportColumns : otherColumns;
    }

    // The ? of a run: always as many as its documents, the last id repeated
    // after the end, so that each statement is prepared once.
    static QString marks()
    {
        QStringList marks;
        for (long i = 0; i < kDocumentsRead; ++i)
            marks << QStringLiteral("?");
        return marks.join(QStringLiteral(", "));
    }

    void readRun(long position)
    {
        first_ = position;
        std::vector<vb::Variant> ids;
        const long last = ids_.recordCount();
        for (long p = position; p < position + kDocumentsRead; ++p)
            ids.emplace_back(idAt(std::min(p, last)));
        static const QString run = marks();
        rows_ = core::queryBound(QStringLiteral("SELECT ") + columns() + QStringLiteral(" FROM ") + table_
                                     + QStringLiteral(" WHERE FATT_ID IN (") + run + QStringLiteral(")"),
                                 ids);
        rowPosition_.clear();
        const ado::Field id = rows_.fields(QStringLiteral("FATT_ID"));
        for (; !rows_.eof(); rows_.moveNext())
            rowPosition_[id.value().toLong()] = rows_.absolutePosition();
        lines_.clear();
        // The lines are copied out as they are read: walked once, they need
        // no snapshot of their own.
        ado::ForwardCursor rs = core::queryForward(
            {QStringLiteral("SELECT FATT_ID, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, SCONTO, IMPORTO, IVA, TIPO_IVA, "
                            "DESCR_IVA FROM DETT_FATTURE WHERE FATT_ID IN (")
                 + run + QStringLiteral(") ORDER BY FATT_ID, NRIGA"),
             ids});
        const ado::ForwardField fields[10] = {rs.fields(0), rs.fields(1), rs.fields(2), rs.fields(3), rs.fields(4),
                                              rs.fields(5), rs.fields(6), rs.fields(7), rs.fields(8), rs.fields(9)};
        for (; !rs.eof(); rs.moveNext())
            lines_[fields[0].value().toLong()].push_back({text(fields[1].value()), text(fields[2].value()),
                                                          fields[3].value(), fields[4].value(), fields[5].value(),
                                                          fields[6].value(), fields[7].value(), text(fields[8].value()),
                                                          text(fields[9].value())});
    }

    ado::Recordset ids_;
    QString table_;
    QString kind_;
    ado::Recordset rows_;
    long first_ = 0;   // the run's first position; 0 before the first run
    std::unordered_map<long, long> rowPosition_;   // a run's document id: its position in rows_
    std::unordered_map<long, std::vector<PrintLine>> lines_;
};

// A number as printed: "#,##0.00", nothing for a blank value.
QString amountText(const vb::Variant& value)
{
    return printedAmount(value);
}

vb::Currency currency(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? vb::Currency() : value.toCurrency();
}

double number(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? 0 : value.toDouble();
}

// What one print job shares between its documents.
struct Job {
    Job(clsPDF& writer, const TypeStampaDoc& opts) : pdf(writer), pages(writer), logos(writer), options(opts) {}

    clsPDF& pdf;
    PageNumbering pages;
    LogoImages logos;
    PrintedNumbers numbers;
    const TypeStampaDoc& options;
};

// The shape of a kind's line table.
struct TableShape {
    float codeMax;            // the widest code column, and the widest unwrapped code
    float codeWrap;           // the width a wider code is wrapped to
    float descriptionRoom;    // the description's width plus the code column's
    float nearBottom;         // a last row at or below it sends the closing block to a page of its own
    float closingTop;         // the top of the closing block on the last page
    std::vector<std::pair<QString, float>> headings;   // besides "Codice" and "Descrizione"
    std::vector<float> rules;                              // besides the one after the code
};

// The numbered notes of the special VAT rates of one document.
class Footnotes {
public:
    void clear() { descriptions_.clear(); }
    bool empty() const { return descriptions_.empty(); }
    // The number of the note of description, added when new.
    int numberOf(const QString& description)
    {
        const auto found = std::find(descriptions_.begin(), descriptions_.end(), description);
        if (found != descriptions_.end())
            return int(found - descriptions_.begin()) + 1;
        descriptions_.push_back(description);
        return int(descriptions_.size());
    }
    QStringList texts() const
    {
        QStringList notes;
        for (std::size_t i = 0; i < descriptions_.size(); ++i)
            notes << QLatin1Char('(') + QString::number(i + 1) + QStringLiteral(") ") + descriptions_[i];
        return notes;
    }

private:
    std::vector<QString> descriptions_;
};

// The run of pages of one document: header on every page, the line table
// with its rows moved whole to the next page when they do not fit, then the
// kind's closing block on the last page (a page of its own when the last rows
// leave no room), footer lines and "pag. n di N".
class DocumentLayout {
public:
    DocumentLayout(Job& job, const TableShape& shape) : job_(job), pdf_(job.pdf), shape_(shape) {}
    virtual ~DocumentLayout() = default;

    void print(const ado::Recordset& row, const std::vector<PrintLine>& lines)
    {
        job_.pages.startDocument();
        codeWidth_ = 0;
        footnotes_.clear();
        size_ = 10;
        float y = header(row);
        pageTop_ = y;
        headingY_ = y + kLineStep;
        closingTop_ = closingTop(lines);
        nearBottom_ = false;
        shading_.newPage();
        size_ = 9;
        measureCodes(lines);
        for (const PrintLine& line : lines)
            y = printRow(row, line, y);
        size_ = 10;
        if (!footnotes_.empty())
            y = printFootnotes(row, y);
        if (nearBottom_)
            newPage(row);
        frame(false);
        closing(row, lines);
        endPage(row);
        job_.pages.endDocument(size_);
    }

protected:
    virtual float header(const ado::Recordset& row) = 0;
    // The cells right of the description, on the row's last line y.
    virtual void cells(const PrintLine& line, float y) = 0;
    virtual void closing(const ado::Recordset& row, const std::vector<PrintLine>& lines) = 0;
    // The top of the closing block on the last page: the rows end above it.
    virtual float closingTop(const std::vector<PrintLine>&) { return shape_.closingTop; }

    // The highest a closing block may reach: the header's rule, under the
    // table's headings, on a page of its own.
    float highestClosingTop() const { return pageTop_; }

    HeaderContext headerContext() { return {pdf_, job_.pages, job_.logos, job_.numbers, job_.options}; }

    // A figure's cell in the column between two rules: it ends 0,25 cm
    // short of the right rule and, printed smaller when it is long, keeps
    // as much from the left one.
    void figureCell(float leftRule, float rightRule, float y, const QString& figure)
    {
        drawFigure(pdf_, leftRule + kCellMargin, rightRule - kCellMargin, y, figure, kFnt1, size_);
    }

    // The quantity's cell, with the decimals the quantity has.
    void quantityCell(const PrintLine& line, float leftRule, float rightRule, float y)
    {
        figureCell(leftRule, rightRule, y, core::quantityText(line.quantity));
    }

    // The invoice's VAT cell: the rate, or the number of its footnote for a
    // zero rate and a non-deductible one.
    void vatCell(const PrintLine& line, float y)
    {
        if (ModGenerale::IsBlank(line.rate))
            return;
        const QString rateText = amountText(line.rate);
        // A rate of 0,4 is a rate, with every decimal it has: only a zero
        // rate and a non-deductible one take a footnote.
        const bool zeroRate = *core::carriedRate(line.rate) == vb::Currency();
        const bool nonDeductible = line.rateType == QLatin1String("D");
        if (!nonDeductible && !zeroRate) {
            figureCell(18.5f, kBandRight, y, rateText);
            return;
        }
        const QString mark = QLatin1Char('(') + QString::number(footnotes_.numberOf(line.rateDescription)) + QLatin1Char(')');
        // With its note's mark the cell keeps only 0,1 cm from the rule, so
        // that the usual "22,00 (1)" keeps its size; a longer one shrinks.
        constexpr float kMarkedMargin = 0.1f;
        drawFigure(pdf_, 18.5f + kMarkedMargin, kBandRight - kCellMargin, y,
                   nonDeductible ? rateText + QLatin1Char(' ') + mark : mark, kFnt3, size_ - 1);
    }

    // The box at the foot of the last page, with the lines of "TOTALE".
    void totalsColumn(const core::DocumentTotals& totals, const QString& exemptLabel)
    {
        if (totals.exempt != vb::Currency())
            amountLine(4.6f, exemptLabel, totals.exempt, kFnt1);
        amountLine(4.2f, QStringLiteral("Imponibile = "), totals.taxable, kFnt1);
        amountLine(3.8f, QStringLiteral("Iva = "), totals.vat, kFnt1);
        drawLine(pdf_, 14.0f, 3.7f, 19.0f, 3.7f, kThickLine);
        drawLine(pdf_, 14.0f, 3.6f, 19.0f, 3.6f, kThickLine);
        amountLine(3.25f, QStringLiteral("Totale = "), totals.total(), kFnt2);
    }

    // A label of the totals at 14,0 cm and its amount ending at 19,0 cm,
    // smaller when it would reach the label (which ends with a blank).
    void amountLine(float y, const QString& label, vb::Currency amount, const QString& font)
    {
        drawText(pdf_, 14.0f, y, label, font, size_);
        drawFigure(pdf_, 14.0f + pdf_.Length(label, font, size_), 19.0f, y, core::amountText(amount), font, size_);
    }

    static std::vector<core::LineAmount> amounts(const std::vector<PrintLine>& lines)
    {
        std::vector<core::LineAmount> result;
        result.reserve(lines.size());
        for (const PrintLine& line : lines)
            result.push_back({line.amount, line.rate});
        return result;
    }

    Job& job_;
    clsPDF& pdf_;
    float size_ = 10;
    Footnotes footnotes_;
    bool withFootnotes_ = false;

private:
    void measureCodes(const std::vector<PrintLine>& lines)
    {
        widestCode_ = 0;
        for (const PrintLine& line : lines) {
            const float width = pdf_.Length(line.code, kFnt1, size_ - 1);
            widestCode_ = std::max(widestCode_, width);
            if (codeWidth_ < width)
                codeWidth_ = width + 0.25f;
        }
        codeWidth_ = std::clamp(codeWidth_, 1.25f, shape_.codeMax);
    }

    float printRow(const ado::Recordset& row, const PrintLine& line, float y)
    {
        y -= kLineStep;
        QString code = line.code;
        // Measured again only when some code of the document is too wide.
        if (widestCode_ > shape_.codeMax && pdf_.Length(code, kFnt1, size_ - 1) > shape_.codeMax)
            code = ModStampe::SendNewRow(pdf_, code, shape_.codeWrap, kFnt1, size_ - 1);
        const QString description =
            ModStampe::SendNewRow(pdf_, line.description, shape_.descriptionRoom - codeWidth_, kFnt1, size_);
        const QList<QStringView> codeLines = pdf::textLines(code);
        const QList<QStringView> descriptionLines = pdf::textLines(description);
        const qsizetype count = std::max(codeLines.size(), descriptionLines.size());
        // The code from the row's first line; a description of fewer lines
        // than the code ends on the row's last line, beside the numbers.
        const float bottom =
            placeRow(row, y, count,
                     {{1.25f, codeLines, kFnt1, size_ - 1, 0, &code},
                      {codeWidth_ + 1.5f, descriptionLines, kFnt1, size_, count - descriptionLines.size(), &description}},
                     true);
        cells(line, bottom);
        return bottom;
    }

    float printFootnotes(const ado::Recordset& row, float y)
    {
        y -= 2 * kLineStep;
        for (const QString& note : footnotes_.texts()) {
            y -= kLineStep;
            const QString wrapped = ModStampe::SendNewRow(pdf_, note, 8.5f - codeWidth_, kFnt3, size_ - 2);
            const QList<QStringView> lines = pdf::textLines(wrapped);
            y = placeRow(row, y, lines.size(), {{codeWidth_ + 1.5f, lines, kFnt3, size_ - 2, 0}}, false);
        }
        return y;
    }

    // The lines of one column of a row: those of one text, from the row's
    // line `first` down.
    struct RowText {
        float x;
        QList<QStringView> lines;
        QString font;
        float size;
        qsizetype first;
        const QString* whole = nullptr;   // the text these lines are of, when known
    };

    // Draws a row of count lines (0,4 cm apart) whose first baseline is y,
    // and returns the baseline of its last line. A row that does not fit
    // above the page's bottom limit moves whole to the next page; a row
    // taller than a whole page starts where it is and continues on the next
    // pages, with as many of its lines as each one holds. Nothing is drawn
    // at or below the limit.
    float placeRow(const ado::Recordset& row, float y, qsizetype count, const std::vector<RowText>& texts, bool shaded)
    {
        const float rowsTop = pageTop_ - kLineStep;
        const float extra = extraHeight(int(count - 1));
        if (!fitsAbove(y, extra, kPageBottom) && (fitsAbove(rowsTop, extra, kPageBottom) || !fitsAbove(y, 0, kPageBottom)))
            y = newPage(row) - kLineStep;
        for (qsizetype first = 0;;) {
            qsizetype lines = count - first;
            while (lines > 1 && !fitsAbove(y, extraHeight(int(lines - 1)), kPageBottom))
                --lines;
            const float partExtra = extraHeight(int(lines - 1));
            const float bottom = y - partExtra;
            const bool last = first + lines == count;
            if (last && bottom <= nearBottomLine())
                nearBottom_ = true;
            if (shaded && shading_.nextRowShaded())
                shadeRow(pdf_, bottom, partExtra);
            for (const RowText& text : texts) {
                // The text's lines that stand on this part of the row, drawn
                // as one text from the first of them.
                const qsizetype from = std::max(first, text.first);
                const qsizetype to = std::min(first + lines, text.first + text.lines.size());
                if (from >= to)
                    continue;
                const float at = y - extraHeight(int(from - first));
                // A text of one line, as nearly every code and description
                // is, is drawn as it stands, without a copy of its line.
                if (text.whole && text.lines.size() == 1 && text.lines.front().size() == text.whole->size()) {
                    drawText(pdf_, text.x, at, *text.whole, text.font, text.size);
                    continue;
                }
                QStringList part;
                for (qsizetype i = from; i < to; ++i)
                    part << text.lines.at(i - text.first).toString();
                drawText(pdf_, text.x, at, part.join(QStringLiteral("\r\n")), text.font, text.size);
            }
            if (last)
                return bottom;
            first += lines;
            y = newPage(row) - kLineStep;
        }
    }

    // A last row ending at or below this line leaves no room for the
    // closing block: that goes to a page of its own.
    float nearBottomLine() const { return shape_.nearBottom + (closingTop_ - shape_.closingTop); }

    // Closes the page (its table continues) and starts the next one with its
    // header; returns the header's rule.
    float newPage(const ado::Recordset& row)
    {
        frame(true);
        endPage(row);
        const float size = size_;
        size_ = 10;
        const float y = header(row);
        pageTop_ = y;
        size_ = size;
        nearBottom_ = false;
        shading_.newPage();
        return y;
    }

    void endPage(const ado::Recordset& row)
    {
        drawFooterLines(pdf_,
                        {documentField(row, QStringLiteral("PIE_DI_PAGINA1")), documentField(row, QStringLiteral("PIE_DI_PAGINA2")),
                         documentField(row, QStringLiteral("PIE_DI_PAGINA3"))},
                        size_ - 1);
        job_.pages.endPage();
    }

    // The table's frame, headings and column rules; on the last page the
    // rules stop at the closing block.
    void frame(bool continued)
    {
        drawBox(pdf_, kBandLeft, kFrameBottom, kBandWidth, headingY_ - 2.3f, kThinLine);
        drawText(pdf_, 1.25f, headingY_, QStringLiteral("Codice"), kFnt2, size_);
        drawText(pdf_, codeWidth_ + 1.5f, headingY_, QStringLiteral("Descrizione"), kFnt2, size_);
        for (const auto& [heading, x] : shape_.headings)
            drawText(pdf_, x, headingY_, heading, kFnt2, size_);
        const float bottom = continued ? kFrameBottom : closingTop_;
        drawLine(pdf_, codeWidth_ + 1.25f, headingY_ + 0.5f, codeWidth_ + 1.25f, bottom, kThinLine);
        for (float x : shape_.rules)
            drawLine(pdf_, x, headingY_ + 0.5f, x, bottom, kThinLine);
    }

    const TableShape& shape_;   // one of the kinds' constant shapes
    float codeWidth_ = 0;
    float widestCode_ = 0;   // the widest code of the document's lines, measured
    float headingY_ = 0;
    float pageTop_ = 0;      // the header's rule: the rows begin a line below it
    float closingTop_ = 0;
    bool nearBottom_ = false;
    RowShading shading_;
};

const TableShape kInvoiceTable{4.5f, 4.25f, 8.25f, 5.5f, 5.8f,
                               {{QStringLiteral("Quantità"), 10.75f},
                                {QStringLiteral("Prezzo unit."), 12.75f},
                                {QStringLiteral("Sc. %"), 15.0f},
                                {QStringLiteral("Importo"), 16.75f},
                                {QStringLiteral("Iva %"), 18.75f}},
                               {10.25f, 12.5f, 14.75f, 16.25f, 18.5f}};

// Invoices and credit notes: net prices, the VAT column with its notes, and
// the VAT breakdown with the totals.
class InvoiceLayout : public DocumentLayout {
public:
    explicit InvoiceLayout(Job& job) : DocumentLayout(job, kInvoiceTable) {}

protected:
    float header(const ado::Recordset& row) override
    {
        HeaderContext context = headerContext();
        return documentHeader(context, row, documentField(row, QStringLiteral("TIPO")));
    }

    void cells(const PrintLine& line, float y) override
    {
        quantityCell(line, 10.25f, 12.5f, y);
        figureCell(12.5f, 14.75f, y, amountText(line.price));
        figureCell(14.75f, 16.25f, y, amountText(line.discount));
        figureCell(16.25f, 18.5f, y, amountText(line.amount));
        vatCell(line, y);
    }

    float closingTop(const std::vector<PrintLine>& lines) override
    {
        return breakdownPlace(core::documentTotals(amounts(lines)).groups.size()).top;
    }

    void closing(const ado::Recordset&, const std::vector<PrintLine>& lines) override
    {
        const core::DocumentTotals totals = core::documentTotals(amounts(lines));
        const BreakdownPlace place = breakdownPlace(totals.groups.size());
        const float headings = place.top - 0.55f;
        drawBox(pdf_, kBandLeft, kFrameBottom, kBandWidth, place.top - kFrameBottom, kThickLine);
        drawText(pdf_, 3.0f, headings, QStringLiteral("Importi aggregati"), kFnt2, size_, kAlignCentre);
        drawText(pdf_, 7.0f, headings, QStringLiteral("Aliquota Iva"), kFnt2, size_, kAlignCentre);
        drawText(pdf_, 11.0f, headings, QStringLiteral("Iva"), kFnt2, size_, kAlignCentre);
        drawText(pdf_, 16.5f, headings, QStringLiteral("TOTALE"), kFnt2, size_, kAlignCentre);
        for (float x : {5.0f, 9.0f, 13.0f})
            drawLine(pdf_, x, place.top, x, kFrameBottom, kThinLine);
        float y = place.top - kFirstGroupBelowTop;
        // Each figure keeps 0,25 cm from its column's left rule.
        for (const core::VatGroup& group : totals.groups) {
            drawFigure(pdf_, kBandLeft + kCellMargin, 4.0f, y, core::amountText(group.amount), kFnt1, place.size);
            drawFigure(pdf_, 5.0f + kCellMargin, 7.5f, y, core::amountText(group.rate) + QLatin1Char('%'), kFnt1,
                       place.size);
            drawFigure(pdf_, 9.0f + kCellMargin, 12.0f, y, core::amountText(group.vat), kFnt1, place.size);
            y -= place.step;
        }
        totalsColumn(totals, QStringLiteral("Non imponibile = "));
    }

private:
    // The box's usual top, the first group's baseline below the top, and the
    // lowest baseline a group may take above the box's bottom.
    static constexpr float kBoxTop = 5.8f;
    static constexpr float kFirstGroupBelowTop = 1.2f;
    static constexpr float kLowestGroup = 3.0f;

    // Where the VAT breakdown stands: the box's top, the step between its
    // groups and their font size.
    struct BreakdownPlace {
        float top;
        float step;
        float size;
    };

    // The box holds five groups a line apart. A document with more (lines
    // written by another program can hold any number of rates) makes the box
    // taller, up to the header's rule, so that the rows end above it; past
    // that its groups close up, in a size that keeps them apart. Nothing of
    // it reaches below the box's bottom, over the page number and the footer.
    BreakdownPlace breakdownPlace(std::size_t groups) const
    {
        float top = kBoxTop;
        float step = kLineStep;
        if (groups > 1) {
            const float gaps = float(groups - 1);
            top = std::max(kBoxTop, kLowestGroup + kFirstGroupBelowTop + kLineStep * gaps);
            const float highest = std::max(kBoxTop, highestClosingTop());
            if (top > highest) {
                top = highest;
                step = (top - kFirstGroupBelowTop - kLowestGroup) / gaps;
            }
        }
        return {top, step, size_ * std::min(1.0f, step / kLineStep)};
    }
};

// Quotes and orders: the invoice's table, a box for the stamp and signature,
// and the totals on orders and on quotes that ask for them.
class QuoteLayout : public InvoiceLayout {
public:
    using InvoiceLayout::InvoiceLayout;

protected:
    // The box of the stamp and the totals keeps its height: it has no breakdown.
    float closingTop(const std::vector<PrintLine>& lines) override { return DocumentLayout::closingTop(lines); }

    void closing(const ado::Recordset& row, const std::vector<PrintLine>& lines) override
    {
        drawBox(pdf_, kBandLeft, kFrameBottom, kBandWidth, 3.0f, kThickLine);
        drawLine(pdf_, 13.0f, 5.8f, 13.0f, kFrameBottom, kThickLine);
        const bool order = documentField(row, QStringLiteral("TIPO")) == QLatin1String("O");
        if (order)
            drawText(pdf_, 4.75f, 5.25f, QStringLiteral("Timbro, data e firma"), kFnt2, size_);
        else
            drawText(pdf_, 3.75f, 5.25f, QStringLiteral("Timbro, data e firma per accettazione"), kFnt2, size_);
        if (!order && !job_.options.PrevTotale)
            return;
        drawText(pdf_, 16.5f, 5.25f, QStringLiteral("TOTALE"), kFnt2, size_, kAlignCentre);
        totalsColumn(core::documentTotals(amounts(lines)), QStringLiteral("Non imponibile ="));
    }
};

const TableShape kReceiptTable{4.25f, 4.0f, 10.0f, 5.5f, 5.8f,
                               {{QStringLiteral("Quantità"), 12.0f},
                                {QStringLiteral("Prezzo unit."), 14.25f},
                                {QStringLiteral("Sc. %"), 16.5f},
                                {QStringLiteral("Importo"), 18.25f}},
                               {11.75f, 13.75f, 16.25f, 17.75f}};

// Receipts: prices with their VAT, recomputed from each line, the lines'
// amounts with their VAT, and the grand total alone.
class ReceiptLayout : public DocumentLayout {
public:
    explicit ReceiptLayout(Job& job) : DocumentLayout(job, kReceiptTable) {}

protected:
    float header(const ado::Recordset& row) override
    {
        HeaderContext context = headerContext();
        return documentHeader(context, row, QStringLiteral("R"));
    }

    void cells(const PrintLine& line, float y) override
    {
        const double rate = number(line.rate);
        // The unit price is the line's figures for one unit: its price less
        // the discount, with the VAT, each rounded as the line editor rounds.
        const vb::Currency unit =
            core::lineFigures(currency(line.price), vb::Currency::fromLong(1), currency(line.discount), rate).total;
        // The line's amount is its one cent amount as stored with that
        // amount's VAT, never the unit price times the quantity again.
        const vb::Currency amount = currency(line.amount);
        const vb::Currency gross = amount + core::lineVat(amount, rate);
        quantityCell(line, 11.75f, 13.75f, y);
        figureCell(13.75f, 16.25f, y, core::amountText(unit));
        figureCell(16.25f, 17.75f, y, amountText(line.discount));
        figureCell(17.75f, kBandRight, y, core::amountText(gross));
    }

    void closing(const ado::Recordset&, const std::vector<PrintLine>& lines) override
    {
        drawBox(pdf_, kBandLeft, kFrameBottom, kBandWidth, 3.0f, kThickLine);
        drawLine(pdf_, 13.0f, 5.8f, 13.0f, kFrameBottom, kThinLine);
        amountLine(5.25f, QStringLiteral("Totale = "), core::documentTotals(amounts(lines)).total(), kFnt2);
    }
};

const TableShape kTransportTable{6.0f, 5.75f, 16.0f, 8.5f, 7.8f, {{QStringLiteral("Quantità"), 18.25f}}, {17.75f}};

// Transport documents: codes, descriptions and quantities, then the boxes of
// the transport's details and signatures.
class TransportLayout : public DocumentLayout {
public:
    explicit TransportLayout(Job& job) : DocumentLayout(job, kTransportTable) {}

protected:
    float header(const ado::Recordset& row) override
    {
        HeaderContext context = headerContext();
        return transportHeader(context, row);
    }

    void cells(const PrintLine& line, float y) override
    {
        quantityCell(line, 17.75f, kBandRight, y);
    }

    void closing(const ado::Recordset& row, const std::vector<PrintLine>&) override
    {
        const float s = size_;
        drawBox(pdf_, kBandLeft, kFrameBottom, kBandWidth, 5.0f, kThickLine);
        captioned(row, 1.5f, 7.25f, QStringLiteral("Beni viaggianti a mezzo: "), QStringLiteral("D_MEZZO"));
        drawText(pdf_, 13.0f, 7.25f, QStringLiteral("Inizio trasporto: "), kFnt2, s);
        drawText(pdf_, 16.0f, 7.25f, QStringLiteral("Firma del conducente:"), kFnt2, s);
        drawText(pdf_, 1.5f, 6.65f, ModStampe::SendNewRow(pdf_, carrierText(row), 11.0f, kFnt1, s - 1), kFnt1, s - 1);
        dateInColumn(row, 6.65f, QStringLiteral("D_DATA_TRASPORTO"), s - 1);
        for (float y : {6.25f, 5.85f, 5.45f})
            drawLine(pdf_, 1.5f, y, 19.5f, y, kThinLine);
        drawLine(pdf_, 1.5f, 5.05f, 19.5f, 5.05f, kThickLine);
        captioned(row, 1.5f, 4.55f, QStringLiteral("Aspetto esteriore dei beni: "), QStringLiteral("D_ASPETTO"));
        drawLine(pdf_, 9.75f, 4.25f, 9.75f, 5.05f, kThinLine);
        captioned(row, 10.0f, 4.55f, QStringLiteral("Colli: "), QStringLiteral("D_COLLI"));
        captioned(row, 13.0f, 4.55f, QStringLiteral("Peso: "), QStringLiteral("D_PESO"));
        captioned(row, 16.0f, 4.55f, QStringLiteral("Porto: "), QStringLiteral("D_PORTO"));
        drawLine(pdf_, 1.5f, 4.25f, 19.5f, 4.25f, kThickLine);
        drawText(pdf_, 1.5f, 3.85f, QStringLiteral("Annotazioni - Variazioni: "), kFnt2, s);
        const FittedText notes = fitNotes(pdf_, documentField(row, QStringLiteral("D_ANNOTAZIONI")), s);
        drawText(pdf_, 1.5f, 3.45f, notes.text, kFnt1, notes.size);
        drawText(pdf_, 13.75f, 3.85f, QStringLiteral("Ritiro: "), kFnt2, s);
        dateInColumn(row, 3.45f, QStringLiteral("D_DATA_RITIRO"), s);
        drawText(pdf_, 16.0f, 3.85f, QStringLiteral("Firma del cessionario: "), kFnt2, s);
        for (float x : {12.75f, 15.75f})
            drawLine(pdf_, x, 3.0f, x, 7.6f, kThinLine);
    }

private:
    // A date and time of the transport's column, from 13,0 cm to 0,25 cm
    // short of its right rule at 15,75 cm, smaller when it would cross it.
    void dateInColumn(const ado::Recordset& row, float y, const QString& field, float size)
    {
        const QString date = documentField(row, field);
        drawText(pdf_, 13.0f, y, date, kFnt1, sizeToFit(pdf_, date, 2.5f, kFnt1, size));
    }

    void captioned(const ado::Recordset& row, float x, float y, const QString& caption, const QString& field)
    {
        drawText(pdf_, x, y, caption, kFnt2, size_);
        const QString value = documentField(row, field);
        if (!value.isEmpty())
            drawText(pdf_, x + pdf_.Length(caption, kFnt2, size_), y, value, kFnt1, size_);
    }

    static QString carrierText(const ado::Recordset& row)
    {
        QString text = partyAddress(row, QStringLiteral("V_"), QStringLiteral(" "), false);
        const QString vat = documentField(row, QStringLiteral("V_PARTITA_IVA"));
        const QString code = documentField(row, QStringLiteral("V_CODICE_FISCALE"));
        if (!vat.isEmpty())
            text += QStringLiteral(" P.IVA ") + vat + (code.isEmpty() ? QString() : QStringLiteral(" - C.F. ") + code);
        else if (!code.isEmpty())
            text += QStringLiteral(" C.F. ") + code;
        return text;
    }
};

std::unique_ptr<DocumentLayout> layoutFor(const QString& kind, Job& job)
{
    if (kind == QLatin1String("F") || kind == QLatin1String("N"))
        return std::make_unique<InvoiceLayout>(job);
    if (kind == QLatin1String("R"))
        return std::make_unique<ReceiptLayout>(job);
    if (kind == QLatin1String("P") || kind == QLatin1String("O"))
        return std::make_unique<QuoteLayout>(job);
    if (kind == QLatin1String("B"))
        return std::make_unique<TransportLayout>(job);
    return nullptr;
}

// The file's title: the kind's name, or for one document its name, number and date.
QString fileTitle(const ado::Recordset& documents, long count, const QString& kind)
{
    if (count != 1)
        return ModDocumenti::DecodeTipoDoc(kind);
    return ModDocumenti::DecodeTipoDoc(documentField(documents, QStringLiteral("TIPO"))) + QStringLiteral(" n° ")
        + documentField(documents, QStringLiteral("FATT_NUM")) + QStringLiteral(" del ")
        + vb::Format(documents.fields(QStringLiteral("DATA_FATT")).value(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString printDocuments(const DocumentSelection& selection, const TypeStampaDoc& options)
{
    return runPrintJob(QStringLiteral("ModStampaDoc_Documento"), [&]() -> QString {
        if (selection.tipo.isEmpty() || !QStringLiteral("FNRPOB").contains(selection.tipo)) {
            ModDocumenti::MsgErrore(QStringLiteral("Che documento hai scelto?!?!"));
            return {};
        }
        const ado::Recordset ids = core::queryBound(
            core::BoundQuery{selection.idSql.isEmpty() ? selection.sql : selection.idSql, selection.values});
        if (ids.eof()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun documento trovato."));
            return {};
        }
        const long count = ids.recordCount();
        DocumentRuns documents(ids, options.Mov == 0 ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA"),
                               selection.tipo);
        PrintFile file(fileTitle(documents.row(1), count, selection.tipo));
        Job job(file.pdf(), options);
        for (long position = 1; position <= count; ++position) {
            const ado::Recordset& row = documents.row(position);
            // Each document by the layout of its own kind.
            const std::unique_ptr<DocumentLayout> layout = layoutFor(documentField(row, QStringLiteral("TIPO")), job);
            if (layout)
                layout->print(row, documents.takeLines(position));
        }
        return file.finish();
    });
}

} // namespace reports
