#pragma once

class QWidget;

// The state of the main window's menus and toolbar: which items are visible
// and enabled and which buttons are enabled, for the kind of the window
// passed (its name) and the user's level. Every call recomputes the whole
// state from the base state; each procedure reports its own failures
// ("ModMenu_<procedure>") and ImpostaMenu goes on with its next step.
namespace ModMenu {

// The whole recomputation for window frm (the main window itself when no
// child window is open): base state, the rule set of frm's kind, the level.
void ImpostaMenu(QWidget* frm);

void MenuGenerico();
void MenuMDI(QWidget* frm);
void MenuGrigliaDoc(QWidget* frm);
void MenuDoc(QWidget* frm);
void MenuListe(QWidget* frm);
void MenuMod(QWidget* frm);
void MenuDett(QWidget* frm);
void MenuPag(QWidget* frm);
void MenuDocEntrata(QWidget* frm);
void MenuRubrica();
void SetMenuProtectionMode(QWidget* frm);
// Every button of the main toolbar, separators included.
void AbilitaButtons(bool enabled);
// The filter's Disattiva item and the button "AnnullaFiltro" follow whether
// a filter is in force on frm: document register and payments list.
void SetButtonFiltroDoc(QWidget* frm);
void SetButtonFiltroPag(QWidget* frm);

// The focus of document window frm is in its lines grid.
bool FocusInDett(QWidget* frm);

// After child window chiusa closed (it may still be loaded): the state of the
// main window when no other child window is shown, otherwise the state of the
// one now in front.
void DopoChiusura(QWidget* chiusa);

} // namespace ModMenu
