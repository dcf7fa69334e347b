// The start: first run and later runs through the INI file, the stored
// database refused or accepted, the database choice with its refusals, the
// first windows, the login's outcome and the single instance.

#include "startupsandbox.h"

#include "core/programstate.h"

#include "core/databasechecks.h"
#include "core/passwords.h"
#include "core/programconnection.h"
#include "core/workfiles.h"
#include "platform/os/ini.h"
#include "platform/os/singleinstance.h"
#include "support/seeding.h"
#include "support/testpaths.h"

#include <QCryptographicHash>
#include <functional>
#include <map>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NotValidAtStart = QStringLiteral("Il database inserito non è aggiornato o non è valido.");
const QString NotValidInChoice = QStringLiteral("Il database inserito non è aggiornato o non è valido. Database non modificato.");
const QString NotChosen = QStringLiteral("Database non inserito.") + CrLf
    + QStringLiteral("Impossibile proseguire l'esecuzione del programma.");
const QString NotChanged = QStringLiteral("Database non modificato.");
const QString NotOpened = QStringLiteral("Impossibile aprire il file. Database non modificato.");

QByteArray digestOf(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class StartTest : public StartupSandbox {};

TEST_F(StartTest, FirstRunCreatesTheDatabaseAndTheNextRunFindsItThroughTheIni)
{
    fixToday(2011, 3, 7);
    const QString database = path(QStringLiteral("dati/ditta.mdb"));   // its folder is made too
    windows.passWelcomePages();
    windows.choose(database);
    ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"

    ASSERT_TRUE(runStart());

    EXPECT_EQ(windows.pagesShown, QStringList({QStringLiteral("Benvenuto in Lorvo!"), QStringLiteral("Imposta il database")}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il database ") + database + QStringLiteral(" non esiste. Vuoi crearlo?")});
    EXPECT_EQ(os::readIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb")), database);
    EXPECT_FALSE(ModIni::NuovoDb) << "its first-run steps are done";
    EXPECT_EQ(ModGlobali::LivelloUtente, 3);
    EXPECT_EQ(ModGlobali::ANNOMAX, 2011);
    const QString closingPage = QStringLiteral("CaricaInfoSetup Complimenti!") + CrLf
        + QStringLiteral("Ora è possibile utilizzare Lorvo||Suggerimento:") + CrLf
        + QStringLiteral("Per controllare e modificare le impostazioni del programma, selezionare dal menù:") + CrLf
        + QStringLiteral("Strumenti --> Impostazioni programma");
    EXPECT_EQ(mainWindow.calls, QStringList({QStringLiteral("load"), QStringLiteral("show"),
                                             QStringLiteral("CaricaNextNumber 1"), QStringLiteral("CaricaIntestazione 1"),
                                             closingPage}));

    // The next run of the program.
    mainWindow.unload();
    startup::releaseInstanceLock();
    core::resetProgramState();
    mainWindow.calls.clear();

    ASSERT_TRUE(runStart());
    EXPECT_EQ(ModIni::PathDb, database);
    EXPECT_FALSE(ModIni::NuovoDb);
    EXPECT_EQ(windows.choosersShown, 1);
    EXPECT_EQ(mainWindow.calls, QStringList({QStringLiteral("load"), QStringLiteral("show")}));
}

// The program started without its resources beside it: the resource folder,
// template and all, is not there. Creating the first database names the
// missing template, whether the new database's folder exists or not, creates
// nothing, reports no unexpected error, and the program ends.
TEST_F(StartTest, FirstRunWithoutTheTemplateNamesItAndEnds)
{
    makeFolder(QStringLiteral("dati"));
    const QString missingResources = path(QStringLiteral("share/lorvo"));
    for (const QString& database : {path(QStringLiteral("dati/ditta.mdb")), path(QStringLiteral("nuova/ditta.mdb"))}) {
        SCOPED_TRACE(database.toStdString());
        core::resetProgramState();
        os::setResourceFolder(missingResources);
        windows.passWelcomePages();
        windows.choose(database);
        ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"
        ui.answerMessage(ui::vbOK);
        ui.answerMessage(ui::vbOK);
        const qsizetype shownBefore = messages().size();

        EXPECT_FALSE(runStart());

        EXPECT_EQ(messages().mid(shownBefore + 1),
                  QStringList({QStringLiteral("Controllare che esista il file dbstruttura nella cartella di installazione")
                                   + CrLf + missingResources + QStringLiteral("/dbstruttura"),
                               QStringLiteral("File non creato.")}));
        EXPECT_FALSE(QFileInfo::exists(database));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nuova"))));
        EXPECT_FALSE(QFileInfo::exists(missingResources));
        EXPECT_TRUE(mainWindow.calls.isEmpty());
        startup::releaseInstanceLock();
    }
}

// The first run's chooser opens in the program folder: a database made there
// as "Temp" is the user's, there at every later start with its rows.
TEST_F(StartTest, DatabaseNamedTempInTheProgramFolderOutlivesTheNextStarts)
{
    fixToday(2011, 3, 7);
    const QString database = path(QStringLiteral("home/Temp.mdb"));
    windows.passWelcomePages();
    windows.choose(database);
    ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"
    ASSERT_TRUE(runStart());
    testwrites::execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('prima consegna')"));

    for (int run = 0; run < 2; ++run) {
        mainWindow.unload();
        testdb::close();
        startup::releaseInstanceLock();
        core::resetProgramState();
        ASSERT_TRUE(runStart());
        EXPECT_EQ(ModIni::PathDb, database);
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringLiteral("prima consegna"));
    }
    EXPECT_EQ(windows.choosersShown, 1);
}

// A name chosen without its folder is stored whole, so that a start from
// another folder finds the same database.
TEST_F(StartTest, DatabaseChosenByARelativeNameIsStoredAbsolute)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    windows.passWelcomePages();
    windows.choose(QStringLiteral("relativo.mdb"));
    ui.answerMessage(ui::vbYes);   // "... non esiste. Vuoi crearlo?"

    const bool started = runStart();
    QDir::setCurrent(before);

    ASSERT_TRUE(started);
    EXPECT_EQ(os::readIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb")),
              path(QStringLiteral("relativo.mdb")));
    EXPECT_EQ(ModIni::PathDb, path(QStringLiteral("relativo.mdb")));
}

TEST_F(StartTest, MissingStoredDatabaseLeadsToTheFirstRunChoiceAndCancellingEndsWithoutWindow)
{
    storeDatabasePath(path(QStringLiteral("sparito.mdb")));
    windows.passWelcomePages();
    windows.cancelChooser();
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(runStart());
    EXPECT_EQ(messages(), QStringList{NotChosen});
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

TEST_F(StartTest, ClosingAWelcomePageEndsAtOnce)
{
    windows.pageAnswers.push_back(QStringLiteral("annulla"));

    EXPECT_FALSE(runStart());
    EXPECT_EQ(windows.choosersShown, 0);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

TEST_F(StartTest, StoredFileThatIsNoDatabaseOfOursIsRefusedAndLeftUntouched)
{
    for (const QString& stored : {makeForeignDatabase(QStringLiteral("altro.mdb")), makeTextFile(QStringLiteral("testo.mdb"))}) {
        SCOPED_TRACE(stored.toStdString());
        storeDatabasePath(stored);
        const QByteArray before = digestOf(stored);
        const qsizetype shownBefore = messages().size();
        ui.answerMessage(ui::vbOK);       // why the file is refused
        windows.cancelChooser();
        ui.answerMessage(ui::vbOK);       // "Database non modificato."

        EXPECT_FALSE(runStart());

        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), shownBefore + 2);
        // A file that does not even open is told so, in the choice's words.
        EXPECT_EQ(shown.at(shown.size() - 2), stored.endsWith(QStringLiteral("testo.mdb")) ? NotOpened : NotValidAtStart);
        EXPECT_EQ(ui.shown().at(ui.shown().size() - 2).title, QStringLiteral("Apri database"));
        EXPECT_EQ(shown.last(), NotChanged);
        EXPECT_EQ(digestOf(stored), before);
        EXPECT_TRUE(mainWindow.calls.isEmpty());
    }
}

TEST_F(StartTest, StoredTemplateIsRefusedAndLeftUntouched)
{
    const QString modello = makeDatabase(QStringLiteral("dbstruttura"));   // the template of this test
    os::setResourceFolder(root);
    storeDatabasePath(modello);
    const QByteArray before = digestOf(modello);
    ui.answerMessage(ui::vbOK);
    windows.cancelChooser();
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(runStart());
    EXPECT_EQ(messages(), QStringList({NotValidAtStart, NotChanged}));
    EXPECT_EQ(digestOf(modello), before);
}

TEST_F(StartTest, OutdatedDatabaseOpensReadOnlyAfterItsMessage)
{
    storeDatabasePath(makeOutdatedDatabase(QStringLiteral("vecchio.mdb")));
    ui.answerMessage(ui::vbOK);

    ASSERT_TRUE(runStart());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.") + CrLf));
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
}

// A valid database the user may not write opens for reading only, after a
// message of its own; nothing is written to it or created beside it.
TEST_F(StartTest, ReadOnlyDatabaseOpensAtLevelOneAndIsNeverWritten)
{
    makeFolder(QStringLiteral("sola"));
    const QString database = makeDatabase(QStringLiteral("sola/ditta.mdb"));
    storeDatabasePath(database);
    ASSERT_TRUE(runStart());   // writes the settings row
    mainWindow.unload();
    ModGlobali::Connessione.close();
    startup::releaseInstanceLock();
    core::resetProgramState();
    ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = digestOf(database);
    ui.answerMessage(ui::vbOK);

    ASSERT_TRUE(runStart());

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Il database non può essere modificato")));
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_TRUE(ModIni::DatabaseSolaLettura());
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("show")));
    ModGlobali::Connessione.close();
    EXPECT_EQ(digestOf(database), before);
    EXPECT_EQ(QDir(QFileInfo(database).path()).entryList(QDir::Files), QStringList{QStringLiteral("ditta.mdb")});
}

