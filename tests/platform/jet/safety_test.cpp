/*
 * Checks three promises of the translator. Text inside a literal stays data whatever it contains,
 * malformed statements are refused with a syntax error that keeps literals out of its description,
 * and kept translations do not leak between options, schemas or connections. The first part writes
 * rows through translated INSERTs and reads them back through a bound SQLite query, so that
 * reading does not depend on the translator under test.
 */
#include "jetdb.h"

#include "platform/vb/error.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

namespace {

// The old dialect's quoted literal of any text: double quotes doubled.
QString jetLiteral(QString text)
{
    // Quotes are doubled before the outer pair is added, otherwise that pair would be doubled too:
    // a"b becomes "a""b".
    text.replace(u'"', QLatin1String("\"\""));
    return u'"' + text + u'"';
}

QString storedText(sqlite3* db, int id)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT TESTO FROM NOTE WHERE ID = ?", -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, id);
    // Keeps a missing row distinct from a row that holds an empty text.
    QString text = QStringLiteral("<no row>");
    if (sqlite3_step(stmt) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

TEST(JetHostileText, ReachesTheRowUnchangedAndRunsNothingElse)
{
    // The list index serves as the row's ID. The entries mix quote styles, comment openers,
    // wildcards, date marks, line ends, an embedded NUL, an empty text and a run of 200000 quote
    // characters.
    const QStringList hostile = {
        "'); DROP TABLE FATTURE; --",
        "\"; DELETE FROM FATTURE; SELECT \"",
        "x' OR '1'='1",
        "/* comment */ -- line comment",
        "100% _any_ [range] *star* ?q #1/1/2011# & \\ ^",
        "first line\nsecond line\r\nthird\ttab",
        QString("before") + QChar(0) + "after",
        "città ☃ ÀÉ",
        "",
        QString(100000, u'"') + QString(100000, u'\''),
    };
    JetDb db;
    for (int i = 0; i < hostile.size(); ++i) {
        // The literal is filled in last, so a percent sign inside it is never taken for a
        // placeholder.
        const QString insert = QStringLiteral("INSERT INTO NOTE (ID, TESTO) VALUES (%1, %2)").arg(i).arg(jetLiteral(hostile[i]));
        db.rawRows(jet::translate(db.handle(), insert).sql);
        EXPECT_EQ(storedText(db.handle(), i), hostile[i]) << "case " << i;
        // The same text as a search condition finds exactly that row.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT ID FROM NOTE WHERE TESTO = %1").arg(jetLiteral(hostile[i]))).toStdString(),
                  std::to_string(i));
    }
    EXPECT_EQ(db.rawRows("SELECT COUNT(*) FROM NOTE").toInt(), hostile.size());
    // The four invoices of the schema are still there, so neither the DROP nor the DELETE in the
    // texts was carried out.
    EXPECT_EQ(db.rawRows("SELECT COUNT(*) FROM FATTURE"), "4");
}

struct BadCase {
    const char* name;
    const char* jet;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class JetSyntaxErrors : public ::testing::TestWithParam<BadCase> {};

// Every malformed text raises the old engine's syntax error, and the
// description never repeats a literal (it could be a password).
TEST_P(JetSyntaxErrors, RaiseWithoutQuotingLiterals)
{
    JetDb db;
    // Only the translation is attempted and its result is not run, so the error has to come from
    // the translator.
    const std::optional<vb::Error> e = vbErrorOf([&] { jet::translate(db.handle(), QString::fromUtf8(GetParam().jet)); });
    ASSERT_TRUE(e) << "no error for " << GetParam().jet;
    EXPECT_EQ(e->number, vb::ErrNo::SyntaxError);
    EXPECT_FALSE(e->description.contains(QLatin1String("segreto"))) << e->description.toStdString();
    // A refusal still has to be useful: the Italian word for "character" must appear in the
    // description while the literal's text must not.
    EXPECT_TRUE(e->description.contains(QLatin1String("carattere"))) << e->description.toStdString();
}

// The cases cover a second statement, anything but blanks after the semicolon, unclosed quotes,
// brackets and dates, an impossible date, and a blank text. The long run of parentheses must end
// in the same ordinary error, however deep it goes.
const BadCase badCases[] = {
    {"TwoStatements", R"(SELECT * FROM UTENTI WHERE PWD="segreto"; DELETE FROM UTENTI)"},
    {"SemicolonThenComment", "SELECT 1; -- segreto"},
    {"UnclosedDoubleQuote", R"(SELECT * FROM UTENTI WHERE PWD="segreto)"},
    {"UnclosedSingleQuote", "SELECT * FROM UTENTI WHERE PWD='segreto"},
    {"UnclosedBracket", "SELECT [segreto FROM UTENTI"},
    {"EmptyBracketName", "SELECT [] FROM UTENTI WHERE PWD='segreto'"},
    {"InvalidDate", "SELECT * FROM FATTURE WHERE DATA_FATT = #13/45/2011#"},
    {"UnclosedDate", "SELECT * FROM FATTURE WHERE DATA_FATT = #1/1/2011"},
    {"TrailingText", R"(SELECT 1 FROM UTENTI WHERE PWD="segreto" "altro")"},
    {"UnknownCharacter", R"(SELECT "segreto" | 1)"},
    {"CommentOpenerIsNoComment", R"(SELECT 1 /* "segreto" */)"},
    {"NotAStatement", R"(DROP TABLE "segreto")"},
    {"EmptyText", "   "},
    {"RunawayNesting", "SELECT 1 FROM T WHERE \"segreto\" = (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, JetSyntaxErrors, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JetStatementEnd, OneTrailingSemicolonIsAccepted)
{
    JetDb db;
    // Blanks and a line end may follow the semicolon, unlike the comment in the
    // SemicolonThenComment case above.
    EXPECT_EQ(db.rows("SELECT ALIAS FROM ANAGRAFICA WHERE ANA_ID=1;  \n"), "ROSSI");
}

// ---- the cache

TEST(JetCache, RepeatedTextGivesTheSameTranslation)
{
    JetDb db;
    const QString text = "SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID";
    const jet::Statement first = jet::translate(db.handle(), text);
    EXPECT_EQ(jet::translate(db.handle(), text).sql, first.sql);
    jet::TranslateOptions keys;
    keys.addHiddenKeys = true;
    // The plain translation of this text has already been made, so the options must count in the
    // look-up. Asking again without them must not return the version with keys either.
    EXPECT_FALSE(jet::translate(db.handle(), text, keys).hiddenKeys.isEmpty());
    EXPECT_TRUE(jet::translate(db.handle(), text).hiddenKeys.isEmpty());
}

TEST(JetCache, ForgetSchemaSeesANewColumn)
{
    JetDb db;
    const QString text = "SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID";
    EXPECT_EQ(db.columnNames(text).size(), 4);
    // The ALTER goes straight to SQLite and not through the translator, so the test has to call
    // forgetSchema itself before the star can expand to five columns.
    db.exec("ALTER TABLE PRODOTTI ADD COLUMN NOTE VARCHAR(10)");
    jet::forgetSchema(db.handle());
    EXPECT_EQ(db.columnNames(text).size(), 5);
}

// Each connection reads its own tables: the same text over a different
// schema is translated again.
TEST(JetCache, ConnectionsDoNotShareTranslations)
{
    JetDb first;
    JetDb second;
    // Only the second database gets the fifth column. A cache keyed by the text alone would answer
    // 4 for both.
    second.exec("ALTER TABLE PRODOTTI ADD COLUMN NOTE VARCHAR(10)");
    const QString text = "SELECT * FROM PRODTOANAG PA LEFT JOIN PRODOTTI P ON PA.PROD_ID=P.PROD_ID";
    EXPECT_EQ(first.columnNames(text).size(), 4);
    EXPECT_EQ(second.columnNames(text).size(), 5);
}

} // namespace
