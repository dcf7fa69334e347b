// The working database survives the program being killed at any moment of a
// backup copy, a restore, a compaction or an ordinary write transaction: the
// test forks itself, runs the operation in the child, kills the child with
// SIGKILL after a random delay, and checks in the parent that the database
// opens, is intact, is marked as a working database and holds exactly the
// rows it held before or exactly the rows the operation meant it to hold
// (the restored copy's, or those of the whole transaction); and that what the
// next start removes leaves no work file behind. A document window's save is
// killed the same way: the database then holds the old document or the whole
// new one, never a part. Random delays seldom hit the
// instant a finished file is renamed into place, so the child is also killed
// just before and just after each rename it makes, and a restored file
// spoiled once in place drives the restore to put the safety copy back.
// LORVO_FAULT_KILLS sets the number of random kills (200 when not set); the
// document saves, each slower to set up, get an eighth of them, aimed at the
// save's transaction and counted by where they fell.

#include "maintenancesandbox.h"

#include "core/inifile.h"
#include "core/numberingsetup.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "core/workfiles.h"
#include "documents/FrmDocumento.h"
#include "maintenance/backup.h"
#include "maintenance/compaction.h"
#include "maintenance/restore.h"
#include "platform/ado/databasefile.h"
#include "platform/widgets/datepicker.h"
#include "support/childkills.h"
#include "support/documentlines.h"
#include "support/seeding.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What the child does at its renames, counted from 1; 0 is never.
struct RenameFault {
    int killBefore = 0;
    int killAfter = 0;
    int spoilAfter = 0;   // the renamed file's header is overwritten: it no longer opens
};

RenameFault renameFault;   // set in the child only
int renamesSoFar = 0;

void spoil(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const QByteArray garbage(100, 'x');
    (void)::pwrite(fd, garbage.constData(), size_t(garbage.size()), 0);
    ::close(fd);
}

} // namespace

// Every rename of this test program passes through here, the atomic
// replacement of a file by its finished copy among them; without a fault set
// it is the C library's own.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int count = ++renamesSoFar;
    if (count == renameFault.killBefore)
        raise(SIGKILL);
    const int result = real(from, to);
    if (result == 0 && count == renameFault.spoilAfter)
        spoil(to);
    if (count == renameFault.killAfter)
        raise(SIGKILL);
    return result;
}

namespace {

// One operation the child runs, and the rows the working database holds when
// it has run to its end (empty: the rows it had).
struct Operation {
    const char* name;
    std::function<void()> run;
    std::function<QString(const QString& before)> rowsAfter;
};

class FaultInjection : public MaintenanceSandbox {
public:
    using ChildRun = childkills::ChildRun;

    QString deliveries() const { return rowsOf(database, DeliveriesQuery); }

    // Runs operation in a child process with the rename fault, killed after
    // delayUs microseconds (never when delayUs is negative). Returns the
    // microseconds the child lived; killed tells whether it ended by SIGKILL,
    // seen what the child told of its transactions and when.
    qint64 runChild(const std::function<void()>& operation, qint64 delayUs, const RenameFault& fault = {},
                    bool* killed = nullptr, ChildRun* seen = nullptr)
    {
        int stepsPipe[2];
        EXPECT_EQ(pipe(stepsPipe), 0);
        QElapsedTimer timer;
        timer.start();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child: the program with its connection open, then the operation.
            ::close(stepsPipe[0]);
            renameFault = fault;
            renamesSoFar = 0;
            try {
                core::openProgramConnection();
                transactionkills::tellStepsTo(stepsPipe[1]);
                operation();
                transactionkills::tellFinished();
            } catch (...) {
            }
            _exit(0);
        }
        EXPECT_GT(pid, 0);
        ::close(stepsPipe[1]);
        if (delayUs >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            kill(pid, SIGKILL);
        }
        ChildRun run = childkills::readSteps(stepsPipe[0], timer);
        if (seen)
            *seen = run;
        int status = 0;
        waitpid(pid, &status, 0);
        if (killed)
            *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return timer.nsecsElapsed() / 1000;
    }

