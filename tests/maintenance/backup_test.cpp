// Backup copies: the automatic copy at opening and closing, the copy
// procedure with its questions and refusals, the mark that tells a copy, and
// the clean-up that keeps the newest copies of the current database.

#include "maintenancesandbox.h"

#include "platform/ado/connection.h"
#include "maintenance/backup.h"
#include "core/inifile.h"
#include "core/query.h"
#include "support/fileopenings.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

namespace {

const QString WrongTarget = QStringLiteral(
    "Impossibile creare la copia del database. Controllare di aver inserito il nome e la directory di backup validi.");
const QString InUse = QStringLiteral("Il database risulta aperto da uno o più utenti. Impossibile effettuare l'operazione.");

struct Call {
    bool atOpening;
    QDateTime when;
};

struct AutomaticCase {
    const char* name;
    bool on;
    bool atOpening;
    bool oneADay;
    std::vector<Call> calls;
    QStringList expected;
};

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}

// Marks a folder append-only for as long as it lives: files may be made in
// it, none renamed or removed. Not set where the file system or the user's
// rights do not allow it.
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
            int appendOnly = flags_ | FS_APPEND_FL;
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &appendOnly) == 0;
        }
    }
    ~AppendOnlyFolder()
    {
        if (set_)
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    int flags_ = 0;
    bool set_ = false;
};

class BackupAutomatic : public MaintenanceSandbox, public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(BackupAutomatic, MakesTheCopiesDueAndMarksThem)
{
    const AutomaticCase& c = GetParam();
    setAutomaticCopy(c.on, c.atOpening, c.oneADay);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    for (const Call& call : c.calls) {
        setNow(call.when);
        ModApertura::CreaBckAuto(call.atOpening);
    }
    EXPECT_EQ(filesIn(backupFolder).join(QLatin1Char(' ')), c.expected.join(QLatin1Char(' ')));
    for (const QString& name : c.expected)
        EXPECT_EQ(marker(backupFolder + QLatin1Char('/') + name), QStringLiteral("BACKUP")) << name.toStdString();
    EXPECT_EQ(marker(database), QStringLiteral("Narb"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(programConnectionOpen());
}

INSTANTIATE_TEST_SUITE_P(
    BackupSettings, BackupAutomatic,
    ::testing::Values(
        AutomaticCase{"OneADayAtOpening", true, true, true,
                      {{true, at(15, 10)}, {true, at(15, 17, 30)}, {false, at(15, 18)}, {true, at(16, 9)}},
                      {QStringLiteral("Ditta-20240315.mdb"), QStringLiteral("Ditta-20240316.mdb")}},
        AutomaticCase{"EachClosing", true, false, false,
                      {{true, at(15, 9)}, {false, at(15, 10)}, {false, at(15, 18, 5, 9)}},
                      {QStringLiteral("Ditta-20240315-100000.mdb"), QStringLiteral("Ditta-20240315-180509.mdb")}},
        AutomaticCase{"Off", false, true, false, {{true, at(15, 10)}, {false, at(15, 18)}}, {}}),
    [](const ::testing::TestParamInfo<AutomaticCase>& info) { return std::string(info.param.name); });

class Backup : public MaintenanceSandbox {
public:
    QString copyPath(const QString& name) const { return backupFolder + QLatin1Char('/') + name; }

    // A copy of the current database made by the program at the given time.
    QString copyAt(const QString& name, const QDateTime& when)
    {
        setNow(when);
        EXPECT_TRUE(ModApertura::CreaCopia(copyPath(name)));
        return copyPath(name);
    }

    void writeText(const QString& path)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("non un database\n");
    }

    ado::Connection holder;   // another program's connection
};

TEST_F(Backup, AutomaticCopyWithoutItsFolderIsReportedWithoutQuestion)
{
    setAutomaticCopy(true, true, true);
    for (const QString& folder : {root + QStringLiteral("/manca"), QString()}) {
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        ui.answerMessage(1);
        ModApertura::CreaBckAuto(true);
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().text, QStringLiteral("La directory di backup non esiste. Copia di backup non creata."));
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("Crea copia di backup automatico"));
    }
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(filesIn(backupFolder).isEmpty());
}

