#pragma once

#include "platform/vb/variant.h"

#include <QString>
#include <QStringView>
#include <optional>

struct sqlite3_value;
struct sqlite3_context;

namespace jet {

// Dates live in the database as ISO text: "YYYY-MM-DD", or
// "YYYY-MM-DD HH:MM:SS" when there is a time of day.
std::optional<vb::Date> dateFromIso(QStringView text);
QString isoFromDate(vb::Date date);

// An SQLite value as the old runtime saw it: ISO date texts become dates,
// whole numbers Long (Double beyond 32 bits), NULL becomes Null.
vb::Variant variantFromSqlite(sqlite3_value* value);

// A function result back to SQLite: Boolean as -1/0, dates as ISO text,
// Currency as a double, Null and Empty as NULL.
void resultFromVariant(sqlite3_context* context, const vb::Variant& value);

} // namespace jet
