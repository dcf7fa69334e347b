#pragma once

#include "core/windowmembers.h"

// The commands on the rows of a window's own grid that the main window's
// generic commands and menus call: the registry editor (its addresses and
// contacts: Inserisci, Modifica, Elimina) and the contacts list (Nuovo,
// Modifica, Elimina).
class RowCommands {
public:
    virtual ~RowCommands() = default;

    // Starts a new row by the kind of the current one.
    virtual void Inserisci() { windowmembers::missing(); }
    // Starts a new row.
    virtual void Nuovo() { windowmembers::missing(); }
    // Opens the editing of the current row.
    virtual void Modifica() { windowmembers::missing(); }
    // Deletes (or marks for deletion) the current row after its own checks.
    virtual void Elimina() { windowmembers::missing(); }
};
