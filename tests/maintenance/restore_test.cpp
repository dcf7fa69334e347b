// Restoring a backup copy: the newest or a chosen copy replaces the working
// database and is marked as a working database again; every refusal or
// failure leaves the database the program had in place and open.

#include "maintenancesandbox.h"

#include "core/inifile.h"
#include "core/workfiles.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "platform/ado/databasefile.h"
#include "support/seeding.h"

#include <QFileInfo>

namespace {

const QString Title = QStringLiteral("Recupero backup");
// The question before a restore, naming the copy and when it was made.
QString question(const QString& copy, const QString& made)
{
    return QStringLiteral("Recuperando la copia di backup \"") + copy + QStringLiteral("\" del ") + made
           + QStringLiteral(" il database corrente verrà eliminato. Continuare?");
}

QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(10, 0));
}

class Restore : public MaintenanceSandbox {
public:
    void addDelivery(const QString& text)
    {
        testwrites::execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES (\"") + text
                            + QStringLiteral("\")"));
    }

    QString deliveries() const
    {
        return rowsOf(database, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID"));
    }

    // A copy of the database as it is now, made by the program on the given day.
    QString backupOn(const QString& name, const QDateTime& when)
    {
        setNow(when);
        const QString file = backupFolder + QLatin1Char('/') + name;
        EXPECT_TRUE(ModApertura::CreaCopia(file));
        return file;
    }

    // The usual history: "uno" copied on the 1st, "due" on the 2nd, then "tre".
    void makeHistory()
    {
        addDelivery(QStringLiteral("uno"));
        older = backupOn(QStringLiteral("b-vecchia.mdb"), day(1));
        addDelivery(QStringLiteral("due"));
        newer = backupOn(QStringLiteral("a-nuova.mdb"), day(2));
        addDelivery(QStringLiteral("tre"));
    }

    void expectDatabaseAsItWas(const QString& rows)
    {
        EXPECT_EQ(deliveries(), rows);
        EXPECT_EQ(marker(database), QStringLiteral("Narb"));
        EXPECT_TRUE(programConnectionOpen());
        EXPECT_FALSE(QFileInfo::exists(core::restoreWorkFile()));
    }

    QString older;
    QString newer;
};

TEST_F(Restore, NewestValidCopyReplacesTheDatabase)
{
    makeHistory();
    // A working database in the backup folder, newer than every copy.
    QFile::copy(database, backupFolder + QStringLiteral("/z-lavoro.mdb"));
    os::setFileTimes(backupFolder + QStringLiteral("/z-lavoro.mdb"), {day(9), {}, {}});
    ui.answerMessage(6);
    ui.answerMessage(1);

    QString path = QStringLiteral("recente");
    EXPECT_TRUE(maintenance::RecuperaCopia(path, backupFolder, QString()));

    EXPECT_EQ(path, newer);
    EXPECT_EQ(messages(), (QStringList{question(newer, QStringLiteral("02/03/2024 10:00:00")),
                                       QStringLiteral("Il recupero della copia di backup \"") + newer
                                           + QStringLiteral("\" è riuscito correttamente.")}));
    expectDatabaseAsItWas(QStringLiteral("uno;due"));
    EXPECT_EQ(marker(newer), QStringLiteral("BACKUP"));
    EXPECT_FALSE(QFileInfo::exists(core::restoreSafetyCopy(database)));
    EXPECT_TRUE(ado::databaseIntact(database));
    // The program's connection reaches the restored file.
    EXPECT_EQ(ModGlobali::Connessione.execute(QStringLiteral("SELECT COUNT(*) AS N FROM CONSEGNE"))
                  .fields(0).value().toLong(), 2);
}

