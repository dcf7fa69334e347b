#pragma once

#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

// The default place of new registry entries, as the settings name it: the
// codes of its country, region and province and its town's name, kept in
// the settings row (IMPOSTAZIONI) and, for the running program, in the
// globals ModGlobali::PAESE, REGIONE, PROVINCIA and COMUNE. The gazetteer
// keeps it pointing at a stored town: no place holding it is deleted, and a
// place whose key changes takes the settings along.
namespace core {

// A place's key as the settings keep it, top down: the country's, region's
// and province's codes, then the town's name (the settings keep no postal
// code). A place of level n (0 country, 1 region, 2 province, 3 town) is
// named by its first n + 1 parts.
using ChiaveLuogo = QStringList;

// The default place's four parts as the program uses them now.
ChiaveLuogo luogoPredefinito();

// True when the towns that condition (" WHERE ..." over COMUNE, with values
// bound) names hold the default town, compared as the database compares
// text.
bool comprendeComunePredefinito(const QString& condition, const std::vector<vb::Variant>& values);

// To be called inside the transaction that has just written a change of a
// place's key from prima to dopo (two keys of the same level). When the
// default place lay under prima and its town is no longer stored there, the
// settings take the parts of dopo that differ from prima's: the settings row
// at once, in the same transaction, the globals once it commits
// (core::afterCommit).
// A change the default place does not lie under leaves the settings alone.
void seguiChiaveCambiata(const ChiaveLuogo& prima, const ChiaveLuogo& dopo);

} // namespace core
