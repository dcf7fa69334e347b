/*
 * Turns the token list of one statement into a syntax tree by recursive descent. The first word
 * chooses the statement's method, which reads its clauses in their written order, and the end of
 * the text is checked afterwards. The methods share one position in the list: each starts at the
 * current token and leaves the position just after what it has read. Expressions go through a
 * ladder of methods, one per operator precedence, each calling the next tighter one for its
 * operands. The first token that does not fit raises a syntax error, and no table or field is
 * looked up here.
 */
#include "platform/jet/parser.h"

#include "platform/jet/syntaxerror.h"

#include <QHash>
#include <array>

namespace jet {

using namespace ast;

namespace {

// Words that end a name or an expression, so they are never read as an
// implicit alias or a column.
bool isReserved(const Token& t)
{
    using namespace Qt::Literals::StringLiterals;
    // A clause word missing here would be taken as an alias, as in FROM T WHERE. PERCENT, TRUE,
    // FALSE, YES and NO are left out on purpose of the grammar, so a field can be called T.Yes.
    // The array size must follow the number of words.
    static constexpr std::array<QLatin1StringView, 41> words = {
        "SELECT"_L1, "FROM"_L1, "WHERE"_L1, "GROUP"_L1, "BY"_L1, "HAVING"_L1, "ORDER"_L1, "UNION"_L1, "ALL"_L1,
        "AS"_L1, "ON"_L1, "INNER"_L1, "LEFT"_L1, "RIGHT"_L1, "OUTER"_L1, "JOIN"_L1, "AND"_L1, "OR"_L1, "NOT"_L1,
        "XOR"_L1, "IS"_L1, "NULL"_L1, "IN"_L1, "BETWEEN"_L1, "LIKE"_L1, "EXISTS"_L1, "DISTINCT"_L1,
        "DISTINCTROW"_L1, "TOP"_L1, "SET"_L1, "VALUES"_L1, "INTO"_L1, "PIVOT"_L1, "TRANSFORM"_L1, "DESC"_L1,
        "ASC"_L1, "MOD"_L1, "INSERT"_L1, "UPDATE"_L1, "DELETE"_L1, "EQV"_L1};
    // A token of kind Name is not reserved even when it spells one of these words.
    if (t.kind != Token::Kind::Word)
        return false;
    for (const QLatin1StringView w : words)
        if (t.isWord(w))
            return true;
    return false;
}

// Serves a single statement. The position only moves forward: choices are made by looking at most
// two tokens ahead, so nothing has to be undone.
class Parser {
public:
    explicit Parser(const QList<Token>& tokens) : t_(tokens)
    {
        // Parameters are numbered in the order they are written, whatever
        // order the translation puts them in.
        for (const Token& token : tokens)
            if (token.kind == Token::Kind::Question)
                parameterNumbers_.insert(token.position, int(parameterNumbers_.size()) + 1);
    }

    // The first word is only looked at, not consumed, because the chosen method expects it again.
    Statement statement()
    {
        Statement s;
        if (peek().isWord("SELECT")) {
            s.kind = Statement::Kind::Select;
            s.query = query();
        } else if (peek().isWord("TRANSFORM")) {
            s.kind = Statement::Kind::Transform;
            s.transform = transform();
        } else if (peek().isWord("INSERT")) {
            s.kind = Statement::Kind::Insert;
            s.insert = insert();
        } else if (peek().isWord("UPDATE")) {
            s.kind = Statement::Kind::Update;
            s.update = update();
        } else if (peek().isWord("DELETE")) {
            s.kind = Statement::Kind::Delete;
            s.del = remove();
        } else {
            fail(QStringLiteral("istruzione non riconosciuta"));
        }
        // Without this check, text left over after a complete statement would be silently ignored.
        finish();
        return s;
    }

private:
    // ---- token helpers

