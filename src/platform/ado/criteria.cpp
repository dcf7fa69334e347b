/*
 * Turns the text of a condition into a list of clauses and a small tree, then tests rows against
 * that tree. Criteria::parse runs a recursive-descent parser in which OR binds loosest, then AND,
 * then a parenthesis or a single clause. The parser's methods share the position at_ and leave it
 * just past what they have read; text that fits no rule raises an error. Later, matches walks the
 * tree from its root and passes the column's value to test, which decides through compareValues or
 * matchesLike.
 */
#include "platform/ado/criteria.h"

#include "platform/ado/errors.h"
#include "platform/ado/rowstore.h"
#include "platform/ado/values.h"
#include "platform/vb/error.h"

#include <QDate>

namespace ado::detail {

using vb::Variant;

namespace {

// Can be noreturn because raiseInvalidArgument throws on its one path; callers that must yield a
// value end with this call instead of a return.
[[noreturn]] void malformed()
{
    raiseInvalidArgument();
}

// "#m/d/yyyy#" as the old dialect wrote dates, or ISO "#yyyy-mm-dd#", both
// with an optional time.
Variant parseDateLiteral(const QString& text)
{
    vb::Date date;
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (parseIsoDate(utf8.constData(), int(utf8.size()), &date))
        return Variant(date);
    // The month comes first, so "3/4/2020" is 4 March. fromString has to match the whole text, so
    // a date with a time is not cut down to its date by the last format.
    static const char* const formats[] = {"M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy"};
    for (const char* format : formats) {
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (dt.isValid())
            return Variant(vb::Date::fromQDateTime(dt));
    }
    malformed();
}

} // namespace

class CriteriaParser {
public:
    CriteriaParser(const QString& text, const Layout& layout, Criteria& out)
        : text_(text), layout_(layout), out_(out) {}

    void run()
    {
        out_.root_ = expression();
        skipBlanks();
        // Text left over is an error: "A = 1 B = 2" stops after the first clause, since neither
        // AND nor OR follows it.
        if (at_ < text_.size())
            malformed();
    }

private:
    // Joins from left to right and returns the index of the top node. "A=1 OR B=2 AND C=3" stores
    // the leaves as nodes 0, 1 and 2, then And(1, 2) as node 3 and Or(0, 3) as node 4, which
    // becomes the root.
    int expression()
    {
        int left = term();
        while (keyword("OR"))
            left = join(Criteria::Node::Or, left, term());
        return left;
    }

    int term()
    {
        int left = factor();
        while (keyword("AND"))
            left = join(Criteria::Node::And, left, factor());
        return left;
    }

    int factor()
    {
        skipBlanks();
        if (peek() == '(') {
            ++at_;
            // A parenthesis gets no node of its own: the index of the inner expression stands for
            // it, which is enough to override the precedence.
            const int inner = expression();
            skipBlanks();
            if (peek() != ')')
                malformed();
            ++at_;
            return inner;
        }
        Criteria::Node leaf;
        // The index is taken before the push; clause() adds nothing to clauses_ itself, so it
        // names the entry pushed next.
        leaf.clause = int(out_.clauses_.size());
        out_.clauses_.push_back(clause());
        out_.nodes_.push_back(leaf);
        return int(out_.nodes_.size()) - 1;
    }

    // Nodes refer to each other by index because the vector may move its elements as it grows.
    // Both children are stored before their parent.
    int join(Criteria::Node::Kind kind, int left, int right)
    {
        Criteria::Node node;
        node.kind = kind;
        node.left = left;
        node.right = right;
        out_.nodes_.push_back(node);
        return int(out_.nodes_.size()) - 1;
    }

    Criteria::Clause clause()
    {
        Criteria::Clause c;
        const QString name = fieldName();
        // The name is resolved to a position once, here, so the criteria suit rows of the layout
        // they were parsed with.
        c.column = layout_.indexOf(name);
        if (c.column < 0)
            raiseItemNotFound();
        c.op = comparison();
        c.literal = literal();
        // LIKE needs a text literal, so a number, a date or Null is refused. The pattern is
        // upper-cased once here, and test upper-cases the value to match.
        if (c.op == Criteria::Op::Like) {
            if (!c.literal.isString())
                malformed();
            c.pattern = c.literal.stringValue().toUpper();
        }
        return c;
    }

    QString fieldName()
    {
        skipBlanks();
        // Brackets admit names with blanks or signs, as in [A B]; what lies between them is taken
        // as it stands, up to the first closing bracket.
        if (peek() == '[') {
            const int close = text_.indexOf(']', at_);
            if (close < 0)
                malformed();
            const QString name = text_.mid(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return name;
        }
        const int start = at_;
        while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == '_' || text_[at_] == '.'))
            ++at_;
        if (at_ == start)
            malformed();
        return text_.mid(start, at_ - start);
    }

