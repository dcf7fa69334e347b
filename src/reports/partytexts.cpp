/*
 * Reads fields of the cursor's current row as printable text and puts together the name of a party
 * from them. The name functions share one rule for blank fields, and differ in how they join the
 * parts. RowFields keeps the fields it has looked up, so later rows skip the search by name.
 */
#include "reports/partytexts.h"

#include "core/sqlliterals.h"

namespace reports {

QString fieldText(const ado::ForwardCursor& rs, const QString& field)
{
    const vb::Variant value = rs.fields(field).value();
    return value.isNull() || value.isEmpty() ? QString() : value.toString();
}

vb::Variant RowFields::value(const char* name)
{
    // Compares addresses, not characters. The same name passed from another address is only looked
    // up again and gets an entry of its own, with the same value. The pointer is kept, so the name
    // must live as long as this object.
    for (const auto& [known, field] : found_)
        if (known == name)
            return field.value();
    found_.emplace_back(name, rs_.fields(QLatin1String(name)));
    return found_.back().second.value();
}

namespace {

QString unlessBlank(const ado::ForwardCursor& rs, const QString& field)
{
    const vb::Variant value = rs.fields(field).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

} // namespace

QString personName(const ado::ForwardCursor& rs)
{
    return unlessBlank(rs, QStringLiteral("COGNOME")) + QLatin1Char(' ') + unlessBlank(rs, QStringLiteral("NOME"));
}

QString listedName(const ado::ForwardCursor& rs)
{
    const QString company = unlessBlank(rs, QStringLiteral("RAGIONE_SOCIALE"));
    return company.isEmpty() ? personName(rs) : company;
}

QString joinedName(const ado::ForwardCursor& rs)
{
    const QString company = unlessBlank(rs, QStringLiteral("RAGIONE_SOCIALE"));
    if (!company.isEmpty())
        return company;
    QString name = unlessBlank(rs, QStringLiteral("COGNOME"));
    const QString first = unlessBlank(rs, QStringLiteral("NOME"));
    // The blank goes in only between two filled parts; personName, with NOME missing, ends in a
    // blank.
    if (!first.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + first;
    return name;
}

QStringList Categories::names() const
{
    QStringList list;
    if (cliente)
        list << QStringLiteral("Cliente");
    if (fornitore)
        list << QStringLiteral("Fornitore");
    if (vettore)
        list << QStringLiteral("Vettore");
    if (personale)
        list << QStringLiteral("Personale");
    if (altro)
        list << QStringLiteral("Altro");
    return list;
}

} // namespace reports
