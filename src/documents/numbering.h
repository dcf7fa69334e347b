#pragma once

#include "platform/vb/date.h"

#include <QString>

// The numbers of outgoing documents. A number is unique among the live
// documents (not in the trash) of one type, account and year, and their
// dates follow the order of their numbers. Every query here runs on the
// program's connection, so it sees the rows of an open transaction, and a
// failing query reaches the caller.
namespace documents {

struct NumberingKey {
    QString tipo;    // F, N, R, P, B or O
    QString conto;   // CONTO_ID
    long anno = 0;
};

// The first number from `from` on that no live document of key holds.
long firstFreeNumber(const NumberingKey& key, long from);

// A live document of key other than fattId holds numero.
bool numberTaken(const NumberingKey& key, long numero, long fattId);

// The message refusing date for document numero of key, or an empty text
// when the date lies inside the number's window among the live documents
// other than fattId (0 for a new document): between the dates of the ones
// numbered just below and just above (1 January and 31 December of the year
// when there are none); equal dates pass.
QString dateOrderRefusal(const NumberingKey& key, long numero, vb::Date date, long fattId);

} // namespace documents
