#pragma once

#include "core/childwindows.h"
#include "core/mainwindowapi.h"
#include "core/windowkinds.h"
#include "mainwindow/FrmSceltaFile.h"
#include "mainwindow/menus.h"
#include "platform/vb/date.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
namespace ado {
class Recordset;
}
namespace core {
struct DocumentRef;
}
namespace widgets {
class ImageList;
class Toolbar;
}

// The program's one main window: every child window lives in its client
// area, and it owns the menus and the main toolbar. The start procedure loads
// it before the login and unloads it after a refused login; the user closes it
// from File > Esci or its close box, which ends the program.
//
// The start and the windows reach it through core::mainWindow(), the
// interface it implements and registers while it is loaded; its openers open
// and fill the other windows.
class MDIForm1 : public QMainWindow, public core::MainWindowApi, public SceltaFileAzioni {
    Q_OBJECT
public:
    // The loaded main window, or nullptr while it is not loaded (for the
    // program's executable and its tests; the windows use core::mainWindow()).
    static MDIForm1* instance();
    // Creates and loads the main window (MDIForm_Load); a loaded one is
    // returned as it is.
    static MDIForm1& Load();
    // Closes the main window as the user would (its unload runs).
    static void Unload();

    ~MDIForm1() override;

    // Makes the window visible (it already is after its load) and active.
    void Show() override;
    void unload() override;
    QWidget* container() override;
    void closeChildWindows() override;
    QWidget* shownChildWindow() override;

