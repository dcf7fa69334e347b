// The program's work files never stand where the user keeps a database or a
// copy: a database, or a copy made by hand, under a name the program once used
// for its work files (beside the database, in the program folder) outlives
// the start and every operation that makes work files; the database in use
// is never taken for a work file; and the choosers of a database or of a
// backup folder refuse the program's work folder.

#include "maintenancesandbox.h"

#include "core/inifile.h"
#include "core/workfiles.h"
#include "maintenance/backupsettings.h"
#include "maintenance/compaction.h"
#include "maintenance/defaultrows.h"
#include "maintenance/restore.h"
#include "platform/ado/databasefile.h"
#include "support/programdatabase.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <functional>
#include <map>

namespace {

const QString WorkFolderRefused =
    QStringLiteral("La cartella indicata è riservata ai file di lavoro del programma. Sceglierne un'altra.");

QByteArray digestOf(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

class WorkFiles : public MaintenanceSandbox {
public:
    QString home() const { return root + QStringLiteral("/home"); }

    // A database of the program at file, with a delivery of its own, open as
    // the program's connection.
    void useDatabaseAt(const QString& file)
    {
        testdb::close();
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!QFileInfo::exists(file)) {
            ASSERT_TRUE(testdb::copyTemplate(file));
        }
        runSql(file, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('propria')"));
        database = file;
        openDatabase(file);
    }

    // A copy the user made by hand: a database of the program that is not
    // the one in use.
    static void handMadeCopy(const QString& file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(testdb::copyTemplate(file));
        runSql(file, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('a mano')"));
    }

    ::testing::AssertionResult databaseWhole() const
    {
        if (!QFileInfo(database).isFile())
            return ::testing::AssertionFailure() << "the database is gone";
        if (!ado::databaseIntact(database) || marker(database) != QStringLiteral("Narb"))
            return ::testing::AssertionFailure() << "the database is damaged or marked as a copy";
        if (rowsOf(database, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")) != QStringLiteral("propria"))
            return ::testing::AssertionFailure() << "the database lost its rows";
        return ::testing::AssertionSuccess();
    }
};

// Each operation that makes work files, with the answers its boxes want.
struct Step {
    const char* name;
    std::function<void()> run;
};

// The database where the compaction and the default rows once kept their work
// files, or in an ordinary folder with copies made by hand at every name the
// program once used for its work files, its backups' included: each goes
// through the start, a backup, a restore, a compaction and a rebuild of
// default rows, and is there, whole and unchanged, after each.
TEST_F(WorkFiles, DatabasesAndCopiesAtTheOldWorkFileNamesOutliveEveryOperation)
{
    struct Place {
        const char* name;
        QString database;
        QStringList handMade;
    };
    const QString data = root + QStringLiteral("/data");
    const Place places[] = {
        {"a database named Temp in the program folder", home() + QStringLiteral("/Temp.mdb"),
         {home() + QStringLiteral("/Database/dbTemp.mdb"), home() + QStringLiteral("/Temp.mdb.tmp"),
          home() + QStringLiteral("/Temp.mdb.new")}},
        {"a database named dbTemp in the program's Database folder", home() + QStringLiteral("/Database/dbTemp.mdb"),
         {home() + QStringLiteral("/Temp.mdb"), home() + QStringLiteral("/Database/dbTemp.mdb.tmp"),
          home() + QStringLiteral("/Database/dbTemp.mdb.new")}},
        {"copies by hand beside a database elsewhere", data + QStringLiteral("/Ditta.mdb"),
         {home() + QStringLiteral("/Temp.mdb"), home() + QStringLiteral("/Database/dbTemp.mdb"),
          data + QStringLiteral("/Ditta.mdb.tmp"), data + QStringLiteral("/Ditta.mdb.new"),
          backupFolder + QStringLiteral("/Ditta-20240315.mdb.tmp")}},
    };
    const Step steps[] = {
        {"start", [] {
             core::closeProgramConnection();
             EXPECT_TRUE(core::clearLeftovers());
             core::openProgramConnection();
         }},
        {"backup", [this] {
             EXPECT_TRUE(ModApertura::CreaCopia(backupFolder + QStringLiteral("/dopo.mdb")));
         }},
        {"restore", [this] {
             ui.answerMessage(ui::vbYes);   // the database is replaced
             ui.answerMessage(ui::vbOK);    // the restore succeeded
             QString copy = backupFolder + QStringLiteral("/prima.mdb");
             EXPECT_TRUE(maintenance::RecuperaCopia(copy, backupFolder, QString()));
         }},
        {"compaction", [] { EXPECT_TRUE(maintenance::CompattaDb()); }},
        {"rebuild of default rows", [this] {
             ui.answerMessage(ui::vbYes);   // the table's rows go
             EXPECT_TRUE(maintenance::CreaTabMezzPag());
         }},
    };
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_NO_FATAL_FAILURE(useDatabaseAt(place.database));
        for (const QString& file : place.handMade)
            ASSERT_NO_FATAL_FAILURE(handMadeCopy(file));
        std::map<QString, QByteArray> digests;
        for (const QString& file : place.handMade)
            digests[file] = digestOf(file);
        ASSERT_TRUE(ModApertura::CreaCopia(backupFolder + QStringLiteral("/prima.mdb")));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.run();
            ASSERT_TRUE(databaseWhole());
            for (const QString& file : place.handMade)
                ASSERT_EQ(digestOf(file), digests[file]) << qPrintable(file);
        }
        testdb::close();
        for (const QString& file : place.handMade + QStringList{place.database})
            ado::removeDatabaseFile(file);
        for (const QString& copy : filesIn(backupFolder))
            QFile::remove(backupFolder + QLatin1Char('/') + copy);
    }
}

// A database the INI file names inside the work folder, at a work file's own
// name (by a hand edit: no chooser takes the folder), is the user's: the
// start's clean-up leaves it and the operations that would make that work
// file refuse to run rather than delete or overwrite it.
TEST_F(WorkFiles, TheDatabaseInUseIsNeverTakenForAWorkFile)
{
    struct Case {
        const char* name;
        QString (*workFile)();
        std::function<bool()> operation;
    };
    const Case cases[] = {
        {"compaction", &core::compactionWorkFile,
         [this] {
             ui.answerMessage(ui::vbOK);   // the compaction's failure
             return maintenance::CompattaDb();
         }},
        {"rebuild of default rows", &core::defaultRowsSafetyCopy,
         [this] {
             ui.answerMessage(ui::vbOK);   // the rebuild's failure
             return maintenance::CreaTabMezzPag();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(useDatabaseAt(c.workFile()));
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), database,
                                            ModIni::NomeFileIni());
        core::closeProgramConnection();
        core::clearLeftovers();
        ASSERT_TRUE(databaseWhole());
        core::openProgramConnection();
        EXPECT_FALSE(c.operation());
        ASSERT_TRUE(databaseWhole());
        EXPECT_TRUE(programConnectionOpen());
        testdb::close();
        ado::removeDatabaseFile(database);
    }
}

// What the program did leave in its work folder still goes at the next start.
TEST_F(WorkFiles, TheProgramsOwnWorkFilesStillGo)
{
    testdb::close();
    ModIni::PathDb = database;
    const QStringList ours = {core::compactionWorkFile(), core::defaultRowsSafetyCopy(),
                              core::restoreWorkFile(), core::backupWorkFile(),
                              core::restoreSafetyCopy(database)};
    for (const QString& file : ours) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
        out.write("resto");
    }
    EXPECT_TRUE(core::clearLeftovers());
    for (const QString& file : ours)
        EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file);
    EXPECT_TRUE(ado::databaseIntact(database));
}

// The work folder is the program's: a copy into it, or a backup folder in it
// or below it, is refused with a message and nothing is copied or stored.
TEST_F(WorkFiles, BackupsAreRefusedInTheWorkFolder)
{
    const QString below = core::workFolder() + QStringLiteral("/copie");
    for (const QString& folder : {core::workFolder(), below}) {
        SCOPED_TRACE(folder.toStdString());
        ui.answerMessage(ui::vbOK);
        EXPECT_FALSE(maintenance::makeManualCopy(folder, QStringLiteral("copia.mdb")));
        ui.answerMessage(ui::vbOK);
        maintenance::AutomaticBackup settings;
        settings.enabled = true;
        settings.folder = folder;
        EXPECT_FALSE(maintenance::saveAutomaticBackup(settings));
    }
    EXPECT_EQ(messages(), QStringList(4, WorkFolderRefused));
    EXPECT_FALSE(QFileInfo::exists(core::workFolder() + QStringLiteral("/copia.mdb")));
    EXPECT_FALSE(QFileInfo::exists(below));
    EXPECT_TRUE(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"), ModIni::NomeFileIni())
                    .isEmpty());
}

TEST_F(WorkFiles, TheWorkFolderIsToldWhereverAPathReachesIt)
{
    const QString work = core::workFolder();
    EXPECT_TRUE(core::insideWorkFolder(work));
    EXPECT_TRUE(core::insideWorkFolder(work + QStringLiteral("/nuovo.mdb")));
    EXPECT_TRUE(core::insideWorkFolder(work + QStringLiteral("/sotto/ancora/nuovo.mdb")));
    EXPECT_TRUE(core::insideWorkFolder(home() + QStringLiteral("/x/../") + QFileInfo(work).fileName()));
    ASSERT_TRUE(QFile::link(work, root + QStringLiteral("/scorciatoia")));
    EXPECT_TRUE(core::insideWorkFolder(root + QStringLiteral("/scorciatoia/nuovo.mdb")));
    EXPECT_FALSE(core::insideWorkFolder(home()));
    EXPECT_FALSE(core::insideWorkFolder(home() + QStringLiteral("/Temp.mdb")));
    EXPECT_FALSE(core::insideWorkFolder(work + QStringLiteral("x/nuovo.mdb")));
    EXPECT_FALSE(core::insideWorkFolder(QString()));
}

} // namespace
