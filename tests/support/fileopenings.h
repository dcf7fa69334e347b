#pragma once
// Counting the openings of a database file: each opening reads the whole
// schema again, so what runs often must not open the file for itself.

#include "core/query.h"
#include "platform/ado/connection.h"

#include <QString>
#include <cstdint>

namespace fileopenings {

// Which of the process's openings of a database file the next one is: the
// difference of two readings, less one, counts the openings between them.
inline std::int64_t next(const QString& database)
{
    ado::Connection look;
    look.open(connectionStringFor(database));
    const std::int64_t opening = look.contentMark().opening;
    look.close();
    return opening;
}

} // namespace fileopenings
