// A party deleted from the registry while its documents keep their copy of
// it, in the running main window: every place that looks the party up by its
// id takes it as gone. A document keeps its own copy and says so where the
// user asked for the registry's party; a box that would name the party is
// left empty with a word; no place shows an error box.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "incoming/frmDocEntrata.h"
#include "payments/frmPagFiltro.h"
#include "payments/frmPagamenti.h"
#include "printing/frmStampe.h"
#include "printing/partyfields.h"
#include "register/frmDocFiltro.h"
#include "registry/frmAnagrafica.h"
#include "support/pdfcheck.h"
#include "support/seeding.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

const QString Gone = QStringLiteral("L'anagrafica non esiste più: il documento conserva i dati che ha.");
const QString GoneCaption = QStringLiteral("Anagrafica eliminata");

// March 2011: the client ROSSI (Rossi srl, Via Roma 1, Roma) with an invoice
// of 122,00 whose payment terms are 3 and whose one instalment is due; an
// incoming invoice of ROSSI as its supplier.
class GoneParty : public hub::HubTest {
public:
    using hub::HubTest::main;

    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        conto = core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        testwrites::executeBound(
            QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, ISFORNITORE, MODPAG_ID) "
                           "VALUES ('ROSSI', 'Rossi srl', 1, -1, -1, 2)"),
            {});
        rossi = programRows(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).first().toLong();
        testwrites::executeBound(
            QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, CAP, CITTA) VALUES (?, 'Via Roma 1', '00100', 'Roma')"),
            {vb::Variant(rossi)});
        const long recapito = programRows(QStringLiteral("SELECT MAX(REC_ID) FROM RECAPITI")).first().toLong();
        testwrites::executeBound(QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (?, 2)"),
                                 {vb::Variant(recapito)});
        for (const char* table : {"FATTURE", "DOC_ENTRATA"})
            testwrites::executeBound(
                QStringLiteral("INSERT INTO %1 (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, IMPONIBILE_IVA, "
                               "IMP_IVA, STATO_PAG, MODPAG_ID, DESCR_PAG, ANA_ID, REC_ID, ALIAS, RAGIONE_SOCIALE, "
                               "INDIRIZZO, CAP, CITTA) VALUES ('F', '1', ?, 2011, '2011-03-05', 122, 100, 22, 'N', 3, "
                               "'RIMESSA DIRETTA', ?, ?, 'ROSSI', 'Rossi srl', 'Via Roma 1', '00100', 'Roma')")
                    .arg(QLatin1String(table)),
                {vb::Variant(conto), vb::Variant(rossi), vb::Variant(recapito)});
        invoice = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        incoming = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).first().toLong();
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=2 WHERE ANNO=2011"));
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                           "BLOCCATO) VALUES (?, 'E', '2011-04-05', 122, 'Rata', 0, 0)"),
            {vb::Variant(invoice)});
        rata = programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).first().toLong();
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
    }

    // The registry list of every party, ROSSI's row selected.
    frmAnagrafica* registryOnRossi()
    {
        auto* list = dynamic_cast<frmAnagrafica*>(main->CaricaAnag(nullptr, QStringLiteral("**Tutti**")));
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        for (int row = 1; row < list->fxg()->rows(); ++row)
            if (list->fxg()->textMatrix(row, 0) == QLatin1String("ROSSI"))
                list->fxg()->setRow(row);
        return list;
    }

    // ROSSI deleted from the registry list, its documents kept: "Eliminare
    // comunque", Yes.
    void deleteRossi()
    {
        frmAnagrafica* list = registryOnRossi();
        ASSERT_NE(list, nullptr);
        ui.answerMessage(ui::vbYes);
        list->Elimina();
        ASSERT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA WHERE ANA_ID=%1").arg(rossi)),
                  QStringList{QStringLiteral("0")});
        ASSERT_EQ(programRows(QStringLiteral("SELECT ALIAS FROM DOC_ENTRATA WHERE ANA_ID=%1").arg(rossi)),
                  QStringList{QStringLiteral("ROSSI")});
        ASSERT_TRUE(messages().last().contains(QStringLiteral("Eliminare")));
        seen = messages().size();
    }

    // The outgoing invoice made out to VERDI, a party of its own.
    void invoiceOfVerdi()
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('VERDI', 'Verdi spa', 1, -1)"),
            {});
        verdi = programRows(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).first().toLong();
        testwrites::executeBound(
            QStringLiteral("UPDATE FATTURE SET ANA_ID=?, REC_ID=0, ALIAS='VERDI', RAGIONE_SOCIALE='Verdi spa' WHERE FATT_ID=?"),
            {vb::Variant(verdi), vb::Variant(invoice)});
    }

    // VERDI (Verdi spa), another client, with an invoice of 999,00 of the
    // same year and its one instalment, unpaid.
    void verdiWithAnInvoice()
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('VERDI', 'Verdi spa', 1, -1)"),
            {});
        verdi = programRows(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).first().toLong();
        testwrites::executeBound(
            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, IMPONIBILE_IVA, "
                           "IMP_IVA, STATO_PAG, MODPAG_ID, DESCR_PAG, ANA_ID, REC_ID, ALIAS, RAGIONE_SOCIALE) VALUES "
                           "('F', '2', ?, 2011, '2011-03-07', 999, 818.85, 180.15, 'N', 3, 'RIMESSA DIRETTA', ?, 0, "
                           "'VERDI', 'Verdi spa')"),
            {vb::Variant(conto), vb::Variant(verdi)});
        const long verdiInvoice = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        execute(QStringLiteral("UPDATE NUMERAZIONE SET F=3 WHERE ANNO=2011"));
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                           "BLOCCATO) VALUES (?, 'E', '2011-04-07', 999, 'Rata', 0, 0)"),
            {vb::Variant(verdiInvoice)});
    }

    void activate(QWidget* window)
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    FrmDocumento* openInvoice()
    {
        main->ApriDoc(QStringLiteral("F"), conto, 2011, invoice);
        return dynamic_cast<FrmDocumento*>(main->ActiveForm());
    }

    frmDocEntrata* openIncoming()
    {
        main->ApriDocEntrata(QStringLiteral("F"), conto, 2011, incoming);
        return dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    }

    frmStampe* printDialog() const { return dynamic_cast<frmStampe*>(main->frmStampe()); }

    // The print dialog's holder: "code|caption".
    QString printHolder() const
    {
        const frmStampe* dialog = printDialog();
        return dialog ? dialog->parties->txtAlias->text() + QLatin1Char('|') + dialog->parties->txtIntestatario->text()
                      : QStringLiteral("no dialog");
    }

    // The document window the user acted in: the one opened before the
    // deletion, or the one in front.
    QWidget* documentWindow() const { return held ? held.data() : main->ActiveForm(); }

    // The document window saved from the File menu after a change of its
    // own (the outgoing document's place of issue, the incoming one's
    // note), so that there is something to save.
    void saveDocumentWindow()
    {
        QWidget* window = documentWindow();
        ASSERT_NE(window, nullptr);
        activate(window);
        if (auto* document = dynamic_cast<FrmDocumento*>(window))
            document->txtLuogo_emiss->setText(QStringLiteral("Milano"));
        else if (auto* incomingWindow = dynamic_cast<frmDocEntrata*>(window))
            incomingWindow->txtNote->setPlainText(QStringLiteral("Controllata"));
        else
            FAIL() << "no document window";
        QAction* save = main->menuItem(QStringLiteral("mnuFileSalva"));
        ASSERT_TRUE(save && save->isEnabled());
        save->trigger();
    }

    // The party the stored document keeps, as "id|code|name", and the
    // change that shows the save ran.
    QString storedParty(bool outgoing) const
    {
        const QStringList rows = programRows(
            outgoing ? QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, LUOGO_EMISS FROM FATTURE WHERE FATT_ID=%1").arg(invoice)
                     : QStringLiteral("SELECT ANA_ID, ALIAS, RAGIONE_SOCIALE, NOTE FROM DOC_ENTRATA WHERE FATT_ID=%1").arg(incoming));
        return rows.value(0);
    }

    QString conto;
    long rossi = 0, verdi = 0, invoice = 0, incoming = 0, rata = 0;
    QPointer<QWidget> held;   // a window opened while ROSSI still existed
    qsizetype seen = 0;       // the messages shown up to the deletion
};

