#include "jetdb.h"

#include "platform/jet/schema.h"

#include <gtest/gtest.h>

namespace {

// A table the translator has read stays where it is while later look-ups
// (found or not) grow the cache: a translation keeps such pointers while it
// reads the tables of its sub-queries.
TEST(JetSchema, TablesStayInPlaceWhileTheCacheGrows)
{
    JetDb db;
    jet::Schema schema(db.handle());
    const jet::TableInfo* anagrafica = schema.table(QStringLiteral("anagrafica"));
    ASSERT_NE(anagrafica, nullptr);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(schema.table(QStringLiteral("MANCANTE%1").arg(i)), nullptr);
    EXPECT_NE(schema.table(QStringLiteral("FATTURE")), nullptr);
    EXPECT_EQ(schema.table(QStringLiteral("ANAGRAFICA")), anagrafica);
    ASSERT_NE(anagrafica->column(QStringLiteral("citta")), nullptr);
    EXPECT_EQ(anagrafica->column(QStringLiteral("citta"))->name, "CITTA");
}

// One statement that reads many tables: the outer tables' columns are still
// resolved after the sub-queries have been read.
TEST(JetSchema, OneStatementReadsManyTables)
{
    JetDb db;
    QString tables;
    QStringList selects;
    for (int i = 0; i < 80; ++i) {
        tables += QStringLiteral("CREATE TABLE T%1 (K%1 INTEGER); INSERT INTO T%1 VALUES (9);").arg(i);
        selects.append(QStringLiteral("SELECT K%1 FROM T%1").arg(i));
    }
    db.exec(tables.toUtf8().constData());
    const QString jet = QStringLiteral("SELECT FATT_ID, A.ANA_ID IN (%1) AS NEI_NOVE, CITTA FROM ANAGRAFICA AS A, "
                                       "FATTURE AS F WHERE A.ANA_ID = F.ANA_ID AND CITTA = \"Milano\" ORDER BY FATT_ID")
                            .arg(selects.join(QStringLiteral(" UNION ALL ")));
    EXPECT_EQ(db.rows(jet), "2|0|Milano\n4|0|Milano");
}

} // namespace
