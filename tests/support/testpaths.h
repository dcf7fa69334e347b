#pragma once

#include <QString>

// The folders the tests read from, fixed when the build is configured. They
// live in one generated source, so that no test file carries a checkout's
// absolute path and the compiler cache shares test objects between checkouts.
namespace testpaths {

// The built resources (the database template, the pictures).
QString resourceFolder();

// The build folder.
QString buildFolder();

// The checkout's root folder.
QString sourceFolder();

// The data files of one folder of tests, e.g. dataFolder("pdf").
QString dataFolder(const QString& testFolder);

} // namespace testpaths
