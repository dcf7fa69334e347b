#pragma once

#include "core/paymentslist.h"
#include "core/windowmembers.h"
#include "platform/vb/date.h"

#include <optional>
#include <vector>

// The modal dialogs of the instalments, as the main window presets them and
// reads their answers: the instalment editor frmModPagamenti, the split
// dialog frmRateizza, the merge dialog frmUnifica and the date picker
// frmCalendario.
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
    // The merge: the document, the movement, then the instalment, which
    // loads the instalments it may be merged into.
    virtual void setIDdoc(long fattId) { (void)fattId; windowmembers::missing(); }
    virtual void setMov(const QString& movement) { (void)movement; windowmembers::missing(); }
    virtual void setIDpag(long pagId) { (void)pagId; windowmembers::missing(); }
    // The date picker: the day it opens on.
    virtual void setDataIniziale(vb::Date day) { (void)day; windowmembers::missing(); }

    // The answers, read once the modal display ended.
    // The user confirmed (Ok); the editor: confirmed and saved.
    virtual bool confermato() { windowmembers::missing(); }
    // The split's instalments, in the dialog's order.
    virtual std::vector<NuovaRata> rateCalcolate() { windowmembers::missing(); }
    // The merge's chosen target, 0 when none is.
    virtual long rataScelta() { windowmembers::missing(); }
    // The picker's day, nullopt when the user closed it.
    virtual std::optional<vb::Date> dataScelta() { windowmembers::missing(); }
};