    Criteria::Op comparison()
    {
        skipBlanks();
        if (keyword("LIKE"))
            return Criteria::Op::Like;
        // The two-character operators must come before "<" and ">": otherwise "<=5" would be read
        // as "<" and leave "=5", which is no literal.
        static const struct { const char* text; Criteria::Op op; } ops[] = {
            {"<>", Criteria::Op::NotEqual}, {"<=", Criteria::Op::LessEqual},
            {">=", Criteria::Op::GreaterEqual}, {"=", Criteria::Op::Equal},
            {"<", Criteria::Op::Less}, {">", Criteria::Op::Greater},
        };
        for (const auto& candidate : ops) {
            const QLatin1String symbol(candidate.text);
            if (QStringView(text_).mid(at_).startsWith(symbol)) {
                at_ += int(symbol.size());
                return candidate.op;
            }
        }
        malformed();
    }

    Variant literal()
    {
        skipBlanks();
        const QChar first = peek();
        if (first == '\'' || first == '"')
            return Variant(quoted(first));
        if (first == '#') {
            const int close = text_.indexOf('#', at_ + 1);
            if (close < 0)
                malformed();
            const QString inside = text_.mid(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return parseDateLiteral(inside);
        }
        if (keyword("NULL"))
            return Variant::null();
        return number();
    }

    QString quoted(QChar quote)
    {
        QString value;
        ++at_;
        while (at_ < text_.size()) {
            const QChar c = text_[at_++];
            if (c != quote) {
                value += c;
                continue;
            }
            // at_ is already past the quote, so peek shows whether another one follows. 'O''K'
            // gives O'K, while a quote of the other kind is ordinary text.
            if (peek() != quote)
                return value;
            value += quote;          // a doubled quote stands for itself
            ++at_;
        }
        malformed();
    }

    Variant number()
    {
        const int start = at_;
        if (peek() == '-' || peek() == '+')
            ++at_;
        while (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == '.' || text_[at_] == 'E'
                                      || text_[at_] == 'e'))
            ++at_;
        bool ok = false;
        const QString digits = text_.mid(start, at_ - start);
        const double value = digits.toDouble(&ok);
        if (!ok)
            malformed();
        // A whole number too long for an integer is compared as a double.
        if (!digits.contains('.') && !digits.contains('E', Qt::CaseInsensitive)) {
            bool fits = false;
            const long long whole = digits.toLongLong(&fits);
            if (fits)
                return Variant(whole);
        }
        return Variant(value);
    }

    // Consumes the word only when it stands whole: "ORDER" is not taken for OR. On failure only
    // the blanks before it have been skipped, so another rule can be tried from there.
    bool keyword(const char* word)
    {
        skipBlanks();
        const QLatin1String w(word);
        const int end = at_ + int(w.size());
        if (end > text_.size() || QStringView(text_).mid(at_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == '_'))
            return false;
        at_ = end;
        return true;
    }

    // Gives a null character at the end of the text, which equals none of the characters callers
    // look for, so they need no bounds check.
    QChar peek() const { return at_ < text_.size() ? text_[at_] : QChar(); }
    void skipBlanks()
    {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    const QString& text_;
    const Layout& layout_;
    Criteria& out_;
    int at_ = 0;
};

Criteria Criteria::parse(const QString& text, const Layout& layout)
{
    Criteria criteria;
    CriteriaParser(text, layout, criteria).run();
    return criteria;
}

// Needs criteria that came from parse: a default-constructed object has no nodes and a root of -1.
bool Criteria::matches(const RowRef& row) const
{
    return evaluate(root_, row);
}

bool Criteria::evaluate(int index, const RowRef& row) const
{
    const Node& node = nodes_[index];
    switch (node.kind) {
    case Node::And: return evaluate(node.left, row) && evaluate(node.right, row);
    case Node::Or: return evaluate(node.left, row) || evaluate(node.right, row);
    default: return test(clauses_[node.clause], row[clauses_[node.clause].column]);
    }
}

bool Criteria::test(const Clause& clause, const Variant& value) const
{
    const bool blank = value.isNull() || value.isEmpty();
    // With a Null literal, = selects blank values and <> the others; the ordering operators select
    // nothing.
    if (clause.literal.isNull())
        return clause.op == Op::Equal ? blank : (clause.op == Op::NotEqual && !blank);
    // A blank value fails every remaining comparison, <> included: "A <> 5" does not select rows
    // where A is Null.
    if (blank)
        return false;
    if (clause.op == Op::Like)
        return matchesLike(value.toString().toUpper(), clause.pattern);
    const int order = compareValues(value, clause.literal);
    switch (clause.op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::Greater: return order > 0;
    case Op::LessEqual: return order <= 0;
    default: return order >= 0;
    }
}

bool matchesLike(const QString& text, const QString& pattern)
{
    // Iterative wildcard match with back-tracking to the last star.
    int t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == '_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, and trailing stars may stand for nothing: "AB" fits "AB*".
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%'))
        ++p;
    return p == pattern.size();
}

} // namespace ado::detail
