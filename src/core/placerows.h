#pragma once

#include "core/datachanges.h"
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

// A place of level livello (0 country, 1 region, 2 province, 3
// municipality) as the operations on data name it: its level's table and
// its codes down to its own (a municipality's with its name and postal
// code). A place's delete takes the places below it along, so it reaches
// the windows that hold or point at any of them.
RecordRef luogo(const Comune& place, int livello);

// The place a key of luogo names (a key given by luogo, possibly followed
// through a save that changed it), with its level; the parts below its level
// are empty.
Comune luogoDaChiave(const RecordRef& place, int* livello = nullptr);

// Whether the place of level livello is stored, by its whole key.
bool luogoPresente(const Comune& place, int livello);

} // namespace core
