// The windows that list documents in the running main window follow every
// operation on the documents they show: the register, a list of documents,
// the payments list, the VAT summary and the print dialog preset on a
// document show it as stored after it is renumbered, after its account's
// code changes, after it goes to the trash, and after its own window saves
// it with another date. A document is open in one
// window at most, found by the document whatever account its list showed,
// and opened under the account it has now.

#include "hubsandbox.h"

#include "accountrename.h"

#include "core/datachanges.h"
#include "core/documentlists.h"
#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "incoming/frmDocEntrata.h"
#include "incoming/frmRiepilogoIVA.h"
#include "numbering/numberingoperations.h"
#include "payments/frmPagamenti.h"
#include "payments/paymentrows.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "printing/frmStampe.h"
#include "register/FinestraListaDoc.h"
#include "register/frmEliminaDoc.h"
#include "register/frmGrigliaDoc.h"
#include "support/seeding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <functional>

namespace {

// Two invoices of March 2011 of the year's account for the party ROSSI, the
// first with one instalment; the counter of invoices at 3.
class ListsFollow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        first = invoice(1, QStringLiteral("2011-03-05"));
        invoice(2, QStringLiteral("2011-03-08"));
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=3 WHERE ANNO=2011"));
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, "
                           "PAGATO, BLOCCATO) VALUES (?, 'E', '2011-04-05', 122, 'Rata', 0, 0)"),
            {vb::Variant(first)});
    }

public:
    long invoice(long numero, const QString& data)
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                           "IMPONIBILE_IVA, IMP_IVA, ALIAS, STATO_PAG) "
                           "VALUES ('F', ?, ?, 2011, ?, 122, 100, 22, 'ROSSI', 'N')"),
            {vb::Variant(numero), vb::Variant(conto), vb::Variant(data)});
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    }

    // The account's code changed through the accounts list and its editor.
    void renameAccount(const QString& from, const QString& to)
    {
        hub::renameAccount(*main, ui, from, to);
        ASSERT_EQ(programRows(QStringLiteral("SELECT DISTINCT CONTO_ID FROM FATTURE")), QStringList{to});
    }

    // The first invoice renumbered as the numbering tool does it: the next
    // number of the counter, dated 10/03/2011, named to the windows.
    void renumber()
    {
        ASSERT_TRUE(core::runChange(
            core::DataChange::document(QStringLiteral("U"), first, QStringLiteral("Cambia numero documento")), [&] {
                return numbering::cambia({QStringLiteral("F"), conto, 2011}, first, 0, vb::DateSerial(2011, 3, 10))
                    .has_value();
            }));
    }

    // The first invoice opened in its window, moved to 07/03/2011 and saved
    // by the main window's Salva; its window stays open.
    void saveOnAnotherDay()
    {
        main->ApriDoc(QStringLiteral("F"), conto, 2011, first);
        auto* document = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        ASSERT_NE(document, nullptr);
        document->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 7)));
        main->Salva();
        ASSERT_EQ(programRows(QStringLiteral("SELECT DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(first)),
                  QStringList{QStringLiteral("07/03/2011")});
        ASSERT_EQ(messages(), QStringList());
    }

    // The first invoice to the trash through the trash dialog.
    void trash()
    {
        frmEliminaDoc dialog;
        dialog.setIDdoc(first);
        ASSERT_EQ(dialog.tvwDocumenti->topLevelItemCount(), 1);
        ui.answerMessage(ui::vbYes);   // to the trash?
        dialog.cmdOk->click();
        ASSERT_EQ(programRows(QStringLiteral("SELECT ELIMINATO FROM FATTURE WHERE FATT_ID=%1").arg(first)),
                  QStringList{QStringLiteral("Vero")});
    }

    QString conto;
    long first = 0;
};

// One kind of window that lists documents: how it is opened, and how it
// shows the first invoice ("number account date", empty when it does not).
struct ListKind {
    const char* name;
    std::function<QWidget*(MDIForm1&)> open;
    std::function<QString(QWidget&, long)> shown;
};

QString numberAndAccount(const QString& numero, const QString& conto, const QString& data)
{
    return numero + QLatin1Char(' ') + conto + QLatin1Char(' ') + data;
}

