/*
 * Translates old-dialect statements and checks what SQLite then does with them: the rows, the
 * column names, the description of a crosstab, the hidden row keys, the effect of changes and the
 * use of indexes. Most tests go through JetDb, which translates, runs and prints a query as text,
 * while those interested in the translation itself inspect the returned jet::Statement first and
 * then run its SQL. The index tests ask SQLite for its query plan, since a wrong collation can
 * leave the rows right and still cost the index.
 */
#include "jetdb.h"

#include "platform/vb/error.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

namespace {

struct QueryCase {
    const char* name;
    const char* jet;
    const char* rows;   // "a|b" lines joined by "\n"
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class JetQueries : public ::testing::TestWithParam<QueryCase> {
protected:
    // Every case starts from the rows of the JetDb schema, which the expected texts below are
    // worked out from.
    JetDb db;
};

TEST_P(JetQueries, GiveTheRowsTheOldEngineGave)
{
    const QueryCase& c = GetParam();
    EXPECT_EQ(db.rows(QString::fromUtf8(c.jet)).toStdString(), c.rows) << c.jet;
}

const QueryCase queryCases[] = {
    // literals
    {"TextEqualsIgnoringCaseAndAccentCase", R"(SELECT ALIAS FROM ANAGRAFICA WHERE CITTA = "CITTÀ")", "ROSSI"},
    {"DoubledQuoteInsideLiteral", R"(SELECT "a""b" & 'c''d' AS X)", "a\"bc'd"},
    {"DateLiteral", "SELECT FATT_ID FROM FATTURE WHERE DATA_FATT = #3/7/2011#", "1"},
    {"DateTimeLiteralRange",
     "SELECT FATT_ID FROM FATTURE WHERE DATA_FATT >= #12/25/2011# AND DATA_FATT < #1/10/2012 10:00:00# ORDER BY FATT_ID",
     "2\n3"},
    {"DatesBetween", "SELECT FATT_ID FROM FATTURE WHERE DATA_FATT BETWEEN #1/1/2012# AND #12/31/2012# ORDER BY FATT_ID",
     "3\n4"},
    {"TrueAndYes", "SELECT FATT_ID FROM FATTURE WHERE ELIMINATO = True OR ELIMINATO = Yes", "4"},
    {"FalseAndNo", "SELECT True, False, Yes, No", "-1|0|-1|0"},
    {"NotOnYesNo", R"(SELECT FATT_ID FROM FATTURE WHERE NOT ELIMINATO AND TIPO="f" ORDER BY FATT_ID)", "1\n2"},
    // names
    {"BracketedNames", "SELECT [ALIAS] FROM [ANAGRAFICA] WHERE [ANA_ID]=2", "bianchi"},
    {"KeywordAsName", "SELECT LOGO_ID FROM LOGHI WHERE DEFAULT=TRUE", "2"},
    {"NumberGluedToKeyword", R"(SELECT FATT_ID FROM FATTURE WHERE FATT_ID=3AND TIPO="N")", "3"},
    {"SelectStarWithoutBlank", "SELECT* FROM ANAGRAFICA WHERE ANA_ID=1", "1|ROSSI|città"},
    // operators
    {"ConcatenationSkipsNull", R"(SELECT "x" & Null & 5, Null & Null)", "x5|NULL"},
    {"ConcatenationBindsLooserThanPlus", R"(SELECT 1 + 2 & "a")", "3a"},
    {"ConcatenationUsesItalianNumbers", R"(SELECT "n=" & TOT_FATT FROM FATTURE WHERE FATT_ID=2)", "n=250,5"},
    {"ModAndIntegerDivision", "SELECT 7 Mod 3, -7 Mod 3, 7 \\ 2, 7.6 \\ 2", "1|-1|3|4"},
    {"SlashIsRealDivision", "SELECT IVA/100 FROM DETT_FATTURE WHERE FATT_ID=1 AND NRIGA=1", "0.22"},
    {"MinusMinusIsNoComment", "SELECT 5 --3", "8"},
    {"NotEqual", R"(SELECT FATT_ID FROM FATTURE WHERE TIPO <> "F" AND NOT ELIMINATO)", "3"},
    {"IsNullAndIsNotNull",
     "SELECT PA.PROD_ID FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID WHERE P.PROD_ID Is Null",
     "11"},
    {"InList", R"(SELECT FATT_ID FROM FATTURE WHERE TIPO IN ("n", "p") ORDER BY FATT_ID)", "3\n4"},
    // LIKE with the provider's wildcards, without regard to case
    {"LikePercent", R"(SELECT ALIAS FROM ANAGRAFICA WHERE CITTA LIKE "CIT%")", "ROSSI"},
    {"LikeUnderscore", R"(SELECT ALIAS FROM ANAGRAFICA WHERE CITTA LIKE "m_lano")", "bianchi"},
    {"LikeAsteriskIsLiteral", R"(SELECT ALIAS FROM ANAGRAFICA WHERE CITTA LIKE "*")", ""},
    {"NotLike", R"(SELECT ALIAS FROM ANAGRAFICA WHERE ALIAS NOT LIKE "r%")", "bianchi"},
    // case-insensitive comparison and order, also of expressions
    {"ExpressionComparedWithoutCase", R"(SELECT ANA_ID FROM ANAGRAFICA WHERE UCASE(ALIAS) = "bianchi")", "2"},
    {"OrderByIgnoresCase", "SELECT ALIAS FROM ANAGRAFICA ORDER BY ALIAS", "bianchi\nROSSI"},
    {"OrderByExpressionIgnoresCase", "SELECT ALIAS FROM ANAGRAFICA ORDER BY LCASE(ALIAS) & '' DESC", "ROSSI\nbianchi"},
    // TOP, DISTINCT and the order Jet returned
    {"Top", "SELECT TOP 2 FATT_ID FROM FATTURE ORDER BY TOT_FATT DESC", "2\n1"},
    {"DistinctrowOnOneTableKeepsEveryRow", "SELECT DISTINCTROW ALIAS FROM FATTURE ORDER BY FATT_ID",
     "ROSSI\nbianchi\nROSSI\nbianchi"},
    {"DistinctSortedLikeJet", "SELECT DISTINCT CONTO_ID, TIPO FROM FATTURE", "001|F\n001|N\n002|P"},
    {"GroupBySortedLikeJet", "SELECT ALIAS, COUNT(*) FROM FATTURE GROUP BY ALIAS", "bianchi|2\nROSSI|2"},
    {"UnionSortedAndDistinct", "SELECT ALIAS FROM ANAGRAFICA UNION SELECT ALIAS FROM FATTURE", "bianchi\nROSSI"},
    {"UnionAllWithOrder",
     R"(SELECT FATT_ID FROM FATTURE WHERE TIPO="F" UNION ALL SELECT FATT_ID FROM FATTURE WHERE TIPO="F" ORDER BY FATT_ID)",
     "1\n1\n2\n2"},
    {"UnionOrderedByQualifiedName",
     R"(SELECT F.FATT_ID, "Uscita" AS MOV FROM FATTURE F WHERE F.TIPO="N" UNION SELECT F.FATT_ID, "Entrata" AS MOV FROM FATTURE F WHERE F.TIPO="P" ORDER BY F.FATT_ID DESC)",
     "4|Entrata\n3|Uscita"},
    // joins
    {"NestedJoinsOnTheLeft",
     R"(SELECT R.NUMERO, T.DESCRIZIONE FROM (RUBRICA R INNER JOIN ANAGRAFICA A ON R.ANA_ID=A.ANA_ID) INNER JOIN TIPO T ON R.TIPO_ID=T.TIPO_ID WHERE A.ALIAS="rossi" ORDER BY R.RUBR_ID)",
     "0612345|Telefono\n333|Cellulare"},
    {"NestedJoinOnTheRight",
     "SELECT C.NUMERO, T.DESCRIZIONE FROM ANAGRAFICA A INNER JOIN (RUBRICA C INNER JOIN TIPO T ON C.TIPO_ID=T.TIPO_ID) ON A.ANA_ID=C.ANA_ID WHERE A.ANA_ID=2",
     "02999|Telefono"},
    {"LeftJoin", "SELECT PA.PROD_ID, P.DESCRIZIONE FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID ORDER BY PA.PROD_ID",
     "10|Prodotto X\n11|NULL"},
    {"RightJoin", "SELECT P.DESCRIZIONE, PA.ANA_ID FROM PRODTOANAG PA RIGHT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID ORDER BY P.PROD_ID",
     "Prodotto X|1\nProdotto Y|NULL"},
    {"CommaJoin", R"(SELECT F.FATT_ID, N.FATT_ID FROM FATTURE F, FATTURE N WHERE F.TIPO="F" AND N.TIPO="N" AND N.FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=F.FATT_ID))",
     "1|3"},
    {"LeftJoinOnGroupedSubquery",
     "SELECT F.FATT_ID, TOT_PAG FROM FATTURE F LEFT JOIN (SELECT FATT_ID, SUM(IMPORTO_SCAD) AS TOT_PAG FROM PAGAMENTI WHERE PAGATO GROUP BY FATT_ID) P ON F.FATT_ID=P.FATT_ID WHERE F.FATT_ID<=3 ORDER BY F.FATT_ID",
     "1|60\n2|250.5\n3|NULL"},
    // sub-queries
    {"Exists", R"(SELECT ALIAS FROM ANAGRAFICA A WHERE EXISTS (SELECT * FROM FATTURE F WHERE F.ANA_ID=A.ANA_ID AND TIPO="N"))",
     "ROSSI"},
    {"InSubquery", "SELECT ALIAS FROM ANAGRAFICA WHERE ANA_ID IN (SELECT ANA_ID FROM FATTURE WHERE ELIMINATO)", "bianchi"},
    {"NotInSubquery", "SELECT PROD_ID FROM PRODTOANAG WHERE PROD_ID NOT IN (SELECT PROD_ID FROM PRODOTTI)", "11"},
    {"ScalarSubqueryInSelectList",
     "SELECT FATT_ID, (SELECT SUM(IMPORTO) FROM DETT_FATTURE WHERE FATT_ID = F.FATT_ID) AS S FROM FATTURE F WHERE FATT_ID<=2",
     "1|25\n2|30"},
    // aggregates
    {"GroupByHavingAndAggregates",
     "SELECT ART_ID, Sum(IMPORTO), Count(*), Min(IVA), Max(IVA), Avg(QUANTITA), First(NRIGA), Last(FATT_ID) FROM DETT_FATTURE GROUP BY ART_ID HAVING Sum(IMPORTO) > 6",
     "A1|60|3|10|22|2|1|3"},
    {"MinAndMaxOfYears", "SELECT MIN(YEAR(DATA_FATT)) AS ANNOMIN, MAX(YEAR(DATA_FATT)) AS ANNOMAX FROM FATTURE", "2011|2012"},
    // the old engine's loose naming
    {"SelectAliasUsedLaterInTheList",
     "SELECT DISTINCT ART_ID, SUM(QUANTITA) AS QTAFATT, (PREZZO*QTAFATT) AS FATTNETTO, (FATTNETTO*(IVA/100)) AS IMPIVA, (FATTNETTO+IMPIVA) AS FATTLORDO FROM DETT_FATTURE WHERE NOT ISNULL(ART_ID) AND FATT_ID IN(SELECT FATT_ID FROM FATTURE WHERE NOT ELIMINATO AND (TIPO =\"F\" OR TIPO =\"R\")) GROUP BY ART_ID, DESCRIZIONE, IVA, PREZZO",
     "A1|5|50|11|61\nA2|1|5|1.1|6.1"},
    {"QualifierKnownOnlyInsideDerivedTable",
     R"(SELECT * FROM (SELECT F.FATT_ID AS F_ID, F.ANA_ID, F.TIPO FROM FATTURE F WHERE F.TIPO="F") WHERE F.TIPO="F" ORDER BY F.ANA_ID DESC)",
     "2|2|F\n1|1|F"},
    {"ComputedColumnOfDerivedTableComparedWithoutCase",
     R"(SELECT FATT_ID FROM (SELECT FATT_ID, "Uscita" AS MOV FROM FATTURE WHERE TIPO="N") WHERE MOV="USCITA")", "3"},
    {"DerivedUnionKeepsJetGrouping",
     R"(SELECT * FROM (SELECT FATT_ID, 0 AS N_ID FROM FATTURE WHERE TIPO="F" UNION SELECT DOC_ID1, DOC_ID2 FROM DOCTODOC) WHERE FATT_ID>0)",
     "1|0\n1|3\n2|0"},
    // functions in queries
    {"IifIsNullNz",
     R"(SELECT IIF(ISNULL(P.DESCRIZIONE), "-", P.DESCRIZIONE), NZ(P.PROD_ID, 0) FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID ORDER BY PA.PROD_ID)",
     "Prodotto X|10\n-|0"},
    {"YearMonthOfDateColumn", "SELECT FATT_ID FROM FATTURE WHERE YEAR(DATA_FATT)=2011 AND MONTH(DATA_FATT)=12", "2"},
    {"DateValueOfItalianText", R"(SELECT FATT_ID FROM FATTURE WHERE DATA_FATT = DATEVALUE("25/12/2011"))", "2"},
    {"CStrOfAmountAndDate", "SELECT cStr(TOT_FATT), CSTR(DATA_FATT) FROM FATTURE WHERE FATT_ID=2", "250,5|25/12/2011"},
    {"FunctionNamesClashingWithSqlite", R"(SELECT ROUND(2.5), INSTR("Città", "TÀ"), TRIM("  a  "), ABS(-2))", "2|4|a|2"},
    {"TransformRowsBeforePivoting",
     "TRANSFORM Sum(TOT_FATT) SELECT YEAR(DATA_FATT) AS ANNO FROM FATTURE WHERE NOT ELIMINATO GROUP BY YEAR(DATA_FATT) PIVOT TIPO",
     "2011|F|350.5\n2012|N|50"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, JetQueries, ::testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- column names

TEST(JetColumnNames, DuplicatedNamesOfAJoinReadBackQualified)
{
    JetDb db;
    // Only names that occur twice in the result are qualified, and by the table's alias: ANA_ID
    // comes from A and C, and TIPO_ID and DESCRIZIONE from C and T. ALIAS, CITTA, RUBR_ID and
    // NUMERO occur once and stay plain.
    EXPECT_EQ(db.columnNames("SELECT * FROM ANAGRAFICA A INNER JOIN (RUBRICA C INNER JOIN TIPO T ON C.TIPO_ID=T.TIPO_ID) ON A.ANA_ID=C.ANA_ID"),
              QStringList({"A.ANA_ID", "ALIAS", "CITTA", "RUBR_ID", "C.ANA_ID", "C.TIPO_ID", "NUMERO",
                           "C.DESCRIZIONE", "T.TIPO_ID", "T.DESCRIZIONE"}));
    EXPECT_EQ(db.columnNames("SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID WHERE ANA_ID=1"),
              QStringList({"ANA_ID", "PA.PROD_ID", "P.PROD_ID", "DESCRIZIONE"}));
    // TIPO_ID stays plain although both tables have it, because T's column is not selected. What
    // counts is the result's columns, not those of the joined tables.
    EXPECT_EQ(db.columnNames("SELECT R.*,  T.DESCRIZIONE  FROM RUBRICA R INNER JOIN TIPO T ON R.TIPO_ID=T.TIPO_ID"),
              QStringList({"RUBR_ID", "ANA_ID", "TIPO_ID", "NUMERO", "R.DESCRIZIONE", "T.DESCRIZIONE"}));
}

TEST(JetColumnNames, AnExplicitAliasKeepsItsPlainName)
{
    JetDb db;
    // The star yields ANA_ID from both tables and these are qualified, while the column with a
    // written alias keeps the name it was given. The missing blanks around the star and before AS
    // are part of the test.
    EXPECT_EQ(db.columnNames("SELECT*, (R.ANA_ID)AS ANA_ID FROM RUBRICA R INNER JOIN ANAGRAFICA A ON R.ANA_ID=A.ANA_ID"),
              QStringList({"RUBR_ID", "R.ANA_ID", "TIPO_ID", "NUMERO", "DESCRIZIONE", "A.ANA_ID", "ALIAS", "CITTA",
                           "ANA_ID"}));
    // The product has no alias and stands second in the list, where it must be named Expr1001.
    EXPECT_EQ(db.columnNames("SELECT FATT_ID, TOT_FATT * 2, Sum(1) AS S FROM FATTURE GROUP BY FATT_ID, TOT_FATT"),
              QStringList({"FATT_ID", "Expr1001", "S"}));
}

TEST(JetColumnNames, QualifiedColumnsOfAStarRowReadTheRightValues)
{
    JetDb db;
    // Product 11 has no row in PRODOTTI, so the second row tells the two PROD_ID columns apart:
    // PA's shows 11 and P's shows NULL. With rows that match on both sides a swap would go
    // unnoticed.
    EXPECT_EQ(db.rows("SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID ORDER BY PA.PROD_ID"),
              "1|10|10|Prodotto X\n1|11|NULL|NULL");
}

// ---- crosstab plan

TEST(JetTransform, DescribesThePivotForTheDataLayer)
{
    JetDb db;
    // SQLite has no crosstab, so the translated SQL returns one row per group and pivot value, and
    // s.pivot tells the caller how to spread these rows into columns.
    const jet::Statement s = jet::translate(
        db.handle(), R"(TRANSFORM Sum(IMPORTO) SELECT ART_ID, IVA FROM DETT_FATTURE GROUP BY ART_ID, IVA PIVOT NRIGA IN ("1", "2"))");
    // Has to be an ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(s.pivot.has_value());
    EXPECT_TRUE(s.returnsRows);
    // The first two columns, ART_ID and IVA, head the rows; the pivot value and the sum follow
    // them.
    EXPECT_EQ(s.pivot->rowHeadingCount, 2);
    EXPECT_EQ(s.pivot->fixedValues, QStringList({"1", "2"}));
    EXPECT_EQ(db.rawRows(s.sql).toStdString(), "A1|10|1|10\nA1|22|1|50\nA2|22|2|5");
}

// ---- hidden keys

TEST(JetHiddenKeys, EachBaseTableOfAPlainSelectGetsItsRowid)
{
    JetDb db;
    jet::TranslateOptions keys;
    keys.addHiddenKeys = true;
    const jet::Statement s = jet::translate(
        db.handle(), "SELECT F.FATT_NUM, A.ALIAS FROM FATTURE F INNER JOIN ANAGRAFICA A ON F.ANA_ID=A.ANA_ID WHERE F.FATT_ID=2",
        keys);
    // Stops the test here when a key is missing, since the list is indexed below.
    ASSERT_EQ(s.hiddenKeys.size(), 2);
    EXPECT_EQ(s.hiddenKeys[0].table, "FATTURE");
    EXPECT_EQ(s.hiddenKeys[0].alias, "F");
    // Columns count from zero: FATT_NUM and ALIAS are 0 and 1, so the keys follow at 2 and 3.
    EXPECT_EQ(s.hiddenKeys[0].column, 2);
    EXPECT_EQ(s.hiddenKeys[1].table, "ANAGRAFICA");
    EXPECT_EQ(s.hiddenKeys[1].column, 3);
    // FATT_ID and ANA_ID are INTEGER PRIMARY KEY columns, which SQLite makes the rowid itself, so
    // both hidden cells show the ids of the joined rows.
    EXPECT_EQ(db.rawRows(s.sql), "2|bianchi|2|2");

    const jet::Statement star = jet::translate(db.handle(), "SELECT * FROM FATTURE WHERE FATT_ID=1", keys);
    ASSERT_EQ(star.hiddenKeys.size(), 1);
    // The star expands to the nine columns of FATTURE, 0 to 8, which puts the key at 9.
    EXPECT_EQ(star.hiddenKeys[0].column, 9);
    EXPECT_EQ(db.rawRows(star.sql).split(u'|').last(), "1");
}

// The contacts report joins a bracketed join on the right; SQLite gives no
// rowid of the tables inside it, so only the left table can be written back.
TEST(JetHiddenKeys, NoneForTablesInsideABracketedJoinOnTheRight)
{
    JetDb db;
    jet::TranslateOptions keys;
    keys.addHiddenKeys = true;
    const jet::Statement s = jet::translate(
        db.handle(),
        "SELECT * FROM ANAGRAFICA A INNER JOIN (RUBRICA C INNER JOIN TIPO T ON C.TIPO_ID=T.TIPO_ID)"
        " ON A.ANA_ID=C.ANA_ID WHERE A.ANA_ID=2",
        keys);
    ASSERT_EQ(s.hiddenKeys.size(), 1);
    EXPECT_EQ(s.hiddenKeys[0].alias, "A");
    // The last cell can only be A's rowid: the RUBRICA row joined here has rowid 3 and the TIPO
    // row has 1.
    EXPECT_EQ(db.rawRows(s.sql).split(u'|').last(), "2");
}

TEST(JetHiddenKeys, NoneWhereRowsDoNotMapToOneRowOfATable)
{
    JetDb db;
    jet::TranslateOptions keys;
    keys.addHiddenKeys = true;
    // With DISTINCT, grouping, an aggregate or UNION a result row may stand for several table
    // rows, so no single rowid belongs to it. The last text reads through a derived table and gets
    // no key either.
    for (const char* sql : {"SELECT DISTINCT ALIAS FROM FATTURE", "SELECT ALIAS, COUNT(*) FROM FATTURE GROUP BY ALIAS",
                            "SELECT SUM(TOT_FATT) FROM FATTURE", "SELECT ALIAS FROM FATTURE UNION SELECT ALIAS FROM ANAGRAFICA",
                            "SELECT * FROM (SELECT FATT_ID FROM FATTURE)"})
        EXPECT_TRUE(jet::translate(db.handle(), sql, keys).hiddenKeys.isEmpty()) << sql;
}

// ---- statements that change data

struct ChangeCase {
    const char* name;
    const char* jet;
    const char* check;   // old-dialect SELECT that shows the effect
    const char* rows;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class JetChanges : public ::testing::TestWithParam<ChangeCase> {
protected:
    JetDb db;
};

TEST_P(JetChanges, ChangeTheRowsAsTheOldEngineDid)
{
    const ChangeCase& c = GetParam();
    // The change is translated once and the statement kept, so that its flag can be checked before
    // its SQL is run.
    const jet::Statement s = jet::translate(db.handle(), QString::fromUtf8(c.jet));
    EXPECT_FALSE(s.returnsRows);
    // Runs the change. A statement without rows prints as an empty text, whereas a failing one
    // would print the error marker.
    EXPECT_EQ(db.rawRows(s.sql), "");
    // The effect is read back through the translator as well, so the check texts are written in
    // the old dialect too.
    EXPECT_EQ(db.rows(QString::fromUtf8(c.check)).toStdString(), c.rows);
}

// Values are converted by the type of the target column. The text "-1.234,56" becomes -1234.56 in
// a currency column, 1 becomes -1 in a yes/no column, and "25/12/2013" becomes 2013-12-25 in a
// date column, while 5 written to a text column stays 5. Text in WHERE ignores case, so TIPO="n"
// deletes invoice 3. In the last case ROSSI owns invoices 1 and 3, whose payments are 1 and 2, so
// payment 3 is left.
const ChangeCase changeCases[] = {
    {"InsertValuesConvertsLikeTheColumn",
     R"(INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, IMPORTO_SCAD, PAGATO, MOV_CASSA) VALUES (3, #4/30/2012#, "-1.234,56", 1, "E"))",
     "SELECT DATA_SCAD, IMPORTO_SCAD, PAGATO FROM PAGAMENTI WHERE FATT_ID=3", "2012-04-30|-1234.56|-1"},
    {"InsertSelect", R"(INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) SELECT PROD_ID + 100, "copia" FROM PRODTOANAG)",
     "SELECT PROD_ID, DESCRIZIONE FROM PRODOTTI WHERE PROD_ID > 100 ORDER BY PROD_ID", "110|copia\n111|copia"},
    {"UpdateWithItalianDateText", R"(UPDATE FATTURE SET ELIMINATO=TRUE, DATA_FATT="25/12/2013" WHERE FATT_ID=1)",
     "SELECT ELIMINATO, DATA_FATT FROM FATTURE WHERE FATT_ID=1", "-1|2013-12-25"},
    {"UpdateTextKeepsText", R"(UPDATE PAGAMENTI SET MOV_CASSA=5 WHERE PAG_ID=1)",
     "SELECT MOV_CASSA FROM PAGAMENTI WHERE PAG_ID=1", "5"},
    {"DeleteTableStar", R"(DELETE FATTURE.* FROM FATTURE WHERE TIPO="n")", "SELECT FATT_ID FROM FATTURE ORDER BY FATT_ID",
     "1\n2\n4"},
    {"DeleteStar", "DELETE * FROM DOCTODOC", "SELECT COUNT(*) FROM DOCTODOC", "0"},
    {"DeleteWithSubquery", "DELETE FROM PAGAMENTI WHERE FATT_ID IN (SELECT FATT_ID FROM FATTURE WHERE ALIAS=\"ROSSI\")",
     "SELECT PAG_ID FROM PAGAMENTI", "3"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, JetChanges, ::testing::ValuesIn(changeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Dates are stored as text: a number added to a date column would find
// nothing where rows match, so arithmetic on a date column is refused with
// a message naming the column, qualified or not, in any clause.
TEST(JetDateArithmetic, IsRefusedNamingTheColumn)
{
    JetDb db;
    // The column appears on either side of the operator, with and without its alias, in the select
    // list and in the WHERE of an UPDATE. That UPDATE also adds 1 to the number column FATT_NUM,
    // which is allowed, so the message has to name DATA_FATT and not the first sum it meets.
    const char* refused[] = {
        "SELECT FATT_ID FROM FATTURE WHERE DATA_FATT + 30 >= #3/15/2024#",
        "SELECT F.FATT_ID FROM FATTURE F WHERE 30 + F.DATA_FATT >= #3/15/2024#",
        "SELECT DATA_FATT - 1 AS IERI FROM FATTURE",
        "UPDATE FATTURE SET FATT_NUM = FATT_NUM + 1 WHERE DATA_FATT * 2 > 0",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        const std::optional<vb::Error> error = vbErrorOf([&] { jet::translate(db.handle(), QString::fromLatin1(sql)); });
        // A text that translates leaves no error to read, so the test ends here and the remaining
        // texts are not tried.
        ASSERT_TRUE(error) << "translated";
        EXPECT_EQ(error->number, vb::ErrNo::SyntaxError);
        EXPECT_TRUE(error->description.contains(QStringLiteral("DATA_FATT"))) << error->description.toStdString();
    }
    // Numbers, and dates through the date functions, stay as they were.
    EXPECT_NO_THROW(jet::translate(db.handle(), QStringLiteral("SELECT FATT_NUM + 1, DATEADD(\"d\", 30, DATA_FATT) FROM FATTURE")));
}

} // namespace

// ---- indexes

// An id, a number or a date compared with a parameter, and a sort on a
// number, keep the column's own collation so that its index answers: under
// the text collation a document's lines were found by reading the whole
// index for every document. Text keeps comparing without regard to case.
TEST(JetIndexes, ParametersSearchTheIndexOfTheirColumn)
{
    JetDb db;
    // An index takes the collation of its column, and SQLite uses it for a comparison or a sort
    // only under that same collation. IX_LINES holds NRIGA after FATT_ID, so the lines of one
    // document already come out in NRIGA order.
    db.exec("CREATE INDEX IX_LINES ON DETT_FATTURE (FATT_ID, NRIGA);"
            "CREATE INDEX IX_DATE ON FATTURE (DATA_FATT);"
            "CREATE INDEX IX_ALIAS ON FATTURE (ALIAS);");
    // SQLite writes >= as > in a plan and puts the column first, so ? <= F.DATA_FATT is expected
    // as DATA_FATT>?.
    const struct {
        const char* jet;
        const char* plan;
    } cases[] = {
        {"SELECT DESCRIZIONE FROM DETT_FATTURE WHERE FATT_ID = ? ORDER BY NRIGA",
         "INDEX IX_LINES (FATT_ID=?)"},
        {"SELECT FATT_ID FROM FATTURE WHERE DATA_FATT >= ? AND DATA_FATT < ?",
         "INDEX IX_DATE (DATA_FATT>? AND DATA_FATT<?)"},
        {"SELECT F.FATT_ID FROM FATTURE F WHERE ? <= F.DATA_FATT", "INDEX IX_DATE (DATA_FATT>?)"},
        {"SELECT FATT_ID FROM FATTURE WHERE ALIAS = ?", "INDEX IX_ALIAS (ALIAS=?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        // The parameters can stay unbound, because EXPLAIN QUERY PLAN describes the statement
        // without running it.
        const QString plan = db.rawRows(QStringLiteral("EXPLAIN QUERY PLAN ") + jet::translate(db.handle(), c.jet).sql);
        // SEARCH means that the index narrows the rows. A plan that reads the whole index says
        // SCAN, even though it names the same index.
        EXPECT_TRUE(plan.contains(QLatin1String("SEARCH")) && plan.contains(QLatin1String(c.plan))) << plan.toStdString();
        // SQLite reports a sort of its own as a temporary b-tree, which would mean that the index
        // order was not used.
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
    }

    // Use of the index does not prove the comparison right, so the text query is also run: "rossi"
    // in lower case must find invoices 1 and 3, stored as ROSSI.
    const QByteArray byAlias = jet::translate(db.handle(), "SELECT FATT_ID FROM FATTURE WHERE ALIAS = ?").sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), byAlias.constData(), -1, &stmt, nullptr), SQLITE_OK);
    // The literal lives as long as the program, so SQLite need not copy it.
    sqlite3_bind_text(stmt, 1, "rossi", -1, SQLITE_STATIC);
    int found = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ++found;
    sqlite3_finalize(stmt);
    EXPECT_EQ(found, 2);
}

namespace {

// The rows of a translated query with its ? bound to texts, and the plan
// SQLite makes for it.
struct BoundRun {
    QString rows;
    QString plan;
};

// Runs the translated text twice with the same values, first for its rows and then behind EXPLAIN
// QUERY PLAN. All values are bound as text, also for number columns; SQLite converts them by the
// affinity of the column they are compared with, so "2" matches FATT_NUM 2.
BoundRun runBound(JetDb& db, const QString& jetSql, const QStringList& values)
{
    const QString sql = jet::translate(db.handle(), jetSql).sql;
    BoundRun run;
    for (const bool explain : {false, true}) {
        const QByteArray text = ((explain ? QStringLiteral("EXPLAIN QUERY PLAN ") : QString()) + sql).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.handle(), text.constData(), -1, &stmt, nullptr), SQLITE_OK) << text.constData();
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray value = values[i].toUtf8();
            // Parameters count from 1. The byte array dies at the end of each turn, before the
            // statement is stepped, so SQLite must make its own copy.
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        QStringList lines;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, explain ? 3 : 0)));
        sqlite3_finalize(stmt);
        (explain ? run.plan : run.rows) = lines.join(QLatin1Char('\n'));
    }
    return run;
}

} // namespace

