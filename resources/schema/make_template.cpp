// Builds the empty-database template "dbstruttura" from the schema scripts.
//
//   lorvo_make_template <folder of *.sql scripts> <template file>
//   lorvo_make_template --tables <folder of *.sql scripts> <C++ source>
//
// The scripts run in name order inside one transaction on a fresh file. The
// template stays in rollback-journal mode so that it is one self-contained
// file that a byte copy turns into a new database; the data layer switches a
// database to WAL when it opens it. The file is built under a temporary name
// beside the target and renamed over it only when complete, so an
// interrupted build never leaves a half-made template behind.
//
// With --tables it writes instead the C++ source of core::programSchema():
// every table the scripts make, with its columns, in the scripts' order, so
// that the check of a database at its opening asks for exactly what the
// program's own databases hold.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/jet/dialect.h"

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text columns and their indexes are declared with the dialect's collation,
// which must be known on the connection that creates them.
void prepare(sqlite3* db)
{
    jet::prepareConnection(db);
}

void execute(sqlite3* db, const std::string& sql, const std::string& where)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw Failure(where + ": " + text);
    }
}

std::string singleText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw Failure(std::string(sql) + ": " + sqlite3_errmsg(db));
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return value;
}

std::vector<fs::path> scriptsIn(const fs::path& folder)
{
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sql")
            scripts.push_back(entry.path());
    }
    std::sort(scripts.begin(), scripts.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    if (scripts.empty())
        throw Failure("no .sql script in " + folder.string());
    return scripts;
}

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void removeQuietly(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(file.string() + "-journal", ignored);
}

void runScripts(sqlite3* db, const std::vector<fs::path>& scripts)
{
    execute(db, "BEGIN", "begin");
    for (const fs::path& script : scripts)
        execute(db, contentOf(script), script.filename().string());
    execute(db, "COMMIT", "commit");
}

std::vector<std::string> column(sqlite3* db, const std::string& sql, int index = 0)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw Failure(sql + ": " + sqlite3_errmsg(db));
    std::vector<std::string> values;
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)));
    sqlite3_finalize(statement);
    return values;
}

// The names of the schema are plain identifiers; anything else would need
// quoting in the source written below.
std::string literal(const std::string& name)
{
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw Failure("unexpected name in the schema: " + name);
    }
    return "QStringLiteral(\"" + name + "\")";
}

void writeTables(const fs::path& folder, const fs::path& target)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw Failure("cannot open a database in memory");
    }
    std::ostringstream source;
    try {
        prepare(db);
        runScripts(db, scriptsIn(folder));
        source << "// Written by the build from the schema scripts (lorvo_make_template --tables).\n\n"
               << "#include \"core/programschema.h\"\n\n"
               << "namespace core {\n\n"
               << "const QList<SchemaTable>& programSchema()\n{\n"
               << "    static const QList<SchemaTable> tables = {\n";
        for (const std::string& table : column(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite%' ORDER BY rowid")) {
            source << "        {" << literal(table) << ", {";
            const char* separator = "";
            for (const std::string& name : column(db, "PRAGMA table_info(\"" + table + "\")", 1)) {
                source << separator << literal(name);
                separator = ", ";
            }
            source << "}},\n";
        }
        source << "    };\n    return tables;\n}\n\n} // namespace core\n";
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    // Written only when it changes, so that the library is not rebuilt for
    // a script change that leaves the tables as they were.
    if (fs::exists(target) && contentOf(target) == source.str())
        return;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << source.str();
    if (!out)
        throw Failure("cannot write " + target.string());
}

void build(const fs::path& folder, const fs::path& target)
{
    const std::vector<fs::path> scripts = scriptsIn(folder);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());

    const fs::path work = target.string() + ".building-" + std::to_string(::getpid());
    removeQuietly(work);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(work.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string text = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Failure("cannot create " + work.string() + ": " + text);
    }
    try {
        prepare(db);
        if (singleText(db, "PRAGMA journal_mode=DELETE") != "delete")
            throw Failure("the template cannot be put in rollback-journal mode");
        runScripts(db, scripts);
        const std::string check = singleText(db, "PRAGMA integrity_check");
        if (check != "ok")
            throw Failure("integrity check: " + check);
    } catch (...) {
        sqlite3_close(db);
        removeQuietly(work);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        throw Failure("cannot close " + work.string());

    std::error_code error;
    fs::rename(work, target, error);
    if (error) {
        removeQuietly(work);
        throw Failure("cannot rename to " + target.string() + ": " + error.message());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool tables = argc == 4 && std::string(argv[1]) == "--tables";
    if (argc != 3 && !tables) {
        std::fprintf(stderr, "usage: %s [--tables] <schema folder> <template file or C++ source>\n", argv[0]);
        return 2;
    }
    try {
        if (tables)
            writeTables(argv[2], argv[3]);
        else
            build(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
