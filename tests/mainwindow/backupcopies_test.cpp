// Backup copies opened as the database with Strumenti > Cambia database: the
// user says whether to work in a copy or only to view it; a copy viewed, or
// one the program may not write, stays a copy that no copy, clean-up or write
// touches while it is in use, and a restore of the newest copy takes the
// copies of the database in use. A read-only database is opened as the start
// opens it: its year is never set up.

#include "core/databasechecks.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/numberingsetup.h"
#include "core/programstate.h"
#include "maintenance/backup.h"
#include "maintenance/frmUtilityDb.h"
#include "mainwindow/MDIForm1.h"
#include "startup/settingsload.h"
#include "platform/os/filetimes.h"
#include "platform/vb/date.h"
#include "startup/firstrunpages.h"
#include "support/databasesandbox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString Done = QStringLiteral("Operazione effettuata.");
const QString ReadOnly =
    QStringLiteral("Il database non può essere modificato: il file è in sola lettura oppure non si dispone dei "
                   "permessi per scriverlo.\r\nL'utente potrà navigare in sola lettura.\r\nPer lavorare normalmente, "
                   "rendere scrivibili il file e la sua cartella o cambiare il database.");

QString workOrView(const QString& copy)
{
    return QStringLiteral("Il file \"") + copy
           + QStringLiteral("\" è una copia di backup.\r\n\r\nSì: si lavora nella copia, che diventa il database di "
                            "lavoro e non è più una copia di backup.\r\nNo: la copia viene aperta solo in visione (sola "
                            "lettura) e resta una copia di backup.\r\n\r\nLavorare nella copia?");
}

QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(10, 0));
}

QByteArray digestOf(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

class BackupCopies : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        startup::setFirstRunWindows(&pages_);
        first = openNewDatabase(QStringLiteral("programma.mdb"));
        ModGlobali::LivelloUtente = 3;
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
        folder = makeFolder(QStringLiteral("copie"));
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), first,
                                            ModIni::NomeFileIni());
        // The year and the settings row the start writes, then a copy at
        // each closing, one kept: every copy of the database, being made
        // from it, carries these settings too.
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        execute(QStringLiteral("UPDATE IMPOSTAZIONI SET CREA_BCK_AUTO = True, APERTURA = False, UNO_AL_GIORNO = False, "
                               "PULIZIABCK = True, NBCK = 1"));
    }

    void TearDown() override
    {
        // Closed on a day of its own: its copy replaces none.
        vb::setClock([] { return day(28); });
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup::setFirstRunWindows(nullptr);
        DatabaseSandbox::TearDown();
    }

    // A copy of the database in use made by the program on the given day,
    // holding the row text first.
    QString copyOn(int d, const QString& name, const QString& text)
    {
        execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%1')").arg(text));
        vb::setClock([d] { return day(d); });
        const QString copy = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(ModApertura::CreaCopia(copy));
        return copy;
    }

    void choose(const QString& file)
    {
        ui.answerModal([file](QWidget& chooser) {
            chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(file);
            chooser.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        });
    }

    static void changeDatabase(MDIForm1& window)
    {
        window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
    }

    // The database files of the folder by name (journal files a reader of
    // this test leaves beside a working database are not copies).
    QStringList copies() const
    {
        return QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    }

    static QString marker(const QString& file) { return rowsOf(file, QStringLiteral("SELECT Narb FROM Narb")); }

    FirstRunPages pages_;
    QString first;
    QString folder;
};

