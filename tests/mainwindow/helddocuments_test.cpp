// Operations on a document open in its window, in the running main window:
// a payment and every other change of its instalments, a generation and a
// renumbering first ask the window when it holds changes not saved (saved
// on Yes; on No the window keeps them and the operation stops with a
// message), and afterwards the window shows the document as stored: its
// number, account, lock, payment state and links, or it closes when the
// document is gone.

#include "hubsandbox.h"

#include "accountrename.h"

#include "core/datachanges.h"
#include "core/paymentstate.h"
#include "core/workingmode.h"
#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "incoming/frmDocEntrata.h"
#include "numbering/frmNumerazione.h"
#include "payments/frmPagamenti.h"
#include "payments/instalments.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/statusbar.h"
#include "register/frmGenera.h"
#include "register/trash.h"
#include "support/boxtyping.h"
#include "support/documentlines.h"
#include "support/seeding.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

namespace {

// The invoice every case works on, as its window names it once saved.
const QString Invoice = QStringLiteral("Fattura conto 001 numero 1 del 10/03/2011");
const QString ClosingQuestion = QStringLiteral("Salvare il documento in uscita conto 001 numero 1 del 10/03/2011?");
const QString UnlockQuestion =
    QStringLiteral("Il documento è bloccato perchè ci sono pagamenti effettuati. Sbloccare il documento?");

QString keptMessage(const QString& window)
{
    return QStringLiteral("Operazione annullata: la finestra \"") + window
           + QStringLiteral("\" è aperta con modifiche non salvate.\r\nSalvare o chiudere la finestra e ripetere "
                            "l'operazione.");
}

class HeldDocuments : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        ModGlobali::LivelloUtente = 2;
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    FrmDocumento& open(const QString& tipo, long id = 0)
    {
        main->ApriDoc(tipo, QStringLiteral("001"), 2011, id);
        auto* window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static void addLine(FrmDocumento& window, double importo)
    {
        testlines::append(window, QStringLiteral("Riga"), importo, 22);
        testlines::handBack(window);
    }

    // A new document of one line of importo at 22%, dated 10/03/2011, saved
    // in its window, which stays open.
    FrmDocumento& saved(const QString& tipo, double importo)
    {
        FrmDocumento& window = open(tipo);
        window.DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 10)));
        addLine(window, importo);
        window.Salva();
        EXPECT_GE(window.IDdoc(), 1);
        EXPECT_TRUE(ui.shown().isEmpty());
        return window;
    }

    // An instalment of the document due 10/04/2011, paid on 20/03/2011 or
    // not, with the document's payment state (and lock) as a payment sets it.
    static long instalment(long doc, double importo, bool paid, const QString& movimento = QStringLiteral("E"))
    {
        execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, "
                               "PAGATO, DATA_PAG, MEZ_PAG) VALUES (%1, '%2', '2011-04-10', %3, 'Rata', %4, %5, "
                               "'BONIFICO')")
                    .arg(doc)
                    .arg(movimento)
                    .arg(importo)
                    .arg(paid ? -1 : 0)
                    .arg(paid ? QStringLiteral("'2011-03-20'") : QStringLiteral("NULL")));
        ModPagamenti::ImpostaStatoPag(doc, ModPagamenti::movCassaOf(movimento),
                                      payments::totaleDocumento(doc, movimento));
        return programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).value(0).toLong();
    }

    // The payments list of the document, as its register opens it, with
    // instalment pagId selected.
    frmPagamenti& payments(long doc, long pagId, const QString& movimento = QStringLiteral("E"))
    {
        main->CaricaPagamenti(main->ImpostaFiltroPag(movimento, false, 0, doc));
        auto* list = dynamic_cast<frmPagamenti*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(list->selezionaRata(pagId));
        return *list;
    }

    // The date picker of a payment answers day.
    void pickDay(const QDate& day)
    {
        ui.answerModal([day](QWidget& calendar) {
            auto* view = calendar.findChild<QCalendarWidget*>();
            ASSERT_NE(view, nullptr);
            emit view->activated(day);
        });
    }

    // The numbering tool, opened on the document in mode, with the first
    // line of its numbers ticked.
    std::unique_ptr<frmNumerazione> numberingTool(const QString& mode, long doc)
    {
        auto tool = std::make_unique<frmNumerazione>(main);
        tool->setOperazione(mode);
        tool->setIDdoc(doc);
        if (tool->lstNum->count() > 0)
            tool->lstNum->item(0)->setCheckState(Qt::Checked);
        return tool;
    }

    // The generation dialog opened on the document, generating a document
    // of the type at index (0 Fattura, 3 Documento di trasporto) in account
    // 001, linked to it where the types allow it.
    static std::unique_ptr<frmGenera> generation(long doc, int index = 0)
    {
        auto dialog = std::make_unique<frmGenera>();
        dialog->setIDdoc(doc);
        dialog->cmbTipoDuplicato->setCurrentIndex(index);
        return dialog;
    }

    static void secondAccount()
    {
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                               "VALUES ('002', 2011, 'Secondo', '/')"));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
                               "VALUES (2011, '002', 1, 1, 1, 1, 1, 1)"));
    }

    // What the window shows of its document: caption, number, account,
    // lock, the payment and the links panels; "chiusa" once it has closed.
    static QString shown(const QPointer<FrmDocumento>& window)
    {
        if (!window || !Forms::loaded().contains(window.data()))
            return QStringLiteral("chiusa");
        const widgets::Panel& links = window->StatusBar1->panel(QStringLiteral("D"));
        return QStringList{window->windowTitle(), window->txtFatt_Num->text(), window->txtConto_ID->text(),
                           window->cckBloccata->isChecked() ? QStringLiteral("bloccato") : QStringLiteral("libero"),
                           window->StatusBar1->panel(QStringLiteral("F")).text(),
                           links.visible() ? links.text() : QString()}
            .join(QStringLiteral(" | "));
    }

    static QString stored(const QString& sql) { return programRows(sql).join(QLatin1Char(';')); }

    void bringForward(QWidget* window)
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    // Documento > Dettaglio > Aggiungi on the document, or Modifica on its
    // line nriga: the line editor it opens.
    QPointer<frmDettaglio> openEditor(FrmDocumento& document, int nriga = 0)
    {
        bringForward(&document);
        if (nriga > 0)
            document.dbgDoc->setRow(nriga);
        main->menuClick(nriga > 0 ? QStringLiteral("mnuDocumentoDettaglioModifica")
                                  : QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // The user types a line of 12,35 at 22% in the editor, not saved yet.
    void typeLine(frmDettaglio& editor)
    {
        bringForward(&editor);
        boxtyping::type(editor.txtPrezzo, QStringLiteral("12,35"));
        boxtyping::typeInCombo(editor.cboAliquoteIVA, QStringLiteral("22"));
    }

    static bool isOpen(QWidget* window) { return window && Forms::loaded().contains(window); }
};

// ---------------------------------------------------------------------------
// The user's case: an invoice paid from the payments list while its window
// is open.

TEST_F(HeldDocuments, AnInvoicePaidWhileOpenShowsItsLockAndAsksBeforeItIsChangedAgain)
{
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    const long doc = window.IDdoc();
    const long rata = instalment(doc, 122, false);
    frmPagamenti& list = payments(doc, rata);

    pickDay(QDate(2011, 3, 20));
    list.Paga(true);

    EXPECT_EQ(stored(QStringLiteral("SELECT BLOCCATA, STATO_PAG FROM FATTURE")), QStringLiteral("Vero|S"));
    EXPECT_TRUE(window.cckBloccata->isChecked()) << "the window shows the lock the payment set";
    EXPECT_TRUE(window.bloccato());
    EXPECT_EQ(window.StatusBar1->panel(QStringLiteral("F")).text(), QStringLiteral("Documento saldato"));
    EXPECT_FALSE(window.Modificato());

    // A line more: the locked invoice is unlocked first, after its question.
    ui.answerMessage(ui::vbYes);
    window.cckBloccata->setChecked(false);
    addLine(window, 100);
    window.Salva();

    EXPECT_EQ(messages(), QStringList{UnlockQuestion});
    EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT, STATO_PAG, BLOCCATA FROM FATTURE")), QStringLiteral("244|P|Vero"));
    EXPECT_TRUE(window.cckBloccata->isChecked());
    EXPECT_EQ(window.StatusBar1->panel(QStringLiteral("F")).text(), QStringLiteral("Documento con pagamenti parziali"));
}

// ---------------------------------------------------------------------------
// An open window without changes shows its document as the operation left it.

struct Reload {
    const char* name;
    // Runs the operation on the invoice (one line of 100, total 122, saved
    // in account 001 as number 1 on 10/03/2011), its answers scripted.
    std::function<void(HeldDocuments&, long doc)> run;
    // What the window shows afterwards, worked out by hand.
    QString shows;
};

void PrintTo(const Reload& c, std::ostream* out)
{
    *out << c.name;
}

class HeldDocumentsReload : public HeldDocuments, public ::testing::WithParamInterface<Reload> {
public:
    // The fixture's helpers for the cases.
    using HeldDocuments::generation;
    using HeldDocuments::instalment;
    using HeldDocuments::numberingTool;
    using HeldDocuments::payments;
    using HeldDocuments::pickDay;
    using HeldDocuments::secondAccount;
    using hub::HubTest::main;
    ui::ScriptedUi& script() { return ui; }
};

TEST_P(HeldDocumentsReload, TheOpenWindowShowsTheStoredDocument)
{
    QPointer<FrmDocumento> window = &saved(QStringLiteral("F"), 100);
    ASSERT_EQ(shown(window), Invoice + QStringLiteral(" | 1 | 001 | libero | Documento da saldare | "));

    GetParam().run(*this, window->IDdoc());

    EXPECT_EQ(shown(window), GetParam().shows);
    if (window && Forms::loaded().contains(window.data())) {
        EXPECT_FALSE(window->Modificato());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, HeldDocumentsReload,
    ::testing::Values(
        Reload{"Payment",
               [](HeldDocuments& t, long doc) {
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   frmPagamenti& list = f.payments(doc, f.instalment(doc, 122, false));
                   f.pickDay(QDate(2011, 3, 20));
                   list.Paga(true);
               },
               Invoice + QStringLiteral(" | 1 | 001 | bloccato | Documento saldato | ")},
        Reload{"PartPaymentEdited",
               [](HeldDocuments& t, long doc) {
                   // An instalment of 61 paid with the editor: the rest stays due.
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   f.instalment(doc, 61, false);
                   f.payments(doc, f.instalment(doc, 61, false));
                   ModGlobali::OperazioneCorrente = QStringLiteral("mod");
                   f.script().answerModal([](QWidget& editor) {
                       editor.findChild<QCheckBox*>(QStringLiteral("cckPagato"))->setChecked(true);
                       editor.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                   });
                   f.main->CaricaModPag();
               },
               Invoice + QStringLiteral(" | 1 | 001 | bloccato | Documento con pagamenti parziali | ")},
        Reload{"NewNumber",
               [](HeldDocuments& t, long doc) {
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   auto tool = f.numberingTool(QStringLiteral("cambia"), doc);   // "Nuovo...": number 2
                   f.script().answerMessage(ui::vbYes);
                   f.script().answerMessage(ui::vbOK);
                   tool->CmdOk->click();
               },
               QStringLiteral("Fattura conto 001 numero 2 del 10/03/2011 | 2 | 001 | libero | Documento da saldare | ")},
        Reload{"OtherAccount",
               [](HeldDocuments& t, long doc) {
                   // Account 002 has no invoice of 2011: number 1 of 1 January.
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   f.secondAccount();
                   auto tool = f.numberingTool(QStringLiteral("sposta"), doc);
                   f.script().answerMessage(ui::vbYes);
                   f.script().answerMessage(ui::vbOK);
                   tool->CmdOk->click();
                   EXPECT_NE(Forms::withTag(windowtags::documento(doc, QStringLiteral("F"), QStringLiteral("002"))),
                             nullptr)
                       << "found again under its new account";
               },
               QStringLiteral("Fattura conto 002 numero 1 del 01/01/2011 | 1 | 002 | libero | Documento da saldare | ")},
        Reload{"GenerationLinked",
               [](HeldDocuments& t, long doc) {
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   auto dialog = f.generation(doc, 3);
                   ASSERT_TRUE(dialog->cckCollega->isChecked());
                   f.script().answerMessage(ui::vbOK);
                   dialog->cmdOk->click();
               },
               Invoice + QStringLiteral(" | 1 | 001 | libero | Documento da saldare | Esitono documenti collegati")},
        Reload{"DeletedForGoodFromTheTrash",
               [](HeldDocuments& t, long doc) {
                   auto& f = static_cast<HeldDocumentsReload&>(t);
                   testwrites::execute(QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1 WHERE FATT_ID=%1").arg(doc));
                   auto tool = f.numberingTool(QStringLiteral("cestino"), doc);
                   tool->lstDoc->item(0)->setCheckState(Qt::Checked);
                   f.script().answerMessage(ui::vbYes);
                   f.script().answerMessage(ui::vbOK);
                   tool->cmdElim->click();
               },
               QStringLiteral("chiusa")}),
    [](const ::testing::TestParamInfo<Reload>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A window with changes not saved is asked first, by every operation on its
// document: Yes saves them and the operation runs on the saved document; No
// keeps them in the window and stops the operation with a message.

struct Settle {
    const char* name;
    // The invoice's instalments, planted before its window is opened;
    // their PAG_IDs.
    std::function<std::vector<long>(HeldDocuments&, long doc)> plant;
    // Runs the operation; agree scripts the answer to the window's
    // question, where the operation asks it, and tells whether it is Yes.
    std::function<void(HeldDocuments&, long doc, const std::vector<long>& rate, const std::function<bool()>& agree)> run;
    // The question the window is asked.
    QString question;
    // What the operation changes, before and after it.
    QString effect;
    QString before;
    QString after;
};

void PrintTo(const Settle& c, std::ostream* out)
{
    *out << c.name;
}

class HeldDocumentsSettle : public HeldDocuments, public ::testing::WithParamInterface<std::tuple<Settle, bool>> {
public:
    using HeldDocuments::generation;
    using HeldDocuments::instalment;
    using HeldDocuments::numberingTool;
    using HeldDocuments::payments;
    using HeldDocuments::pickDay;
    using hub::HubTest::main;
    ui::ScriptedUi& script() { return ui; }
};

TEST_P(HeldDocumentsSettle, AWindowWithChangesIsAskedFirst)
{
    const Settle& c = std::get<0>(GetParam());
    const bool yes = std::get<1>(GetParam());
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    const long doc = window.IDdoc();
    const std::vector<long> rate = c.plant(*this, doc);
    window.CaricaDati();   // the window shows the instalments' lock, as opened now
    if (window.cckBloccata->isChecked()) {
        ui.answerMessage(ui::vbYes);
        window.cckBloccata->setChecked(false);
    }
    addLine(window, 100);   // 244 shown, 122 stored
    const qsizetype asked = messages().size();

    const auto agree = [&] {
        ui.answerMessage(yes ? ui::vbYes : ui::vbNo);
        if (!yes)
            ui.answerMessage(ui::vbOK);   // the operation stops
        return yes;
    };
    c.run(*this, doc, rate, agree);

    const QStringList shownNow = messages().mid(asked);
    ASSERT_TRUE(shownNow.contains(c.question)) << shownNow.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(c.effect), yes ? c.after : c.before);
    if (yes) {
        EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(doc)), QStringLiteral("244"));
        EXPECT_FALSE(window.Modificato());
        EXPECT_FALSE(shownNow.contains(keptMessage(Invoice)));
    } else {
        EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(doc)), QStringLiteral("122"));
        EXPECT_TRUE(window.Modificato());
        EXPECT_EQ(window.TxtTotale->text(), QStringLiteral("244,00"));
        EXPECT_EQ(shownNow.last(), keptMessage(Invoice));
    }
}

