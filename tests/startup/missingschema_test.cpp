// A database of the program that lacks a table or a column the program
// uses is refused at the start, in the database choice and as a backup copy
// to restore, with a message naming what it lacks, and is left as it was; the
// gaps the program lives with (an older version's VAT class, a copy's origin)
// still open, an older version for viewing and printing only.

#include "startupsandbox.h"

#include "core/databasechecks.h"
#include "core/programstate.h"
#include "maintenance/restore.h"
#include "platform/os/ini.h"

#include <QCryptographicHash>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NotValidAtStart = QStringLiteral("Il database inserito non è aggiornato o non è valido.");
const QString NotValidInChoice =
    QStringLiteral("Il database inserito non è aggiornato o non è valido. Database non modificato.");
const QString NotChanged = QStringLiteral("Database non modificato.");

QByteArray digestOf(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

// A database of the program broken by statements, and the line that names
// what it then lacks (empty: the database opens).
struct Gap {
    const char* what;
    QStringList statements;
    QString named;
    bool older = false;   // opens for reading only, after the version check's message
};

const QString OlderVersion = QStringLiteral("Il database non è stato aggiornato alla versione 5.4.0.");

const Gap Gaps[] = {
    {"no instalments", {QStringLiteral("DROP TABLE PAGAMENTI")},
     QStringLiteral("Nel database mancano: tabella PAGAMENTI.")},
    {"no reference of a document", {QStringLiteral("ALTER TABLE FATTURE DROP COLUMN RIFERIMENTO")},
     QStringLiteral("Nel database mancano: colonna FATTURE.RIFERIMENTO.")},
    {"no deliveries", {QStringLiteral("DROP TABLE CONSEGNE")},
     QStringLiteral("Nel database mancano: tabella CONSEGNE.")},
    // Named in the order of the schema, whatever order they went in.
    {"two gaps", {QStringLiteral("DROP TABLE COMUNE"), QStringLiteral("ALTER TABLE ANAGRAFICA DROP COLUMN SCONTO")},
     QStringLiteral("Nel database mancano: colonna ANAGRAFICA.SCONTO, tabella COMUNE.")},
    // Only the marker left: the first ten of the 26 other tables are named
    // (the deliveries table is left out: without the VAT class the file is
    // of an older version, which had none).
    {"only the marker",
     {QStringLiteral("DROP TABLE FATTURE"), QStringLiteral("DROP TABLE DETT_FATTURE"), QStringLiteral("DROP TABLE DOC_ENTRATA"),
      QStringLiteral("DROP TABLE DOCTODOC"), QStringLiteral("DROP TABLE PAGAMENTI"), QStringLiteral("DROP TABLE ANAGRAFICA"),
      QStringLiteral("DROP TABLE RECAPITI"), QStringLiteral("DROP TABLE R_REC_TIPO"), QStringLiteral("DROP TABLE RUBRICA"),
      QStringLiteral("DROP TABLE TIPO"), QStringLiteral("DROP TABLE PRODOTTI"), QStringLiteral("DROP TABLE PRODTOANAG"),
      QStringLiteral("DROP TABLE ARTICOLI"), QStringLiteral("DROP TABLE ALIQUOTE_IVA"), QStringLiteral("DROP TABLE MOD_PAGAMENTO"),
      QStringLiteral("DROP TABLE MEZZI_PAGAMENTO"), QStringLiteral("DROP TABLE CONSEGNE"),
      QStringLiteral("DROP TABLE CONTI_FATTURAZIONE"), QStringLiteral("DROP TABLE NUMERAZIONE"),
      QStringLiteral("DROP TABLE IMPOSTAZIONI"), QStringLiteral("DROP TABLE UTENTI"), QStringLiteral("DROP TABLE INTESTAZIONE"),
      QStringLiteral("DROP TABLE LOGHI"), QStringLiteral("DROP TABLE PAESE"), QStringLiteral("DROP TABLE REGIONE"),
      QStringLiteral("DROP TABLE PROVINCIA"), QStringLiteral("DROP TABLE COMUNE")},
     QStringLiteral("Nel database mancano: tabella FATTURE, tabella DETT_FATTURE, tabella DOC_ENTRATA, tabella DOCTODOC, "
                    "tabella PAGAMENTI, tabella ANAGRAFICA, tabella RECAPITI, tabella R_REC_TIPO, tabella RUBRICA, "
                    "tabella TIPO e altre 16 tabelle o colonne.")},
    // A database made before copies recorded their origin and the backup
    // settings were kept.
    {"an older version's settings and marker",
     {QStringLiteral("ALTER TABLE Narb DROP COLUMN ORIGINE"), QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN CREA_BCK_AUTO"),
      QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN UNO_AL_GIORNO"),
      QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN APERTURA"),
      QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN PULIZIABCK"), QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN NBCK")},
     QString()},
    // An older version, without the VAT class and the deliveries: it opens
    // for reading only after its message (see the start's tests); what it
    // lacks besides is named.
    {"an older version lacking a table besides",
     {QStringLiteral("ALTER TABLE DETT_FATTURE DROP COLUMN TIPO_IVA"), QStringLiteral("DROP TABLE CONSEGNE"),
      QStringLiteral("DROP TABLE LOGHI")},
     QStringLiteral("Nel database mancano: tabella LOGHI.")},
    {"an older version",
     {QStringLiteral("ALTER TABLE DETT_FATTURE DROP COLUMN TIPO_IVA"), QStringLiteral("DROP TABLE CONSEGNE")}, QString(),
     true},
    // One settings column more than an older version lacks.
    {"a settings column", {QStringLiteral("ALTER TABLE IMPOSTAZIONI DROP COLUMN VIS_SCADENZARIO")},
     QStringLiteral("Nel database mancano: colonna IMPOSTAZIONI.VIS_SCADENZARIO.")},
};

