/*
 * Builds a small toolbar from an image list and checks what it reports and how its buttons are
 * kept. Clicks and menu choices both end in the fixture's list, as "button" or "button/entry", so
 * one comparison covers what was reported and in which order. Pictures are looked up by key in the
 * image list, which must therefore be filled before build() runs. Buttons are reached by key or by
 * an index counted from 1.
 */
#include "platform/widgets/toolbar.h"

#include "support/errorexpect.h"
#include "testpictures.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A part of the main toolbar, built the way the toolbar builders build it.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        icons.add("#41", square(Qt::red, 32));
        icons.add("#50", square(Qt::green, 32));
        icons.add("#61", square(Qt::blue, 32));
        bar.setImageList(&icons);
        build();
        bar.show();
        QObject::connect(&bar, &Toolbar::ButtonClick, [this](const QString& key) { clicks << key; });
        QObject::connect(&bar, &Toolbar::ButtonMenuClick, [this](const QString& button, const QString& menu) {
            clicks << button + "/" + menu;
        });
    }

    // Clearing first lets a test call this again on a full toolbar; without it the second "Nuovo"
    // would be refused as a duplicate key.
    void build()
    {
        bar.clearButtons();
        addButton("Nuovo", "Nuovo", "#41");
        addButton("Apri", "Apri", "#50");
        bar.addButton({}, ButtonStyle::Separator);
        Button& print = addButton("Stampa", "Stampa", "#61");
        print.setStyle(ButtonStyle::DropDown);
        print.addMenu("StampaDocumenti", "Documenti...");
        // The doubled ampersand is Qt's way to show one "&" in a menu text; a single one would
        // mark a shortcut letter.
        print.addMenu("StampaClienti", "Clienti && Fornitori...");
    }

    // The button is in the toolbar before its image is looked up. If the icon key is unknown, the
    // error leaves this function with the button already added, with its tip but without a
    // picture.
    Button& addButton(const QString& key, const QString& tip, const QString& iconKey)
    {
        Button& button = bar.addButton(key);
        button.setToolTipText(tip);
        button.description = tip;
        button.setImage(icons.item(iconKey).index());
        return button;
    }

    // Fits just buttons that have a tool button; for separators and placeholders the pointer is
    // null.
    void click(const QString& key) { QTest::mouseClick(bar.button(key).toolButton(), Qt::LeftButton); }

    // Declared before the toolbar, so it is destroyed after it; the toolbar is given a pointer to
    // this list.
    ImageList icons;
    Toolbar bar;
    QStringList clicks;
};

TEST_F(ToolbarTest, ClickingAButtonReportsItsKey)
{
    click("Apri");
    click("Nuovo");
    EXPECT_EQ(clicks, (QStringList{"Apri", "Nuovo"}));
    EXPECT_EQ(bar.button("Apri").toolButton()->toolTip(), "Apri");
    EXPECT_FALSE(bar.button("Apri").toolButton()->icon().isNull());
}

TEST_F(ToolbarTest, ChoosingADropDownEntryReportsTheButtonAndTheEntryKeys)
{
    Button& print = bar.button("Stampa");
    QMenu* menu = print.toolButton()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The menu's actions count from 0, so 1 is the second entry, "StampaClienti".
    EXPECT_EQ(menu->actions().at(1), print.buttonMenu("StampaClienti").action());
    menu->actions().at(1)->trigger();
    // Clicking the button itself reports its plain key and does not choose an entry, although it
    // has a menu.
    click("Stampa");
    EXPECT_EQ(clicks, (QStringList{"Stampa/StampaClienti", "Stampa"}));
}