// A settings row without the automatic copy's columns (an older database):
// the value helper reports its failed look-up under its own name, at opening
// and at closing, and no copy is made.
TEST_F(Backup, SettingsWithoutTheCopyColumnsAreReportedByTheValueHelper)
{
    setAutomaticCopy(true, true, false);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    runSql(database, QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN UNO_AL_GIORNO"));
    for (const bool atOpening : {true, false}) {
        SCOPED_TRACE(atOpening);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        ModApertura::CreaBckAuto(atOpening);
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_TRUE(messages().last().endsWith(QStringLiteral("Routine: ModGenerale_GetValueOfField ")))
            << messages().last().toStdString();
    }
    EXPECT_TRUE(filesIn(backupFolder).isEmpty());
}

// Two databases of the same file name in two folders share the backup
// folder, one copy a day each, opened in turns: each gets its own copy every
// day, by what the copies record; the second of the day finds today's name
// taken by the other's copy and takes a name of its own. A second opening of
// either the same day makes nothing.
TEST_F(Backup, DatabasesOfTheSameNameEachGetTheirDailyCopy)
{
    makeFolder(QStringLiteral("altra"));
    const QString other = makeDatabase(QStringLiteral("altra/Ditta.mdb"));
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    for (const QString& db : {other, database}) {
        openDatabase(db);
        setAutomaticCopy(true, true, true);
    }
    const struct {
        int day;
        int hour;
        const QString* opened;
    } openings[] = {
        {15, 9, &database}, {15, 10, &other}, {15, 11, &other}, {15, 12, &database},
        {16, 9, &other}, {16, 10, &database}, {16, 11, &database},
    };
    for (const auto& opening : openings) {
        openDatabase(*opening.opened);
        setNow(at(opening.day, opening.hour));
        ModApertura::CreaBckAuto(true);
    }
    const struct {
        const char* name;
        const QString* of;
        int day;
        int hour;
    } expected[] = {
        {"Ditta-20240315-2.mdb", &other, 15, 10},
        {"Ditta-20240315.mdb", &database, 15, 9},
        {"Ditta-20240316-2.mdb", &database, 16, 10},
        {"Ditta-20240316.mdb", &other, 16, 9},
    };
    QStringList names;
    for (const auto& copy : expected) {
        names << QString::fromLatin1(copy.name);
        const QString file = copyPath(QString::fromLatin1(copy.name));
        EXPECT_TRUE(ModApertura::CopiaDelDatabase(file, *copy.of)) << copy.name;
        EXPECT_FALSE(ModApertura::CopiaDelDatabase(file, copy.of == &other ? database : other)) << copy.name;
        EXPECT_EQ(maintenance::backupCopy(file)->made, at(copy.day, copy.hour)) << copy.name;
    }
    EXPECT_EQ(filesIn(backupFolder), names);
    EXPECT_TRUE(messages().isEmpty());
}

// Today's automatic copy is the copy under today's name: a copy of this
// database made today under a name of its own (a manual copy) does not stand
// for it.
TEST_F(Backup, AManualCopyMadeTodayIsNotTheDailyCopy)
{
    setAutomaticCopy(true, true, true);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    copyAt(QStringLiteral("prova"), at(15, 9));
    for (const int hour : {10, 11}) {
        setNow(at(15, hour));
        ModApertura::CreaBckAuto(true);
    }
    EXPECT_EQ(filesIn(backupFolder), (QStringList{QStringLiteral("Ditta-20240315.mdb"), QStringLiteral("prova")}));
    const std::optional<maintenance::BackupCopy> daily = maintenance::backupCopy(copyPath(QStringLiteral("Ditta-20240315.mdb")));
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->made, at(15, 10));
    EXPECT_TRUE(messages().isEmpty());
}

