#include "mainwindow/mainwindowlink.h"

#include "mainwindow/MDIForm1.h"
#include "platform/vb/error.h"

namespace {

// The main window's methods exist only while it is loaded; calling one
// before the load or after the unload is the missing-member error.
MDIForm1& loaded()
{
    MDIForm1* window = MDIForm1::instance();
    if (!window)
        vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("MDIForm1"));
    return *window;
}

} // namespace

void MainWindowLink::load()
{
    MDIForm1::Load();
}

void MainWindowLink::unload()
{
    MDIForm1::Unload();
}

void MainWindowLink::show()
{
    loaded().Show();
}

bool MainWindowLink::isLoaded() const
{
    return MDIForm1::instance() != nullptr;
}

QWidget* MainWindowLink::container()
{
    return MDIForm1::instance();
}

void MainWindowLink::CaricaNextNumber(bool primoAvvio)
{
    loaded().CaricaNextNumber(primoAvvio);
}

void MainWindowLink::CaricaIntestazione(bool primoAvvio)
{
    loaded().CaricaIntestazione(primoAvvio);
}

QString MainWindowLink::CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda)
{
    return loaded().CaricaInfoSetup(titolo, info, ricorda);
}

QString MainWindowLink::ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId)
{
    return loaded().ImpostaFiltroPag(movimento, scadenzario, anaId, docId);
}

void MainWindowLink::CaricaPagamenti(const QString& sql)
{
    loaded().CaricaPagamenti(sql);
}

// Help asked for while the main window is not loaded (the database chooser
// of the first run) finds no help object and shows nothing.
void MainWindowLink::CaricaGuida(long contextId)
{
    if (MDIForm1* window = MDIForm1::instance())
        window->CaricaGuida(contextId);
}
