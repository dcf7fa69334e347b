#include "platform/ado/sortorder.h"

#include "platform/ado/recordsetcore.h"
#include "platform/ado/rowstore.h"
#include "platform/vb/variant.h"

#include <QChar>
#include <QHash>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace ado::detail {

using vb::Variant;
using vb::VarType;

namespace {

enum class Kind : std::uint8_t { Blank, Number, Text };

// One key of every row of the view, in view order. A column holding
// something else than blanks, numbers (dates included) and texts, or a text
// with characters outside the basic plane, keeps its values and compares
// them as compareValues does.
struct KeyColumn {
    bool descending = false;
    bool generic = false;
    std::vector<Kind> kinds;
    std::vector<double> numbers;            // the number; for a text, its value when it reads as one
    std::vector<std::uint8_t> numericText;  // a text that reads as a number
    std::vector<std::uint32_t> textStart;   // a text's folded characters in folded
    std::vector<std::uint32_t> textLength;
    std::vector<char16_t> folded;
    std::vector<Variant> values;            // generic only
};

int compareNumbers(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Appends text folded character by character, as a comparison without
// regard to case folds it; false when it holds a surrogate.
bool appendFolded(std::vector<char16_t>& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.push_back(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
        } else if (QChar::isSurrogate(u)) {
            return false;
        } else {
            out.push_back(char16_t(QChar::toCaseFolded(char32_t(u))));
        }
    }
    return true;
}

KeyColumn readColumn(const std::vector<int>& view, const RowStore& rows, const SortKey& key)
{
    KeyColumn column;
    column.descending = key.descending;
    const std::size_t n = view.size();
    column.kinds.resize(n, Kind::Blank);
    column.numbers.resize(n, 0.0);
    column.textStart.resize(n, 0);
    column.textLength.resize(n, 0);
    bool hasNumber = false;
    bool hasText = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Variant value = rows.value(view[i], key.column);
        if (value.isNull() || value.isEmpty())
            continue;
        if (value.isNumericType() || value.type() == VarType::Date) {
            column.kinds[i] = Kind::Number;
            column.numbers[i] = value.doubleValue();
            hasNumber = true;
            continue;
        }
        if (value.isString()) {
            const std::size_t start = column.folded.size();
            if (start + std::size_t(value.stringValue().size()) <= UINT32_MAX
                && appendFolded(column.folded, value.stringValue())) {
                column.kinds[i] = Kind::Text;
                column.textStart[i] = std::uint32_t(start);
                column.textLength[i] = std::uint32_t(column.folded.size() - start);
                hasText = true;
                continue;
            }
        }
        column.generic = true;
        break;
    }
    if (column.generic) {
        column = {};
        column.descending = key.descending;
        column.generic = true;
        column.values.reserve(n);
        for (const int r : view)
            column.values.push_back(rows.value(r, key.column));
        return column;
    }
    if (hasNumber && hasText) {
        // A number meets a text only here: the text compares by its value
        // when it reads as one. Such columns are few, so their texts are read
        // again rather than kept from the first reading.
        column.numericText.resize(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (column.kinds[i] != Kind::Text)
                continue;
            const Variant text = rows.value(view[i], key.column);
            if (vb::IsNumeric(text)) {
                column.numericText[i] = 1;
                column.numbers[i] = text.toDouble();
            }
        }
    }
    return column;
}

int compareAt(const KeyColumn& c, std::size_t a, std::size_t b)
{
    if (c.generic)
        return compareValues(c.values[a], c.values[b]);
    const Kind ka = c.kinds[a];
    const Kind kb = c.kinds[b];
    if (ka == Kind::Blank || kb == Kind::Blank)
        return ka == kb ? 0 : (ka == Kind::Blank ? -1 : 1);
    if (ka == Kind::Number && kb == Kind::Number)
        return compareNumbers(c.numbers[a], c.numbers[b]);
    if (ka == Kind::Text && kb == Kind::Text) {
        const QStringView x(c.folded.data() + c.textStart[a], qsizetype(c.textLength[a]));
        const QStringView y(c.folded.data() + c.textStart[b], qsizetype(c.textLength[b]));
        return x.compare(y, Qt::CaseSensitive);
    }
    const std::size_t text = ka == Kind::Text ? a : b;
    if (c.numericText[text])
        return compareNumbers(c.numbers[a], c.numbers[b]);
    return ka == Kind::Number ? -1 : 1;
}

