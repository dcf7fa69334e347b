// Filter and Find criteria on a recordset of every kind of column.
#include "fuzzdatabase.h"
#include "fuzzinput.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/jet/dialect.h"
#include "platform/vb/error.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// One database and one recordset for the whole run: the criteria never
// change rows, so every input meets the same ones.
ado::Recordset& recordset()
{
    static QTemporaryDir dir;
    static ado::Connection connection;
    static ado::Recordset rs;
    if (rs.state() == ado::adStateClosed) {
        const QString path = dir.filePath(QStringLiteral("fuzz.mdb"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        jet::prepareConnection(db);   // the collation the text columns name
        sqlite3_exec(db, FuzzSchema, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        connection.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path));
        rs.open(QStringLiteral("SELECT F.*, A.ALIAS, A.CITTA FROM FATTURE AS F LEFT JOIN ANAGRAFICA AS A "
                               "ON A.ANA_ID = F.ANA_ID"),
                connection, ado::adOpenStatic, ado::adLockOptimistic);
    }
    return rs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString criteria = input.nextText();
    ado::Recordset& rs = recordset();
    try {
        rs.setFilter(vb::Variant(criteria));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            FUZZ_REQUIRE(rs.recordCount() <= 3);
    } catch (const vb::Error&) {
    }
    try {
        rs.setFilter(vb::Variant(0));
        rs.moveFirst();
        rs.find(criteria);
        if (!rs.eof())
            rs.find(criteria, 1, ado::adSearchBackward);
    } catch (const vb::Error&) {
    }
    return 0;
}