std::vector<long> unpaid122(HeldDocuments& t, long doc)
{
    return {static_cast<HeldDocumentsSettle&>(t).instalment(doc, 122, false)};
}

INSTANTIATE_TEST_SUITE_P(
    Operations, HeldDocumentsSettle,
    ::testing::Combine(
        ::testing::Values(
            Settle{"Payment", unpaid122,
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       frmPagamenti& list = f.payments(doc, rate[0]);
                       f.pickDay(QDate(2011, 3, 20));
                       agree();
                       list.Paga(true);
                   },
                   ClosingQuestion, QStringLiteral("SELECT PAGATO FROM PAGAMENTI"), QStringLiteral("Falso"),
                   QStringLiteral("Vero")},
            Settle{"PaymentCancelled",
                   [](HeldDocuments& t, long doc) {
                       return std::vector<long>{static_cast<HeldDocumentsSettle&>(t).instalment(doc, 122, true)};
                   },
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       frmPagamenti& list = f.payments(doc, rate[0]);
                       f.script().answerMessage(ui::vbYes);   // cancel the payment
                       agree();
                       list.Paga(false);
                   },
                   ClosingQuestion, QStringLiteral("SELECT PAGATO FROM PAGAMENTI"), QStringLiteral("Vero"),
                   QStringLiteral("Falso")},
            Settle{"Deletion", unpaid122,
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       frmPagamenti& list = f.payments(doc, rate[0]);
                       f.script().answerMessage(ui::vbYes);   // delete it
                       agree();
                       list.EliminaRata();
                   },
                   ClosingQuestion, QStringLiteral("SELECT COUNT(*) FROM PAGAMENTI"), QStringLiteral("1"),
                   QStringLiteral("0")},
            Settle{"Split", unpaid122,
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       frmPagamenti& list = f.payments(doc, rate[0]);
                       agree();
                       list.SalvaRateizzazione(
                           {{vb::DateSerial(2011, 4, 10), vb::Currency::fromDouble(61), QStringLiteral("Rata")},
                            {vb::DateSerial(2011, 5, 10), vb::Currency::fromDouble(61), QStringLiteral("Rata")}});
                   },
                   ClosingQuestion, QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI ORDER BY DATA_SCAD"),
                   QStringLiteral("122"), QStringLiteral("61;61")},
            Settle{"Merge",
                   [](HeldDocuments& t, long doc) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       return std::vector<long>{f.instalment(doc, 61, false), f.instalment(doc, 61, false)};
                   },
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       frmPagamenti& list = f.payments(doc, rate[0]);
                       agree();
                       list.SalvaUnificazione(rate[1]);
                   },
                   ClosingQuestion, QStringLiteral("SELECT IMPORTO_SCAD FROM PAGAMENTI"), QStringLiteral("61;61"),
                   QStringLiteral("122")},
            Settle{"Edit", unpaid122,
                   [](HeldDocuments& t, long doc, const std::vector<long>& rate, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       f.payments(doc, rate[0]);
                       ModGlobali::OperazioneCorrente = QStringLiteral("mod");
                       f.script().answerModal([](QWidget& editor) {
                           editor.findChild<QCheckBox*>(QStringLiteral("cckPagato"))->setChecked(true);
                           editor.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                       });
                       agree();
                       f.main->CaricaModPag();
                   },
                   ClosingQuestion, QStringLiteral("SELECT PAGATO FROM PAGAMENTI"), QStringLiteral("Falso"),
                   QStringLiteral("Vero")},
            Settle{"Generation", [](HeldDocuments&, long) { return std::vector<long>{}; },
                   [](HeldDocuments& t, long doc, const std::vector<long>&, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       auto dialog = f.generation(doc);
                       if (agree())
                           f.script().answerMessage(ui::vbOK);   // generated
                       dialog->cmdOk->click();
                   },
                   ClosingQuestion, QStringLiteral("SELECT COUNT(*) FROM FATTURE"), QStringLiteral("1"),
                   QStringLiteral("2")},
            Settle{"Renumbering", [](HeldDocuments&, long) { return std::vector<long>{}; },
                   [](HeldDocuments& t, long doc, const std::vector<long>&, const std::function<bool()>& agree) {
                       auto& f = static_cast<HeldDocumentsSettle&>(t);
                       auto tool = f.numberingTool(QStringLiteral("cambia"), doc);
                       f.script().answerMessage(ui::vbYes);   // change it
                       if (agree())
                           f.script().answerMessage(ui::vbOK);   // changed
                       tool->CmdOk->click();
                   },
                   QStringLiteral("Salvare il documento numero 1 del 10/03/2011?"),
                   QStringLiteral("SELECT FATT_NUM FROM FATTURE"), QStringLiteral("1"), QStringLiteral("2")}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Settle, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Yes" : "No");
    });

