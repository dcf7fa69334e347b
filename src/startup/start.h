#pragma once

// The program's start: a single instance, the database found or chosen and
// checked, the one connection opened, the year's numbering and the settings
// made ready, the main window loaded, the login, and after a new database or
// when the settings ask for it the first windows.

#include <functional>

namespace ModGenerale {

// Loads the program's main window (it registers itself in core::mainWindow()).
using MainWindowLoader = std::function<void()>;

// The entry point. Refuses a second instance for the same user, otherwise
// runs the start. True when a window is loaded and the program goes on in its
// event loop; false when the process is to end.
bool Main(const MainWindowLoader& loadMainWindow);

} // namespace ModGenerale

namespace ModApertura {

// The start sequence, called only by ModGenerale::Main.
void MainApp(const ModGenerale::MainWindowLoader& loadMainWindow);

} // namespace ModApertura

namespace startup {

// Gives up the single-instance lock. The program keeps it until it exits;
// a test that started the program ends its run with this.
void releaseInstanceLock();

} // namespace startup
