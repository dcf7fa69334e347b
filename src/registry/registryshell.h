#pragma once

#include <QString>

class QWidget;

// What the registry windows ask of the main window and of the other windows:
// the pickers they open, the menu items they enable, the registry list they
// refresh after a save, help.
namespace registry::shell {

// The pickers, each asked for by the window asker, which the choice comes
// back to.
// The payment-terms list as a picker; the choice comes back through
// InserisciModPag.
void apriModalitaPagamento(QWidget* asker);
// The places window on a place; a municipality picked there comes back
// through InserisciComune.
void apriComuni(QWidget* asker, const QString& paese, const QString& regione, const QString& provincia,
                const QString& comune);
// The product list; a product picked there comes back through InserisciProd.
void apriProdotti(QWidget* asker);
// The registry list of a category ("Tutti" every one), active; the list
// shown, or null.
QWidget* apriAnagrafica(QWidget* asker, const QString& categoria);
// The New/Open chooser on a page ("doc").
void apriScelta(const QString& pagina);
// The help topic.
void guida(long contextId);

// The Anagrafica menu's address, contact and product items.
void menuRecapitiRubrica(bool recEdit, bool recOk, bool rubrEdit, bool rubrOk);
void menuProdotti(bool enabled);
// The main window's Modifica > Modifica and Elimina.
void comandiModifica(bool enabled);

// The open registry list reloaded and placed on the party with shownName.
void aggiornaElenco(const QString& shownName);

// The user may change data; otherwise told so.
bool puoModificare();

} // namespace registry::shell
