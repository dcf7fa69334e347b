// Fitting a window's controls to their texts: where a widened control takes
// its room, what moves and what grows, and what is left alone.

#include "core/formbuilder.h"
#include "core/textfit.h"

#include "platform/ui/colors.h"
#include "support/textfitcheck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

using core::make;

const QString LongCaption = QStringLiteral("Directory della copia di backup giornaliera:");

// A window of the program's font, 6000 x 3000 twips, with a frame at
// 300, 300 of 5500 x 2000 twips; the tests place their controls in it.
class TextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmProva"));
        window->setFont(ui::programFont());
        core::place(window.get(), 0, 0, 6000, 3000);
        frame = make<QGroupBox>(window.get(), QStringLiteral("frProva"), {}, 300, 300, 5500, 2000);
    }

    QStringList faults() { return textfit::faults(window.get()); }

    std::unique_ptr<QWidget> window;
    QGroupBox* frame = nullptr;
};

// The label starts far from the frame's edge and its field stands close
// after it: the label grows to the left, a gap before the field, and the
// field keeps its place and width.
TEST_F(TextFit, ALabelTakesTheRoomOnItsLeftAndTheFieldStays)
{
    auto* field = make<QLineEdit>(frame, QStringLiteral("txtDir"), {}, 3000, 200, 900, 300);
    auto* label = make<QLabel>(frame, QStringLiteral("lblDir"), QStringLiteral("Directory di backup:"), 2100, 230,
                               800, 240);
    const QRect fieldWas = field->geometry();

    core::fitToTexts(window.get());

    EXPECT_EQ(field->geometry(), fieldWas);
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_LT(label->x(), widgets::twips(2100));
    EXPECT_LE(label->geometry().right() + 1 + 4, field->x());
    EXPECT_EQ(frame->size(), QSize(widgets::twips(5500), widgets::twips(2000)));
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

// The label stands at the frame's left edge: its field and the button after
// the field move right together, the frame and the window grow to hold
// them, and the next row stays where it was.
TEST_F(TextFit, ALabelWithoutRoomMovesItsRowAlongAndItsContainersGrow)
{
    auto* label = make<QLabel>(frame, QStringLiteral("lblDir"), LongCaption, 60, 230, 800, 240);
    auto* field = make<QLineEdit>(frame, QStringLiteral("txtDir"), {}, 900, 200, 2600, 300);
    auto* button = make<QPushButton>(frame, QStringLiteral("cmdTrova"), QStringLiteral("..."), 3550, 200, 375, 315);
    auto* nextRow = make<QLineEdit>(frame, QStringLiteral("txtNome"), {}, 900, 700, 2600, 300);
    const int gap = button->x() - field->geometry().right();
    const QSize windowWas = window->size();

    core::fitToTexts(window.get());

    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(field->x(), widgets::twips(900));
    EXPECT_EQ(field->width(), widgets::twips(2600));
    EXPECT_EQ(button->x() - field->geometry().right(), gap);
    EXPECT_EQ(nextRow->geometry(), QRect(widgets::twips(900), widgets::twips(700), widgets::twips(2600),
                                         widgets::twips(300)));
    EXPECT_GT(frame->width(), widgets::twips(5500));
    EXPECT_GE(window->width(), windowWas.width());
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

// Option buttons and check boxes widen into free room; one that passes its
// frame makes the frame grow, and the frame the fixed-size window, which
// stays fixed-size.
TEST_F(TextFit, AnOptionWiderThanItsFrameGrowsTheFrameAndAFixedWindow)
{
    window->setFixedSize(window->size());
    auto* option = core::option(frame, QStringLiteral("optCopia"),
                                QStringLiteral("Una copia al giorno (il database verrà nominato con la data in "
                                               "formato: AnnoMeseGiorno) e una copia alla chiusura del programma"),
                                120, 660, 5200);
    auto* check = core::checkBox(frame, QStringLiteral("cckCrea"), QStringLiteral("Crea copia di backup"), 120, 1000, 400);

    core::fitToTexts(window.get());

    EXPECT_GE(option->width(), option->sizeHint().width());
    EXPECT_GE(check->width(), check->sizeHint().width());
    EXPECT_GE(frame->width(), option->geometry().right() + 1);
    EXPECT_GE(window->width(), frame->geometry().right() + 1);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

// A word-wrapped label is fitted by its height: into the free room below
// it, or, with a field right under it, into the free room on its right.
TEST_F(TextFit, AWrappedLabelGrowsDownOrWidensBeforeTheFieldUnderIt)
{
    const QString warning = QStringLiteral("ATTENZIONE: ad ogni creazione di backup verrà controllato il numero dei "
                                           "file nella cartella indicata, nel caso in cui superasse quello indicato "
                                           "verranno eliminate le copie più vecchie");
    auto* free = make<QLabel>(frame, QStringLiteral("lblLibera"), warning, 120, 120, 1600, 200);
    free->setWordWrap(true);
    auto* boxed = make<QLabel>(frame, QStringLiteral("lblSopra"), warning, 2000, 120, 1200, 600);
    boxed->setWordWrap(true);
    auto* under = make<QLineEdit>(frame, QStringLiteral("txtSotto"), {}, 2000, 1200, 1200, 300);
    const QRect underWas = under->geometry();

    core::fitToTexts(window.get());

    EXPECT_EQ(free->width(), widgets::twips(1600));
    EXPECT_GE(free->height(), free->heightForWidth(free->width()));
    EXPECT_GT(boxed->width(), widgets::twips(1200));
    EXPECT_LE(boxed->heightForWidth(boxed->width()), boxed->height());
    EXPECT_EQ(under->geometry(), underWas);
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

// What fits, what the window hides and the pictures under texts stay as
// they are, and a second fitting changes nothing.
TEST_F(TextFit, WhatFitsOrIsHiddenStaysAndFittingAgainChangesNothing)
{
    auto* fits = make<QLabel>(frame, QStringLiteral("lblCorta"), QStringLiteral("Nome"), 120, 120, 2000, 240);
    auto* hidden = make<QLabel>(frame, QStringLiteral("lblNascosta"), LongCaption, 120, 500, 300, 240);
    hidden->hide();
    auto* picture = make<QLabel>(frame, QStringLiteral("Image1"), {}, 120, 1200, 3000, 700);
    QPixmap pixels(10, 10);
    pixels.fill(Qt::white);
    picture->setPixmap(pixels);
    auto* over = make<QLabel>(frame, QStringLiteral("lblSopra"), LongCaption, 120, 1000, 300, 240);
    over->setWordWrap(true);
    const QRect fitsWas = fits->geometry();
    const QRect hiddenWas = hidden->geometry();
    const QRect pictureWas = picture->geometry();

    core::fitToTexts(window.get());
    const QRect overFitted = over->geometry();
    const QSize windowFitted = window->size();
    core::fitToTexts(window.get());

    EXPECT_EQ(fits->geometry(), fitsWas);
    EXPECT_EQ(hidden->geometry(), hiddenWas);
    EXPECT_EQ(picture->geometry(), pictureWas);
    EXPECT_EQ(over->geometry(), overFitted);
    EXPECT_EQ(window->size(), windowFitted);
}

// A window built with the form builder is fitted when it is shown, after
// its load has set its texts.
TEST_F(TextFit, AWindowIsFittedWhenShown)
{
    auto* label = make<QLabel>(frame, QStringLiteral("lblDir"), QStringLiteral("Dir"), 120, 120, 300, 240);
    label->setText(LongCaption);

    window->show();

    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

} // namespace
