#pragma once

#include "core/printdialog.h"

#include <QString>

// One page of the print dialog: the report family it prints, its set-up when
// it is shown, the preset the main window gives it, and the print of its
// family from its controls. The dialog keeps one page per family and
// dispatches to it; a page reaches the dialog's shared frames through the
// dialog that made it.
class PrintPage {
public:
    virtual ~PrintPage() = default;

    // "doc", "pag", "cli", "anag", "arc" or "tab"
    virtual QString family() const = 0;
    // Shows the page's frames with their defaults.
    virtual void visualizza() = 0;
    // Fills the family's print-option record from the controls, runs the
    // family's print job and returns its path (empty: nothing printed).
    virtual QString stampa() = 0;
    // Each time the dialog becomes active while the page is shown.
    virtual void activate() {}

    virtual void presetDocument(const DocumentPrintPreset&) {}
    virtual void presetParty(const PartyPrintPreset&) {}
    virtual void presetPayments(const PaymentPrintPreset&) {}
    virtual void presetOption(int) {}

    // The direction chosen in the shared "In uscita" / "In entrata" options,
    // while the page is shown: the page's own rules for it.
    virtual void directionChanged(int) {}
    // A report option of the archives and tables group that leads to this
    // page (its family's options only): shows the page for that report.
    virtual void showReport(int) {}
    // Picks from the payment-terms and payment-means lists, offered to every
    // page: the page with the field takes them.
    virtual void InserisciModPag(long) {}
    virtual void InserisciMezPag(long) {}
};
