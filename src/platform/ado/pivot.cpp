/*
 * Turns grouped rows into a crosstab. Each input row holds the row headings, then the pivot value,
 * then the value to show. The captions are settled first because they fix the layout; one pass
 * over the rows then finds the output row by its headings and the column by its caption.
 */
#include "platform/ado/pivot.h"

#include "platform/ado/rowstore.h"
#include "platform/ado/values.h"

#include <algorithm>
#include <map>

namespace ado::detail {

using vb::Variant;

namespace {

// The column caption of a pivot value; the old engine named the column of
// missing values "<>".
QString captionOf(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral("<>");
    return value.toString();
}

QString headingKey(const RowRef& row, int count)
{
    QString key;
    for (int c = 0; c < count; ++c) {
        const Variant v = row[c];
        // The subtype keeps a Null apart from an empty text, and the closing separator keeps "ab",
        // "c" apart from "a", "bc".
        key += QString::number(int(v.type())) + ':' + (v.isNull() ? QString() : v.toString()) + QChar(0x1f);
    }
    return key;
}

QStringList captionsFromData(const RowStore& grouped, int pivotColumn)
{
    std::vector<Variant> values;
    for (int r = 0; r < grouped.rowCount(); ++r)
        values.push_back(grouped.row(r)[pivotColumn]);
    // Sorted as values, before they become captions; being stable, it lets the first of equal
    // values give the spelling.
    std::stable_sort(values.begin(), values.end(),
                     [](const Variant& a, const Variant& b) { return compareValues(a, b) < 0; });
    QStringList captions;
    for (const Variant& value : values) {
        const QString caption = captionOf(value);
        if (!captions.contains(caption, Qt::CaseInsensitive))
            captions.append(caption);
    }
    return captions;
}

std::shared_ptr<Layout> pivotLayout(const Layout& source, int headings, const QStringList& captions)
{
    auto layout = std::make_shared<Layout>();
    for (int c = 0; c < headings; ++c) {
        ColumnInfo column = source.columns[c];
        column.key = -1;
        // An output row may gather several grouped rows, so no column stays updatable.
        column.attributes &= ~long(adFldUpdatable);
        layout->columns.push_back(column);
    }
    const ColumnInfo& valueColumn = source.columns[headings + 1];
    for (const QString& caption : captions) {
        ColumnInfo column;
        column.name = caption;
        column.type = valueColumn.type;
        column.attributes = valueColumn.attributes & ~long(adFldUpdatable);
        layout->columns.push_back(column);
    }
    layout->width = int(layout->columns.size());
    for (int c = 0; c < layout->width; ++c)
        layout->addName(layout->columns[c].name, c);
    return layout;
}

} // namespace

std::shared_ptr<RowStore> pivotRows(const RowStore& grouped, int rowHeadingCount, const QStringList& fixedValues)
{
    const int headings = rowHeadingCount;
    // A fixed list keeps its own order, and its captions get a column even when no row has them.
    const QStringList captions = fixedValues.isEmpty() ? captionsFromData(grouped, headings) : fixedValues;
    auto store = std::make_shared<RowStore>(pivotLayout(*grouped.layout, headings, captions));

    QHash<QString, int> rowOfHeading;
    QHash<QString, int> columnOfCaption;
    // Upper case here and in the lookup below makes captions match without regard to case.
    for (int i = 0; i < captions.size(); ++i)
        columnOfCaption.insert(captions[i].toUpper(), headings + i);

    for (int r = 0; r < grouped.rowCount(); ++r) {
        const RowRef in = grouped.row(r);
        const auto column = columnOfCaption.constFind(captionOf(in[headings]).toUpper());
        // Skipped before a row is made: headings whose values all lie outside the list give no
        // output row.
        if (column == columnOfCaption.constEnd())
            continue;                       // a value outside the fixed list
        const QString key = headingKey(in, headings);
        // Rows come out in the order their headings are first met, so the input need not be
        // sorted.
        int target = rowOfHeading.value(key, -1);
        if (target < 0) {
            target = store->appendRow();
            store->status[target] = RowStatus::Unmodified;
            for (int c = 0; c < headings; ++c)
                store->set(target, c, in[c]);
            rowOfHeading.insert(key, target);
        }
        // With one heading, (Rome, A, 5) and (Rome, B, 7) fill columns 1 and 2 of a single row:
        // Rome, 5, 7. A repeated pair would overwrite the earlier value.
        store->set(target, column.value(), in[headings + 1]);
    }
    return store;
}

} // namespace ado::detail
