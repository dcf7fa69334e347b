#include "core/writecheck.h"

#include "core/documentwrites.h"
#include "core/errorreport.h"
#include "platform/ado/connection.h"

#include <QSet>
#include <vector>

namespace core::writecheck {

namespace {

struct Running {
    QString operazione;
    QStringList tabelle;
};

std::vector<Running> running;
ViolationHandler handler;
WriteRecorder writeRecorder;

// The running program logs each violation once: a statement run in a loop
// must not fill the log.
void logViolation(const Violation& violation)
{
    static QSet<QString> logged;
    const QString text = violation.text();
    if (logged.contains(text))
        return;
    logged.insert(text);
    skipFailure([&] { ModGenerale::WriteErrorLog(0, text, QStringLiteral("ModDati_ControlloScritture"), 0); });
}

void report(const Violation& violation)
{
    if (handler)
        handler(violation);
    else
        logViolation(violation);
}

void written(const ado::Write& write)
{
    // A temporary table is the connection's scratch, not the database.
    if (write.database != QLatin1String("main"))
        return;
    if (writeRecorder)
        writeRecorder(running.empty() ? QString() : running.back().operazione, write.table);
    // What follows from the row is followed for a change's writes.
    if (!running.empty())
        documentwrites::noteWrite(write, ado::writtenValues());
    Violation violation;
    violation.table = write.table;
    violation.statement = write.statement;
    if (running.empty()) {
        report(violation);
        return;
    }
    // An operation may run another change inside its own (a window's save
    // that it asked for): the writes are then the inner change's.
    const Running& innermost = running.back();
    if (innermost.tabelle.contains(write.table, Qt::CaseInsensitive))
        return;
    violation.outsideChange = false;
    violation.operazione = innermost.operazione;
    violation.tabelle = innermost.tabelle;
    report(violation);
}

} // namespace

QString Violation::text() const
{
    if (outsideChange)
        return QStringLiteral("Scrittura fuori da ogni modifica nella tabella %1: %2").arg(table, statement);
    return QStringLiteral("Scrittura nella tabella %1 non dichiarata dalla modifica \"%2\" (tabelle dichiarate: %3): %4")
        .arg(table, operazione, tabelle.join(QStringLiteral(", ")), statement);
}

void setViolationHandler(ViolationHandler newHandler)
{
    handler = std::move(newHandler);
}

ViolationHandler violationHandler()
{
    return handler;
}

void setWriteRecorder(WriteRecorder recorder)
{
    writeRecorder = std::move(recorder);
}

void watch(ado::Connection& connection)
{
    // The rows that name documents are told with the columns that name them.
    ado::setWatchedColumns(documentwrites::watchedColumns());
    connection.setWriteObserver(&written);
}

void enter(const QString& operazione, const QStringList& tabelle)
{
    running.push_back({operazione, tabelle});
}

void leave()
{
    running.pop_back();
}

} // namespace core::writecheck
