#pragma once

#include "core/errorreport.h"
#include "platform/ado/connection.h"

// One user operation, one transaction: begun when the scope opens, committed
// by commit(), rolled back when the scope ends without it (any failure on
// the way out), so that no row is ever left half-written.
namespace core {

class TransactionScope {
public:
    explicit TransactionScope(ado::Connection& connection) : connection_(connection) { connection_.beginTrans(); }
    ~TransactionScope()
    {
        if (!committed_)
            core::skipFailure([this] { connection_.rollbackTrans(); });
    }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit()
    {
        connection_.commitTrans();
        committed_ = true;
    }

private:
    ado::Connection& connection_;
    bool committed_ = false;
};

} // namespace core