    const Token& peek(int ahead = 0) const
    {
        // Looking past the end gives the last token again. The list must therefore hold at least
        // one token, and finish needs that last one to be of kind End.
        const int i = std::min(pos_ + ahead, int(t_.size()) - 1);
        return t_[i];
    }
    // Stays on the last token once it gets there. The reference points into the token list, so it
    // remains good after the position moves on.
    const Token& next() { const Token& t = peek(); if (pos_ < t_.size() - 1) ++pos_; return t; }
    // The accept methods consume the token only when it matches and report whether it did; the
    // expect methods raise an error instead.
    bool acceptWord(const char* w) { if (peek().isWord(w)) { next(); return true; } return false; }
    bool acceptKind(Token::Kind k) { if (peek().kind == k) { next(); return true; } return false; }
    bool acceptOperator(const char* op) { if (peek().isOperator(op)) { next(); return true; } return false; }

    // The error carries the position of the current token, which is the first one not yet
    // consumed.
    [[noreturn]] void fail(const QString& what) const { raiseSyntaxError(what, peek().position); }

    void expectWord(const char* w)
    {
        if (!acceptWord(w))
            fail(QStringLiteral("atteso %1").arg(QLatin1String(w)));
    }
    void expectKind(Token::Kind k, const char* what)
    {
        if (!acceptKind(k))
            fail(QStringLiteral("atteso %1").arg(QLatin1String(what)));
    }

    // One statement only: a ";" may end it, but nothing may follow.
    void finish()
    {
        // "SELECT 1;" passes, "SELECT 1; SELECT 2" gets this message, and "SELECT 1 2" gets the
        // next one.
        if (acceptKind(Token::Kind::Semicolon) && peek().kind != Token::Kind::End)
            fail(QStringLiteral("è ammessa una sola istruzione"));
        if (peek().kind != Token::Kind::End)
            fail(QStringLiteral("testo inatteso dopo la fine dell'istruzione"));
    }

    // Decides wherever a name is optional, so it must say no to a word that begins the next
    // clause.
    bool atName() const
    {
        return peek().kind == Token::Kind::Name || (peek().kind == Token::Kind::Word && !isReserved(peek()));
    }

    // what is the wording for the error message, not the name looked for.
    QString name(const char* what)
    {
        if (!atName())
            fail(QStringLiteral("atteso %1").arg(QLatin1String(what)));
        return next().value;
    }

    // ---- statements

    QueryPtr query()
    {
        auto q = std::make_shared<Query>();
        q->parts.append(selectCore());
        // unionAll has one entry less than parts, and entry i tells how parts i and i + 1 are
        // joined: A UNION ALL B UNION C gives three parts and the entries true, false.
        while (acceptWord("UNION")) {
            q->unionAll.append(acceptWord("ALL"));
            q->parts.append(selectCore());
        }
        // Read after the last part and kept on the query, so it orders the whole union and not its
        // last SELECT.
        if (acceptWord("ORDER")) {
            expectWord("BY");
            do {
                OrderItem item{expr(), false};
                if (acceptWord("DESC"))
                    item.descending = true;
                else
                    acceptWord("ASC");
                // ASC is the default and leaves no trace in the tree.
                q->orderBy.append(item);
            } while (acceptKind(Token::Kind::Comma));
        }
        return q;
    }

    Select selectCore()
    {
        expectWord("SELECT");
        Select s;
        // The words before the first column are taken in whatever order they come; ALL is consumed
        // without effect.
        for (;;) {
            if (acceptWord("DISTINCT")) {
                s.distinct = true;
            } else if (acceptWord("DISTINCTROW")) {
                s.distinctRow = true;
            } else if (acceptWord("ALL")) {
            } else if (acceptWord("TOP")) {
                if (peek().kind != Token::Kind::Number)
                    fail(QStringLiteral("atteso un numero dopo TOP"));
                s.top = next().value;
                // PERCENT right after the number is read as the keyword, not as a field of that
                // name.
                s.topPercent = acceptWord("PERCENT");
            } else {
                break;
            }
        }
        do {
            s.items.append(selectItem());
        } while (acceptKind(Token::Kind::Comma));
        // FROM may be missing, as in SELECT 1. Sources separated by commas are kept as separate
        // entries, each with its own chain of joins.
        if (acceptWord("FROM")) {
            do {
                s.from.append(joinChain());
            } while (acceptKind(Token::Kind::Comma));
        }
        if (acceptWord("WHERE"))
            s.where = expr();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do {
                s.groupBy.append(expr());
            } while (acceptKind(Token::Kind::Comma));
        }
        if (acceptWord("HAVING"))
            s.having = expr();
        return s;
    }

