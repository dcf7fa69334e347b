#include "platform/ui/colors.h"
#include "platform/ui/desktopui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

struct BoxWatch {
    std::function<void(QDialog&)> act;
    int attempts = 0;
};

void pollForBox(const std::shared_ptr<BoxWatch>& watch)
{
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) {
        watch->act(*box);
        if (box->isVisible())
            box->reject();
        return;
    }
    if (++watch->attempts < 200) {
        QTimer::singleShot(10, [watch] { pollForBox(watch); });
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
}

// Acts on the real box once it is up; when it never shows up (or the action
// leaves it open) every dialog is rejected, so a test can fail but never hang.
// Only the pending timer holds the watch, so it goes once the box is handled.
void whenBoxShows(std::function<void(QDialog&)> act)
{
    auto watch = std::make_shared<BoxWatch>(BoxWatch{std::move(act)});
    QTimer::singleShot(0, [watch] { pollForBox(watch); });
}

QAbstractButton* buttonCaptioned(QDialog& box, const QString& caption)
{
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

} // namespace

TEST(DesktopUi, MessageBoxHasItalianButtonsTheProgramLookAndAnswersThePressedButton)
{
    ui::DesktopUi desktop;
    QStringList captions;
    QColor back;
    QPoint centreOffset;
    whenBoxShows([&](QDialog& box) {
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            captions << button->text();
        back = box.palette().color(QPalette::Window);
        const QRect screen = box.screen()->geometry();
        centreOffset = box.frameGeometry().center() - screen.center();
        if (QAbstractButton* no = buttonCaptioned(box, QStringLiteral("&No")))
            no->click();
    });

    const int answer = desktop.message({QStringLiteral("Continuare?"), ui::vbYesNoCancel + ui::vbQuestion,
                                        QStringLiteral("Richiesta di decisione")});

    EXPECT_EQ(answer, ui::vbNo);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sì"), QStringLiteral("Annulla")}));
    EXPECT_EQ(back, ui::toQColor(ui::BackColour));
    EXPECT_LE(std::abs(centreOffset.x()), 1);
    EXPECT_LE(std::abs(centreOffset.y()), 1);
}

TEST(DesktopUi, ClosingABoxWithCancelAnswersCancel)
{
    ui::DesktopUi desktop;
    whenBoxShows([](QDialog& box) { box.reject(); });
    EXPECT_EQ(desktop.message({QStringLiteral("Riprovare?"), ui::vbRetryCancel, QStringLiteral("Alert")}), ui::vbCancel);
}

TEST(DesktopUi, InputBoxReturnsTheTextOrEmptyWhenCancelled)
{
    ui::DesktopUi desktop;
    whenBoxShows([](QDialog& box) {
        box.findChild<QLineEdit*>()->setText(QStringLiteral("Rossi"));
        box.accept();
    });
    EXPECT_EQ(desktop.input({QStringLiteral("Nome"), QStringLiteral("Cerca "), QStringLiteral("R")}), QStringLiteral("Rossi"));

    whenBoxShows([](QDialog& box) {
        box.findChild<QLineEdit*>()->setText(QStringLiteral("Rossi"));
        box.reject();
    });
    EXPECT_EQ(desktop.input({QStringLiteral("Nome"), QStringLiteral("Cerca "), QStringLiteral("R")}), QString());
}

TEST(DesktopUi, ModalPlainWindowReturnsWhenItIsHidden)
{
    ui::DesktopUi desktop;
    QWidget window;
    QTimer::singleShot(20, &window, [&window] { window.hide(); });
    EXPECT_EQ(desktop.showModal(window), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(Colors, OldColourNumbersHaveRedInTheLowByte)
{
    EXPECT_EQ(ui::RGB(128, 0, 128), 8388736);
    EXPECT_EQ(ui::RGB(210, 201, 224), 14731730);
    EXPECT_EQ(ui::toQColor(0x80FFFF), QColor(255, 255, 128));
    EXPECT_EQ(ui::fromQColor(QColor(179, 162, 202)), ui::ButtonColour);
}
