#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace os {

// The lock that keeps a second copy of the program from starting for the same
// user: a lock file "<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR, or a private folder Qt makes, or else the program's
// private temporary folder, see tempfiles.h), held for as long as this
// object lives. A lock left behind by a process that ended without releasing
// it (a crash, a kill) is recognised as stale and taken over; a lock held by
// a running process is never taken, however old it is.
class SingleInstance {
public:
    // folder empty: the user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (or already held it); false
    // when another running instance holds it or the lock file cannot be made.
    bool acquire();

    bool isHeld() const;
    QString lockFilePath() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace os
