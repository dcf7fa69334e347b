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
// there is no child window to close and there are no menus to set either.
class NoMainWindow : public MainWindowApi {
public:
    QWidget* container() override { return nullptr; }
    void closeChildWindows() override {}
    void CaricaGuida(long) override {}
    void ImpostaMenu(QWidget*) override {}
    void ImpostaMenuDopoChiusura(QWidget*) override {}
    QMenu* menu(const QString&) override { return nullptr; }
    QAction* menuItem(const QString&) override { return nullptr; }
    void setToolbarButtonEnabled(const QString&, bool) override {}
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
void MainWindowApi::EliminaFiltroPag(bool) { missingMember(); }
vb::Date MainWindowApi::ApriCalendario(vb::Date) { missingMember(); }
void MainWindowApi::ImpostaMenu(QWidget*) { missingMember(); }
void MainWindowApi::ImpostaMenuDopoChiusura(QWidget*) { missingMember(); }
QMenu* MainWindowApi::menu(const QString&) { missingMember(); }
QAction* MainWindowApi::menuItem(const QString&) { missingMember(); }
void MainWindowApi::setToolbarButtonEnabled(const QString&, bool) { missingMember(); }
void MainWindowApi::ApriFScelta(const QString&) { missingMember(); }
void MainWindowApi::ApriDoc(const QString&, const QString&, long, long) { missingMember(); }
void MainWindowApi::ApriDocEntrata(const QString&, const QString&, long, long) { missingMember(); }
void MainWindowApi::AllegaFile(long) { missingMember(); }
void MainWindowApi::ApriGrigliaDoc(const BoundQuery&) { missingMember(); }
void MainWindowApi::Nuovo(bool) { missingMember(); }
void MainWindowApi::Modifica() { missingMember(); }
void MainWindowApi::Elimina() { missingMember(); }
void MainWindowApi::EliminaFiltroDoc(bool) { missingMember(); }
void MainWindowApi::GeneraDoc() { missingMember(); }
void MainWindowApi::VisualizzaStampe() { missingMember(); }
void MainWindowApi::AggiungiDett() { missingMember(); }
void MainWindowApi::ModificaDett() { missingMember(); }
void MainWindowApi::ApriFDettLista(long) { missingMember(); }
void MainWindowApi::CaricaListaDoc(const QString&, const QString&) { missingMember(); }
long MainWindowApi::CaricaListaDocModal(const QString&, const QString&) { missingMember(); }
void MainWindowApi::CaricaArt(const QString&) { missingMember(); }
void MainWindowApi::CaricaDescrLib() { missingMember(); }
void MainWindowApi::CaricaAnag(const QString&) { missingMember(); }
void MainWindowApi::CaricaModalPag() { missingMember(); }
void MainWindowApi::CaricaMezPag() { missingMember(); }
void MainWindowApi::CaricaConsegna() { missingMember(); }
void MainWindowApi::CaricaProd(const QString&) { missingMember(); }
void MainWindowApi::CaricaComuni(const QString&, const QString&, const QString&, const QString&) { missingMember(); }
void MainWindowApi::CaricaIVA() { missingMember(); }
void MainWindowApi::CaricaConti() { missingMember(); }
void MainWindowApi::CaricaUtenti() { missingMember(); }
void MainWindowApi::CaricaRecapiti(long) { missingMember(); }
void MainWindowApi::CaricaRubr(long) { missingMember(); }
void MainWindowApi::CollegaDoc(const QString&, const QString&, long) { missingMember(); }
void MainWindowApi::ScollegaDoc(const QString&, const QString&, long) { missingMember(); }
void MainWindowApi::StampaDoc(long, const QString&) { missingMember(); }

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
