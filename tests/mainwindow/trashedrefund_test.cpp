// The payments list in the running main window while a credit note is in the
// trash: only the note's refund is hidden; the invoice it refunded stays
// listed with what is due, and the totals count it.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "payments/frmPagamenti.h"
#include "payments/paymentrows.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmEliminaDoc.h"
#include "support/seeding.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// March 2011, the year's account:
//   invoice 1 300,00 with a Rata of 100,00 paid and one of 200,00 due;
//   receipt 2 114,80 without instalments;
//   invoice 3 1.518,90 unpaid, whose only instalment is the refund of 200,00
//   of credit note 4, linked to it.
// Documents 1.933,70, collected 100,00, due 1.833,70; without invoice 3
// they would be 414,80 and 314,80.
class TrashedRefund : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        const long invoice1 = document(QStringLiteral("F"), 1, QStringLiteral("2011-03-01"), 300);
        document(QStringLiteral("R"), 1, QStringLiteral("2011-03-02"), 114.8);
        invoice = document(QStringLiteral("F"), 2, QStringLiteral("2011-03-03"), 1518.9);
        note = document(QStringLiteral("N"), 1, QStringLiteral("2011-03-04"), 200);
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=3, R=2, N=2 WHERE ANNO=2011"));
        instalment(invoice1, 100, QStringLiteral("Rata"), true, 0);
        instalment(invoice1, 200, QStringLiteral("Rata"), false, 0);
        refund = instalment(invoice, -200, QStringLiteral("Rimborso"), false, note);
        testwrites::executeBound(
            QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ID2, "
                           "DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2) VALUES (?, 'F', 2, ?, '2011-03-03', ?, 'N', 1, "
                           "?, '2011-03-04')"),
            {vb::Variant(invoice), vb::Variant(conto), vb::Variant(note), vb::Variant(conto)});
    }

    long document(const QString& tipo, long numero, const QString& data, double totale)
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, ALIAS, "
                           "RAGIONE_SOCIALE, STATO_PAG) VALUES (?, ?, ?, 2011, ?, ?, 'ROSSI', 'Rossi srl', 'N')"),
            {vb::Variant(tipo), vb::Variant(numero), vb::Variant(conto), vb::Variant(data), vb::Variant(totale)});
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    }

    long instalment(long fattId, double importo, const QString& tipo, bool pagata, long ncId)
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                           "BLOCCATO, NC_ID) VALUES (?, 'E', '2011-04-05', ?, ?, ?, ?, ?)"),
            {vb::Variant(fattId), vb::Variant(importo), vb::Variant(tipo), vb::Variant(pagata), vb::Variant(ncId > 0),
             vb::Variant(ncId)});
        return programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).first().toLong();
    }

    // The credit note to the trash through the trash dialog, the invoice
    // linked to it left unticked.
    void trashTheNote()
    {
        frmEliminaDoc dialog;
        dialog.setIDdoc(note);
        QTreeWidget* tree = dialog.tvwDocumenti;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->flags() & Qt::ItemIsUserCheckable)
                (*it)->setCheckState(0, (*it)->parent() ? Qt::Unchecked : Qt::Checked);
        ui.answerMessage(ui::vbYes);   // to the trash?
        ui.answerMessage(ui::vbOK);    // the credit notes' counter taken back
        dialog.cmdOk->click();
        ASSERT_EQ(programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE ELIMINATO<>0")),
                  QStringList{QString::number(note)});
    }

    // The list's rows as "document id|instalment id|document total".
    QStringList rows(const frmPagamenti* list) const
    {
        QStringList texts;
        const widgets::FlexGrid* grid = list->fxgPagamenti;
        for (int row = 1; row < grid->rows(); ++row)
            texts << grid->textMatrix(row, payments::ColIdDoc) + QLatin1Char('|')
                         + grid->textMatrix(row, payments::ColPagId) + QLatin1Char('|')
                         + grid->textMatrix(row, payments::ColTotaleDoc);
        return texts;
    }

    QString conto;
    long invoice = 0, note = 0, refund = 0;
};

TEST_F(TrashedRefund, TheInvoiceStaysListedAndCountedWhileItsCreditNoteIsInTheTrash)
{
    struct Case {
        const char* name;
        bool onlyTheInvoice;   // the invoice's own payments, as its window opens them
        const char* documents;
        const char* due;
    };
    const Case cases[] = {
        {"the year's payments", false, "1.933,70", "1.833,70"},
        {"the invoice's payments", true, "1.518,90", "1.518,90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->CaricaPagamenti(main->ImpostaFiltroPag(QStringLiteral("E"), false, 0, c.onlyTheInvoice ? invoice : 0));
        auto* list = dynamic_cast<frmPagamenti*>(main->ActiveForm());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(rows(list).contains(QStringLiteral("%1|%2|1.518,90").arg(invoice).arg(refund)));
        EXPECT_EQ(list->txtImpDocumenti->text(), QLatin1String(c.documents));

        trashTheNote();
        const qsizetype seen = messages().size();
        list->CaricaDatiRs();
        const QStringList shown = rows(list);
        EXPECT_FALSE(shown.join(QLatin1Char(',')).contains(QStringLiteral("|%1|").arg(refund))) << "the refund hidden";
        EXPECT_TRUE(shown.contains(QStringLiteral("%1||1.518,90").arg(invoice)))
            << shown.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(list->txtImpDocumenti->text(), QLatin1String(c.documents));
        EXPECT_EQ(list->txtImpDocResidui->text(), QLatin1String(c.due));
        EXPECT_EQ(list->txtTotRimborsi->text(), QStringLiteral("0,00"));
        EXPECT_EQ(messages().size(), seen) << messages().join(QLatin1Char('\n')).toStdString();

        execute(QStringLiteral("UPDATE FATTURE SET ELIMINATO=0"));
        execute(QStringLiteral("UPDATE DOCTODOC SET DOC_ELIM1=0, DOC_ELIM2=0"));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET N=2 WHERE ANNO=2011"));
    }
}

} // namespace
