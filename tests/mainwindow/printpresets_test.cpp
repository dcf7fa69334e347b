// The print dialog opened for the active window: its family, and the preset
// records handed to it from the document, the party or the payment filter.

#include "hubsandbox.h"

#include "core/printdialog.h"
#include "payments/paymentfilter.h"
#include "platform/ui/scriptedui.h"

namespace {

using hub::calls;
using hub::Finestra;

// A kept dialog: the print dialog keeps the presets handed to it, the
// payment filter answers the criteria the test gives it.
class Dialogo : public QWidget, public PrintDialog, public FilterDialog {
public:
    // Passing the parent on makes the dialog a child widget, so Qt deletes it with that parent and
    // the tests hold plain pointers.
    Dialogo(WindowKind kind, QWidget* parent) : QWidget(parent) { windowkinds::mark(this, kind); }

    // Of the members the dialog overrides, this one alone writes to the call log. Since it also
    // clears the option, a report choice must reach the dialog after the family, or it is lost.
    void setTipoStampa(const QString& family) override
    {
        calls() << QStringLiteral("TipoStampa(%1)").arg(family);
        // Each family lays the dialog out anew: no report option is kept.
        option = -1;
    }
    void presetDocument(const DocumentPrintPreset& preset) override { document = preset; }
    void presetParty(const PartyPrintPreset& preset) override
    {
        party = preset;
        // The report in a party preset counts as a choice like presetOption's, so the option field
        // shows whichever of the two came last.
        option = preset.option;
    }
    void presetPayments(const PaymentPrintPreset& preset) override { payments = preset; }
    void presetOption(int value) override { option = value; }
    // The criteria are read afresh at each call, so a test can change them between two print
    // commands and the next command sees the new values.
    CriteriPagamenti criteriPagamenti() const override { return criteri; }

    // The presets handed over last.
    std::optional<DocumentPrintPreset> document;
    // It stays empty until the first handover and then holds the last one, across the cases of a
    // test too.
    std::optional<PartyPrintPreset> party;
    std::optional<PaymentPrintPreset> payments;
    // -1 means no report is chosen. 0 is a real report, the one expected for frmArticoli.
    int option = -1;

    CriteriPagamenti criteri;
};

// The captions of the filter's payment states, in the order of its options.
QString statoFiltro(int index)
{
    // Index 0 is answered here and the payment module is asked only for the others.
    return index == 0 ? QStringLiteral("Qualunque") : payments::statoPagamento(index);
}

class PrintPresetsTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        // Both factories are registered before the base SetUp and before main is asked for its
        // dialogs. The static casts below check nothing and rely on these factories having made
        // the widgets.
        WindowRegistry::registerWindow(QStringLiteral("frmStampe"), [](QWidget* parent) {
            return new Dialogo(WindowKind::frmStampe, parent);
        });
        WindowRegistry::registerWindow(QStringLiteral("frmPagFiltro"), [](QWidget* parent) {
            return new Dialogo(WindowKind::frmPagFiltro, parent);
        });
        registered_ << QStringLiteral("frmStampe") << QStringLiteral("frmPagFiltro");
        hub::HubTest::SetUp();
        stampe = static_cast<Dialogo*>(main->frmStampe());
        filtro = static_cast<Dialogo*>(main->frmPagFiltro());
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('A', 2009)"));
        // The doubled quote is SQL's escape, so the stored account is x"' -- with a quote and a
        // comment mark in it. Pasted unescaped into a statement, it would end the literal early.
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('x\"'' --', 2024)"));
        // Number 7 is used here and again in DOC_ENTRATA, with another type, account, number and
        // date. Only the direction tells the two documents apart.
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES "
                               "(7, 'N', 'x\"'' --', 12, '2024-02-03')"));
        // No CONTI_FATTURAZIONE row has the account 'vecchio', so this document points at an
        // account that is gone.
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES "
                               "(8, 'P', 'vecchio', 4, '2023-10-11')"));
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES "
                               "(7, 'R', 'A', '3/b', '2024-04-05')"));
    }

    // The preset's categories as ticks ("11000").
    static QString ticks(const std::optional<std::array<bool, 5>>& categories)
    {
        // No categories gives an empty text, while five unticked ones give "00000", so the two
        // cases stay distinct in a comparison.
        QString text;
        if (categories)
            for (bool flag : *categories)
                text += flag ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    Dialogo* stampe = nullptr;
    Dialogo* filtro = nullptr;
};

