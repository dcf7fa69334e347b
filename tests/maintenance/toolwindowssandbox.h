#pragma once

// A fresh program for one test of the settings and maintenance windows: a
// database sandbox whose database is made from the template, opened as the
// program's connection and loaded into the globals, with an administrator
// logged in.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "core/inifile.h"
#include "core/numberingsetup.h"
#include "startup/settingsload.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

class ToolWindowTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        dbPath = makeDatabase(QStringLiteral("ditta.mdb"));
        openDatabase(dbPath);
        ModGlobali::LivelloUtente = 3;
        // As the start does: the year's numbering, then the settings.
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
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

    QString dbPath;
};