// A database the program may not write, still without its settings row,
// opens with the settings' defaults held in memory: nothing is written to it,
// no error is shown, and the user may only look (level 1), the copy opened
// to view it included.
TEST_F(StartTest, DatabaseThatMayOnlyBeLookedAtWorksWithoutItsSettingsRow)
{
    struct Case {
        const char* name;
        std::function<void(const QString& database)> arrange;
        QStringList told;   // the start's messages, by their beginnings
    };
    const std::vector<Case> cases = {
        {"a read-only file",
         [this](const QString& database) {
             ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
             ui.answerMessage(ui::vbOK);
         },
         {QStringLiteral("Il database non può essere modificato")}},
        {"a backup copy opened only to view it",
         [this](const QString& database) {
             runSql(database, QStringLiteral("UPDATE Narb SET Narb = 'BACKUP'"));
             ui.answerMessage(ui::vbNo);
         },
         {QStringLiteral("Il file ")}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("guarda%1").arg(++n);
        makeFolder(folder);
        const QString database = makeDatabase(folder + QStringLiteral("/ditta.mdb"));
        ASSERT_EQ(rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM IMPOSTAZIONI")), QStringLiteral("0"));
        storeDatabasePath(database);
        c.arrange(database);
        const QByteArray before = digestOf(database);
        const qsizetype shownBefore = messages().size();

        ASSERT_TRUE(runStart());

        const QStringList shown = messages().mid(shownBefore);
        ASSERT_EQ(shown.size(), c.told.size()) << shown.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown.at(i).startsWith(c.told.at(i))) << shown.at(i).toStdString();
        EXPECT_EQ(ModGlobali::LivelloUtente, 1);
        EXPECT_EQ(ModGlobali::COMUNE, QStringLiteral("ROMA"));
        EXPECT_TRUE(ModGlobali::SALVA_IMPO_FORM);
        EXPECT_EQ(ModGlobali::NBCK, 10);
        core::closeProgramConnection();
        mainWindow.unload();
        startup::releaseInstanceLock();
        core::resetProgramState();
        EXPECT_EQ(digestOf(database), before);
        EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM IMPOSTAZIONI")), QStringLiteral("0"));
    }
}

// A backup copy the start opens as the database, whichever way it is reached,
// asks whether to work in it or only to view it. Worked in, it is the user's
// work from then on and carries the working database's mark, so that no
// clean-up of old copies ever deletes it; viewed, it opens for reading only
// and stays a copy. One the program may not write is never written, mark
// included, and asks nothing.
TEST_F(StartTest, ABackupCopyOpenedAsTheDatabaseTakesTheWorkingMark)
{
    struct Case {
        const char* name;
        std::function<void(const QString& copy)> arrange;
        bool readOnly;
        QString mark;
    };
    const auto workInIt = [this] { ui.answerMessage(ui::vbYes); };
    const std::vector<Case> cases = {
        {"stored in the INI file",
         [&](const QString& copy) {
             storeDatabasePath(copy);
             workInIt();
         },
         false, QStringLiteral("Narb")},
        {"stored in the INI file, only viewed",
         [this](const QString& copy) {
             storeDatabasePath(copy);
             ui.answerMessage(ui::vbNo);
         },
         true, QStringLiteral("BACKUP")},
        {"chosen at the first run",
         [&](const QString& copy) {
             windows.passWelcomePages();
             windows.choose(copy);
             workInIt();
         },
         false, QStringLiteral("Narb")},
        {"chosen after the stored file was refused",
         [&](const QString& copy) {
             storeDatabasePath(makeForeignDatabase(QStringLiteral("altro.sqlite")));
             ui.answerMessage(ui::vbOK);   // the stored file is not valid
             windows.choose(copy);
             workInIt();
         },
         false, QStringLiteral("Narb")},
        {"stored and read-only",
         [this](const QString& copy) {
             ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
             storeDatabasePath(copy);
             ui.answerMessage(ui::vbOK);   // the database cannot be changed
         },
         true, QStringLiteral("BACKUP")},
    };
    const auto endRun = [this] {
        core::closeProgramConnection();
        mainWindow.unload();
        startup::releaseInstanceLock();
        core::resetProgramState();
        QFile::remove(iniFile());
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("caso%1").arg(++n);
        makeFolder(folder);
        // A copy of a database in use: one the program has started on, with
        // the backup mark.
        const QString copy = makeDatabase(folder + QStringLiteral("/ditta-20240301.mdb"));
        storeDatabasePath(copy);
        ASSERT_TRUE(runStart());
        endRun();
        runSql(copy, QStringLiteral("UPDATE Narb SET Narb = 'BACKUP'"));
        c.arrange(copy);

        ASSERT_TRUE(runStart());

        EXPECT_EQ(ModIni::PathDb, copy);
        EXPECT_EQ(ModIni::DatabaseSolaLettura(), c.readOnly);
        endRun();
        EXPECT_EQ(rowsOf(copy, QStringLiteral("SELECT Narb FROM Narb")), c.mark);
    }
}

// The checks only look: a database in the journal mode of the program gets
// no "-shm" or "-wal" file beside it and keeps every byte.
TEST_F(StartTest, ChecksOfADatabaseCreateNothingBesideIt)
{
    makeFolder(QStringLiteral("guardato"));
    const QString database = makeDatabase(QStringLiteral("guardato/ditta.mdb"));
    runSql(database, QStringLiteral("PRAGMA journal_mode=WAL"));
    const QByteArray before = digestOf(database);

    EXPECT_TRUE(ModApertura::ProvaApertura(database));
    EXPECT_TRUE(ModIni::dbValido(database));
    ModIni::CtrlAggiornamentoDb(database);

    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(digestOf(database), before);
    EXPECT_EQ(QDir(QFileInfo(database).path()).entryList(QDir::Files), QStringList{QStringLiteral("ditta.mdb")});
}

namespace {

// Every file in a folder with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile in(QDir(folder).filePath(name));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        files[name] = in.readAll();
    }
    return files;
}

} // namespace

