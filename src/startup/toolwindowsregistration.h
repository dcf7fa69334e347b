#pragma once

// Makes the settings window, the database utility window and the two
// information windows known to the main window, which opens them by name
// from its menus (frmImpostazioni, frmUtilityDb, frmInfoProgramma, frmNarb).
// Call once before the main window's menus are used.
namespace toolwindows {

void registerWindows();

} // namespace toolwindows
