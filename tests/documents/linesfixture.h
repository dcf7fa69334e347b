#pragma once

// A database of the program with document 1 and its set of lines open as the
// document window holds it.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "documents/lineset.h"

#include <QStringList>

class LinesSandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("Lorvo.mdb")));
    }

    // Adds line nriga of document docId with a rate (NULL for none).
    static void addLine(long docId, long nriga, const QString& iva, const QString& artId = QStringLiteral("A"))
    {
        execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, IVA, DESCR_IVA) VALUES (%1, %2, '%3', %4, %5)")
                    .arg(docId)
                    .arg(nriga)
                    .arg(artId, iva, iva == QLatin1String("NULL") ? iva : QStringLiteral("'%1%'").arg(iva)));
    }

    // The lines of document docId, client-side and batch-updatable.
    static documents::LineSet linesOf(long docId)
    {
        documents::LineSet lines;
        lines.open(QStringLiteral("SELECT * FROM DETT_FATTURE WHERE FATT_ID=%1").arg(docId), ModGlobali::Connessione,
                   ado::adOpenStatic, ado::adLockBatchOptimistic);
        return lines;
    }

    // The given columns of every line in the set, in NRIGA order.
    static QStringList rowsOf(const documents::LineSet& lines, const QStringList& columns)
    {
        documents::LineSet copy = lines.clone();
        copy.setSort(QStringLiteral("NRIGA"));
        QStringList rows;
        for (copy.moveFirst(); !copy.eof(); copy.moveNext()) {
            QStringList values;
            for (const QString& column : columns) {
                const vb::Variant value = copy.fields(column).value();
                values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
};