// One place that looks the party up: what is opened while the party
// exists, what the user does once it has gone, the messages shown, and what
// the place shows then.
struct Place {
    const char* name;
    std::function<void(GoneParty&)> before;
    std::function<void(GoneParty&)> after;
    QStringList messages;
    std::function<QString(GoneParty&)> shown;
    const char* expected;
    // A document window told the party is gone: the party its stored
    // document keeps once the window is saved ("ROSSI" or "VERDI"), and
    // whether it is outgoing; none for the other places.
    const char* keeps = nullptr;
    bool outgoing = true;
};

void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.name;
}

void noStep(GoneParty&) {}

const Place Places[] = {
    {"the party's payments list, its invoice's row, Stampa",
     [](GoneParty& t) {
         frmAnagrafica* list = t.registryOnRossi();
         ASSERT_NE(list, nullptr);
         list->VisPag();
         t.held = t.main->ActiveForm();
         ASSERT_TRUE(windowkinds::is(t.held, WindowKind::frmPagamenti));
     },
     [](GoneParty& t) {
         ASSERT_TRUE(t.held);
         t.activate(t.held);
         ASSERT_TRUE(dynamic_cast<frmPagamenti&>(*t.held).selezionaRata(t.rata));
         t.main->Toolbar1_ButtonClick(QStringLiteral("Stampa"));
     },
     {},
     [](GoneParty& t) { return t.printHolder(); },
     "ROSSI|Anagrafica eliminata"},
    {"the register's invoice, Stampa", noStep,
     [](GoneParty& t) {
         t.main->Toolbar1_ButtonMenuClick(QStringLiteral("DocumF"));
         t.main->Toolbar1_ButtonClick(QStringLiteral("Stampa"));
     },
     {},
     [](GoneParty& t) { return t.printDialog() ? t.printDialog()->parties->txtAlias->text() : QStringLiteral("none"); },
     ""},
    {"the invoice's window, Stampa", noStep,
     [](GoneParty& t) {
         ASSERT_NE(t.openInvoice(), nullptr);
         t.main->Toolbar1_ButtonClick(QStringLiteral("Stampa"));
     },
     {},
     [](GoneParty& t) { return t.printDialog() ? t.printDialog()->parties->txtAlias->text() : QStringLiteral("none"); },
     ""},
    {"the invoice's party code, Cambia indirizzo", noStep,
     [](GoneParty& t) {
         FrmDocumento* document = t.openInvoice();
         ASSERT_NE(document, nullptr);
         document->txtAlias->setFocus();
         t.main->menuClick(QStringLiteral("mnuDocumentoCambiaIndirizzo"));
     },
     {Gone},
     [](GoneParty& t) {
         auto* document = dynamic_cast<FrmDocumento*>(t.main->ActiveForm());
         return document ? document->LblIntestazione->text().section(QStringLiteral("\r\n"), 0, 1) : QString();
     },
     "Rossi srl\r\nVia Roma 1", "ROSSI"},
    {"the invoice's payment terms from its party", noStep,
     [](GoneParty& t) {
         ASSERT_NE(t.openInvoice(), nullptr);
         t.main->menuClick(QStringLiteral("mnuDocumentoApplicaModalitaPagamento"));
     },
     {Gone},
     [](GoneParty& t) {
         auto* document = dynamic_cast<FrmDocumento*>(t.main->ActiveForm());
         return document ? document->txtModPag_ID->text() : QString();
     },
     "3", "ROSSI"},
    {"the invoice's party picked from a list shown before the deletion",
     [](GoneParty& t) {
         t.invoiceOfVerdi();
         FrmDocumento* document = t.openInvoice();
         ASSERT_NE(document, nullptr);
         t.held = document;
     },
     [](GoneParty& t) {
         ASSERT_TRUE(t.held);
         t.activate(t.held);
         auto& document = dynamic_cast<FrmDocumento&>(*t.held);
         document.txtAlias->setFocus();
         document.InserisciAnag(t.rossi);
     },
     {Gone},
     [](GoneParty& t) {
         auto* document = dynamic_cast<FrmDocumento*>(t.held.data());
         return document ? document->txtAlias->text() + QLatin1Char('|')
                               + document->LblIntestazione->text().section(QStringLiteral("\r\n"), 0, 0)
                         : QString();
     },
     "VERDI|Verdi spa", "VERDI"},
    {"the incoming invoice's supplier, Cambia indirizzo", noStep,
     [](GoneParty& t) {
         ASSERT_NE(t.openIncoming(), nullptr);
         t.main->menuClick(QStringLiteral("mnuDocumentoCambiaIndirizzo"));
     },
     {Gone},
     [](GoneParty& t) {
         auto* document = dynamic_cast<frmDocEntrata*>(t.main->ActiveForm());
         return document ? document->txtFornitore->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
     },
     "Rossi srl", "ROSSI", false},
    {"the incoming invoice's supplier picked from a list shown before the deletion",
     [](GoneParty& t) {
         frmDocEntrata* document = t.openIncoming();
         ASSERT_NE(document, nullptr);
         t.held = document;
     },
     [](GoneParty& t) {
         ASSERT_TRUE(t.held);
         t.activate(t.held);
         dynamic_cast<frmDocEntrata&>(*t.held).InserisciAnag(t.rossi);
     },
     {Gone},
     [](GoneParty& t) {
         auto* document = dynamic_cast<frmDocEntrata*>(t.held.data());
         return document ? document->txtAlias->text() : QString();
     },
     "ROSSI", "ROSSI", false},
    {"the document filter keeping the party",
     [](GoneParty& t) {
         auto* filter = dynamic_cast<frmDocFiltro*>(t.main->frmDocFiltro());
         ASSERT_NE(filter, nullptr);
         t.main->ApriFiltroDoc();
         filter->txtAlias->setText(QStringLiteral("ROSSI"));
         ASSERT_EQ(filter->txtAna_ID->text(), QString::number(t.rossi));
         filter->SalvaImpostazioni();
     },
     [](GoneParty& t) {
         // Another code typed, then the kept settings shown again, as the
         // filter does each time it comes back to the front.
         auto& filter = dynamic_cast<frmDocFiltro&>(*t.main->frmDocFiltro());
         filter.txtAlias->setText(QStringLiteral("X"));
         filter.RipristinaImpostazioni();
     },
     {},
     [](GoneParty& t) {
         auto& filter = dynamic_cast<frmDocFiltro&>(*t.main->frmDocFiltro());
         return filter.txtAlias->text() + QLatin1Char('|') + filter.txtCliente->toPlainText();
     },
     "ROSSI|Anagrafica eliminata"},
    {"the payment filter's party picked from a list shown before the deletion",
     [](GoneParty& t) { t.main->ApriFiltroPag(); },
     [](GoneParty& t) {
         auto& filter = dynamic_cast<frmPagFiltro&>(*t.main->frmPagFiltro());
         filter.InserisciAnag(t.rossi);
     },
     {},
     [](GoneParty& t) { return dynamic_cast<frmPagFiltro&>(*t.main->frmPagFiltro()).txtCliente->toPlainText(); },
     "Anagrafica eliminata"},
    {"the print dialog's holder picked from a list shown before the deletion",
     [](GoneParty& t) { t.main->menuClick(QStringLiteral("mnuStampePagamenti")); },
     [](GoneParty& t) {
         frmStampe* dialog = t.printDialog();
         ASSERT_NE(dialog, nullptr);
         dialog->parties->txtAlias->setFocus();
         dialog->parties->InserisciAnag(t.rossi);
     },
     {},
     [](GoneParty& t) { return t.printHolder(); },
     "ROSSI|Anagrafica eliminata"},
    {"the print dialog's carrier picked from a list shown before the deletion",
     [](GoneParty& t) {
         // A transport document that ROSSI carried.
         testwrites::executeBound(
             QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ANA_ID, ALIAS, "
                            "RAGIONE_SOCIALE, V_ANA_ID, V_ALIAS, V_RAGIONE_SOCIALE) VALUES ('B', '1', ?, 2011, "
                            "'2011-03-06', 0, 'X', 'X', ?, 'ROSSI', 'Rossi srl')"),
             {vb::Variant(t.conto), vb::Variant(t.rossi)});
         t.main->menuClick(QStringLiteral("mnuStampeDocumenti"));
         frmStampe* dialog = t.printDialog();
         ASSERT_NE(dialog, nullptr);
         dialog->optDoc[1]->click();
         ASSERT_TRUE(dialog->parties->applies(PartyFields::Carrier));
     },
     [](GoneParty& t) {
         frmStampe* dialog = t.printDialog();
         ASSERT_NE(dialog, nullptr);
         dialog->parties->txtV_Alias->setFocus();
         dialog->parties->InserisciAnag(t.rossi);
     },
     {},
     [](GoneParty& t) {
         const frmStampe* dialog = t.printDialog();
         return dialog ? dialog->parties->txtV_Alias->text() + QLatin1Char('|') + dialog->parties->txtVettore->text()
                       : QStringLiteral("no dialog");
     },
     "ROSSI|Anagrafica eliminata"},
};

