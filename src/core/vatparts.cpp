/*
 * Splits the VAT of a document's lines into parts and classes whose cents still add up to the
 * document's totals. vatParts does the arithmetic: it adds the lines per code and part, takes each
 * code's group from documentTotals and lets one part absorb the rounding difference. vatClasses
 * sums the lines by class letter and needs vatParts only for the non-deductible VAT. vatClassesOf
 * gathers a query's rows per document and hands each set to vatClasses.
 */
#include "core/vatparts.h"

#include "core/amounts.h"
#include "core/documenttotals.h"
#include "core/sqlliterals.h"

#include <map>

namespace core {

namespace {

vb::Currency amountOf(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? vb::Currency() : value.toCurrency();
}

// The lines of one part of a code, added exactly.
struct PartSum {
    QString name;
    bool nonDeductible = false;
    vb::Currency sum;
};

// The part that takes the rest of its group: the first deductible one, or
// the first of all when every part is non-deductible.
std::size_t restTaker(const std::vector<PartSum>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].nonDeductible)
            return i;
    // Every part is non-deductible here. vatParts uses the index unchecked: its list is never
    // empty, because a code is entered only together with a part.
    return 0;
}

bool isKind(const QString& kind, const char* letter)
{
    return kind.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<VatPart> vatParts(const std::vector<PartLine>& lines)
{
    std::vector<LineAmount> amounts;
    amounts.reserve(lines.size());
    // Each code's parts by their names folded, in order of the names.
    std::map<double, std::map<QString, PartSum>> byCode;
    for (const PartLine& line : lines) {
        amounts.push_back(LineAmount{line.amount, line.rate});
        if (ModGenerale::IsBlank(line.rate))
            continue;
        // Folding makes "Merce" and "merce" one part, which shows the spelling met first.
        PartSum& part = byCode[line.rate.toDouble()][line.part.toCaseFolded()];
        if (part.name.isNull())
            part.name = line.part.isNull() ? QStringLiteral("") : line.part;
        part.nonDeductible = part.nonDeductible || line.nonDeductible;
        // Added unrounded: two lines of 0.004 make 0.008 and so 0.01, where rounding each line
        // would lose both.
        part.sum = part.sum + amountOf(line.amount);
    }
    // The groups of the document's totals; a code whose lines open none
    // (zero-rate lines of no amount) has its parts all of 0.
    std::map<double, VatGroup> groups;
    for (const VatGroup& group : documentTotals(amounts).groups)
        groups[group.code] = group;
    std::vector<VatPart> parts;
    for (const auto& [code, named] : byCode) {
        const auto found = groups.find(code);
        const VatGroup group = found != groups.end() ? found->second : VatGroup{isZeroRate(code) ? 0 : code, {}, {}, code};
        std::vector<PartSum> sums;
        for (const auto& [folded, sum] : named)
            sums.push_back(sum);
        const std::size_t rest = restTaker(sums);
        const std::size_t first = parts.size();
        vb::Currency amount = group.amount;
        vb::Currency vat = group.vat;
        // For a group of 20.04 with VAT 4.41 at 22, split into two deductible parts of 10.02, the
        // second gets VAT 2.20 (2.2044 rounded) and the first, as rest taker, is left 2.21.
        for (std::size_t i = 0; i < sums.size(); ++i) {
            VatPart part{code, group.rate, sums[i].name, sums[i].nonDeductible, {}, {}};
            if (i != rest) {
                part.amount = roundToCents(sums[i].sum);
                part.vat = isZeroRate(code) ? vb::Currency() : vatToCents(sums[i].sum, code);
                amount = amount - part.amount;
                vat = vat - part.vat;
            }
            parts.push_back(part);
        }
        // Set after the loop, once every other part is subtracted; first is where this code's
        // parts begin in the whole list.
        parts[first + rest].amount = amount;
        parts[first + rest].vat = vat;
    }
    return parts;
}

VatClasses vatClasses(const std::vector<ClassLine>& lines)
{
    vb::Currency nonTaxable, exempt, other, nonDeductible;
    std::vector<PartLine> parts;
    parts.reserve(lines.size());
    for (const ClassLine& line : lines) {
        const vb::Currency amount = amountOf(line.amount);
        const bool notDeducted = isKind(line.kind, "D");
        if (isKind(line.kind, "N"))
            nonTaxable = nonTaxable + amount;
        else if (isKind(line.kind, "E"))
            exempt = exempt + amount;
        else if (notDeducted)
            nonDeductible = nonDeductible + amount;
        else if (!isKind(line.kind, "I"))
            other = other + amount;
        // Lines of every class go in, so that each code's group is the document's whole one. A
        // code then has at most two parts, "D" and the unnamed one that takes the rest.
        parts.push_back(PartLine{line.amount, line.rate, notDeducted ? QStringLiteral("D") : QString(), notDeducted});
    }
    VatClasses classes{roundToCents(nonTaxable), roundToCents(exempt), roundToCents(other), roundToCents(nonDeductible), {}};
    for (const VatPart& part : vatParts(parts))
        if (part.nonDeductible)
            classes.ivaNonDetr = classes.ivaNonDetr + part.vat;
    return classes;
}

QHash<long, VatClasses> vatClassesOf(const BoundQuery& lines)
{
    std::map<long, std::vector<ClassLine>> byDocument;
    ado::ForwardCursor rs = queryForward(lines);
    for (; !rs.eof(); rs.moveNext()) {
        const vb::Variant kind = rs.fields(3).value();
        // Columns are read by position; the map gathers a document's lines whatever the order of
        // the rows. A blank class matches no letter and counts as other.
        byDocument[rs.fields(0).value().toLong()].push_back(
            ClassLine{rs.fields(1).value(), rs.fields(2).value(), ModGenerale::IsBlank(kind) ? QString() : kind.toString()});
    }
    QHash<long, VatClasses> classes;
    classes.reserve(qsizetype(byDocument.size()));
    for (const auto& [id, documentLines] : byDocument)
        classes.insert(id, vatClasses(documentLines));
    return classes;
}

} // namespace core
