#pragma once

#include "core/errorreport.h"
#include "platform/ado/connection.h"

#include <exception>
#include <functional>
#include <vector>

// One user operation, one transaction: begun when the scope opens, committed
// by commit(), rolled back when the scope ends without it (any failure on
// the way out), so that no row is ever left half-written. Scopes nest (the
// inner ones are savepoints). A failure told to the user while an
// operation's scope is open ends the operation (core::guarded): the scope is
// marked as failed and its commit() raises core::ReportedFailure instead of
// committing, also when the failure was caught on the way.
namespace core {

// A failure already told to the user inside the transaction of an operation:
// it ends the operation, whose transaction scopes from level() inwards roll
// back as it passes. A guard (core::guarded) it meets on its way tells it no
// more: a guard that began inside the operation passes it on, the first one
// that began outside it returns false. A transaction a window holds open for
// its whole life is not ended by a failure of one of its handlers; an
// operation run inside it is ended by its own.
class ReportedFailure : public std::exception {
public:
    explicit ReportedFailure(int level) : level_(level) {}
    // The level of the outermost scope it ends (1 = the outermost transaction).
    int level() const { return level_; }
    const char* what() const noexcept override { return "failure already reported"; }

private:
    int level_;
};

// The number of transaction scopes open now.
int openTransactionScopes();

// Called after a failure was told to the user: when it happened inside an
// operation's transaction, marks the operation as failed, so that it can
// never commit, and raises ReportedFailure to end it; otherwise returns.
void endOperationAfterReport();

// Runs task once what is being written now is stored: at once when no
// transaction scope is open, otherwise right after the outermost scope
// commits; never when it rolls back. What a save applies beyond its rows
// (the program's globals, the INI file, a window's "nothing to save") goes
// through here, so that a refused commit leaves the program on what is
// stored.
void afterCommit(std::function<void()> task);

class TransactionScope {
public:
    // An operation: a failure told inside it ends it. A window's transaction
    // is held open for the window's whole life, until the user confirms or
    // cancels: a failure of one of the window's handlers leaves it open.
    enum class Kind { Operation, Window };

    explicit TransactionScope(ado::Connection& connection, Kind kind = Kind::Operation);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Commits this level; raises ReportedFailure, committing nothing, when a
    // failure was told inside the operation.
    void commit();

    Kind kind() const { return kind_; }
    bool failed() const { return failed_; }
    void markFailed() { failed_ = true; }
    // Kept by the outermost scope until it commits (afterCommit).
    void runAfterCommit(std::function<void()> task) { afterCommit_.push_back(std::move(task)); }

private:
    void rollBack() noexcept;

    ado::Connection& connection_;
    Kind kind_;
    int level_ = 0;
    bool committed_ = false;
    bool failed_ = false;
    std::vector<std::function<void()>> afterCommit_;
};

} // namespace core
