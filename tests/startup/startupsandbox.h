#pragma once

// A fresh program folder for each test of the start: a database sandbox
// with the runtime folder (single-instance lock) in it as well; a drive table in which the temporary folder is a fixed
// disk, "usb" below it a removable disk and "cd" a CD-ROM; scripted boxes
// and windows; test doubles of the main window and of the first-run windows;
// the globals as at a fresh start.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "core/mainwindowapi.h"
#include "platform/os/drives.h"
#include "platform/os/ini.h"
#include "platform/vb/date.h"
#include "startup/databasechoice.h"
#include "startup/firstrunwindows.h"
#include "core/inifile.h"
#include "startup/start.h"

#include <QDir>
#include <QFile>
#include <deque>
#include <gtest/gtest.h>

// Records what the start asked of the main window.
// Like the real one, it registers itself while it is loaded.
class FakeMainWindow : public core::MainWindowApi {
public:
    void load()
    {
        core::setMainWindow(this);
        calls << QStringLiteral("load");
    }
    void unload() override
    {
        core::setMainWindow(nullptr);
        calls << QStringLiteral("unload");
    }
    void Show() override { calls << QStringLiteral("show"); }
    QWidget* container() override { return nullptr; }
    void CaricaNextNumber(bool primoAvvio) override { calls << QStringLiteral("CaricaNextNumber %1").arg(primoAvvio); }
    void CaricaIntestazione(bool primoAvvio) override { calls << QStringLiteral("CaricaIntestazione %1").arg(primoAvvio); }
    QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda) override
    {
        calls << QStringLiteral("CaricaInfoSetup ") + titolo + QLatin1Char('|') + info + QLatin1Char('|') + ricorda;
        return {};
    }
    QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) override
    {
        calls << QStringLiteral("ImpostaFiltroPag %1 %2 %3 %4").arg(movimento).arg(scadenzario).arg(anaId).arg(docId);
        return QStringLiteral("SELECT schedule");
    }
    void CaricaPagamenti(const QString& sql) override { calls << QStringLiteral("CaricaPagamenti ") + sql; }
    void CaricaGuida(long contextId) override { calls << QStringLiteral("CaricaGuida %1").arg(contextId); }

    QStringList calls;
};

// Answers the information pages and the database chooser from a script.
class FakeFirstRunWindows : public startup::FirstRunWindows {
public:
    QString showInfoSetup(const QString& titolo, const QString&, const QString&) override
    {
        pagesShown << titolo;
        if (pageAnswers.empty())
            throw ui::Unscripted{QStringLiteral("information page ") + titolo};
        const QString answer = pageAnswers.front();
        pageAnswers.pop_front();
        return answer;
    }
    startup::DatabaseChooserAnswer showDatabaseChooser() override
    {
        ++choosersShown;
        if (chooserAnswers.empty())
            throw ui::Unscripted{QStringLiteral("database chooser")};
        const startup::DatabaseChooserAnswer answer = chooserAnswers.front();
        chooserAnswers.pop_front();
        return answer;
    }

    void choose(const QString& path) { chooserAnswers.push_back({QStringLiteral("ok"), path}); }
    void cancelChooser() { chooserAnswers.push_back({QStringLiteral("annulla"), QString()}); }
    void passWelcomePages() { pageAnswers.insert(pageAnswers.end(), {QString(), QString()}); }

    std::deque<QString> pageAnswers;
    std::deque<startup::DatabaseChooserAnswer> chooserAnswers;
    QStringList pagesShown;
    int choosersShown = 0;
};

class StartupSandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        makeFolder(QStringLiteral("run"));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setEnv("XDG_RUNTIME_DIR", path(QStringLiteral("run")));
        readResourcesFromBuild();
        makeDriveTable();
        ModIni::setDriveProbe(probe.get());
        startup::setFirstRunWindows(&windows);
    }

    void TearDown() override
    {
        EXPECT_TRUE(windows.pageAnswers.empty() && windows.chooserAnswers.empty()) << "window answers left over";
        testdb::close();
        startup::releaseInstanceLock();
        core::setMainWindow(nullptr);
        startup::setFirstRunWindows(nullptr);
        ModIni::setDriveProbe(nullptr);
        DatabaseSandbox::TearDown();
    }

    // The start as the program runs it, loading the fake main window.
    bool runStart() { return ModGenerale::Main([this] { mainWindow.load(); }); }

    QString iniFile() const { return ModIni::NomeFileIni(); }
    void storeDatabasePath(const QString& database)
    {
        ASSERT_TRUE(os::writeIniValue(iniFile(), QStringLiteral("Database"), QStringLiteral("pathdb"), database));
    }

    // A database of an older version: the lines lack the VAT class.
    QString makeOutdatedDatabase(const QString& name)
    {
        const QString database = makeDatabase(name);
        runSql(database, QStringLiteral("ALTER TABLE DETT_FATTURE DROP COLUMN TIPO_IVA"));
        return database;
    }

    // An SQLite file of some other program.
    QString makeForeignDatabase(const QString& name)
    {
        const QString database = path(name);
        runSql(database, QStringLiteral("CREATE TABLE clienti (id INTEGER, nome TEXT)"));
        return database;
    }

    QString makeTextFile(const QString& name)
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("questo non è un database\n");
        return file;
    }

    static void fixToday(int year, int month, int day)
    {
        vb::setClock([=] { return QDateTime(QDate(year, month, day), QTime(10, 0)); });
    }

    FakeMainWindow mainWindow;
    FakeFirstRunWindows windows;
    std::unique_ptr<os::DriveProbe> probe;

private:
    void makeDriveTable()
    {
        QDir(root).mkpath(QStringLiteral("usb"));
        QDir(root).mkpath(QStringLiteral("cd"));
        QDir(root).mkpath(QStringLiteral("sys/devices/sdb"));
        QDir(root).mkpath(QStringLiteral("sys/dev/block"));
        QFile removable(root + QStringLiteral("/sys/devices/sdb/removable"));
        ASSERT_TRUE(removable.open(QIODevice::WriteOnly));
        removable.write("1\n");
        removable.close();
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/sys/devices/sdb"), root + QStringLiteral("/sys/dev/block/8:16")));
        QFile table(root + QStringLiteral("/mountinfo"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        table.write(QStringLiteral("90 22 8:16 / %1/usb rw,relatime shared:2 - vfat /dev/sdb rw\n").arg(root).toUtf8());
        table.write(QStringLiteral("91 22 11:0 / %1/cd ro,relatime shared:3 - iso9660 /dev/sr0 ro\n").arg(root).toUtf8());
        table.close();
        probe = std::make_unique<os::DriveProbe>(root + QStringLiteral("/mountinfo"), root + QStringLiteral("/sys"));
    }
};