// Goes through the child windows one by one, expecting the family first, then the window's own
// member if it has one, and the report left checked at the end.
TEST_F(PrintPresetsTest, TheDialogOpensOnTheFamilyAndReportOfTheActiveWindow)
{
    struct Case {
        const char* window;   // nullptr: no child window
        const char* family;
        int report;           // the report option checked, -1 none
        const char* preset;   // the member called on the window, if any
    };
    // The row without a window comes first, before the dialog itself has been shown or any other
    // child window opened by this test.
    const Case cases[] = {
        {nullptr, "doc", -1, nullptr},
        {"FrmDocumento", "doc", -1, "FrmDocumento.Stampa()"},
        {"frmModAnag", "anag", 3, nullptr},
        {"frmArticoli", "arc", 0, nullptr},
        {"frmModDescrLib", "arc", 2, nullptr},
        {"frmModAliq", "tab", 6, nullptr},
        {"frmConti", "tab", 7, nullptr},
        {"frmModComuni", "tab", 8, nullptr},
        {"frmMezPag", "tab", 9, nullptr},
        {"frmModalPag", "tab", 10, nullptr},
        {"frmProdotti", "tab", 11, nullptr},
        {"frmModPagamenti", "pag", -1, nullptr},
        {"frmConsegne", "doc", -1, nullptr},
        {"frmUtenti", "doc", -1, nullptr},
        {"frmDocEntrata", "doc", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window ? c.window : "no window");
        // Cleared before the window opens, so the comparison below also demands that opening it
        // logs nothing.
        calls().clear();
        Finestra* window = c.window ? open(QString::fromLatin1(c.window)) : nullptr;
        main->VisualizzaStampe();
        QStringList expected{QStringLiteral("TipoStampa(%1)").arg(QLatin1String(c.family))};
        if (c.preset)
            expected << QLatin1String(c.preset);
        // Comparing whole lists checks the order as well: for FrmDocumento the family must be set
        // before Stampa() is called.
        EXPECT_EQ(calls(), expected);
        // The dialog is the same one in every case. After frmProdotti leaves 11, frmModPagamenti
        // expects -1, which holds only if setting the family cleared the old choice.
        EXPECT_EQ(stampe->option, c.report);
        EXPECT_EQ(main->ActiveForm(), stampe) << "shown in front, among the child windows";
        // The parent is the frame around the child window. Closing it keeps this window from being
        // taken for the active one in the next case.
        if (window)
            window->parentWidget()->close();
    }
}

// Commands named by menu key or drop-down key must set the family exactly once and preset no
// document.
TEST_F(PrintPresetsTest, ThePrintMenuAndTheToolbarsDropDownOpenTheDialogOnTheirFamily)
{
    const std::pair<std::function<void(MDIForm1&)>, const char*> commands[] = {
        {[](MDIForm1& m) { m.menuClick(QStringLiteral("mnuStampeDocumenti")); }, "doc"},
        {[](MDIForm1& m) { m.menuClick(QStringLiteral("mnuStampePagamenti")); }, "pag"},
        {[](MDIForm1& m) { m.menuClick(QStringLiteral("mnuStampeClienti")); }, "cli"},
        {[](MDIForm1& m) { m.menuClick(QStringLiteral("mnuStampeArchivi")); }, "arc"},
        {[](MDIForm1& m) { m.Toolbar1_ButtonMenuClick(QStringLiteral("StampaDocumenti")); }, "doc"},
        {[](MDIForm1& m) { m.Toolbar1_ButtonMenuClick(QStringLiteral("StampaPagamenti")); }, "pag"},
    };
    for (const auto& [command, family] : commands) {
        SCOPED_TRACE(family);
        calls().clear();
        // Emptied before each command, so a document found afterwards can only come from that
        // command.
        stampe->document.reset();
        command(*main);
        EXPECT_EQ(calls(), QStringList{QStringLiteral("TipoStampa(%1)").arg(QLatin1String(family))});
        EXPECT_EQ(main->ActiveForm(), stampe);
        EXPECT_FALSE(stampe->document) << "no document: nothing preset";
    }
    EXPECT_TRUE(messages().isEmpty());
}

