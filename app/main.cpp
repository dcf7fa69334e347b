#include "core/icons.h"
#include "mainwindow/MDIForm1.h"
#include "platform/os/files.h"
#include "platform/os/settings.h"
#include "platform/widgets/programstyle.h"
#include "startup/firstrunpages.h"
#include "startup/start.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    // Everything the program writes (settings, locks, work files, PDFs) is
    // for its user alone.
    os::makeNewFilesPrivate();
    os::makeToolkitSettingsPrivate();
    QApplication app(argc, argv);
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
    // fields) speak Italian too, where the system has their translation.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    // The start shows the first-run windows through this link.
    FirstRunPages firstRunPages;
    startup::setFirstRunWindows(&firstRunPages);

    if (!ModGenerale::Main([] { MDIForm1::Load(); }))
        return 0;
    // From here on the program lives in the main window, and ends with it.
    return app.exec();
}
