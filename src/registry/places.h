#pragma once

#include <QList>
#include <QString>

// The municipalities (table COMUNE) the entry editor looks a town up in.
namespace registry {

struct Comune {
    QString paese;
    QString regione;
    QString provincia;
    QString nome;
    QString cap;
};

// The municipalities named nome, compared as the database compares text.
QList<Comune> comuniDiNome(const QString& nome);

// The postcode of the municipality nome in that province; empty when there
// is none.
QString capDelComune(const QString& paese, const QString& regione, const QString& provincia, const QString& nome);

} // namespace registry
