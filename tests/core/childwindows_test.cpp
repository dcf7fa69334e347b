// Child windows in the client area: the frame goes around the size and
// stands at the place the window's load gave it, a placement the window
// restores at its first show holds, closing destroys or only hides, and a
// kept window's own cancel hides its frame with it. Every frame opens, and
// comes back to normal, wholly inside the area.

#include "core/childwindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

class ChildWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1200, 900);
        main.show();
    }

    static QMdiSubWindow* frameOf(const QWidget* window)
    {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }

    static void closeAndSettle(QMdiSubWindow* frame)
    {
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QMainWindow main;
    QMdiArea* area = nullptr;
};

TEST_F(ChildWindows, FrameTakesTheLoadedSizeAndPlaceOrTheAreasPlace)
{
    auto* placed = new QWidget;
    placed->setGeometry(50, 60, 300, 200);
    childwindows::show(area, placed);
    QMdiSubWindow* placedFrame = frameOf(placed);
    ASSERT_NE(placedFrame, nullptr);
    EXPECT_TRUE(placedFrame->isVisible());
    EXPECT_EQ(placedFrame->pos(), QPoint(50, 60));
    EXPECT_EQ(placed->size(), QSize(300, 200));
    EXPECT_EQ(area->activeSubWindow(), placedFrame);

    // Only sized by its load: shown beside the first where the area puts a
    // new frame, at its own size, and active.
    auto* sized = new QWidget;
    sized->resize(240, 180);
    childwindows::showBeside(sized, placed);
    QMdiSubWindow* sizedFrame = frameOf(sized);
    ASSERT_NE(sizedFrame, nullptr);
    EXPECT_EQ(sized->size(), QSize(240, 180));
    EXPECT_NE(sizedFrame->pos(), placedFrame->pos());
    EXPECT_EQ(area->activeSubWindow(), sizedFrame);
}

TEST_F(ChildWindows, PlacementRestoredAtTheFirstShowHolds)
{
    auto* window = new QWidget;
    window->setGeometry(50, 60, 300, 200);
    const QRect restored(200, 150, 420, 310);
    childwindows::atFirstShow(window, [window, restored] { window->parentWidget()->setGeometry(restored); });
    childwindows::show(area, window);
    ASSERT_NE(frameOf(window), nullptr);
    EXPECT_EQ(frameOf(window)->geometry(), restored);
}

TEST_F(ChildWindows, ClosingDestroysUnlessTheWindowIsKept)
{
    QPointer<QWidget> kept = new QWidget;
    kept->resize(200, 100);
    childwindows::show(area, kept, childwindows::Closing::Hides);
    QPointer<QMdiSubWindow> keptFrame = frameOf(kept);
    ASSERT_TRUE(keptFrame);
    closeAndSettle(keptFrame);
    ASSERT_TRUE(keptFrame);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(keptFrame->isVisible());
    // Shown again, it comes back in the same frame.
    childwindows::show(area, kept, childwindows::Closing::Hides);
    EXPECT_EQ(frameOf(kept), keptFrame.data());
    EXPECT_TRUE(keptFrame->isVisible());

    QPointer<QWidget> passing = new QWidget;
    passing->resize(200, 100);
    childwindows::show(area, passing);
    closeAndSettle(frameOf(passing));
    EXPECT_FALSE(passing);
}

TEST_F(ChildWindows, HidingAKeptWindowHidesItsFrameToo)
{
    // A dialog's own cancel button hides it: in the client area no empty
    // frame may stay behind, and the next opening shows it whole again.
    QPointer<QWidget> kept = new QWidget;
    kept->resize(200, 100);
    childwindows::show(area, kept, childwindows::Closing::Hides);
    QPointer<QMdiSubWindow> frame = frameOf(kept);
    ASSERT_TRUE(frame);
    childwindows::hide(kept);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(kept->isVisible());
    childwindows::show(area, kept, childwindows::Closing::Hides);
    EXPECT_EQ(frameOf(kept), frame.data());
    EXPECT_TRUE(kept->isVisible());

    // A window outside the client area hides itself.
    QWidget plain;
    plain.show();
    childwindows::hide(&plain);
    EXPECT_TRUE(plain.isHidden());
}

// A window of fixed layout, maximised, would leave its controls where it
// was designed, apart from the frame around the area: its frame offers no
// maximise and stays normal, at its own size and wholly inside the area,
// however it is asked; a window whose controls follow its size is maximised
// as asked.
TEST_F(ChildWindows, OnlyAWindowThatFollowsItsSizeIsMaximised)
{
    enum class Asked { ByItsFrame, AfterAMaximisedWindow };
    const struct {
        const char* name;
        bool follows;
        Asked asked;
    } cases[] = {
        {"fixed, maximised", false, Asked::ByItsFrame},
        {"fixed, after a maximised window", false, Asked::AfterAMaximisedWindow},
        {"following, maximised", true, Asked::ByItsFrame},
        {"following, after a maximised window", true, Asked::AfterAMaximisedWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = new QWidget;   // a window whose grid follows it
        list->resize(300, 200);
        childwindows::followsItsSize(list);
        auto* window = new QWidget;   // placed partly beyond the area's corner
        window->setGeometry(1000, 800, 320, 240);
        if (c.follows)
            childwindows::followsItsSize(window);
        childwindows::show(area, list);
        childwindows::show(area, window);
        QMdiSubWindow* frame = frameOf(window);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bool(frame->windowFlags() & Qt::WindowMaximizeButtonHint), c.follows);
        if (c.asked == Asked::ByItsFrame) {
            frame->showMaximized();
        } else {
            frameOf(list)->showMaximized();
            area->setActiveSubWindow(frame);
        }
        EXPECT_EQ(area->activeSubWindow(), frame);
        EXPECT_EQ(frame->isMaximized(), c.follows);
        if (!c.follows) {
            EXPECT_EQ(window->size(), QSize(320, 240));
            EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(frame->geometry()))
                << frame->geometry().x() << "," << frame->geometry().y();
        }
        closeAndSettle(frame);
        closeAndSettle(frameOf(list));
    }
}

