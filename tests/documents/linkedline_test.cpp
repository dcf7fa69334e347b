// A line of a linked document: the linked documents listed, one of their
// lines picked in the line picker and copied into the line editor.

#include "editorfixture.h"

#include "documents/frmDettaglioLista.h"
#include "support/fixedborder.h"
#include "platform/ui/ui.h"
#include "platform/widgets/flexgrid.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class LinkedLineTest : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        // 2 was made from 1, 1 from 3; 4 is linked but in the trash; 5 is not linked.
        for (const char* document : {"2, 'B', 3, '1', '2011-03-01', 0", "3, 'P', 1, '1', '2011-01-10', 0",
                                     "4, 'B', 4, '1', '2011-02-01', -1", "5, 'B', 5, '1', '2011-02-02', 0"})
            execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, DATA_FATT, ELIMINATO) VALUES (")
                    + QString::fromUtf8(document) + QStringLiteral(")"));
        for (const char* link : {"1, 2", "3, 1", "4, 1"})
            execute(QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_ID2) VALUES (") + QString::fromUtf8(link)
                    + QStringLiteral(")"));
        for (const char* line : {"2, 1, 'A1', 'V1', 'Vite', 3, 10, 5, 28.5, 20, '20%'",
                                 "2, 3, 'X', NULL, 'Riga libera', NULL, 4, NULL, NULL, 22, '22%'",
                                 "2, 4, 'E', NULL, 'Esente', 1, 7, 0, 7, 1001, 'Esente art. 10'"})
            execute(QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, "
                                   "PREZZO, SCONTO, IMPORTO, IVA, DESCR_IVA) VALUES (")
                    + QString::fromUtf8(line) + QStringLiteral(")"));
    }

    QStringList fields() const
    {
        return {editor->txtArt_ID->text(), editor->txtAlias->text(), editor->txtDescrizione->toPlainText(),
                editor->cboAliquoteIVA->currentText(), editor->txtIVA->text(), editor->txtPrezzo->text(),
                editor->txtQuantita->text(), editor->txtSconto->text(), editor->txtIMPORTO->text()};
    }
};

TEST_F(LinkedLineTest, TheLinkedDocumentsAreListedWhicheverSideOfTheLink)
{
    frmDettaglio& line = open();
    main.chosenDocument = 2;
    line.CaricaRiga();
    EXPECT_EQ(main.calls, QStringList({"CaricaListaDocModal Lista documenti collegati a \r\nFattura 7.",
                                       "ApriFDettLista 2"}));
    EXPECT_EQ(programRows(main.listQuery), QStringList({"3|P|1|10/01/2011|1", "2|B|3|01/03/2011|1"}));

    // Nothing chosen: nothing happens.
    main.calls.clear();
    main.chosenDocument = 0;
    line.CaricaRiga();
    EXPECT_EQ(main.calls.size(), 1);
}

TEST_F(LinkedLineTest, ACopiedLineFillsTheEditorAndIsComputed)
{
    addLine(1, 6, QStringLiteral("4"));
    lines = linesOf(1);
    frmDettaglio& line = open(6);
    struct Case {
        long nriga;
        QStringList fields;   // code, printed code, description, rate box, rate, price, quantity, discount, total
    } cases[] = {
        {1, {"A1", "V1", "Vite", "20%", "20%", "10,00", "3", "5,00", "34,20"}},
        // Blank quantity and discount stay empty; a rate no longer listed stays as text.
        {3, {"X", "", "Riga libera", "22%", "22%", "4,00", "", "", "0,00"}},
        // A rate description that is no number gives 0%.
        {4, {"E", "", "Esente", "Esente art. 10", "0%", "7,00", "1", "0,00", "7,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nriga);
        line.CaricaDatiRigaCaricata(2, c.nriga);
        EXPECT_EQ(fields(), c.fields);
    }
    EXPECT_EQ(line.txtNRiga->text(), QStringLiteral("6"));
    EXPECT_TRUE(line.changed());

    // Saved, it is written over the editor's own line.
    line.CaricaDatiRigaCaricata(2, 1);
    line.Salva();
    EXPECT_EQ(rowsOf(lines, {"NRIGA", "ART_ID", "QUANTITA", "SCONTO", "IMPORTO"}), QStringList({"6|A1|3|5|28,5"}));
}

TEST_F(LinkedLineTest, TheLinePickerShowsTheLinesAndAnswersTheOneConfirmed)
{
    frmDettaglioLista picker;
    picker.setIDdoc(2);
    QStringList rows;
    for (int row = 0; row < picker.fxgDett->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < picker.fxgDett->cols(); ++col)
            cells << picker.fxgDett->textMatrix(row, col);
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, QStringList({"Alias|Riga|ID articolo|Descrizione|Quantità|Prezzo|Sconto|Importo|Iva",
                                 "V1|1|A1|Vite|3,00|10,00|5%|28,50|20%", "|3|X|Riga libera||4,00|%||22%",
                                 "|4|E|Esente|1,00|7,00|0%|7,00|0%"}));
    // Enter confirms the selected line: the opener reads its Riga cell.
    picker.fxgDett->setRow(2);
    QTest::keyClick(picker.fxgDett->focusProxy(), Qt::Key_Return);
    EXPECT_EQ(picker.Text1->text(), QStringLiteral("ok"));
    EXPECT_EQ(picker.fxgDett->textMatrix(picker.fxgDett->row(), 1), QStringLiteral("3"));
    EXPECT_EQ(picker.rigaConfermata(), std::optional<long>(3));
}

TEST_F(LinkedLineTest, ADocumentWithoutLinesOffersNothingToConfirm)
{
    frmDettaglioLista picker;
    picker.setIDdoc(5);
    EXPECT_EQ(picker.fxgDett->rows(), 2);
    EXPECT_EQ(picker.fxgDett->textMatrix(1, 3), QStringLiteral("[Nessuna riga di dettaglio presente!]"));
    picker.cmdOk->click();
    QTest::keyClick(picker.fxgDett->focusProxy(), Qt::Key_Return);
    EXPECT_TRUE(picker.Text1->text().isEmpty());
    EXPECT_EQ(picker.rigaConfermata(), std::nullopt);
    picker.cmdAnnulla->click();
    EXPECT_EQ(picker.Text1->text(), QStringLiteral("annulla"));
    EXPECT_EQ(picker.rigaConfermata(), std::nullopt);
}

TEST_F(LinkedLineTest, ThePickerKeepsItsSizeWithTheCloseBoxOnly)
{
    frmDettaglioLista picker;
    picker.show();
    expectFixedBorder(picker);
}

// Escape in the grid closes the window as its close box does: no line is
// picked, though one is selected.
TEST_F(LinkedLineTest, EscapeCancelsThePick)
{
    frmDettaglioLista picker;
    picker.setIDdoc(2);
    picker.show();
    picker.fxgDett->setRow(1);
    QTest::keyClick(picker.fxgDett->focusProxy(), Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_NE(picker.Text1->text(), QStringLiteral("ok"));
    EXPECT_EQ(picker.rigaConfermata(), std::nullopt);
}

} // namespace

