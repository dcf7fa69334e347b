#pragma once

// A link row between two stored documents (DOCTODOC) written straight into
// a database file, with the copies of both documents as they stand.

#include "rawsqlite.h"

#include <QString>

namespace testlinks {

inline void writeLink(const QString& file, long id1, long id2)
{
    rawsql::Database(file).exec(
        QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ELIM1, "
                       "DOC_ID2, DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2, DOC_ELIM2) "
                       "SELECT A.FATT_ID, A.TIPO, A.FATT_NUM, A.CONTO_ID, A.DATA_FATT, A.ELIMINATO, "
                       "B.FATT_ID, B.TIPO, B.FATT_NUM, B.CONTO_ID, B.DATA_FATT, B.ELIMINATO "
                       "FROM FATTURE A, FATTURE B WHERE A.FATT_ID=%1 AND B.FATT_ID=%2")
            .arg(id1)
            .arg(id2));
}

} // namespace testlinks
