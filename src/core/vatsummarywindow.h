#pragma once

#include "core/windowmembers.h"

// The VAT summary frmRiepilogoIVA. Control read by name: optVisualizza.
class VatSummaryWindow {
public:
    virtual ~VatSummaryWindow() = default;

    // Opens the document of the selected row (month view) or the month of
    // the selected row (year view).
    virtual void Invio() { windowmembers::missing(); }
    // Reload the month and the year view.
    virtual void CaricaDatiMese() { windowmembers::missing(); }
    virtual void CaricaDatiAnno() { windowmembers::missing(); }
};
