#pragma once

// A fresh database for one test: the empty-database template copied into a
// temporary folder, opened as the program's connection and named as the
// current database. Closed again when the test ends.

#include "core/globals.h"
#include "core/query.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

class TemplateDatabase {
public:
    TemplateDatabase()
    {
        path_ = dir_.path() + QStringLiteral("/prova.mdb");
        const bool copied = QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), path_);
        EXPECT_TRUE(copied) << "template database missing";
        QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ModIni::PathDb = path_;
        ModGlobali::Connessione = ado::Connection();
        ModGlobali::Connessione.open(connectionStringFor(path_));
        ModGlobali::Connessione.setCursorLocation(ado::adUseClient);
    }
    ~TemplateDatabase()
    {
        ModGlobali::Connessione.close();
        ModGlobali::Connessione = ado::Connection();
        ModIni::PathDb.clear();
    }
    TemplateDatabase(const TemplateDatabase&) = delete;
    TemplateDatabase& operator=(const TemplateDatabase&) = delete;

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    void execute(const QString& sql) { ModGlobali::Connessione.execute(sql); }

private:
    QTemporaryDir dir_;
    QString path_;
};