// The automatic copy reads its flags by the rule of the Yes/No settings: a
// text no conversion reads as Yes or No takes the flag's default (on: off;
// at opening: yes; one a day: yes), never No in its place.
TEST_F(Backup, AutomaticCopyFlagsHoldingTextTakeTheirDefaults)
{
    const struct {
        const char* column;
        const char* stored;
        QStringList made;   // the copies after an opening at 10:00 and a closing at 18:00
    } cases[] = {
        {"CREA_BCK_AUTO", "abc", {}},
        {"CREA_BCK_AUTO", "Vero", {QStringLiteral("Ditta-20240315-100000.mdb")}},
        {"UNO_AL_GIORNO", "abc", {QStringLiteral("Ditta-20240315.mdb")}},
        {"APERTURA", "", {QStringLiteral("Ditta-20240315-100000.mdb")}},
    };
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.stored);
        for (const QString& name : filesIn(backupFolder))
            QFile::remove(copyPath(name));
        setAutomaticCopy(true, true, false);
        // Written as another program would: the program's own layer writes
        // a Yes/No only.
        runSql(database, QStringLiteral("UPDATE IMPOSTAZIONI SET %1 = '%2'")
                             .arg(QLatin1String(c.column), QString::fromUtf8(c.stored)));
        setNow(at(15, 10));
        ModApertura::CreaBckAuto(true);
        setNow(at(15, 18));
        ModApertura::CreaBckAuto(false);
        EXPECT_EQ(filesIn(backupFolder), c.made);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// At opening the program's connection is open on the database: the
// automatic copy's flags are read with no more openings of the file than the
// value helper's own, since each opening reads the whole schema again.
TEST_F(Backup, TheFlagsAreReadAtOpeningWithOneOpeningOfTheFile)
{
    const auto nextOpening = [&] { return fileopenings::next(database); };
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    ASSERT_TRUE(programConnectionOpen());
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        setAutomaticCopy(on, false, true);   // a copy at closing only: none is made now
        const std::int64_t before = nextOpening();
        ModApertura::CreaBckAuto(true);
        // One for each flag read: the copy's switch, and with it on when
        // and how often.
        EXPECT_EQ(nextOpening() - before - 1, on ? 3 : 1) << "openings of the file while the flags were read";
        EXPECT_TRUE(filesIn(backupFolder).isEmpty());
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Backup, CopyOverAnExistingFileAsksAndTakesTheTimeOfTheCopy)
{
    const QString target = copyPath(QStringLiteral("manuale"));
    writeText(target);

    ui.answerMessage(7);
    EXPECT_FALSE(ModApertura::CreaCopia(target));
    EXPECT_EQ(ui.shown().last().text, QStringLiteral("Il file indicato già esiste. Sostituirlo?"));
    EXPECT_EQ(marker(target), QString());

    setNow(at(20, 8, 30));
    ui.answerMessage(6);
    EXPECT_TRUE(ModApertura::CreaCopia(target));
    EXPECT_EQ(marker(target), QStringLiteral("BACKUP"));
    EXPECT_EQ(createdAt(target), at(20, 8, 30));
    EXPECT_EQ(filesIn(backupFolder), QStringList{QStringLiteral("manuale")});
    EXPECT_TRUE(programConnectionOpen());
}

TEST_F(Backup, MissingFolderIsCreatedOnlyWhenTheUserAgrees)
{
    const QString folder = root + QStringLiteral("/nuova");
    ui.answerMessage(7);
    EXPECT_FALSE(ModApertura::CreaCopia(folder + QStringLiteral("/copia.mdb")));
    EXPECT_FALSE(QDir(folder).exists());

    ui.answerMessage(6);
    EXPECT_TRUE(ModApertura::CreaCopia(folder + QStringLiteral("/copia.mdb")));
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("La directory inserita non esiste. Crearla?")));
    EXPECT_EQ(marker(folder + QStringLiteral("/copia.mdb")), QStringLiteral("BACKUP"));
}

