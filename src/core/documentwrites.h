#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/writtenvalues.h"

#include <cstddef>

// What follows from the rows a change writes. The payment state and lock of
// a document follow from its instalments (PAGAMENTI), and the windows of a
// document show its links (DOCTODOC) and its payment state: the write check
// tells this module of every such row a running change writes, whoever wrote
// it, and the documents the rows name are followed here, so that no
// operation can forget one. Before the transaction that wrote them commits
// (or, written outside any transaction, when the change ends), each document
// whose instalments were written gets its payment state and lock worked out
// again (ModPagamenti::AggiornaStatoPag); after the commit, every document
// named reaches the windows that hold it as a change of its links and
// payments only (core::DataChange::links).
namespace core::documentwrites {

// The columns of the rows written that name documents, for the write check
// to be told their values.
ado::WatchedColumns watchedColumns();

// A row a running change wrote, with its values (ado::writtenValues), told
// from inside the engine: it only notes the documents the row names, before
// and after the write.
void noteWrite(const ado::Write& write, const ado::WrittenValues& values);

// Works out the payment state of the documents noted and has their windows
// reached after the commit. False when a state could not be worked out (the
// failure was reported): the transaction must not commit.
bool follow();

// A transaction scope that rolls back forgets what was noted since it
// began: nothing of it stays.
std::size_t mark();
void forgetSince(std::size_t mark);

// While it lasts, the rows written are what follows from others (the
// payment state's own writes): they name no document to follow, and nothing
// is followed when a change ends.
class Following {
public:
    Following();
    ~Following();
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;

private:
    bool was_;
};

// Nothing noted (the program's state reset between tests).
void reset();

} // namespace core::documentwrites
