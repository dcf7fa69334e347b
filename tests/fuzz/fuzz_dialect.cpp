// The SQL dialect: any text is translated, and what the translator accepts is
// prepared and run on a connection, so the functions it registers run too.
#include "fuzzdatabase.h"
#include "fuzzinput.h"

#include "platform/jet/dialect.h"
#include "platform/vb/error.h"

#include <sqlite3.h>

namespace {

// Stops a statement after a bounded amount of work (a cross join of the
// tables with themselves), so that every input finishes quickly.
int enoughWork(void* steps)
{
    return ++*static_cast<int*>(steps) > 2000;
}

void run(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        return;
    int steps = 0;
    sqlite3_progress_handler(db, 100, enoughWork, &steps);
    for (int row = 0; row < 100 && sqlite3_step(stmt) == SQLITE_ROW; ++row)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_text(stmt, c);
    sqlite3_finalize(stmt);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.nextText();
    const bool hiddenKeys = !input.rest().isEmpty();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    jet::prepareConnection(db);
    sqlite3_exec(db, FuzzSchema, nullptr, nullptr, nullptr);
    try {
        jet::TranslateOptions options;
        options.addHiddenKeys = hiddenKeys;
        run(db, jet::translate(db, text, options).sql);
    } catch (const vb::Error&) {
        // A text the dialect refuses: the error the program reports.
    }
    jet::releaseStatements(db);
    sqlite3_close(db);
    return 0;
}
