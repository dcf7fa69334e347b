#pragma once

#include "platform/ado/parameters.h"
#include "platform/vb/variant.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace ado::detail {

class ConnectionCore;
struct Layout;
struct StatementShape;

// The state behind a ForwardCursor: the statement leased from its
// connection while rows are left, and the cells of the current row read so
// far (each read from the statement when first asked for).
struct ForwardCore {
    std::shared_ptr<ConnectionCore> connection;
    sqlite3_stmt* stmt = nullptr;
    std::optional<ParameterBinding> binding;
    std::shared_ptr<const StatementShape> shape;
    bool isOpen = false;
    bool atEnd = true;
    mutable std::vector<vb::Variant> cells;
    mutable std::vector<bool> read;

    ForwardCore() = default;
    ForwardCore(const ForwardCore&) = delete;
    ForwardCore& operator=(const ForwardCore&) = delete;
    ~ForwardCore();

    // Translates jetSql, binds parameters and steps to the first row.
    void open(std::shared_ptr<ConnectionCore> connection, const QString& jetSql, const ParameterValues& parameters);
    void close();
    void moveNext();
    void requireOpen() const;
    int column(const QString& name) const;  // 3265 when missing
    vb::Variant value(int column) const;
    const Layout& layout() const;

private:
    // Hands the statement back to the connection, reset, its values cleared.
    void release();
};

} // namespace ado::detail
