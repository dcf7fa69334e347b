#pragma once

#include "core/windowmembers.h"

namespace widgets {
class FlexGrid;
}

// The payments list frmPagamenti (instalments and schedule), as the main
// window commands it; its query and reload are those of ListWindow.
//
// Controls read by name: fxgPagamenti (column 0 PAG_ID, 1 the document's
// FATT_ID, 3 the cash movement "E" or "U", 4 the document type, 5 the
// account, 7 the document's date), txtFiltroAttivo, cckFiltroAttivo.
class PaymentsList {
public:
    virtual ~PaymentsList() = default;

    // Deletes the selected instalment after its own checks.
    virtual void EliminaRata() { windowmembers::missing(); }
    // Pays (true) or cancels the payment of (false) the selected instalment.
    virtual void Paga(bool pay) { (void)pay; windowmembers::missing(); }
    // Splits the selected instalment into the rows of grid.
    virtual void SalvaRateizzazione(widgets::FlexGrid* grid) { (void)grid; windowmembers::missing(); }
    // Merges the selected instalment into instalment pagId of kind.
    virtual void SalvaUnificazione(long pagId, const QString& kind)
    {
        (void)pagId;
        (void)kind;
        windowmembers::missing();
    }
};
