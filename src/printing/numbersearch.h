#pragma once

#include "core/query.h"
#include "platform/vb/date.h"

#include <QString>
#include <QStringList>
#include <optional>

// The search behind the "..." beside the document number of the print
// dialog: the documents of the direction, kinds, period and account chosen,
// listed for the user to pick one, whose number, date and account then fill
// the page.
namespace printing {

struct NumberSearch {
    bool outgoing = true;
    QStringList kinds;       // type letters; none: any kind
    int periodKind = 0;      // the "Per Anno", "Per Mese", "Per Data" index
    vb::Date from;
    vb::Date to;
    QString account;         // empty: every account
};

// The list's SELECT of FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID, every
// value bound, the period as one continuous stretch of days.
core::BoundQuery numberSearchQuery(const NumberSearch& search);

struct PickedDocument {
    QString number;
    vb::Date date;
    QString account;
};

// The number, date and account of document id; nothing when it has gone.
std::optional<PickedDocument> pickedDocument(bool outgoing, long id);

} // namespace printing
