/*
 * Drives the program's information windows with simulated clicks, keys and mouse moves, then
 * compares what they tried to open, show or report. The inherited fixture's ui object carries the
 * exchange: a test queues the answers to message boxes and modal windows first, acts, and
 * afterwards reads the recorded URLs, windows and messages. A separate parameterized suite builds
 * four windows in turn and puts each through the same border check.
 */
#include "toolwindowssandbox.h"

#include "support/fixedborder.h"

#include "core/icons.h"
#include "mainwindow/MDIForm1.h"
#include "platform/os/folders.h"
#include "maintenance/frmInfoProgramma.h"
#include "maintenance/frmImpostazioni.h"
#include "maintenance/frmNarb.h"
#include "maintenance/frmUtilityDb.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

namespace {

class InfoWindows : public ToolWindowTest {};

// The resource folder is read at each call, so the result follows any os::setResourceFolder in
// force at that moment.
QString infoFile(const char* name)
{
    return os::resourceFolder() + QStringLiteral("/ReadMe/") + QString::fromLatin1(name);
}

TEST_F(InfoWindows, LinksAndControlKeysOpenTheInformationFiles)
{
    frmInfoProgramma w;
    QTest::mouseClick(w.Label9, Qt::LeftButton);
    QTest::mouseClick(w.Label10, Qt::LeftButton);
    QTest::mouseClick(w.Label11, Qt::LeftButton);
    QTest::keyRelease(&w, Qt::Key_V, Qt::ControlModifier);
    // Sent to a label rather than the window: the shortcut must work wherever the key lands.
    QTest::keyRelease(w.Label7, Qt::Key_L, Qt::ControlModifier);
    QTest::keyRelease(&w, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(&w, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);

    QStringList opened;
    for (const QUrl& url : ui.opened())
        opened << QDir::cleanPath(url.toLocalFile());
    // Seven inputs give five files, in order: three clicks, Ctrl+V, then Ctrl+L, which opens the
    // licence a second time. Ctrl+Shift+V and Ctrl+Alt+G must add nothing.
    const QStringList expected{infoFile("Licenza.txt"), infoFile("Garanzia.txt"), infoFile("Leggimi.txt"),
                               infoFile("Versione.txt"), infoFile("Licenza.txt")};
    QStringList wanted;
    for (const QString& file : expected)
        wanted << QDir::cleanPath(file);
    EXPECT_EQ(opened, wanted);
    // Equal paths prove only what was asked for, so the files' presence is checked apart.
    for (const char* name : {"Licenza.txt", "Garanzia.txt", "Leggimi.txt", "Versione.txt"})
        EXPECT_TRUE(QFile::exists(infoFile(name))) << name;
}

TEST_F(InfoWindows, MissingFileIsReportedAndTheWindowStays)
{
    os::setResourceFolder(path(QStringLiteral("vuota")));
    frmInfoProgramma w;
    ui.answerMessage(ui::vbOK);
    QTest::mouseClick(w.Label9, Qt::LeftButton);
    // The folder setting outlives this test's window, so it is put back before the checks;
    // infoFile in other tests depends on it.
    os::setResourceFolder({});
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(InfoWindows, VersionHasThreeNumbersWithoutLeadingZeros)
{
    frmInfoProgramma w;
    EXPECT_EQ(w.Label14->text(), frmInfoProgramma::versionText());
    // The literal pins the number itself: a new version has to be changed here too.
    EXPECT_EQ(frmInfoProgramma::versionText(), QStringLiteral("1.0.0"));
}

// The icon beside the program's name is the program's own drawing, which
// also marks its windows' title bars.
TEST_F(InfoWindows, ShowsTheProgramsOwnIcon)
{
    frmInfoProgramma w;
    const QPixmap icon = w.Image1->pixmap();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), w.Image1->size());
    EXPECT_EQ(icon.toImage(), core::programIcon().scaled(icon.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
}

TEST_F(InfoWindows, LinkColourStaysUntilTheMouseCrossesTheBackground)
{
    frmInfoProgramma w;
    hoverOver(w.Label9);
    hoverOver(w.Label10);
    EXPECT_TRUE(w.Label9->styleSheet().contains(QStringLiteral("#ff00ff")));
    EXPECT_TRUE(w.Label10->styleSheet().contains(QStringLiteral("#ff00ff")));
    // Leaving Label9 for Label10 resets neither colour; only a move delivered to the window itself
    // does, so one is sent straight to it.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    EXPECT_TRUE(w.Label9->styleSheet().contains(QStringLiteral("#c000c0")));
}

TEST_F(InfoWindows, MakerWindowOpensMailAndWeb)
{
    frmNarb w;
    QTest::mouseClick(w.Label7, Qt::LeftButton);
    QTest::mouseClick(w.Label9, Qt::LeftButton);
    // Stops the test here on a wrong count, as the lines below index both entries.
    ASSERT_EQ(ui.opened().size(), 2);
    EXPECT_EQ(ui.opened()[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(ui.opened()[0].path(), w.Label7->text());
    EXPECT_EQ(ui.opened()[1].host(), w.Label9->text());
}

TEST_F(InfoWindows, HelpMenuOpensBothWindows)
{
    MDIForm1::Load();
    // One answer for each modal window, queued before either is opened.
    ui.answerModal();
    ui.answerModal();
    MDIForm1::instance()->CaricaInfoProgramma();
    MDIForm1::instance()->CaricaInfoNarb();
    MDIForm1::Unload();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("frmInfoProgramma"));
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("frmNarb"));
}

// The information windows and the settings window keep their size and offer
// the close box only.
struct ToolDialogCase {
    const char* name;
    // A function, not a window, because a QWidget needs the running QApplication; each window is
    // built inside its own test.
    std::function<std::unique_ptr<QWidget>()> make;
};

class FixedToolDialog : public ToolWindowTest, public ::testing::WithParamInterface<ToolDialogCase> {};

TEST_P(FixedToolDialog, KeepsItsSizeWithTheCloseBoxOnly)
{
    const std::unique_ptr<QWidget> window = GetParam().make();
    window->show();
    expectFixedBorder(*window);
}

// The last argument names each case after its window, as in
// Windows/FixedToolDialog.KeepsItsSizeWithTheCloseBoxOnly/frmNarb; GoogleTest needs these names
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, FixedToolDialog,
    ::testing::Values(ToolDialogCase{"frmNarb", [] { return std::unique_ptr<QWidget>(new frmNarb); }},
                      ToolDialogCase{"frmInfoProgramma", [] { return std::unique_ptr<QWidget>(new frmInfoProgramma); }},
                      ToolDialogCase{"frmImpostazioni", [] { return std::unique_ptr<QWidget>(new frmImpostazioni); }},
                      ToolDialogCase{"frmUtilityDb", [] { return std::unique_ptr<QWidget>(new frmUtilityDb); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
