#include "core/mainwindowapi.h"

#include "platform/vb/error.h"

namespace core {

namespace {

[[noreturn]] void missingMember()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("MDIForm1"));
}

// Help asked for while no main window is loaded (the database chooser of the
// first run) finds no help object and shows nothing; with no main window
// there is no child window to close either.
class NoMainWindow : public MainWindowApi {
public:
    QWidget* container() override { return nullptr; }
    void closeChildWindows() override {}
    void CaricaGuida(long) override {}
};

MainWindowApi*& registered()
{
    static MainWindowApi* window = nullptr;
    return window;
}

} // namespace

void MainWindowApi::Show() { missingMember(); }
void MainWindowApi::unload() { missingMember(); }
QWidget* MainWindowApi::container() { missingMember(); }
void MainWindowApi::closeChildWindows() { missingMember(); }
void MainWindowApi::CaricaGuida(long) { missingMember(); }
QString MainWindowApi::CaricaInfoSetup(const QString&, const QString&, const QString&) { missingMember(); }
QString MainWindowApi::CaricaChangeDir(const QString&, const QString&) { missingMember(); }
void MainWindowApi::CaricaNextNumber(bool) { missingMember(); }
void MainWindowApi::CaricaIntestazione(bool) { missingMember(); }
QString MainWindowApi::ImpostaFiltroPag(const QString&, bool, long, long) { missingMember(); }
void MainWindowApi::CaricaPagamenti(const QString&) { missingMember(); }
void MainWindowApi::ImpostaMenu(QWidget*) { missingMember(); }
void MainWindowApi::CaricaArt(const QString&) { missingMember(); }
long MainWindowApi::CaricaListaDocModal(const QString&, const QString&) { missingMember(); }
void MainWindowApi::ApriFDettLista(long) { missingMember(); }

MainWindowApi& mainWindow()
{
    static NoMainWindow none;
    return registered() ? *registered() : none;
}

bool mainWindowLoaded()
{
    return registered() != nullptr;
}

void setMainWindow(MainWindowApi* window)
{
    registered() = window;
}

} // namespace core
