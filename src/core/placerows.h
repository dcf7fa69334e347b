#pragma once

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <vector>

// The municipalities of the gazetteer (table COMUNE) as every window that
// reads, changes or adds one names them. A municipality has no key column of
// its own: its whole key is the codes of its country, region and province,
// its name and its postal code, and a row is changed or deleted by all of
// them, never by a part that another row may share.
namespace core {

struct Comune {
    QString paese;
    QString regione;
    QString provincia;
    QString nome;
    QString cap;
};

// " WHERE ..." naming one municipality by its whole key, with a ? for each
// of the values of valoriChiave, in that order.
QString condizioneComune();
std::vector<vb::Variant> valoriChiave(const Comune& comune);

// The municipalities stored under that name and postal code, wherever they
// lie, compared as the database compares text.
QList<Comune> comuniConNomeECap(const QString& nome, const QString& cap);

// The municipalities a query over COMUNE reads (its fields ID_PAESE,
// ID_REGIONE, ID_PROVINCIA, NOME and CAP), with its values bound.
QList<Comune> comuniLetti(const QString& sql, const std::vector<vb::Variant>& values);

} // namespace core
