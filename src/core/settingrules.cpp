#include "core/settingrules.h"

#include "core/databasechecks.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace core {

namespace {

// A stored number is read as it was saved: digits only.
bool digitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<long> storedWhole(const NumberRule& rule, const QString& stored)
{
    if (!digitsOnly(stored))
        return std::nullopt;
    const NumberReading reading = readNumber(rule, stored);
    if (!reading.value)
        return std::nullopt;
    return long(*reading.value);
}

} // namespace

NumberRule schedulePeriodRule()
{
    // From today up to the last day a date can have.
    const double days = vb::DateSerial(9999, 12, 31).serial - std::floor(vb::Today().serial) + 1;
    return NumberRule::wholeNumber(QStringLiteral("Periodo di default dello scadenzario"), 1, days, false);
}

NumberRule keptCopiesRule()
{
    return NumberRule::wholeNumber(QStringLiteral("Numero massimo di backup da conservare"), 1, HighestCode, false)
        .typedWithDigitsOnly();
}

std::optional<SchedulePeriod> readSchedulePeriod(const QString& stored)
{
    if (stored == QLatin1String("m"))
        return SchedulePeriod{SchedulePeriod::Kind::Month, 0};
    if (stored == QLatin1String("s"))
        return SchedulePeriod{SchedulePeriod::Kind::Week, 0};
    const std::optional<long> days = storedWhole(schedulePeriodRule(), stored);
    if (!days)
        return std::nullopt;
    return SchedulePeriod{SchedulePeriod::Kind::Days, *days};
}

std::optional<QString> storedSchedulePeriod(const QString& typedDays)
{
    const NumberReading reading = readNumber(schedulePeriodRule(), typedDays);
    if (!reading.value)
        return std::nullopt;
    return wholeText(*reading.value);
}

std::optional<long> readKeptCopies(const QString& stored)
{
    return storedWhole(keptCopiesRule(), stored);
}

std::optional<bool> readYesNoSetting(const vb::Variant& stored)
{
    if (stored.isNumericType())
        return stored.toBool();
    if (!stored.isString() || stored.toString().trimmed().isEmpty())
        return std::nullopt;
    try {
        return vb::CBool(stored);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

std::optional<bool> storedYesNoSetting(const QString& column)
{
    // The program's connection, open on the database in use and outside any
    // transaction, reads what is stored, as a connection of its own would
    // without opening the file again (the automatic copy at opening).
    const ado::Connection& program = ModGlobali::Connessione;
    if (program.state() == ado::adStateOpen && openTransactionScopes() == 0
        && (program.connectionString() == connectionStringFor(ModIni::PathDb)
            || program.connectionString() == ModIni::StringaConnessioneLettura(ModIni::PathDb)))
        return storedYesNoSettings(program, {column}).front();
    // Otherwise on a connection of its own, for reading only: the program's
    // may be closed (the automatic copy at closing).
    ado::Connection connection;
    connection.open(ModIni::StringaConnessioneLettura(ModIni::PathDb));
    std::vector<std::optional<bool>> read;
    try {
        read = storedYesNoSettings(connection, {column});
    } catch (...) {
        connection.close();
        throw;
    }
    connection.close();
    return read.front();
}

std::vector<std::optional<bool>> storedYesNoSettings(const ado::Connection& connection, const QStringList& columns)
{
    std::vector<std::optional<bool>> read(std::size_t(columns.size()));
    if (columns.isEmpty())
        return read;
    // Joined to a text, a column gives what it holds: a Yes/No as its
    // number, a text as it is; read as a Yes/No, a text would be No.
    QStringList joined;
    for (qsizetype i = 0; i < columns.size(); ++i)
        joined << columns[i] + QStringLiteral(" & \"\" AS VALORE") + QString::number(i);
    const ado::Recordset rs = core::queryBound(
        connection, QStringLiteral("SELECT ") + joined.join(QStringLiteral(", ")) + QStringLiteral(" FROM IMPOSTAZIONI"),
        {});
    for (qsizetype i = 0; i < columns.size(); ++i)
        read[std::size_t(i)] = readYesNoSetting(rs.eof() ? vb::Variant() : rs.fields(int(i)).value());
    return read;
}

std::optional<QString> readFolderSetting(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    if (!QDir::isAbsolutePath(stored))
        return std::nullopt;
    return QDir::cleanPath(stored);
}

std::optional<QString> storedFolder(const QString& typed)
{
    const std::optional<QString> path = readFolderSetting(typed);
    if (!path || path->isEmpty())
        return path;
    if (!QFileInfo(*path).isDir())
        return std::nullopt;
    return path;
}

} // namespace core
