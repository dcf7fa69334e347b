/*
 * Writes the syntax tree of one statement of the old dialect as SQLite text, along with what is
 * needed to read the result: hidden row keys or a pivot plan. For a SELECT the FROM list first
 * becomes a Scope; the select list is written next, because it fixes the column names and the
 * width, and the remaining clauses then go through expr with the same scope. Table information
 * from the schema decides how a * is expanded, where the text collation is added and which values
 * are converted on storing.
 */
#include "platform/jet/writer.h"

#include "platform/jet/syntaxerror.h"

#include <QSet>

#include <optional>

namespace jet {

using namespace ast;

namespace {

// ---- spelling

QString quoteName(QString name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the name early. The
    // parameter is a copy, which leaves the caller's string alone.
    name.replace(u'"', QLatin1String("\"\""));
    return u'"' + name + u'"';
}

// A text literal. SQLite reads a statement only up to a NUL character, so a
// text holding one is written as bytes and cast back to text.
QString quoteText(const QString& text)
{
    // The bytes are the UTF-8 form in hex: an a, a NUL and a b give CAST(X'610062' AS TEXT). Hex
    // digits need no escaping.
    if (text.contains(QChar(0)))
        return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(text.toUtf8().toHex()));
    QString quoted = text;
    quoted.replace(u'\'', QLatin1String("''"));
    return u'\'' + quoted + u'\'';
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString& collate()
{
    // The leading space lets callers append this straight to a finished term. The text is built
    // once, on first use.
    static const QString text = QStringLiteral(" COLLATE ") + QLatin1String(CollationName);
    return text;
}

// The old functions we register, all under the JET_ prefix: several share a
// name with an SQLite built-in of different meaning (DATE, ROUND, INSTR, TRIM,
// ABS, FORMAT) and ISNULL is an SQLite keyword.
const QSet<QString>& registeredFunctions()
{
    // Spelled in upper case, as registeredFunctionName folds a name before looking it up. A name
    // missing here is written without the prefix and so reaches whatever SQLite itself has under
    // that name.
    static const QSet<QString> names = {
        QStringLiteral("CSTR"), QStringLiteral("CLNG"), QStringLiteral("CINT"), QStringLiteral("CDBL"),
        QStringLiteral("CSNG"), QStringLiteral("CCUR"), QStringLiteral("CDATE"), QStringLiteral("CVDATE"),
        QStringLiteral("CBOOL"), QStringLiteral("VAL"), QStringLiteral("FORMAT"),
        QStringLiteral("DATEVALUE"), QStringLiteral("TIMEVALUE"), QStringLiteral("DATESERIAL"),
        QStringLiteral("DATEADD"), QStringLiteral("DATEDIFF"), QStringLiteral("DATEPART"),
        QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"), QStringLiteral("HOUR"),
        QStringLiteral("MINUTE"), QStringLiteral("SECOND"), QStringLiteral("WEEKDAY"),
        QStringLiteral("NOW"), QStringLiteral("DATE"), QStringLiteral("TIME"),
        QStringLiteral("UCASE"), QStringLiteral("LCASE"), QStringLiteral("MID"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("LEN"), QStringLiteral("TRIM"), QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"), QStringLiteral("INSTR"), QStringLiteral("SPACE"), QStringLiteral("STR"),
        QStringLiteral("ABS"), QStringLiteral("INT"), QStringLiteral("FIX"), QStringLiteral("ROUND"),
        QStringLiteral("SGN"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
    };
    return names;
}

bool isAggregate(const QString& name)
{
    // The match is exact, so the name must already be in upper case. FIRST and LAST stand here as
    // well as among the registered functions: they aggregate, and they are written with the
    // prefix.
    static const QSet<QString> names = {
        QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"), QStringLiteral("MAX"),
        QStringLiteral("AVG"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
    };
    return names.contains(name);
}

// Now, Date and Time may be written without parentheses.
bool isClockWord(const QString& name)
{
    return sameName(name, QStringLiteral("NOW")) || sameName(name, QStringLiteral("DATE"))
           || sameName(name, QStringLiteral("TIME"));
}

bool hasAggregate(const ExprPtr& e)
{
    // A missing expression has no aggregate. The search goes down through the arguments, so 1 +
    // SUM(X) is found through the operands of the plus.
    if (!e)
        return false;
    if (e->kind == ExprKind::Function && isAggregate(e->text))
        return true;
    for (const ExprPtr& a : e->args)
        if (hasAggregate(a))
            return true;
    return false;   // sub-queries aggregate on their own
}

bool isLiteral(const ExprPtr& e, std::initializer_list<LiteralKind> kinds)
{
    if (e->kind != ExprKind::Literal)
        return false;
    for (LiteralKind k : kinds)
        if (e->literal == k)
            return true;
    return false;
}

// ---- name scopes

struct ScopeSource {
    // References are matched against this without regard to case; with an alias it is the alias
    // that counts.
    QString name;                       // as the statement calls it
    // Null when the schema does not know the table, and for a derived table.
    const TableInfo* table = nullptr;   // a base table or view
    // When set, the columns come from derivedColumns and table stays null.
    bool derived = false;
    QStringList derivedColumns;
    // For a derived table this is false when its own select list holds a * that could not be
    // expanded.
    bool known = false;                 // its columns are known
    bool rowidHidden = false;           // inside a join written in brackets on the right

    QStringList columns() const
    {
        // The order matters: an expanded * lists the columns as they come from here. An unknown
        // table gives an empty list.
        if (derived)
            return derivedColumns;
        QStringList names;
        if (table)
            for (const ColumnInfo& c : table->columns)
                names.append(c.name);
        return names;
    }
    bool hasColumn(const QString& column) const
    {
        if (!known)
            return true;   // unknown: assume it may, so nothing is rewritten
        if (derived) {
            for (const QString& c : derivedColumns)
                if (sameName(c, column))
                    return true;
            return false;
        }
        // Here the source is known and not derived, so table is not null. The rowid is accepted
        // although no column list names it, since SQLite lets a statement ask for it.
        return table->column(column) != nullptr || sameName(column, QStringLiteral("rowid"));
    }
};

// The names one SELECT can see, linked to those of the query around it. The outer scope is held by
// plain pointer, so it must outlive this one; the writer meets that by keeping each scope on the
// stack while the inner query is written.
struct Scope {
    QList<ScopeSource> sources;
    const Scope* outer = nullptr;
    QList<QPair<QString, ExprPtr>> aliases;   // earlier select-list aliases, while writing the list

    const ScopeSource* find(const QString& name) const
    {
        // The walk goes from the inside out, so an inner source hides an outer one of the same
        // name. The pointer returned points into a sources list and holds as long as that list is
        // unchanged.
        for (const Scope* s = this; s; s = s->outer)
            for (const ScopeSource& src : s->sources)
                if (sameName(src.name, name))
                    return &src;
        return nullptr;
    }
    bool columnExists(const QString& column) const
    {
        // True also means "perhaps": one source with unknown columns, here or further out, is
        // enough. Callers replace a name by an alias or a clock function only on false.
        for (const Scope* s = this; s; s = s->outer)
            for (const ScopeSource& src : s->sources)
                if (src.hasColumn(column))
                    return true;
        return false;
    }
};

// One column of a select list as written, with the name the old engine gave it.
struct OutColumn {
    // Empty for the second and later columns covered by one *, whose text is carried by the first
    // of them.
    QString sql;
    QString name;
};

// A written SELECT with its result columns. The list has one entry for each result column as long
// as widthKnown holds, and code that works by column position must test that flag first.
struct SelectText {
    QString sql;
    QList<OutColumn> columns;   // empty names when a * could not be expanded
    bool widthKnown = true;
};

// Holds the schema and the options for writing one statement. The methods call each other
// recursively along the tree and hand the scope down as an argument, so no scope is kept in the
// object.
class Writer {
public:
    Writer(Schema& schema, const TranslateOptions& options) : schema_(schema), options_(options) {}

    jet::Statement write(const ast::Statement& s)
    {
        jet::Statement out;
        switch (s.kind) {
        case ast::Statement::Kind::Select:
            // The address of hiddenKeys doubles as the switch: with a null pointer no keys are
            // added. The true asks for the old engine's implied order, as these rows go to the
            // program.
            out.sql = query(*s.query, nullptr, true, options_.addHiddenKeys ? &out.hiddenKeys : nullptr);
            out.returnsRows = true;
            break;
        case ast::Statement::Kind::Transform:
            out = transform(*s.transform);
            break;
        case ast::Statement::Kind::Insert:
            out.sql = insert(*s.insert);
            break;
        case ast::Statement::Kind::Update:
            out.sql = update(*s.update);
            break;
        case ast::Statement::Kind::Delete:
            out.sql = remove(*s.del);
            break;
        }
        return out;
    }

private:
    // ---- scopes

    Scope scopeOf(const QList<SourcePtr>& from, const Scope* outer)
    {
        // The sources end up flat and in the order written, joins dissolved, so a * over several
        // tables expands from left to right.
        Scope scope;
        scope.outer = outer;
        for (const SourcePtr& s : from)
            addLeaves(s, outer, scope.sources);
        return scope;
    }

    // SQLite reads "A JOIN (B JOIN C ON ...) ON ..." as A joined with a
    // sub-select, which hides the rowids of B and C.
    void addLeaves(const SourcePtr& s, const Scope* outer, QList<ScopeSource>& out, bool bracketed = false)
    {
        // In A JOIN (B JOIN C) the right side is itself a join, so B and C are marked and A is
        // not. Once set, the mark is passed on to everything below.
        if (s->kind == Source::Kind::Join) {
            addLeaves(s->left, outer, out, bracketed);
            addLeaves(s->right, outer, out, bracketed || s->right->kind == Source::Kind::Join);
            return;
        }
        ScopeSource src;
        src.name = s->visibleName();
        src.rowidHidden = bracketed;
        if (s->kind == Source::Kind::Derived) {
            src.derived = true;
            // Only the names matter here; the SQL is thrown away, and source writes the sub-select
            // again in its place. The first part is enough, because a UNION takes its column names
            // from its first SELECT.
            const SelectText inner = selectPart(s->query->parts.first(), outer, nullptr);
            src.known = inner.widthKnown;
            for (const OutColumn& c : inner.columns)
                src.derivedColumns.append(c.name);
        } else {
            src.table = schema_.table(s->table);
            src.known = src.table != nullptr;
        }
        out.append(src);
    }

    // ---- queries

    QString query(const Query& q, const Scope* outer, bool jetOrder, QList<HiddenKey>* keys = nullptr)
    {
        // Several parts mean a UNION. The first part's text and scope are kept aside, since the
        // ordering of the whole is expressed through them.
        const bool compound = q.parts.size() > 1;
        // Hidden keys make sense only where a result row stands for one row of each table, so a
        // UNION, or a part refused by canAddKeys, gets none.
        QList<HiddenKey>* partKeys = compound || !canAddKeys(q.parts.first()) ? nullptr : keys;
        QString sql;
        SelectText first;
        Scope firstScope;
        for (int i = 0; i < q.parts.size(); ++i) {
            const Select& part = q.parts[i];
            Scope scope = scopeOf(part.from, outer);
            SelectText text = selectPart(part, outer, partKeys, &scope);
            if (i == 0) {
                first = text;
                firstScope = scope;
            } else {
                // Entry i - 1 is the operator between part i - 1 and part i, so the list is one
                // shorter than the parts.
                sql += q.unionAll[i - 1] ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
            }
            // SQLite takes a LIMIT only at the end of a compound, where it would cut the whole
            // result. TOP 5 in one part therefore becomes SELECT * FROM (SELECT ... LIMIT 5).
            if (compound && part.top)
                text.sql = QStringLiteral("SELECT * FROM (") + text.sql + limit(part) + u')';
            sql += text.sql;
        }
        // The order has to come before the LIMIT, both for SQLite's grammar and so that TOP picks
        // the first rows of the sorted result.
        sql += orderBy(q, first, firstScope, jetOrder);
        if (!compound && q.parts.first().top)
            sql += limit(q.parts.first());
        return sql;
    }

    QString limit(const Select& s)
    {
        // The callers test s.top first, as it is dereferenced below. A percentage has no
        // counterpart in LIMIT and is refused rather than read as a number of rows.
        if (s.topPercent)
            raiseSyntaxError(QStringLiteral("TOP ... PERCENT non gestito"), 0);
        return QStringLiteral(" LIMIT ") + *s.top;
    }

    QString orderBy(const Query& q, const SelectText& first, const Scope& scope, bool jetOrder)
    {
        // Writes the ORDER BY of the statement, or the implied one when none is written and
        // jetOrder asks for it. Sub-queries inside expressions and the SELECT of an INSERT pass
        // false.
        const bool compound = q.parts.size() > 1;
        QStringList terms;
        for (const OrderItem& item : q.orderBy) {
            // A bare number stays as it is, being a column position for SQLite. In a compound the
            // collation goes on every other term, because the declared type is looked at only for
            // a single SELECT.
            QString term = compound ? compoundOrderTerm(item.expr, first, scope) : expr(item.expr, scope);
            // A table's number or date column sorts by its own index.
            if (!isLiteral(item.expr, {LiteralKind::Number}) && (compound || !holdsNoText(*item.expr, scope)))
                term += collate();
            if (item.descending)
                term += QStringLiteral(" DESC");
            terms.append(term);
        }
        if (terms.isEmpty() && jetOrder)
            terms = jetImpliedOrder(q, first, scope);
        return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }

    // The old engine returned DISTINCT, GROUP BY and UNION results sorted;
    // the program fills lists "in the order returned", so the order is kept.
    QStringList jetImpliedOrder(const Query& q, const SelectText& first, const Scope& scope)
    {
        QStringList terms;
        const Select& part = q.parts.first();
        // One UNION without ALL among the operators is enough to sort the whole; a chain of UNION
        // ALL alone gets no order.
        bool sortedUnion = false;
        for (bool all : q.unionAll)
            sortedUnion = sortedUnion || !all;
        if (sortedUnion || (q.parts.size() == 1 && part.distinct)) {
            // Sorting by position needs the number of columns; with an unexpanded * of unknown
            // width the order is left out.
            if (!first.widthKnown)
                return {};
            // Every result column takes part, from left to right: three columns give 1, 2, 3, each
            // with the collation. Hidden keys cannot slip in, as neither DISTINCT nor a compound
            // gets them.
            for (int i = 1; i <= first.columns.size(); ++i)
                terms.append(QString::number(i) + collate());
        } else if (q.parts.size() == 1) {
            // Grouped results are sorted by the group expressions in the order written. Without
            // GROUP BY the list is empty and no order is added.
            for (const ExprPtr& g : part.groupBy)
                terms.append(expr(g, scope) + collate());
        }
        return terms;
    }

    // A compound query can only be ordered by its result columns.
    QString compoundOrderTerm(const ExprPtr& e, const SelectText& first, const Scope& scope)
    {
        if (e->kind != ExprKind::Column)
            return expr(e, scope);
        // nameEntries calls a column that occurs twice "F.ID", so F.ID is first sought as one
        // whole name. If there is none, the column kept its plain name and the qualifier is
        // dropped.
        if (!e->qualifier.isEmpty()) {
            const QString qualified = e->qualifier + u'.' + e->text;
            for (const OutColumn& c : first.columns)
                if (sameName(c.name, qualified))
                    return quoteName(c.name);
        }
        return quoteName(e->text);
    }

    bool canAddKeys(const Select& s) const
    {
        // After DISTINCT or grouping a result row may stand for many table rows, and a rowid added
        // to a DISTINCT list would make equal rows differ.
        if (s.distinct || s.distinctRow || !s.groupBy.isEmpty() || s.having)
            return false;
        for (const SelectItem& item : s.items)
            if (hasAggregate(item.expr))
                return false;
        return true;
    }

    // ---- one SELECT

    SelectText selectPart(const Select& s, const Scope* outer, QList<HiddenKey>* keys, Scope* prepared = nullptr)
    {
        // query passes the scope it has already built, which avoids writing the derived tables
        // once more to learn their names. It is copied, so the caller's scope does not change.
        Scope scope = prepared ? *prepared : scopeOf(s.from, outer);
        // The list comes before the keys: they are appended behind the visible columns, and their
        // positions are right only when the width is known.
        SelectText out = selectList(s, scope);
        if (keys && out.widthKnown)
            appendHiddenKeys(s, scope, out, *keys);

        QString sql = QStringLiteral("SELECT ");
        // DISTINCTROW drops rows that repeat the same rows of the tables: on
        // one table there are none; over a join, distinct values come closest.
        if (s.distinct || (s.distinctRow && scope.sources.size() > 1))
            sql += QStringLiteral("DISTINCT ");
        QStringList list;
        // Skips the empty entries that stand for further columns of a *, so the * appears once in
        // the text.
        for (const OutColumn& c : out.columns)
            if (!c.sql.isEmpty())
                list.append(c.sql);
        sql += list.join(QStringLiteral(", "));
        sql += fromClause(s.from, scope);
        if (s.where)
            sql += QStringLiteral(" WHERE ") + expr(s.where, scope);
        // The text of each group is written anew through groupTerm, with the same scope as the
        // select list.
        if (!s.groupBy.isEmpty()) {
            QStringList groups;
            for (const ExprPtr& g : s.groupBy)
                groups.append(groupTerm(g, scope));
            sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
        }
        if (s.having)
            sql += QStringLiteral(" HAVING ") + expr(s.having, scope);
        out.sql = sql;
        return out;
    }

    // Groups of text are formed without regard to case, as the old engine did.
    QString groupTerm(const ExprPtr& g, const Scope& scope)
    {
        // A column brings the collation it was declared with; any other expression has none and
        // needs it spelled out.
        const QString sql = expr(g, scope);
        return g->kind == ExprKind::Column ? sql : sql + collate();
    }

    // An item of the select list before its final name is known.
    struct Entry {
        // Without the AS part, which nameEntries adds when the final name is settled.
        QString sql;           // the expression, or the qualified column of an expanded *
        // May be empty when no known source of this SELECT has the column; the name then stays
        // plain even if it occurs twice.
        QString qualifier;     // for columns: the source that gives it
        QString column;        // for columns
        QString alias;         // written with AS
        bool isColumn = false;
        bool starText = false; // an unexpanded *: sql is the whole item
        // The columns the * stands for; empty when they are unknown.
        QStringList starNames;
    };

    // Writes all the items first and names them afterwards, since whether a column keeps its plain
    // name depends on the whole list.
    SelectText selectList(const Select& s, Scope& scope)
    {
        QList<Entry> entries;
        for (int i = 0; i < s.items.size(); ++i) {
            const SelectItem& item = s.items[i];
            if (item.expr->kind == ExprKind::Star) {
                starEntries(*item.expr, scope, entries);
            } else {
                // The alias joins the scope only after its item has been written, so an item sees
                // the aliases to its left and not its own.
                entries.append(itemEntry(item, i, scope));
                if (!item.alias.isEmpty())
                    scope.aliases.append({item.alias, item.expr});
            }
        }
        // WHERE, GROUP BY and the other clauses use the same scope afterwards and must not have
        // the aliases replaced there.
        scope.aliases.clear();
        return nameEntries(entries);
    }

    Entry itemEntry(const SelectItem& item, int index, const Scope& scope)
    {
        Entry e;
        e.sql = expr(item.expr, scope);
        e.alias = item.alias;
        // Only a plain column without AS may be renamed later as a duplicate. The number of an
        // unnamed expression is its place in the list, columns counted too: the third item becomes
        // Expr1002.
        if (item.expr->kind == ExprKind::Column && e.alias.isEmpty()) {
            e.isColumn = true;
            e.column = item.expr->text;
            e.qualifier = item.expr->qualifier;
            if (e.qualifier.isEmpty())
                e.qualifier = ownerOf(e.column, scope);
        } else if (e.alias.isEmpty()) {
            // The old engine named an unnamed expression Expr1000, Expr1001...
            e.alias = QStringLiteral("Expr%1").arg(1000 + index);
        }
        return e;
    }

    QString ownerOf(const QString& column, const Scope& scope) const
    {
        // The first known source with the column wins. Sources of unknown width are passed over,
        // because hasColumn says yes to any name for them; outer queries are not asked.
        for (const ScopeSource& src : scope.sources)
            if (src.known && src.hasColumn(column))
                return src.name;
        return {};
    }

    void starEntries(const Expr& star, const Scope& scope, QList<Entry>& entries)
    {
        // Without a qualifier the * covers all sources of this SELECT, with one only the sources
        // of that name.
        QList<const ScopeSource*> sources;
        bool known = true;
        for (const ScopeSource& src : scope.sources) {
            if (star.qualifier.isEmpty() || sameName(src.name, star.qualifier)) {
                sources.append(&src);
                known = known && src.known;
            }
        }
        // The * stays as it is when some columns are unknown, when nothing matches, or when there
        // is a single source, whose columns need no prefix to tell them apart.
        if (!known || sources.isEmpty() || scope.sources.size() == 1) {
            Entry e;
            e.starText = true;
            const ScopeSource* only = sources.size() == 1 ? sources.first() : nullptr;
            e.sql = star.qualifier.isEmpty() || !only ? QStringLiteral("*") : quoteName(only->name) + QStringLiteral(".*");
            // The names are still recorded where they are known, so the width can be counted
            // although the text remains a *.
            if (known && !sources.isEmpty())
                for (const ScopeSource* src : sources)
                    e.starNames += src->columns();
            entries.append(e);
            return;
        }
        // With several sources each column becomes an entry of its own, so that two tables with an
        // ID can give F.ID and A.ID.
        for (const ScopeSource* src : sources) {
            for (const QString& column : src->columns()) {
                Entry e;
                e.isColumn = true;
                e.qualifier = src->name;
                e.column = column;
                e.sql = quoteName(src->name) + u'.' + quoteName(column);
                entries.append(e);
            }
        }
    }

    // Jet named a column that occurs twice in the result "alias.COLUMN";
    // every other column keeps its plain name.
    static SelectText nameEntries(const QList<Entry>& entries)
    {
        // Counts each final name in upper case, as names differ by more than case. Aliases and the
        // columns of a kept * count too, so a plain ID next to an alias ID is also a duplicate.
        QHash<QString, int> counts;
        for (const Entry& e : entries) {
            if (e.starText) {
                for (const QString& n : e.starNames)
                    ++counts[n.toUpper()];
            } else {
                ++counts[(e.alias.isEmpty() ? e.column : e.alias).toUpper()];
            }
        }
        SelectText out;
        for (const Entry& e : entries) {
            if (e.starText) {
                // One nameless entry stands for an unknown number of columns, and the flag warns
                // whoever counts them.
                if (e.starNames.isEmpty()) {
                    out.columns.append(OutColumn{e.sql, QString()});
                    out.widthKnown = false;
                }
                // A * over ID, NAME and CITY gives three entries: the first holds the text, the
                // others only their names. The size of the list thus remains the width of the
                // result.
                for (int i = 0; i < e.starNames.size(); ++i)
                    out.columns.append(OutColumn{i == 0 ? e.sql : QString(), e.starNames[i]});
                continue;
            }
            // A written alias, or an Expr name, is kept even when it occurs twice.
            if (!e.alias.isEmpty()) {
                out.columns.append(OutColumn{e.sql + QStringLiteral(" AS ") + quoteName(e.alias), e.alias});
                continue;
            }
            // With FATTURE F and a table A both giving ID, the results are named "F.ID" and
            // "A.ID". Where no owner was found there is nothing to put in front.
            const bool duplicated = counts.value(e.column.toUpper()) > 1 && !e.qualifier.isEmpty();
            const QString name = duplicated ? e.qualifier + u'.' + e.column : e.column;
            out.columns.append(OutColumn{e.sql + QStringLiteral(" AS ") + quoteName(name), name});
        }
        return out;
    }

    void appendHiddenKeys(const Select& s, const Scope& scope, SelectText& out, QList<HiddenKey>& keys)
    {
        for (const ScopeSource& src : scope.sources) {
            // A key needs a base table whose rowid can be reached: a derived table or a view has
            // none of its own, and one in a bracketed join is hidden.
            if (src.derived || !src.table || src.table->isView || src.rowidHidden)
                continue;
            HiddenKey key;
            // The key carries both names: the stored table's, and the alias under which the
            // statement reads it.
            key.table = tableNameOf(s.from, src.name);
            key.alias = src.name;
            // Taken before the append, the size is the 0-based position of the new column. With
            // three visible columns and two tables the keys stand at 3 and 4, named jet_rowid_0
            // and jet_rowid_1.
            key.column = out.columns.size();
            const QString name = QStringLiteral("jet_rowid_%1").arg(keys.size());
            out.columns.append(OutColumn{quoteName(src.name) + QStringLiteral(".rowid AS ") + quoteName(name), name});
            keys.append(key);
        }
    }

    static QString tableNameOf(const QList<SourcePtr>& from, const QString& visible)
    {
        // Goes down into joins and returns the first table seen under that name; an empty result
        // from one branch lets the search go on with the next source.
        for (const SourcePtr& s : from) {
            if (s->kind == Source::Kind::Join) {
                const QString t = tableNameOf({s->left, s->right}, visible);
                if (!t.isEmpty())
                    return t;
            } else if (s->kind == Source::Kind::Table && sameName(s->visibleName(), visible)) {
                return s->table;
            }
        }
        return {};
    }

    // ---- FROM

    // " FROM" and the sources, or nothing for a select without tables.
    QString fromClause(const QList<SourcePtr>& from, const Scope& scope)
    {
        if (from.isEmpty())
            return {};
        QStringList sources;
        for (const SourcePtr& src : from)
            sources.append(source(src, scope));
        return QStringLiteral(" FROM ") + sources.join(QStringLiteral(", "));
    }

    QString source(const SourcePtr& s, const Scope& scope)
    {
        switch (s->kind) {
        case Source::Kind::Table: {
            QString sql = quoteName(s->table);
            if (!s->alias.isEmpty())
                sql += QStringLiteral(" AS ") + quoteName(s->alias);
            return sql;
        }
        case Source::Kind::Derived: {
            // A derived table gets the outer scope and not the current one, since it cannot see
            // its neighbours in the same FROM.
            QString sql = u'(' + query(*s->query, scope.outer, true) + u')';
            if (!s->alias.isEmpty())
                sql += QStringLiteral(" AS ") + quoteName(s->alias);
            return sql;
        }
        case Source::Kind::Join: {
            // A join on the right needs brackets to keep its own ON; one on the left needs none,
            // because joins are read from left to right.
            QString right = source(s->right, scope);
            if (s->right->kind == Source::Kind::Join)
                right = u'(' + right + u')';
            return source(s->left, scope) + u' ' + s->joinType + QStringLiteral(" JOIN ") + right
                   + QStringLiteral(" ON ") + expr(s->on, scope);
        }
        }
        return {};
    }

    // ---- expressions

    QString expr(const ExprPtr& e, const Scope& scope)
    {
        // Each operator form comes back in brackets of its own, so the grouping of the tree holds
        // whatever precedence SQLite gives the operators. A new kind of expression should keep to
        // this.
        switch (e->kind) {
        case ExprKind::Literal:
            // A date literal is written as quoted ISO text, the form in which dates are stored;
            // text order is then date order. Other literals go out as they stand.
            return e->literal == LiteralKind::Text || e->literal == LiteralKind::DateTime ? quoteText(e->text) : e->text;
        case ExprKind::Column:
            return column(*e, scope);
        case ExprKind::Star:
            raiseSyntaxError(QStringLiteral("* non ammesso in un'espressione"), e->position);
        case ExprKind::Function:
            return function(*e, scope);
        case ExprKind::Unary:
            // Anything but NOT is taken as a minus sign here.
            return e->text == QLatin1String("NOT") ? QStringLiteral("(NOT ") + expr(e->args[0], scope) + u')'
                                                   : QStringLiteral("(- ") + expr(e->args[0], scope) + u')';
        case ExprKind::Binary:
            return binary(*e, scope);
        case ExprKind::IsNull:
            return u'(' + expr(e->args[0], scope) + (e->negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        case ExprKind::Between:
            // The collation is put on the tested value because SQLite takes BETWEEN as two
            // comparisons with it on the left, so both limits are covered. IN below likewise
            // follows its left side.
            return u'(' + textSubject(e->args[0], scope) + not_(*e) + QStringLiteral("BETWEEN ")
                   + expr(e->args[1], scope) + QStringLiteral(" AND ") + expr(e->args[2], scope) + u')';
        case ExprKind::InList: {
            QStringList items;
            for (int i = 1; i < e->args.size(); ++i)
                items.append(expr(e->args[i], scope));
            return u'(' + textSubject(e->args[0], scope) + not_(*e) + QStringLiteral("IN (")
                   + items.join(QStringLiteral(", ")) + QStringLiteral("))");
        }
        // Passing this scope as the outer one lets the sub-query refer to the tables around it.
        // The implied order is switched off, as membership does not depend on it.
        case ExprKind::InQuery:
            return u'(' + expr(e->args[0], scope) + not_(*e) + QStringLiteral("IN (")
                   + query(*e->query, &scope, false) + QStringLiteral("))");
        case ExprKind::Like:
            return u'(' + expr(e->args[0], scope) + not_(*e) + QStringLiteral("LIKE ") + expr(e->args[1], scope) + u')';
        case ExprKind::Exists:
            return QStringLiteral("(EXISTS (") + query(*e->query, &scope, false) + QStringLiteral("))");
        case ExprKind::Subquery:
            return u'(' + query(*e->query, &scope, false) + u')';
        case ExprKind::Parameter:
            // SQLite ties ?NNN to a fixed number. Where a number follows the mark, an expression
            // written out twice still reads the same parameter.
            return u'?' + e->text;
        }
        return {};
    }

    // Brings the spaces on both sides, so the operator can follow directly.
    static QString not_(const Expr& e) { return e.negated ? QStringLiteral(" NOT ") : QStringLiteral(" "); }

    // A text compared by something other than a column carries no collation
    // of its own; the old engine compared it without regard to case.
    QString textSubject(const ExprPtr& e, const Scope& scope)
    {
        const QString sql = expr(e, scope);
        return e->kind == ExprKind::Column ? sql : sql + collate();
    }

    QString column(const Expr& e, const Scope& scope)
    {
        // A qualifier that is found is written in the source's own spelling, which may come from
        // an outer query.
        if (!e.qualifier.isEmpty()) {
            if (const ScopeSource* src = scope.find(e.qualifier))
                return quoteName(src->name) + u'.' + quoteName(e.text);
            // Jet let a name keep the qualifier it had inside a derived table
            // (ORDER BY F.ANA_ID outside "(SELECT ... FROM FATTURE F)").
            return quoteName(e.text);
        }
        // A real column wins over an alias. With SELECT A*2 AS B, B+1 AS C and no column B, the B
        // of the second item is replaced by the whole expression in brackets.
        if (!scope.aliases.isEmpty() && !scope.columnExists(e.text)) {
            // An alias of the select list used again later in the same list.
            for (int i = 0; i < scope.aliases.size(); ++i) {
                if (sameName(scope.aliases[i].first, e.text)) {
                    // The replaced expression sees only the aliases before its own. The list gets
                    // shorter at each step, so the replacement ends even for an alias whose
                    // expression uses its own name.
                    Scope earlier = scope;
                    earlier.aliases = scope.aliases.mid(0, i);
                    return u'(' + expr(scope.aliases[i].second, earlier) + u')';
                }
            }
        }
        // A column called DATE, or a source whose columns are unknown, keeps the word as a name.
        // Otherwise NOW becomes JET_NOW().
        if (isClockWord(e.text) && !scope.columnExists(e.text))
            return registeredFunctionName(e.text.toUpper()) + QStringLiteral("()");
        return quoteName(e.text);
    }

    QString arguments(const Expr& e, const Scope& scope)
    {
        QStringList args;
        for (const ExprPtr& a : e.args)
            args.append(expr(a, scope));
        return args.join(QStringLiteral(", "));
    }

    QString function(const Expr& e, const Scope& scope)
    {
        // The comparisons below are exact and expect the name in upper case.
        const QString& name = e.text;
        if (name == QLatin1String("IIF")) {
            if (e.args.size() != 3)
                raiseSyntaxError(QStringLiteral("IIF richiede tre argomenti"), e.position);
            // Lazy, as the old engine's IIf in a query: only the chosen branch is evaluated.
            return QStringLiteral("(CASE WHEN ") + expr(e.args[0], scope) + QStringLiteral(" THEN ")
                   + expr(e.args[1], scope) + QStringLiteral(" ELSE ") + expr(e.args[2], scope) + QStringLiteral(" END)");
        }
        if (name == QLatin1String("ISNULL")) {
            if (e.args.size() != 1)
                raiseSyntaxError(QStringLiteral("ISNULL richiede un argomento"), e.position);
            return u'(' + expr(e.args[0], scope) + QStringLiteral(" IS NULL)");
        }
        if (name == QLatin1String("NZ")) {
            if (e.args.isEmpty() || e.args.size() > 2)
                raiseSyntaxError(QStringLiteral("NZ richiede uno o due argomenti"), e.position);
            // With one argument, NZ(X) becomes COALESCE(X, ''), so Null turns into an empty text.
            const QString fallback = e.args.size() == 2 ? expr(e.args[1], scope) : QStringLiteral("''");
            return QStringLiteral("COALESCE(") + expr(e.args[0], scope) + QStringLiteral(", ") + fallback + u')';
        }
        // Registered names are tried first, so ROUND becomes JET_ROUND and not SQLite's own
        // function of that name.
        QString sqlName = registeredFunctionName(name);
        if (sqlName.isEmpty())
            sqlName = name;   // SUM, COUNT, MIN, MAX, AVG, or unknown: SQLite reports it
        // This is the COUNT(*) form, which has no argument list to write.
        if (e.star)
            return sqlName + QStringLiteral("(*)");
        return sqlName + u'(' + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + arguments(e, scope) + u')';
    }

    QString binary(const Expr& e, const Scope& scope)
    {
        const QString& op = e.text;
        // Both sides are checked, but only a column standing directly as operand: D + 1 is refused
        // for a date column D, while YEAR(D) + 1 passes because its operand is a function.
        if (isArithmetic(op))
            for (const ExprPtr& operand : e.args)
                if (isDateColumn(*operand, scope))
                    raiseSyntaxError(QStringLiteral("operazione aritmetica sulla colonna data %1: usare DATEADD o DATEDIFF")
                                         .arg(operand->text),
                                     e.position);
        const QString l = expr(e.args[0], scope);
        const QString r = expr(e.args[1], scope);
        // These operators have no SQLite counterpart of the same meaning and become calls; & is a
        // bit operation there, not a joining of texts.
        if (op == QLatin1String("&"))
            return QStringLiteral("JET_CONCAT(") + l + QStringLiteral(", ") + r + u')';
        if (op == QLatin1String("\\"))
            return QStringLiteral("JET_IDIV(") + l + QStringLiteral(", ") + r + u')';
        if (op == QLatin1String("MOD"))
            return QStringLiteral("JET_MOD(") + l + QStringLiteral(", ") + r + u')';
        if (op == QLatin1String("^"))
            return QStringLiteral("JET_POW(") + l + QStringLiteral(", ") + r + u')';
        // 7/2 gives (CAST(7 AS REAL) / 2), which is 3.5; between two integers SQLite would cut it
        // to 3.
        if (op == QLatin1String("/"))   // always a division of reals: IVA/100 is 0.22
            return QStringLiteral("(CAST(") + l + QStringLiteral(" AS REAL) / ") + r + u')';
        // Each side is first reduced to true or false, so -1 and 1 count as equal and give false.
        // A Null on either side keeps the result Null.
        if (op == QLatin1String("XOR"))
            return QStringLiteral("((") + l + QStringLiteral(" <> 0) <> (") + r + QStringLiteral(" <> 0))");
        // The collation is written behind the right operand; in SQLite an explicit one on either
        // side governs the whole comparison.
        if (isComparison(op))
            return u'(' + l + u' ' + op + u' ' + r + (needsTextCollation(e, scope) ? collate() : QString()) + u')';
        return u'(' + l + u' ' + op + u' ' + r + u')';   // AND OR + - *
    }

    // Text is compared without regard to case, also where no column brings
    // its collation (an expression, a computed column of a derived table).
    // A comparison with a number, between two columns, or with a table's
    // column that holds no text (a number, a date, a yes/no) keeps the
    // columns' own collation so that their indexes stay usable: an id or a
    // date compared with a parameter under the text collation would read
    // the whole index at every look-up.
    static bool needsTextCollation(const Expr& e, const Scope& scope)
    {
        // For a text column, NAME = 'rossi' gets the collation. ID = 5 does not because of the
        // literal, and ID = ? does not because the column is declared as a number.
        const ExprPtr& l = e.args[0];
        const ExprPtr& r = e.args[1];
        const std::initializer_list<LiteralKind> notText = {LiteralKind::Number, LiteralKind::Boolean, LiteralKind::Null};
        if (isLiteral(l, notText) || isLiteral(r, notText))
            return false;
        if (holdsNoText(*l, scope) || holdsNoText(*r, scope))
            return false;
        return !(l->kind == ExprKind::Column && r->kind == ExprKind::Column);
    }

    static bool holdsNoText(const Expr& e, const Scope& scope)
    {
        // No declared class means "not known", which counts as possibly text, so the collation is
        // then added.
        const std::optional<ValueClass> declared = declaredClass(e, scope);
        return declared && (*declared == ValueClass::Number || *declared == ValueClass::YesNo
                            || *declared == ValueClass::DateTime);
    }

    // The dates are stored as text: adding a number to one would compare
    // numbers with texts and find nothing, so it is refused instead.
    static bool isArithmetic(const QString& op)
    {
        for (const char* arithmetic : {"+", "-", "*", "/", "\\", "MOD", "^"})
            if (op == QLatin1String(arithmetic))
                return true;
        return false;
    }

    static bool isDateColumn(const Expr& e, const Scope& scope)
    {
        // A missing class never equals DateTime, so a column of unknown type is not refused.
        return declaredClass(e, scope) == ValueClass::DateTime;
    }

    // The value class of a base table's column as its table declares it;
    // nothing for anything else.
    static std::optional<ValueClass> declaredClass(const Expr& e, const Scope& scope)
    {
        // Used for two decisions, whether a comparison needs the collation and whether arithmetic
        // must be refused. Both treat an empty answer as "no special case".
        if (e.kind != ExprKind::Column)
            return std::nullopt;
        const auto classIn = [&](const ScopeSource& src) -> std::optional<ValueClass> {
            const ColumnInfo* column = src.table && !src.derived ? src.table->column(e.text) : nullptr;
            if (!column)
                return std::nullopt;
            return valueClassOf(column->declaredType);
        };
        if (!e.qualifier.isEmpty()) {
            const ScopeSource* src = scope.find(e.qualifier);
            return src ? classIn(*src) : std::nullopt;
        }
        // The search stops at the first source that has, or may have, the column. An unknown table
        // therefore ends it with no answer, instead of letting a later table's type be taken for
        // the wrong column.
        for (const Scope* s = &scope; s; s = s->outer)
            for (const ScopeSource& src : s->sources)
                if (src.hasColumn(e.text))
                    return classIn(src);
        return std::nullopt;
    }

    static bool isComparison(const QString& op)
    {
        return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
               || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
    }

    // ---- other statements

    jet::Statement transform(const Transform& t)
    {
        // Writes a crosstab as an ordinary grouped SELECT: the row headings, then the pivot value,
        // then the aggregate. Spreading the pivot values into columns is left to whoever reads the
        // PivotPlan.
        const Select& part = t.select->parts.first();
        Scope scope = scopeOf(part.from, nullptr);
        SelectText head = selectList(part, scope);
        // The reader finds the pivot by counting the headings, so their number has to be known.
        if (!head.widthKnown)
            raiseSyntaxError(QStringLiteral("* non ammesso in una query a campi incrociati"), 0);

        QStringList columns;
        for (const OutColumn& c : head.columns)
            columns.append(c.sql);
        // Written once and used in the select list, the groups and the order, so the three cannot
        // drift apart.
        const QString pivot = expr(t.pivot, scope);
        columns.append(pivot + QStringLiteral(" AS \"jet_pivot\""));
        columns.append(expr(t.aggregate, scope) + QStringLiteral(" AS \"jet_value\""));

        QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + fromClause(part.from, scope);
        if (part.where)
            sql += QStringLiteral(" WHERE ") + expr(part.where, scope);
        QStringList groups;
        for (const ExprPtr& g : part.groupBy)
            groups.append(groupTerm(g, scope));
        // The pivot is the last group, so each combination of headings gives one row for each
        // pivot value that occurs with it.
        groups.append(pivot + collate());
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
        if (part.having)
            sql += QStringLiteral(" HAVING ") + expr(part.having, scope);
        // Sorting by the headings first puts all rows of one crosstab line next to each other;
        // within a line they follow the pivot value.
        QStringList order;
        for (const ExprPtr& g : part.groupBy)
            order.append(expr(g, scope) + collate());
        order.append(pivot + collate());
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

        jet::Statement out;
        out.sql = sql;
        out.returnsRows = true;
        PivotPlan plan;
        // With two headings, jet_pivot is at position 2 and jet_value at position 3, counted from
        // 0.
        plan.rowHeadingCount = int(head.columns.size());
        // A literal is stored by its bare value, without SQL quotes; anything else is stored as
        // the SQL written for it.
        for (const ExprPtr& v : t.pivotValues)
            plan.fixedValues.append(v->kind == ExprKind::Literal ? v->text : expr(v, scope));
        out.pivot = plan;
        return out;
    }

    // The old engine converted a value to the type of the column it was
    // stored in ("-1.234,56" into a number, 1 into a Yes/No as -1).
    QString assigned(const ColumnInfo* column, const ExprPtr& value, const Scope& scope)
    {
        // Without a known column there is no type to convert to, and the value goes out unchanged.
        const QString sql = expr(value, scope);
        if (!column)
            return sql;
        switch (valueClassOf(column->declaredType)) {
        case ValueClass::Number:
            // A literal that already fits is written plainly; a text such as '12' is wrapped as
            // JET_TONUMBER('12').
            return isLiteral(value, {LiteralKind::Number, LiteralKind::Boolean, LiteralKind::Null})
                       ? sql : QStringLiteral("JET_TONUMBER(") + sql + u')';
        case ValueClass::YesNo:
            // A number is not exempt here: 1 becomes JET_TOBOOL(1), because a stored Yes is -1.
            return isLiteral(value, {LiteralKind::Boolean, LiteralKind::Null})
                       ? sql : QStringLiteral("JET_TOBOOL(") + sql + u')';
        case ValueClass::DateTime:
            // Texts and parameters pass through the conversion, so that the column receives one
            // form of date.
            return isLiteral(value, {LiteralKind::DateTime, LiteralKind::Null})
                       ? sql : QStringLiteral("JET_TODATE(") + sql + u')';
        default:
            return sql;
        }
    }

    QString insert(const Insert& ins)
    {
        QString sql = QStringLiteral("INSERT INTO ") + quoteName(ins.table);
        if (!ins.columns.isEmpty()) {
            QStringList names;
            for (const QString& c : ins.columns)
                names.append(quoteName(c));
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
        }
        // The rows go into a table, so no implied order is asked for.
        if (ins.query)
            return sql + u' ' + query(*ins.query, nullptr, false);

        const TableInfo* table = schema_.table(ins.table);
        // Left empty on purpose of the lookup: VALUES has no tables, so a bare Date finds no
        // column and becomes JET_DATE().
        Scope scope;
        QStringList values;
        for (int i = 0; i < ins.values.size(); ++i) {
            // Value i belongs to the i-th named column or, without a column list, to the i-th
            // column of the table. A value past the table's last column has no match and is
            // written unconverted.
            const ColumnInfo* column = nullptr;
            if (table)
                column = ins.columns.isEmpty() ? (i < table->columns.size() ? &table->columns[i] : nullptr)
                                               : table->column(ins.columns[i]);
            values.append(assigned(column, ins.values[i], scope));
        }
        return sql + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
    }

    Scope singleTableScope(const QString& table, const QString& alias)
    {
        Scope scope;
        ScopeSource src;
        // An alias replaces the table name, as it does in SQLite; a column qualified with the
        // hidden name falls back to its plain form in column.
        src.name = alias.isEmpty() ? table : alias;
        src.table = schema_.table(table);
        src.known = src.table != nullptr;
        scope.sources.append(src);
        return scope;
    }

    static QString target(const QString& table, const QString& alias)
    {
        return quoteName(table) + (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(alias));
    }

    QString update(const Update& up)
    {
        // The scope serves the assigned values and the WHERE alike, so both can read the columns
        // of the row being changed.
        const Scope scope = singleTableScope(up.table, up.alias);
        const TableInfo* table = scope.sources.first().table;
        QStringList sets;
        // The target column is written without a qualifier, the only form SQLite accepts on the
        // left of SET.
        for (const Assignment& a : up.assignments)
            sets.append(quoteName(a.column) + QStringLiteral(" = ")
                        + assigned(table ? table->column(a.column) : nullptr, a.value, scope));
        QString sql = QStringLiteral("UPDATE ") + target(up.table, up.alias) + QStringLiteral(" SET ")
                      + sets.join(QStringLiteral(", "));
        if (up.where)
            sql += QStringLiteral(" WHERE ") + expr(up.where, scope);
        return sql;
    }

    QString remove(const Delete& del)
    {
        const Scope scope = singleTableScope(del.table, del.alias);
        // Without a WHERE the statement covers every row of the table; nothing is added to limit
        // it.
        QString sql = QStringLiteral("DELETE FROM ") + target(del.table, del.alias);
        if (del.where)
            sql += QStringLiteral(" WHERE ") + expr(del.where, scope);
        return sql;
    }

    // Held by reference, so the schema must live as long as the writer; writeStatement keeps the
    // writer only for the length of one call.
    Schema& schema_;
    TranslateOptions options_;
};

} // namespace

QString registeredFunctionName(const QString& jetName)
{
    // An empty result means "not registered", which function uses to fall back to the plain name:
    // date gives JET_DATE, sum gives an empty string.
    const QString upper = jetName.toUpper();
    return registeredFunctions().contains(upper) ? QStringLiteral("JET_") + upper : QString();
}

jet::Statement writeStatement(const ast::Statement& statement, Schema& schema, const TranslateOptions& options)
{
    // Each statement gets a fresh Writer, so nothing carries over from one to the next. A
    // construct that cannot be written leaves through raiseSyntaxError.
    return Writer(schema, options).write(statement);
}

} // namespace jet
