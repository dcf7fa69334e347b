#pragma once

// While one lives, the database refuses every outermost COMMIT of the
// process as a busy file or another program's lock refuses it: the commit
// fails with the engine's "locked" error and the transaction stays open for
// its owner to roll back. Told through the transaction listener, which sees
// each commit starting.

#include "platform/ado/connection.h"
#include "platform/vb/error.h"

#include <QString>

class RefusedCommit {
public:
    RefusedCommit() { ado::setTransactionListener(&refuse); }
    ~RefusedCommit() { ado::setTransactionListener(nullptr); }
    RefusedCommit(const RefusedCommit&) = delete;
    RefusedCommit& operator=(const RefusedCommit&) = delete;

private:
    static void refuse(ado::TransactionStep step)
    {
        if (step == ado::TransactionStep::Committing)
            throw vb::Error(vb::ErrNo::IntegrityViolation, QStringLiteral("Il database è bloccato."),
                            QStringLiteral("ado.Connection"));
    }
};
