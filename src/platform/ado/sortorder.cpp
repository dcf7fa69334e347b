#include "platform/ado/sortorder.h"

#include "platform/ado/recordsetcore.h"
#include "platform/ado/rowstore.h"
#include "platform/vb/variant.h"

#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <numeric>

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

} // namespace

void sortRows(std::vector<int>& view, const RowStore& rows, const std::vector<SortKey>& keys)
{
    // A key is read when two rows first tie on the keys before it: a first
    // key that tells every row apart spares reading the others.
    std::vector<KeyColumn> columns(keys.size());
    std::vector<bool> read(keys.size(), false);
    const auto column = [&](std::size_t k) -> const KeyColumn& {
        if (!read[k]) {
            columns[k] = readColumn(view, rows, keys[k]);
            read[k] = true;
        }
        return columns[k];
    };
    std::vector<std::uint32_t> order(view.size());
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const KeyColumn& key = column(k);
            const int compared = compareAt(key, a, b);
            if (compared != 0)
                return key.descending ? compared > 0 : compared < 0;
        }
        return false;
    });
    std::vector<int> sorted;
    sorted.reserve(view.size());
    for (const std::uint32_t position : order)
        sorted.push_back(view[position]);
    view = std::move(sorted);
}

} // namespace ado::detail
