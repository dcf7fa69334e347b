#include "reports/printjobs.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/sqlliterals.h"
#include "platform/vb/format.h"
#include "reports/archiveselection.h"
#include "reports/partytexts.h"
#include "reports/reportskeleton.h"
#include "core/italiannumbers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ModStampaArc {

namespace {

using reports::ReportSkeleton;

// What a column's cells print: the field's text, an amount as "#,##0.00",
// a quantity with its own decimals (core::quantityText). A figure is printed
// smaller when it would come closer than 0,25 cm to the column's left rule.
enum class Figure { None, Amount, Quantity };

// A column of an archive list: where its heading and cells stand, how the
// cells align (0 left, 1 ending at x, 2 centred), the field, the width it
// wraps at (0: not wrapped) and the figure it prints.
struct Column {
    const char* heading;
    float headingX;
    float cellX;
    int align;
    const char* field;
    float wrapWidth = 0.0f;
    Figure figure = Figure::None;
};

// The rows of an archive list: a blank field prints as an empty cell, the
// wrapped cells set the row's height, alternate rows of a page are shaded.
class ArchiveList : public ReportSkeleton {
protected:
    ArchiveList(const QString& title, std::vector<float> separators, std::vector<Column> columns, ado::ForwardCursor& rs)
        : ReportSkeleton(Page{title, false, 2.0f, 1.0f, 20.0f, 1.8f, 0.6f, std::move(separators)}),
          rs_(rs), columns_(std::move(columns))
    {
    }

    void rows() override
    {
        for (; !rs_.eof(); nextRow()) {
            std::vector<QString> cells;
            int breaks = 0;
            for (const Column& column : columns_) {
                QString cell = cellText(column);
                if (column.wrapWidth > 0.0f) {
                    cell = wrap(cell, column.wrapWidth, Regular, RowSize);
                    breaks = std::max(breaks, lineBreaks(cell));
                }
                cells.push_back(cell);
            }
            const float extra = LineStep * static_cast<float>(breaks);
            placeRow(extra);
            if (rowOnPage % 2 == 0)
                shade(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const Column& column = columns_[i];
                if (column.figure != Figure::None)
                    columnFigure(column.cellX, y, cells[i], Regular, RowSize);
                else
                    text(column.cellX, y, cells[i], Regular, RowSize, column.align);
            }
            rowDrawn(rs_);
            y -= extra;
        }
    }

    // A criteria line at x, and the cursor on the next line.
    void line(float& lineY, float x, const QString& words)
    {
        text(x, lineY, words, Regular, HeadingSize);
        lineY -= LineStep;
    }

    static QString amount(double value) { return core::amountText(value); }
    static QString amount(vb::Currency value) { return core::amountText(value); }

    // "> label: da A a B" for two bounds, "> label: A" for one, each bound
    // written as shown writes it (an amount unless told otherwise).
    template <typename Bound>
    void rangeLine(float& lineY, const QString& label, const std::optional<Bound>& from, const std::optional<Bound>& to,
                   QString (*shown)(Bound) = &ArchiveList::amount)
    {
        if (from && to)
            line(lineY, 1.0f, label + QStringLiteral(": da ") + shown(*from) + QStringLiteral(" a ") + shown(*to));
        else if (from || to)
            line(lineY, 1.0f, label + QStringLiteral(": ") + shown(to ? *to : *from));
    }

    // After a row is drawn, before the next record is read.
    virtual void rowDrawn(const ado::ForwardCursor&) {}

    // To the next row the list prints.
    virtual void nextRow() { rs_.moveNext(); }

    const std::vector<Column>& columns() const { return columns_; }

    // A cell's text: its field as stored, an amount to the cent.
    virtual QString cellText(const Column& column) const
    {
        const vb::Variant value = rs_.fields(QLatin1String(column.field)).value();
        if (ModGenerale::IsBlank(value))
            return {};
        switch (column.figure) {
        case Figure::Amount:
            return money(cents(value));
        case Figure::Quantity:
            return core::quantityText(value);
        case Figure::None:
            break;
        }
        return value.toString();
    }

