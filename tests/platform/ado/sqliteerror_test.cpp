/*
 * Checks the text and the error number that describeSqliteError gives for failures of the engine.
 * The fixture runs failing SQL on a database in memory and hands over the connection with its
 * extended error code; the other tests mostly pass a bare code and no connection, so the text has
 * to come from the code alone. The expected texts are Italian and take at most table and column
 * names from the failure.
 */
#include "platform/ado/sqliteerror.h"

#include "platform/ado/enums.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ado;

// SQLite's own messages for bad SQL quote the text; what reaches the error
// box and the log must not.
class SqliteErrorText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each constraint of T gives one kind of failure: UNIQUE on C, NOT NULL on N and CHECK on
        // K. The default of N lets the other inserts leave it out.
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE T (C INTEGER UNIQUE, N TEXT NOT NULL DEFAULT '', K INTEGER CHECK (K > 0))",
                     nullptr, nullptr, nullptr);
    }
    void TearDown() override { sqlite3_close(db); }

    // The description and number of the failure of sql.
    std::pair<long, QString> failureOf(const char* sql)
    {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        EXPECT_NE(rc, SQLITE_OK);
        long number = 0;
        // The extended code belongs to the latest call on the connection, so it is read before
        // anything else runs there. It tells the kinds of constraint apart, where the plain code
        // is the same for all.
        const QString text = describeSqliteError(db, sqlite3_extended_errcode(db), &number);
        return {number, text};
    }

    sqlite3* db = nullptr;
};

struct ErrorCase {
    const char* sql;
    long number;
    const char* description;
};

TEST_F(SqliteErrorText, FailuresMapToTheOldNumbersWithSafeTexts)
{
    // The word password1 stands in the SQL as a string, as an unclosed string and as an unknown
    // column, and must be absent from each description. A missing table, by contrast, is named.
    const ErrorCase cases[] = {
        {"SELECT * FROM NESSUNA", vb::ErrNo::MissingTable,
         "Impossibile trovare la tabella o la query di input 'NESSUNA'."},
        {"SELEC 'password1'", vb::ErrNo::SyntaxError, "Errore di sintassi nell'istruzione SQL."},
        {"SELECT 'password1", vb::ErrNo::SyntaxError, "Errore di sintassi nell'istruzione SQL."},
        {"SELECT password1 FROM T", AdoErr::MissingParameter,
         "Nessun valore specificato per alcuni parametri necessari."},
        {"INSERT INTO T (C) VALUES (1); INSERT INTO T (C) VALUES (1)", vb::ErrNo::IntegrityViolation,
         "Impossibile eseguire l'operazione: i valori duplicherebbero quelli di un'altra riga (T.C)."},
        {"INSERT INTO T (N) VALUES (NULL)", vb::ErrNo::IntegrityViolation,
         "Il campo T.N non può contenere un valore Null."},
        {"INSERT INTO T (K) VALUES (-1)", vb::ErrNo::IntegrityViolation,
         "Impossibile eseguire l'operazione: viola una regola del database."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto [number, text] = failureOf(c.sql);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(text, QString::fromUtf8(c.description));
    }
}

TEST(SqliteErrorCodes, BusyAndForeignFilesHaveTheirOwnTexts)
{
    long number = 0;
    // A file busy or locked by another program, whatever lock the engine
    // could not take: the journal's locks too.
    for (const int code : {SQLITE_BUSY, SQLITE_BUSY_RECOVERY, SQLITE_BUSY_SNAPSHOT, SQLITE_BUSY_TIMEOUT, SQLITE_LOCKED,
                           SQLITE_LOCKED_SHAREDCACHE, SQLITE_PROTOCOL}) {
        SCOPED_TRACE(code);
        // Cleared for each code, so that a number left from the code before cannot pass the check.
        number = 0;
        EXPECT_EQ(describeSqliteError(nullptr, code, &number), "Impossibile aggiornare; attualmente bloccato.");
        EXPECT_EQ(number, vb::ErrNo::IntegrityViolation);
    }
    EXPECT_EQ(describeSqliteError(nullptr, SQLITE_NOTADB, &number), "Formato di database non riconosciuto.");
    EXPECT_EQ(number, vb::ErrNo::IntegrityViolation);
}

// No English text of the engine reaches a box: every other failure has an
// Italian description.
TEST(SqliteErrorCodes, EveryEngineFailureIsDescribedInItalian)
{
    sqlite3* db = nullptr;
    // Opened read-only, so that creating a table fails with SQLITE_READONLY. The failure is
    // described before the connection is closed, as both its code and its message live there.
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const int rc = sqlite3_exec(db, "CREATE TABLE T (C)", nullptr, nullptr, nullptr);
    long number = 0;
    EXPECT_EQ(describeSqliteError(db, sqlite3_extended_errcode(db), &number),
              "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    EXPECT_EQ(rc, SQLITE_READONLY);
    sqlite3_close(db);
    // Runs through the primary codes that follow the general SQLITE_ERROR and compares each text
    // with the engine's own English one from sqlite3_errstr.
    for (int code = SQLITE_INTERNAL; code <= SQLITE_NOTADB; ++code) {
        const QString text = describeSqliteError(nullptr, code, &number);
        SCOPED_TRACE(code);
        EXPECT_NE(text, QString::fromUtf8(sqlite3_errstr(code)));
        EXPECT_FALSE(text.isEmpty());
    }
}