class MissingSchemaTest : public StartupSandbox {
protected:
    QString makeBroken(const Gap& gap, const QString& name)
    {
        const QString database = makeDatabase(name);
        for (const QString& statement : gap.statements)
            runSql(database, statement);
        return database;
    }

    // Back to a fresh start for the next case.
    void endRun()
    {
        if (core::mainWindowLoaded())
            mainWindow.unload();
        if (programConnectionOpen())
            ModGlobali::Connessione.close();
        startup::releaseInstanceLock();
        core::resetProgramState();
    }
};

TEST_F(MissingSchemaTest, TheStartRefusesAStoredDatabaseNamingWhatItLacks)
{
    int made = 0;
    for (const Gap& gap : Gaps) {
        SCOPED_TRACE(gap.what);
        const QString database = makeBroken(gap, QStringLiteral("ditta%1.mdb").arg(++made));
        storeDatabasePath(database);
        const QByteArray before = digestOf(database);
        const bool refused = !gap.named.isEmpty();
        if (refused) {
            ui.answerMessage(ui::vbOK);
            windows.cancelChooser();
            ui.answerMessage(ui::vbOK);
        }
        if (gap.older)
            ui.answerMessage(ui::vbOK);
        const qsizetype shownBefore = ui.shown().size();

        EXPECT_EQ(runStart(), !refused);

        const QList<ui::ScriptedUi::Record> shown = ui.shown().mid(shownBefore);
        if (refused) {
            ASSERT_EQ(shown.size(), 2);
            EXPECT_EQ(shown.first().text.toStdString(), (NotValidAtStart + CrLf + gap.named).toStdString());
            EXPECT_EQ(shown.first().title, QStringLiteral("Apri database"));
            EXPECT_EQ(shown.last().text, NotChanged);
            EXPECT_FALSE(programConnectionOpen());
            EXPECT_EQ(digestOf(database), before);
        } else {
            ASSERT_EQ(shown.size(), gap.older ? 1 : 0);
            if (gap.older) {
                EXPECT_TRUE(shown.first().text.startsWith(OlderVersion)) << shown.first().text.toStdString();
            }
            EXPECT_TRUE(programConnectionOpen());
            EXPECT_EQ(ModGlobali::LivelloUtente, gap.older ? 1 : 3);
        }
        endRun();
    }
}