// A look-up by a number, yes/no or date column against a value bound as a
// parameter, and an order by such a column, go through the column's index,
// however full the table, while a text column still compares without regard
// to case; the rows found are the same either way.
TEST(JetParameters, NumberAndDateColumnsUseTheirIndexesAndTextIgnoresCase)
{
    JetDb db;
    // Two text columns precede the number. Once TIPO and CONTO_ID are fixed by equality, the index
    // delivers FATT_NUM in order, and it can be read backwards for DESC.
    db.exec("CREATE INDEX IX_NUMERO ON FATTURE (TIPO, CONTO_ID, FATT_NUM)");
    db.exec("CREATE INDEX IX_DATA ON FATTURE (DATA_FATT)");
    // In the first case "f" matches type F without regard to case and FATT_NUM < 2 leaves invoice
    // 1. The two cases with sorted = false order by a column that the chosen index does not
    // deliver in order: FATT_ID after a range of dates, and DATA_FATT after a search by type and
    // account.
    struct Case {
        const char* jet;
        // Bound in the order of the question marks, so there must be as many values as marks.
        QStringList values;
        const char* rows;
        const char* plan;   // what the plan must use
        bool sorted;        // the index gives the order: no sort of its own
    } cases[] = {
        {"SELECT FATT_ID FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND FATT_NUM<? ORDER BY FATT_NUM DESC",
         {"f", "001", "2"}, "1", "IX_NUMERO (TIPO=? AND CONTO_ID=? AND FATT_NUM<?)", true},
        {"SELECT FATT_ID FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND FATT_NUM=? AND NOT ELIMINATO",
         {"F", "001", "2"}, "2", "IX_NUMERO (TIPO=? AND CONTO_ID=? AND FATT_NUM=?)", true},
        {"SELECT FATT_ID FROM FATTURE WHERE DATA_FATT >= ? AND DATA_FATT < ? ORDER BY FATT_ID",
         {"2011-12-01", "2012-01-11"}, "2\n3", "IX_DATA (DATA_FATT>? AND DATA_FATT<?)", false},
        {"SELECT F.FATT_ID FROM FATTURE F WHERE F.TIPO=? AND F.CONTO_ID=? ORDER BY F.DATA_FATT DESC", {"F", "001"},
         "2\n1", "IX_NUMERO (TIPO=? AND CONTO_ID=?)", false},
        {"SELECT FATT_ID FROM FATTURE WHERE DATA_FATT < ? ORDER BY DATA_FATT DESC", {"2012-01-11"}, "3\n2\n1",
         "IX_DATA (DATA_FATT<?)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jet);
        const BoundRun run = runBound(db, QString::fromLatin1(c.jet), c.values);
        // The rows are compared as well as the plan, because a search through the wrong collation
        // could be fast and still miss invoices.
        EXPECT_EQ(run.rows, QString::fromLatin1(c.rows));
        EXPECT_TRUE(run.plan.contains(QLatin1String(c.plan))) << run.plan.toStdString();
        // Checks both ways: a sort where the index should give the order fails, and so does a
        // missing sort where one is expected.
        EXPECT_EQ(run.plan.contains(QLatin1String("TEMP B-TREE")), !c.sorted) << run.plan.toStdString();
    }
}
