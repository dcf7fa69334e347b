// The temporary folder and files of the program, and how their failures are
// reported.

#include "support/programsandbox.h"

#include "core/tempfiles.h"

#include "platform/os/folders.h"

#include <QFile>
#include <unistd.h>
#include <functional>

namespace {

class TempFiles : public ProgramSandbox {};

// A folder that cannot be made or written: each procedure gives an empty
// text and reports the failure once, in the second wording of the error box
// (one blank after "Programma:"), as every procedure of the module does.
TEST_F(TempFiles, FailuresAreReportedInTheModulesWording)
{
    // The program's private folder in the temporary folder is taken by a file.
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    QFile squatter(path(QStringLiteral("tmp/%1-%2").arg(os::exeName()).arg(::geteuid())));
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.close();

    struct Case {
        const char* routine;
        std::function<QString()> call;
    };
    const Case cases[] = {
        {"ModFileRes_TempDir", [] { return ModFileRes::TempDir(); }},
        {"ModFileRes_TempFileName", [this] { return ModFileRes::TempFileName(QStringLiteral("pdf"), path(QStringLiteral("manca"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        ui.answerMessage(ui::vbOK);
        EXPECT_EQ(c.call(), QString());
        ASSERT_FALSE(messages().isEmpty());
        const QString box = messages().last();
        EXPECT_TRUE(box.contains(QStringLiteral("Programma: Lorvo"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromLatin1(c.routine))) << box.toStdString();
    }
    EXPECT_EQ(messages().size(), 2);
}

} // namespace
