#pragma once

#include "core/windowmembers.h"
#include "platform/vb/date.h"

// The modal dialogs of the instalments, as the main window presets them: the
// instalment editor frmModPagamenti, the split dialog frmRateizza and the
// merge dialog frmUnifica (whose document is set through DocumentDialog).
// Each answers "ok" in its hidden Text1 when the user confirms; the split and
// merge dialogs hold their result in their grid fxg (the merge's target
// PAG_ID in column 0), the merge the kind of the merged instalment in txtTipo.
class InstalmentDialog {
public:
    virtual ~InstalmentDialog() = default;

    // The editor: the instalment (0 for a new one), its document, and the
    // cash movement, which fills the editor.
    virtual void setPagID(long pagId) { (void)pagId; windowmembers::missing(); }
    virtual void setDocID(long fattId) { (void)fattId; windowmembers::missing(); }
    virtual void setMovCassa(const QString& movement) { (void)movement; windowmembers::missing(); }
    // The split: the first due date, the amount to split and the kind.
    virtual void Init(vb::Date firstDue, double amount, const QString& kind)
    {
        (void)firstDue;
        (void)amount;
        (void)kind;
        windowmembers::missing();
    }
    // The merge: the movement, then the instalment, which loads the
    // instalments it may be merged into.
    virtual void setMov(const QString& movement) { (void)movement; windowmembers::missing(); }
    virtual void setIDpag(long pagId) { (void)pagId; windowmembers::missing(); }
};