    SelectItem selectItem()
    {
        const int position = peek().position;
        // A star has to be caught before expr, where "*" is a multiplication and cannot begin an
        // operand.
        if (acceptOperator("*"))
            return {starExpr(QString(), position), QString()};
        // T.* and T.Field differ only in the third token, hence the look two tokens ahead.
        if (atName() && peek(1).kind == Token::Kind::Dot && peek(2).isOperator("*")) {
            const QString qualifier = next().value;
            next();
            next();
            return {starExpr(qualifier, position), QString()};
        }
        // Unlike a table, a column takes an alias only after AS: in SELECT A B the B is left over
        // and the statement is refused.
        SelectItem item{expr(), QString()};
        if (acceptWord("AS"))
            item.alias = name("un nome dopo AS");
        return item;
    }

    ExprPtr starExpr(const QString& qualifier, int position)
    {
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Star;
        e->qualifier = qualifier;
        e->position = position;
        return e;
    }

    // Joins group to the left: A INNER JOIN B ON x LEFT JOIN C ON y becomes a LEFT join whose left
    // side is the join of A and B. The inner node is complete before the outer one is built around
    // it.
    SourcePtr joinChain()
    {
        SourcePtr left = sourcePrimary();
        for (;;) {
            QString type;
            if (acceptWord("INNER")) {
                type = QStringLiteral("INNER");
            } else if (acceptWord("LEFT")) {
                acceptWord("OUTER");
                type = QStringLiteral("LEFT");
            } else if (acceptWord("RIGHT")) {
                acceptWord("OUTER");
                type = QStringLiteral("RIGHT");
            } else if (peek().isWord("JOIN")) {
                // Only looked at, because the JOIN word is consumed below for all the types alike.
                type = QStringLiteral("INNER");
            } else {
                return left;
            }
            expectWord("JOIN");
            auto join = std::make_shared<Source>();
            join->kind = Source::Kind::Join;
            join->joinType = type;
            join->left = left;
            // The right side is one source, not a chain. To join B and C first, the text needs
            // parentheses: A LEFT JOIN (B INNER JOIN C ON x) ON y.
            join->right = sourcePrimary();
            expectWord("ON");
            join->on = expr();
            left = join;
        }
    }

    SourcePtr sourcePrimary()
    {
        const Nesting nesting(*this);
        if (acceptKind(Token::Kind::LParen)) {
            // A parenthesis opens either a subquery used as a table or a group of joins; the word
            // after it tells which.
            if (peek().isWord("SELECT")) {
                auto derived = std::make_shared<Source>();
                derived->kind = Source::Kind::Derived;
                derived->query = query();
                expectKind(Token::Kind::RParen, ")");
                derived->alias = optionalAlias();
                return derived;
            }
            // Grouping parentheses leave no node of their own: the shape of the join tree already
            // expresses them.
            SourcePtr inner = joinChain();
            expectKind(Token::Kind::RParen, ")");
            return inner;
        }
        auto table = std::make_shared<Source>();
        table->table = name("il nome di una tabella");
        table->alias = optionalAlias();
        return table;
    }

    // Returns an empty text when there is no alias. A name that follows without AS is taken too,
    // which works because the clause words are reserved: in UPDATE T SET the SET stays unread.
    QString optionalAlias()
    {
        if (acceptWord("AS"))
            return name("un nome dopo AS");
        return atName() ? next().value : QString();
    }