// One key of rows: where its comparison is an order (blanks, then numbers by
// value, then texts by their folded characters), each row's rank in it,
// equal values sharing one; otherwise (values of other kinds, a number
// beside a text that reads as one, a number that is not one) the column
// itself, compared value by value.
struct RankedColumn {
    bool ranked = false;
    std::vector<std::uint32_t> ranks;
    std::uint32_t distinct = 0;     // ranked: how many different values
    std::uint32_t top = 0;          // ranked: the greatest rank
    KeyColumn column;               // not ranked
};

RankedColumn rankColumn(KeyColumn column)
{
    RankedColumn result;
    const std::size_t n = column.kinds.size();
    const bool numbersMeetNumericTexts =
        std::find(column.numericText.begin(), column.numericText.end(), std::uint8_t(1)) != column.numericText.end();
    const bool notANumber = std::any_of(column.numbers.begin(), column.numbers.end(), [](double x) { return x != x; });
    if (column.generic || numbersMeetNumericTexts || notANumber) {
        result.column = std::move(column);
        return result;
    }
    result.ranked = true;
    result.ranks.assign(n, 0);   // blanks first
    std::uint32_t next = 1;
    bool blanks = false;
    std::vector<std::pair<double, std::uint32_t>> numbers;
    // Each folded text once, numbered as first met; each text row's number.
    QHash<QStringView, std::uint32_t> numbered;
    std::vector<QStringView> texts;
    std::vector<std::uint32_t> textOf(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        switch (column.kinds[i]) {
        case Kind::Blank: blanks = true; break;
        case Kind::Number: numbers.emplace_back(column.numbers[i], std::uint32_t(i)); break;
        case Kind::Text: {
            const QStringView text(column.folded.data() + column.textStart[i], qsizetype(column.textLength[i]));
            const auto found = numbered.constFind(text);
            if (found != numbered.constEnd()) {
                textOf[i] = *found;
            } else {
                textOf[i] = std::uint32_t(texts.size());
                numbered.insert(text, textOf[i]);
                texts.push_back(text);
            }
            break;
        }
        }
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t j = 0; j < numbers.size(); ++j) {
        if (j > 0 && numbers[j].first != numbers[j - 1].first)
            ++next;
        result.ranks[numbers[j].second] = next;
    }
    if (!numbers.empty())
        ++next;
    std::vector<std::uint32_t> byText(texts.size());
    std::iota(byText.begin(), byText.end(), std::uint32_t(0));
    std::sort(byText.begin(), byText.end(),
              [&](std::uint32_t x, std::uint32_t y) { return texts[x].compare(texts[y], Qt::CaseSensitive) < 0; });
    std::vector<std::uint32_t> textRank(texts.size());
    for (const std::uint32_t t : byText)
        textRank[t] = next++;
    for (std::size_t i = 0; i < n; ++i)
        if (column.kinds[i] == Kind::Text)
            result.ranks[i] = textRank[textOf[i]];
    result.top = next - 1;
    result.distinct = next - 1 + (blanks ? 1 : 0);
    return result;
}

} // namespace

// What sorts kept of every row of a store: one column's key per column
// sorted by, while the store's values stay as they were read.
struct SortCache {
    std::uint64_t changes = 0;
    std::unordered_map<int, std::shared_ptr<const RankedColumn>> columns;
};

