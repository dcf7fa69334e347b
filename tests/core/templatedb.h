#pragma once

// A fresh database for one test: the empty-database template copied into a
// temporary folder, opened as the program's connection and named as the
// current database. Closed again when the test ends.

#include "support/programdatabase.h"

#include "core/query.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

class TemplateDatabase {
public:
    TemplateDatabase()
    {
        path_ = dir_.path() + QStringLiteral("/prova.mdb");
        testdb::copyTemplate(path_);
        testdb::open(path_);
    }
    ~TemplateDatabase() { testdb::close(); }
    TemplateDatabase(const TemplateDatabase&) = delete;
    TemplateDatabase& operator=(const TemplateDatabase&) = delete;

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    void execute(const QString& sql) { ModGlobali::Connessione.execute(sql); }

private:
    QTemporaryDir dir_;
    QString path_;
};
