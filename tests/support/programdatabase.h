#pragma once

// A database of the program for a test: a copy of the empty-database
// template, named as the current database and opened the way the program
// opens it.

#include "core/globals.h"
#include "core/programconnection.h"
#include "support/testpaths.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testdb {

// Copies the template to target, writable by its owner only, as the program
// makes a new database.
inline bool copyTemplate(const QString& target)
{
    const bool copied = QFile::copy(testpaths::resourceFolder() + QStringLiteral("/dbstruttura"), target);
    EXPECT_TRUE(copied) << "template database missing or " << qPrintable(target) << " already there";
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return copied;
}

// Names file as the current database and opens the program's connection on it.
inline void open(const QString& file)
{
    ModIni::PathDb = file;
    core::openProgramConnection();
}

// Closes the program's connection, if open, and forgets the current database.
inline void close()
{
    core::closeProgramConnection();
    ModIni::PathDb.clear();
}

} // namespace testdb