// ---------------------------------------------------------------------------
// The user's case: a quote open with a line not yet saved, generated into an
// invoice.

TEST_F(HeldDocuments, AQuoteWithALineNotSavedIsSavedBeforeItsInvoiceIsGenerated)
{
    FrmDocumento& quote = saved(QStringLiteral("P"), 100);
    addLine(quote, 50);
    ASSERT_EQ(quote.TxtTotale->text(), QStringLiteral("183,00"));
    auto dialog = generation(quote.IDdoc());

    // No: nothing is generated, the quote keeps its line.
    ui.answerMessage(ui::vbNo);
    ui.answerMessage(ui::vbOK);
    dialog->cmdOk->click();
    EXPECT_EQ(messages(), (QStringList{ClosingQuestion,
                                       keptMessage(QStringLiteral("Preventivo conto 001 numero 1 del 10/03/2011"))}));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE TIPO='F'")), QStringLiteral("0"));
    EXPECT_TRUE(quote.Modificato());
    EXPECT_EQ(quote.TxtTotale->text(), QStringLiteral("183,00"));

    // Yes: the invoice holds both lines: 150 + 22% = 183.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    dialog->cmdOk->click();
    EXPECT_EQ(messages().mid(2), (QStringList{ClosingQuestion, QStringLiteral("Documento generato con successo.")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT, IMPONIBILE_IVA, IMP_IVA FROM FATTURE WHERE TIPO='F'")),
              QStringLiteral("183|150|33"));
    EXPECT_EQ(stored(QStringLiteral("SELECT D.IMPORTO FROM DETT_FATTURE D JOIN FATTURE F ON F.FATT_ID=D.FATT_ID "
                                    "WHERE F.TIPO='F' ORDER BY D.NRIGA")),
              QStringLiteral("100;50"));
    EXPECT_FALSE(quote.Modificato());
}

// ---------------------------------------------------------------------------
// The renumbering asks to save the document's window first; that save moves
// the document into 2012, out of the numbering the tool was opened on: the
// tool refuses, saying so, and the document stays as saved.

TEST_F(HeldDocuments, ARenumberingWhoseDocumentItsSaveMovesToAnotherYearIsRefused)
{
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    const long doc = window.IDdoc();
    auto tool = numberingTool(QStringLiteral("cambia"), doc);
    window.DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2012, 2, 1)));
    emit window.DTPdata_fatt->change();   // as the user's pick tells it
    ASSERT_TRUE(window.Modificato());

    ui.answerMessage(ui::vbYes);   // change it
    ui.answerMessage(ui::vbYes);   // save the window first
    ui.answerMessage(ui::vbYes);   // make the year 2012
    ui.answerMessage(ui::vbOK);    // refused
    tool->CmdOk->click();
    const QStringList said = messages();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last(), QStringLiteral("Impossibile effettuare l'operazione: il documento salvato non fa più parte "
                                          "della numerazione scelta."))
        << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT ANNO, DATA_FATT FROM FATTURE")), QStringLiteral("2012|01/02/2012"));
    EXPECT_FALSE(window.Modificato());
}