TEST_F(Backup, RefusedCopiesLeaveNoFileAndTheDatabaseOpen)
{
    struct Refusal {
        const char* name;
        std::function<QString(Backup&)> arrange;   // gives the copy's target
        QString message;
    };
    const std::vector<Refusal> refusals = {
        {"database held by another connection",
         [](Backup& t) {
             t.holder.open(QStringLiteral("PROVIDER=x;Data Source=") + t.database + QLatin1Char(';'));
             return t.copyPath(QStringLiteral("a.mdb"));
         },
         InUse},
        {"database without the marker table",
         [](Backup& t) {
             runSql(t.database, QStringLiteral("DROP TABLE Narb"));
             return t.copyPath(QStringLiteral("b.mdb"));
         },
         QStringLiteral("Impossibile creare la copia del database: il database utilizzato non è aggiornato oppure "
                        "non è un database valido.")},
        {"copy onto the database itself", [](Backup& t) { return t.database; }, WrongTarget},
        // The program's own connection is closed during the copy, so its
        // journal is not there to be replaced, yet a database file under the
        // journal's name would be taken for a journal at the next opening.
        {"copy onto the journal of the database", [](Backup& t) { return t.database + QStringLiteral("-wal"); },
         WrongTarget},
        {"copy onto the rollback journal of the database",
         [](Backup& t) { return t.database + QStringLiteral("-journal"); }, WrongTarget},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const QString target = refusal.arrange(*this);
        ui.answerMessage(1);
        EXPECT_FALSE(ModApertura::CreaCopia(target));
        EXPECT_EQ(messages().last(), refusal.message);
        EXPECT_TRUE(filesIn(backupFolder).isEmpty());
        EXPECT_TRUE(programConnectionOpen());
        if (holder.state() == ado::adStateOpen)
            holder.close();
    }
    // Beside the database only the journal files of its open connection.
    EXPECT_EQ(filesIn(root + QStringLiteral("/data")).join(QLatin1Char(' ')).toStdString(),
              "Ditta.mdb Ditta.mdb-shm Ditta.mdb-wal");
}

// A backup folder where files may be made but none renamed or removed: a
// copy, written beside its name and then put in place, could be neither put
// in place nor taken away. It is refused at once, saying why, and nothing is
// written there; by hand (a new name or one to replace) and automatic alike.
TEST_F(Backup, FolderWhereNothingCanBeRenamedOrRemovedIsToldAndKeepsNothing)
{
    const QString told = WrongTarget + QStringLiteral("\r\nNella directory di backup non è possibile rinominare o "
                                                     "eliminare i file.");
    writeText(copyPath(QStringLiteral("vecchia.mdb")));
    setAutomaticCopy(true, true, true);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());
    const AppendOnlyFolder appendOnly(backupFolder);
    if (!appendOnly.set())
        GTEST_SKIP() << "the file system or the user's rights do not let a folder be made append-only";

    for (const char* name : {"nuova.mdb", "vecchia.mdb"}) {
        SCOPED_TRACE(name);
        ui.answerMessage(ui::vbOK);
        EXPECT_FALSE(ModApertura::CreaCopia(copyPath(QString::fromLatin1(name))));
        EXPECT_EQ(messages().last(), told);
    }
    ui.answerMessage(ui::vbOK);
    ModApertura::CreaBckAuto(true);
    EXPECT_EQ(messages(), (QStringList{told, told, told}));
    EXPECT_EQ(filesIn(backupFolder), QStringList{QStringLiteral("vecchia.mdb")});
    EXPECT_TRUE(programConnectionOpen());
}