// The start checks the stored file on the program's connection as it opens
// it. Each kind of file leads where it did: what the user is told, whether
// the program goes on and how; a file refused, and one that may not be
// written, keeps every byte and gets nothing beside it.
TEST_F(StartTest, EachKindOfStoredFileIsToldAndARefusedOneIsLeftAsItWas)
{
    enum class Outcome { Opens, OpensReadOnly, Refused };
    const auto writeBytes = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // The first page of an old Access file.
    const QByteArray accessPage = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24)
        + QByteArray(2024, '\x5a');
    const struct {
        const char* what;
        std::function<QString(const QString& folder)> make;
        Outcome outcome;
        QString firstMessage;
    } cases[] = {
        {"a database of ours", [&](const QString& f) { return makeDatabase(f + "/ditta.mdb"); }, Outcome::Opens, {}},
        {"an outdated database", [&](const QString& f) { return makeOutdatedDatabase(f + "/ditta.mdb"); },
         Outcome::Opens, QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.")},
        {"a database the user may not write", [&](const QString& f) {
             const QString database = makeDatabase(f + "/ditta.mdb");
             storeDatabasePath(database);   // a database used before: its settings row is there
             EXPECT_TRUE(runStart());
             mainWindow.unload();
             ModGlobali::Connessione.close();
             startup::releaseInstanceLock();
             core::resetProgramState();
             QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return database;
         }, Outcome::OpensReadOnly, QStringLiteral("Il database non può essere modificato")},
        {"another program's database", [&](const QString& f) { return makeForeignDatabase(f + "/ditta.mdb"); },
         Outcome::Refused, NotValidAtStart},
        {"another program's database in the journal mode WAL", [&](const QString& f) {
             const QString database = makeForeignDatabase(f + "/ditta.mdb");
             runSql(database, QStringLiteral("PRAGMA journal_mode=WAL"));
             return database;
         }, Outcome::Refused, NotValidAtStart},
        {"an empty file", [&](const QString& f) {
             writeBytes(path(f + "/ditta.mdb"), {});
             return path(f + "/ditta.mdb");
         }, Outcome::Refused, NotValidAtStart},
        {"a text file", [&](const QString& f) { return makeTextFile(f + "/ditta.mdb"); }, Outcome::Refused, NotOpened},
        {"an old Access file", [&](const QString& f) {
             writeBytes(path(f + "/ditta.mdb"), accessPage);
             return path(f + "/ditta.mdb");
         }, Outcome::Refused, NotOpened},
        {"the template", [&](const QString& f) {
             const QString modello = makeDatabase(f + "/dbstruttura");
             os::setResourceFolder(path(f));
             return modello;
         }, Outcome::Refused, NotValidAtStart},
    };
    int folders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QStringLiteral("caso%1").arg(++folders);
        makeFolder(folder);
        readResourcesFromBuild();
        const QString stored = c.make(folder);
        storeDatabasePath(stored);
        const std::map<QString, QByteArray> before = filesIn(path(folder));
        const bool refused = c.outcome == Outcome::Refused;
        const int boxes = refused ? 2 : c.firstMessage.isEmpty() ? 0 : 1;
        for (int box = 0; box < boxes; ++box)
            ui.answerMessage(ui::vbOK);
        if (refused)
            windows.cancelChooser();
        const qsizetype shownBefore = ui.shown().size();

        EXPECT_EQ(runStart(), !refused);

        const QList<ui::ScriptedUi::Record> shown = ui.shown().mid(shownBefore);
        ASSERT_EQ(shown.size(), boxes);
        if (boxes > 0) {
            EXPECT_TRUE(shown.first().text.contains(c.firstMessage))
                << shown.first().text.toStdString();
        }
        if (refused) {
            // Why, in the start's own box, and never as an unexpected error.
            EXPECT_EQ(shown.first().text, c.firstMessage);
            EXPECT_EQ(shown.first().title, QStringLiteral("Apri database"));
            EXPECT_EQ(shown.last().text, NotChanged);
            EXPECT_FALSE(programConnectionOpen());
        } else {
            EXPECT_TRUE(programConnectionOpen());
            EXPECT_EQ(ModIni::DatabaseSolaLettura(), c.outcome == Outcome::OpensReadOnly);
            EXPECT_EQ(ModGlobali::LivelloUtente, c.firstMessage.isEmpty() ? 3 : 1);
            if (c.outcome == Outcome::Opens) {   // the settings row written
                EXPECT_EQ(rowsOf(stored, QStringLiteral("SELECT count(*) FROM IMPOSTAZIONI")), QStringLiteral("1"));
            }
        }

        if (core::mainWindowLoaded())
            mainWindow.unload();
        if (programConnectionOpen())
            ModGlobali::Connessione.close();
        startup::releaseInstanceLock();
        core::resetProgramState();
        if (refused || c.outcome == Outcome::OpensReadOnly)
            EXPECT_EQ(filesIn(path(folder)), before);
        else
            EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files), QStringList{QStringLiteral("ditta.mdb")});
    }
}