// ---------------------------------------------------------------------------
// A change of every document (the user's own level) reaches new documents
// too: each window, shown again, takes the mode the level gives, and stays
// open.

TEST_F(HeldDocuments, WindowsShownAgainTakeTheModeOfTheUsersLevel)
{
    FrmDocumento& stored = saved(QStringLiteral("F"), 100);
    FrmDocumento& fresh = open(QStringLiteral("F"));
    const core::DataChange levelChange = core::DataChange::everyDocument(QStringLiteral("Utenti"));
    struct Step {
        long level;
        bool onlyShown;
    };
    for (const Step& step : {Step{1, true}, Step{2, false}}) {
        SCOPED_TRACE(step.level);
        ModGlobali::LivelloUtente = step.level;
        core::changeDone(levelChange);
        for (FrmDocumento* window : {&stored, &fresh}) {
            ASSERT_TRUE(Forms::loaded().contains(window));
            EXPECT_EQ(window->TxtRiferimento->isReadOnly(), step.onlyShown);
        }
        EXPECT_EQ(stored.TxtTotale->text(), QStringLiteral("122,00"));
    }
}

// ---------------------------------------------------------------------------
// An incoming document takes part in the same way, by its own id.

TEST_F(HeldDocuments, AnIncomingDocumentWithChangesIsAskedBeforeItsInstalmentIsPaid)
{
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                           "IMPONIBILE_IVA, IMP_IVA, TOT_FATT) VALUES ('F', '001', '7', '2011-03-10', 2011, 1, "
                           "'ROSSI', 100, 22, 122)"));
    const long doc = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).value(0).toLong();
    // An outgoing document with the same id is another document: its
    // window, with changes of its own, is not asked.
    FrmDocumento& outgoing = saved(QStringLiteral("F"), 100);
    ASSERT_EQ(outgoing.IDdoc(), doc);
    addLine(outgoing, 50);
    const long rata = instalment(doc, 122, false, QStringLiteral("U"));
    main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, doc);
    auto* window = dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    ASSERT_NE(window, nullptr);
    window->txtNote->setPlainText(QStringLiteral("Consegna parziale"));
    ASSERT_TRUE(window->Modificato());
    const QString question = QStringLiteral("Salvare il documento in entrata numero 7 del 10/03/2011 conto di "
                                            "destinazione 001?");
    frmPagamenti& list = payments(doc, rata, QStringLiteral("U"));

    pickDay(QDate(2011, 3, 20));
    ui.answerMessage(ui::vbNo);
    ui.answerMessage(ui::vbOK);
    list.Paga(true);
    EXPECT_EQ(messages(), (QStringList{question, keptMessage(window->windowTitle())}));
    EXPECT_EQ(stored(QStringLiteral("SELECT PAGATO FROM PAGAMENTI")), QStringLiteral("Falso"));
    EXPECT_TRUE(window->Modificato());

    pickDay(QDate(2011, 3, 20));
    ui.answerMessage(ui::vbYes);
    list.Paga(true);
    EXPECT_EQ(messages().mid(2), QStringList{question});
    EXPECT_EQ(stored(QStringLiteral("SELECT PAGATO FROM PAGAMENTI")), QStringLiteral("Vero"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOTE, STATO_PAG FROM DOC_ENTRATA")), QStringLiteral("Consegna parziale|S"));
    EXPECT_EQ(stored(QStringLiteral("SELECT STATO_PAG FROM FATTURE")), QStringLiteral("N"));
    EXPECT_FALSE(window->Modificato());
    EXPECT_EQ(window->txtNote->toPlainText(), QStringLiteral("Consegna parziale"));
}

// ---------------------------------------------------------------------------
// A line editor's line not yet saved is a change of its document: every
// operation on the document asks it first, then the document. Yes to both
// stores the line and the operation runs on the document that holds it; No
// to the line keeps it in its editor and stops the operation.

const QString LineQuestion = QStringLiteral("Salvare il nuovo dettaglio del documento conto 001 numero 1 del 10/03/2011?");

class HeldLineEditors : public HeldDocuments {
public:
    using HeldDocuments::generation;
    using HeldDocuments::numberingTool;
    using HeldDocuments::openEditor;
    using HeldDocuments::payments;
    using HeldDocuments::pickDay;
    using HeldDocuments::typeLine;
    using hub::HubTest::main;
    ui::ScriptedUi& script() { return ui; }

protected:
    void SetUp() override
    {
        HeldDocuments::SetUp();
        ModGlobali::IVA = QStringLiteral("22%");
        ModGlobali::SCONTO_CLIENTE = false;
    }
};

struct EditorSettle {
    const char* name;
    // Runs the operation on the invoice doc, whose instalment of 122 is
    // rata; agree scripts the answers to the questions the windows are
    // asked, where the operation asks them, and tells whether they are Yes.
    std::function<void(HeldLineEditors&, long doc, long rata, const std::function<bool()>& agree)> run;
    // The question the invoice is asked after its line editor.
    QString documentQuestion;
    // What the operation changes, before and after it.
    QString effect;
    QString before;
    QString after;
};

void PrintTo(const EditorSettle& c, std::ostream* out)
{
    *out << c.name;
}

class HeldLineEditorSettle : public HeldLineEditors, public ::testing::WithParamInterface<std::tuple<EditorSettle, bool>> {};

TEST_P(HeldLineEditorSettle, TheEditorsLineIsAskedAboutBeforeItsDocument)
{
    const EditorSettle& c = std::get<0>(GetParam());
    const bool yes = std::get<1>(GetParam());
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    const long doc = window.IDdoc();
    const long rata = instalment(doc, 122, false);
    QPointer<frmDettaglio> editor = openEditor(window);
    ASSERT_TRUE(editor);
    typeLine(*editor);
    ASSERT_FALSE(window.Modificato()) << "only the editor holds a change";
    const qsizetype asked = messages().size();

    const auto agree = [&] {
        ui.answerMessage(yes ? ui::vbYes : ui::vbNo);   // the line
        ui.answerMessage(yes ? ui::vbYes : ui::vbOK);   // the invoice, or the operation stops
        return yes;
    };
    c.run(*this, doc, rata, agree);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QStringList shownNow = messages().mid(asked);
    const qsizetype line = shownNow.indexOf(LineQuestion);
    ASSERT_GE(line, 0) << shownNow.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(c.effect), yes ? c.after : c.before);
    const QString lines = QStringLiteral("SELECT IMPORTO FROM DETT_FATTURE WHERE FATT_ID=%1 ORDER BY NRIGA").arg(doc);
    if (yes) {
        // 100 + 12,35 = 112,35, VAT 24,717 rounded to 24,72: 137,07.
        EXPECT_EQ(shownNow.value(line + 1), c.documentQuestion);
        EXPECT_EQ(stored(lines), QStringLiteral("100;12,35"));
        EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT FROM FATTURE WHERE FATT_ID=%1").arg(doc)),
                  QStringLiteral("137,07"));
        EXPECT_FALSE(isOpen(editor)) << "the editor closes once its line is saved";
    } else {
        // The message names the window that kept its edits: the line editor.
        ASSERT_TRUE(isOpen(editor));
        EXPECT_EQ(shownNow.mid(line, 2), (QStringList{LineQuestion, keptMessage(editor->windowTitle())}));
        EXPECT_EQ(stored(lines), QStringLiteral("100"));
        EXPECT_TRUE(editor->changed());
        EXPECT_EQ(editor->txtPrezzo->text(), QStringLiteral("12,35"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, HeldLineEditorSettle,
    ::testing::Combine(
        ::testing::Values(
            EditorSettle{"PaymentFromThePaymentsList",
                         [](HeldLineEditors& f, long doc, long rata, const std::function<bool()>& agree) {
                             frmPagamenti& list = f.payments(doc, rata);
                             f.pickDay(QDate(2011, 3, 20));
                             agree();
                             list.Paga(true);
                         },
                         ClosingQuestion, QStringLiteral("SELECT PAGATO FROM PAGAMENTI"), QStringLiteral("Falso"),
                         QStringLiteral("Vero")},
            EditorSettle{"TransportDocumentGenerated",
                         [](HeldLineEditors& f, long doc, long, const std::function<bool()>& agree) {
                             auto dialog = f.generation(doc, 3);
                             if (agree())
                                 f.script().answerMessage(ui::vbOK);   // generated
                             dialog->cmdOk->click();
                         },
                         ClosingQuestion,
                         QStringLiteral("SELECT D.IMPORTO FROM DETT_FATTURE D JOIN FATTURE F ON F.FATT_ID=D.FATT_ID "
                                        "WHERE F.TIPO='B' ORDER BY D.NRIGA"),
                         QString(), QStringLiteral("100;12,35")},
            EditorSettle{"Renumbering",
                         [](HeldLineEditors& f, long doc, long, const std::function<bool()>& agree) {
                             auto tool = f.numberingTool(QStringLiteral("cambia"), doc);
                             f.script().answerMessage(ui::vbYes);   // change it
                             if (agree())
                                 f.script().answerMessage(ui::vbOK);   // changed
                             tool->CmdOk->click();
                         },
                         QStringLiteral("Salvare il documento numero 1 del 10/03/2011?"),
                         QStringLiteral("SELECT FATT_NUM FROM FATTURE"), QStringLiteral("1"), QStringLiteral("2")},
            EditorSettle{"AccountRecoded",
                         [](HeldLineEditors& f, long, long, const std::function<bool()>& agree) {
                             bool agreed = false;
                             hub::renameAccount(*f.main, f.script(), QStringLiteral("001"), QStringLiteral("A01"),
                                                [&] { agreed = agree(); });
                             // The account's editor, its change not stored, is left without saving.
                             if (!agreed)
                                 for (QWidget* window : Forms::loaded())
                                     if (auto* account = dynamic_cast<frmModConto*>(window)) {
                                         f.script().answerMessage(ui::vbNo);   // Salvare il conto...?
                                         account->EsciSenzaSalvare();
                                     }
                         },
                         ClosingQuestion, QStringLiteral("SELECT CONTO_ID FROM FATTURE"), QStringLiteral("001"),
                         QStringLiteral("A01")}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EditorSettle, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Yes" : "No");
    });

// The user's case: an invoice paid from the payments list while a line
// editor stands open on it with nothing typed. The invoice comes back locked
// and paid, and so does its editor: it only shows its line, and its save
// refuses to put a line into the locked invoice.
TEST_F(HeldLineEditors, AnEditorLeftOpenAcrossAPaymentIsBroughtToTheLock)
{
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    const long doc = window.IDdoc();
    const long rata = instalment(doc, 122, false);
    QPointer<frmDettaglio> editor = openEditor(window, 1);
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->changed());
    frmPagamenti& list = payments(doc, rata);

    pickDay(QDate(2011, 3, 20));
    list.Paga(true);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(window.bloccato());
    ASSERT_TRUE(isOpen(editor));
    EXPECT_TRUE(editor->txtPrezzo->isReadOnly());
    EXPECT_TRUE(editor->txtQuantita->isReadOnly());
    EXPECT_FALSE(editor->cboAliquoteIVA->isEnabled());

    // Its save, however reached, adds nothing to the locked invoice.
    boxtyping::type(editor->txtQuantita, QStringLiteral("3"));
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il documento è bloccato. Impossibile effettuare la modifica")});
    EXPECT_FALSE(window.Modificato());
    EXPECT_EQ(window.TxtTotale->text(), QStringLiteral("122,00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT TOT_FATT, STATO_PAG, BLOCCATA FROM FATTURE")), QStringLiteral("122|S|Vero"));
}

// An editor's save puts no line into a document its window shows locked,
// until the user unlocks it there.
TEST_F(HeldLineEditors, AnEditorsSaveWaitsForTheUserToUnlockTheDocument)
{
    FrmDocumento& window = saved(QStringLiteral("F"), 100);
    QPointer<frmDettaglio> editor = openEditor(window);
    ASSERT_TRUE(editor);
    typeLine(*editor);
    window.cckBloccata->setChecked(true);

    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il documento è bloccato. Impossibile effettuare la modifica")});
    ASSERT_TRUE(isOpen(editor));
    EXPECT_EQ(window.TxtTotale->text(), QStringLiteral("122,00"));

    window.cckBloccata->setChecked(false);   // no payments: nothing to ask
    editor->Salva();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages().size(), 1) << messages().last().toStdString();
    EXPECT_FALSE(isOpen(editor));
    EXPECT_EQ(window.TxtTotale->text(), QStringLiteral("137,07"));
}

