#include "core/htmlhelp.h"

#include "servicessandbox.h"

#include "core/frmGuida.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QToolTip>

namespace {

// The help object as the main window sets it up, on the program's pages.
class Help : public ResourcesSandbox {
protected:
    void SetUp() override
    {
        ResourcesSandbox::SetUp();
        help.setHWnd(&main);
        help.setHelpFile(ModGuida::HelpFilePath());
    }
    void TearDown() override
    {
        delete frmGuida::current();
        ResourcesSandbox::TearDown();
    }

    // The page the help window shows, by file name.
    static QString shownPage()
    {
        frmGuida* window = frmGuida::current();
        if (!window || !window->isVisible())
            return {};
        return QFileInfo(window->txtPagina->source().toLocalFile()).fileName();
    }

    QWidget main;
    cHtmlHelp help;
};

class ContextPages : public Help, public ::testing::WithParamInterface<long> {};

TEST_P(ContextPages, EveryContextAWindowSendsHasItsPage)
{
    const long context = GetParam();
    EXPECT_NE(help.HelpContext(context), 0);
    EXPECT_EQ(shownPage(), QString::number(context) + QStringLiteral(".html"));
    EXPECT_FALSE(frmGuida::current()->txtPagina->toPlainText().trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Windows, ContextPages, ::testing::Values(
    1000L, 1001L, 1002L, 1004L, 1006L, 1007L, 1011L, 1012L, 1013L, 1014L, 1015L, 1016L, 1018L, 1019L, 1020L,
    1021L, 1022L, 1023L, 1024L, 1025L, 1026L, 1027L, 1028L, 1029L, 1030L, 1031L, 1032L, 1033L, 1034L, 1035L));

TEST_F(Help, AnotherRequestReusesTheOpenHelpWindow)
{
    help.HelpContext(1021);
    frmGuida* first = frmGuida::current();
    help.HelpContext(1033, QStringLiteral("principale"));
    EXPECT_EQ(frmGuida::current(), first);
    EXPECT_EQ(shownPage(), QStringLiteral("1033.html"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Guida di Lorvo"));
}

TEST_F(Help, AContextWithoutAPageShowsTheViewersMessageAndNothingElse)
{
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(help.HelpContext(1003), 0);
    EXPECT_EQ(shownPage(), QString());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Guida di Lorvo"));
    EXPECT_TRUE(ui.shown().at(0).text.contains(QStringLiteral("1003.html")));
}

TEST_F(Help, APagePathInTheHelpFileIsCutOnlyWhereTheRequestAsksForIt)
{
    help.setHelpFile(ModGuida::HelpFilePath() + QStringLiteral("  ::/1021.html"));
    EXPECT_NE(help.HelpContext(1004), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("1004.html"));

    // The control's own request passes the whole text, which names no folder.
    QWidget field(&main);
    field.setProperty("HelpContextID", 1004);
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(help.HelpContextPop(&field), 0);
    EXPECT_TRUE(ui.shown().at(0).text.contains(QStringLiteral("::/1004.html")));
}

TEST_F(Help, AControlWithoutAHelpContextAsksForNothing)
{
    QWidget field(&main);
    EXPECT_EQ(help.HelpContextPop(&field), 0);
    field.setProperty("HelpContextID", 1029);
    EXPECT_NE(help.HelpContextPop(&field), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("1029.html"));
}

TEST_F(Help, TopicsContentsAndIndex)
{
    EXPECT_NE(help.DisplayTopic(), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("indice.html"));
    EXPECT_NE(help.DisplayTopic(QStringLiteral("1028.html")), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("1028.html"));
    EXPECT_NE(help.DisplayContext(1016), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("1016.html"));
    EXPECT_NE(help.DisplayTOC(), 0);
    EXPECT_EQ(shownPage(), QStringLiteral("indice.html"));
    EXPECT_NE(help.DisplayIndex(QStringLiteral("Rubrica")), 0);
    EXPECT_EQ(frmGuida::current()->txtPagina->textCursor().selectedText(), QStringLiteral("Rubrica"));
    EXPECT_NE(help.DisplaySearch(), 0);
}

TEST_F(Help, ThePagesLinkToEachOther)
{
    // A link followed as the browser follows it: relative to the page shown.
    help.HelpContext(1022);
    QTextBrowser* browser = frmGuida::current()->txtPagina;
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("indice.html"))));
    EXPECT_EQ(shownPage(), QStringLiteral("indice.html"));
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("1035.html"))));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("File allegati")));
}

} // namespace