    std::shared_ptr<Transform> transform()
    {
        expectWord("TRANSFORM");
        auto t = std::make_shared<Transform>();
        t->aggregate = expr();
        // The inner query ends at PIVOT because that word is reserved and so is not taken as an
        // alias of the last table.
        t->select = query();
        if (t->select->parts.size() != 1)
            fail(QStringLiteral("UNION non ammessa in una query a campi incrociati"));
        expectWord("PIVOT");
        // With expr, PIVOT M IN (1, 2) would become a single yes/no test on M, and the list of
        // values would be lost.
        t->pivot = concat();   // not expr(): IN here lists the pivot values
        if (acceptWord("IN")) {
            expectKind(Token::Kind::LParen, "(");
            do {
                t->pivotValues.append(expr());
            } while (acceptKind(Token::Kind::Comma));
            expectKind(Token::Kind::RParen, ")");
        }
        return t;
    }

    std::shared_ptr<Insert> insert()
    {
        expectWord("INSERT");
        expectWord("INTO");
        auto ins = std::make_shared<Insert>();
        ins->table = name("il nome di una tabella");
        // A parenthesis here opens the column list unless SELECT follows; in that case it encloses
        // the query and is left for the branch below.
        if (peek().kind == Token::Kind::LParen && !peek(1).isWord("SELECT")) {
            next();
            do {
                ins->columns.append(columnName());
            } while (acceptKind(Token::Kind::Comma));
            expectKind(Token::Kind::RParen, ")");
        }
        if (acceptWord("VALUES")) {
            expectKind(Token::Kind::LParen, "(");
            do {
                ins->values.append(expr());
            } while (acceptKind(Token::Kind::Comma));
            expectKind(Token::Kind::RParen, ")");
            // The counts can be compared only when the columns are named; without a list, the
            // number of fields is not known from the text.
            if (!ins->columns.isEmpty() && ins->columns.size() != ins->values.size())
                fail(QStringLiteral("il numero dei valori non corrisponde ai campi"));
        } else if (acceptKind(Token::Kind::LParen)) {
            ins->query = query();
            expectKind(Token::Kind::RParen, ")");
        } else {
            // Whatever is neither VALUES nor a parenthesis must be a SELECT, and query raises the
            // error if it is not.
            ins->query = query();
        }
        return ins;
    }

    // A target column, possibly qualified by its table: the qualifier adds
    // nothing on a single-table statement.
    QString columnName()
    {
        QString column = name("il nome di un campo");
        if (acceptKind(Token::Kind::Dot))
            column = name("il nome di un campo");
        return column;
    }

    std::shared_ptr<Update> update()
    {
        expectWord("UPDATE");
        auto up = std::make_shared<Update>();
        up->table = name("il nome di una tabella");
        up->alias = optionalAlias();
        expectWord("SET");
        do {
            Assignment a;
            a.column = columnName();
            // The first "=" is the assignment and is consumed here; a later one belongs to the
            // value, so SET A = B = C stores in A the result of comparing B with C.
            if (!acceptOperator("="))
                fail(QStringLiteral("atteso ="));
            a.value = expr();
            up->assignments.append(a);
        } while (acceptKind(Token::Kind::Comma));
        if (acceptWord("WHERE"))
            up->where = expr();
        return up;
    }

    std::shared_ptr<Delete> remove()
    {
        expectWord("DELETE");
        // DELETE *, DELETE T.* and DELETE name the whole row: nothing to keep.
        if (!acceptOperator("*") && !peek().isWord("FROM")) {
            // The name before ".*" is read and dropped; the table is the one given after FROM.
            name("il nome di una tabella");
            expectKind(Token::Kind::Dot, ".");
            if (!acceptOperator("*"))
                fail(QStringLiteral("atteso *"));
        }
        expectWord("FROM");
        auto del = std::make_shared<Delete>();
        del->table = name("il nome di una tabella");
        del->alias = optionalAlias();
        if (acceptWord("WHERE"))
            del->where = expr();
        return del;
    }

    // ---- expressions, from the loosest operator to the tightest

    ExprPtr binary(const QString& op, ExprPtr l, ExprPtr r, int position)
    {
        // The position is that of the operator, not of the left operand.
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Binary;
        e->text = op;
        e->args = {std::move(l), std::move(r)};
        e->position = position;
        return e;
    }

    // Nesting beyond any real statement is refused before the stack is.
    static constexpr int MaxNesting = 200;