// "The newest copy" is the one made last, by the moment each copy records,
// whatever its file's date says (a copy copied back into the folder by hand
// is dated the day it was copied back); a copy that records no moment (made
// by an older program) is placed by its file's date. The question shows the
// moment the copy was made, and the database restored holds the rows of that
// copy's day.
TEST_F(Restore, TheNewestCopyIsTheOneMadeLastWhateverItsFileSays)
{
    struct Copy {
        const char* name;
        int day;          // made on that day; a delivery row names the copy
        int fileDay;      // the creation day its file shows
        bool recorded;    // false: the copy records no moment
    };
    struct Case {
        const char* name;
        std::vector<Copy> copies;
        const char* newest;
        const char* shown;   // when the question says it was made
    };
    const std::vector<Case> cases = {
        {"an old copy copied back by hand",
         {{"Ditta-20240301.mdb", 1, 20, true}, {"Ditta-20240302.mdb", 2, 2, true}}, "Ditta-20240302.mdb",
         "02/03/2024 10:00:00"},
        {"file dates the other way round",
         {{"a.mdb", 3, 1, true}, {"b.mdb", 1, 3, true}}, "a.mdb", "03/03/2024 10:00:00"},
        {"a copy recording no moment, its file newer",
         {{"Ditta-20240302.mdb", 2, 2, true}, {"Ditta-20240301.mdb", 1, 5, false}}, "Ditta-20240301.mdb",
         "05/03/2024 10:00:00"},
        {"a copy recording no moment, its file older",
         {{"Ditta-20240304.mdb", 4, 1, false}, {"Ditta-20240302.mdb", 2, 2, true}}, "Ditta-20240302.mdb",
         "02/03/2024 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : filesIn(backupFolder))
            QFile::remove(backupFolder + QLatin1Char('/') + name);
        for (const Copy& copy : c.copies) {
            const QString file = backupOn(QString::fromUtf8(copy.name), day(copy.day));
            runSql(file, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')")
                             .arg(QString::fromUtf8(copy.name)));
            if (!copy.recorded)
                runSql(file, QStringLiteral("ALTER TABLE Narb DROP COLUMN DATA_COPIA"));
            os::setFileTimes(file, {day(copy.fileDay), {}, {}});
        }
        // Today, after every copy was made: none is recorded as made later.
        setNow(day(28));
        const QString newest = backupFolder + QLatin1Char('/') + QString::fromUtf8(c.newest);
        EXPECT_EQ(maintenance::CopiaPiuRecente(backupFolder), newest);

        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        QString path = QStringLiteral("recente");
        EXPECT_TRUE(maintenance::RecuperaCopia(path, backupFolder, QString()));
        EXPECT_EQ(path, newest);
        EXPECT_EQ(messages().at(messages().size() - 2), question(newest, QString::fromUtf8(c.shown)));
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID DESC LIMIT 1")),
                  QString::fromUtf8(c.newest));
    }
}

// A clock set back (a flat battery) records the copies made since as older
// than those made before: a copy recorded as made later than now is never
// "the newest" over them, and the clean-up deletes it before them.
TEST_F(Restore, CopiesRecordedLaterThanNowGiveWayToTheCopiesMadeSince)
{
    const QDateTime before(QDate(2024, 3, 1), QTime(10, 0));
    backupOn(QStringLiteral("a-2024.mdb"), before);
    backupOn(QStringLiteral("b-2024.mdb"), before.addDays(1));
    backupOn(QStringLiteral("c-2024.mdb"), before.addDays(2));
    const QDateTime setBack(QDate(2000, 1, 1), QTime(10, 0));
    const QString first = backupOn(QStringLiteral("d-2000.mdb"), setBack);
    EXPECT_EQ(maintenance::CopiaPiuRecente(backupFolder), first);

    ModGlobali::PULIZIABCK = true;
    ModGlobali::NBCK = 2;
    const QString second = backupOn(QStringLiteral("e-2000.mdb"), setBack.addDays(1));
    EXPECT_EQ(filesIn(backupFolder), (QStringList{QStringLiteral("d-2000.mdb"), QStringLiteral("e-2000.mdb")}));
    EXPECT_EQ(maintenance::CopiaPiuRecente(backupFolder), second);
}

TEST_F(Restore, OnEqualMomentsTheLaterNameWins)
{
    const QString later = backupOn(QStringLiteral("b.mdb"), day(5));
    backupOn(QStringLiteral("a.mdb"), day(5));
    EXPECT_EQ(maintenance::CopiaPiuRecente(backupFolder), later);
}