void sortRows(std::vector<int>& view, const RowStore& rows, const std::vector<SortKey>& keys)
{
    const std::size_t n = view.size();
    if (n < 2 || keys.empty())
        return;
    // A view of most of the rows keeps its keys read for every row, so that
    // sorting the rows again (a list's heading clicked) reads nothing; a
    // view of a few reads only its own.
    const bool kept = n * 2 >= std::size_t(rows.rowCount());
    if (kept && (!rows.sortCache || rows.sortCache->changes != rows.changes())) {
        rows.sortCache = std::make_shared<SortCache>();
        rows.sortCache->changes = rows.changes();
    }
    std::vector<int> every;
    const auto read = [&](const SortKey& key) {
        if (!kept)
            return rankColumn(readColumn(view, rows, key));
        if (every.empty()) {
            every.resize(std::size_t(rows.rowCount()));
            std::iota(every.begin(), every.end(), 0);
        }
        return rankColumn(readColumn(every, rows, key));
    };
    // Where each position of the view finds its keys.
    const auto at = [&](std::size_t position) { return kept ? std::size_t(view[position]) : position; };
    const std::size_t readCount = kept ? std::size_t(rows.rowCount()) : n;

    // The keys, up to the first that tells every row apart: those after it
    // are never compared.
    std::vector<std::shared_ptr<const RankedColumn>> columns;
    for (const SortKey& key : keys) {
        std::shared_ptr<const RankedColumn> column;
        if (kept) {
            auto& slot = rows.sortCache->columns[key.column];
            if (!slot)
                slot = std::make_shared<RankedColumn>(read(key));
            column = slot;
        } else {
            column = std::make_shared<RankedColumn>(read(key));
        }
        columns.push_back(column);
        if (column->ranked && column->distinct == readCount)
            break;
    }
    const std::size_t width = columns.size();
    // A row's rank in key k, a descending key's turned over.
    const auto rankOf = [&](std::size_t k, std::size_t position) {
        const RankedColumn& column = *columns[k];
        const std::uint32_t rank = column.ranks[at(position)];
        return keys[k].descending ? column.top - rank : rank;
    };

    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    if (std::all_of(columns.begin(), columns.end(), [](const auto& c) { return c->ranked; })) {
        // Ranks are small whole numbers: the rows are put in order key by
        // key from the last, each pass keeping the order of the one before
        // among equal ranks (so ties keep their place in the view, as a
        // stable sort keeps them). Neighbouring keys of few values share a
        // pass, their ranks read as the digits of one number.
        const std::uint64_t most = std::max<std::uint64_t>(2 * n, 1024);
        std::vector<std::uint32_t> digit(n), next(n), count;
        std::size_t last = width;
        while (last > 0) {
            std::size_t first = last - 1;
            std::uint64_t radix = std::uint64_t(columns[first]->top) + 1;
            while (first > 0 && radix * (std::uint64_t(columns[first - 1]->top) + 1) <= most)
                radix *= std::uint64_t(columns[--first]->top) + 1;
            std::fill(digit.begin(), digit.end(), 0);
            for (std::size_t k = first; k < last; ++k) {
                const std::uint32_t base = columns[k]->top + 1;
                for (std::size_t i = 0; i < n; ++i)
                    digit[i] = digit[i] * base + rankOf(k, i);
            }
            count.assign(std::size_t(radix) + 1, 0);
            for (const std::uint32_t position : order)
                ++count[digit[position] + 1];
            for (std::size_t d = 1; d < count.size(); ++d)
                count[d] += count[d - 1];
            for (const std::uint32_t position : order)
                next[count[digit[position]]++] = position;
            order.swap(next);
            last = first;
        }
    } else {
        std::vector<std::uint32_t> ranks(n * width, 0);
        for (std::size_t k = 0; k < width; ++k)
            if (columns[k]->ranked)
                for (std::size_t i = 0; i < n; ++i)
                    ranks[i * width + k] = rankOf(k, i);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            for (std::size_t k = 0; k < width; ++k) {
                const RankedColumn& column = *columns[k];
                if (column.ranked) {
                    const std::uint32_t x = ranks[std::size_t(a) * width + k], y = ranks[std::size_t(b) * width + k];
                    if (x != y)
                        return x < y;
                    continue;
                }
                const int compared = compareAt(column.column, at(a), at(b));
                if (compared != 0)
                    return keys[k].descending ? compared > 0 : compared < 0;
            }
            return false;
        });
    }
    std::vector<int> sorted;
    sorted.reserve(n);
    for (const std::uint32_t position : order)
        sorted.push_back(view[position]);
    view = std::move(sorted);
}

} // namespace ado::detail
