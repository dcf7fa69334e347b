// The template's indexes serve the searches that run on every large table:
// on a database filled with ten years of documents, the register of one year,
// the look-ups of an incoming document by type, account and year, and those
// with which a document takes its number and date read an index instead of
// every row.

#include "support/programdatabase.h"
#include "support/rawsqlite.h"

#include "platform/jet/dialect.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

class FilledDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir_.filePath(QStringLiteral("pieno.mdb"));
        ASSERT_TRUE(testdb::copyTemplate(path));
        db_ = std::make_unique<rawsql::Database>(path);
        ASSERT_TRUE(db_->isOpen());
        // 20,000 outgoing and 5,000 incoming documents over ten years, in
        // three accounts and the usual types, one in twenty in the trash.
        db_->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
            " INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO)"
            " SELECT substr('FNRBPO', 1 + i % 6, 1), i, '00' || (1 + i % 3), 2015 + i % 10,"
            " (2015 + i % 10) || '-06-15', CASE WHEN i % 20 = 0 THEN -1 ELSE 0 END FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
            " INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT)"
            " SELECT substr('FRNB', 1 + i % 4, 1), 'A/' || i, '00' || (1 + i % 3), 2015 + i % 10,"
            " (2015 + i % 10) || '-03-10' FROM n;"));
    }

    // The plan SQLite makes for a statement of the program, one step a line.
    QStringList planOf(const QString& jetSql)
    {
        const QString sql = jet::translate(db_->handle(), jetSql).sql;
        QStringList steps;
        for (const QString& row : db_->rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            steps << row.section(QLatin1Char('|'), 3);
        return steps;
    }

    QTemporaryDir dir_;
    std::unique_ptr<rawsql::Database> db_;
};

const QString RegisterHead = QStringLiteral(
    "SELECT FATT_ID, ANNO, ELIMINATO, SOSPESA, BLOCCATA, CONTO_ID, TIPO, FATT_NUM, DATA_FATT, TOT_FATT,"
    " ALIAS, \"Uscita\" AS MOV, STATO_PAG, NOME, COGNOME, RAGIONE_SOCIALE");
const QString IncomingHead = QStringLiteral(
    "SELECT FATT_ID, ANNO, FALSE AS ELIMINATO, SOSPESA, BLOCCATA, CONTO_ID, TIPO, FATT_NUM, DATA_FATT,"
    " TOT_FATT, ALIAS, \"Entrata\" AS MOV, STATO_PAG, NOME, COGNOME, RAGIONE_SOCIALE");

TEST_F(FilledDatabase, SearchesOfOneYearAndOfOneIncomingSeriesUseTheirIndexes)
{
    struct Case {
        const char* what;
        QString sql;
        QStringList indexes;    // each must be searched (on the columns given), and no table scanned
        bool sorted = false;    // one row in the index's order: no sort of its own
    };
    const Case cases[] = {
        {"the register of a year, both directions",
         RegisterHead + " FROM FATTURE F WHERE ANNO=2021 AND NOT ELIMINATO UNION " + IncomingHead
             + " FROM DOC_ENTRATA F WHERE ANNO=2021 ORDER BY CONTO_ID, TIPO, FATT_NUM, DATA_FATT",
         {"IX_FATTURE_ANNO", "IX_DOC_ENTRATA_ANNO"}},
        {"the trash of a year",
         "SELECT FATT_ID FROM FATTURE WHERE ANNO=2021 AND ELIMINATO", {"IX_FATTURE_ANNO"}},
        {"an incoming document found again from its list line",
         "SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID, ANNO FROM DOC_ENTRATA WHERE TIPO = \"F\""
         " AND CONTO_ID=\"002\" AND cStr(FATT_NUM)=\"A/13\" AND ANNO=2018",
         {"IX_DOC_ENTRATA_NUMERO"}},
        {"the incoming documents of a series in number order",
         "SELECT FATT_NUM, DATA_FATT FROM DOC_ENTRATA WHERE TIPO=\"R\" AND CONTO_ID=\"001\" AND ANNO=2019"
         " ORDER BY FATT_NUM",
         {"IX_DOC_ENTRATA_NUMERO"}},
        {"a number of a series taken by another live document",
         "SELECT TOP 1 FATT_ID FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=? AND NOT ELIMINATO AND FATT_NUM=?"
         " AND NOT (FATT_ID=?)",
         {"IX_FATTURE_NUMERO (TIPO=? AND CONTO_ID=? AND ANNO=? AND FATT_NUM=?)"}},
        {"the date of the document numbered just below",
         "SELECT TOP 1 DATA_FATT FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND ANNO=? AND NOT ELIMINATO"
         " AND FATT_NUM<? ORDER BY FATT_NUM DESC",
         {"IX_FATTURE_NUMERO (TIPO=? AND CONTO_ID=? AND ANNO=? AND FATT_NUM<?)"},
         true},
        {"the newest date of a type and account, where a new document starts",
         "SELECT TOP 1 DATA_FATT FROM FATTURE WHERE TIPO=? AND CONTO_ID=? ORDER BY DATA_FATT DESC",
         {"IX_FATTURE_TIPO_DATA (TIPO=? AND CONTO_ID=?)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList plan = planOf(c.sql);
        const QString text = plan.join(QLatin1String(" / "));
        for (const QString& index : c.indexes) {
            const QRegularExpression search(
                QStringLiteral("^SEARCH \\w+ USING (COVERING )?INDEX %1( |$)").arg(QRegularExpression::escape(index)));
            EXPECT_EQ(plan.filter(search).size(), 1) << qPrintable(text);
        }
        const QRegularExpression scan(QStringLiteral("^SCAN (F|FATTURE|DOC_ENTRATA)\\b"));
        EXPECT_TRUE(plan.filter(scan).isEmpty()) << qPrintable(text);
        if (c.sorted) {
            EXPECT_FALSE(text.contains(QLatin1String("TEMP B-TREE"))) << qPrintable(text);
        }
    }
}

} // namespace
