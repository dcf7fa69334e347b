#pragma once

#include "platform/vb/date.h"

#include <QString>

// The days a number may take in one numbering (type, account, year), both
// ends included: from the date of the document numbered just below it
// (1 January when none) to the date of the first document numbered at or
// above it (31 December when none). Trashed documents count when
// withDeleted; the document excluded (0: none) never counts. The save of a
// document, the generation from another and the numbering tool all date a
// number inside this window, so that a higher number never carries an
// earlier date. Values are bound; a failed read (a stored date that is no
// date) raises.

namespace core {

struct NumberWindow {
    vb::Date first;
    vb::Date last;
    bool contains(vb::Date date) const;
    // date itself (as a calendar day) when it lies inside, otherwise the
    // window's first day.
    vb::Date fit(vb::Date date) const;
};

NumberWindow numberWindow(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                          long excluded = 0);
// Each end alone, read without the other.
vb::Date numberWindowFirst(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                           long excluded = 0);
vb::Date numberWindowLast(const QString& tipo, const QString& conto, long anno, long numero, bool withDeleted,
                          long excluded = 0);

} // namespace core
