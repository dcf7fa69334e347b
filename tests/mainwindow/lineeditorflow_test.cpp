// The line editor in the running main window: a line saved in an editor
// reaches the grid and the totals of the editor's own document at once,
// whether the document was saved for the first time while the editor stood
// open or other documents have editors open too; and every save of a
// document stores as its totals those of the lines it stores.

#include "hubsandbox.h"

#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "support/boxtyping.h"
#include "support/documentlines.h"

#include <QPointer>
#include <QTest>

#include <cmath>
#include <map>

namespace {

// A line as the user enters it: its price (quantity 1, no discount) in cents
// and its rate in percent.
struct Line {
    long long cents;
    int rate;
};

// Prices whose VAT falls on a half cent, or just past one, once added by rate.
const Line Vite{1235, 22};    // 12,35 at 22%: VAT 2,717
const Line Dado{745, 10};     //  7,45 at 10%: VAT 0,745
const Line Perno{1005, 22};   // 10,05 at 22%: VAT 2,211

// A document's totals in cents, worked out here: the lines' amounts added by
// rate, each rate's VAT rounded half up to the cent, the total their sum.
struct Cents {
    long long taxable = 0;
    long long vat = 0;
    long long total() const { return taxable + vat; }
    bool operator==(const Cents&) const = default;
};

Cents totalsOf(const std::vector<Line>& lines)
{
    std::map<int, long long> byRate;
    for (const Line& line : lines)
        byRate[line.rate] += line.cents;
    Cents totals;
    for (const auto& [rate, cents] : byRate) {
        totals.taxable += cents;
        totals.vat += (cents * rate + 50) / 100;
    }
    return totals;
}

// Cents as the boxes show them ("1.234,56" never arises here).
QString shown(long long cents)
{
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

std::ostream& operator<<(std::ostream& out, const Cents& c)
{
    return out << "taxable " << c.taxable << " vat " << c.vat;
}

class LineEditorFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        ModGlobali::IVA = QStringLiteral("22%");
        ModGlobali::SCONTO_CLIENTE = false;
    }

