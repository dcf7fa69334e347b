/*
 * Holds one procedure for the whole program, which a later install replaces.
 */
#include "mainwindow/autobackup.h"

namespace AutoBackup {

namespace {
std::function<void(bool)>& installed()
{
    // Constructed on first use, so install works even during static initialisation.
    static std::function<void(bool)> procedure;
    return procedure;
}
} // namespace

void install(std::function<void(bool atOpening)> procedure)
{
    installed() = std::move(procedure);
}

void run(bool atOpening)
{
    if (installed())
        installed()(atOpening);
}

} // namespace AutoBackup