const ListKind Kinds[] = {
    {"Register",
     [](MDIForm1& main) {
         main.Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
         return main.ActiveForm();
     },
     [](QWidget& window, long id) {
         const widgets::FlexGrid* grid = dynamic_cast<frmGrigliaDoc&>(window).fxgDoc;
         for (int row = 1; row < grid->rows(); ++row)
             if (grid->textMatrix(row, 0) == QString::number(id) && grid->textMatrix(row, 7) == QLatin1String("Uscita"))
                 return numberAndAccount(grid->textMatrix(row, 8), grid->textMatrix(row, 5), grid->textMatrix(row, 9));
         return QString();
     }},
    {"ListOfDocuments",
     [](MDIForm1& main) {
         main.CaricaListaDoc(core::partyDocuments(QStringLiteral("ROSSI")), QStringLiteral("Documenti di ROSSI"));
         return main.ActiveForm();
     },
     [](QWidget& window, long id) {
         const QListWidget* list = dynamic_cast<FinestraListaDoc&>(window).List1;
         static const QRegularExpression line(QStringLiteral("n° (\\S+) conto (\\S+) del (\\S+)$"));
         for (int row = 0; row < list->count(); ++row)
             if (list->item(row)->data(Qt::UserRole).toLongLong() == id) {
                 const QRegularExpressionMatch match = line.match(list->item(row)->text());
                 return numberAndAccount(match.captured(1), match.captured(2), match.captured(3));
             }
         return QString();
     }},
    {"PaymentsList",
     [](MDIForm1& main) {
         main.CaricaPagamenti(main.ImpostaFiltroPag(QStringLiteral("T"), false, 0, 0));
         return main.ActiveForm();
     },
     [](QWidget& window, long id) {
         const widgets::FlexGrid* grid = dynamic_cast<frmPagamenti&>(window).fxgPagamenti;
         for (int row = 1; row < grid->rows(); ++row)
             if (grid->textMatrix(row, payments::ColIdDoc) == QString::number(id))
                 return numberAndAccount(grid->textMatrix(row, payments::ColNumeroDoc),
                                         grid->textMatrix(row, payments::ColContoDoc),
                                         grid->textMatrix(row, payments::ColDataDoc));
         return QString();
     }},
    {"VatSummary",
     [](MDIForm1& main) {
         main.CaricaRiepilogoIVA();
         auto* summary = dynamic_cast<frmRiepilogoIVA*>(main.ActiveForm());
         summary->cmbConto_ID->setCurrentIndex(0);   // every account
         return summary;
     },
     [](QWidget& window, long id) {
         for (const core::vatsummary::MonthRow& row : dynamic_cast<frmRiepilogoIVA&>(window).righeMese())
             if (row.id == id && row.mov == QLatin1String("U"))
                 return numberAndAccount(row.numero, row.conto, vb::CStr(vb::Variant(row.data)));
         return QString();
     }},
};

// What happens to the first invoice, and how the lists show it afterwards
// ("account" stands for the year's account; empty: not shown).
struct Operation {
    const char* name;
    std::function<void(ListsFollow&)> run;
    const char* shown;
    // The print dialog's number and day of March 2011 afterwards.
    const char* numero;
    int giorno;
};

const Operation Operations[] = {
    {"Renumbered", [](ListsFollow& t) { t.renumber(); }, "3 account 10/03/2011", "3", 10},
    {"AccountRenamed", [](ListsFollow& t) { t.renameAccount(t.conto, QStringLiteral("A01")); }, "1 A01 05/03/2011", "1",
     5},
    // Gone, the invoice leaves the print dialog's boxes as they were.
    {"Trashed", [](ListsFollow& t) { t.trash(); }, "", "1", 5},
    {"SavedOnAnotherDay", [](ListsFollow& t) { t.saveOnAnotherDay(); }, "1 account 07/03/2011", "1", 7},
};

QString shownAfter(const Operation& operation, const QString& conto)
{
    return QString::fromLatin1(operation.shown).replace(QStringLiteral("account"), conto);
}

