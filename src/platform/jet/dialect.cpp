#include "platform/jet/dialect.h"

#include "platform/jet/functions.h"
#include "platform/jet/parser.h"
#include "platform/jet/schema.h"
#include "platform/jet/tokenizer.h"
#include "platform/jet/writer.h"

#include <sqlite3.h>

#include <QHash>
#include <memory>
#include <mutex>

namespace jet {

namespace {

// What translate keeps per connection: the tables it has read and the texts
// it has translated, so that a repeated text costs one hash look-up.
struct ConnectionState {
    explicit ConnectionState(sqlite3* db) : schema(db) {}

    Schema schema;
    QHash<QString, Statement> translated[2];   // without and with hidden keys
};

// The program builds its texts with ids inside, so the set of distinct texts
// grows with use; past this many the cache starts again.
constexpr qsizetype MaxCachedTexts = 4096;

std::mutex statesMutex;
QHash<sqlite3*, std::shared_ptr<ConnectionState>> states;

// SQLite calls this when the connection closes, so a later connection at the
// same address never sees this one's tables.
void forgetConnection(void* db)
{
    std::lock_guard lock(statesMutex);
    states.remove(static_cast<sqlite3*>(db));
}

void noOperation(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_null(context);
}

// Caller holds statesMutex.
ConnectionState& stateFor(sqlite3* db)
{
    auto it = states.find(db);
    if (it != states.end())
        return **it;
    // The destructor of a function lives exactly as long as the connection.
    sqlite3_create_function_v2(db, "JET_CONNECTION_STATE", 0, SQLITE_UTF8, db, noOperation, nullptr, nullptr,
                               forgetConnection);
    return **states.insert(db, std::make_shared<ConnectionState>(db));
}

} // namespace

void prepareConnection(sqlite3* db)
{
    // A double-quoted word is a name only: an unknown one must fail, not turn
    // into a text (the probes for a field rely on the failure).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    registerFunctions(db);
    std::lock_guard lock(statesMutex);
    stateFor(db);
}

Statement translate(sqlite3* db, const QString& jetSql, const TranslateOptions& options)
{
    std::lock_guard lock(statesMutex);
    ConnectionState& state = stateFor(db);
    QHash<QString, Statement>& cache = state.translated[options.addHiddenKeys ? 1 : 0];
    const auto hit = cache.constFind(jetSql);
    if (hit != cache.constEnd())
        return *hit;

    Statement statement = writeStatement(parseStatement(tokenize(jetSql)), state.schema, options);
    if (cache.size() >= MaxCachedTexts)
        cache.clear();
    cache.insert(jetSql, statement);
    return statement;
}

void forgetSchema(sqlite3* db)
{
    std::lock_guard lock(statesMutex);
    const auto it = states.find(db);
    if (it == states.end())
        return;
    (*it)->schema.clear();
    (*it)->translated[0].clear();
    (*it)->translated[1].clear();
}

void releaseStatements(sqlite3* db)
{
    // The state itself stays until the connection closes: dropping it here
    // would register the close hook again on a later translation, and SQLite
    // runs the hook it replaces at once, under statesMutex.
    std::lock_guard lock(statesMutex);
    const auto it = states.find(db);
    if (it != states.end())
        (*it)->schema.releaseStatements();
}

} // namespace jet