// Level 1 may only view and print; level 0 is nobody logged in.
TEST_F(Backup, OnlyUsersWhoMayChangeDataMakeCopiesByHand)
{
    for (long level : {0L, 1L}) {
        ModGlobali::LivelloUtente = level;
        EXPECT_FALSE(ModApertura::CreaCopia(copyPath(QStringLiteral("copia.mdb")))) << level;
    }
    EXPECT_TRUE(filesIn(backupFolder).isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Rows another program committed without folding its journal back into the
// file are part of the database and must reach the copy, which stands alone.
TEST_F(Backup, RowsStillInTheJournalReachTheCopy)
{
    core::closeProgramConnection();
    leaveInJournal(database, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('nel diario')"));

    const QString copy = copyPath(QStringLiteral("copia.mdb"));
    EXPECT_TRUE(ModApertura::CreaCopia(copy));

    EXPECT_EQ(rowsOf(copy, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringLiteral("nel diario"));
    EXPECT_EQ(marker(copy), QStringLiteral("BACKUP"));
    EXPECT_EQ(filesIn(backupFolder), QStringList{QStringLiteral("copia.mdb")});
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringLiteral("nel diario"));
}

// A database whose marker table was left without its row (another program
// emptied it) still opens as a working database; its copies, by hand and
// automatic, are made and marked all the same, with one row.
TEST_F(Backup, MarkerTableWithoutItsRowStillGivesMarkedCopies)
{
    runSql(database, QStringLiteral("DELETE FROM Narb"));
    setAutomaticCopy(true, true, true);
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), backupFolder,
                                        ModIni::NomeFileIni());

    ModApertura::CreaBckAuto(true);
    const QString byHand = copyAt(QStringLiteral("a mano.mdb"), at(15, 11));

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    for (const QString& copy : {copyPath(QStringLiteral("Ditta-20240315.mdb")), byHand}) {
        EXPECT_EQ(marker(copy), QStringLiteral("BACKUP")) << copy.toStdString();
        EXPECT_TRUE(ModApertura::CopiaDelDatabase(copy, database));
    }
    EXPECT_EQ(marker(database), QString()) << "the database itself is left as it is";
    EXPECT_TRUE(programConnectionOpen());
}

TEST_F(Backup, OnlyBackupCopiesAreValid)
{
    const QString copy = copyAt(QStringLiteral("copia.mdb"), at(15, 10));
    const QString lowercase = copyPath(QStringLiteral("minuscolo.mdb"));
    QFile::copy(copy, lowercase);
    runSql(lowercase, QStringLiteral("UPDATE Narb SET Narb = 'backup'"));
    const QString text = copyPath(QStringLiteral("testo.mdb"));
    writeText(text);

    EXPECT_TRUE(ModApertura::BckValido(copy));
    EXPECT_FALSE(ModApertura::BckValido(lowercase));
    EXPECT_FALSE(ModApertura::BckValido(database));
    EXPECT_FALSE(ModApertura::BckValido(text));
    EXPECT_FALSE(ModApertura::BckValido(copyPath(QStringLiteral("manca.mdb"))));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The clean-up keeps the newest copies of the database in use, under any
// name (the three copied under other names record this database, made on
// the 1st whatever their files' dates); never another file, never an open
// copy.
TEST_F(Backup, CleanUpKeepsTheNewestMarkedCopiesOfTheFolder)
{
    const QString oldest = copyAt(QStringLiteral("Ditta-20240301.mdb"), at(1, 10));
    const QString held = copyAt(QStringLiteral("Ditta-20240302.mdb"), at(2, 10));
    copyAt(QStringLiteral("Ditta-20240303.mdb"), at(3, 10));
    copyAt(QStringLiteral("Ditta-20240304-120000.mdb"), at(4, 12));
    // Copies under other names, their files dated older than every copy.
    for (const char* name : {"Altra-20240101.mdb", "Ditta-nord-20240101.mdb", "copia manuale.mdb"}) {
        const QString foreign = copyPath(QString::fromLatin1(name));
        QFile::copy(oldest, foreign);
        os::setFileTimes(foreign, {QDateTime(QDate(2024, 1, 1), QTime(8, 0)), {}, {}});
    }
    writeText(copyPath(QStringLiteral("Ditta-20240101.mdb")));
    QDir(backupFolder).mkdir(QStringLiteral("Ditta-20240102.mdb"));
    holder.open(QStringLiteral("PROVIDER=x;Data Source=") + held + QLatin1Char(';'));
    holder.execute(QStringLiteral("SELECT Narb FROM Narb"));

    ModGlobali::PULIZIABCK = true;
    ModGlobali::NBCK = 3;
    copyAt(QStringLiteral("Ditta-20240305.mdb"), at(5, 10));
    holder.close();

    // The other connection may leave its shared-memory file beside the copy it held.
    const QStringList copies = filesIn(backupFolder).filter(QRegularExpression(QStringLiteral("\\.mdb$")));
    EXPECT_EQ(copies.join(QLatin1Char(' ')).toStdString(),
              "Ditta-20240101.mdb Ditta-20240302.mdb Ditta-20240303.mdb "
              "Ditta-20240304-120000.mdb Ditta-20240305.mdb");
}

// Each database sharing the backup folder keeps its own copies: a clean-up
// counts and deletes only the copies of the database in use, those that
// record it, and among those that record no database (made by an older
// program) the ones named as its automatic copies are. The oldest go by the
// moment each copy records it was made, whatever its file's date; a copy that
// records none, by its file's date. The database in use is Ditta.mdb; each
// case makes its copies, then a copy of Ditta on the 10th with "copies to
// keep" set.
TEST_F(Backup, CleanUpCountsOnlyTheCopiesOfTheDatabaseInUse)
{
    enum Whose { Ditta, Negozio, DittaDelLunedi };
    struct Copy {
        Whose of;
        const char* name;
        int day;             // made on that day, at 10:00
        bool recorded;       // false: it records neither its database nor its moment
        int fileDay = 0;     // the day its file says it was created; 0: the day made
    };
    struct Case {
        const char* name;
        std::vector<Copy> copies;
        long kept;
        QStringList left;   // besides the copy made on the 10th
    };
    const std::vector<Case> cases = {
        {"another database's only copy",
         {{Ditta, "Ditta-20240301.mdb", 1, true}, {Negozio, "Negozio-20240302.mdb", 2, true}}, 1,
         {QStringLiteral("Negozio-20240302.mdb")}},
        {"a database whose name starts with this one's",
         {{DittaDelLunedi, "Ditta del lunedi-20240301.mdb", 1, true},
          {DittaDelLunedi, "Ditta del lunedi-20240302.mdb", 2, false},
          {Ditta, "Ditta-20240303.mdb", 3, true},
          {Ditta, "Ditta-20240304.mdb", 4, true}},
         2,
         {QStringLiteral("Ditta del lunedi-20240301.mdb"), QStringLiteral("Ditta del lunedi-20240302.mdb"),
          QStringLiteral("Ditta-20240304.mdb")}},
        {"the recorded database decides, not the name",
         {{Negozio, "Ditta-20240302.mdb", 2, true}, {Ditta, "Negozio-20240303.mdb", 3, true}}, 1,
         {QStringLiteral("Ditta-20240302.mdb")}},
        {"copies recording no database count by this one's automatic-copy name",
         {{Ditta, "Ditta-20240301.mdb", 1, false},
          {Ditta, "copia a mano.mdb", 2, false},
          {Negozio, "Negozio-20240303.mdb", 3, false},
          {Ditta, "Ditta-20240304-120000.mdb", 4, true}},
         2,
         {QStringLiteral("Ditta-20240304-120000.mdb"), QStringLiteral("Negozio-20240303.mdb"),
          QStringLiteral("copia a mano.mdb")}},
        {"an old copy copied back into the folder by hand",
         {{Ditta, "Ditta-20240301.mdb", 1, true, 20}, {Ditta, "Ditta-20240305.mdb", 5, true}}, 2,
         {QStringLiteral("Ditta-20240305.mdb")}},
        {"copies recording no moment go by their file's date",
         {{Ditta, "Ditta-20240306.mdb", 6, false, 2}, {Ditta, "Ditta-20240303.mdb", 3, true}}, 2,
         {QStringLiteral("Ditta-20240303.mdb")}},
    };
    const QString databases[] = {database, makeDatabase(QStringLiteral("data/Negozio.mdb")),
                                 makeDatabase(QStringLiteral("data/Ditta del lunedi.mdb"))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModGlobali::PULIZIABCK = false;
        for (const Copy& copy : c.copies) {
            openDatabase(databases[copy.of]);
            const QString file = copyAt(QString::fromUtf8(copy.name), at(copy.day, 10));
            if (!copy.recorded) {
                runSql(file, QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"));
                runSql(file, QStringLiteral("ALTER TABLE Narb DROP COLUMN DATA_COPIA"));
            }
            if (copy.fileDay)
                os::setFileTimes(file, {at(copy.fileDay, 10), {}, {}});
        }
        openDatabase(database);
        ModGlobali::PULIZIABCK = true;
        ModGlobali::NBCK = c.kept;
        copyAt(QStringLiteral("Ditta-20240310.mdb"), at(10, 10));

        QStringList left = c.left;
        left << QStringLiteral("Ditta-20240310.mdb");
        left.sort();
        QStringList files = filesIn(backupFolder);
        files.sort();
        EXPECT_EQ(files.join(QLatin1Char('|')).toStdString(), left.join(QLatin1Char('|')).toStdString());
        for (const QString& name : filesIn(backupFolder))
            QFile::remove(copyPath(name));
    }
}

// The copy just made is never cleaned up, whatever count is stored (0 from
// an older program, or a count kept by copies that seem newer because the
// clock was set back): the oldest others go until the count, at least 1, is
// reached.
TEST_F(Backup, CleanUpNeverDeletesTheCopyJustMade)
{
    const struct {
        const char* name;
        long kept;
        QDateTime madeAt;
        QStringList left;
    } cases[] = {
        {"count 0", 0, at(5, 10), {QStringLiteral("nuova.mdb")}},
        {"count -2", -2, at(5, 10), {QStringLiteral("nuova.mdb")}},
        {"count 1, clock set back", 1, at(1, 8), {QStringLiteral("nuova.mdb")}},
        {"count 2, clock set back", 2, at(1, 8),
         {QStringLiteral("Ditta-20240304.mdb"), QStringLiteral("nuova.mdb")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModGlobali::PULIZIABCK = false;
        copyAt(QStringLiteral("Ditta-20240302.mdb"), at(2, 10));
        copyAt(QStringLiteral("Ditta-20240304.mdb"), at(4, 10));
        ModGlobali::PULIZIABCK = true;
        ModGlobali::NBCK = c.kept;
        copyAt(QStringLiteral("nuova.mdb"), c.madeAt);
        EXPECT_EQ(filesIn(backupFolder), c.left);
        for (const QString& name : filesIn(backupFolder))
            QFile::remove(copyPath(name));
    }
}

// Whatever its mark says, a clean-up never deletes the file the next start
// opens (the INI file names it) nor one the user made read-only to keep it;
// the other old copies go as the count says.
TEST_F(Backup, CleanUpNeverDeletesTheFileTheIniNamesOrAReadOnlyOne)
{
    const struct {
        const char* name;
        bool namedInIni;
        bool readOnly;
    } cases[] = {{"named in the INI file", true, false}, {"read-only", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModGlobali::PULIZIABCK = false;
        const QString kept = copyAt(QStringLiteral("Ditta-20240301.mdb"), at(1, 10));
        copyAt(QStringLiteral("Ditta-20240302.mdb"), at(2, 10));
        if (c.namedInIni)
            IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), kept,
                                                ModIni::NomeFileIni());
        if (c.readOnly)
            QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup);
        ModGlobali::PULIZIABCK = true;
        ModGlobali::NBCK = 1;
        copyAt(QStringLiteral("Ditta-20240303.mdb"), at(3, 10));
        EXPECT_EQ(filesIn(backupFolder), (QStringList{QStringLiteral("Ditta-20240301.mdb"),
                                                      QStringLiteral("Ditta-20240303.mdb")}));
        EXPECT_EQ(marker(kept), QStringLiteral("BACKUP"));
        QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), database,
                                            ModIni::NomeFileIni());
        for (const QString& name : filesIn(backupFolder))
            QFile::remove(copyPath(name));
    }
}

TEST_F(Backup, CleanUpOffDeletesNothing)
{
    for (const auto& [on, kept] : std::vector<std::pair<bool, long>>{{false, 1}, {true, -1}}) {
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
        const QString first = copyAt(QStringLiteral("Ditta-20240301.mdb"), at(1, 10));
        ModGlobali::PULIZIABCK = on;
        ModGlobali::NBCK = kept;
        copyAt(QStringLiteral("Ditta-20240302.mdb"), at(2, 10));
        EXPECT_EQ(filesIn(backupFolder).size(), 2) << on << kept;
        QFile::remove(first);
        QFile::remove(copyPath(QStringLiteral("Ditta-20240302.mdb")));
    }
}

} // namespace