TEST_F(ToolbarTest, ButtonsAreAddressedByKeyAndIndexSeparatorsIncluded)
{
    EXPECT_EQ(bar.buttonCount(), 4);
    EXPECT_EQ(bar.button(4).key(), "Stampa");
    EXPECT_EQ(bar.button(3).style(), ButtonStyle::Separator);
    EXPECT_EQ(bar.button(3).toolButton(), nullptr);
    // Inserting at 1 pushes the others along: "Nuovo" goes from 1 to 2.
    bar.addButton(1, "Primo");
    EXPECT_EQ(bar.button("Nuovo").index(), 2);
    EXPECT_EQ(errorNumberOf([&] { bar.button("Salva"); }), ErrNo::ElementNotFound);
    // "nuovo" collides with "Nuovo": keys are compared without regard to case.
    EXPECT_EQ(errorNumberOf([&] { bar.addButton("nuovo"); }), ErrNo::KeyNotUnique);
}

TEST_F(ToolbarTest, BuildingTheSameToolbarAgainGivesEachButtonOnce)
{
    build();
    EXPECT_EQ(bar.buttonCount(), 4);
    // The widget's own actions are counted too, separator included, so that none is left over from
    // the first build.
    EXPECT_EQ(bar.actions().size(), 4);
    click("Nuovo");
    EXPECT_EQ(clicks, QStringList{"Nuovo"});
}

TEST_F(ToolbarTest, AMissingIconStopsTheBuildAtThatButton)
{
    bar.clearButtons();
    addButton("Nuovo", "Nuovo", "#41");
    EXPECT_EQ(errorNumberOf([&] { addButton("Salva", "Salva", "#75"); }), ErrNo::ElementNotFound);
    // The button was created before its picture was looked up; it has none.
    EXPECT_EQ(bar.buttonCount(), 2);
    EXPECT_TRUE(bar.button("Salva").toolButton()->icon().isNull());
}

TEST_F(ToolbarTest, DisabledOrHiddenButtonsDoNotReport)
{
    // A disabled button stays in place and receives the click but reports nothing; once enabled
    // again it reports as before, which shows that the connection was not lost.
    bar.button("Nuovo").setEnabled(false);
    click("Nuovo");
    bar.button("Apri").setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.button("Apri").toolButton()->isVisible());
    EXPECT_TRUE(clicks.isEmpty());
    bar.button("Nuovo").setEnabled(true);
    click("Nuovo");
    EXPECT_EQ(clicks, QStringList{"Nuovo"});
}

// A check button changes at each click, while the two adjacent group buttons hold at most one
// pressed. The rule holds for clicks and for setValue() alike, and both value() and the real tool
// button must agree with it.
TEST_F(ToolbarTest, CheckButtonsToggleAndGroupButtonsReleaseTheirNeighbours)
{
    Button& bold = bar.addButton("Grassetto", ButtonStyle::Check);
    Button& left = bar.addButton("Sinistra", ButtonStyle::ButtonGroup);
    Button& right = bar.addButton("Destra", ButtonStyle::ButtonGroup);
    click("Grassetto");
    EXPECT_TRUE(bold.value());
    click("Grassetto");
    EXPECT_FALSE(bold.value());

    click("Sinistra");
    click("Destra");
    EXPECT_FALSE(left.value());
    EXPECT_TRUE(right.value());
    click("Destra");   // a pressed group button stays pressed
    EXPECT_TRUE(right.value());
    EXPECT_TRUE(right.toolButton()->isChecked());
    left.setValue(true);
    EXPECT_FALSE(right.toolButton()->isChecked());
}

TEST_F(ToolbarTest, APlaceholderIsAnEmptySpaceOfItsWidthInTwips)
{
    Button& space = bar.addButton("combinata1", ButtonStyle::Placeholder);
    space.setWidth(1500);
    ASSERT_NE(space.placeholder(), nullptr);
    // 1500 twips at 15 to the pixel give 100 pixels.
    EXPECT_EQ(space.placeholder()->width(), 100);
    EXPECT_EQ(space.toolButton(), nullptr);
}

TEST_F(ToolbarTest, ButtonSizeFollowsTheImageList)
{
    EXPECT_EQ(bar.iconSize(), QSize(32, 32));
    // Emptying the list takes the pictures off buttons that already exist; the buttons themselves
    // remain.
    icons.clear();
    EXPECT_TRUE(bar.button("Nuovo").toolButton()->icon().isNull());
}

} // namespace