// A copy opened as the database, in each way it can be: while it is in use
// the copy at closing (one kept) never deletes it, and a copy viewed or
// read-only is neither written nor copied. A copy worked in is a database of
// its own: its copy at closing counts only its own copies, and leaves the
// first database's. Then, the program started again on the first database,
// its copy keeping one deletes the first's old copies: a copy only viewed is
// one of them, a copy worked in is the user's work (and its own copy is not
// the first's) and a read-only one is kept as the user made it.
TEST_F(BackupCopies, ACopyInUseOutlivesTheCopyAtClosingAndOnlyAWorkedOrReadOnlyOneOutlivesTheNext)
{
    enum class Opened { Viewed, ReadOnly, WorkedIn };
    struct Case {
        const char* name;
        Opened opened;
        QString markInUse;
        QStringList afterClosing;      // the copies left when the program closes on the opened one
        QStringList afterFirstsCopy;   // the copies left after the first database's copy the day after
    };
    const QString opened = QStringLiteral("programma-20240301-100000.mdb");
    const QString other = QStringLiteral("programma-20240302-100000.mdb");
    const QString ownCopy = QStringLiteral("programma-20240301-100000-20240303-100000.mdb");
    const QString firstsCopy = QStringLiteral("programma-20240304-100000.mdb");
    const std::vector<Case> cases = {
        {"read-only", Opened::ReadOnly, QStringLiteral("BACKUP"), {opened, other}, {opened, firstsCopy}},
        {"viewed", Opened::Viewed, QStringLiteral("BACKUP"), {opened, other}, {firstsCopy}},
        {"worked in", Opened::WorkedIn, QStringLiteral("Narb"), {ownCopy, opened, other},
         {ownCopy, opened, firstsCopy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : copies())
            QFile::remove(folder + QLatin1Char('/') + name);
        core::resetDatabaseChecks();
        openDatabase(first);
        ModGlobali::LivelloUtente = 3;
        ModGlobali::NBCK = -1;
        const QString copy = copyOn(1, opened, QStringLiteral("uno"));
        copyOn(2, other, QStringLiteral("due"));
        if (c.opened == Opened::ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray before = digestOf(copy);

        MDIForm1& window = MDIForm1::Load();
        choose(copy);
        if (c.opened == Opened::ReadOnly) {
            ui.answerMessage(ui::vbOK);   // told read-only, and asked nothing
        } else {
            ui.answerMessage(c.opened == Opened::WorkedIn ? ui::vbYes : ui::vbNo);
        }
        ui.answerMessage(ui::vbOK);   // "Operazione effettuata."
        changeDatabase(window);
        ASSERT_EQ(ModIni::PathDb, copy);
        EXPECT_EQ(ModIni::DatabaseSolaLettura(), c.opened != Opened::WorkedIn);
        EXPECT_EQ(ModGlobali::LivelloUtente, c.opened == Opened::WorkedIn ? 3 : 1);
        EXPECT_EQ(messages().last(), Done);
        vb::setClock([] { return day(3); });
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(copies(), c.afterClosing);
        EXPECT_EQ(marker(copy), c.markInUse);
        if (c.opened != Opened::WorkedIn) {
            EXPECT_EQ(digestOf(copy), before) << "a copy only looked at is not written";
        }

        // The program started again on the first database, chosen again.
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathdb"), first,
                                            ModIni::NomeFileIni());
        core::resetDatabaseChecks();
        openDatabase(first);
        ModGlobali::LivelloUtente = 3;
        ModGlobali::PULIZIABCK = true;
        ModGlobali::NBCK = 1;
        vb::setClock([] { return day(4); });
        EXPECT_TRUE(ModApertura::CreaCopia(folder + QLatin1Char('/') + firstsCopy));
        EXPECT_EQ(copies(), c.afterFirstsCopy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The newest copy opened only to check something stays the newest copy: back
// on the first database, "Recupera la copia di backup più recente" restores
// it, and its question says which copy, of which day.
TEST_F(BackupCopies, ACopyOpenedToViewItStaysTheNewestCopyToRestore)
{
    copyOn(1, QStringLiteral("programma-20240301-100000.mdb"), QStringLiteral("uno"));
    const QString newest = copyOn(2, QStringLiteral("programma-20240302-100000.mdb"), QStringLiteral("due"));
    execute(QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('tre')"));
    const QByteArray before = digestOf(newest);
    MDIForm1& window = MDIForm1::Load();

    choose(newest);
    ui.answerMessage(ui::vbNo);
    ui.answerMessage(ui::vbOK);
    changeDatabase(window);
    const ui::ScriptedUi::Record asked = ui.shown().at(ui.shown().size() - 2);
    EXPECT_EQ(asked.text, workOrView(newest));
    EXPECT_EQ(ui::answersOf(asked.style), (QList<int>{ui::vbYes, ui::vbNo}))
        << "no Cancel: Escape gives no answer";
    EXPECT_EQ(ui::defaultAnswerOf(asked.style), ui::vbNo) << "Enter only views";
    ASSERT_EQ(ModIni::PathDb, newest);
    EXPECT_TRUE(ModIni::DatabaseSolaLettura());
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID")),
              (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));

    choose(first);
    ui.answerMessage(ui::vbOK);
    changeDatabase(window);
    ASSERT_EQ(ModIni::PathDb, first);
    EXPECT_FALSE(ModIni::DatabaseSolaLettura());
    EXPECT_EQ(digestOf(newest), before);
    EXPECT_EQ(marker(newest), QStringLiteral("BACKUP"));

    frmUtilityDb w;
    QTest::mouseClick(w.lblRecBck, Qt::LeftButton);
    ASSERT_TRUE(w.optUtilityDb[1]->isChecked());
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    const QStringList shown = messages();
    EXPECT_EQ(shown.at(shown.size() - 3), QStringLiteral("Recuperando la copia di backup \"") + newest
                                              + QStringLiteral("\" del 02/03/2024 10:00:00 il database corrente "
                                                               "verrà eliminato. Continuare?"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE ORDER BY CONSEGNA_ID")),
              (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));
}

// A database of an earlier year that may not be written is opened as the
// start opens it: told read-only, nothing of the new year written, no error.
TEST_F(BackupCopies, AReadOnlyDatabaseOfAnEarlierYearOpensWithoutSettingUpTheYear)
{
    // A database the program set up in 2023: no account of the current year.
    const QString earlier = makeDatabase(QStringLiteral("ditta 2023.mdb"));
    vb::setClock([] { return QDateTime(QDate(2023, 6, 1), QTime(10, 0)); });
    openDatabase(earlier);
    ModApertura::ModDatabase();
    ModApertura::CaricaGlobali();
    testdb::close();
    vb::setClock({});
    openDatabase(first);
    ASSERT_TRUE(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = digestOf(earlier);
    MDIForm1& window = MDIForm1::Load();

    choose(earlier);
    ui.answerMessage(ui::vbOK);
    ui.answerMessage(ui::vbOK);
    changeDatabase(window);

    EXPECT_EQ(ModIni::PathDb, earlier);
    EXPECT_EQ(messages(), (QStringList{ReadOnly, Done}));
    EXPECT_EQ(ModGlobali::LivelloUtente, 1);
    EXPECT_EQ(programRows(QStringLiteral("SELECT DISTINCT ANNO FROM CONTI_FATTURAZIONE")),
              QStringList{QStringLiteral("2023")});
    MDIForm1::Unload();
    EXPECT_EQ(digestOf(earlier), before);
    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
