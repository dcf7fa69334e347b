#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <QtGlobal>
#include <memory>

// The offscreen platform's screen the size of a desktop, 1920 by 1080 at 96
// dots per inch, instead of its small default one: the program's windows,
// toolbar and menus laid out as on a user's screen. Made before the
// application object, and kept while it lives: the platform reads the
// configuration file named in QT_QPA_PLATFORM when the application starts.
// Another platform than the offscreen one is left as it is.
class DesktopScreen {
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    DesktopScreen()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!platform.isEmpty() && platform != "offscreen")
            return;
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/lorvo-screen-XXXXXX.json"));
        if (!file_->open())
            qFatal("the desktop screen's configuration file cannot be made");
        file_->write(QByteArrayLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, "
                                       "\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, \"width\": ")
                     + QByteArray::number(Width) + QByteArrayLiteral(", \"height\": ") + QByteArray::number(Height)
                     + QByteArrayLiteral(", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n"));
        file_->flush();
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + file_->fileName().toLocal8Bit());
    }
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

private:
    std::unique_ptr<QTemporaryFile> file_;
};
