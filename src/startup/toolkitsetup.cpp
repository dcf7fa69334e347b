#include "startup/toolkitsetup.h"

#include "core/icons.h"
#include "platform/os/files.h"
#include "platform/os/settings.h"
#include "platform/widgets/programstyle.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>

namespace startup {

void prepareProcess()
{
    os::makeNewFilesPrivate();
    os::makeToolkitSettingsPrivate();
}

ToolkitSetup::ToolkitSetup()
{
    // The toolkit's style, with the pictures of a toolbar's hidden button read
    // when first drawn.
    widgets::useProgramStyle();
    QApplication::setApplicationName(QStringLiteral("Lorvo"));
    QApplication::setOrganizationName(QStringLiteral("Lorvo"));
    QApplication::setWindowIcon(QIcon(core::programIcon()));
    // The windows were laid out for an 8-point sans serif; Liberation Sans
    // keeps the widths of the font they were designed with.
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // The toolkit's own windows (the file dialog, the edit menus of the
    // fields) speak Italian too.
    if (toolkitTexts_.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts_);
}

} // namespace startup
