/*
 * Drives the help object end to end on the program's own pages and looks at the one window it
 * fills. The fixture gives the object a parent window and the help file path; each test then sends
 * a request and reads the result through frmGuida::current(), whose browser knows the page it
 * shows. A request answers nonzero when it showed something and 0 when it did not. The message box
 * answers are queued in the sandbox before the call that brings up the box, and the boxes shown
 * are read afterwards.
 */
#include "core/htmlhelp.h"

#include "support/programsandbox.h"

#include "core/frmGuida.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QTest>
#include <QToolTip>

namespace {

// The help object as the main window sets it up, on the program's pages.
class Help : public ResourcesSandbox {
protected:
    // The help file path is asked for only after the base class has set up its sandbox.
    void SetUp() override
    {
        ResourcesSandbox::SetUp();
        help.setHWnd(&main);
        help.setHelpFile(ModGuida::HelpFilePath());
    }

    // The page the help window shows, by file name.
    static QString shownPage()
    {
        // A window never made and a hidden one both give an empty name, so an empty result means
        // that no page is on view.
        frmGuida* window = frmGuida::current();
        if (!window || !window->isVisible())
            return {};
        return QFileInfo(window->txtPagina->source().toLocalFile()).fileName();
    }

    // Declared before help, so destroyed after it: help keeps the address of this window.
    QWidget main;
    cHtmlHelp help;
};

// The range of the parameter leaves out its end: 1000 to 1035 are run, and 1036 serves further
// down as the number without a page.
class ContextPages : public Help, public ::testing::WithParamInterface<long> {};

TEST_P(ContextPages, EveryContextNumberHasItsPageListedInTheIndex)
{
    const long context = GetParam();
    const QString page = QString::number(context) + QStringLiteral(".html");
    EXPECT_NE(help.HelpContext(context), 0);
    EXPECT_EQ(shownPage(), page);
    EXPECT_FALSE(frmGuida::current()->txtPagina->toPlainText().trimmed().isEmpty());

    // The index takes the place of the page in the same browser, so the page's own text has to be
    // checked before this call.
    help.DisplayTOC();
    EXPECT_TRUE(frmGuida::current()->txtPagina->toHtml().contains(QStringLiteral("href=\"") + page + QLatin1Char('"')))
        << page.toStdString() << " is missing from the index";
}

// The numbers the windows send and those no window sends yet: every one has a page.
INSTANTIATE_TEST_SUITE_P(AllContexts, ContextPages, ::testing::Range(1000L, 1036L));

TEST_F(Help, AnotherRequestReusesTheOpenHelpWindow)
{
    help.HelpContext(1021);
    frmGuida* first = frmGuida::current();
    help.HelpContext(1033, QStringLiteral("principale"));
    EXPECT_EQ(frmGuida::current(), first);
    EXPECT_EQ(shownPage(), QStringLiteral("1033.html"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Guida di Lorvo"));
}

// Asked for again, the help window comes back to the front: restored when
// minimised, above the window that asked, active.
TEST_F(Help, EachRequestBringsTheHelpWindowToTheFront)
{
    main.show();
    help.HelpContext(1021);
    frmGuida* window = frmGuida::current();
    window->showMinimized();
    // The help window becomes a child of this one, and Qt deletes children with their parent:
    // window is not to be used once asking has gone out of scope.
    QWidget asking;
    asking.show();
    asking.activateWindow();
    QApplication::setActiveWindow(&asking);

    help.HelpContext(1033);

    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &asking);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 1000));
}

TEST_F(Help, AContextWithoutAPageShowsTheViewersMessageAndNothingElse)
{
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(help.HelpContext(1036), 0);
    EXPECT_EQ(shownPage(), QString());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("Guida di Lorvo"));
    EXPECT_TRUE(ui.shown().at(0).text.contains(QStringLiteral("1036.html")));
}

TEST_F(Help, APagePathInTheHelpFileIsCutOnlyWhereTheRequestAsksForIt)
{
    // For 1004 the tail from "::" on is cut off and 1004.html is shown, not the 1021.html written
    // in the path.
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
    // No HelpContextID property yet: the call gives 0. The same control with 1029 set opens
    // 1029.html.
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
    // The word asked for ends up selected in the browser, which is how the test sees that it was
    // found.
    EXPECT_NE(help.DisplayIndex(QStringLiteral("Rubrica")), 0);
    EXPECT_EQ(frmGuida::current()->txtPagina->textCursor().selectedText(), QStringLiteral("Rubrica"));
    EXPECT_NE(help.DisplaySearch(), 0);
}

TEST_F(Help, ThePagesLinkToEachOther)
{
    // A link followed as the browser follows it: relative to the page shown.
    help.HelpContext(1022);
    QTextBrowser* browser = frmGuida::current()->txtPagina;
    // Resolving against the source replaces the last part of the address alone: 1022.html becomes
    // indice.html in the same folder.
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("indice.html"))));
    EXPECT_EQ(shownPage(), QStringLiteral("indice.html"));
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("1035.html"))));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("File allegati")));
}

} // namespace