    // Counts the nested calls for as long as it is in scope, also when an error unwinds them. A
    // pair of parentheses costs three levels, one each in expr, notExpr and unary: 65 pairs around
    // a number reach 198 and pass, the 66th reaches 201 and is refused. A recursive method added
    // to the parser needs such a guard too, unless each of its cycles passes through a guarded
    // one.
    struct Nesting {
        explicit Nesting(Parser& p) : parser(p)
        {
            if (++parser.depth_ > MaxNesting)
                parser.fail(QStringLiteral("annidamento troppo profondo"));
        }
        ~Nesting() { --parser.depth_; }
        Parser& parser;
    };

    // Entry point for a complete expression. List items, clause conditions and the inside of
    // parentheses come here, so a nested expression starts again from the loosest operator.
    ExprPtr expr()
    {
        const Nesting nesting(*this);
        return orExpr();
    }

    // The loop, here and in the methods below, groups equal operators to the left: A OR B OR C
    // becomes (A OR B) OR C. Operands come from the next tighter level, so in A OR B AND C the AND
    // is built first.
    ExprPtr orExpr()
    {
        ExprPtr e = xorExpr();
        while (peek().isWord("OR")) {
            const int p = next().position;
            e = binary(QStringLiteral("OR"), e, xorExpr(), p);
        }
        return e;
    }

    ExprPtr xorExpr()
    {
        ExprPtr e = andExpr();
        while (peek().isWord("XOR")) {
            const int p = next().position;
            e = binary(QStringLiteral("XOR"), e, andExpr(), p);
        }
        return e;
    }

    ExprPtr andExpr()
    {
        ExprPtr e = notExpr();
        while (peek().isWord("AND")) {
            const int p = next().position;
            e = binary(QStringLiteral("AND"), e, notExpr(), p);
        }
        return e;
    }

    // NOT is looser than the comparisons: NOT A = B means NOT (A = B). It calls itself for NOT NOT
    // A, which is why it counts its nesting.
    ExprPtr notExpr()
    {
        const Nesting nesting(*this);
        if (peek().isWord("NOT")) {
            auto e = std::make_shared<Expr>();
            e->kind = ExprKind::Unary;
            e->text = QStringLiteral("NOT");
            e->position = next().position;
            e->args = {notExpr()};
            return e;
        }
        return comparison();
    }

