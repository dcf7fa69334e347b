/*
 * Puts database copying and compaction through the same cases by way of a table of operations, so
 * both are held to one contract: a whole result, private to its owner, and a refusal when
 * something already occupies the target's names. The fixture builds a fresh invoice database for
 * each test, and results are read back through a real connection rather than compared as bytes.
 * Work file removal has its own test, and the copy test also relies on it to free the target name
 * between rounds.
 */
#include "testdb.h"

#include "platform/ado/databasefile.h"
#include "support/umask.h"

#include <QDir>
#include <functional>
#include <unistd.h>

namespace {

using Operation = std::function<void(const QString& source, const QString& target)>;

struct NamedOperation {
    const char* name;
    Operation run;
};

const NamedOperation operations[] = {
    {"copy", ado::copyDatabase},
    {"compaction", ado::compactDatabase},
};

class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(InvoiceSchema);
        // The source is readable by everyone on purpose: a target that merely inherited its mode
        // would show 0644 and fail the check for 0600.
        ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0644), 0);
    }

    QString inFolder(const char* name) const { return QDir(db.dir()).filePath(QString::fromUtf8(name)); }

    // Lists the invoice ids in order, "1,2,3" for the untouched schema. The path enters the
    // connection string unquoted, so it must hold no semicolon.
    static QString invoices(const QString& file)
    {
        ado::Connection connection;
        connection.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(file));
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT FATT_ID FROM FATTURE ORDER BY FATT_ID"), connection);
        QStringList ids;
        for (; !rs.eof(); rs.moveNext())
            ids.append(rs.fields(0).value().toString());
        return ids.join(u',');
    }

    TestDb db;
};

// A copy holds the password hashes like the database: only its owner reads it.
TEST_F(DatabaseFile, CopiesAreWholeAndPrivateWhateverTheUmask)
{
    for (const NamedOperation& operation : operations) {
        // With mask 0 nothing is stripped from the mode a file is created with, and with 022 a
        // request for 0666 still ends as 0644, so 0600 has to come from the operation itself.
        for (const mode_t mask : {mode_t(0), mode_t(022)}) {
            SCOPED_TRACE(std::string(operation.name) + " umask " + std::to_string(mask));
            ScopedUmask umask(mask);
            const QString target = inFolder("copia.mdb");
            operation.run(db.path(), target);
            EXPECT_EQ(permissionBits(target), 0600u);
            EXPECT_EQ(invoices(target), "1,2,3");
            // All four rounds use the same target name, and an existing target is refused.
            ado::removeDatabaseFile(target);
        }
    }
}

// The work names beside a copy are predictable: whatever stands at the name
// or at one of its journals' names (a link that points nowhere included) is
// refused, and nothing is written where a link points.
TEST_F(DatabaseFile, ATargetThatExistsInAnyFormIsRefused)
{
    const QString elsewhere = inFolder("elsewhere");
    QDir().mkdir(elsewhere);
    struct Planted {
        const char* what;
        const char* name;             // beside the target "copia.mdb"
        std::function<void(const QString&)> plant;
    };
    const QString victim = elsewhere + QStringLiteral("/victim.mdb");
    const QString nowhere = elsewhere + QStringLiteral("/nowhere.mdb");
    const Planted cases[] = {
        {"dangling link", "copia.mdb", [&](const QString& at) { QFile::link(nowhere, at); }},
        {"link to a file", "copia.mdb", [&](const QString& at) { QFile::link(victim, at); }},
        {"folder", "copia.mdb", [](const QString& at) { QDir().mkdir(at); }},
        {"plain file", "copia.mdb", [](const QString& at) { QFile(at).open(QIODevice::WriteOnly); }},
        {"dangling journal link", "copia.mdb-journal", [&](const QString& at) { QFile::link(nowhere, at); }},
        {"journal link to a file", "copia.mdb-wal", [&](const QString& at) { QFile::link(victim, at); }},
        {"dangling shared-memory link", "copia.mdb-shm", [&](const QString& at) { QFile::link(nowhere, at); }},
    };
    for (const NamedOperation& operation : operations) {
        for (const Planted& c : cases) {
            SCOPED_TRACE(std::string(operation.name) + ", " + c.what);
            {
                // Written anew each round, and closed by the inner scope so that the bytes are on
                // file before the operation runs.
                QFile file(victim);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not yours");
            }
            const QString planted = inFolder(c.name);
            c.plant(planted);
            // The target is copia.mdb even when only a journal name is taken, so a free main name
            // is not enough.
            EXPECT_VB_ERROR(operation.run(db.path(), inFolder("copia.mdb")), vb::ErrNo::PathFileAccess);
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "not yours");
            // exists() follows links and is false for a dangling one, hence the separate link
            // test.
            EXPECT_TRUE(QFileInfo(planted).isSymLink() || QFileInfo::exists(planted)) << "left in place";
            // remove() takes files and links but fails on a folder, which rmdir() then takes.
            QFile::remove(planted) || QDir().rmdir(planted);
            // QDir::System makes the listing include dangling links. Zero entries also shows that
            // the refused operation left no partial file.
            ASSERT_EQ(QDir(db.dir()).entryList(QStringList{"copia*"}, QDir::AllEntries | QDir::System).size(), 0);
        }
    }
}

// Removing a work file takes its plain files only: a link at one of its
// names is no file of ours and stays, its destination untouched.
TEST_F(DatabaseFile, RemovingAWorkFileLeavesLinksAlone)
{
    const QString work = inFolder("lavoro.mdb");
    ado::copyDatabase(db.path(), work);
    { QFile(work + QStringLiteral("-shm")).open(QIODevice::WriteOnly); }
    // The link leads to the live database, so a removal that followed it would destroy the rows
    // read at the end.
    ASSERT_TRUE(QFile::link(db.path(), work + QStringLiteral("-wal")));
    ado::removeDatabaseFile(work);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("-shm")));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("-wal")).isSymLink());
    EXPECT_EQ(invoices(db.path()), "1,2,3");
}

} // namespace
