#pragma once

#include <functional>

// The automatic backup that the main window makes when it opens and when it
// closes. The backup procedure belongs to the database maintenance; it
// installs itself here, and until it does the main window makes no backup.
namespace AutoBackup {

// procedure(true): the backup due at opening; procedure(false): at closing.
// An empty procedure uninstalls it.
void install(std::function<void(bool atOpening)> procedure);

// Runs the installed procedure, if any.
void run(bool atOpening);

} // namespace AutoBackup
