/*
 * Checks the program's look by painting windows into images and reading pixels, so that what
 * counts is the colour drawn and not just the palette. LookedWindow holds one field for each
 * state: editable, read-only, disabled and a spare one to move the focus to. Its tests change
 * focus or locking and sample the background again. The last test builds its own windows and
 * compares text colours inside two disabled frames.
 */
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
    // The read-only and disabled states are set before the look is applied, so it meets them as
    // they are. The window must then become active, because a widget gets the real keyboard focus
    // only in an active window, and the focus colour depends on it.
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
        // Each call paints the window anew, so a colour changed by the last focus move is seen.
        // The field's geometry can be used directly as image coordinates because the fields are
        // direct children of the window.
        const QImage image = window.grab().toImage();
        const QRect area = field->geometry();
        // The point is 4 pixels in from the left edge, past the frame, and below the middle. For a
        // field with top 10 and height 24, the centre row is 21 and the sampled row 27.
        return image.pixelColor(area.left() + 4, area.center().y() + area.height() / 4);
    }

    // The layout makes the controls below children of this window, which deletes them; the raw
    // pointers own nothing after SetUp.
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
    // Pixel (1, 1) lies in the layout's margin, where no field covers the window's own background.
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
    // The focus leaves first, so the pixel shows the unlocked field at rest and not its focus
    // colour, which would also differ from the locked one.
    otherField->setFocus();
    EXPECT_NE(backgroundOf(locked), ui::toQColor(ui::LockedColour)) << "unlocking gives the normal colour back";
}

TEST_F(LookedWindow, PasswordBoxesShowAStarForEachCharacter)
{
    otherField->setEchoMode(QLineEdit::Password);
    otherField->setText(QStringLiteral("segreta"));
    // "segreta" has seven letters, hence seven stars.
    EXPECT_EQ(otherField->displayText(), QStringLiteral("*******"));
}

// A frame of worked-out figures next to a frame simply disabled: the same
// caption and box, drawn in their normal colours in the first only, in a
// window with the program's look and in one without it (the document window).
TEST(LookedFigures, FiguresOnlyFramesKeepTheirTextColoursWhileDisabled)
{
    for (const bool looked : {true, false}) {
        SCOPED_TRACE(looked ? "window in the program's look" : "window without it");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        struct Frame {
            QWidget* frame;
            QLabel* caption;
            QLineEdit* box;
        };
        // Frame 0 is given to showFiguresOnly, frame 1 is disabled in the ordinary way; their
        // contents are identical, so a difference in colour comes from that call.
        Frame frames[2];
        for (Frame& f : frames) {
            f.frame = new QWidget;
            auto* inside = new QVBoxLayout(f.frame);
            f.caption = new QLabel(QStringLiteral("TOTALE ="));
            f.box = new QLineEdit(QStringLiteral("8.888,88"));
            inside->addWidget(f.caption);
            inside->addWidget(f.box);
            layout->addWidget(f.frame);
        }
        if (looked)
            Look::apply(&window);
        Look::showFiguresOnly(frames[0].frame);
        frames[1].frame->setEnabled(false);
        // No wait for activation is needed here: nothing takes the focus, and grab() paints the
        // window by itself.
        window.show();
        const QImage image = window.grab().toImage();

        // The darkest pixel of a control: its text.
        const auto textColour = [&](QWidget* control) {
            // Captions and boxes sit inside a frame, so their position must be mapped to the
            // window before it can index the image.
            const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
            // Smoothed letters have many shades, and the darkest is nearest to the pen colour. The
            // search skips a border of about two pixels, so a box's frame line is not taken for
            // text; a control with nothing darker gives white.
            QColor darkest = Qt::white;
            for (int y = area.top() + 2; y < area.bottom() - 1; ++y)
                for (int x = area.left() + 2; x < area.right() - 1; ++x)
                    if (image.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = image.pixelColor(x, y);
            return darkest;
        };
        EXPECT_FALSE(frames[0].frame->isEnabled()) << "it takes neither the focus nor keys";
        EXPECT_EQ(textColour(frames[0].caption), ui::toQColor(ui::TextColour));
        EXPECT_EQ(textColour(frames[0].box), QColor(Qt::black));
        // The disabled frame greys its box: what the figures frame must not do.
        EXPECT_NE(textColour(frames[1].box), QColor(Qt::black));
        // The greyed caption is checked just in the window without the look; with the look
        // applied, no claim is made about it.
        if (!looked) {
            EXPECT_NE(textColour(frames[1].caption), ui::toQColor(ui::TextColour)) << "the caption's colour comes from the frame";
        }
    }
}
