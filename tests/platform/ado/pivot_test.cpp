/*
 * Opens TRANSFORM queries and checks the recordset they give: the grouped column first, then one
 * column for each pivot value, named by that value.
 */
#include "testdb.h"

#include "platform/ado/enums.h"

using namespace ado;
using vb::Variant;

class Crosstab : public InvoiceTables {};

TEST_F(Crosstab, OneColumnPerPivotValueSortedWithNullWhereNoValue)
{
    Recordset rs = open("TRANSFORM Sum(QUANTITA) SELECT FATT_ID FROM DETT_FATTURE "
                        "GROUP BY FATT_ID PIVOT IVA");
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fields(1).name(), "10");
    EXPECT_EQ(rs.fields(2).name(), "20");
    EXPECT_EQ(rs.recordCount(), 3);
    // find goes forward from the current row, so the invoices are sought in ascending order.
    rs.find("FATT_ID=1");
    EXPECT_TRUE(rs.fields("10").value().isNull());
    EXPECT_DOUBLE_EQ(rs.fields("20").value().doubleValue(), 15);
    rs.find("FATT_ID=2");
    EXPECT_DOUBLE_EQ(rs.fields("10").value().doubleValue(), 1);
    EXPECT_TRUE(rs.fields("20").value().isNull());
}

TEST_F(Crosstab, FixedValuesGiveTheirColumnsInTheirOrder)
{
    // No row has IVA 4, yet the IN list gives it a column, in the place it has in the list, which
    // reads Null.
    Recordset rs = open("TRANSFORM Sum(QUANTITA) SELECT FATT_ID FROM DETT_FATTURE "
                        "GROUP BY FATT_ID PIVOT IVA IN (20, 4, 10)");
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.fields(1).name(), "20");
    EXPECT_EQ(rs.fields(2).name(), "4");
    EXPECT_EQ(rs.fields(3).name(), "10");
    rs.find("FATT_ID=3");
    EXPECT_DOUBLE_EQ(rs.fields("20").value().doubleValue(), 1);
    EXPECT_TRUE(rs.fields("4").value().isNull());
}
