#pragma once

#include <QString>

// What the database choice needs of the first-run windows (the information
// page frmInfoSetup and the database chooser frmDatabase). The windows
// register an implementation; until they do, every member raises error 438,
// as a call on a missing member did.
namespace startup {

struct DatabaseChooserAnswer {
    QString text1;     // the hidden answer field: "ok" when confirmed
    QString txtDirDB;  // the path the chooser shows
};

class FirstRunWindows {
public:
    virtual ~FirstRunWindows() = default;

    // Shows the information page modally with the three texts; returns its
    // Text1 ("annulla" when the user closed the page from its close box).
    virtual QString showInfoSetup(const QString& titolo, const QString& info, const QString& ricorda);
    // Loads the database chooser, shows it modally, reads its answer and
    // unloads it.
    virtual DatabaseChooserAnswer showDatabaseChooser();
};

FirstRunWindows& firstRunWindows();
// Installs windows (nullptr: back to the stand-in that raises 438).
void setFirstRunWindows(FirstRunWindows* windows);

} // namespace startup
