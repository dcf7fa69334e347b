#pragma once
// What both sides of the start-up benchmark share, on Qt alone: the moment a
// main window stands painted whole (the window and every child of it that
// shows on the screen has had its paint event), and the window's menus,
// toolbar and status bar written as text, with their pictures saved beside
// that text, so that a second program can build the same window from it and
// the two windows can be told equal.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>

namespace bench {

// Calls done once, as soon as the first shown main window and every visible
// child of it with something on the screen have each been painted at least
// once. The check runs after the paint pass that painted something new, so a
// child painted later (a toolbar laid out after the show, a status bar
// filled by a timer) is waited for. With LORVO_BENCH_TELL set, each check
// writes the widgets still waiting for their paint to the warnings.
class WhenAllPainted : public QObject {
public:
    explicit WhenAllPainted(std::function<void(QMainWindow&)> done) : done_(std::move(done))
    {
        qApp->installEventFilter(this);
    }

    // Widgets of the window that show on the screen and have not been painted.
    QStringList unpainted() const
    {
        QStringList names;
        if (!window_)
            return names;
        const auto shows = [](const QWidget* w) { return w->isVisible() && !w->visibleRegion().isEmpty(); };
        if (!painted_.contains(window_.data()))
            names << QString::fromLatin1(window_->metaObject()->className());
        for (const QWidget* child : window_->findChildren<QWidget*>())
            if (child->window() == window_ && shows(child) && !painted_.contains(child))
                names << QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(' ') + child->objectName();
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || finished_ || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* main = qobject_cast<QMainWindow*>(widget->window());
        if (!main)
            return false;
        if (!window_)
            window_ = main;
        if (main != window_)
            return false;
        painted_.insert(widget);
        if (!checkQueued_) {
            checkQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                checkQueued_ = false;
                if (!finished_ && window_ && qEnvironmentVariableIsSet("LORVO_BENCH_TELL"))
                    qWarning("not painted yet: %s", qPrintable(unpainted().join(QStringLiteral(", "))));
                if (!finished_ && window_ && unpainted().isEmpty()) {
                    finished_ = true;
                    done_(*window_);
                }
            });
        }
        return false;
    }

private:
    std::function<void(QMainWindow&)> done_;
    QPointer<QMainWindow> window_;
    QSet<const QObject*> painted_;
    bool checkQueued_ = false;
    bool finished_ = false;
};

// The window's menus, toolbars and status bar as lines of text: one line per
// menu, item, separator or button, indented two blanks per level, with its
// state ("hidden", "disabled") and "icon N" when it has a picture, which is
// saved as N.png in pictures when that folder is named.
class WindowOutline {
public:
    static QString of(const QMainWindow& window, const QString& pictures = QString())
    {
        WindowOutline outline(pictures);
        for (const QAction* title : window.menuBar()->actions())
            outline.action(title, 0);
        for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (bar->parentWidget() != &window)
                continue;
            outline.line(0, QStringLiteral("toolbar %1x%2 style %3")
                                .arg(bar->iconSize().width())
                                .arg(bar->iconSize().height())
                                .arg(int(bar->toolButtonStyle())));
            for (QAction* action : bar->actions()) {
                if (action->isSeparator()) {
                    outline.line(1, QStringLiteral("-"), !action->isVisible(), false);
                    continue;
                }
                const auto* button = qobject_cast<const QToolButton*>(bar->widgetForAction(action));
                if (!button)
                    continue;
                outline.line(1, QStringLiteral("button ") + button->toolTip(), !action->isVisible(),
                             !button->isEnabled(), button->icon());
                // A button's drop-down menu is its own or its action's.
                const QMenu* menu = button->menu();
                if (!menu && button->defaultAction())
                    menu = button->defaultAction()->menu();
                if (menu)
                    for (const QAction* item : menu->actions())
                        outline.action(item, 2);
            }
        }
        if (const auto* status = window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            outline.line(0, QStringLiteral("status bar, %1 widgets").arg(status->findChildren<QWidget*>().size()));
        if (const QWidget* central = window.centralWidget())
            outline.line(0, QStringLiteral("central ") + QString::fromLatin1(central->metaObject()->className()));
        return outline.text_;
    }

private:
    explicit WindowOutline(const QString& pictures) : pictures_(pictures) {}

    void action(const QAction* action, int depth)
    {
        const bool hidden = !action->isVisible();
        const bool disabled = !action->isEnabled();
        if (action->isSeparator()) {
            line(depth, QStringLiteral("-"), hidden, disabled);
            return;
        }
        line(depth, (action->menu() ? QStringLiteral("menu ") : QStringLiteral("item ")) + action->text(), hidden,
             disabled, action->icon());
        if (action->menu())
            for (const QAction* item : action->menu()->actions())
                this->action(item, depth + 1);
    }

    void line(int depth, QString text, bool hidden = false, bool disabled = false, const QIcon& icon = QIcon())
    {
        if (hidden)
            text += QStringLiteral(" [hidden]");
        if (disabled)
            text += QStringLiteral(" [disabled]");
        if (!icon.isNull()) {
            text += QStringLiteral(" [icon %1]").arg(number_);
            if (!pictures_.isEmpty()) {
                const QList<QSize> sizes = icon.availableSizes();
                const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.last();
                icon.pixmap(size).save(QDir(pictures_).filePath(QStringLiteral("%1.png").arg(number_)));
            }
        }
        ++number_;
        text_ += QString(depth * 2, QLatin1Char(' ')) + text + QLatin1Char('\n');
    }

    QString pictures_;
    QString text_;
    int number_ = 0;
};

} // namespace bench
