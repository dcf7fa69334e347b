#pragma once

#include "core/windowmembers.h"

// The record windows: the outgoing and incoming document windows, the line
// editor and the editors of the registry, articles, free descriptions,
// places, VAT rates, users and accounts. The main window's Salva and Annulla
// (File > Salva, File > Chiudi, the toolbar) call them on the active window.
class RecordWindow {
public:
    virtual ~RecordWindow() = default;

    // Checks and stores the window's record, telling the user itself when it
    // refuses.
    virtual void Salva() { windowmembers::missing(); }
    // Closes the window without saving and without asking.
    virtual void Annulla() { windowmembers::missing(); }
};
