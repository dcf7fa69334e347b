#include "platform/ui/colors.h"
#include "platform/widgets/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A small editing window in the program's look.
class LookedWindow : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{label, editable, locked, disabledCombo, otherField})
            layout->addWidget(w);
        locked->setReadOnly(true);
        disabledCombo->setEnabled(false);
        Look::apply(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The colour in the middle of a field's background, as painted.
    QColor backgroundOf(QWidget* field)
    {
        const QImage image = window.grab().toImage();
        const QRect area = field->geometry();
        return image.pixelColor(area.left() + 4, area.center().y() + area.height() / 4);
    }

    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("Codice"));
    QLineEdit* editable = new QLineEdit;
    QLineEdit* locked = new QLineEdit;
    QComboBox* disabledCombo = new QComboBox;
    QLineEdit* otherField = new QLineEdit;
};

} // namespace

TEST_F(LookedWindow, WindowAndLabelsTakeTheProgramColours)
{
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ui::toQColor(ui::TextColour));
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), ui::toQColor(ui::BackColour));
}

TEST_F(LookedWindow, TheFocusedFieldTurnsPaleYellowAndBackWhenItLeaves)
{
    editable->setFocus();
    EXPECT_EQ(backgroundOf(editable), ui::toQColor(ui::FocusColour));
    otherField->setFocus();
    EXPECT_NE(backgroundOf(editable), ui::toQColor(ui::FocusColour));
    EXPECT_EQ(backgroundOf(otherField), ui::toQColor(ui::FocusColour));
}

TEST_F(LookedWindow, LockedFieldsStayGreyEvenWithTheFocus)
{
    locked->setFocus();
    EXPECT_EQ(backgroundOf(locked), ui::toQColor(ui::LockedColour));
    EXPECT_EQ(backgroundOf(disabledCombo), ui::toQColor(ui::LockedColour));

    locked->setReadOnly(false);
    otherField->setFocus();
    EXPECT_NE(backgroundOf(locked), ui::toQColor(ui::LockedColour)) << "unlocking gives the normal colour back";
}

TEST_F(LookedWindow, PasswordBoxesShowAStarForEachCharacter)
{
    otherField->setEchoMode(QLineEdit::Password);
    otherField->setText(QStringLiteral("segreta"));
    EXPECT_EQ(otherField->displayText(), QStringLiteral("*******"));
}
