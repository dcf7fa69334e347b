#pragma once

// A fresh program for one test of the settings and maintenance windows: the
// program folder and the settings store in a temporary folder, a database
// made from the template, opened as the program's connection and loaded
// into the globals, an administrator logged in, and every box answered by a
// scripted ui that must be used up.

#include "core/globals.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/scriptedui.h"
#include "startup/inifile.h"
#include "startup/numberingsetup.h"
#include "startup/settingsload.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

class ToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedHome_ = qgetenv("LORVO_HOME");
        qputenv("LORVO_HOME", path(QStringLiteral("home")).toUtf8());
        os::setSettingsFolder(path(QStringLiteral("settings")));
        dbPath = path(QStringLiteral("ditta.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), dbPath));
        QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ModIni::PathDb = dbPath;
        ModGlobali::Connessione = ado::Connection();
        ModGlobali::Connessione.open(connectionStringFor(dbPath));
        ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
        ModGlobali::LivelloUtente = 3;
        // As the start does: the year's numbering, then the settings.
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
    }

    void TearDown() override
    {
        EXPECT_EQ(ui.unusedAnswers(), 0) << "scripted answers left over";
        if (ModGlobali::Connessione.state() == ado::adStateOpen)
            ModGlobali::Connessione.close();
        ModGlobali::Connessione = ado::Connection();
        ModIni::PathDb.clear();
        os::setSettingsFolder({});
        if (savedHome_.isNull())
            qunsetenv("LORVO_HOME");
        else
            qputenv("LORVO_HOME", savedHome_);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString makeFolder(const QString& name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Message)
                texts << record.text;
        return texts;
    }

    QString ini(const QString& section, const QString& key) const
    {
        return IniFileModule::GetIniValue(section, key, ModIni::NomeFileIni());
    }

    // A field of the settings row, read afresh.
    vb::Variant setting(const QString& field) const
    {
        ado::Recordset rs;
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT * FROM IMPOSTAZIONI"));
        return rs.fields(field).value();
    }

    long count(const QString& table, const QString& where = {}) const
    {
        return ModGenerale::ContaRecord(table, where);
    }

    template <class Control>
    static Control* child(QWidget* window, const QString& name)
    {
        auto* control = window->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << qPrintable(name);
        return control;
    }

    // The mouse moving over a control.
    static void hoverOver(QWidget* control)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    }

    QTemporaryDir dir;
    ui::ScriptedUi ui;
    QString dbPath;

private:
    QByteArray savedHome_;
};
