#pragma once

#include "core/windowmembers.h"

// The two kept filters, the document filter frmDocFiltro and the payment
// filter frmPagFiltro: loaded hidden with the main window and kept until it
// closes; the main window's presets fill them and read back their SELECT.
class FilterDialog {
public:
    virtual ~FilterDialog() = default;

    // Puts the kept settings back to their defaults.
    virtual void CancellaImpostazioni() { windowmembers::missing(); }
    // The kept settings into the controls, and back.
    virtual void RipristinaImpostazioni() { windowmembers::missing(); }
    virtual void SalvaImpostazioni() { windowmembers::missing(); }
    // The SELECT of the list that the filter fills, and its description.
    virtual QString CreaStringaFiltro() { windowmembers::missing(); }
    virtual QString CreaStringaLabel() { windowmembers::missing(); }
    // Saves the settings, hides the dialog and opens the list on the SELECT.
    virtual void AttivaFiltro() { windowmembers::missing(); }
    // The document filter: collapses every section, opens the anomaly
    // section.
    virtual void Rimpicciolisci(bool collapse) { (void)collapse; windowmembers::missing(); }
    virtual void VisLsvwAnom() { windowmembers::missing(); }
};
