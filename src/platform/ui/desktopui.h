#pragma once

#include "platform/ui/ui.h"

namespace ui {

// The real windows: Qt boxes in the program's look, centred on the screen,
// and Qt's file and folder choosers.
class DesktopUi : public Ui {
public:
    int message(const Message& box) override;
    QString input(const Input& box) override;
    int showModal(QWidget& window) override;
    QString chooseFile(const FileChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool openWithDesktop(const QUrl& url) override;
};

} // namespace ui
