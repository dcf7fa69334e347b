#pragma once

#include "core/windowmembers.h"

// The VAT summary frmRiepilogoIVA, as the main window's popup items command
// it; it follows the saves of documents and every operation on them as a
// core::HeldData.
class VatSummaryWindow {
public:
    virtual ~VatSummaryWindow() = default;

    // Opens the document of the selected row (month view) or the month of
    // the selected row (year view).
    virtual void Invio() { windowmembers::missing(); }
    // Reload the month and the year view.
    virtual void CaricaDatiMese() { windowmembers::missing(); }
    virtual void CaricaDatiAnno() { windowmembers::missing(); }
    // The month view is shown (otherwise the year view).
    virtual bool vistaMese() const { windowmembers::missing(); }
    // Switches to the year view, as its option "Anno" does.
    virtual void VisualizzaAnno() { windowmembers::missing(); }
};
