#pragma once

#include "core/windowmembers.h"

// The kept print dialog frmStampe.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;

    // The print family: "doc" (or empty) documents, "cli" clients and
    // suppliers, "pag" payments, "arc" archives and tables, "anag" the
    // registry's report, "tab" unchanged. Set before the dialog is shown.
    virtual void setTipoStampa(const QString& family) { (void)family; windowmembers::missing(); }
};
