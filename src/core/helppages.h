#pragma once

#include <QString>

// The help and the information pages the main window shows.
namespace core {

class HelpPages {
public:
    virtual ~HelpPages() = default;

    // The help topic contextId.
    virtual void CaricaGuida(long contextId);
    // The first-run information page: "annulla" when the user gave up.
    virtual QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda);
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
HelpPages& help();

} // namespace core
