#pragma once

#include "core/windowmembers.h"

// The modal numbering tool frmNumerazione, as the main window presets it:
// the operation first, then the document it works on (DocumentDialog's
// IDdoc: the FATT_ID selected in the register, 0 for none).
class NumberingTool {
public:
    virtual ~NumberingTool() = default;

    // "riempi" fills the gaps of the numbering, "cambia" changes the number
    // of a document, "sposta" moves it to another account, "cestino" shows
    // the trash.
    virtual void setOperazione(const QString& operation) { (void)operation; windowmembers::missing(); }
};