    ado::ForwardCursor& rs_;

private:
    std::vector<Column> columns_;
};

// "Elenco articoli": the criteria on the first page, the category legend on
// every page.
class ArticleList : public ArchiveList {
public:
    ArticleList(const TypeStampaArc& opts, const ArticleFilter& filter, ado::ForwardCursor& rs)
        : ArchiveList(QStringLiteral("Elenco articoli"), {2.5f, 5.5f, 8.5f, 15.5f, 18.5f},
                      {{"Cat.", 1.65f, 1.65f, 2, "CATEGORIA"},
                       {"Codice", 3.35f, 2.75f, 0, "ART_ID", 2.75f},
                       {"Alias", 6.15f, 5.75f, 0, "ALIAS", 2.75f},
                       {"Descrizione", 9.75f, 8.75f, 0, "DESCRIZIONE", 6.5f},
                       {"Prezzo", 16.25f, 18.25f, 1, "PREZZO", 0.0f, Figure::Amount},
                       {"Iva %", 19.25f, 19.75f, 1, "IVA", 0.0f, Figure::Amount}},
                      rs),
          opts_(opts), filter_(filter)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        const QString label = QStringLiteral("> Categorie:");
        const float indented = 1.0f + width(label, Regular, HeadingSize) / 2.0f;
        bool labelled = false;
        for (const auto& [ticked, name] : {std::pair{opts_.Merce, "Merce"}, {opts_.Servizio, "Servizio"}}) {
            if (!ticked)
                continue;
            if (!labelled) {
                line(lineY, 1.0f, label);
                labelled = true;
            }
            line(lineY, indented, QString::fromUtf8(name));
        }
        if (filter_.iva)
            line(lineY, 1.0f, QStringLiteral("> Iva: ") + amount(*filter_.iva) + QLatin1Char('%'));
        rangeLine(lineY, QStringLiteral("> Prezzo"), filter_.prezzoDa, filter_.prezzoA);
    }

    void columnHeadings(float headY) override
    {
        for (const Column& column : columns())
            text(column.headingX, headY, QString::fromUtf8(column.heading), Bold, HeadingSize, 2);
        text(1.95f, headY + 0.2f, QStringLiteral("(1)"), Italic, NoteSize);
    }

    void legends() override
    {
        text(1.0f, 1.5f, QStringLiteral("(1)Categoria articolo: M = Merce; S = Servizio"), Italic, NoteSize);
    }

private:
    const TypeStampaArc& opts_;
    const ArticleFilter& filter_;
};

// "Elenco articoli con fatturato": the turnover of every article code sold,
// with the totals of its net, VAT and gross columns after the last row.
// The totals add the amounts as printed, so that each printed total is the
// sum of the figures above it.
class TurnoverList : public ArchiveList {
public:
    TurnoverList(const TurnoverFilter& filter, ado::ForwardCursor& rs)
        : ArchiveList(QStringLiteral("Elenco articoli con fatturato"), {3.0f, 7.5f, 9.5f, 12.5f, 14.0f, 17.0f},
                      {{"Codice", 1.25f, 1.25f, 0, "ART_ID", 1.5f},
                       {"Descrizione", 3.25f, 3.25f, 0, "DESCRIZIONE", 3.75f},
                       {"Qtà", 7.75f, 9.25f, 1, "QTAFATT", 0.0f, Figure::Quantity},
                       {"Netto", 9.75f, 12.25f, 1, "FATTNETTO", 0.0f, Figure::Amount},
                       {"Iva %", 12.75f, 13.75f, 1, "ALIQUOTA", 0.0f, Figure::Amount},
                       {"Imp. iva", 14.25f, 16.75f, 1, "IMPIVA", 0.0f, Figure::Amount},
                       {"Lordo", 17.25f, 19.75f, 1, "FATTLORDO", 0.0f, Figure::Amount}},
                      rs),
          filter_(filter)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        if (filter_.iva)
            line(lineY, 1.0f, QStringLiteral("> Iva: ") + amount(*filter_.iva) + QLatin1Char('%'));
        rangeLine(lineY, QStringLiteral("> Quantità fatturata"), filter_.qtaDa, filter_.qtaA, &core::quantityText);
        rangeLine(lineY, QStringLiteral("> Fatturato netto"), filter_.nettoDa, filter_.nettoA);
        rangeLine(lineY, QStringLiteral("> Fatturato lordo"), filter_.lordoDa, filter_.lordoA);
    }

    void columnHeadings(float headY) override
    {
        for (const Column& column : columns())
            text(column.headingX, headY, QString::fromUtf8(column.heading), Bold, HeadingSize);
    }

    void rows() override
    {
        ArchiveList::rows();
        // The totals row stands under the last row; it moves whole to the
        // next page when it would reach the foot.
        ensureRoom(y - LineStep - 0.1f);
        rule(3.0f, y - 0.1f, 20.0f, y - 0.1f, 0.04f);
        y -= LineStep;
        text(3.25f, y, QStringLiteral("TOTALI"), Bold, DateSize);
        columnFigure(12.25f, y, money(net_), Bold, DateSize);
        columnFigure(16.75f, y, money(vat_), Bold, DateSize);
        columnFigure(19.75f, y, money(gross_), Bold, DateSize);
    }

    // The turnover columns print the row's figures, worked out from its
    // unit price and summed quantity: the query has no such fields, their
    // names only tell the columns apart.
    QString cellText(const Column& column) const override
    {
        const QString field = QLatin1String(column.field);
        const TurnoverFigures figures = turnoverFigures(rs_);
        if (field == QLatin1String("FATTNETTO"))
            return money(figures.net);
        if (field == QLatin1String("IMPIVA"))
            return money(figures.vat);
        if (field == QLatin1String("FATTLORDO"))
            return money(figures.gross);
        return ArchiveList::cellText(column);
    }

    void rowDrawn(const ado::ForwardCursor& rs) override
    {
        const TurnoverFigures figures = turnoverFigures(rs);
        net_ = net_ + figures.net;
        vat_ = vat_ + figures.vat;
        gross_ = gross_ + figures.gross;
    }

    // The rows outside the quantity and turnover bounds are not printed.
    void nextRow() override
    {
        rs_.moveNext();
        skipUnlisted(rs_, filter_);
    }