// Each kind of list, open while each operation happens, shows the first
// invoice as it is stored afterwards.
class EachListAfterEachOperation : public ListsFollow, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EachListAfterEachOperation, ShowsTheDocumentAsStored)
{
    const ListKind& kind = Kinds[std::get<0>(GetParam())];
    const Operation& operation = Operations[std::get<1>(GetParam())];
    QWidget* list = kind.open(*main);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(kind.shown(*list, first), numberAndAccount(QStringLiteral("1"), conto, QStringLiteral("05/03/2011")));
    operation.run(*this);
    EXPECT_EQ(kind.shown(*list, first), shownAfter(operation, conto));
    EXPECT_EQ(ui.unusedAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, EachListAfterEachOperation,
                         testing::Combine(testing::Range(0, int(std::size(Kinds))),
                                          testing::Range(0, int(std::size(Operations)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(Kinds[std::get<0>(info.param)].name) + "_"
                                    + Operations[std::get<1>(info.param)].name;
                         });

// The print dialog preset on the first invoice takes its number, date and
// account as stored after each operation.
class PrintDialogAfterEachOperation : public ListsFollow, public testing::WithParamInterface<int> {};

TEST_P(PrintDialogAfterEachOperation, ShowsTheDocumentAsStored)
{
    const Operation& operation = Operations[GetParam()];
    main->StampaDoc(first, QStringLiteral("U"));
    auto* dialog = dynamic_cast<frmStampe*>(main->frmStampe());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->txtFatt_Num->text(), QStringLiteral("1"));
    operation.run(*this);
    const QString shown = shownAfter(operation, conto);
    EXPECT_EQ(dialog->txtFatt_Num->text(), QString::fromLatin1(operation.numero));
    EXPECT_EQ(dialog->cmbConto_ID->currentText(), shown.isEmpty() ? conto : shown.section(QLatin1Char(' '), 1, 1));
    EXPECT_EQ(dialog->dtpDal->value().toDate(), vb::DateSerial(2011, 3, operation.giorno));
    EXPECT_EQ(dialog->dtpAl->value().toDate(), vb::DateSerial(2011, 3, operation.giorno));
}

INSTANTIATE_TEST_SUITE_P(PrintDialog, PrintDialogAfterEachOperation, testing::Range(0, int(std::size(Operations))),
                         [](const testing::TestParamInfo<int>& info) { return std::string(Operations[info.param].name); });

// An incoming invoice's own save, moving it to another day, reaches the
// print dialog preset on it and the VAT summary, and leaves the invoice in
// front.
TEST_F(ListsFollow, AnIncomingDocumentSavedOnAnotherDayIsFollowedByTheWindowsThatHoldIt)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                           "IMPONIBILE_IVA, IMP_IVA, TOT_FATT) VALUES ('F', '%1', '7', '2011-03-05', 2011, 1, "
                           "'ROSSI', 100, 22, 122)")
                .arg(conto));
    const long doc = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).first().toLong();
    QWidget* summary = Kinds[3].open(*main);
    const auto dayInSummary = [&] {
        for (const core::vatsummary::MonthRow& row : dynamic_cast<frmRiepilogoIVA&>(*summary).righeMese())
            if (row.id == doc && row.mov == QLatin1String("E"))
                return vb::Day(row.data);
        return 0;
    };
    ASSERT_EQ(dayInSummary(), 5);
    main->StampaDoc(doc, QStringLiteral("E"));
    auto* dialog = dynamic_cast<frmStampe*>(main->frmStampe());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->dtpDal->value().toDate(), vb::DateSerial(2011, 3, 5));

    main->ApriDocEntrata(QStringLiteral("F"), conto, 2011, doc);
    auto* window = dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    ASSERT_NE(window, nullptr);
    window->dtpData_Doc->setValue(vb::Variant(vb::DateSerial(2011, 3, 7)));
    main->Salva();
    ASSERT_EQ(programRows(QStringLiteral("SELECT DATA_FATT FROM DOC_ENTRATA WHERE FATT_ID=%1").arg(doc)),
              QStringList{QStringLiteral("07/03/2011")});
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(dialog->txtFatt_Num->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->dtpDal->value().toDate(), vb::DateSerial(2011, 3, 7));
    EXPECT_EQ(dialog->dtpAl->value().toDate(), vb::DateSerial(2011, 3, 7));
    EXPECT_EQ(dayInSummary(), 7);
    EXPECT_EQ(main->ActiveForm(), window);
}

// A number typed by the user takes the dialog off the document: a later
// renumbering leaves the user's boxes alone.
TEST_F(ListsFollow, ThePrintDialogSetOtherwiseByTheUserIsLeftAlone)
{
    main->StampaDoc(first, QStringLiteral("U"));
    auto* dialog = dynamic_cast<frmStampe*>(main->frmStampe());
    ASSERT_NE(dialog, nullptr);
    dialog->txtFatt_Num->setText(QStringLiteral("7"));
    renumber();
    EXPECT_EQ(dialog->txtFatt_Num->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->dtpDal->value().toDate(), vb::DateSerial(2011, 3, 5));
}

// After the account's code changed, a list read before it still names the
// old code: the invoice opened from such a row opens under its new code and
// saves what the user typed; opened again, from the old code or the new, it
// is the same window.
TEST_F(ListsFollow, ADocumentOpensOnceUnderTheAccountItHasNow)
{
    renameAccount(conto, QStringLiteral("A01"));
    main->ApriDoc(QStringLiteral("F"), conto, 2011, first);   // the row read before the change
    auto* document = dynamic_cast<FrmDocumento*>(main->ActiveForm());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Forms::tagOf(document), QStringLiteral("FrmDocumento_%1_F_A01").arg(first));
    document->TxtRiferimento->setText(QStringLiteral("Ordine 12"));
    main->Salva();
    EXPECT_EQ(programRows(QStringLiteral("SELECT CONTO_ID, RIFERIMENTO FROM FATTURE WHERE FATT_ID=%1").arg(first)),
              QStringList{QStringLiteral("A01|Ordine 12")});
    EXPECT_EQ(ui.unusedAnswers(), 0);

    main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
    for (const QString& code : {QStringLiteral("A01"), conto}) {
        main->ApriDoc(QStringLiteral("F"), code, 2011, first);
        EXPECT_EQ(main->ActiveForm(), document) << code.toStdString();
    }
    int windows = 0;
    for (QWidget* window : Forms::loaded())
        windows += windowkinds::is(window, WindowKind::FrmDocumento) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