// ---------------------------------------------------------------------------
// A document not yet saved is reached by what happens to the account it is
// to be filed under: it follows the account's new code, and the account is
// not deleted under it (it is asked first: saved, it keeps the account; with
// changes kept the delete stops; untouched, it closes with the account).

struct NewWindow {
    const char* name;
    // Opens the new document of the account in its window, the user's
    // values typed in unless untouched; the window whose caption names it.
    std::function<QWidget*(HeldLineEditors&, const QString& conto, bool typed)> open;
    // Its caption, "%1" the account.
    QString caption;
    // The questions an operation on its account asks, in order.
    QStringList questions;
    // The user saves what the window holds.
    std::function<void(HeldLineEditors&, QWidget* window)> save;
    // What is stored then, "%1" the account.
    QString stored;
    QString storedAs;
};

void PrintTo(const NewWindow& c, std::ostream* out)
{
    *out << c.name;
}

const QString NewInvoiceQuestion = QStringLiteral("Salvare il nuovo documento in uscita?");
const QString OutgoingStored = QStringLiteral("SELECT CONTO_ID, FATT_NUM, TOT_FATT FROM FATTURE");

FrmDocumento* newInvoice(HeldLineEditors& f, const QString& conto, bool typed)
{
    f.main->ApriDoc(QStringLiteral("F"), conto, 2011, 0);
    auto* window = dynamic_cast<FrmDocumento*>(f.main->ActiveForm());
    if (window && typed)
        window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 10)));
    return window;
}