    // file is a working database that opens and is intact, and its rows (as
    // read gives them, the deliveries when not given) are one of those
    // expected.
    ::testing::AssertionResult wholeWorkingDatabase(const QString& file, const QStringList& rows,
                                                    const std::function<QString(const QString&)>& read = {}) const
    {
        if (!ado::databaseIntact(file))
            return ::testing::AssertionFailure() << file.toStdString() << " is not intact";
        if (marker(file) != QStringLiteral("Narb"))
            return ::testing::AssertionFailure() << file.toStdString() << " is marked " << marker(file).toStdString();
        const QString found = read ? read(file) : rowsOf(file, DeliveriesQuery);
        if (!rows.contains(found))
            return ::testing::AssertionFailure() << file.toStdString() << " holds neither the old rows nor the new ones";
        return ::testing::AssertionSuccess();
    }

    // What the next start does: the leftovers go, the program opens the
    // database and closes it again, with its journals.
    void startAgain(const QString& rows)
    {
        EXPECT_TRUE(core::clearLeftovers());
        core::openProgramConnection();
        EXPECT_EQ(ModGlobali::Connessione.execute(QStringLiteral("SELECT COUNT(*) AS N FROM CONSEGNE"))
                      .fields(0).value().toLong(),
                  rows.count(u';') + 1);
        core::closeProgramConnection();
    }

    // Nothing but the database beside it, no work file in the program's
    // work folder, nothing but whole copies in the backup folder.
    ::testing::AssertionResult noLeftovers() const
    {
        // The database's own journals are SQLite's, folded back at the next opening.
        QStringList beside = filesIn(QFileInfo(database).absolutePath());
        beside.removeAll(QStringLiteral("Ditta.mdb-wal"));
        beside.removeAll(QStringLiteral("Ditta.mdb-shm"));
        if (beside != QStringList{QStringLiteral("Ditta.mdb")})
            return ::testing::AssertionFailure() << "beside the database: " << beside.join(u' ').toStdString();
        if (!filesIn(core::workFolder()).isEmpty())
            return ::testing::AssertionFailure() << "left: " << filesIn(core::workFolder()).join(u' ').toStdString();
        static const QRegularExpression copyName(QStringLiteral("^[^.].*\\.mdb$"));
        for (const QString& name : filesIn(backupFolder))
            if (!copyName.match(name).hasMatch() || !ado::databaseIntact(backupFolder + u'/' + name))
                return ::testing::AssertionFailure() << "in the backup folder: " << name.toStdString();
        return ::testing::AssertionSuccess();
    }

    // Makes the working database differ from every copy and from how it was
    // before: a restore, a lost transaction or a mixed file then shows.
    void addDistinctRow(int run)
    {
        runSql(database, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('prima del passo %1')").arg(run));
    }

    void removeTransactionRows() { runSql(database, QStringLiteral("DELETE FROM CONSEGNE WHERE CONSEGNA_ID < 0")); }

    // count deliveries, then a copy of the database to restore in the backup
    // folder, which the INI file names; the connection is closed, as each
    // child opens its own.
    void prepareCopyToRestore(int count)
    {
        for (int i = 1; i <= count; ++i)
            execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES (\"consegna %1\")").arg(i));
        ASSERT_TRUE(ModApertura::CreaCopia(copyToRestore()));
        core::closeProgramConnection();
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                            ModIni::NomeFileIni());
    }
    QString copyToRestore() const { return backupFolder + QStringLiteral("/Ditta-20240315.mdb"); }

    // The operations killed, each answering its boxes as the user would.
    void backupCopy()
    {
        ui.answerMessage(6);   // replace the copy of an earlier run
        ModApertura::CreaCopia(backupFolder + QStringLiteral("/Ditta-20240315-120000.mdb"));
    }
    void restoreCopy()
    {
        ui.answerMessage(6);   // the confirmation
        ui.answerMessage(1);   // the success message
        QString path = copyToRestore();
        maintenance::RecuperaCopia(path, backupFolder, QString());
    }

    static inline const QString DeliveriesQuery =
        QStringLiteral("SELECT CONSEGNA_ID, DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID");
};