TEST_F(MissingSchemaTest, TheChoiceRefusesADatabaseNamingWhatItLacksAndKeepsTheOneInUse)
{
    const QString inUse = makeDatabase(QStringLiteral("in_uso.mdb"));
    int made = 0;
    for (const Gap& gap : Gaps) {
        SCOPED_TRACE(gap.what);
        ModIni::PathDb = inUse;
        ASSERT_TRUE(os::writeIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb"), inUse));
        const QString database = makeBroken(gap, QStringLiteral("scelto%1.mdb").arg(++made));
        const QByteArray before = digestOf(database);
        const bool refused = !gap.named.isEmpty();
        windows.choose(database);
        if (refused) {
            ui.answerMessage(ui::vbOK);
            windows.cancelChooser();
            ui.answerMessage(ui::vbOK);
        }
        if (gap.older)
            ui.answerMessage(ui::vbOK);
        const qsizetype shownBefore = messages().size();

        EXPECT_EQ(ModIni::SetDBname(false), !refused);

        if (refused) {
            EXPECT_EQ(messages().mid(shownBefore).join(QLatin1Char('|')).toStdString(),
                      QStringList({NotValidInChoice + CrLf + gap.named, NotChanged}).join(QLatin1Char('|')).toStdString());
            EXPECT_EQ(ModIni::PathDb, inUse);
            EXPECT_EQ(os::readIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb")), inUse);
            EXPECT_EQ(digestOf(database), before);
        } else {
            const QStringList shown = messages().mid(shownBefore);
            ASSERT_EQ(shown.size(), gap.older ? 1 : 0);
            if (gap.older) {
                EXPECT_TRUE(shown.first().startsWith(OlderVersion)) << shown.first().toStdString();
            }
            EXPECT_EQ(ModIni::PathDb, database);
        }
    }
}

// A backup copy the start would refuse is refused by the restore before
// anything is replaced, naming what it lacks; one the start opens is
// restored, and an older version's is then worked with as the start would:
// after the version check's message, for viewing and printing only.
TEST_F(MissingSchemaTest, TheRestoreRefusesACopyNamingWhatItLacks)
{
    const QString NotCurrent = QStringLiteral("Impossibile recuperare il backup: il backup scelto non è aggiornato.");
    int made = 0;
    for (const Gap& gap : Gaps) {
        SCOPED_TRACE(gap.what);
        const QString inUse = makeDatabase(QStringLiteral("lavoro%1.mdb").arg(++made));
        openDatabase(inUse);
        ModGlobali::LivelloUtente = 3;
        const QString copy = makeBroken(gap, QStringLiteral("copia%1.mdb").arg(made));
        runSql(copy, QStringLiteral("UPDATE Narb SET Narb = 'BACKUP'"));
        runSql(inUse, QStringLiteral("INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('in uso')"));
        const bool refused = !gap.named.isEmpty();
        // The refusal; or the question's Yes and then the success.
        ui.answerMessage(refused ? ui::vbOK : ui::vbYes);
        if (!refused)
            ui.answerMessage(ui::vbOK);
        if (gap.older)
            ui.answerMessage(ui::vbOK);
        const qsizetype shownBefore = ui.shown().size();

        QString path = copy;
        EXPECT_EQ(maintenance::RecuperaCopia(path, QString(), QString()), !refused);

        const QList<ui::ScriptedUi::Record> shown = ui.shown().mid(shownBefore);
        if (refused) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first().text.toStdString(), (NotCurrent + CrLf + gap.named).toStdString());
            EXPECT_EQ(shown.first().title, QStringLiteral("Recupero backup"));
            EXPECT_EQ(rowsOf(inUse, QStringLiteral("SELECT DESCRIZIONE FROM CONSEGNE")), QStringLiteral("in uso"));
            EXPECT_EQ(ModGlobali::LivelloUtente, 3);
        } else {
            ASSERT_EQ(shown.size(), gap.older ? 3 : 2);
            EXPECT_TRUE(shown.at(1).text.endsWith(QStringLiteral(" è riuscito correttamente."))) << shown.at(1).text.toStdString();
            if (gap.older) {
                EXPECT_TRUE(shown.at(2).text.startsWith(OlderVersion)) << shown.at(2).text.toStdString();
            }
            EXPECT_EQ(rowsOf(inUse, QStringLiteral("SELECT Narb FROM Narb")), QStringLiteral("Narb"));
            EXPECT_EQ(ModGlobali::LivelloUtente, gap.older ? 1 : 3);
            EXPECT_EQ(ModIni::DatabaseNonAggiornato(), gap.older);
        }
        EXPECT_TRUE(programConnectionOpen());
        endRun();
    }
}

} // namespace
