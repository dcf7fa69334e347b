#pragma once

// The program's state as a whole: the globals of ModGlobali and ModIni and
// every module-level variable (the version check's verdict, the error box in
// progress, the help object and its window, the icon class, the logo kept by
// the decoders, the loaded windows, the registered main window, the lists a
// save reloaded) and the clock that gives today.
namespace core {

// Puts all of it back as it is when the program starts: the program's
// connection closed and dropped, every global at its initial value. Every
// test starts with this, whatever ran before it.
void resetProgramState();

// The pieces, each kept by its own module.
void resetGlobals();          // ModGlobali, ModIni (globals.cpp)
void resetDatabaseChecks();   // databasechecks.cpp
void resetErrorReport();      // errorreport.cpp
void resetHelp();             // htmlhelp.cpp, frmGuida.cpp
void resetIcons();            // icons.cpp
void resetDecoders();         // decoders.cpp
void resetLoadedWindows();    // workingmode.cpp

} // namespace core
