#include "core/transactionscope.h"

#include "core/documentwrites.h"

#include <algorithm>
#include <vector>

namespace {

// The scopes open now, outermost first.
std::vector<core::TransactionScope*> openScopes;
// What core::documentwrites had noted when each open scope began, in the
// same order: a scope that rolls back forgets what was noted since.
std::vector<std::size_t> notedAtStart;

} // namespace

namespace core {

TransactionScope::TransactionScope(ado::Connection& connection, Kind kind) : connection_(connection), kind_(kind)
{
    connection_.beginTrans();
    notedAtStart.push_back(documentwrites::mark());
    openScopes.push_back(this);
    level_ = int(openScopes.size());
}

TransactionScope::~TransactionScope()
{
    if (!committed_)
        rollBack();
    const auto open = std::find(openScopes.begin(), openScopes.end(), this);
    if (open != openScopes.end()) {
        notedAtStart.erase(notedAtStart.begin() + (open - openScopes.begin()));
        openScopes.erase(open);
    }
}

// Runs in the destructor, mostly while a failure is on its way out, so
// nothing may leave it: a second failure leaving a destructor would end the
// program on the spot. A rollback that fails is written to the log; the
// failure that ended the operation is told by the guard it reaches.
void TransactionScope::rollBack() noexcept
{
    const auto open = std::find(openScopes.begin(), openScopes.end(), this);
    if (open != openScopes.end())
        documentwrites::forgetSince(notedAtStart[std::size_t(open - openScopes.begin())]);
    try {
        connection_.rollbackTrans();
    } catch (const vb::Error& error) {
        skipFailure([&] {
            ModGenerale::WriteErrorLog(error.number, error.description, QStringLiteral("Connessione_RollbackTrans"), 0);
        });
    } catch (...) {
    }
}

void TransactionScope::commit()
{
    if (failed_)
        throw ReportedFailure(level_);
    // The payment state that follows from the instalments written goes
    // into the same transaction.
    if (!documentwrites::follow()) {
        markFailed();
        throw ReportedFailure(level_);
    }
    connection_.commitTrans();
    committed_ = true;
    // Taken out first: a task may open a transaction of its own.
    const std::vector<std::function<void()>> tasks = std::move(afterCommit_);
    afterCommit_.clear();
    for (const std::function<void()>& task : tasks)
        task();
}

int openTransactionScopes()
{
    return int(openScopes.size());
}

void afterCommit(std::function<void()> task)
{
    if (openScopes.empty())
        task();
    else
        openScopes.front()->runAfterCommit(std::move(task));
}

void endOperationAfterReport()
{
    // The operation is every operation scope open inside the innermost
    // window's transaction (or inside none).
    int first = int(openScopes.size());
    while (first > 0 && openScopes[std::size_t(first - 1)]->kind() == TransactionScope::Kind::Operation)
        --first;
    if (first == int(openScopes.size()))
        return;
    for (std::size_t i = std::size_t(first); i < openScopes.size(); ++i)
        openScopes[i]->markFailed();
    throw ReportedFailure(first + 1);
}

} // namespace core
