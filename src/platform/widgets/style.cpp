#include "platform/widgets/style.h"

#include "platform/ui/colors.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace widgets {

namespace {

QString rgbText(long colour)
{
    const QColor c = ui::toQColor(colour);
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The whole look is one style sheet on the window, so that controls added
// later and controls whose state changes follow it without further calls.
// Focus and lock are states Qt re-evaluates itself; the grey rules come after
// the yellow one so that a locked field keeps its grey when it gets the focus.
// A combo box is greyed only when disabled, never for being non-editable.
QString lookRules()
{
    const QString text = QStringLiteral("QLabel, QCheckBox, QRadioButton, QGroupBox { color: %1; }\n")
                             .arg(rgbText(ui::TextColour));
    const QString buttons =
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 2px; "
                       "padding: 3px 8px; }\n"
                       "QPushButton:pressed { background-color: %2; }\n"
                       "QPushButton:disabled { color: gray; }\n")
            .arg(rgbText(ui::ButtonColour), ui::toQColor(ui::ButtonColour).darker(130).name());
    const QString focus = QStringLiteral(
        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
        "QAbstractSpinBox:focus, QListWidget:focus { background-color: %1; }\n")
                              .arg(rgbText(ui::FocusColour));
    const QString locked = QStringLiteral(
        "QLineEdit:read-only, QTextEdit:read-only, QPlainTextEdit:read-only, QAbstractSpinBox:read-only, "
        "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QAbstractSpinBox:disabled "
        "{ background-color: %1; }\n"
        "QComboBox:disabled { background-color: %1; border: 1px solid gray; }\n")
                               .arg(rgbText(ui::LockedColour));
    // Password boxes show "*" for each character typed.
    const QString password = QStringLiteral("QLineEdit { lineedit-password-character: 42; }\n");
    return text + buttons + focus + locked + password;
}

// Qt works out a field's read-only colours when it polishes the field, so a
// field that is locked or unlocked later is polished again.
class LockWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange && watched->isWidgetType()) {
            auto* field = static_cast<QWidget*>(watched);
            field->style()->unpolish(field);
            field->style()->polish(field);
            field->update();
        }
        return false;
    }
};

void watchLocks()
{
    static LockWatcher* watcher = nullptr;
    if (!watcher) {
        watcher = new LockWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

// Whether rules of a style sheet reach the widget: its own, a holder's or
// the application's.
bool underStyleSheet(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->styleSheet().isEmpty())
            return true;
    return !qApp->styleSheet().isEmpty();
}

} // namespace

void Look::apply(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ui::toQColor(ui::BackColour));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(ui::programFont());
    window->setStyleSheet(lookRules());
    watchLocks();
}

void Look::showFiguresOnly(QWidget* frame)
{
    // The disabled colours go on the frame's palette, which its controls
    // inherit: a style sheet of its own would give every control of the
    // frame a style of its own, polished again, each time it is set. Under
    // a window's look, Qt takes the colours from the rules instead, so there
    // the frame has rules of its own.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ui::toQColor(ui::TextColour));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    frame->setPalette(palette);
    frame->setEnabled(false);
    if (underStyleSheet(frame))
        frame->setStyleSheet(QStringLiteral("QLabel:disabled, QGroupBox:disabled { color: %1; }\n"
                                            "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled "
                                            "{ color: black; }\n")
                                 .arg(rgbText(ui::TextColour)));
}

} // namespace widgets