frmDettaglio* editorOf(QWidget* document)
{
    return dynamic_cast<frmDettaglio*>(documents::openLineEditorOf(document));
}

const NewWindow NewWindows[] = {
    {"Invoice",
     [](HeldLineEditors& f, const QString& conto, bool typed) -> QWidget* {
         FrmDocumento* window = newInvoice(f, conto, typed);
         if (window && typed) {
             testlines::append(*window, QStringLiteral("Riga"), 100, 22);
             testlines::handBack(*window);
         }
         return window;
     },
     QStringLiteral("Fattura conto %1 nuovo"), {NewInvoiceQuestion},
     [](HeldLineEditors&, QWidget* window) { dynamic_cast<FrmDocumento&>(*window).Salva(); }, OutgoingStored,
     QStringLiteral("%1|1|122")},
    {"IncomingInvoice",
     [](HeldLineEditors& f, const QString& conto, bool typed) -> QWidget* {
         f.main->ApriDocEntrata(QStringLiteral("F"), conto, 2011, 0);
         auto* window = dynamic_cast<frmDocEntrata*>(f.main->ActiveForm());
         if (window && typed) {
             window->txtNumero->setText(QStringLiteral("77"));
             window->txtImp_Iva->setText(QStringLiteral("22"));
             window->CalcolaTot();
         }
         return window;
     },
     QStringLiteral("Fattura in entrata conto %1 nuovo"), {QStringLiteral("Salvare il nuovo documento in entrata?")},
     [](HeldLineEditors&, QWidget* window) { dynamic_cast<frmDocEntrata&>(*window).Salva(); },
     QStringLiteral("SELECT CONTO_ID, FATT_NUM FROM DOC_ENTRATA"), QStringLiteral("%1|77")},
    {"InvoiceWithALineEditor",
     [](HeldLineEditors& f, const QString& conto, bool typed) -> QWidget* {
         FrmDocumento* window = newInvoice(f, conto, typed);
         if (!window)
             return nullptr;
         QPointer<frmDettaglio> editor = f.openEditor(*window);
         if (editor && typed)
             f.typeLine(*editor);
         return window;
     },
     QStringLiteral("Fattura conto %1 nuovo"),
     {QStringLiteral("Salvare il nuovo dettaglio del nuovo documento?"), NewInvoiceQuestion},
     [](HeldLineEditors&, QWidget* window) {
         if (frmDettaglio* editor = editorOf(window))
             editor->Salva();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         dynamic_cast<FrmDocumento&>(*window).Salva();
     },
     OutgoingStored, QStringLiteral("%1|1|15,07")},
};

class NewDocumentWindows : public HeldLineEditors {
protected:
    static bool modified(QWidget* window)
    {
        if (auto* outgoing = dynamic_cast<FrmDocumento*>(window))
            return outgoing->Modificato() || (editorOf(window) && editorOf(window)->changed());
        return dynamic_cast<frmDocEntrata&>(*window).Modificato();
    }
};

class NewDocumentsAccount : public NewDocumentWindows, public ::testing::WithParamInterface<NewWindow> {};

TEST_P(NewDocumentsAccount, FollowsItsAccountsNewCodeAndIsSavedUnderIt)
{
    const NewWindow& c = GetParam();
    QPointer<QWidget> window = c.open(*this, QStringLiteral("001"), true);
    ASSERT_TRUE(window);
    ASSERT_TRUE(modified(window));

    hub::renameAccount(*main, ui, QStringLiteral("001"), QStringLiteral("A01"));
    ASSERT_EQ(messages().size(), 1) << "only whether the documents follow: " << messages().last().toStdString();
    ASSERT_TRUE(isOpen(window));
    EXPECT_EQ(window->windowTitle(), c.caption.arg(QStringLiteral("A01")));
    EXPECT_TRUE(modified(window)) << "what the user typed stays";
    if (frmDettaglio* editor = editorOf(window)) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Fattura conto A01 nuovo. Riga di dettaglio nuova"));
    }

    c.save(*this, window);
    EXPECT_EQ(messages().size(), 1) << messages().last().toStdString();
    EXPECT_EQ(stored(c.stored), c.storedAs.arg(QStringLiteral("A01")));
}

// How the user meets the account's delete: the window's questions answered
// Yes or No, or a window the user never typed into.
enum class Meets { Yes, No, Untouched };

const char* nameOf(Meets meets)
{
    switch (meets) {
    case Meets::Yes:
        return "Yes";
    case Meets::No:
        return "No";
    case Meets::Untouched:
        break;
    }
    return "Untouched";
}

class NewDocumentsAccountDeleted : public NewDocumentWindows,
                                   public ::testing::WithParamInterface<std::tuple<NewWindow, Meets>> {};