// A stored file gone since the last run: the check reports it, creates
// nothing and leaves the connection closed.
TEST_F(StartTest, CheckedOpeningOfAMissingFileReportsItAndCreatesNothing)
{
    ModIni::PathDb = path(QStringLiteral("sparito.mdb"));
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(core::openCheckedProgramConnection().valid);

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Impossibile trovare il file"))) << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("ModIni_dbValido")));
    EXPECT_FALSE(programConnectionOpen());
    EXPECT_TRUE(QDir(root).entryList({QStringLiteral("sparito*")}, QDir::Files).isEmpty());
}

TEST_F(StartTest, RefusedLoginUnloadsTheMainWindowAndEnds)
{
    const QString database = makeDatabase(QStringLiteral("ditta.mdb"));
    runSql(database, qPrintable(QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('admin', '%1', 3)")
                                    .arg(ModLogin::HashPassword(QStringLiteral("segreta")))));
    storeDatabasePath(database);
    ui.answerModal();   // the login dialog closed from its close box

    EXPECT_FALSE(runStart());
    EXPECT_EQ(mainWindow.calls, QStringList({QStringLiteral("load"), QStringLiteral("unload")}));
}

TEST_F(StartTest, ScheduleOpensAtStartWhenTheSettingsAskForIt)
{
    const QString database = makeDatabase(QStringLiteral("ditta.mdb"));
    storeDatabasePath(database);
    ASSERT_TRUE(runStart());   // writes the settings row
    mainWindow.unload();
    ModGlobali::Connessione.close();
    startup::releaseInstanceLock();
    runSql(database, "UPDATE IMPOSTAZIONI SET VIS_SCADENZARIO = -1");
    mainWindow.calls.clear();

    ASSERT_TRUE(runStart());
    EXPECT_EQ(mainWindow.calls, QStringList({QStringLiteral("load"), QStringLiteral("show"),
                                             QStringLiteral("ImpostaFiltroPag T 1 0 0"),
                                             QStringLiteral("CaricaPagamenti SELECT schedule")}));
}