class GonePartyPlaces : public GoneParty, public ::testing::WithParamInterface<Place> {};

TEST_P(GonePartyPlaces, TakeThePartyAsGoneWithoutAnErrorBox)
{
    const Place& place = GetParam();
    place.before(*this);
    ASSERT_EQ(messages(), QStringList());
    deleteRossi();
    for (int i = 0; i < place.messages.size(); ++i)
        ui.answerMessage(ui::vbOK);
    place.after(*this);
    EXPECT_EQ(messages().mid(seen), place.messages);
    EXPECT_EQ(place.shown(*this), QString::fromUtf8(place.expected));
    if (!place.keeps)
        return;
    // A window told the party is gone is saved: its stored document keeps
    // the party's id, code and name, whatever its boxes showed.
    const qsizetype told = messages().size();
    saveDocumentWindow();
    EXPECT_EQ(messages().mid(told), QStringList());
    const bool rossiKept = QLatin1String(place.keeps) == QLatin1String("ROSSI");
    const QString kept = rossiKept ? QStringLiteral("%1|ROSSI|Rossi srl").arg(rossi)
                                   : QStringLiteral("%1|VERDI|Verdi spa").arg(verdi);
    EXPECT_EQ(storedParty(place.outgoing), kept + (place.outgoing ? QStringLiteral("|Milano") : QStringLiteral("|Controllata")));
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, GonePartyPlaces, ::testing::ValuesIn(Places),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::to_string(info.index); });

