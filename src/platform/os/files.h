#pragma once

#include <QString>
#include <functional>

// The file statements of the old runtime. Each one raises vb::Error with the
// old numbers when it fails: 53 file not found, 76 path not found, 70 access
// refused, 75 any other path or file access error (see fileerror.h).
namespace os {

// Copies source to target. An existing target is replaced, as the old
// statement did: callers that must not replace ask the user first. The copy is
// written beside the target under a temporary name and renamed into place
// only when complete, so a failed copy never leaves a half file and never
// damages the file it was to replace. The copy keeps the source's last-write
// time (its creation time is the moment of the copy); only its owner reads and
// writes it (0600), whatever the source's permissions and the umask: what the
// program copies are its databases, password hashes included. A target that
// exists but is not writable is refused with 70. A target in a folder
// whose files cannot be renamed or removed (folderKeepsItsFiles) is refused
// with 75 before anything is written, since the work file could be neither
// put in place nor taken away.
void fileCopy(const QString& source, const QString& target);

// True when folder lets no file in it be renamed or removed, though new ones
// may be made there (a folder marked append-only or immutable).
bool folderKeepsItsFiles(const QString& folder);

// Deletes what copies into folder left when the program ended in the middle
// of them: the hidden work file of a copy ("." + target name + "." + six
// letters or digits) whose target name isTarget accepts. Only plain files of
// this user go; failures are skipped. Returns how many went.
int removePendingCopies(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget);
// Whether folder holds such a work file, of any owner or kind.
bool hasPendingCopies(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget);

// Deletes one file (wildcards are not expanded). A folder is not a file: 53.
void kill(const QString& path);

// From now on the files and folders this process makes, the toolkit's own
// included, are owner-only unless made otherwise on purpose (umask 077).
void makeNewFilesPrivate();

// Creates one folder level, owner-only (0700) whatever the umask; its parent
// must exist (76 otherwise). A folder or file that already exists gives 75.
void mkDir(const QString& path);

// Removes one empty folder (the old RmDir): a missing folder gives 76, a
// folder that still holds anything 75.
void rmDir(const QString& path);

// Renames or moves a file; the target must not exist (58). A move to another
// file system is made as a copy and a delete.
void renameFile(const QString& from, const QString& to);

// The length in bytes of a file.
qint64 fileLen(const QString& path);

// True when a normal file matches path: folders and hidden files (names
// starting with a dot) do not count. Wildcards * and ? in the last component
// match any such file in the folder, letter case ignored. Never raises.
bool fileExists(const QString& path);

} // namespace os