// An incoming document open while its account's code changes, then saved
// under another account, names the account it is filed under in its caption
// and is found under it.
TEST_F(ListsFollow, AnIncomingDocumentIsNamedByTheAccountItIsFiledUnder)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                           "IMPONIBILE_IVA, IMP_IVA, TOT_FATT) VALUES ('F', '%1', '7', '2011-03-10', 2011, 1, "
                           "'ROSSI', 100, 22, 122)")
                .arg(conto));
    const long doc = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).first().toLong();
    main->ApriDocEntrata(QStringLiteral("F"), conto, 2011, doc);
    QPointer<frmDocEntrata> window = dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    ASSERT_NE(window, nullptr);
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                           "VALUES ('B02', 2011, 'Secondo', '/')"));

    renameAccount(conto, QStringLiteral("A01"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fattura in entrata conto A01 numero 7 del 10/03/2011"));
    EXPECT_EQ(Forms::tagOf(window), QStringLiteral("frmDocEntrata_%1_F_A01").arg(doc));

    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    ASSERT_EQ(main->ActiveForm(), window.data());
    window->cmbConto->setCurrentIndex(window->cmbConto->findText(QStringLiteral("B02")));
    main->Salva();
    EXPECT_EQ(programRows(QStringLiteral("SELECT CONTO_ID FROM DOC_ENTRATA")), QStringList{QStringLiteral("B02")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fattura in entrata conto B02 numero 7 del 10/03/2011"));
    main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("B02"), 2011, doc);
    EXPECT_EQ(main->ActiveForm(), window.data());
}

// The trash closes the window of a document it takes, whatever account the
// window was opened under, and the lists follow.
TEST_F(ListsFollow, ADocumentGoneToTheTrashIsShownByNoWindow)
{
    main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
    QWidget* list = main->ActiveForm();
    main->ApriDoc(QStringLiteral("F"), conto, 2011, first);
    QPointer<QWidget> document = main->ActiveForm();
    ASSERT_TRUE(windowkinds::is(document, WindowKind::FrmDocumento));
    Forms::setTag(document, QStringLiteral("FrmDocumento_%1_F_VECCHIO").arg(first));   // opened under an old code
    trash();
    EXPECT_TRUE(document.isNull() || !document->isVisible());
    EXPECT_EQ(Kinds[0].shown(*list, first), QString());
}

// The window of a document to trash whose save is refused at its question
// stays open: every document stays out of the trash, and the user is told
// which window stopped it.
TEST_F(ListsFollow, ADocumentWindowKeptOpenStopsTheTrashWithAMessage)
{
    main->ApriDoc(QStringLiteral("F"), conto, 2011, first);
    QPointer<FrmDocumento> document = dynamic_cast<FrmDocumento*>(main->ActiveForm());
    ASSERT_TRUE(document);
    // After the second invoice's date: its save refuses the order.
    document->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 9)));
    document->TxtRiferimento->setText(QStringLiteral("Ordine 12"));
    ASSERT_TRUE(document->Modificato());
    const QString title = document->windowTitle();
    frmEliminaDoc dialog;
    dialog.setIDdoc(first);
    ui.answerMessage(ui::vbYes);   // to the trash?
    ui.answerMessage(ui::vbYes);   // save the invoice first?
    ui.answerMessage(ui::vbOK);    // the save refused
    ui.answerMessage(ui::vbOK);    // the trash stopped
    dialog.cmdOk->click();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isVisible());
    EXPECT_EQ(document->TxtRiferimento->text(), QStringLiteral("Ordine 12"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT ELIMINATO, DATA_FATT FROM FATTURE WHERE FATT_ID=%1").arg(first)),
              QStringList{QStringLiteral("Falso|05/03/2011")});
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Operazione annullata: la finestra \"") + title))
        << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.unusedAnswers(), 0);
    dropUnsavedDocuments();
}

// A document that is no longer stored opens no window.
TEST_F(ListsFollow, ADocumentNoLongerStoredOpensNoWindow)
{
    execute(QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID=%1").arg(first));
    ui.answerMessage(ui::vbOK);
    main->ApriDoc(QStringLiteral("F"), conto, 2011, first);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il documento selezionato non esiste più.")});
    for (QWidget* window : Forms::loaded())
        EXPECT_FALSE(windowkinds::is(window, WindowKind::FrmDocumento));
}

} // namespace
