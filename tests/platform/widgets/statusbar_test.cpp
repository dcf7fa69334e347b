/*
 * Drives a StatusBar through its panels: lookup by key and index, sharing of the width, clock
 * texts, the simple style and double clicks. The fixture starts with two spring panels, "F" shown
 * and "D" hidden, in a bar 600 pixels wide. Tests change panels, call layOut() and then read the
 * labels, since widths and visibility are checked on the real widgets. Panel widths are in twips,
 * 15 to a pixel here, while label widths are in pixels.
 */
#include "platform/widgets/statusbar.h"

#include "platform/vb/date.h"
#include "support/errorexpect.h"
#include "testpictures.h"

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// The document window's bar: payment state "F" and links "D", both springs.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Panel& paid = bar.addPanel(0, "F", "Fattura pagata il");
        paid.setAutoSize(PanelAutoSize::Spring);
        Panel& links = bar.addPanel(0, "D", "Documenti collegati");
        links.setAutoSize(PanelAutoSize::Spring);
        links.setVisible(false);
        bar.resize(600, 24);
        bar.show();
    }

    // Activating the layout recalculates the geometry at once, and processing events delivers what
    // is still queued. Widths read without this step could be those from before the change.
    void layOut()
    {
        bar.layout()->activate();
        QCoreApplication::processEvents();
    }

    StatusBar bar;
};

// Indexes count from 1 in the order of adding, so "F" is 1 and "D" is 2. An empty picture and an
// empty text clear what was set, and an unknown key raises an error instead of creating a panel.
TEST_F(StatusBarTest, PanelsAreFoundByKeyAndShowTheirTextAndPicture)
{
    const QPixmap coin = square(Qt::yellow, 16);
    Panel& paid = bar.panel("F");
    paid.setText("Documento saldato");
    paid.setPicture(coin);
    EXPECT_EQ(paid.index(), 1);
    EXPECT_EQ(bar.panel(2).key(), "D");
    EXPECT_EQ(paid.label()->shownText(), "Documento saldato");
    paid.setPicture({});
    paid.setText({});
    EXPECT_EQ(paid.label()->shownText(), "");
    EXPECT_VB_ERROR(bar.panel("X"), ErrNo::ElementNotFound);
}

TEST_F(StatusBarTest, SpringPanelsShareTheWidthOfTheVisibleOnes)
{
    layOut();
    const int alone = bar.panel("F").label()->width();
    // With "D" hidden, "F" is the one spring left and takes nearly all of the 600 pixels.
    EXPECT_GT(alone, 500);
    EXPECT_FALSE(bar.panel("D").label()->isVisible());

    bar.panel("D").setVisible(true);
    layOut();
    const int first = bar.panel("F").label()->width();
    const int second = bar.panel("D").label()->width();
    // Two pixels of tolerance leave room for an odd width that cannot be halved exactly.
    EXPECT_NEAR(first, second, 2);
    EXPECT_LT(first, alone);
    EXPECT_EQ(bar.panel("F").width(), first * 15);   // the width in twips follows the screen
}

TEST_F(StatusBarTest, FixedPanelsKeepTheirWidthInTwips)
{
    Panel& fixed = bar.addPanel(0, "N", "fisso");
    fixed.setWidth(1500);
    layOut();
    // 1500 twips / 15 = 100 pixels; the spring beside it must not stretch or squeeze this panel.
    EXPECT_EQ(fixed.label()->width(), 100);
    EXPECT_EQ(fixed.width(), 1500);
}

TEST_F(StatusBarTest, DateAndTimePanelsReadTheProgramsClock)
{
    // The fixed clock is in place just while the two panels are added and is taken away before the
    // checks, so the expected texts have to be written by addPanel itself.
    vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(9, 5)); });
    Panel& date = bar.addPanel(0, "data", {}, PanelStyle::Date);
    Panel& time = bar.addPanel(0, "ora", {}, PanelStyle::Time);
    vb::setClock({});
    EXPECT_EQ(date.label()->shownText(), "12/03/2011");
    EXPECT_EQ(time.label()->shownText(), "09:05");
}

TEST_F(StatusBarTest, TheSimpleStyleShowsOneTextInsteadOfThePanels)
{
    bar.setSimpleText("Attendere...");
    bar.setStyle(StatusBarStyle::Simple);
    layOut();
    EXPECT_FALSE(bar.panel("F").label()->isVisible());
    EXPECT_EQ(bar.simpleText(), "Attendere...");
    bar.setStyle(StatusBarStyle::Normal);
    layOut();
    EXPECT_TRUE(bar.panel("F").label()->isVisible());
    EXPECT_FALSE(bar.panel("D").label()->isVisible());   // hidden panels stay hidden
}

TEST_F(StatusBarTest, ADoubleClickReportsThePanel)
{
    QStringList clicks;
    QObject::connect(&bar, &StatusBar::PanelDblClick, [&](Panel& panel) { clicks << panel.key(); });
    bar.panel("D").setVisible(true);
    layOut();
    QTest::mouseDClick(bar.panel("D").label(), Qt::LeftButton);
    EXPECT_EQ(clicks, QStringList{"D"});
}

} // namespace

// Panels changed while the bar is off screen take their places when it
// shows again: a panel shown, another added, the simple style left.
TEST_F(StatusBarTest, PanelsChangedWhileTheBarIsHiddenTakeTheirPlacesWhenItShows)
{
    // The order matters: the bar is already simple and hidden when the panels change, so their
    // labels cannot appear at that moment. Visibility has to be worked out again when the bar
    // returns to the normal style and is shown.
    bar.setStyle(StatusBarStyle::Simple);
    bar.hide();
    bar.panel("D").setVisible(true);
    Panel& fixed = bar.addPanel(0, "N", "fisso");
    fixed.setWidth(1500);
    bar.setStyle(StatusBarStyle::Normal);
    bar.show();
    layOut();
    for (const char* key : {"F", "D", "N"})
        EXPECT_TRUE(bar.panel(key).label()->isVisible()) << key;
    EXPECT_EQ(fixed.label()->width(), 100);
    EXPECT_NEAR(bar.panel("F").label()->width(), bar.panel("D").label()->width(), 2);
}
