/*
 * Opens, moves and closes plain Qt widgets and checks where they stand afterwards. GetSettingsForm
 * restores a window from the settings section that bears its object name, so the name must be set
 * before the call, and SaveSettingsForm writes the same keys back while SALVA_IMPO_FORM is true.
 * Stored values are twips and widgets use pixels, at 15 twips to the pixel. The later tests centre
 * windows over a container or on the screen and compare them with the geometry of the screen they
 * run on.
 */
#include "core/placement.h"

#include "support/programsandbox.h"

#include "core/globals.h"
#include "platform/os/folders.h"
#include "platform/os/settings.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <memory>

namespace {

// Windows opened and closed the way the program's windows do: restore on
// load, save on unload.
class Placement : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        // Saving depends on this flag, so it is turned on for each test; the test of the other
        // setting clears it again in its own body.
        ModGlobali::SALVA_IMPO_FORM = true;
    }

    // The caller owns the window, and destroying it stores nothing: a test that means to close it
    // as the program does must call SaveSettingsForm first.
    static std::unique_ptr<QWidget> openWindow(const QString& name = QStringLiteral("frmArticoli"))
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        // The design geometry differs from the defaults passed below, so a result shows which of
        // the two was used.
        window->setGeometry(33, 44, 300, 200);   // as designed
        // The defaults are state, left, top, width and height. Empty texts for left and top keep
        // the design position, and 9000 x 6000 twips make 600 x 400 pixels.
        ModGenerale::GetSettingsForm(window.get(), QStringLiteral("0"), QString(), QString(),
                                     QStringLiteral("9000"), QStringLiteral("6000"));
        return window;
    }

    static QString stored(const char* key, const QString& window = QStringLiteral("frmArticoli"))
    {
        // The fallback text is no possible stored value, so a key never written can be told from
        // one written as empty.
        return os::getSetting(os::exeName(), window, QString::fromLatin1(key), QStringLiteral("(manca)"));
    }

private:
};

TEST_F(Placement, FirstUseKeepsTheDesignPositionAndTakesTheDefaultSize)
{
    const auto window = openWindow();
    EXPECT_EQ(window->pos(), QPoint(33, 44));
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
}

TEST_F(Placement, ANormalWindowReopensWhereItWasClosed)
{
    {
        // The inner block destroys the first window, so the second can only learn its place from
        // the settings.
        auto window = openWindow();
        window->setGeometry(120, 90, 450, 330);
        ModGenerale::SaveSettingsForm(window.get());
    }
    EXPECT_EQ(stored("WindowState"), QStringLiteral("0"));
    // 120 x 15 = 1800 and 90 x 15 = 1350; the size follows in the same way, with 450 x 15 = 6750
    // and 330 x 15 = 4950.
    EXPECT_EQ(stored("WindowLeft"), QStringLiteral("1800"));
    EXPECT_EQ(stored("WindowTop"), QStringLiteral("1350"));
    EXPECT_EQ(stored("WindowWidth"), QStringLiteral("6750"));
    EXPECT_EQ(stored("WindowHeight"), QStringLiteral("4950"));

    const auto window = openWindow();
    EXPECT_EQ(window->geometry(), QRect(120, 90, 450, 330));
}

TEST_F(Placement, AWindowClosedMinimisedReopensNormalWhereItLastStood)
{
    {
        auto window = openWindow();
        window->setGeometry(120, 90, 450, 330);
        ModGenerale::SaveSettingsForm(window.get());
    }
    {
        auto window = openWindow();
        // The move gives the minimised window a position that must not be saved: 500 pixels would
        // be stored as 7500.
        window->move(500, 500);
        window->setWindowState(Qt::WindowMinimized);
        ModGenerale::SaveSettingsForm(window.get());
    }
    // Of a minimised window the state is stored and the earlier position is left as it was. The
    // stored 1 is then not followed on reopening, so the window does not come back minimised.
    EXPECT_EQ(stored("WindowState"), QStringLiteral("1"));
    EXPECT_EQ(stored("WindowLeft"), QStringLiteral("1800"));

    const auto window = openWindow();
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(window->geometry(), QRect(120, 90, 450, 330));
}

