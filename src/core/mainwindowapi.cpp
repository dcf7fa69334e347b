/*
 * Holds the pointer to the registered main window and gives the members of its interfaces default
 * bodies that raise an error. mainWindow returns the registered window, or a NoMainWindow object
 * when there is none, and hub, help, menus, openers, documentOpeners and pickers return that same
 * object seen through one interface. Callers therefore get a usable reference at any time, and a
 * member left at its default fails with an error naming MDIForm1.
 */
#include "core/mainwindowapi.h"

#include "platform/vb/error.h"

namespace core {

namespace {

// The noreturn mark lets the bodies below that have a result type do without a return statement.
// It is a promise: this function must go on ending in an error, since coming back from it would be
// undefined behaviour.
[[noreturn]] void missingMember()
{
    vb::raise(vb::ErrNo::ObjectDoesNotSupport, QStringLiteral("MDIForm1"));
}

// Returns a reference to the pointer, so that setMainWindow can assign through it while the others
// read it. A local static is ready at the first call, even one made during start-up.
MainWindowApi*& registered()
{
    static MainWindowApi* window = nullptr;
    return window;
}

} // namespace

void HubWindow::Show() { missingMember(); }
void HubWindow::unload() { missingMember(); }
QWidget* HubWindow::container() { missingMember(); }
void HubWindow::closeChildWindows() { missingMember(); }
QWidget* HubWindow::shownChildWindow() { missingMember(); }

void HelpPages::CaricaGuida(long) { missingMember(); }
QString HelpPages::CaricaInfoSetup(const QString&, const QString&, const QString&) { missingMember(); }

void MenuState::ImpostaMenu(QWidget*) { missingMember(); }
void MenuState::ImpostaMenuDopoChiusura(QWidget*) { missingMember(); }
QMenu* MenuState::menu(const QString&) { missingMember(); }
QAction* MenuState::menuItem(const QString&) { missingMember(); }
void MenuState::setToolbarButtonEnabled(const QString&, bool) { missingMember(); }
void MenuState::menuCommand(const QString&, QWidget*) { missingMember(); }

void WindowOpeners::CaricaNextNumber(bool) { missingMember(); }
void WindowOpeners::CaricaIntestazione(bool) { missingMember(); }
QString WindowOpeners::ImpostaFiltroPag(const QString&, bool, long, long) { missingMember(); }
void WindowOpeners::CaricaPagamenti(const QString&) { missingMember(); }
void WindowOpeners::EliminaFiltroPag(bool) { missingMember(); }
void WindowOpeners::ApriFScelta(const QString&) { missingMember(); }
void WindowOpeners::Nuovo(bool, QWidget*) { missingMember(); }
void WindowOpeners::Modifica(QWidget*) { missingMember(); }
void WindowOpeners::Elimina(QWidget*) { missingMember(); }
void WindowOpeners::VisualizzaStampe(QWidget*) { missingMember(); }

void DocumentOpeners::ApriDoc(const QString&, const QString&, long, long) { missingMember(); }
void DocumentOpeners::ApriDocEntrata(const QString&, const QString&, long, long) { missingMember(); }
void DocumentOpeners::AllegaFile(long) { missingMember(); }
void DocumentOpeners::ApriGrigliaDoc(const BoundQuery&) { missingMember(); }
void DocumentOpeners::EliminaFiltroDoc(bool) { missingMember(); }
void DocumentOpeners::GeneraDoc(QWidget*) { missingMember(); }
void DocumentOpeners::AggiungiDett(QWidget*) { missingMember(); }
void DocumentOpeners::ModificaDett(QWidget*) { missingMember(); }
void DocumentOpeners::CaricaListaDoc(const BoundQuery&, const QString&) { missingMember(); }
void DocumentOpeners::CollegaDoc(const QString&, const QString&, long) { missingMember(); }
void DocumentOpeners::ScollegaDoc(const QString&, const QString&, long) { missingMember(); }
void DocumentOpeners::StampaDoc(long, const QString&) { missingMember(); }

QString Pickers::CaricaChangeDir(const QString&, const QString&) { missingMember(); }
vb::Date Pickers::ApriCalendario(vb::Date) { missingMember(); }
void Pickers::ApriFDettLista(QWidget*, long) { missingMember(); }
long Pickers::CaricaListaDocModal(const BoundQuery&, const QString&) { missingMember(); }
void Pickers::CaricaArt(QWidget*, const QString&) { missingMember(); }
void Pickers::CaricaDescrLib(QWidget*) { missingMember(); }
QWidget* Pickers::CaricaAnag(QWidget*, const QString&)
{
    missingMember();
    // Not reached, because missingMember does not return.
    return nullptr;
}
void Pickers::CaricaModalPag(QWidget*) { missingMember(); }
void Pickers::CaricaMezPag(QWidget*) { missingMember(); }
void Pickers::CaricaConsegna(QWidget*) { missingMember(); }
void Pickers::CaricaProd(QWidget*, const QString&) { missingMember(); }
void Pickers::CaricaComuni(QWidget*, const QString&, const QString&, const QString&, const QString&) { missingMember(); }
void Pickers::CaricaIVA() { missingMember(); }
void Pickers::CaricaConti() { missingMember(); }
void Pickers::CaricaUtenti() { missingMember(); }
void Pickers::CaricaRecapiti(QWidget*, long) { missingMember(); }
void Pickers::CaricaRubr(long) { missingMember(); }

MainWindowApi& mainWindow()
{
    // Made once, on the first call, and kept until the program ends, so the reference stays valid
    // while no window is registered.
    static NoMainWindow none;
    // Chosen anew at each call. A reference kept across a call of setMainWindow goes on naming the
    // earlier object, so callers should ask again instead of storing it.
    return registered() ? *registered() : none;
}

// The conversion to a base class picks the interface; it needs MainWindowApi to derive from all
// six.
HubWindow& hub() { return mainWindow(); }
HelpPages& help() { return mainWindow(); }
MenuState& menus() { return mainWindow(); }
WindowOpeners& openers() { return mainWindow(); }
DocumentOpeners& documentOpeners() { return mainWindow(); }
Pickers& pickers() { return mainWindow(); }

bool mainWindowLoaded()
{
    // Tells a real window from the NoMainWindow object, which mainWindow by itself does not
    // reveal.
    return registered() != nullptr;
}

// Only the pointer is stored: the previous window is not deleted and ownership does not pass here.
// Whoever destroys the window must pass nullptr first, or mainWindow would return a reference to a
// dead object.
void setMainWindow(MainWindowApi* window)
{
    registered() = window;
}

} // namespace core
