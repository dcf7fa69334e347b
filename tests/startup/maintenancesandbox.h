#pragma once

// A fresh program folder for each test of the database maintenance: the
// program folder ($LORVO_HOME), a working database "Ditta.mdb" copied from the
// template in its own folder and open as the program's connection, an empty
// backup folder, an administrator logged in, a fixed clock, and scripted
// boxes that must all be used.

#include "core/globals.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/jet/dialect.h"
#include "platform/os/filetimes.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "startup/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class MaintenanceSandbox : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).canonicalPath();
        savedHome_ = qgetenv("LORVO_HOME");
        qputenv("LORVO_HOME", (root + QStringLiteral("/home")).toUtf8());
        os::setSettingsFolder(root + QStringLiteral("/settings"));
        os::setResourceFolder(QStringLiteral(LORVO_RESOURCE_DIR));
        QDir(root).mkpath(QStringLiteral("data"));
        QDir(root).mkpath(QStringLiteral("bck"));
        database = root + QStringLiteral("/data/Ditta.mdb");
        backupFolder = root + QStringLiteral("/bck");
        ASSERT_TRUE(QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        ModIni::PathDb = database;
        ModGlobali::LivelloUtente = 3;
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
        setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        startup::openProgramConnection();
    }

    void TearDown() override
    {
        EXPECT_EQ(ui.unusedAnswers(), 0) << "scripted answers left over";
        startup::closeProgramConnection();
        ModIni::PathDb.clear();
        ModGlobali::LivelloUtente = 0;
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
        vb::setClock({});
        os::setResourceFolder({});
        os::setSettingsFolder({});
        if (savedHome_.isNull())
            qunsetenv("LORVO_HOME");
        else
            qputenv("LORVO_HOME", savedHome_);
    }

    static void setNow(const QDateTime& now)
    {
        vb::setClock([now] { return now; });
    }

    // Statements run straight on a database file, outside the program.
    static void runSql(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        jet::prepareConnection(db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Runs sql on file in the write-ahead journal mode, as another program
    // that ended without folding its journal back would: the committed rows
    // stay in the "-wal" file beside it.
    static void leaveInJournal(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        jet::prepareConnection(db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    }

    // The rows of a query as text: columns joined by '|', rows by ';'; empty
    // when the file does not open or the query fails.
    static QString rowsOf(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        QString rows;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            jet::prepareConnection(db);
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                QStringList lines;
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    QStringList columns;
                    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                        columns << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                                        ? QStringLiteral("NULL")
                                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
                    lines << columns.join(QLatin1Char('|'));
                }
                rows = lines.join(QLatin1Char(';'));
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return rows;
    }

    static QString marker(const QString& file) { return rowsOf(file, QStringLiteral("SELECT Narb FROM Narb")); }

    // The settings of the automatic copy in the settings row.
    void setAutomaticCopy(bool on, bool atOpening, bool oneADay)
    {
        auto word = [](bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); };
        ModGlobali::Connessione.execute(QStringLiteral("DELETE FROM IMPOSTAZIONI"));
        ModGlobali::Connessione.execute(
            QStringLiteral("INSERT INTO IMPOSTAZIONI (CREA_BCK_AUTO, APERTURA, UNO_AL_GIORNO) VALUES (") + word(on)
            + QLatin1Char(',') + word(atOpening) + QLatin1Char(',') + word(oneADay) + QLatin1Char(')'));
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

    // The texts of the message boxes shown so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Message)
                texts << record.text;
        return texts;
    }

    bool programConnectionOpen() const { return ModGlobali::Connessione.state() == ado::adStateOpen; }

    QTemporaryDir dir;
    QString root;
    QString database;
    QString backupFolder;
    ui::ScriptedUi ui;

private:
    QByteArray savedHome_;
};
