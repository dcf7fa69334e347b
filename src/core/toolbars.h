#pragma once

namespace widgets {
class ImageList;
class Toolbar;
}

// The builders of the program's toolbars. Each fills the window's image list
// from the icon library and creates the toolbar's buttons with their keys,
// tooltips, icons and menus; the windows dispatch on the keys that the
// toolbar's ButtonClick and ButtonMenuClick signals carry. A missing icon
// stops the builder at that button, after the standard error report.
namespace ModToolBar {

void CaricaIcone(widgets::ImageList* il, widgets::Toolbar* tb);            // MDIForm1
void CaricaIconeAnag(widgets::ImageList* il, widgets::Toolbar* tb);        // frmAnagrafica
void CaricaIconeArticoli(widgets::ImageList* il, widgets::Toolbar* tb);    // frmArticoli
void CaricaIconeDescr(widgets::ImageList* il, widgets::Toolbar* tb);       // frmDescrLib
void CaricaIconeModPag(widgets::ImageList* il, widgets::Toolbar* tb);      // frmModalPag, frmConsegne
void CaricaIconeMezPag(widgets::ImageList* il, widgets::Toolbar* tb);      // frmMezPag
void CaricaIconeProdotti(widgets::ImageList* il, widgets::Toolbar* tb);    // frmProdotti
void CaricaIconeAliquote(widgets::ImageList* il, widgets::Toolbar* tb);    // frmAliquoteIVA
void CaricaIconeUtenti(widgets::ImageList* il, widgets::Toolbar* tb);      // frmUtenti
void CaricaIconeConti(widgets::ImageList* il, widgets::Toolbar* tb);       // frmConti
void CaricaIconeComuni(widgets::ImageList* il, widgets::Toolbar* tb);      // frmComuni
void CaricaIconeTrovaComuni(widgets::ImageList* il, widgets::Toolbar* tb); // frmTrovaComuni
void CaricaIconeAllegati(widgets::ImageList* il, widgets::Toolbar* tb);    // frmFileAllegati
void CaricaIconeRateizza(widgets::ImageList* il, widgets::Toolbar* tb);    // frmRateizza
void CaricaIconeIntestaz(widgets::ImageList* il, widgets::Toolbar* tb);    // frmIntestazReport

} // namespace ModToolBar
