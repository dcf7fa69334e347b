#pragma once

#include "platform/vb/variant.h"

#include <QString>
#include <vector>

namespace ado::detail {

struct Layout;
class RowRef;

// A Find or Filter condition: "FIELD op literal" clauses (op one of = <> <
// > <= >= LIKE) joined by AND and OR, with parentheses. Literals are numbers,
// 'text' (or "text"), #dates# (month/day/year or ISO) and Null. Text is
// compared without regard to case; LIKE takes * or % and ? or _ as wildcards.
class Criteria {
public:
    // Raises 3265 for a name that is not a field, 3001 for a malformed text.
    static Criteria parse(const QString& text, const Layout& layout);

    bool matches(const RowRef& row) const;

private:
    enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };
    struct Clause {
        int column = -1;
        Op op = Op::Equal;
        vb::Variant literal;
        QString pattern;                    // LIKE: upper-cased pattern
    };
    struct Node {
        enum Kind { Leaf, And, Or } kind = Leaf;
        int clause = -1;
        int left = -1, right = -1;
    };

    bool evaluate(int node, const RowRef& row) const;
    bool test(const Clause& clause, const vb::Variant& value) const;

    friend class CriteriaParser;
    std::vector<Clause> clauses_;
    std::vector<Node> nodes_;
    int root_ = -1;
};

// Wildcard match without regard to case: * and % any run, ? and _ one character.
bool matchesLike(const QString& upperText, const QString& upperPattern);

} // namespace ado::detail
