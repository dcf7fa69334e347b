#pragma once

#include "core/placerows.h"

#include <QList>
#include <QString>

// The municipalities (table COMUNE) the entry editor looks a town up in.
namespace registry {

using Comune = core::Comune;

// The municipalities named nome, compared as the database compares text.
QList<Comune> comuniDiNome(const QString& nome);

// The postcode of the municipality nome in that province; empty when there
// is none.
QString capDelComune(const QString& paese, const QString& regione, const QString& provincia, const QString& nome);

} // namespace registry