TEST_F(FaultInjection, WorkingDatabaseSurvivesAKillAtAnyMoment)
{
    ASSERT_NO_FATAL_FAILURE(prepareCopyToRestore(300));
    runSql(database, QStringLiteral("DELETE FROM CONSEGNE WHERE CONSEGNA_ID <= 100"));
    const QString restoredRows = rowsOf(copyToRestore(), DeliveriesQuery);
    ASSERT_EQ(restoredRows.count(u';'), 299);

    QString transactionRows;
    for (int i = 50; i >= 1; --i)
        transactionRows += QStringLiteral("%1|nuova %1;").arg(-i);
    const auto same = [](const QString& before) { return before; };
    const std::vector<Operation> operations = {
        {"backup copy", [this] { backupCopy(); }, same},
        {"restore", [this] { restoreCopy(); }, [&](const QString&) { return restoredRows; }},
        {"compaction", [] { maintenance::CompattaDb(); }, same},
        {"write transaction",
         [] {
             // Rows with keys of their own below every other, so that the
             // whole transaction reads the same on every run.
             core::TransactionScope transaction(ModGlobali::Connessione);
             for (int i = 1; i <= 50; ++i)
                 testwrites::execute(
                     QStringLiteral("INSERT INTO CONSEGNE (CONSEGNA_ID, DESCRIZIONE) VALUES (%1, \"nuova %1\")")
                         .arg(-i));
             transaction.commit();
         },
         [&](const QString& before) { return transactionRows + before; }},
    };

    // How long each operation takes when left alone, so the kills fall
    // across the whole of it; each leaves the rows it promises and no work
    // file.
    std::vector<qint64> duration;
    ChildRun transactionAlone;   // the last operation's, the write transaction's
    for (const Operation& operation : operations) {
        removeTransactionRows();
        const QString before = deliveries();
        duration.push_back(runChild(operation.run, -1, {}, nullptr, &transactionAlone));
        ASSERT_EQ(deliveries(), operation.rowsAfter(before)) << operation.name;
        ASSERT_TRUE(noLeftovers()) << operation.name;
    }

    // The kills of the write transaction are counted by where they fell;
    // every other one is aimed at the transaction itself. On a loaded machine
    // the aim drifts from the run left alone, so the transaction is killed
    // again until a few kills fell inside it or in its commit, each child
    // held at its transaction's start and killed within the transaction's
    // length from there; one that still lands past the commit halves the
    // longest delay of the next. The test cannot pass by missing.
    ASSERT_EQ(transactionAlone.steps.count('b'), 1);
    std::mt19937 random(20240315);
    const int kills = childkills::faultKills();
    const int insideWanted = std::min(3, kills / int(operations.size()));
    transactionkills::Tally tally;
    const size_t transactionIndex = operations.size() - 1;
    qint64 heldLongest = std::max<qint64>(0, transactionAlone.committedUs - transactionAlone.begunUs);
    for (int run = 0; run < kills || (tally.inside() < insideWanted && run < 3 * kills); ++run) {
        const size_t which = run < kills ? size_t(run) % operations.size() : transactionIndex;
        removeTransactionRows();
        addDistinctRow(run);
        const QString before = deliveries();
        const bool transaction = which == transactionIndex;
        const bool held = run >= kills;
        const qint64 delay =
            held ? std::uniform_int_distribution<qint64>(0, heldLongest)(random)
            : transaction && (run / int(operations.size())) % 2 == 1
                ? std::uniform_int_distribution<qint64>(transactionAlone.begunUs, transactionAlone.committedUs)(random)
                : std::uniform_int_distribution<qint64>(0, duration[which] * 6 / 5)(random);
        ChildRun killed;
        if (held)
            killed = childkills::runHeldChild([] {}, operations[which].run, delay);
        else
            runChild(operations[which].run, delay, {}, nullptr, &killed);
        if (transaction)
            tally.add(transactionkills::pointOf(killed.steps));
        if (held && transactionkills::pointOf(killed.steps) == transactionkills::Point::AfterCommit)
            heldLongest /= 2;

        SCOPED_TRACE(std::string(operations[which].name) + " killed after " + std::to_string(delay) + " us");
        ASSERT_TRUE(wholeWorkingDatabase(database, {before, operations[which].rowsAfter(before)}));
        startAgain(deliveries());
        ASSERT_TRUE(noLeftovers());
    }
    RecordProperty("kills", tally.text());
    std::cout << "write transactions killed: " << tally.text() << std::endl;
    EXPECT_GE(tally.inside(), insideWanted) << tally.text();
}

