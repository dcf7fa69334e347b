#pragma once

#include "platform/ado/forwardcursor.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The texts the party reports print from a row: a field as text (Null and
// Empty print as nothing) and a party's name.
namespace reports {

QString fieldText(const ado::ForwardCursor& rs, const QString& field);

// The fields of a report's rows, each found by its name once: a report reads
// the same few columns of every row, and finding a field by name costs more
// than reading it. Names are the report's own literals, known again by
// their address; the fields follow the cursor's current row.
class RowFields {
public:
    explicit RowFields(const ado::ForwardCursor& rs) : rs_(rs) {}

    vb::Variant value(const char* name);

private:
    const ado::ForwardCursor& rs_;
    std::vector<std::pair<const char*, ado::ForwardField>> found_;
};

// RAGIONE_SOCIALE when it is not blank; otherwise COGNOME, a blank and NOME,
// each blank part taken as empty (so the blank always stands between them).
QString listedName(const ado::ForwardCursor& rs);

// COGNOME, a blank and NOME, each blank part taken as empty.
QString personName(const ado::ForwardCursor& rs);

// The same, without a blank where COGNOME or NOME is missing.
QString joinedName(const ado::ForwardCursor& rs);

// The ticked categories of the registry, in the printed order.
struct Categories {
    bool cliente = false;
    bool fornitore = false;
    bool vettore = false;
    bool personale = false;
    bool altro = false;

    QStringList names() const;
};

} // namespace reports
