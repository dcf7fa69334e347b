#pragma once

#include <QString>

class QWidget;

// What the settings, maintenance and information windows ask of the main
// window: the window they centre on, the folder chooser, help topics, and
// closing the child windows before the database is worked on.
namespace toolwindows {

// The main window, or nullptr while it is not loaded.
QWidget* mainWindow();

// MDIForm1.CaricaChangeDir with start as drive and folder: the chosen
// folder, or an empty text when the user cancelled. Raises 438 while the
// main window is not loaded.
QString chooseFolder(const QString& start);

// The help topic contextId (nothing while the main window is not loaded).
void showHelp(long contextId);

// Closes every child window of the main window; failures are ignored.
void closeChildWindows();

} // namespace toolwindows
