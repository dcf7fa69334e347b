#pragma once

#include "core/windowmembers.h"

#include <QString>

// The registry windows that show one party: the entry editor frmModAnag and
// the contacts book frmRubrAnag, as the main window reads them to preset the
// print dialog on that party.
class PartyShown {
public:
    virtual ~PartyShown() = default;

    // The code (ALIAS) of the party shown: empty for none; the contacts book
    // answers "**Tutti**" when it shows the contacts of every party.
    virtual QString codiceParteMostrata() const { windowmembers::missing(); }
};