// ROSSI's payments list open, ROSSI deleted: Stampa from the list, then the
// dialog's Stampa, prints the instalments of the documents that carry
// ROSSI's code and nothing of VERDI's invoice of the same year; the dialog
// keeps the code and says the party is gone. Whether the list still names
// ROSSI by id or was filtered again by the code alone after the deletion.
struct PaymentsPrintWay {
    const char* name;
    std::function<void(GoneParty&)> afterDeletion;
};

void PrintTo(const PaymentsPrintWay& way, std::ostream* out)
{
    *out << way.name;
}

const PaymentsPrintWay PaymentsPrintWays[] = {
    {"the list as it was opened", noStep},
    {"the list filtered again on the code typed after the deletion",
     [](GoneParty& t) {
         ASSERT_TRUE(t.held);
         t.activate(t.held);
         QAction* filter = t.main->menuItem(QStringLiteral("mnuModificaFiltroPagAttiva"));
         ASSERT_TRUE(filter && filter->isEnabled());
         filter->trigger();
         auto* dialog = dynamic_cast<frmPagFiltro*>(t.main->frmPagFiltro());
         ASSERT_NE(dialog, nullptr);
         // The code names no party now: the filter holds it without an id.
         dialog->txtAlias->clear();
         QTest::keyClicks(dialog->txtAlias, QStringLiteral("ROSSI"));
         ASSERT_EQ(dialog->txtAna_ID->text(), QStringLiteral("0"));
         dialog->CmdOk->click();
     }},
};

