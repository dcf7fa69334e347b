// The numbering tool opened while a document window is the active child:
// it opens on that document, found by the window's identity, whatever the
// account code holds.

#include "numbering/frmNumerazione.h"

#include "support/childwindowsandbox.h"

#include "core/windowidentity.h"
#include "platform/vb/date.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// Builds two billing accounts with invoices in the current year, makes a plain child window stand
// for the newest invoice, and checks which account and list entry the numbering tool selects. The
// window carries only a tag made of document id, type and account code, so the tool has to read
// the invoice from there.
class ToolFromDocument : public ChildWindowSandbox {};

TEST_F(ToolFromDocument, ChangeOpensOnTheDocumentOfTheActiveWindow)
{
    const long year = vb::Year(vb::Today());
    const QString code = QStringLiteral("A_1");   // an underscore, as the tag's separator
    runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                                    "VALUES ('001', %1, 'Primo', '/'), ('%2', %1, 'Secondo', '/')")
                         .arg(year)
                         .arg(code));
    runSql(database, QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F) VALUES (%1, '001', 3), (%1, '%2', 3)")
                         .arg(year)
                         .arg(code));
    // COUNT(*) + 1 numbers the invoices within their account: 001 gets number 1, A_1 gets 1 and
    // then 2, so the highest id below is number 2 of A_1.
    for (const char* conto : {"001", "A_1", "A_1"})
        runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) "
                                        "SELECT 'F', COUNT(*) + 1, '%1', %2, '%2-03-01' FROM FATTURE WHERE CONTO_ID='%1'")
                             .arg(QString::fromLatin1(conto))
                             .arg(year));
    const long id = rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
    QWidget* document = plainChild(QStringLiteral("FrmDocumento"));
    Forms::add(document);
    Forms::setTag(document, windowtags::documento(id, QStringLiteral("F"), code));

    frmNumerazione tool(area);
    tool.setOperazione(QStringLiteral("cambia"));
    // Zero names no document, which leaves the active window's tag as the source.
    tool.setIDdoc(0);

    EXPECT_EQ(tool.cmbContoDoc->currentText(), code);
    ASSERT_EQ(tool.lstDoc->count(), 2);
    // Row 1 is invoice 2, the tagged one.
    EXPECT_EQ(tool.lstDoc->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(tool.lstDoc->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(tool.lstDoc->isEnabled());
    Forms::remove(document);
}

} // namespace
