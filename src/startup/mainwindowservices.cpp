#include "startup/mainwindowservices.h"

#include "platform/vb/error.h"

namespace startup {

namespace {

[[noreturn]] void missingMember()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("MDIForm1"));
}

// Returns the pointer by reference, so setMainWindow writes the same slot that mainWindow reads.
MainWindowServices*& installed()
{
    static MainWindowServices* window = nullptr;
    return window;
}

} // namespace

void MainWindowServices::load() { missingMember(); }
void MainWindowServices::unload() { missingMember(); }
void MainWindowServices::show() { missingMember(); }
// This and container answer instead of raising, so both can be asked before a main window exists.
bool MainWindowServices::isLoaded() const { return false; }
QWidget* MainWindowServices::container() { return nullptr; }
void MainWindowServices::CaricaNextNumber(bool) { missingMember(); }
void MainWindowServices::CaricaIntestazione(bool) { missingMember(); }
QString MainWindowServices::CaricaInfoSetup(const QString&, const QString&, const QString&) { missingMember(); }
QString MainWindowServices::ImpostaFiltroPag(const QString&, bool, long, long) { missingMember(); }
void MainWindowServices::CaricaPagamenti(const QString&) { missingMember(); }
void MainWindowServices::CaricaGuida(long) { missingMember(); }

MainWindowServices& mainWindow()
{
    static MainWindowServices missing;
    return installed() ? *installed() : missing;
}

void setMainWindow(MainWindowServices* window)
{
    // Only the pointer is kept: the window must outlive its registration or be replaced by nullptr
    // first.
    installed() = window;
}

} // namespace startup