    void TearDown() override
    {
        for (QWidget* window : Forms::loaded())
            if (auto* editor = dynamic_cast<frmDettaglio*>(window))
                editor->Annulla();
        for (QWidget* window : Forms::loaded())
            if (auto* document = dynamic_cast<FrmDocumento*>(window))
                document->Annulla();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // A new invoice of account 001, dated day/03/2011, as the main window opens it.
    FrmDocumento& newInvoice(int day)
    {
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        auto* window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(window, nullptr);
        window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, day)));
        return *window;
    }

    void bringForward(QWidget* window)
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    // Documento > Dettaglio > Aggiungi on document: the line editor it opens.
    QPointer<frmDettaglio> openEditor(FrmDocumento& document)
    {
        bringForward(&document);
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // The user types the line's price and rate in its editor and saves it.
    void saveLine(frmDettaglio& editor, const Line& line)
    {
        bringForward(&editor);
        boxtyping::type(editor.txtPrezzo, shown(line.cents));
        boxtyping::typeInCombo(editor.cboAliquoteIVA, QString::number(line.rate));
        editor.Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool save(FrmDocumento& document)
    {
        bringForward(&document);
        return document.SalvaDocumento();
    }

    // What the document window shows: its lines in the grid and its totals.
    static void expectShown(FrmDocumento& document, const std::vector<Line>& lines)
    {
        const Cents totals = totalsOf(lines);
        // The grid's rows below its heading that show a line number.
        int shownLines = 0;
        for (int row = 1; row < document.dbgDoc->rows(); ++row)
            if (!document.dbgDoc->textMatrix(row, 1).isEmpty())
                ++shownLines;
        EXPECT_EQ(shownLines, int(lines.size()));
        EXPECT_EQ(document.TxtTotImp->text(), shown(totals.taxable));
        EXPECT_EQ(document.txtTotIVA->text(), shown(totals.vat));
        EXPECT_EQ(document.TxtTotale->text(), shown(totals.total()));
    }

    // The stored document: its lines as written, and its header's totals
    // those of its stored lines, both worked out here.
    static void expectStored(long fattId, const std::vector<Line>& lines)
    {
        ado::Recordset stored = core::queryBound(
            QStringLiteral("SELECT IMPORTO, IVA FROM DETT_FATTURE WHERE FATT_ID=? ORDER BY NRIGA"), {fattId});
        std::vector<Line> storedLines;
        for (; !stored.eof(); stored.moveNext())
            storedLines.push_back({std::llround(stored.fields(0).value().toDouble() * 100),
                                   int(stored.fields(1).value().toDouble())});
        ASSERT_EQ(storedLines.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(storedLines[i].cents, lines[i].cents) << "line " << i + 1;
            EXPECT_EQ(storedLines[i].rate, lines[i].rate) << "line " << i + 1;
        }
        ado::Recordset header = core::queryBound(
            QStringLiteral("SELECT IMPONIBILE_IVA, IMP_IVA, TOT_FATT FROM FATTURE WHERE FATT_ID=?"), {fattId});
        ASSERT_FALSE(header.eof());
        const auto cents = [&](int field) { return std::llround(header.fields(field).value().toDouble() * 100); };
        const Cents expected = totalsOf(storedLines);
        EXPECT_EQ((Cents{cents(0), cents(1)}), expected);
        EXPECT_EQ(cents(2), expected.total());
    }
};

// A new invoice with a line; a second editor left open while the invoice is
// saved for the first time (its tag changes); the line saved in that editor
// then reaches the invoice, and the next save stores both lines with their
// totals.
TEST_F(LineEditorFlow, ALineSavedAcrossTheDocumentsFirstSaveReachesIt)
{
    FrmDocumento& invoice = newInvoice(10);
    QPointer<frmDettaglio> first = openEditor(invoice);
    ASSERT_TRUE(first);
    saveLine(*first, Vite);
    EXPECT_TRUE(first.isNull() || !Forms::loaded().contains(first.data()));
    expectShown(invoice, {Vite});

    QPointer<frmDettaglio> second = openEditor(invoice);
    ASSERT_TRUE(second);
    ASSERT_TRUE(save(invoice));
    const long fattId = invoice.IDdoc();
    ASSERT_GE(fattId, 1);
    expectStored(fattId, {Vite});
    EXPECT_EQ(Forms::tagOf(second), QStringLiteral("frmDettaglio_%1_F_001_nuova").arg(fattId));
    EXPECT_EQ(second->IDdoc(), fattId);

    saveLine(*second, Dado);
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    EXPECT_TRUE(second.isNull() || !Forms::loaded().contains(second.data())) << "the editor closes once heard";
    EXPECT_EQ(main->ActiveForm(), &invoice);
    expectShown(invoice, {Vite, Dado});

    ASSERT_TRUE(save(invoice));
    expectStored(fattId, {Vite, Dado});
}

// Two invoices, each with its line editor open: each editor's line reaches
// its own invoice, whichever editor was opened last and whichever saves first.
TEST_F(LineEditorFlow, TwoEditorsOnTwoDocumentsEachReachTheirOwn)
{
    // A new document of a type stands alone: each is saved before the next.
    FrmDocumento& one = newInvoice(10);
    ASSERT_TRUE(save(one));
    FrmDocumento& two = newInvoice(11);
    ASSERT_NE(&one, &two);
    ASSERT_TRUE(save(two));
    QPointer<frmDettaglio> ofOne = openEditor(one);
    QPointer<frmDettaglio> ofTwo = openEditor(two);
    ASSERT_TRUE(ofOne && ofTwo);

    saveLine(*ofOne, Vite);
    expectShown(one, {Vite});
    expectShown(two, {});
    EXPECT_TRUE(ofOne.isNull() || !Forms::loaded().contains(ofOne.data()));
    EXPECT_TRUE(ofTwo && Forms::loaded().contains(ofTwo.data()));

    ASSERT_TRUE(save(one));
    ASSERT_TRUE(ofTwo);
    expectStored(one.IDdoc(), {Vite});
    saveLine(*ofTwo, Perno);
    expectShown(two, {Perno});
    expectShown(one, {Vite});
    ASSERT_TRUE(save(two));
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    expectStored(one.IDdoc(), {Vite});
    expectStored(two.IDdoc(), {Perno});

    // Editors opened again on both, in the other order, each saving a line.
    ofTwo = openEditor(two);
    ofOne = openEditor(one);
    saveLine(*ofTwo, Dado);
    saveLine(*ofOne, Perno);
    expectShown(one, {Vite, Perno});
    expectShown(two, {Perno, Dado});
    ASSERT_TRUE(save(one));
    ASSERT_TRUE(save(two));
    expectStored(one.IDdoc(), {Vite, Perno});
    expectStored(two.IDdoc(), {Perno, Dado});
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
}

// A save stores the totals of the lines it stores, also when the window's
// boxes were not brought up to date with them.
TEST_F(LineEditorFlow, ASaveStoresTheTotalsOfTheLinesItStores)
{
    FrmDocumento& invoice = newInvoice(10);
    QPointer<frmDettaglio> editor = openEditor(invoice);
    ASSERT_TRUE(editor);
    saveLine(*editor, Vite);
    ASSERT_TRUE(save(invoice));
    expectStored(invoice.IDdoc(), {Vite});

    // A line in the set that the boxes do not count yet.
    testlines::append(invoice, QStringLiteral("Dado"), 7.45, 10);
    EXPECT_EQ(invoice.TxtTotale->text(), shown(totalsOf({Vite}).total()));
    ASSERT_TRUE(save(invoice));
    expectStored(invoice.IDdoc(), {Vite, Dado});
}

} // namespace
