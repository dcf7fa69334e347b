#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace jet::ast {

struct Query;
using QueryPtr = std::shared_ptr<Query>;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;

enum class ExprKind {
    Literal,     // text holds the SQLite spelling
    Column,      // [qualifier.]text
    Star,        // [qualifier.]*
    Function,    // text(args); distinct for COUNT(DISTINCT x); star for COUNT(*)
    Unary,       // text is NOT or -
    Binary,      // text is the operator upper-cased: OR AND XOR = <> ... & + - MOD \ * / ^
    IsNull,      // args[0] IS [NOT] NULL
    Between,     // args[0] [NOT] BETWEEN args[1] AND args[2]
    InList,      // args[0] [NOT] IN (args[1..])
    InQuery,     // args[0] [NOT] IN (query)
    Like,        // args[0] [NOT] LIKE args[1]
    Exists,      // EXISTS (query)
    Subquery,    // (query) as a value
    Parameter,   // ?
};

enum class LiteralKind { None, Number, Text, DateTime, Boolean, Null };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    LiteralKind literal = LiteralKind::None;
    QString text;
    QString qualifier;
    QList<ExprPtr> args;
    QueryPtr query;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    int position = 0;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;                     // empty when none was written
};

struct Source;
using SourcePtr = std::shared_ptr<Source>;

// One item of a FROM list: a table, a derived table or a join of two sources.
struct Source {
    enum class Kind { Table, Derived, Join } kind = Kind::Table;
    QString table;                     // Table
    QString alias;                     // Table, Derived
    QueryPtr query;                    // Derived
    QString joinType;                  // Join: INNER, LEFT, RIGHT
    SourcePtr left;
    SourcePtr right;
    ExprPtr on;

    // The name the statement uses for a Table or Derived source.
    QString visibleName() const { return alias.isEmpty() ? table : alias; }
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;          // unique rows of the tables, not of the selected values
    std::optional<QString> top;        // the number after TOP
    bool topPercent = false;
    QList<SelectItem> items;
    QList<SourcePtr> from;
    ExprPtr where;
    QList<ExprPtr> groupBy;
    ExprPtr having;
};

struct Query {
    QList<Select> parts;               // joined by UNION
    QList<bool> unionAll;              // unionAll[i] joins parts[i] and parts[i + 1]
    QList<OrderItem> orderBy;
};

struct Insert {
    QString table;
    QStringList columns;
    QList<ExprPtr> values;             // VALUES (...)
    QueryPtr query;                    // or INSERT ... SELECT
};

struct Assignment {
    QString column;
    ExprPtr value;
};

struct Update {
    QString table;
    QString alias;
    QList<Assignment> assignments;
    ExprPtr where;
};

struct Delete {
    QString table;
    QString alias;
    ExprPtr where;
};

struct Transform {
    ExprPtr aggregate;
    QueryPtr select;                   // one part, grouped
    ExprPtr pivot;
    QList<ExprPtr> pivotValues;        // PIVOT ... IN (...)
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Transform } kind = Kind::Select;
    QueryPtr query;
    std::shared_ptr<Insert> insert;
    std::shared_ptr<Update> update;
    std::shared_ptr<Delete> del;
    std::shared_ptr<Transform> transform;
};

} // namespace jet::ast
