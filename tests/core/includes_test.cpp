// The include lines of the program point downwards only: the executable,
// then the main window, then the window folders, then the print jobs, the PDF
// writer, core and the platform. A window folder reaches neither the main
// window nor another window folder, and the platform knows nothing of the
// program. (The PDF writer sits on core: its guarded procedures end in
// core's standard error report.)

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "support/testpaths.h"

namespace {

const QStringList WindowFolders = {
    QStringLiteral("startup"),  QStringLiteral("maintenance"), QStringLiteral("documents"), QStringLiteral("tables"),
    QStringLiteral("places"),   QStringLiteral("registry"),    QStringLiteral("register"),  QStringLiteral("numbering"),
    QStringLiteral("payments"), QStringLiteral("printing"),    QStringLiteral("incoming"),
};

// The layer of a folder: a folder may include its own layer's folder and the
// layers below it.
int layerOf(const QString& folder)
{
    if (folder.startsWith(QLatin1String("platform/")))
        return 0;
    if (folder == QLatin1String("core"))
        return 1;
    if (folder == QLatin1String("pdf"))
        return 2;
    // The print jobs, which the windows fill records for and call.
    if (folder == QLatin1String("reports"))
        return 3;
    if (WindowFolders.contains(folder))
        return 4;
    if (folder == QLatin1String("mainwindow"))
        return 5;
    return -1;
}

// The platform's libraries and those each one is built on.
const QMap<QString, QStringList> PlatformBase = {
    {QStringLiteral("vb"), {}},
    {QStringLiteral("jet"), {QStringLiteral("vb")}},
    {QStringLiteral("ado"), {QStringLiteral("vb"), QStringLiteral("jet")}},
    {QStringLiteral("os"), {QStringLiteral("vb")}},
    {QStringLiteral("ui"), {QStringLiteral("vb"), QStringLiteral("os")}},
    {QStringLiteral("widgets"), {QStringLiteral("vb"), QStringLiteral("os"), QStringLiteral("ui")}},
};

// "core", "documents", or "platform/ado" for a path below src/.
QString folderOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return {};
    if (parts[0] == QLatin1String("platform") && parts.size() >= 3)
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts[0];
}

// Why from may not include to; empty when it may.
QString refusal(const QString& from, const QString& to)
{
    if (from == to)
        return {};
    const int fromLayer = layerOf(from);
    const int toLayer = layerOf(to);
    if (fromLayer < 0 || toLayer < 0)
        return QStringLiteral("a folder outside the program's layers");
    if (toLayer > fromLayer)
        return QStringLiteral("a layer above");
    if (toLayer == 4 && fromLayer == 4)
        return QStringLiteral("another window folder");
    if (fromLayer == 0 && !PlatformBase.value(from.mid(9)).contains(to.mid(9)))
        return QStringLiteral("a platform library it is not built on");
    return {};
}

TEST(Includes, PointDownwardsOnly)
{
    const QString src = testpaths::sourceFolder() + QStringLiteral("/src");
    const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList faults;
    int filesRead = 0;
    QDirIterator files(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QDir(src).relativeFilePath(files.next());
        const QString from = folderOf(path);
        if (from.isEmpty())
            continue;
        QFile file(src + QLatin1Char('/') + path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++filesRead;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch() || !match.captured(1).contains(QLatin1Char('/')))
                continue;   // a system header, or one beside the file
            const QString to = folderOf(match.captured(1));
            const QString why = refusal(from, to);
            if (!why.isEmpty())
                faults << QStringLiteral("src/%1:%2 includes %3 (%4)").arg(path).arg(lineNumber).arg(match.captured(1), why);
        }
    }
    EXPECT_GT(filesRead, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