TEST_F(FaultInjection, AKillAtARenameLeavesTheOldOrTheNewDatabase)
{
    ASSERT_NO_FATAL_FAILURE(prepareCopyToRestore(20));
    const QString restoredRows = rowsOf(copyToRestore(), DeliveriesQuery);

    const std::function<void()> backup = [this] { backupCopy(); };
    const std::function<void()> restore = [this] { restoreCopy(); };
    const std::function<void()> compaction = [] { maintenance::CompattaDb(); };

    // Each operation makes one rename, its finished file put in place; the
    // restore makes a second one when it puts the safety copy back.
    struct Placement {
        const char* name;
        const std::function<void()>& operation;
        RenameFault fault;
        bool killed;
        bool restored;   // the restored rows, not the old ones
    };
    const Placement placements[] = {
        {"backup copy killed before its copy is put in place", backup, {1, 0, 0}, true, false},
        {"backup copy killed after its copy is put in place", backup, {0, 1, 0}, true, false},
        {"restore killed before the restored file is put in place", restore, {1, 0, 0}, true, false},
        {"restore killed after the restored file is put in place", restore, {0, 1, 0}, true, true},
        {"compaction killed before the compacted file is put in place", compaction, {1, 0, 0}, true, false},
        {"compaction killed after the compacted file is put in place", compaction, {0, 1, 0}, true, false},
        {"restored file that does not open: the safety copy goes back", restore, {0, 0, 1}, false, false},
        {"restore killed after the safety copy is put back", restore, {0, 2, 1}, true, false},
        // Killed while the spoiled restored file is in place: the next start
        // finds the database not whole and puts the safety copy back.
        {"restore killed before the safety copy is put back", restore, {2, 0, 1}, true, false},
    };
    for (int run = 0; run < int(std::size(placements)); ++run) {
        const Placement& placement = placements[run];
        SCOPED_TRACE(placement.name);
        addDistinctRow(run);
        const QString before = deliveries();
        bool killed = false;
        runChild(placement.operation, -1, placement.fault, &killed);
        EXPECT_EQ(killed, placement.killed);
        startAgain(placement.restored ? restoredRows : before);
        ASSERT_TRUE(wholeWorkingDatabase(database, {placement.restored ? restoredRows : before}));
        ASSERT_TRUE(noLeftovers());
    }
}