private:
    const TurnoverFilter& filter_;
    vb::Currency net_;
    vb::Currency vat_;
    vb::Currency gross_;
};

// "Elenco descrizioni libere": every free description, no criteria.
class DescriptionList : public ArchiveList {
public:
    explicit DescriptionList(ado::ForwardCursor& rs)
        : ArchiveList(QStringLiteral("Elenco descrizioni libere"), {4.0f, 7.0f},
                      {{"Codice", 1.25f, 1.25f, 0, "ART_ID", 2.75f},
                       {"Alias", 4.25f, 4.25f, 0, "ALIAS", 2.75f},
                       {"Descrizione", 7.25f, 7.25f, 0, "DESCRIZIONE", 12.5f}},
                      rs)
    {
    }

protected:
    // The column headings stand 1.5 under the print date on every page.
    float headingsGap(bool) const override { return 0.5f; }

    void columnHeadings(float headY) override
    {
        for (const Column& column : columns())
            text(column.headingX, headY, QString::fromUtf8(column.heading), Bold, HeadingSize);
    }
};

QString ElencoArt(const TypeStampaArc& opts)
{
    const ArticleFilterReading reading = readArticleFilter(opts);
    if (!reading.refusal.isEmpty()) {
        ModDocumenti::MsgErrore(reading.refusal);
        return {};
    }
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, CreaStringaArc(0, opts, reading.filter), QStringLiteral("ModStampaArc_ElencoArt"),
                                QStringLiteral("Nessun articolo trovato.")))
        return {};
    ArticleList report(opts, reading.filter, rs);
    return report.run(QStringLiteral("ModStampaArc_ElencoArt"));
}

QString ElencoArtFatt(const TypeStampaArc& opts)
{
    const TurnoverFilterReading reading = readTurnoverFilter(opts);
    if (!reading.refusal.isEmpty()) {
        ModDocumenti::MsgErrore(reading.refusal);
        return {};
    }
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, CreaStringaArcFatt(reading.filter), QStringLiteral("ModStampaArc_ElencoArtFatt"),
                                QStringLiteral("Nessun articolo trovato."),
                                [&reading](ado::ForwardCursor& cursor) { skipUnlisted(cursor, reading.filter); }))
        return {};
    TurnoverList report(reading.filter, rs);
    return report.run(QStringLiteral("ModStampaArc_ElencoArtFatt"));
}

QString ElencoDescr(const TypeStampaArc& opts)
{
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, CreaStringaArc(2, opts, {}), QStringLiteral("ModStampaArc_ElencoDescr"),
                                QStringLiteral("Nessuna descrizione libera trovata.")))
        return {};
    DescriptionList report(rs);
    return report.run(QStringLiteral("ModStampaArc_ElencoDescr"));
}

} // namespace

QString StampaArchivi(const TypeStampaArc& opts)
{
    const TypeStampaArc copy = opts;
    switch (copy.Modalita) {
    case 0:
        return ElencoArt(copy);
    case 1:
        return ElencoArtFatt(copy);
    case 2:
        return ElencoDescr(copy);
    default:
        return {};
    }
}

} // namespace ModStampaArc