// Calls StampaDoc directly with an id and a direction and compares each field handed over with the
// row in that direction's table.
TEST_F(PrintPresetsTest, TheDocumentOptionsFollowTheDocumentAndItsDirection)
{
    struct Case {
        const char* name;
        long id;
        const char* direzione;
        bool outgoing;
        const char* tipo;
        QString conto;
        const char* numero;
        vb::Date data;
    };
    const Case cases[] = {
        {"outgoing credit note of a hostile account", 7, "U", true, "N", QStringLiteral("x\"' --"), "12", vb::DateSerial(2024, 2, 3)},
        {"incoming receipt", 7, "E", false, "R", QStringLiteral("A"), "3/b", vb::DateSerial(2024, 4, 5)},
        {"an account that no longer exists", 8, "U", true, "P", QStringLiteral("vecchio"), "4", vb::DateSerial(2023, 10, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset of the case before would otherwise satisfy the check below even if nothing
        // were handed over.
        stampe->document.reset();
        main->StampaDoc(c.id, QString::fromLatin1(c.direzione));
        ASSERT_TRUE(stampe->document);
        EXPECT_EQ(stampe->document->outgoing, c.outgoing);
        EXPECT_EQ(stampe->document->tipo, QLatin1String(c.tipo));
        // For document 8 the account must come through as "vecchio", although no account row
        // matches it.
        EXPECT_EQ(stampe->document->contoId, c.conto);
        EXPECT_EQ(stampe->document->numero, QLatin1String(c.numero));
        EXPECT_EQ(stampe->document->data.serial, c.data.serial);
    }

    // A document that does not exist hands nothing over.
    stampe->document.reset();
    // Neither 999 nor 0 is the id of a row inserted here. The command must end quietly, with no
    // preset and no message.
    main->StampaDoc(999, QStringLiteral("U"));
    main->StampaDoc(0, QStringLiteral("U"));
    EXPECT_FALSE(stampe->document);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrintPresetsTest, TheRegistersSelectedRowChoosesTheDocument)
{
    // The document preset is still empty at this point, so nothing has to be reset before the
    // first check.
    Finestra* grid = open(QStringLiteral("frmGrigliaDoc"));
    // The row that tells an empty list: nothing preset.
    main->VisualizzaStampe();
    EXPECT_FALSE(stampe->document);

    // Column 0 carries the document's id and column 7 its direction in words. Since 7 exists in
    // both tables, the number "3/b" below proves that column 7 was read: the outgoing document 7
    // has the number 12.
    grid->fxgDoc->setTextMatrix(1, 0, QStringLiteral("7"));
    grid->fxgDoc->setTextMatrix(1, 7, QStringLiteral("Entrata"));
    // The first print command brought the dialog to the front, so the list must be made active
    // again for its row to count.
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(grid->parentWidget()));
    main->VisualizzaStampe();
    ASSERT_TRUE(stampe->document);
    EXPECT_FALSE(stampe->document->outgoing) << "In entrata";
    EXPECT_EQ(stampe->document->numero, QStringLiteral("3/b"));

    EXPECT_TRUE(messages().isEmpty());
}

// Covers the direct commands first, then the same presets taken from the active registry, contacts
// and editor windows.
TEST_F(PrintPresetsTest, APartysCardAndContactsTakeItsCodeAndCategories)
{
    // The quote would end an SQL literal, and the percent sign, underscore and bracket are pattern
    // characters in LIKE, so the code must be matched as plain text.
    const QString hostile = QStringLiteral("d'%_[;\"");
    // Flags are stored as -1 for true. Client and supplier set, in the column order used here,
    // read as "11000".
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, ISCLIENTE, ISFORNITORE, ISVETTORE, ISPERSONALE, ISALTRO) "
                           "VALUES ('d''%_[;\"', -1, -1, 0, 0, 0)"));
    // A second code starting with d. Were "d%" used as a pattern, it would match both parties and
    // some category would be ticked, instead of the "00000" expected.
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, ISCLIENTE, ISFORNITORE, ISVETTORE, ISPERSONALE, ISALTRO) "
                           "VALUES ('dX', 0, 0, 0, 0, -1)"));
    struct Case {
        const char* name;
        std::function<void(MDIForm1&)> preset;
        const char* report;
        QString alias;
        const char* categories;
    };
    // The same "**Tutti**" has two meanings: StampaAnag hands it on as a code, while StampaRubr
    // takes it as every party, with an empty alias and the client category alone.
    const Case cases[] = {
        {"card of a client and supplier", [&](MDIForm1& m) { m.StampaAnag(hostile); }, "3", hostile, "11000"},
        {"a code with wildcards finds only itself", [](MDIForm1& m) { m.StampaAnag(QStringLiteral("d%")); }, "3",
         QStringLiteral("d%"), "00000"},
        {"the card of \"**Tutti**\" is a code", [](MDIForm1& m) { m.StampaAnag(QStringLiteral("**Tutti**")); }, "3",
         QStringLiteral("**Tutti**"), "00000"},
        {"the contacts of every party", [](MDIForm1& m) { m.StampaRubr(QStringLiteral("**Tutti**")); }, "5", QString(),
         "10000"},
        {"the contacts of one party", [&](MDIForm1& m) { m.StampaRubr(hostile); }, "5", hostile, "11000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The party is not reset between cases, but each case expects another alias than the one
        // before, so a missing handover would show as a mismatch.
        c.preset(*main);
        ASSERT_TRUE(stampe->party);
        EXPECT_EQ(QString::number(stampe->party->option), QLatin1String(c.report));
        EXPECT_EQ(stampe->party->alias, c.alias);
        EXPECT_EQ(ticks(stampe->party->categories), QLatin1String(c.categories));
    }
    // No code: only the report is chosen.
    main->StampaRubr(QString());
    EXPECT_EQ(stampe->party->option, 5);
    EXPECT_TRUE(stampe->party->alias.isEmpty());
    // The categories must be absent, which is not the same as present with all five unticked.
    EXPECT_FALSE(stampe->party->categories);

    // The registry list gives the code of its current row; the contacts
    // window the party of its list.
    Finestra* registry = open(QStringLiteral("frmAnagrafica"));
    registry->griglia->setTextMatrix(1, 0, QStringLiteral("dX"));
    main->VisualizzaStampe();
    EXPECT_EQ(stampe->party->alias + QLatin1Char('|') + ticks(stampe->party->categories), QStringLiteral("dX|00001"));
    Finestra* contacts = open(QStringLiteral("frmRubrAnag"));
    contacts->txtAlias->setText(QStringLiteral("**Tutti**"));
    main->VisualizzaStampe();
    // Reads the dialog's own option, not the preset's, so it also shows that the party was handed
    // over after the family had cleared the choice.
    EXPECT_EQ(QString::number(stampe->option) + QLatin1Char('|') + ticks(stampe->party->categories), QStringLiteral("5|10000"));
    // The entry editor gives the code of the party it shows.
    Finestra* editor = open(QStringLiteral("frmModAnag"));
    editor->txtAlias->setText(QStringLiteral("dX"));
    main->VisualizzaStampe();
    EXPECT_EQ(QString::number(stampe->option) + QLatin1Char('|') + stampe->party->alias, QStringLiteral("3|dX"));
}