// The rows a document's save writes: the documents, their lines, counters,
// links, instalments and the tables' last keys.
QString documentRows(const QString& file)
{
    return childkills::rowsOfTables(
        file, {QStringLiteral("SELECT * FROM FATTURE ORDER BY FATT_ID"),
               QStringLiteral("SELECT * FROM DETT_FATTURE ORDER BY FATT_ID, NRIGA"),
               QStringLiteral("SELECT * FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID"),
               QStringLiteral("SELECT * FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2"),
               QStringLiteral("SELECT * FROM PAGAMENTI ORDER BY PAG_ID"),
               QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name")});
}

TEST_F(FaultInjection, ADocumentSaveKilledLeavesTheOldOrTheNewDocument)
{
    // An invoice of many lines, linked to a transport document and with an
    // instalment: its save rewrites its row, its lines, the link's date and
    // its payment state; a new invoice's save takes a number as well.
    ModApertura::InsertConti(2024);
    ModApertura::InsertNuovoAnnoNumerazione(2024);
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT) "
                           "VALUES ('B', 1, '001', 2024, '2024-03-01', 0, 0)"));
    execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT) "
                           "VALUES ('F', 1, '001', 2024, '2024-03-02', 0, 0)"));
    const long transport = programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE TIPO='B'")).value(0).toLong();
    const long invoice = programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE TIPO='F'")).value(0).toLong();
    execute(QStringLiteral("UPDATE NUMERAZIONE SET F=2, B=2"));
    execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_DATA1, DOC_ID2, DOC_DATA2) VALUES (%1, '2024-03-01', "
                           "%2, '2024-03-02')").arg(transport).arg(invoice));
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, PAGATO) "
                           "VALUES (%1, 'E', 50, 'Rata', -1)").arg(invoice));
    for (int n = 1; n <= 200; ++n)
        execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, "
                               "IMPORTO, IVA) VALUES (%1, %2, '100', 'riga %2', 1, 1, 1, 22)").arg(invoice).arg(n));
    core::closeProgramConnection();
    const QString pristine = path(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(database, pristine));
    const auto restorePristine = [&] {
        for (const char* journal : {"-wal", "-shm"})
            QFile::remove(database + QLatin1String(journal));
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(pristine, database));
    };
    const QString before = documentRows(pristine);

    FrmDocumento* window = nullptr;
    const auto openWindow = [&](long id) {
        ModGlobali::LivelloUtente = 3;
        ModGlobali::OperazioneCorrente = id >= 1 ? QStringLiteral("mod") : QStringLiteral("ins");
        window = new FrmDocumento;
        window->setTipoDoc(QStringLiteral("F"));
        window->setContoDoc(QStringLiteral("001"));
        window->setIDdoc(id);
        Forms::setTag(window, QStringLiteral("FrmDocumento_%1_F_001").arg(id));
        window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2024, 3, 9)));
    };
    struct Save {
        const char* name;
        std::function<void()> prepare;
    };
    const Save saves[] = {
        {"a new invoice of 200 lines",
         [&] {
             openWindow(0);
             for (int n = 1; n <= 200; ++n)
                 testlines::append(*window, QStringLiteral("nuova %1").arg(n), n, 22);
             testlines::handBack(*window);
         }},
        {"a changed invoice",
         [&] {
             openWindow(invoice);
             testlines::append(*window, QStringLiteral("aggiunta"), 7, 22);
             testlines::handBack(*window);
         }},
    };
    const auto save = [&] { window->Salva(); };

    // Left alone, each save writes its document whole, in one transaction
    // whose time within the save aims the kills.
    std::vector<QString> after;
    std::vector<ChildRun> alone;
    for (const Save& each : saves) {
        restorePristine();
        alone.push_back(childkills::runPreparedChild(each.prepare, save, -1));
        after.push_back(documentRows(database));
        ASSERT_NE(after.back(), before) << each.name << ": the save wrote nothing";
        ASSERT_EQ(alone.back().steps.count('b'), 1) << each.name << ": not one transaction";
        ASSERT_GE(alone.back().committedUs, alone.back().begunUs);
    }

    // Three kills in four are aimed at the transaction, the rest anywhere in
    // the save; at least a tenth of them, and three, must fall inside it or
    // in its commit: a loaded machine, whose timing drifts from the run left
    // alone, gets more kills, up to four times as many, to get there.
    const int kills = std::max(3, childkills::faultKills() / 8);
    const int insideWanted = std::max(3, kills / 10);
    std::vector<childkills::Aimed> aimed;
    for (const Save& each : saves)
        aimed.push_back({each.name, each.prepare, save});
    transactionkills::Tally tally;
    childkills::killAimed(aimed, alone, kills, insideWanted, 20240316, restorePristine,
                          [&](size_t which) { return wholeWorkingDatabase(database, {before, after[which]}, documentRows); },
                          tally);
    if (HasFatalFailure())
        return;
    RecordProperty("kills", tally.text());
    std::cout << "document saves killed: " << tally.text() << std::endl;
    EXPECT_GE(tally.inside(), insideWanted) << tally.text();
}