class GonePartyPaymentsPrint : public GoneParty, public ::testing::WithParamInterface<PaymentsPrintWay> {};

TEST_P(GonePartyPaymentsPrint, CoversTheDocumentsThatCarryItsCode)
{
    verdiWithAnInvoice();
    frmAnagrafica* list = registryOnRossi();
    ASSERT_NE(list, nullptr);
    activate(list);
    QAction* payments = main->menuItem(QStringLiteral("mnuAnagraficaPagamenti"));
    ASSERT_TRUE(payments && payments->isEnabled());
    payments->trigger();
    held = main->ActiveForm();
    ASSERT_TRUE(windowkinds::is(held, WindowKind::frmPagamenti));
    deleteRossi();
    GetParam().afterDeletion(*this);
    ASSERT_TRUE(held);
    activate(held);
    ASSERT_TRUE(dynamic_cast<frmPagamenti&>(*held).selezionaRata(rata));
    main->Toolbar1_ButtonClick(QStringLiteral("Stampa"));
    frmStampe* dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(printHolder(), QStringLiteral("ROSSI|Anagrafica eliminata"));
    dialog->cmdStampa->click();
    EXPECT_EQ(messages().mid(seen), QStringList());
    ASSERT_EQ(ui.opened().size(), 1);
    const QString printed = pdfcheck::pageText(ui.opened().last().toLocalFile()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("> Cliente: ROSSI"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Rossi srl"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("05/04/2011"))) << "ROSSI's instalment";
    EXPECT_TRUE(printed.contains(QStringLiteral("Totale documento/i 122,00"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Verdi"), Qt::CaseInsensitive)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("999,00"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("07/04/2011"))) << "VERDI's instalment";
}

INSTANTIATE_TEST_SUITE_P(BothWays, GonePartyPaymentsPrint, ::testing::ValuesIn(PaymentsPrintWays),
                         [](const ::testing::TestParamInfo<PaymentsPrintWay>& info) { return std::to_string(info.index); });

} // namespace
