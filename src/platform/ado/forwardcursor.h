#pragma once

#include "platform/vb/variant.h"

#include <QString>
#include <memory>

namespace ado {

namespace detail { struct ForwardCore; }

class ForwardField;

// The rows of a query read once, from the first to the last, each as the
// statement steps to it: only the current row is at hand and nothing is kept
// of the rows passed, so a walk over a year of rows takes no more memory than
// one over a month. For code that reads a selection once in its order (a
// report, a print job's selection); what moves back, counts its rows first,
// sorts, filters or writes opens a Recordset.
//
// A field gives the value, of the same subtype, that a Recordset of the same
// query gives. The statement stays open on its connection until the walk
// reaches the end, the cursor is closed or its last copy goes; copies share
// the same cursor, as object references did. A row that fails to be read (a
// value an expression of the query cannot make, a table locked or changed
// under it) raises, at the moveNext that reaches it, the error the
// Recordset's open raises for it, and closes the cursor.
class ForwardCursor {
public:
    ForwardCursor();                        // a closed cursor

    void close();
    bool isOpen() const;
    bool eof() const;                       // 3704 when closed
    void moveNext();                        // 3021 at EOF

    int fieldCount() const;
    ForwardField fields(int index) const;   // in SELECT order; 3265 when out of range
    // Without regard to case; 3265 when missing. Found once, a field reads
    // every row the cursor steps to.
    ForwardField fields(const QString& name) const;

private:
    friend class Command;
    explicit ForwardCursor(std::shared_ptr<detail::ForwardCore> core);
    std::shared_ptr<detail::ForwardCore> d_;
};

// One column of a forward cursor, read on its current row.
class ForwardField {
public:
    QString name() const;
    vb::Variant value() const;              // 3021 at EOF, 3704 when closed

private:
    friend class ForwardCursor;
    ForwardField(std::shared_ptr<const detail::ForwardCore> cursor, int column)
        : cursor_(std::move(cursor)), column_(column) {}

    std::shared_ptr<const detail::ForwardCore> cursor_;
    int column_;
};

} // namespace ado