TEST_F(Placement, AWindowClosedMaximisedReopensMaximised)
{
    {
        auto window = openWindow();
        window->setWindowState(Qt::WindowMaximized);
        ModGenerale::SaveSettingsForm(window.get());
    }
    const auto window = openWindow();
    // The window state is a set of flags, so the one bit is tested and others may be set beside
    // it.
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

TEST_F(Placement, NothingIsStoredWhenTheSettingIsOff)
{
    ModGlobali::SALVA_IMPO_FORM = false;
    auto window = openWindow();
    window->setGeometry(120, 90, 450, 330);
    ModGenerale::SaveSettingsForm(window.get());
    // Even the state key was never written, which the fallback text of stored() shows.
    EXPECT_EQ(stored("WindowState"), QStringLiteral("(manca)"));
}

TEST_F(Placement, EachWindowHasItsOwnSection)
{
    auto articles = openWindow();
    articles->setGeometry(10, 10, 150, 150);
    ModGenerale::SaveSettingsForm(articles.get());
    const auto rates = openWindow(QStringLiteral("frmAliquoteIVA"));
    // The second window gets its design position and default size, although the first has just
    // been saved at 10, 10.
    EXPECT_EQ(rates->geometry(), QRect(33, 44, 600, 400));
    // GetRegistryString reads the same store by section and key: 150 pixels are 2250 twips. For
    // the window never saved it returns the default handed in.
    EXPECT_EQ(ModGenerale::GetRegistryString(QStringLiteral("frmArticoli"), QStringLiteral("WindowWidth"), {}),
              QStringLiteral("2250"));
    EXPECT_EQ(ModGenerale::GetRegistryString(QStringLiteral("frmAliquoteIVA"), QStringLiteral("WindowWidth"),
                                             QStringLiteral("x")),
              QStringLiteral("x"));
}

// A stored value that cannot be used (written by hand, or by another
// program) takes the window's default for that key alone: the window opens,
// never with an error. The window last stood at 120, 90, 450 x 330 pixels;
// its defaults are the design's position and 600 x 400 pixels.
TEST_F(Placement, StoredValuesThatCannotBeUsedTakeTheirDefaults)
{
    // In each case one key is spoilt and one part of the geometry falls back. 99999999999 does not
    // fit a 32-bit integer, and a negative height is no size. The states 7 and -1 leave the
    // geometry as stored and open the window normal.
    const struct {
        const char* key;
        const char* value;
        QRect geometry;
    } cases[] = {
        {"WindowState", "7", QRect(120, 90, 450, 330)},
        {"WindowState", "-1", QRect(120, 90, 450, 330)},
        {"WindowWidth", "1e12", QRect(120, 90, 600, 330)},
        {"WindowHeight", "-50", QRect(120, 90, 450, 400)},
        {"WindowLeft", "99999999999", QRect(33, 90, 450, 330)},
        {"WindowTop", "-99999999999", QRect(120, 44, 450, 330)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const QString section = QStringLiteral("frmArticoli");
        // The full set of usable values is written again for each case, so the value spoilt in the
        // case before is replaced before the next one is put in.
        for (const auto& [key, value] : {std::pair{"WindowState", "0"}, std::pair{"WindowLeft", "1800"},
                                         std::pair{"WindowTop", "1350"}, std::pair{"WindowWidth", "6750"},
                                         std::pair{"WindowHeight", "4950"}})
            os::saveSetting(os::exeName(), section, QString::fromLatin1(key), QString::fromLatin1(value));
        os::saveSetting(os::exeName(), section, QString::fromLatin1(c.key), QString::fromLatin1(c.value));

        const auto window = openWindow();

        EXPECT_EQ(window->geometry(), c.geometry);
        EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// A child window is sized before the main window frames it; the frame's
// title bar and borders must not be added to it at every opening.
TEST_F(Placement, AChildWindowReopensAtTheSizeItWasClosedAt)
{
    // The area is declared after its parent and so destroyed before it, which takes it off the
    // parent's list of children; the other way round the parent would delete an object on the
    // stack.
    QWidget main;
    main.setGeometry(0, 0, 1000, 700);
    QMdiArea area(&main);
    area.setGeometry(0, 0, 1000, 700);
    main.show();
    QList<QSize> sizes;
    for (int opening = 0; opening < 3; ++opening) {
        // The child is handed to the frame by addSubWindow and dies with it, so deleting the frame
        // is enough.
        auto* child = new QWidget;
        child->setObjectName(QStringLiteral("frmAnagrafica"));
        child->resize(200, 200);
        // 3930 / 15 = 262 and 5370 / 15 = 358, the size expected at every opening.
        ModGenerale::GetSettingsForm(child, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("3930"), QStringLiteral("5370"));
        // The size is taken before framing, because that is what the settings describe. The frame
        // is then made larger by its own margins, which leaves the child the size it had.
        const QSize own = child->size();
        QMdiSubWindow* frame = area.addSubWindow(child);
        frame->show();
        frame->resize(own.grownBy(frame->contentsMargins()));   // as the main window frames it
        // Pending layout and resize events must run before the sizes are read.
        QCoreApplication::processEvents();
        sizes << frame->size();
        EXPECT_EQ(child->size(), QSize(262, 358)) << "opening " << opening;
        // Saving comes before the frame is deleted, since the child goes with it. If the size of
        // the frame were stored, each opening would grow by the margins.
        ModGenerale::SaveSettingsForm(child);
        delete frame;
    }
    EXPECT_EQ(sizes.at(1), sizes.at(0));
    EXPECT_EQ(sizes.at(2), sizes.at(0));
    EXPECT_EQ(stored("WindowHeight", QStringLiteral("frmAnagrafica")), QStringLiteral("5370"));
}

// However it was stored, a window opens wholly on its work area: a window of
// its own on the screen, a child window inside the main window.
TEST_F(Placement, AWindowIsPlacedWhollyOnItsWorkArea)
{
    // The available geometry leaves out taskbars and the like, so it can be smaller than the
    // screen.
    const QRect screen = QWidget().screen()->availableGeometry();
    struct Case {
        const char* name;
        // The first case puts the left edge about 100 pixels from the right border with a width of
        // 4500 / 15 = 300, so some 200 pixels would lie outside. The third cannot be put right by
        // moving it: it must also shrink.
        int left, top, width, height;   // twips
    } cases[] = {
        {"off to the right and below", (screen.right() - 100) * 15, (screen.bottom() - 50) * 15, 4500, 3000},
        {"off to the left and above", -3000, -3000, 4500, 3000},
        {"larger than the area", 0, 0, (screen.width() + 200) * 15, (screen.height() + 200) * 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"}) {
            const int value = QLatin1String(key) == QLatin1String("WindowLeft") ? c.left
                : QLatin1String(key) == QLatin1String("WindowTop")               ? c.top
                : QLatin1String(key) == QLatin1String("WindowWidth")             ? c.width
                                                                                 : c.height;
            // The values are written straight to the settings, since no window was ever closed in
            // such a place. WindowState is not written, so the default "0" applies.
            os::saveSetting(os::exeName(), QStringLiteral("frmDettaglio"), QString::fromLatin1(key), QString::number(value));
        }
        QWidget window;
        window.setObjectName(QStringLiteral("frmDettaglio"));
        ModGenerale::GetSettingsForm(&window, QStringLiteral("0"), {}, {}, QStringLiteral("8400"), QStringLiteral("5475"));
        // The outer frame is known once the window is shown, and it is the frame that has to fit,
        // title bar included.
        window.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y();

        QWidget main;
        main.setGeometry(0, 0, 600, 400);
        QMdiArea area(&main);
        area.setGeometry(0, 0, 600, 400);
        main.show();
        auto* child = new QWidget;
        child->setObjectName(QStringLiteral("frmDettaglio"));
        ModGenerale::GetSettingsForm(child, QStringLiteral("0"), {}, {}, QStringLiteral("8400"), QStringLiteral("5475"));
        // The position is read before framing, because inside a frame pos() is relative to that
        // frame.
        const QPoint at = child->pos();
        QMdiSubWindow* frame = area.addSubWindow(child);
        frame->show();
        frame->move(at);   // as the main window places the frame it made
        QCoreApplication::processEvents();
        // A frame's position counts from the corner of the viewport, so the area to fit starts at
        // 0, 0.
        EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(frame->geometry()))
            << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x" << frame->height();
    }
}

TEST_F(Placement, ADialogIsCentredOverTheMainWindow)
{
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    QWidget dialog;
    dialog.setGeometry(0, 0, 200, 100);
    ModGenerale::CenterForm(&dialog, &main);
    // (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250, added to the main window's own corner
    // because the dialog is placed on the screen.
    EXPECT_EQ(dialog.pos(), QPoint(100 + 300, 50 + 250));
}

// A maximised main window covers the screen's work area, even before the
// window system has given it that size.
TEST_F(Placement, ADialogOverAMaximisedMainWindowIsCentredInTheScreensWorkArea)
{
    QWidget main;
    // The main window is never shown, so its geometry may still be this small one. Centring over
    // it would put the dialog at 200, 150, not in the middle of the work area.
    main.setGeometry(100, 50, 400, 300);
    main.setWindowState(Qt::WindowMaximized);
    QWidget dialog;
    dialog.setGeometry(0, 0, 200, 100);
    ModGenerale::CenterForm(&dialog, &main);
    const QRect area = main.screen()->availableGeometry();
    EXPECT_EQ(dialog.pos(), area.topLeft() + QPoint((area.width() - 200) / 2, (area.height() - 100) / 2));
}

TEST_F(Placement, AWindowInsideTheMainWindowIsCentredInItsWorkArea)
{
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    // The area is given no size of its own: the expected position follows from the 800 x 600 of
    // the main window.
    QMdiArea area(&main);
    QWidget* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    sub->setGeometry(0, 0, 200, 100);
    ModGenerale::CenterForm(child, &main);
    // CenterForm gets the child, but the frame around it is what moves. Its position is relative
    // to the main window, so the offset 100, 50 is not added.
    EXPECT_EQ(sub->pos(), QPoint(300, 250));
}

TEST_F(Placement, WithoutAContainerTheWindowGoesToTheMiddleOfTheScreen)
{
    QWidget window;
    // Odd sizes leave a half pixel somewhere, which brings the rounding into play.
    window.setGeometry(0, 0, 201, 101);
    const QSize screen = window.screen()->geometry().size();
    ModGenerale::CenterForm(&window);
    // The expected value repeats the sum in twips with whole-number division: on a screen 1000
    // wide, 799 x 15 / 2 = 5992, and 5992 / 15 = 399.
    EXPECT_EQ(window.pos(), QPoint(((screen.width() - 201) * 15 / 2) / 15, ((screen.height() - 101) * 15 / 2) / 15));
    // Moved away first, so the second function cannot pass on the position left by the first. It
    // may round differently, hence the tolerance of one pixel.
    window.move(0, 0);
    ModGenerale::CenterFormOnScreen(&window);
    EXPECT_NEAR(window.x(), (screen.width() - 201) / 2.0, 1.0);
    EXPECT_NEAR(window.y(), (screen.height() - 101) / 2.0, 1.0);
}

// A dialog shown again stands centred again, wherever it was moved: over its
// container while that is shown, in the middle of the screen before.
TEST_F(Placement, ADialogIsCentredAgainEachTimeItIsShown)
{
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    QWidget dialog;
    dialog.setGeometry(0, 0, 200, 100);
    core::centreOnEachShow(&dialog, &main);
    // The middle, for the window's outer size (its frame counts once shown).
    const auto middle = [&dialog](const QRect& area) {
        const QSize outer = dialog.frameGeometry().size();
        return area.topLeft()
               + QPoint(((area.width() - outer.width()) * 15 / 2) / 15, ((area.height() - outer.height()) * 15 / 2) / 15);
    };
    // The screen is measured from 0, 0 and over its full size, not over its work area.
    const QRect screen(QPoint(0, 0), dialog.screen()->geometry().size());
    // The dialog is already placed by the call itself, before it is first shown.
    EXPECT_EQ(dialog.pos(), middle(screen)) << "the container is not shown yet";

    dialog.show();
    // Moved while visible, then hidden and shown again: the new showing must undo the move.
    dialog.move(5, 5);
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.pos(), middle(screen));

    // With the container now visible the next showing centres over it, and no second call to
    // centreOnEachShow is needed.
    main.show();
    dialog.hide();
    dialog.move(5, 5);
    dialog.show();
    // The outer rectangle of the main window counts, title bar included. middle() is evaluated
    // after the showing, so it uses the frame the dialog has by then.
    EXPECT_EQ(dialog.pos(), middle(main.frameGeometry()));
}

} // namespace

