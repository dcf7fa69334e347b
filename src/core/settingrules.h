#pragma once

#include "core/numberboxes.h"

#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ado { class Connection; }

// The rules of the stored settings that are numbers, in one place for the
// windows that save them and for the start that reads them back: a value is
// checked by its box's rule when it is saved and read back by the same rule.
namespace core {

// The schedule's default period of days ("A scelta"): a whole number of days
// from today, today included, up to the last day a date can have.
NumberRule schedulePeriodRule();
// The number of backup copies the clean-up keeps.
NumberRule keptCopiesRule();

// The schedule's default period as stored: "m" the current month, "s" the
// current week, otherwise a number of days under schedulePeriodRule (digits
// only, as saved).
struct SchedulePeriod {
    enum class Kind { Month, Week, Days };
    Kind kind = Kind::Month;
    long days = 0;
};
inline const QString DefaultSchedulePeriod = QStringLiteral("m");
// The stored period; nothing when it cannot be read.
std::optional<SchedulePeriod> readSchedulePeriod(const QString& stored);
// The period a box of days stores: the number of days as digits; nothing when
// the rule refuses the text.
std::optional<QString> storedSchedulePeriod(const QString& typedDays);

// The stored number of copies the clean-up keeps; nothing when it cannot be
// read.
std::optional<long> readKeptCopies(const QString& stored);
inline constexpr long DefaultKeptCopies = 10;

// A stored Yes/No setting, read by the rule it is saved by: a number (0 is
// No, any other Yes) or a text the program's conversions read as Yes or No
// ("Vero", "Falso", "True", "-1"); nothing for any other text, the empty one
// included, and for no value.
std::optional<bool> readYesNoSetting(const vb::Variant& stored);

// The Yes/No column of the settings row (IMPOSTAZIONI) as it is stored,
// read by readYesNoSetting from the database in use (ModIni::PathDb): on the
// program's connection when it is open on it outside any transaction,
// otherwise on a connection of its own, for reading only. A text stored in
// it is read as the text it is, never taken for No. Nothing when it cannot
// be read or there is no row; raises as the query does for a column the
// table lacks.
std::optional<bool> storedYesNoSetting(const QString& column);
// The same for several columns, read together by one statement over
// connection, already open on the database: each column's reading in the
// order given.
std::vector<std::optional<bool>> storedYesNoSettings(const ado::Connection& connection, const QStringList& columns);

// A folder setting (the attachments' folders, the backup folder): the full
// path of a folder that exists, stored cleaned ("/a/./b/" is "/a/b"). Nothing
// for a path relative to wherever the program happens to run ("1.000",
// "copie"), for a file, and for a path under which nothing exists. An empty
// text is no folder and gives itself.
std::optional<QString> storedFolder(const QString& typed);
// The same rule reading the setting back: the path's form only, since a
// folder may be missing for a while (a drive not mounted) and still be the
// one the stored records' files live in.
std::optional<QString> readFolderSetting(const QString& stored);

} // namespace core
