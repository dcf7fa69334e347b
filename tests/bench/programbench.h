#pragma once
// The start and end of a benchmark that runs the program's windows or
// reports: offscreen unless another platform is named, the program folder
// a fresh temporary one, the resources of the build, the program's today
// fixed so that overdue instalments stay overdue, and the program's
// connection closed before the end.
#include "comparison.h"
#include "core/programconnection.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>

namespace bench {

inline int runProgramBenchmarks(int argc, char** argv, QDate today)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("LORVO_HOME", home.filePath(QStringLiteral("home")).toUtf8());
    os::setResourceFolder(QStringLiteral(LORVO_RESOURCE_DIR));
    vb::setClock([today] { return QDateTime(today, QTime(9, 0)); });
    const int result = runAndReport(argc, argv);
    core::closeProgramConnection();
    return result;
}

} // namespace bench