TEST_F(PrintPresetsTest, ThePaymentOptionsTakeThePaymentFilter)
{
    const QString ana = QStringLiteral("42'%");
    // A reference to the dialog's criteria: what is assigned through c here is what the next print
    // command reads.
    FilterDialog::CriteriPagamenti& c = filtro->criteri;
    c.movimento = 1;
    c.tipoDoc = 0;
    // With the four "all" boxes off, the holder, account, number and means given below must reach
    // the preset.
    c.tuttiClienti = c.tuttiConti = c.tuttiNumeri = c.tuttiMezzi = false;
    c.anaId = ana;
    c.alias = QStringLiteral("RO'SSI");
    c.conto = QStringLiteral("x\"' --");
    c.numero = QStringLiteral("3/b_%");
    // The first value says whether the date is left out of the filter, false meaning it is used;
    // then come the kind of period and its two ends.
    c.dataDoc = {false, 1, vb::DateSerial(2024, 2, 1), vb::DateSerial(2024, 2, 29)};
    // Not used: the widest range of the filter's dates.
    c.dataScad = {true, 1, vb::DateSerial(1990, 1, 1), vb::DateSerial(2040, 12, 31)};
    // Kind 2 is chosen so that the 0 expected for the payment period below cannot be a mere copy
    // of the filter's kind.
    c.dataPag = {false, 2, vb::DateSerial(2024, 3, 4), vb::DateSerial(2024, 3, 10)};
    c.mezPagId = QStringLiteral("5");

    open(QStringLiteral("frmPagamenti"));
    main->VisualizzaStampe();

    ASSERT_TRUE(stampe->payments);
    const auto date = [](const vb::Date& d) { return vb::dateText(d); };
    {
        const PaymentPrintPreset& p = *stampe->payments;
        EXPECT_EQ(p.direction, 1);
        ASSERT_TRUE(p.kinds);
        // Document type 0 ticks the first kind only; type 2, further down, ticks both.
        EXPECT_TRUE((*p.kinds)[0]);
        EXPECT_FALSE((*p.kinds)[1]);
        EXPECT_EQ(p.holderId, ana);
        EXPECT_EQ(p.holderCode, QStringLiteral("RO'SSI"));
        EXPECT_EQ(p.contoId, QStringLiteral("x\"' --"));
        EXPECT_EQ(p.numero, QStringLiteral("3/b_%"));
        // The document date keeps the filter's kind of period.
        EXPECT_EQ(p.documentPeriod.kind, 1);
        // The two dates are joined without a separator, so one comparison covers both ends:
        // 01/02/2024 followed by 29/02/2024.
        EXPECT_EQ(date(p.documentPeriod.from) + date(p.documentPeriod.to), QStringLiteral("01/02/202429/02/2024"));
        // The due date is not used: the pickers' whole range, the filter's kind.
        EXPECT_EQ(p.duePeriod.kind, 1);
        EXPECT_EQ(date(p.duePeriod.from) + date(p.duePeriod.to), QStringLiteral("01/01/199031/12/2040"));
        // The payment date is used: its range, "Per Anno".
        EXPECT_EQ(p.paymentPeriod.kind, 0);
        EXPECT_EQ(date(p.paymentPeriod.from) + date(p.paymentPeriod.to), QStringLiteral("04/03/202410/03/2024"));
        EXPECT_EQ(p.meansId, QStringLiteral("5"));
    }
    // The log is not cleared in this test, so this also shows that opening the payments window
    // logged nothing.
    EXPECT_EQ(calls(), QStringList{QStringLiteral("TipoStampa(pag)")});

    // "Tutte" leaves the movement alone; every "all" box clears its option.
    c.movimento = 2;
    c.tipoDoc = 2;
    // The holder, account, number and means set earlier are still in the criteria. The boxes must
    // win over them.
    c.tuttiClienti = c.tuttiConti = c.tuttiNumeri = c.tuttiMezzi = true;
    main->StampaPag();
    {
        const PaymentPrintPreset& p = *stampe->payments;
        EXPECT_FALSE(p.direction);
        ASSERT_TRUE(p.kinds);
        EXPECT_TRUE((*p.kinds)[0] && (*p.kinds)[1]);
        EXPECT_FALSE(p.holderId);
        EXPECT_FALSE(p.contoId);
        // The joined text is empty only if both the number and the means are.
        EXPECT_EQ(p.numero + p.meansId, QString());
    }

    // Each payment state goes to the dialog's item of the same caption.
    static const QStringList items{
        QStringLiteral("Qualunque"), QStringLiteral("Solo scadenze da versare"),
        QStringLiteral("Solo documenti senza alcun versamento"), QStringLiteral("Solo documenti con pagamenti parziali"),
        QStringLiteral("Solo documenti con versamenti uguali alle rate"),
        QStringLiteral("Solo documenti con versamenti diversi dalle rate"), QStringLiteral("Solo documenti saldati"),
        QStringLiteral("Solo documenti non saldati")};
    // The captions are compared, not the indexes, because the filter and the dialog may order
    // their states differently. State 0 must lead to item 0, the only "Qualunque" in the list.
    for (int state = 0; state < 8; ++state) {
        c.statoPag = state;
        main->StampaPag();
        // Stops the test before an absent index is dereferenced on the next line.
        ASSERT_TRUE(stampe->payments->stateIndex);
        EXPECT_EQ(items.at(*stampe->payments->stateIndex), statoFiltro(state));
    }
}

} // namespace