// Where a child window's frame may come to stand when it opens: beside its
// parent at any edge of the area, where its load placed it, at the place it
// restores at its first show, or larger than the area. Each time it stands
// wholly inside the area, at the area's top-left when it is the larger.
TEST_F(ChildWindows, EveryFrameOpensWhollyInsideTheArea)
{
    main.resize(1000, 700);
    QCoreApplication::processEvents();
    const QSize room = area->viewport()->size();
    const QRect inside(QPoint(0, 0), room);
    enum class Edge { Left, Right, Top, Bottom };
    enum class Child { Sized, Following, LoadedBeyond, RestoredBeyond, Larger };
    const struct {
        const char* name;
        Child child;
    } children[] = {
        {"sized only, placed by the area", Child::Sized},
        {"following its size, placed by the area", Child::Following},
        {"placed by its load beyond the corner", Child::LoadedBeyond},
        {"restoring a place beyond the corner at its first show", Child::RestoredBeyond},
        {"of fixed size, larger than the area", Child::Larger},
    };
    const struct {
        const char* name;
        Edge edge;
    } edges[] = {{"left", Edge::Left}, {"right", Edge::Right}, {"top", Edge::Top}, {"bottom", Edge::Bottom}};
    for (const auto& e : edges) {
        for (const auto& c : children) {
            SCOPED_TRACE(std::string(c.name) + ", parent at the " + e.name);
            auto* parent = new QWidget;
            parent->resize(300, 250);
            childwindows::followsItsSize(parent);
            childwindows::show(area, parent);
            QMdiSubWindow* parentFrame = frameOf(parent);
            const QSize outer = parentFrame->size();
            const QPoint at[] = {{0, (room.height() - outer.height()) / 2},
                                 {room.width() - outer.width(), (room.height() - outer.height()) / 2},
                                 {(room.width() - outer.width()) / 2, 0},
                                 {(room.width() - outer.width()) / 2, room.height() - outer.height()}};
            parentFrame->move(at[int(e.edge)]);

            auto* window = new QWidget;
            switch (c.child) {
            case Child::Sized: window->resize(520, 520); break;
            case Child::Following:
                window->resize(520, 520);
                childwindows::followsItsSize(window);
                break;
            case Child::LoadedBeyond: window->setGeometry(room.width() - 100, room.height() - 80, 520, 400); break;
            case Child::RestoredBeyond:
                window->resize(520, 400);
                childwindows::atFirstShow(window, [window, room] { window->parentWidget()->move(room.width() - 60, room.height() - 40); });
                break;
            case Child::Larger: window->setFixedSize(room.width() + 200, room.height() + 100); break;
            }
            childwindows::showBeside(window, parent);
            QMdiSubWindow* frame = frameOf(window);
            ASSERT_NE(frame, nullptr);
            QCoreApplication::processEvents();
            if (c.child == Child::Larger) {
                EXPECT_EQ(frame->pos(), QPoint(0, 0));
            } else {
                EXPECT_TRUE(inside.contains(frame->geometry()))
                    << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
                EXPECT_EQ(window->size().height(), c.child == Child::LoadedBeyond || c.child == Child::RestoredBeyond ? 400 : 520);
            }
            closeAndSettle(frame);
            closeAndSettle(parentFrame);
        }
    }
}

// A frame that comes back to normal from minimised or maximised returns to
// the place it had, which the area, made smaller meanwhile, no longer holds
// whole: it is moved in. A window of fixed layout asked to maximise comes
// back at once, inside too.
TEST_F(ChildWindows, AFrameRestoredStandsWhollyInsideTheArea)
{
    enum class Away { Minimised, Maximised };
    const struct {
        const char* name;
        bool follows;
        Away away;
    } cases[] = {
        {"fixed, minimised", false, Away::Minimised},
        {"following, minimised", true, Away::Minimised},
        {"fixed, maximised", false, Away::Maximised},
        {"following, maximised", true, Away::Maximised},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.resize(1200, 900);
        QCoreApplication::processEvents();
        auto* window = new QWidget;
        window->resize(400, 300);
        if (c.follows)
            childwindows::followsItsSize(window);
        childwindows::show(area, window);
        QMdiSubWindow* frame = frameOf(window);
        const QSize room = area->viewport()->size();
        frame->move(room.width() - frame->width(), room.height() - frame->height());
        main.resize(800, 600);
        QCoreApplication::processEvents();
        if (c.away == Away::Minimised)
            frame->showMinimized();
        else
            frame->showMaximized();
        QCoreApplication::processEvents();
        frame->showNormal();
        QCoreApplication::processEvents();
        EXPECT_FALSE(frame->isMinimized() || frame->isMaximized());
        EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(frame->geometry()))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
        closeAndSettle(frame);
    }
}

} // namespace