// Left by an operation stopped half-way, its work files are plain files of
// the user in the program's work folder, or hidden beside the file a copy
// was going to; files of other programs, the user's files at the names the
// program once used for its work files, and links planted at the work names
// are not the program's to remove.
TEST_F(FaultInjection, TheNextStartRemovesOnlyTheProgramsOwnLeftovers)
{
    core::closeProgramConnection();
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    const QString data = QFileInfo(database).absolutePath();
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/Database"));
    const QStringList ours = {
        core::restoreSafetyCopy(database),
        core::restoreWorkFile() + QStringLiteral("-wal"),
        data + QStringLiteral("/.Ditta.mdb.a1B2c3"),
        core::compactionWorkFile(),
        core::compactionWorkFile() + QStringLiteral("-journal"),
        core::backupWorkFile(),
        core::defaultRowsSafetyCopy() + QStringLiteral("-shm"),
        backupFolder + QStringLiteral("/.Ditta-20240316.mdb.Zz9Yy8"),
    };
    const QStringList others = {
        data + QStringLiteral("/Altro.mdb.tmp"),
        data + QStringLiteral("/.Ditta.mdb.corto"),
        data + QStringLiteral("/Ditta.mdb.tmp"),
        data + QStringLiteral("/Ditta.mdb.new"),
        home + QStringLiteral("/Temp.mdb"),
        home + QStringLiteral("/Database/dbTemp.mdb"),
        backupFolder + QStringLiteral("/copia.mdb"),
        backupFolder + QStringLiteral("/Ditta-20240315.mdb.tmp"),
        backupFolder + QStringLiteral("/Ditta-20240315-101500.mdb.tmp-shm"),
        backupFolder + QStringLiteral("/Altra-20240315.mdb.tmp"),
        backupFolder + QStringLiteral("/.Ditta-20240316.mdb.tmp.x"),
    };
    for (const QString& file : ours + others) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write("resto");
    }
    const QString target = path(QStringLiteral("altrove.mdb"));
    ASSERT_TRUE(QFile::link(target, core::restoreWorkFile()));

    EXPECT_TRUE(core::clearLeftovers());
    for (const QString& file : ours)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : others)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo(core::restoreWorkFile()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target));

    // A working database that is not whole: nothing goes, not even its
    // safety copy's companions, until it is whole again.
    const QString leftover = core::compactionWorkFile();
    { QFile(leftover).open(QIODevice::WriteOnly); }
    spoil(QFile::encodeName(database).constData());
    EXPECT_FALSE(core::clearLeftovers());
    EXPECT_TRUE(QFileInfo::exists(leftover));
}

// The check that the database is whole reads all of it; a start with nothing
// left behind skips it, and any one leftover, of whatever kind, brings it back.
TEST_F(FaultInjection, TheWholeCheckRunsOnlyWhenSomethingWasLeftBehind)
{
    core::closeProgramConnection();
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    spoil(QFile::encodeName(database).constData());
    EXPECT_TRUE(core::clearLeftovers()) << "nothing was left, so nothing was read";

    const QString data = QFileInfo(database).absolutePath();
    const QStringList leftovers = {
        core::restoreSafetyCopy(database),
        core::restoreWorkFile() + QStringLiteral("-journal"),
        data + QStringLiteral("/.Ditta.mdb.a1B2c3"),
        core::compactionWorkFile() + QStringLiteral("-wal"),
        core::defaultRowsSafetyCopy(),
        core::backupWorkFile() + QStringLiteral("-shm"),
        backupFolder + QStringLiteral("/.Ditta-20240316.mdb.Zz9Yy8"),
    };
    for (const QString& file : leftovers) {
        SCOPED_TRACE(file.toStdString());
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("resto");
        }
        EXPECT_FALSE(core::clearLeftovers()) << "the damaged database went unnoticed";
        EXPECT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(QFile::remove(file));
    }
}

} // namespace
