#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ado { class Connection; }

// One door for every write: each statement that writes the program's
// database runs inside a change (core::RunningChange) that stated, before it
// ran, the tables it writes. The check watches the program's connection and
// finds the writes that go around the door: a write while no change runs,
// or to a table a running change did not state.
namespace core::writecheck {

// A write that went around the door.
struct Violation {
    QString table;
    QString statement;
    // The change that did not state the table: its name and the tables it
    // stated; empty names when no change was running.
    bool outsideChange = true;
    QString operazione;
    QStringList tabelle;

    // The violation in one text, for the error log and the tests.
    QString text() const;
};

// Told each violation. The running program writes it into the error log,
// once for each statement, change and table, and goes on: the user's work is
// never stopped by the check.
using ViolationHandler = std::function<void(const Violation&)>;
void setViolationHandler(ViolationHandler handler);   // empty: the program's own
ViolationHandler violationHandler();
// Told every row written on the program's connection with the change
// running (empty name and tables outside any change), violation or not.
using WriteRecorder = std::function<void(const QString& operazione, const QString& table)>;
void setWriteRecorder(WriteRecorder recorder);

// Watches connection, the program's, from now until it closes.
void watch(ado::Connection& connection);

// The changes running, innermost last (RunningChange keeps them).
void enter(const QString& operazione, const QStringList& tabelle);
void leave();

} // namespace core::writecheck
