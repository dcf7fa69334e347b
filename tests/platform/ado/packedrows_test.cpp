#include "platform/ado/packedrows.h"
#include "platform/ado/recordset.h"
#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <gtest/gtest.h>

#include <vector>

using ado::detail::PackedRows;
using vb::Variant;

namespace {

// A cell as it is put: a value, or a text or binary value given as bytes.
struct Put {
    enum Kind { Value, Text, Bytes } kind = Value;
    Variant value;
    QByteArray data;
};

Put value(const Variant& v) { return {Put::Value, v, {}}; }
Put text(const QByteArray& utf8) { return {Put::Text, {}, utf8}; }
Put bytes(const QByteArray& data) { return {Put::Bytes, {}, data}; }

void putAll(PackedRows& rows, const std::vector<Put>& puts)
{
    for (const Put& put : puts) {
        switch (put.kind) {
        case Put::Value: rows.value(put.value); break;
        case Put::Text: rows.text(put.data.constData(), int(put.data.size())); break;
        case Put::Bytes: rows.bytes(put.data.constData(), int(put.data.size())); break;
        }
    }
}

// What a cell reads back as: the value put, the text or bytes as a value,
// Empty for a cell that was not put.
Variant expected(const std::vector<Put>& puts, int column)
{
    if (column >= int(puts.size()))
        return Variant();
    const Put& put = puts[std::size_t(column)];
    switch (put.kind) {
    case Put::Text: return Variant(QString::fromUtf8(put.data));
    case Put::Bytes: return Variant(put.data);
    default: return put.value;
    }
}

QByteArray filled(qsizetype size, char first)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(first + i % 23);
    return data;
}

} // namespace

// Rows of every kind of cell, short and long, so that rows fall across the
// ends of blocks at many places: a row that does not fit moves whole to the
// next block, and rows stored before stay where they were and read the same.
TEST(PackedRowsTest, EveryRowReadsBackAsPutAfterManyMore)
{
    constexpr int Width = 4;
    const std::vector<std::vector<Put>> table = {
        {value(Variant(42)), value(Variant::null()), text("Caffè"), value(Variant(true))},
        {value(Variant::integer(-7)), value(Variant::byte(250)), value(Variant(vb::Currency::fromRaw(-123456789))),
         value(Variant(vb::Date(45292.5)))},
        {text(""), bytes(QByteArray("\0a\0b", 4)), value(Variant(QStringLiteral("Perché così"))), value(Variant(0.1))},
        // Longer than the first block: the row cannot stay in it.
        {text(filled(5000, 'A')), value(Variant(1))},
        // Cells past the width are dropped, their bytes too.
        {value(Variant(1)), value(Variant(2)), value(Variant(3)), value(Variant(4)), text(filled(3000, 'x'))},
        // A row larger than the largest block has one of its own.
        {value(Variant(-1)), bytes(filled((1 << 20) + 100, 'b')), text(filled(700, 'k'))},
        {},
        {text(filled(1500, 'm')), text(filled(1500, 'n')), text(filled(1500, 'o')), value(Variant())},
        // A text holding zero bytes keeps all of it; one beside it ends at its own end.
        {text(QByteArray("zero\0in\0side", 13)), text("x"), bytes(QByteArray("\0", 1)), text(QByteArray(1, '\0'))},
    };
    PackedRows rows(Width);
    std::vector<const std::byte*> stored;
    std::vector<std::size_t> kind;
    for (int i = 0; i < 1500; ++i) {
        // Rows of every kind follow each other in a changing order.
        const std::size_t k = std::size_t(i * 7 + i / 8) % table.size();
        if (k == 5 && i > 60)
            continue;                       // a few of the huge rows are enough
        putAll(rows, table[k]);
        stored.push_back(rows.finish());
        kind.push_back(k);
    }
    for (std::size_t r = 0; r < stored.size(); ++r) {
        for (int c = 0; c < Width; ++c) {
            const Variant want = expected(table[kind[r]], c);
            const Variant got = PackedRows::read(stored[r], c);
            ASSERT_TRUE(got.identical(want)) << "row " << r << " (kind " << kind[r] << ") column " << c;
            ASSERT_EQ(PackedRows::isNull(stored[r], c), want.isNull()) << "row " << r << " column " << c;
        }
    }
}

// Rows without cells (a query without columns) cost nothing and read nothing.
TEST(PackedRowsTest, RowsWithoutCells)
{
    PackedRows rows(0);
    for (int i = 0; i < 3; ++i)
        rows.finish();
    PackedRows one(1);
    const std::byte* empty = one.finish();
    EXPECT_TRUE(PackedRows::read(empty, 0).isEmpty());
    one.text("abc", 3);
    const std::byte* abc = one.finish();
    EXPECT_EQ(PackedRows::read(abc, 0).stringValue(), QStringLiteral("abc"));
    EXPECT_TRUE(PackedRows::read(empty, 0).isEmpty());
}

// The memory of a freed snapshot goes to the next one: its rows read their
// own values, never the ones left there, also after the kept memory was given
// back to the system.
TEST(PackedRowsTest, ASnapshotInTheMemoryOfAFreedOneReadsItsOwnRows)
{
    constexpr int Rows = 6000;              // some megabytes: several full blocks
    const auto textOf = [](char letter, int row) { return QByteArray(300 + row % 200, letter) + QByteArray::number(row); };
    for (const char letter : {'a', 'b', 'c'}) {
        if (letter == 'c')
            ado::releaseSpareSnapshotMemory();
        PackedRows rows(2);
        std::vector<const std::byte*> stored;
        for (int r = 0; r < Rows; ++r) {
            const QByteArray text = textOf(letter, r);
            rows.value(Variant(r));
            rows.text(text.constData(), int(text.size()));
            stored.push_back(rows.finish());
        }
        for (int r = 0; r < Rows; ++r) {
            ASSERT_EQ(PackedRows::read(stored[std::size_t(r)], 0).longValue(), r);
            ASSERT_EQ(PackedRows::read(stored[std::size_t(r)], 1).stringValue(), QString::fromLatin1(textOf(letter, r)))
                << letter << " row " << r;
        }
    }
}
