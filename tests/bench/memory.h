#pragma once
// How much memory a piece of work takes at its peak: the process's peak of
// resident memory is set back to what is resident now (Linux's clear_refs),
// freed heap is handed back to the system first so that an earlier, larger
// run cannot hide the growth, and the peak reached while the work runs is
// read from /proc/self/status. Run once per size, outside the timed rounds.
#include "comparison.h"

#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <algorithm>
#include <string>

namespace bench {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when unreadable.
inline long statusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// The resident memory the work added at its peak, in KiB; -1 when the
// system does not let the peak be set back.
inline long peakGrowthKiB(const std::function<void()>& work)
{
    malloc_trim(0);
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return -1;
    const bool reset = std::fputs("5", clear) >= 0;
    if (std::fclose(clear) != 0 || !reset)
        return -1;
    const long before = statusKiB("VmRSS");
    work();
    const long peak = statusKiB("VmHWM");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

// The same work at a small and a large size: the peak growth of each is
// printed, and their ratio goes into the summary as what, beside the goal
// of at most `most` (flat: the memory does not follow the size); a `most`
// of 0 marks a reference, such as the hand-written side's own growth.
inline void memoryAtTwoSizes(const std::string& what, const std::string& smallLabel,
                             const std::function<void()>& small, const std::string& largeLabel,
                             const std::function<void()>& large, double most)
{
    // A first run of each, unmeasured, so that what is made once and kept
    // (the database's page cache, up to its limit, prepared statements,
    // the writer's font tables) is not counted.
    small();
    large();
    const long smallKiB = peakGrowthKiB(small);
    const long largeKiB = peakGrowthKiB(large);
    std::fprintf(stderr, "%s: peak memory growth %ld KiB for %s, %ld KiB for %s\n", what.c_str(), smallKiB,
                 smallLabel.c_str(), largeKiB, largeLabel.c_str());
    if (smallKiB < 0 || largeKiB < 0)
        return;
    // A growth below one page of memory counts as one.
    const double ratio = double(std::max(largeKiB, 4L)) / double(std::max(smallKiB, 4L));
    char goal[32];
    std::snprintf(goal, sizeof goal, most > 0 ? "<= %g" : "reference", most);
    record({what + " (" + std::to_string(smallKiB) + " -> " + std::to_string(largeKiB) + " KiB)", ratio, goal,
            most <= 0 || ratio <= most});
}

// The peak growth of a work, and within it the most memory SQLite held at
// once beyond what it held before (its sorts, page caches, statements), in
// KiB; -1 where not known.
struct PeakGrowth {
    long process = -1;
    long sqlite = -1;
};

inline PeakGrowth peakGrowth(const std::function<void()>& work)
{
    sqlite3_int64 before = 0, highest = 0;
    // Sets SQLite's high-water mark back to what it holds now.
    const bool counted = sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &highest, 1) == SQLITE_OK;
    PeakGrowth growth;
    growth.process = peakGrowthKiB(work);
    sqlite3_int64 now = 0;
    if (counted && sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &highest, 0) == SQLITE_OK && highest > 0)
        growth.sqlite = long((highest - before) / 1024);
    return growth;
}

// A work of the program and a careful hand-written program doing the same:
// the peak growth of each (with SQLite's part of it) is printed, and the
// program's growth beside the hand-written one's plus a margin of marginKiB
// goes into the summary (the ratio is the program's growth over that bound:
// at most 1 meets it). What both must hold for the rows (SQLite's sort of a
// report's rows, the file's list of objects and pages) grows on both sides
// alike; what the program alone keeps shows as the difference.
inline void memoryAgainstHandWritten(const std::string& what, const std::function<void()>& program,
                                     const std::function<void()>& raw, long marginKiB)
{
    // A first run of each, unmeasured, so that what is made once and kept
    // (the database's page cache, up to its limit, prepared statements, the
    // writer's font tables) is not counted.
    program();
    raw();
    const PeakGrowth programGrowth = peakGrowth(program);
    const PeakGrowth rawGrowth = peakGrowth(raw);
    std::fprintf(stderr, "%s: peak memory growth %ld KiB (SQLite %ld KiB), hand-written %ld KiB (SQLite %ld KiB)\n",
                 what.c_str(), programGrowth.process, programGrowth.sqlite, rawGrowth.process, rawGrowth.sqlite);
    if (programGrowth.process < 0 || rawGrowth.process < 0)
        return;
    const double bound = double(std::max(rawGrowth.process, 0L) + marginKiB);
    const double ratio = double(std::max(programGrowth.process, 0L)) / bound;
    char goal[48];
    std::snprintf(goal, sizeof goal, "<= hand + %ld KiB", marginKiB);
    record({what + " (" + std::to_string(programGrowth.process) + " / " + std::to_string(rawGrowth.process) + " KiB)",
            ratio, goal, ratio <= 1});
}

} // namespace bench
