#pragma once

#include <QString>

// The folders and names the program finds itself by.
namespace os {

// The name of the running executable without folder and extension (the old
// application's executable name): the program names its INI file, its error
// log and its settings after it.
QString exeName();

// The program's own folder, where its INI file, error log and work files
// live: $LORVO_HOME when set, otherwise the per-user data folder named after
// the application (~/.local/share/<application name>). A missing folder is
// created, owner-only (0700). Raises vb::Error when it cannot be created.
QString programFolder();

// A folder inside the program folder for the program's work files, created
// owner-only with any missing level when it is not there.
QString programSubfolder(const QString& name);

// The installed, read-only files: share/lorvo beside the executable's bin
// folder (the same layout in the build tree and once installed), unless
// setResourceFolder chose another folder.
QString resourceFolder();

// Moves the resource folder; an empty text returns to the default. For tests.
void setResourceFolder(const QString& folder);

} // namespace os
