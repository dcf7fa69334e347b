#pragma once

// Where the kill of a child process fell within the program's write
// transaction. The child tells each step of its outermost transactions
// (begun, commit starting, commit done) and the end of its operation as one
// byte each on a pipe; after the kill, the bytes the parent read say where
// the kill fell. A kill test counts its kills by place and requires enough
// of them inside the transaction, so that it cannot pass by missing it.

#include "platform/ado/connection.h"

#include <QByteArray>

#include <array>
#include <string>
#include <unistd.h>

namespace transactionkills {

enum class Point { BeforeTransaction, InsideTransaction, DuringCommit, AfterCommit };

inline int& stepsPipe()
{
    static int fd = -1;
    return fd;
}

inline void tell(char step)
{
    if (stepsPipe() >= 0)
        (void)::write(stepsPipe(), &step, 1);
}

inline int& holdPipe()
{
    static int fd = -1;
    return fd;
}

// In the child: once its first transaction has begun, wait for a byte (or the
// end) on fd before going on, so that the parent can aim a kill from the
// transaction's start whatever the load of the machine.
inline void holdAtBeginOn(int fd)
{
    holdPipe() = fd;
}

inline void holdIfAsked()
{
    if (holdPipe() < 0)
        return;
    char go = 0;
    (void)::read(holdPipe(), &go, 1);
    holdPipe() = -1;
}

// In the child: tell the transaction steps on fd from now on.
inline void tellStepsTo(int fd)
{
    stepsPipe() = fd;
    ado::setTransactionListener([](ado::TransactionStep step) {
        switch (step) {
        case ado::TransactionStep::Begun: tell('b'); holdIfAsked(); break;
        case ado::TransactionStep::Committing: tell('c'); break;
        case ado::TransactionStep::Committed: tell('C'); break;
        }
    });
}

// In the child: the operation has returned.
inline void tellFinished()
{
    tell('d');
}

// Where a kill fell, from the bytes the child told before it.
inline Point pointOf(const QByteArray& steps)
{
    if (steps.isEmpty())
        return Point::BeforeTransaction;
    switch (steps.back()) {
    case 'b': return Point::InsideTransaction;
    case 'c': return Point::DuringCommit;
    default: return Point::AfterCommit;
    }
}

struct Tally {
    std::array<int, 4> kills{};

    void add(Point point) { ++kills[size_t(point)]; }
    int inside() const { return kills[size_t(Point::InsideTransaction)] + kills[size_t(Point::DuringCommit)]; }
    std::string text() const
    {
        return "before the transaction " + std::to_string(kills[0]) + ", inside it " + std::to_string(kills[1])
               + ", during the commit " + std::to_string(kills[2]) + ", after it " + std::to_string(kills[3]);
    }
};

} // namespace transactionkills
