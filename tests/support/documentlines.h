#pragma once

// Lines written into a document window's set of lines the way the line
// editor writes them: the next line number, the generic article, quantity 1
// unless told otherwise.
// The caller hands the set back to the window (ImpostaCampiDett) once, after
// the last line.

#include "documents/FrmDocumento.h"

#include <QString>
#include <algorithm>

namespace testlines {

inline void append(FrmDocumento& window, const QString& description, double importo, double iva,
                   double quantita = 1.0)
{
    documents::LineSet& lines = window.rsDett();
    long nriga = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        nriga = std::max<long>(nriga, lines.fields(QStringLiteral("NRIGA")).value().toLong());
    lines.addNew();
    lines.fields(QStringLiteral("FATT_ID")).setValue(window.IDdoc());
    lines.fields(QStringLiteral("NRIGA")).setValue(nriga + 1);
    lines.fields(QStringLiteral("ART_ID")).setValue(QStringLiteral("100"));
    lines.fields(QStringLiteral("DESCRIZIONE")).setValue(description);
    lines.fields(QStringLiteral("QUANTITA")).setValue(quantita);
    lines.fields(QStringLiteral("PREZZO")).setValue(importo);
    lines.fields(QStringLiteral("IMPORTO")).setValue(importo);
    lines.fields(QStringLiteral("IVA")).setValue(iva);
    lines.update();
}

// The set sorted by line number, on its first line, back in the window.
inline void handBack(FrmDocumento& window)
{
    documents::LineSet& lines = window.rsDett();
    lines.setSort(QStringLiteral("NRIGA"));
    lines.moveFirst();
    window.ImpostaCampiDett(lines);
}

} // namespace testlines
