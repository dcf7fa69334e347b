// The one way a box's text is refused: said once, the text kept, the focus
// back in the box only while the user stays in its window, never re-entered
// by the box that loses the focus to it, and said again on leaving only after
// an edit.

#include "core/numberboxes.h"
#include "platform/ui/scriptedui.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with two number boxes that refuse what they hold when the user
// leaves them, as the program's windows do.
class Form : public QWidget {
public:
    explicit Form(const QString& name)
    {
        setObjectName(name);
        for (const char* box : {"first", "second"}) {
            auto* number = core::numberBox(this, QString::fromLatin1(box),
                                           core::NumberRule::percent(QString::fromLatin1(box)), 120,
                                           box[0] == 'f' ? 120 : 600, 1200);
            number->installEventFilter(this);
            boxes << number;
        }
        resize(200, 100);
    }
    core::NumberBox* first() const { return boxes[0]; }
    core::NumberBox* second() const { return boxes[1]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            core::refuseNumbers({static_cast<QLineEdit*>(watched)}, QStringLiteral("Alert"), core::RefusedWhen::Leaving);
        return QWidget::eventFilter(watched, event);
    }

private:
    QList<core::NumberBox*> boxes;
};

class BoxRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setCentralWidget(area);
        one = new Form(QStringLiteral("one"));
        other = new Form(QStringLiteral("other"));
        area->addSubWindow(one)->show();
        area->addSubWindow(other)->show();
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(one->parentWidget()));
    }

    // The user clicks into box.
    static void click(QWidget* box) { box->setFocus(Qt::MouseFocusReason); }
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ScriptedUi::Record& shown : ui_.shown())
            texts << shown.text;
        return texts;
    }

    const QString wrongFirst = QStringLiteral("Il valore di \"first\" deve essere compreso tra 0 e 100.");
    const QString wrongSecond = QStringLiteral("Il valore di \"second\" deve essere compreso tra 0 e 100.");
    ui::ScriptedUi ui_;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    Form* one = nullptr;
    Form* other = nullptr;
};

// Two refused boxes of one window: the user going from one to the other and
// back never makes them take the focus from each other.
TEST_F(BoxRefusals, TwoRefusedBoxesOfAWindowEachSayWhyOnce)
{
    click(one->first());
    one->second()->setText(QStringLiteral("200"));
    one->first()->setText(QStringLiteral("150"));
    struct Step {
        QWidget* clicked;
        QStringList said;      // every message so far
        QWidget* focused;      // where the focus ends
    };
    const Step steps[] = {
        {one->second(), {wrongFirst}, one->first()},                 // told, the focus back
        {one->second(), {wrongFirst}, one->second()},                // left again unedited: let go
        {one->first(), {wrongFirst, wrongSecond}, one->second()},    // the second told in turn
        {one->first(), {wrongFirst, wrongSecond}, one->first()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clicked->objectName().toStdString() + " clicked");
        if (step.said.size() > messages().size())
            ui_.answerMessage(ui::vbOK);
        click(step.clicked);
        EXPECT_EQ(messages(), step.said);
        EXPECT_EQ(QApplication::focusWidget(), step.focused);
    }
    EXPECT_EQ(one->first()->text(), QStringLiteral("150"));
    EXPECT_EQ(one->second()->text(), QStringLiteral("200"));

    // Edited and left, a box says why again.
    one->first()->setText(QStringLiteral("120"));
    ui_.answerMessage(ui::vbOK);
    click(one->second());
    EXPECT_EQ(messages(), QStringList({wrongFirst, wrongSecond, wrongFirst}));
    EXPECT_EQ(QApplication::focusWidget(), one->first());
}

// A box left for another window says why, and the focus stays where the
// user took it.
TEST_F(BoxRefusals, TheFocusIsNeverTakenFromAnotherWindow)
{
    click(one->first());
    one->first()->setText(QStringLiteral("150"));
    ui_.answerMessage(ui::vbOK);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    click(other->second());
    EXPECT_EQ(messages(), QStringList{wrongFirst});
    EXPECT_EQ(QApplication::focusWidget(), other->second());
}

// A command asks for the box as it stands: it is told each time, and the box
// takes the focus while the user is in its window.
TEST_F(BoxRefusals, ACommandIsToldEachTime)
{
    click(one->second());
    one->first()->setText(QStringLiteral("150"));
    for (int time = 1; time <= 2; ++time) {
        ui_.answerMessage(ui::vbOK);
        EXPECT_TRUE(core::refuseNumbers({one->first()}));
        EXPECT_EQ(messages().size(), time);
        EXPECT_EQ(QApplication::focusWidget(), one->first());
        click(one->second());   // unedited: left without a word
        EXPECT_EQ(messages().size(), time);
    }
}

} // namespace
