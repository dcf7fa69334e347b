#include "programstyle.h"

#include "iconfirstuse.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace widgets {

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option and the widget are the caller's for this call only.
    std::optional<QStyleOption> copied;
    if (option)
        copied = *option;
    return iconOnFirstUse([style = QPointer<const ProgramStyle>(this), icon, copied,
                           widget = QPointer<const QWidget>(widget)] {
        if (!style)
            return QIcon();
        return style->QProxyStyle::standardIcon(icon, copied ? &*copied : nullptr, widget);
    });
}

void useProgramStyle()
{
    // The base is the style the toolkit chose (its default, or the one the
    // command line or the environment names).
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}

} // namespace widgets