TEST_F(StartTest, SecondInstanceIsRefused)
{
    os::SingleInstance running(os::exeName());
    ASSERT_TRUE(running.acquire());
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(runStart());

    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().text, os::exeName() + QStringLiteral(" è già in esecuzione "));
    EXPECT_EQ(ui.shown().first().style, ui::vbExclamation | ui::vbOKOnly);
    EXPECT_EQ(windows.pagesShown.size(), 0);
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(StartTest, OpenProbeTellsDatabasesFromOtherFilesSilently)
{
    EXPECT_TRUE(ModApertura::ProvaApertura(makeDatabase(QStringLiteral("ditta.mdb"))));
    EXPECT_FALSE(ModApertura::ProvaApertura(makeTextFile(QStringLiteral("testo.mdb"))));
    EXPECT_FALSE(ModApertura::ProvaApertura(path(QStringLiteral("nessuno.mdb"))));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// The database choice without the welcome pages, as Strumenti > Cambia
// database and the start after a refused database run it.
class DatabaseChoiceTest : public StartupSandbox {};

struct RefusedChoice {
    const char* name;
    QString (*make)(DatabaseChoiceTest&);   // the path the user confirms
    QStringList messages;
};

TEST_F(DatabaseChoiceTest, RefusalsTellWhy)
{
    const RefusedChoice cases[] = {
        {"empty path", [](DatabaseChoiceTest&) { return QString(); }, {NotChosen}},
        {"removable drive",
         [](DatabaseChoiceTest& t) { return t.path(QStringLiteral("usb/ditta.mdb")); },
         {QStringLiteral("L'unità disco inserita è rimovibile")}},
        {"CD-ROM",
         [](DatabaseChoiceTest& t) { return t.path(QStringLiteral("cd/ditta.mdb")); },
         {QStringLiteral("L'unità disco inserita è un CD-ROM")}},
        {"template",
         [](DatabaseChoiceTest&) { return testpaths::resourceFolder() + QStringLiteral("/dbstruttura"); },
         {QStringLiteral("Il file permette di creare dei database vuoti. Impossibile aprirlo.")}},
    };
    for (const RefusedChoice& refused : cases) {
        SCOPED_TRACE(refused.name);
        const qsizetype before = messages().size();
        const QString chosen = refused.make(*this);
        windows.choose(chosen);
        for (qsizetype i = 0; i < refused.messages.size(); ++i)
            ui.answerMessage(ui::vbOK);
        EXPECT_FALSE(ModIni::SetDBname(false));
        EXPECT_EQ(messages().mid(before), refused.messages);
        EXPECT_TRUE(ModIni::PathDb.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(DatabaseChoiceTest, CancelledChooserLeavesTheDatabaseAsItWas)
{
    windows.cancelChooser();
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(ModIni::SetDBname(false));
    EXPECT_EQ(messages(), QStringList{NotChanged});
}

TEST_F(DatabaseChoiceTest, FilesThatAreNotOurDatabasesSendTheUserBackToTheChooser)
{
    const QString foreign = makeForeignDatabase(QStringLiteral("altro.mdb"));
    const QByteArray before = digestOf(foreign);
    windows.choose(makeTextFile(QStringLiteral("testo.mdb")));
    ui.answerMessage(ui::vbOK);
    windows.choose(foreign);
    ui.answerMessage(ui::vbOK);
    const QString good = makeDatabase(QStringLiteral("ditta.mdb"));
    windows.choose(good);

    EXPECT_TRUE(ModIni::SetDBname(false));
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Impossibile aprire il file. Database non modificato."), NotValidInChoice}));
    EXPECT_EQ(digestOf(foreign), before);
    EXPECT_EQ(ModIni::PathDb, good);
    EXPECT_EQ(os::readIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb")), good);
    EXPECT_FALSE(ModIni::NuovoDb);
}

// The program's work folder is no place for a database: the chooser's answer
// there, or below it, is refused with a message and the chooser asked again.
TEST_F(DatabaseChoiceTest, TheWorkFolderIsRefused)
{
    const QString good = makeDatabase(QStringLiteral("ditta.mdb"));
    const QStringList refused = {core::workFolder() + QStringLiteral("/ditta.mdb"),
                                 core::workFolder() + QStringLiteral("/sotto/ditta.mdb")};
    for (const QString& chosen : refused) {
        windows.choose(chosen);
        ui.answerMessage(ui::vbOK);
    }
    windows.choose(good);

    EXPECT_TRUE(ModIni::SetDBname(false));
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("La cartella indicata è riservata ai file di lavoro del "
                                                        "programma. Sceglierne un'altra.")));
    EXPECT_EQ(windows.choosersShown, 3);
    EXPECT_EQ(ModIni::PathDb, good);
    EXPECT_TRUE(QDir(core::workFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DatabaseChoiceTest, OutdatedDatabaseIsAcceptedReadOnly)
{
    const QString outdated = makeOutdatedDatabase(QStringLiteral("vecchio.mdb"));
    windows.choose(outdated);
    ui.answerMessage(ui::vbOK);

    EXPECT_TRUE(ModIni::SetDBname(false));
    EXPECT_EQ(ModIni::PathDb, outdated);
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_TRUE(ModIni::DatabaseNonAggiornato());
}

TEST_F(DatabaseChoiceTest, DecliningTheCreationAsksAgain)
{
    const QString missing = path(QStringLiteral("nuovo.mdb"));
    windows.choose(missing);
    ui.answerMessage(ui::vbNo);
    windows.cancelChooser();
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(ModIni::SetDBname(false));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(windows.choosersShown, 2);
}

TEST_F(DatabaseChoiceTest, MissingTemplateIsToldAndNothingIsCreated)
{
    QDir(root).mkdir(QStringLiteral("vuota"));
    os::setResourceFolder(path(QStringLiteral("vuota")));
    const QString missing = path(QStringLiteral("nuovo.mdb"));
    windows.choose(missing);
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);

    EXPECT_FALSE(ModIni::SetDBname(false));
    EXPECT_EQ(messages().mid(1), QStringList({QStringLiteral("Controllare che esista il file dbstruttura nella cartella di installazione")
                                                  + CrLf + path(QStringLiteral("vuota/dbstruttura")),
                                              QStringLiteral("File non creato.")}));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(ModIni::NuovoDb);
}

TEST_F(DatabaseChoiceTest, CreationMakesOneMissingFolderLevelOnly)
{
    EXPECT_TRUE(ModIni::CreaDatabase(path(QStringLiteral("nuova/ditta.mdb"))));
    EXPECT_TRUE(ModIni::NuovoDb);
    EXPECT_TRUE(ModIni::dbValido(path(QStringLiteral("nuova/ditta.mdb"))));

    ui.answerMessage(ui::vbOK);   // the folder cannot be made: the standard error report
    EXPECT_FALSE(ModIni::CreaDatabase(path(QStringLiteral("a/b/ditta.mdb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a"))));
}
