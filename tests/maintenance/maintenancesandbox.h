#pragma once

// A fresh program folder for each test of the database maintenance: the
// program folder ($LORVO_HOME), a working database "Ditta.mdb" copied from the
// template in its own folder and open as the program's connection, an empty
// backup folder, an administrator logged in, a fixed clock, and scripted
// boxes that must all be used.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "maintenance/backup.h"
#include "platform/os/filetimes.h"
#include "platform/vb/date.h"
#include "support/seeding.h"

#include <QFileInfo>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class MaintenanceSandbox : public DatabaseSandbox {
public:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        readResourcesFromBuild();
        makeFolder(QStringLiteral("data"));
        backupFolder = makeFolder(QStringLiteral("bck"));
        database = makeDatabase(QStringLiteral("data/Ditta.mdb"));
        ASSERT_TRUE(QFileInfo::exists(database));
        ModGlobali::LivelloUtente = 3;
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
        setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        openDatabase(database);
    }

    void TearDown() override
    {
        testdb::close();
        DatabaseSandbox::TearDown();
    }

    static void setNow(const QDateTime& now)
    {
        vb::setClock([now] { return now; });
    }

    // Runs sql on file in the write-ahead journal mode, as another program
    // that ended without folding its journal back would: the committed rows
    // stay in the "-wal" file beside it.
    static void leaveInJournal(const QString& file, const QString& sql)
    {
        {
            rawsql::Database db(file, SQLITE_OPEN_READWRITE);
            ASSERT_TRUE(db.isOpen());
            sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            db.exec(sql);
        }
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    }

    static QString marker(const QString& file) { return rowsOf(file, QStringLiteral("SELECT Narb FROM Narb")); }

    // The settings of the automatic copy in the settings row.
    void setAutomaticCopy(bool on, bool atOpening, bool oneADay)
    {
        auto word = [](bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); };
        testwrites::execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        testwrites::execute(QStringLiteral("INSERT INTO IMPOSTAZIONI (CREA_BCK_AUTO, APERTURA, UNO_AL_GIORNO) VALUES (")
                            + word(on) + QLatin1Char(',') + word(atOpening) + QLatin1Char(',') + word(oneADay)
                            + QLatin1Char(')'));
    }

    // The files of a folder, by name; work files of other programs included.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    static QDateTime createdAt(const QString& file)
    {
        const auto times = os::fileTimes(file);
        return times ? times->created : QDateTime();
    }

    QString database;
    QString backupFolder;
};