TEST_F(Restore, ChosenCopyIsRestoredAndItsFolderRemembered)
{
    makeHistory();
    ui.answerMessage(6);
    ui.answerMessage(1);

    QString path = backupFolder;
    EXPECT_TRUE(maintenance::RecuperaCopia(path, QString(), QStringLiteral("b-vecchia.mdb")));

    EXPECT_EQ(path, older);
    expectDatabaseAsItWas(QStringLiteral("uno"));
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"), ModIni::NomeFileIni()),
              backupFolder);
}

TEST_F(Restore, RefusalsBeforeTheQuestionTouchNothing)
{
    makeHistory();
    const QString empty = root + QStringLiteral("/vuota");
    QDir().mkpath(empty);
    // A folder holding only the copy of another database, as the database's
    // own copies are once it has moved to another folder.
    const QString others = root + QStringLiteral("/altrui");
    QDir().mkpath(others);
    QFile::copy(newer, others + QStringLiteral("/Ditta-20240302.mdb"));
    runSql(others + QStringLiteral("/Ditta-20240302.mdb"), QStringLiteral("UPDATE Narb SET ORIGINE = '/altrove/Ditta.mdb'"));
    const QString noCopy = QStringLiteral("La directory di backup non contiene copie del database in uso.\r\n"
                                          "Per recuperare un'altra copia scegliere \"Recupera una copia di backup\" "
                                          "e la copia nell'elenco.");
    const QString foreign = backupFolder + QStringLiteral("/altro.mdb");
    runSql(foreign, QStringLiteral("CREATE TABLE clienti (id INTEGER)"));
    QFile text(backupFolder + QStringLiteral("/testo.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("non un database");
    text.close();
    struct Refusal {
        QString path;
        QString folder;
        QString item;
        QString message;
    };
    const std::vector<Refusal> refusals = {
        {QStringLiteral("recente"), QString(), QString(),
         QStringLiteral("La directory di backup non esiste. Impossibile recuperare la copia più recente.")},
        {QString(), QString(), QString(), QStringLiteral("Inserire la directory del file di backup da recuperare.")},
        {QStringLiteral("recente"), empty, QString(),
         QStringLiteral("Il recupero della copia di backup non è riuscito. Controllare che il database sia chiuso.")},
        {QStringLiteral("recente"), others, QString(), noCopy},
        {root + QStringLiteral("/manca"), QString(), QString(),
         QStringLiteral("La directory di backup non esiste. Impossibile recuperare la copia.")},
        {empty, QString(), QString(), QStringLiteral("Il recupero della copia di backup è stato annullato.")},
        {backupFolder, QString(), QStringLiteral("manca.mdb"),
         QStringLiteral("Il file di backup indicato non esiste. Impossibile recuperare la copia.")},
        {backupFolder, QString(), QStringLiteral("testo.mdb"),
         QStringLiteral("Il file di backup indicato non è valido. Impossibile recuperare la copia.")},
        // A database of another program: the start would refuse it.
        {foreign, QString(), QString(), QStringLiteral("Impossibile recuperare il backup: il backup scelto non è aggiornato.")},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.message.toStdString());
        ui.answerMessage(1);
        QString path = refusal.path;
        EXPECT_FALSE(maintenance::RecuperaCopia(path, refusal.folder, refusal.item));
        EXPECT_EQ(messages().last(), refusal.message);
        expectDatabaseAsItWas(QStringLiteral("uno;due;tre"));
    }
    EXPECT_EQ(messages().size(), int(refusals.size()));
}

TEST_F(Restore, AnsweringNoCancels)
{
    makeHistory();
    ui.answerMessage(7);
    ui.answerMessage(1);
    QString path = QStringLiteral("recente");
    EXPECT_FALSE(maintenance::RecuperaCopia(path, backupFolder, QString()));
    EXPECT_EQ(messages().last(), QStringLiteral("Il recupero della copia di backup è stato annullato."));
    EXPECT_EQ(ui.shown().last().title, Title);
    // Its Yes replaces the database: an Enter meant for another window
    // answers No.
    EXPECT_EQ(ui.shown().first().style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    expectDatabaseAsItWas(QStringLiteral("uno;due;tre"));
}

TEST_F(Restore, FailureHalfWayLeavesTheWorkingDatabase)
{
    makeHistory();
    struct Failure {
        const char* name;
        std::function<QString(Restore&, ado::Connection&)> arrange;   // gives the copy to restore
        QString message;
    };
    const std::vector<Failure> failures = {
        {"damaged copy",
         [](Restore& t, ado::Connection&) {
             const QString copy = t.backupFolder + QStringLiteral("/guasta.mdb");
             QFile::copy(t.newer, copy);
             // The page of the deliveries is overwritten: the file still opens, its rows are lost.
             const int page = rowsOf(copy, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'CONSEGNE'")).toInt();
             const int pageSize = rowsOf(copy, QStringLiteral("PRAGMA page_size")).toInt();
             QFile file(copy);
             file.open(QIODevice::ReadWrite);
             file.seek(qint64(page - 1) * pageSize);
             file.write(QByteArray(pageSize, '\x5a'));
             return copy;
         },
         QStringLiteral("Non è stato possibile recuperare la copia di backup. Verrà ripristinato il vecchio database.")},
        {"database held by another program",
         [](Restore& t, ado::Connection& holder) {
             holder.open(QStringLiteral("PROVIDER=x;Data Source=") + t.database + QLatin1Char(';'));
             holder.execute(QStringLiteral("SELECT Narb FROM Narb"));
             return t.newer;
         },
         QStringLiteral("Il database risulta aperto da uno o più utenti. Impossibile effettuare l'operazione.")},
        {"work file cannot be made",
         [](Restore& t, ado::Connection&) {
             QDir().mkpath(core::restoreWorkFile() + QStringLiteral("/x"));
             return t.newer;
         },
         QString()},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        ado::Connection holder;
        QString path = failure.arrange(*this, holder);
        ui.answerMessage(6);
        ui.answerMessage(1);

        EXPECT_FALSE(maintenance::RecuperaCopia(path, QString(), QString()));

        if (!failure.message.isEmpty()) {
            EXPECT_EQ(messages().last(), failure.message);
        }
        if (holder.state() == ado::adStateOpen)
            holder.close();
        QDir(core::restoreWorkFile()).removeRecursively();
        expectDatabaseAsItWas(QStringLiteral("uno;due;tre"));
        EXPECT_TRUE(ado::databaseIntact(database));
        QFile::remove(core::restoreSafetyCopy(database));
    }
}

// Level 1 may only view and print; level 0 is nobody logged in.
TEST_F(Restore, OnlyUsersWhoMayChangeDataRestore)
{
    makeHistory();
    for (long level : {0L, 1L}) {
        ModGlobali::LivelloUtente = level;
        QString path = QStringLiteral("recente");
        EXPECT_FALSE(maintenance::RecuperaCopia(path, backupFolder, QString())) << level;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    expectDatabaseAsItWas(QStringLiteral("uno;due;tre"));
}

// A restored database holds what its copy holds, the rows committed into the
// copy's journal included, and nothing of the journal of the database it
// replaces.
TEST_F(Restore, JournalsGoWithTheirOwnFileOnly)
{
    struct Case {
        const char* name;
        std::function<QString(Restore&)> arrange;   // gives the copy to restore
        QString restored;
    };
    const std::vector<Case> cases = {
        {"rows in the journal of the copy",
         [](Restore& t) {
             leaveInJournal(t.newer, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('nel diario')"));
             return t.newer;
         },
         QStringLiteral("uno;due;nel diario")},
        {"rows in the journal of the database replaced",
         [](Restore& t) {
             core::closeProgramConnection();
             leaveInJournal(t.database, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('vecchio')"));
             return t.older;
         },
         QStringLiteral("uno")},
    };
    makeHistory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.arrange(*this);
        ui.answerMessage(6);
        ui.answerMessage(1);

        EXPECT_TRUE(maintenance::RecuperaCopia(path, QString(), QString()));

        core::closeProgramConnection();
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        EXPECT_TRUE(ado::databaseIntact(database));
        EXPECT_EQ(deliveries(), c.restored);
        EXPECT_EQ(marker(database), QStringLiteral("Narb"));
        core::openProgramConnection();
    }
}

} // namespace