    // Openers used by the start and by the start-up, settings and
    // maintenance windows.
    void CaricaGuida(long contextId) override;
    QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda) override;
    QString CaricaChangeDir(const QString& drive, const QString& folder) override;
    void CaricaNextNumber(bool primoAvvio) override;
    void CaricaIntestazione(bool primoAvvio) override;
    QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) override;
    void CaricaPagamenti(const QString& sql) override;
    void CambiaDatabase();
    void CaricaInfoProgramma();
    void CaricaInfoNarb();
    void mnuStrumentiImpostazioni_Click();
    void mnuStrumentiManutenzione_Click();

    // The menus and the toolbar.
    mainwindow::Menus& menus() { return menus_; }
    void ImpostaMenu(QWidget* window) override;
    void ImpostaMenuDopoChiusura(QWidget* chiusa = nullptr) override;
    QMenu* menu(const QString& name) override;
    QAction* menuItem(const QString& name) override;
    void setToolbarButtonEnabled(const QString& key, bool enabled) override;
    void menuCommand(const QString& name, QWidget* chosen) override;
    // The click of a menu or popup item, by the item's name. The command acts
    // on the window the user chose it for: the window that opened the popup
    // the item was chosen from, otherwise the window in front as the user
    // acts (the main window's menus follow it), caught before anything runs.
    void menuClick(const QString& item);
    // The toolbar's buttons, for the window in front as the user presses.
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);

    // The active child window (nullptr when none is).
    QWidget* ActiveForm() const;

    // The generic commands on the window chosen (null: none).
    void Apri();
    void ApriFScelta(const QString& pagina) override;
    void Nuovo(bool forza, QWidget* chosen) override;
    void Modifica(QWidget* chosen) override;
    void Elimina(QWidget* chosen) override;
    void Salva(QWidget* chosen);
    void Annulla(QWidget* chosen);

    // The commands as the main window's own menus and toolbar give them: on
    // the window in front as the user acts.
    void Nuovo(bool forza) { Nuovo(forza, ActiveForm()); }
    void Modifica() { Modifica(ActiveForm()); }
    void Elimina() { Elimina(ActiveForm()); }
    void Salva() { Salva(ActiveForm()); }
    void Annulla() { Annulla(ActiveForm()); }
    void AggiungiDett() { AggiungiDett(ActiveForm()); }
    void ModificaDett() { ModificaDett(ActiveForm()); }
    void ApriFDettLista(long fattId) { ApriFDettLista(ActiveForm(), fattId); }
    void CalcolaSconto() { CalcolaSconto(ActiveForm()); }
    void CaricaRecapiti(long anaId) { CaricaRecapiti(ActiveForm(), anaId); }
    void VisualizzaStampe() { VisualizzaStampe(ActiveForm()); }
    void GeneraDoc() { GeneraDoc(ActiveForm()); }
    void CaricaModPag() { CaricaModPag(ActiveForm()); }
    void CaricaRateizza() { CaricaRateizza(ActiveForm()); }
    void CaricaUnifica() { CaricaUnifica(ActiveForm()); }

    // Document windows.
    void ApriDoc(const QString& tipo, const QString& conto, long anno, long id) override;
    void ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id) override;
    void ApriGrigliaDoc(const core::BoundQuery& query) override;
    void ApriEliminaDoc(QWidget* registro);
    void EliminaDocEntrata(long id);
    void AllegaFile(long id) override;

    // Line editors.
    void AggiungiDett(QWidget* document) override;
    void ModificaDett(QWidget* document) override;
    void ApriFDettLista(QWidget* editor, long fattId) override;
    void CalcolaSconto(QWidget* editor);
    // A line editor has saved its line into its document's set of lines.
    void fDett_Salvataggio(QWidget* editor);

    // The list windows that pick, for the window that asks (see
    // core::Pickers), and their picks, each handed to the window the list
    // named as it took it.
    void CaricaArt(QWidget* asker, const QString& categoria) override;
    void CaricaDescrLib(QWidget* asker) override;
    QWidget* CaricaAnag(QWidget* asker, const QString& categoria) override;
    void CaricaModalPag(QWidget* asker) override;
    void CaricaMezPag(QWidget* asker) override;
    void CaricaConsegna(QWidget* asker) override;
    void CaricaProd(QWidget* asker, const QString& testo) override;
    void CaricaComuni(QWidget* asker, const QString& paese, const QString& regione, const QString& provincia,
                      const QString& comune) override;
    // The same lists opened by no window (the chooser's): an open list keeps
    // the window that asked for it.
    void CaricaArt(const QString& categoria) override { CaricaArt(nullptr, categoria); }
    void CaricaDescrLib() override { CaricaDescrLib(nullptr); }
    void CaricaAnag(const QString& categoria) override { CaricaAnag(nullptr, categoria); }
    void CaricaModalPag() override { CaricaModalPag(nullptr); }
    void CaricaMezPag() override { CaricaMezPag(nullptr); }
    void CaricaConsegna() override { CaricaConsegna(nullptr); }
    void CaricaProd(const QString& testo) override { CaricaProd(nullptr, testo); }
    void CaricaComuni(const QString& paese, const QString& regione, const QString& provincia,
                      const QString& comune) override
    {
        CaricaComuni(nullptr, paese, regione, provincia, comune);
    }
    void fArt_InsArticolo(const QString& code, int kind, QWidget* taker);
    void fDescrLib_InsDescrLib(const QString& code, int kind, QWidget* taker);
    void fAnag_ScegliAnag(long anaId, const QString& alias, QWidget* taker);
    void fModalPag_ScegliModalPag(long id, QWidget* taker);
    void fMezPag_ScegliMezPag(long id, QWidget* taker);
    void fConsegne_ScegliConsegna(long id, QWidget* taker);
    void fProd_InsProdotto(long id, QWidget* taker);
    void fComuni_ScegliComune(const QString& paese, const QString& regione, const QString& provincia,
                              const QString& comune, const QString& cap, QWidget* taker);
    void CaricaIVA() override;
    void CaricaConti() override;
    void CaricaUtenti() override;
    void CaricaRecapiti(QWidget* asker, long anaId) override;
    void CaricaRubr(long anaId) override;
    void TrovaComune(const QString& livello);
    // The queries the openers give their lists.
    static core::BoundQuery sqlArticoli(const QString& categoria);
    static QString sqlAnagrafica(const QString& categoria);
    static QString sqlTrovaComune(const QString& livello);

    // Openers of the document filter, the payments, the print dialog and the
    // tools, which open windows registered under their names.
    core::BoundQuery ImpostaFiltroGrigliaDoc(const QString& tipo, const QString& conto, long anno) override;
    void ApriFiltroDoc();
    // The filters put back to their defaults; chosen, the window the command
    // was given for, has its filter tick cleared when it is the list of the
    // filter (the register, the payments list). The windows' own calls are
    // for the window active as they call.
    void EliminaFiltroDoc(bool attiva) override { EliminaFiltroDoc(attiva, childOpen() ? ActiveForm() : nullptr); }
    void EliminaFiltroDoc(bool attiva, QWidget* chosen);
    void ApriFiltroPag();
    void EliminaFiltroPag(bool attiva) override { EliminaFiltroPag(attiva, childOpen() ? ActiveForm() : nullptr); }
    void EliminaFiltroPag(bool attiva, QWidget* chosen);
    void ApriFiltro(QWidget* chosen);
    void EliminaFiltro(QWidget* chosen);
    void GeneraDoc(QWidget* registro) override;
    void CaricaListaDoc(const core::BoundQuery& query, const QString& titolo) override;
    long CaricaListaDocModal(const core::BoundQuery& query, const QString& titolo) override;
    void CollegaDoc(const QString& tipo, const QString& conto, long id) override;
    void ScollegaDoc(const QString& tipo, const QString& conto, long id) override;
    // The instalment dialogs on the selected instalment of the payments list
    // payments.
    void CaricaModPag(QWidget* payments) override;
    void CaricaRateizza(QWidget* payments);
    void CaricaUnifica(QWidget* payments);
    // The modal date picker started on d: the date chosen, the zero date
    // when the picker was closed.
    vb::Date ApriCalendario(vb::Date d) override;
    void StampaDoc(long id, const QString& direzione) override;
    void VisualizzaStampe(QWidget* chosen) override;
    void StampaAnag(const QString& alias);
    void StampaRubr(const QString& alias);
    void StampaPag();
    void CaricaNumerazione(const QString& operazione, long id);
    void CaricaRiepilogoIVA();

    // The lifecycle events.
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload();

    // The windows kept loaded and hidden from their first use to the unload
    // (null when no factory is registered for their name). The start does
    // not need them: each is built when first asked for, and keeps its state
    // from then on.
    QWidget* frmDocFiltro() { return keptWindow(frmDocFiltro_, QStringLiteral("frmDocFiltro")); }
    QWidget* frmPagFiltro() { return keptWindow(frmPagFiltro_, QStringLiteral("frmPagFiltro")); }
    QWidget* frmStampe() { return keptWindow(frmStampe_, QStringLiteral("frmStampe")); }

    QMdiArea* mdiArea = nullptr;
    widgets::ImageList* imlToolbarIcons = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A command of the menus or the toolbar, given the window the user chose
    // it for (null: none).
    using Handler = std::function<void(MDIForm1&, QWidget* chosen)>;
    enum class RigaAnagrafica { Nuovo, Modifica, Elimina };

    // Every command of the menus and the toolbar runs through here, its
    // failures reported under routine.
    // chosenFor: the window the user chose the command for when the caller
    // knows it (a popup's), else the window in front as the user acts.
    void runCommand(const QString& routine, const std::function<void(QWidget* chosen)>& command,
                    QWidget* chosenFor = nullptr);

    MDIForm1();
    void buildMenus();
    void listWindowsInMenu();
    static const QHash<QString, Handler>& handlers();

    // Child windows.
    bool childOpen() const;
    QWidget* loadChild(const QString& name);
    childwindows::Closing closingOf(const QWidget* window) const;
    QMdiSubWindow* frameFor(QWidget* window);
    void showChild(QWidget* window);
    bool bringForward(const QString& tag);
    void closeChild(QWidget* window);
    // The list tagged tag, when open, to the front (reloaded when asked)
    // and sent behind the other windows.
    void passBehind(const QString& tag, bool reload = false);
    void linksChanged(long uno, long due, const QString& operazione);
    void openDocument(const core::DocumentRef& document, QString tipo, QString conto, bool setsMode);
    void openRegisterRow(QWidget* grid);
    void deleteRegisterRow(QWidget* grid);
    // The new line editor opened on document, or nullptr when none opened.
    QWidget* openLineEditor(QWidget* document, const QString& mode);
    void listenToLineEditor(QWidget* editor, QWidget* document);
    QWidget* openList(const QString& name, const QString& caption, const QString& title, const QString& sql,
                      QWidget* asker = nullptr);
    QWidget* openList(const QString& name, const QString& caption, const QString& title, const core::BoundQuery& query,
                      QWidget* asker = nullptr);
    // The window that asks for list becomes its asker; none, or the list
    // itself, leaves it as it was.
    static void askFor(QWidget* list, QWidget* asker);
    void stripeWholeRows(QWidget* list);
    void holdPickList(QWidget* list);
    void pickLine(const QString& routine, const QString& code, int kind, QWidget* taker);
    void tickOne(std::initializer_list<const char*> group, const char* ticked);

    // Handlers with steps of their own.
    void chiudiFinestraAttiva(QWidget* window);
    void riduciTutto();
    void documentoDellaRata(QWidget* payments);
    void comandoRecapito(QWidget* editor, RigaAnagrafica comando);
    void comandoContatto(QWidget* editor, RigaAnagrafica comando);
    void eseguiComandoRiga(QWidget* editor, RigaAnagrafica comando);
    void comandoProdotto(QWidget* editor, bool nuovo);
    void allegatiDellaRiga(QWidget* registro);
    long documentoSelezionato(QWidget* registro);
    void analisiAnomalie();
    void mostraStampe(const QString& famiglia, bool documenti, bool dallaBarra);
    void comandoLuogo(QWidget* places, const QString& livello, const QString& operazione);
    void registroDocumenti(const QString& tipo);
    void setCaption();
    QWidget* keptWindow(QPointer<QWidget>& slot, const QString& name);
    void showModalWindow(const QString& name);
    void changeDatabase();
    void reopenConnection();

    QPointer<QWidget> frmDocFiltro_;
    QPointer<QWidget> frmPagFiltro_;
    QPointer<QWidget> frmStampe_;
    // The last window of each kind this window opened.
    QPointer<FrmSceltaFile> fSceltaFile_;
    QPointer<QWidget> frmGrigliaDoc_;
    // The list of each kind whose picks this window receives.
    std::map<WindowKind, QPointer<QWidget>> pickLists_;
    mainwindow::Menus menus_;
    bool unloaded_ = false;
};