    // Comparisons share one level and chain to the left: A = B = C compares the result of A = B
    // with C. Operands are read by concat, so A & B = C compares the joined text.
    ExprPtr comparison()
    {
        ExprPtr e = concat();
        for (;;) {
            const Token& t = peek();
            const int p = t.position;
            if (t.kind == Token::Kind::Operator
                && (t.value == u'=' || t.value == QLatin1String("<>") || t.value == u'<'
                    || t.value == u'>' || t.value == QLatin1String("<=") || t.value == QLatin1String(">="))) {
                const QString op = next().value;
                e = binary(op, e, concat(), p);
                continue;
            }
            if (acceptWord("IS")) {
                auto n = std::make_shared<Expr>();
                n->kind = ExprKind::IsNull;
                n->negated = acceptWord("NOT");
                expectWord("NULL");
                n->args = {e};
                n->position = p;
                e = n;
                continue;
            }
            // NOT is consumed only when BETWEEN, IN or LIKE follows; otherwise it stays unread and
            // the loop ends at the last return.
            const bool negated = peek().isWord("NOT")
                                 && (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"));
            if (negated)
                next();
            if (acceptWord("BETWEEN")) {
                auto n = std::make_shared<Expr>();
                n->kind = ExprKind::Between;
                n->negated = negated;
                n->position = p;
                // The bounds come from concat and not from expr, which would swallow the AND
                // between them. A BETWEEN 1 AND 5 AND B thus gives the arguments A, 1, 5, and the
                // second AND is left to andExpr.
                ExprPtr low = concat();
                expectWord("AND");
                n->args = {e, low, concat()};
                e = n;
            } else if (acceptWord("LIKE")) {
                auto n = std::make_shared<Expr>();
                n->kind = ExprKind::Like;
                n->negated = negated;
                n->position = p;
                n->args = {e, concat()};
                e = n;
            } else if (acceptWord("IN")) {
                e = inExpr(e, negated, p);
            } else {
                return e;
            }
        }
    }

    ExprPtr inExpr(ExprPtr subject, bool negated, int position)
    {
        auto n = std::make_shared<Expr>();
        n->negated = negated;
        n->position = position;
        // The tested value is argument 0 and the list follows it: X IN (1, 2) holds X, 1, 2. With
        // a subquery the tested value is the only argument.
        n->args = {subject};
        expectKind(Token::Kind::LParen, "(");
        if (peek().isWord("SELECT")) {
            n->kind = ExprKind::InQuery;
            n->query = query();
        } else {
            n->kind = ExprKind::InList;
            do {
                n->args.append(expr());
            } while (acceptKind(Token::Kind::Comma));
        }
        expectKind(Token::Kind::RParen, ")");
        return n;
    }

    // & is looser than + and -: 'n' & 1 + 2 joins 'n' with the sum 3.
    ExprPtr concat()
    {
        ExprPtr e = additive();
        while (peek().isOperator("&")) {
            const int p = next().position;
            e = binary(QStringLiteral("&"), e, additive(), p);
        }
        return e;
    }

    ExprPtr additive()
    {
        ExprPtr e = modulo();
        while (peek().isOperator("+") || peek().isOperator("-")) {
            // t refers to the token list and not to the current position, so it still names this
            // operator after the right operand has been read.
            const Token& t = next();
            e = binary(t.value, e, modulo(), t.position);
        }
        return e;
    }

    ExprPtr modulo()
    {
        ExprPtr e = integerDivision();
        while (peek().isWord("MOD")) {
            const int p = next().position;
            e = binary(QStringLiteral("MOD"), e, integerDivision(), p);
        }
        return e;
    }

    ExprPtr integerDivision()
    {
        ExprPtr e = multiplicative();
        while (peek().isOperator("\\")) {
            const int p = next().position;
            e = binary(QStringLiteral("\\"), e, multiplicative(), p);
        }
        return e;
    }

    // * and / have equal rank and go from left to right: 8 / 4 * 2 is 4.
    ExprPtr multiplicative()
    {
        ExprPtr e = unary();
        while (peek().isOperator("*") || peek().isOperator("/")) {
            const Token& t = next();
            e = binary(t.value, e, unary(), t.position);
        }
        return e;
    }

    // The sign is looser than ^: -2 ^ 2 is -(2 ^ 2) = -4.
    ExprPtr unary()
    {
        const Nesting nesting(*this);
        if (peek().isOperator("-")) {
            auto e = std::make_shared<Expr>();
            e->kind = ExprKind::Unary;
            e->text = QStringLiteral("-");
            e->position = next().position;
            e->args = {unary()};
            return e;
        }
        // A leading plus changes nothing and leaves no node.
        if (acceptOperator("+"))
            return unary();
        return power();
    }

    // Powers group to the left like the other operators: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
    ExprPtr power()
    {
        ExprPtr e = primary();
        while (peek().isOperator("^")) {
            const int p = next().position;
            e = binary(QStringLiteral("^"), e, primary(), p);
        }
        return e;
    }

    ExprPtr literal(LiteralKind kind, const QString& text, int position)
    {
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Literal;
        e->literal = kind;
        e->text = text;
        e->position = position;
        return e;
    }

    ExprPtr primary()
    {
        // The position is saved before the token is consumed, so a node points to where its text
        // begins.
        const Token& t = peek();
        const int p = t.position;
        switch (t.kind) {
        case Token::Kind::Number:
            return literal(LiteralKind::Number, next().value, p);
        case Token::Kind::Text:
            return literal(LiteralKind::Text, next().value, p);
        case Token::Kind::DateTime:
            return literal(LiteralKind::DateTime, next().value, p);
        case Token::Kind::Question: {
            next();
            auto e = std::make_shared<Expr>();
            e->kind = ExprKind::Parameter;
            e->position = p;
            // The number is looked up by the position of the "?", so it follows the written order
            // whatever the order in which the tree is built or walked.
            e->text = QString::number(parameterNumbers_.value(p));
            return e;
        }
        case Token::Kind::LParen:
            return parenthesised();
        case Token::Kind::Word:
        case Token::Kind::Name:
            return wordExpr();
        default:
            fail(QStringLiteral("espressione attesa"));
        }
    }

    // The parentheses themselves are not recorded: (1 + 2) * 3 is a "*" node whose left operand is
    // the "+" node. Only a subquery gets a node of its own.
    ExprPtr parenthesised()
    {
        next();
        ExprPtr e;
        if (peek().isWord("SELECT")) {
            e = std::make_shared<Expr>();
            e->kind = ExprKind::Subquery;
            e->position = peek().position;
            e->query = query();
        } else {
            e = expr();
        }
        expectKind(Token::Kind::RParen, ")");
        return e;
    }

    ExprPtr wordExpr()
    {
        const Token& t = peek();
        const int p = t.position;
        if (t.kind == Token::Kind::Word) {
            // These words are constants only as plain words; a token of kind Name with the same
            // spelling falls through to the column below. True is -1, as in a yes/no column.
            if (t.isWord("TRUE") || t.isWord("YES")) {
                next();
                return literal(LiteralKind::Boolean, QStringLiteral("-1"), p);
            }
            if (t.isWord("FALSE") || t.isWord("NO")) {
                next();
                return literal(LiteralKind::Boolean, QStringLiteral("0"), p);
            }
            // Has to come before the call to name, which refuses NULL as a reserved word.
            if (t.isWord("NULL")) {
                next();
                return literal(LiteralKind::Null, QStringLiteral("NULL"), p);
            }
            if (t.isWord("EXISTS")) {
                next();
                auto e = std::make_shared<Expr>();
                e->kind = ExprKind::Exists;
                e->position = p;
                expectKind(Token::Kind::LParen, "(");
                e->query = query();
                expectKind(Token::Kind::RParen, ")");
                return e;
            }
            // Left( and Right( in an expression are the string functions, not joins.
            const bool callable = !isReserved(t) || t.isWord("LEFT") || t.isWord("RIGHT");
            // The parenthesis makes the difference: Left(A, 2) is a call, while a word without one
            // is a column.
            if (peek(1).kind == Token::Kind::LParen && callable)
                return functionCall();
        }
        // A reserved word ends here with an error, as in SELECT FROM T, where FROM stands in the
        // place of a column.
        const QString first = name("un nome");
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Column;
        e->position = p;
        // One qualifier at most: in A.B.C the second dot stays unread and the statement is
        // refused.
        if (acceptKind(Token::Kind::Dot)) {
            e->qualifier = first;
            e->text = name("il nome di un campo");
        } else {
            e->text = first;
        }
        return e;
    }

    ExprPtr functionCall()
    {
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Function;
        e->position = peek().position;
        // Upper case, so that whoever reads the tree can compare function names without regard to
        // case. Whether the function exists is not checked.
        e->text = next().value.toUpper();
        next();   // (
        // A call without arguments, such as Now(), ends here, since the loop below demands at
        // least one.
        if (acceptKind(Token::Kind::RParen))
            return e;
        // COUNT(*) sets star and leaves the arguments empty, which keeps it apart from a call
        // without arguments.
        if (acceptOperator("*")) {
            e->star = true;
        } else {
            e->distinct = acceptWord("DISTINCT");
            do {
                e->args.append(expr());
            } while (acceptKind(Token::Kind::Comma));
        }
        expectKind(Token::Kind::RParen, ")");
        return e;
    }

    // A reference and not a copy: the list must outlive the parser.
    const QList<Token>& t_;
    QHash<int, int> parameterNumbers_;     // position of each ? -> its number
    int pos_ = 0;
    // Number of Nesting guards in scope; back to 0 when a statement has been read.
    int depth_ = 0;
};

} // namespace

// The parser lives only for this call, so the position and the parameter numbers start afresh for
// each statement.
Statement parseStatement(const QList<Token>& tokens)
{
    return Parser(tokens).statement();
}

} // namespace jet