TEST_P(NewDocumentsAccountDeleted, TheAccountIsNotDeletedUnderTheWindow)
{
    const auto& [c, meets] = GetParam();
    secondAccount();
    QPointer<QWidget> window = c.open(*this, QStringLiteral("002"), meets != Meets::Untouched);
    ASSERT_TRUE(window);
    ASSERT_EQ(modified(window), meets != Meets::Untouched);
    const QString caption = window->windowTitle();
    ASSERT_EQ(caption, c.caption.arg(QStringLiteral("002")));
    // The window that keeps its edits when the user answers No: the line
    // editor, asked first, where one holds the line.
    const QString keptBy = editorOf(window) ? editorOf(window)->windowTitle() : caption;
    const QString refusal = QStringLiteral("Impossibile eliminare il conto selezionato. Esistono documenti collegati.");

    hub::deleteAccount(*main, ui, QStringLiteral("002"), [&] {
        if (meets == Meets::Yes) {
            for (qsizetype i = 0; i < c.questions.size(); ++i)
                ui.answerMessage(ui::vbYes);
            ui.answerMessage(ui::vbOK);   // refused: the account is used now
        } else if (meets == Meets::No) {
            ui.answerMessage(ui::vbNo);
            ui.answerMessage(ui::vbOK);   // the delete stops
        }
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QStringList asked = messages().mid(1);
    const QString account = stored(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE CONTO_ID='002'"));
    const QString counters = stored(QStringLiteral("SELECT CONTO_ID FROM NUMERAZIONE WHERE CONTO_ID='002'"));
    switch (meets) {
    case Meets::Yes:
        EXPECT_EQ(asked, c.questions + QStringList{refusal});
        EXPECT_EQ(account, QStringLiteral("002"));
        EXPECT_EQ(counters, QStringLiteral("002"));
        EXPECT_EQ(stored(c.stored), c.storedAs.arg(QStringLiteral("002")));
        EXPECT_TRUE(isOpen(window));
        break;
    case Meets::No:
        EXPECT_EQ(asked, (QStringList{c.questions.front(), keptMessage(keptBy)}));
        EXPECT_EQ(account, QStringLiteral("002"));
        EXPECT_EQ(counters, QStringLiteral("002"));
        EXPECT_EQ(stored(c.stored), QString());
        ASSERT_TRUE(isOpen(window));
        EXPECT_TRUE(modified(window));
        break;
    case Meets::Untouched:
        EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(account, QString());
        EXPECT_EQ(counters, QString());
        EXPECT_FALSE(isOpen(window)) << "nothing left it could be saved under";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, NewDocumentsAccount, ::testing::ValuesIn(NewWindows),
                         [](const ::testing::TestParamInfo<NewWindow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Windows, NewDocumentsAccountDeleted,
    ::testing::Combine(::testing::ValuesIn(NewWindows), ::testing::Values(Meets::Yes, Meets::No, Meets::Untouched)),
    [](const ::testing::TestParamInfo<std::tuple<NewWindow, Meets>>& info) {
        return std::string(std::get<0>(info.param).name) + nameOf(std::get<1>(info.param));
    });

// ---------------------------------------------------------------------------
// Every operation that writes the invoice's instalments, its own or a credit
// note's refund on it, leaves its payment state and lock as its instalments
// give them, and its open window shows them with its links: paid in full "S",
// partly "P" (a paid refund counts as a payment), nothing "N"; whatever is
// paid locks the invoice, and a lock once set stays when the payments go.

// The credit note every case may link: number 1 of 11/03/2011 in account
// 001, of 20 at 22%.
const QString NoteLine = QStringLiteral("Nota di credito n° 1 conto 001 del 11/03/2011");

struct StateCase {
    const char* name;
    // Plants the invoice's instalments, links and refund before the
    // operation; what it planted, as the operation needs it.
    std::function<std::vector<long>(HeldDocuments&, long doc, long note)> plant;
    std::function<void(HeldDocuments&, long doc, long note, const std::vector<long>& planted)> run;
    // STATO_PAG|BLOCCATA of the invoice afterwards, worked out by hand.
    QString stored;
    // Its window's lock, payment panel and links panel afterwards.
    QString shows;
};

void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldDocumentsState : public HeldDocuments, public ::testing::WithParamInterface<StateCase> {
public:
    using HeldDocuments::generation;
    using HeldDocuments::instalment;
    using HeldDocuments::numberingTool;
    using HeldDocuments::payments;
    using HeldDocuments::pickDay;
    ui::ScriptedUi& script() { return ui; }

    static long creditNote()
    {
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, TOT_FATT, "
                               "IMPONIBILE_IVA, IMP_IVA, STATO_PAG) VALUES ('N', '001', 1, 2011, '2011-03-11', "
                               "24.4, 20, 4.4, 'N')"));
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    }

    // The user picks, in the list of documents, the line that starts with
    // line, and confirms it with Enter.
    void pickInList(const QString& line)
    {
        ui.answerModal([line](QWidget& list) {
            auto* lines = list.findChild<QListWidget*>(QStringLiteral("List1"));
            ASSERT_NE(lines, nullptr);
            const QList<QListWidgetItem*> found = lines->findItems(line, Qt::MatchStartsWith);
            ASSERT_EQ(found.size(), 1) << line.toStdString();
            lines->setCurrentItem(found.first());
            QTest::keyClick(lines, Qt::Key_Return);
        });
    }

    // Documento > Collega (or Scollega) on the invoice's window, the note
    // picked; an unlink's question about the refund answered Yes.
    void link(bool make)
    {
        bringForward(invoice);
        pickInList(NoteLine);
        if (!make)
            ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        main->menuItem(make ? QStringLiteral("mnuDocumentoCollega") : QStringLiteral("mnuDocumentoScollega"))->trigger();
        ASSERT_EQ(messages().last(), make ? QStringLiteral("Documenti collegati.") : QStringLiteral("Documenti scollegati."));
    }

    static long refundOf(long note)
    {
        return programRows(QStringLiteral("SELECT PAG_ID FROM PAGAMENTI WHERE NC_ID=%1").arg(note)).value(0).toLong();
    }

    // The refund paid from the payments list, as the user pays it.
    void payRefund(long doc, long note)
    {
        frmPagamenti& list = payments(doc, refundOf(note));
        pickDay(QDate(2011, 3, 21));
        list.Paga(true);
        list.parentWidget()->close();
    }

    // The note moved to the trash, then deleted for good from the numbering
    // tool's trash.
    void deleteNoteForGood(long note)
    {
        ASSERT_TRUE(registro::cestina({note}).has_value());
        auto tool = numberingTool(QStringLiteral("cestino"), note);
        ASSERT_EQ(tool->lstDoc->count(), 1);
        tool->lstDoc->item(0)->setCheckState(Qt::Checked);
        ui.answerMessage(ui::vbYes);
        ui.answerMessage(ui::vbOK);
        tool->cmdElim->click();
        ASSERT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE FATT_ID=%1").arg(note)),
                  QStringList{QStringLiteral("0")});
    }

    // An instalment of importo, due 10/04/2011, paid or not, planted with
    // the state and lock a payment gives.
    long planted(long doc, double importo, bool paid) { return instalment(doc, importo, paid); }

    QPointer<FrmDocumento> invoice;
};

TEST_P(HeldDocumentsState, TheInvoiceKeepsTheStateItsInstalmentsGiveAndItsWindowShowsIt)
{
    invoice = &saved(QStringLiteral("F"), 100);   // 122 with VAT
    const long doc = invoice->IDdoc();
    const long note = creditNote();
    const std::vector<long> planted = GetParam().plant(*this, doc, note);
    invoice->CaricaDati();   // the window shows what was planted, as opened now

    GetParam().run(*this, doc, note, planted);

    EXPECT_EQ(stored(QStringLiteral("SELECT STATO_PAG, BLOCCATA FROM FATTURE WHERE FATT_ID=%1").arg(doc)),
              GetParam().stored);
    ASSERT_TRUE(invoice);
    const QStringList whole = shown(invoice).split(QStringLiteral(" | "));
    EXPECT_EQ(whole.mid(3).join(QStringLiteral(" | ")), GetParam().shows);
    EXPECT_FALSE(invoice->Modificato());
}

std::vector<long> nothingPlanted(HeldDocuments&, long, long)
{
    return {};
}

HeldDocumentsState& state(HeldDocuments& t)
{
    return static_cast<HeldDocumentsState&>(t);
}

// Two instalments of 61: the first paid (the invoice partly paid, locked),
// the second not.
std::vector<long> halfPaid(HeldDocuments& t, long doc, long)
{
    return {state(t).planted(doc, 61, true), state(t).planted(doc, 61, false)};
}

std::vector<long> linked(HeldDocuments& t, long, long)
{
    state(t).link(true);
    return {};
}

std::vector<long> linkedAndRefundPaid(HeldDocuments& t, long doc, long note)
{
    state(t).link(true);
    state(t).payRefund(doc, note);
    return {};
}

const QString Paid = QStringLiteral("bloccato | Documento saldato | ");
const QString PartlyPaid = QStringLiteral("bloccato | Documento con pagamenti parziali | ");
const QString DueLocked = QStringLiteral("bloccato | Documento da saldare | ");
const QString Due = QStringLiteral("libero | Documento da saldare | ");
const QString Linked = QStringLiteral("Esitono documenti collegati");

INSTANTIATE_TEST_SUITE_P(
    Operations, HeldDocumentsState,
    ::testing::Values(
        StateCase{"PayUnpaid",
                  [](HeldDocuments& t, long doc, long) { return std::vector<long>{state(t).planted(doc, 122, false)}; },
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      frmPagamenti& list = state(t).payments(doc, rate[0]);
                      state(t).pickDay(QDate(2011, 3, 20));
                      list.Paga(true);
                  },
                  QStringLiteral("S|Vero"), Paid},
        StateCase{"UnpayPaid",
                  [](HeldDocuments& t, long doc, long) { return std::vector<long>{state(t).planted(doc, 122, true)}; },
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      frmPagamenti& list = state(t).payments(doc, rate[0]);
                      state(t).script().answerMessage(ui::vbYes);
                      list.Paga(false);
                  },
                  QStringLiteral("N|Vero"), DueLocked},
        StateCase{"DeletePaid", halfPaid,
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      frmPagamenti& list = state(t).payments(doc, rate[0]);
                      state(t).script().answerMessage(ui::vbYes);
                      list.EliminaRata();
                  },
                  QStringLiteral("N|Vero"), DueLocked},
        StateCase{"DeleteUnpaid", halfPaid,
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      frmPagamenti& list = state(t).payments(doc, rate[1]);
                      state(t).script().answerMessage(ui::vbYes);
                      list.EliminaRata();
                  },
                  QStringLiteral("P|Vero"), PartlyPaid},
        StateCase{"LinkBesideNothingPaid", nothingPlanted,
                  [](HeldDocuments& t, long, long, const std::vector<long>&) { state(t).link(true); },
                  QStringLiteral("N|Falso"), Due + Linked},
        StateCase{"LinkBesidePaid", halfPaid,
                  [](HeldDocuments& t, long, long, const std::vector<long>&) { state(t).link(true); },
                  QStringLiteral("P|Vero"), PartlyPaid + Linked},
        StateCase{"UnlinkPaidRefund", linkedAndRefundPaid,
                  [](HeldDocuments& t, long, long, const std::vector<long>&) { state(t).link(false); },
                  QStringLiteral("N|Vero"), DueLocked},
        StateCase{"UnlinkUnpaidRefund", linked,
                  [](HeldDocuments& t, long, long, const std::vector<long>&) { state(t).link(false); },
                  QStringLiteral("N|Falso"), Due},
        StateCase{"TrashPaidRefund", linkedAndRefundPaid,
                  [](HeldDocuments& t, long, long note, const std::vector<long>&) { state(t).deleteNoteForGood(note); },
                  QStringLiteral("N|Vero"), DueLocked},
        StateCase{"TrashUnpaidRefund", linked,
                  [](HeldDocuments& t, long, long note, const std::vector<long>&) { state(t).deleteNoteForGood(note); },
                  QStringLiteral("N|Falso"), Due},
        StateCase{"GenerationBesideNothingPaid", nothingPlanted,
                  [](HeldDocuments& t, long doc, long, const std::vector<long>&) {
                      auto dialog = state(t).generation(doc, 1);   // a credit note, linked
                      ASSERT_TRUE(dialog->cckCollega->isChecked());
                      state(t).script().answerMessage(ui::vbOK);
                      dialog->cmdOk->click();
                  },
                  QStringLiteral("N|Falso"), Due + Linked},
        StateCase{"GenerationBesidePaid", halfPaid,
                  [](HeldDocuments& t, long doc, long, const std::vector<long>&) {
                      auto dialog = state(t).generation(doc, 1);
                      ASSERT_TRUE(dialog->cckCollega->isChecked());
                      state(t).script().answerMessage(ui::vbOK);
                      dialog->cmdOk->click();
                  },
                  QStringLiteral("P|Vero"), PartlyPaid + Linked},
        StateCase{"MergePaid",
                  [](HeldDocuments& t, long doc, long) {
                      return std::vector<long>{state(t).planted(doc, 30, true), state(t).planted(doc, 30, true)};
                  },
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      state(t).payments(doc, rate[0]).SalvaUnificazione(rate[1]);
                  },
                  QStringLiteral("P|Vero"), PartlyPaid},
        StateCase{"MergeUnpaid",
                  [](HeldDocuments& t, long doc, long) {
                      return std::vector<long>{state(t).planted(doc, 61, false), state(t).planted(doc, 61, false)};
                  },
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      state(t).payments(doc, rate[0]).SalvaUnificazione(rate[1]);
                  },
                  QStringLiteral("N|Falso"), Due},
        StateCase{"SplitBesideNothingPaid",
                  [](HeldDocuments& t, long doc, long) { return std::vector<long>{state(t).planted(doc, 122, false)}; },
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      state(t).payments(doc, rate[0]).SalvaRateizzazione(
                          {{vb::DateSerial(2011, 4, 10), vb::Currency::fromDouble(61), QStringLiteral("Rata")},
                           {vb::DateSerial(2011, 5, 10), vb::Currency::fromDouble(61), QStringLiteral("Rata")}});
                  },
                  QStringLiteral("N|Falso"), Due},
        StateCase{"SplitBesidePaid", halfPaid,
                  [](HeldDocuments& t, long doc, long, const std::vector<long>& rate) {
                      state(t).payments(doc, rate[1]).SalvaRateizzazione(
                          {{vb::DateSerial(2011, 4, 10), vb::Currency::fromDouble(30), QStringLiteral("Rata")},
                           {vb::DateSerial(2011, 5, 10), vb::Currency::fromDouble(31), QStringLiteral("Rata")}});
                  },
                  QStringLiteral("P|Vero"), PartlyPaid}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

} // namespace
