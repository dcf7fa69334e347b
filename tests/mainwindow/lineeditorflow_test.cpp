// The line editor in the running main window: a line saved in an editor
// reaches the grid and the totals of the editor's own document at once,
// whether the document was saved for the first time, reloaded or renumbered
// while the editor stood open, or other documents have editors open too;
// every save of a document stores as its totals those of the lines it
// stores; and a document closes only with its line editors, each asked
// first.

#include "documentflow.h"

#include "accountrename.h"

#include "core/childwindows.h"
#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "numbering/frmNumerazione.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "support/boxtyping.h"
#include "support/documentlines.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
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

class LineEditorFlow : public linesflow::DocumentFlow {
protected:
    // The user types the line's price and rate in its editor.
    void typeLine(frmDettaglio& editor, const Line& line)
    {
        bringForward(&editor);
        boxtyping::type(editor.txtPrezzo, shown(line.cents));
        boxtyping::typeInCombo(editor.cboAliquoteIVA, QString::number(line.rate));
    }

    // The user types the line's price and rate in its editor and saves it.
    void saveLine(frmDettaglio& editor, const Line& line)
    {
        typeLine(editor, line);
        editor.Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// ---- A document reloaded while its line editor stands open ------------------

// The numbering tool, "cambia", on document fattId: it gives the document
// the next number of its account (the "Nuovo..." line). The open document
// holds no edits of its own (only its line editor does), so the tool asks
// nothing before it.
void renumber(MDIForm1& main, ui::ScriptedUi& ui, long fattId)
{
    (void)ui;
    frmNumerazione tool(&main);
    tool.setOperazione(QStringLiteral("cambia"));
    tool.setIDdoc(fattId);
    const QList<QListWidgetItem*> next = tool.lstNum->findItems(QStringLiteral("Nuovo..."), Qt::MatchExactly);
    ASSERT_EQ(next.size(), 1);
    next.front()->setCheckState(Qt::Checked);
    tool.lstNum->setCurrentItem(next.front());
    tool.cckMsg->setChecked(false);
    tool.CmdOk->click();
}

// How the document window is shown again, and the number and account it
// then has. An operation on the document asks an editor holding a line not
// yet saved first (a line typed is a change of the document): across those,
// the editor stands open with nothing typed, and the user types the line
// afterwards.
struct Reload {
    const char* name;
    std::function<void(MDIForm1&, ui::ScriptedUi&, FrmDocumento&)> run;
    long number;
    const char* conto = "001";
    bool typedBefore = false;
};

// The line the editor stands on, and the lines the document holds once the
// editor's line is saved (the invoice holds Dado as line 1 before).
struct EditedLine {
    const char* name;
    int nriga;                 // 0: a new line
    std::vector<Line> after;   // Vite saved
};

void PrintTo(const Reload& reload, std::ostream* out)
{
    *out << reload.name;
}

void PrintTo(const EditedLine& line, std::ostream* out)
{
    *out << line.name;
}

const Reload Reloads[] = {
    {"reloaded", [](MDIForm1&, ui::ScriptedUi&, FrmDocumento& invoice) { invoice.CaricaDati(); }, 1, "001", true},
    {"renumbered",
     [](MDIForm1& main, ui::ScriptedUi& ui, FrmDocumento& invoice) { renumber(main, ui, invoice.IDdoc()); }, 2},
    {"account renamed",
     [](MDIForm1& main, ui::ScriptedUi& ui, FrmDocumento&) {
         hub::renameAccount(main, ui, QStringLiteral("001"), QStringLiteral("A01"));
     },
     1, "A01"},
};
const EditedLine EditedLines[] = {
    {"new line", 0, {Dado, Vite}},
    {"line 1", 1, {Vite}},
};

class LineEditorAcrossReload : public LineEditorFlow,
                               public ::testing::WithParamInterface<std::tuple<Reload, EditedLine>> {};

// The editor stands open, with the user's line typed and not yet saved
// where nothing asks it first, while its invoice is shown again with a new
// set of lines. The editor shows the invoice as it is now, and the line it
// then saves goes into the lines the invoice shows: its grid and totals, and
// its next save.
TEST_P(LineEditorAcrossReload, TheLineSavedAfterwardsReachesTheDocument)
{
    const auto& [reload, edited] = GetParam();
    FrmDocumento& invoice = newInvoice(10);
    QPointer<frmDettaglio> first = openEditor(invoice);
    ASSERT_TRUE(first);
    saveLine(*first, Dado);
    ASSERT_TRUE(save(invoice));
    const long fattId = invoice.IDdoc();
    expectStored(fattId, {Dado});

    QPointer<frmDettaglio> editor = edited.nriga == 0 ? openEditor(invoice) : openEditorOnLine(invoice, edited.nriga);
    ASSERT_TRUE(editor);
    if (reload.typedBefore)
        typeLine(*editor, Vite);
    reload.run(*main, ui, invoice);
    ASSERT_TRUE(isOpen(editor));
    if (!reload.typedBefore)
        typeLine(*editor, Vite);

    const QString line = edited.nriga == 0 ? QStringLiteral("nuova") : QStringLiteral("numero 1");
    const QString conto = QString::fromLatin1(reload.conto);
    const QString caption = QStringLiteral("Fattura conto %1 numero %2 del 10/03/2011").arg(conto).arg(reload.number);
    EXPECT_EQ(invoice.windowTitle(), caption);
    EXPECT_EQ(editor->txtFatt_Num->text(), QString::number(reload.number));
    EXPECT_EQ(editor->windowTitle(), caption + QStringLiteral(". Riga di dettaglio ") + line);
    EXPECT_EQ(Forms::tagOf(editor), QStringLiteral("frmDettaglio_%1_F_%2_%3")
                                        .arg(fattId)
                                        .arg(conto, edited.nriga == 0 ? QStringLiteral("nuova") : QStringLiteral("1")));

    editor->Salva();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen(editor));
    expectShown(invoice, edited.after);
    ASSERT_TRUE(save(invoice));
    expectStored(fattId, edited.after);
    EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_NUM, CONTO_ID FROM FATTURE WHERE FATT_ID=%1").arg(fattId)),
              QStringList{QString::number(reload.number) + QLatin1Char('|') + conto});
    // Asked at most once: whether to save the open invoice, by the numbering
    // tool, or whether the account's documents follow its new code.
    EXPECT_LE(ui.shown().size(), 1) << ui.shown().back().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, LineEditorAcrossReload,
                         ::testing::Combine(::testing::ValuesIn(Reloads), ::testing::ValuesIn(EditedLines)),
                         [](const ::testing::TestParamInfo<LineEditorAcrossReload::ParamType>& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// ---- A document closed while its line editor stands open ---------------------

// A saved invoice with one line, changed again, and an editor on a second
// line typed but not saved, closed: the editor asks first, then the
// invoice. A line the user agreed to save is stored with the invoice the
// user agreed to save.
TEST_F(LineEditorFlow, ClosingAsksTheEditorFirstAndStoresTheLineAgreedTo)
{
    const QStringList questions = {
        QStringLiteral("Salvare il nuovo dettaglio del documento conto 001 numero 1 del 10/03/2011?"),
        QStringLiteral("Salvare il documento in uscita conto 001 numero 1 del 10/03/2011?"),
    };
    struct Case {
        const char* name;
        int lineAnswer;
        int documentAnswer;
        std::vector<Line> stored;
        const char* reference;
    } cases[] = {
        {"yes and yes", ui::vbYes, ui::vbYes, {Dado, Vite}, "Ordine 12"},
        {"yes to the line, no to the invoice", ui::vbYes, ui::vbNo, {Dado}, ""},
        {"no to the line, yes to the invoice", ui::vbNo, ui::vbYes, {Dado}, "Ordine 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(QStringLiteral("DELETE FROM FATTURE"));
        execute(QStringLiteral("DELETE FROM DETT_FATTURE"));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=1"));
        const qsizetype before = ui.shown().size();
        QPointer<FrmDocumento> invoice = &newInvoice(10);
        QPointer<frmDettaglio> first = openEditor(*invoice);
        saveLine(*first, Dado);
        ASSERT_TRUE(save(*invoice));
        const long fattId = invoice->IDdoc();
        invoice->TxtRiferimento->setText(QStringLiteral("Ordine 12"));
        QPointer<frmDettaglio> editor = openEditor(*invoice);
        typeLine(*editor, Vite);

        ui.answerMessage(c.lineAnswer);
        ui.answerMessage(c.documentAnswer);
        EXPECT_TRUE(closeWindow(*invoice));

        QStringList asked;
        for (qsizetype i = before; i < ui.shown().size(); ++i)
            asked << ui.shown()[i].text;
        EXPECT_EQ(asked, questions);
        EXPECT_FALSE(isOpen(editor));
        EXPECT_FALSE(isOpen(invoice));
        expectStored(fattId, c.stored);
        EXPECT_EQ(programRows(QStringLiteral("SELECT RIFERIMENTO FROM FATTURE WHERE FATT_ID=%1").arg(fattId)),
                  QStringList{QString::fromUtf8(c.reference)});
    }
}

// An editor whose save refuses its line keeps its invoice open: corrected
// and saved, the line reaches the invoice, which then closes with it.
TEST_F(LineEditorFlow, AnEditorThatStaysOpenKeepsItsDocumentOpen)
{
    QPointer<FrmDocumento> invoice = &newInvoice(10);
    QPointer<frmDettaglio> first = openEditor(*invoice);
    saveLine(*first, Dado);
    ASSERT_TRUE(save(*invoice));
    const long fattId = invoice->IDdoc();
    QPointer<frmDettaglio> editor = openEditor(*invoice);
    typeLine(*editor, Vite);
    boxtyping::type(editor->txtSconto, QStringLiteral("150"));

    ui.answerMessage(ui::vbYes);   // save the line?
    ui.answerMessage(ui::vbOK);    // its discount is refused
    EXPECT_FALSE(closeWindow(*invoice));
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Impossibile inserire uno sconto maggiore del 100%"));
    EXPECT_TRUE(isOpen(invoice));
    EXPECT_TRUE(isOpen(editor));

    boxtyping::type(editor->txtSconto, QStringLiteral("0"));
    editor->Salva();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui.shown().size(), 2) << ui.shown().back().text.toStdString();
    EXPECT_FALSE(isOpen(editor));
    expectShown(*invoice, {Dado, Vite});

    ui.answerMessage(ui::vbYes);   // save the invoice?
    EXPECT_TRUE(closeWindow(*invoice));
    EXPECT_FALSE(isOpen(invoice));
    expectStored(fattId, {Dado, Vite});
}

// Quitting the program with such an editor open asks its question once:
// the program stays open with the invoice and the editor as they were.
TEST_F(LineEditorFlow, QuittingStopsAtTheFirstWindowThatStaysOpen)
{
    QPointer<FrmDocumento> invoice = &newInvoice(10);
    QPointer<frmDettaglio> editor = openEditor(*invoice);
    typeLine(*editor, Vite);
    boxtyping::type(editor->txtSconto, QStringLiteral("150"));

    ui.answerMessage(ui::vbYes);   // save the line?
    ui.answerMessage(ui::vbOK);    // its discount is refused
    EXPECT_FALSE(main->close());
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Impossibile inserire uno sconto maggiore del 100%"));
    EXPECT_TRUE(isOpen(invoice));
    EXPECT_TRUE(isOpen(editor));
    EXPECT_TRUE(main->isVisible());
}

// An editor open on a new invoice when the invoice is saved for the first
// time shows it as an editor opened on the saved invoice does.
TEST_F(LineEditorFlow, AnEditorOpenAcrossTheFirstSaveShowsTheSavedDocument)
{
    FrmDocumento& invoice = newInvoice(10);
    QPointer<frmDettaglio> editor = openEditor(invoice);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txtFatt_Num->text(), QString());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Fattura conto 001 nuovo. Riga di dettaglio nuova"));
    ASSERT_TRUE(save(invoice));
    EXPECT_EQ(editor->txtFatt_Num->text(), QStringLiteral("1"));
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("Fattura conto 001 numero 1 del 10/03/2011. Riga di dettaglio nuova"));

    // The same as an editor opened now.
    editor->Annulla();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<frmDettaglio> opened = openEditor(invoice);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->txtFatt_Num->text(), QStringLiteral("1"));
    EXPECT_EQ(opened->windowTitle(),
              QStringLiteral("Fattura conto 001 numero 1 del 10/03/2011. Riga di dettaglio nuova"));
}

} // namespace
