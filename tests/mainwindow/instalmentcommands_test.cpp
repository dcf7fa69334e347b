// The payments list opened on a query and the commands on its selected
// instalment: edit, pay date, split (with the temporary instalment of a
// document without one, never committed on its own) and merge, with their
// refusals.

#include "hubsandbox.h"

#include "core/instalmentdialogs.h"
#include "payments/instalments.h"
#include "platform/ado/command.h"
#include "platform/ui/scriptedui.h"

#include <QCalendarWidget>

namespace {

using hub::calls;

// The payments list: its rows are the outgoing documents with their
// instalments, one row per instalment and one per document without any;
// hideRata leaves out the instalments of kind "Rata", as a filter might.
class Pagamenti : public QWidget, public ListWindow, public PaymentsList {
public:
    // The rows are loaded here while hideRata still has its default false, so whoever sets
    // hideRata afterwards must call CaricaDatiRs again.
    Pagamenti()
    {
        windowkinds::mark(this, WindowKind::frmPagamenti);
        CaricaDatiRs();
    }
    void setQuery(const core::BoundQuery& query) override
    {
        // Logs the query and the number of its bound values without running or keeping it: "SELECT
        // 1" with no values becomes "StringSql(SELECT 1|0)". The rows shown stay those of
        // CaricaDatiRs.
        calls() << QStringLiteral("StringSql(%1|%2)").arg(query.sql).arg(query.values.size());
    }
    void setDescrizioneFiltro(const QString& text) override { descrizione = text; }
    bool filtroAttivo() const override { return cckFiltroAttivo->isChecked(); }
    void CaricaDatiRs() override
    {
        // The test on MOV_CASSA stands in the join, not in a WHERE: there it would drop the
        // documents without instalments, whose joined columns are all NULL, and the commands would
        // have no row to start from.
        QString sql = QStringLiteral("SELECT P.PAG_ID, F.FATT_ID, F.DATA_FATT, F.TOT_FATT, P.DATA_SCAD, "
                                     "P.IMPORTO_SCAD, P.TIPO_DESCR, P.MEZ_PAG FROM FATTURE F LEFT JOIN PAGAMENTI P ON "
                                     "P.FATT_ID=F.FATT_ID AND P.MOV_CASSA='E'");
        // NULL<>'Rata' is not true in SQL, so the IS NULL part is what keeps documents without
        // instalments. A document whose instalments are all of kind "Rata" disappears altogether,
        // since the join found matches and gives no NULL row for it.
        if (hideRata)
            sql += QStringLiteral(" WHERE P.TIPO_DESCR IS NULL OR P.TIPO_DESCR<>'Rata'");
        // The tests select rows by position, so the order must be fixed: by document, then by
        // instalment, both in order of id.
        ado::Recordset rs = ModGlobali::Connessione.execute(sql + QStringLiteral(" ORDER BY F.FATT_ID, P.PAG_ID"));
        // The selection is a position and is left as it was: after a reload the same row number
        // may stand for another instalment, or for none.
        rows.clear();
        for (; !rs.eof(); rs.moveNext()) {
            const auto v = [&](int i) { return rs.fields(i).value(); };
            RataSelezionata r;
            // An id of 0 marks the row of a document without instalments.
            r.pagId = v(0).isNull() ? 0 : v(0).toLong();
            r.docId = v(1).toLong();
            r.movimento = QStringLiteral("E");
            r.dataDoc = v(2).toDate();
            r.totaleDoc = v(3).toCurrency();
            if (!v(4).isNull())
                r.dataScad = v(4).toDate();
            r.importoScad = v(5).isNull() ? vb::Currency() : v(5).toCurrency();
            r.tipoScad = v(6).isNull() ? QString() : v(6).toString();
            r.mezPag = v(7).isNull() ? QString() : v(7).toString();
            rows.push_back(r);
        }
    }
    RataSelezionata rataSelezionata() override
    {
        // Rows are counted from 1, so row 2 reads rows[1]. A position outside the list, 0
        // included, gives an empty selection instead of reading past the end.
        return selected >= 1 && selected <= int(rows.size()) ? rows[std::size_t(selected) - 1] : RataSelezionata{};
    }
    bool selezionaRata(long pagId) override
    {
        // When no row has the id, the selection stays where it was and the caller learns of it
        // from the false. This happens to a "Rata" instalment while hideRata is set.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].pagId == pagId) {
                selected = int(i) + 1;
                return true;
            }
        return false;
    }
    bool selezionaDocumento(long docId, const QString&) override
    {
        // Stops at the document's first row, the one with its lowest instalment id. The movement
        // is not compared, as each row here is an "E" one.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].docId == docId) {
                selected = int(i) + 1;
                return true;
            }
        return false;
    }
    // Writes the split as the payments list does.
    void SalvaRateizzazione(const std::vector<NuovaRata>& righe) override
    {
        // Logged before the write, so the log shows that the split was asked for, even if rateizza
        // then returns false and the rows are not reloaded.
        calls() << QStringLiteral("SalvaRateizzazione(%1)").arg(righe.size());
        if (payments::rateizza(rataSelezionata(), righe, QStringLiteral("frmPagamenti_SalvaRateizzazione")))
            CaricaDatiRs();
    }
    // Logs the chosen target and writes nothing, so the instalments in the database stay unmerged
    // after it.
    void SalvaUnificazione(long pagId) override { calls() << QStringLiteral("SalvaUnificazione(%1)").arg(pagId); }
    void select(int row) { selected = row; }

    std::vector<RataSelezionata> rows;
    int selected = 1;
    QString descrizione;
    QCheckBox* cckFiltroAttivo = new QCheckBox(this);
    bool hideRata = false;
};

// The editor, split, merge dialogs and date picker: members log themselves,
// the test's answer fills their answer.
class Dialogo : public QWidget, public InstalmentDialog {
public:
    // The object name starts each logged entry, so one class can stand for all four windows and
    // the log still tells them apart, as in "frmUnifica.IDpag(7)".
    explicit Dialogo(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }
    void log(const QString& member) { calls() << objectName() + QLatin1Char('.') + member; }
    void setPagID(long id) override { log(QStringLiteral("PagID(%1)").arg(id)); }
    void setDocID(long id) override { log(QStringLiteral("DocID(%1)").arg(id)); }
    void setMovCassa(const QString& mov) override { log(QStringLiteral("MovCassa(%1)").arg(mov)); }
    void Init(vb::Date first, double amount, const QString& kind) override
    {
        // arg writes a double with six significant digits: 1234.56 is logged whole, while 12345.67
        // would read 12345.7.
        log(QStringLiteral("Init(%1,%2,%3)").arg(vb::dateText(first)).arg(amount).arg(kind));
    }
    void setMov(const QString& mov) override { log(QStringLiteral("Mov(%1)").arg(mov)); }
    void setIDpag(long id) override { log(QStringLiteral("IDpag(%1)").arg(id)); }
    void setIDdoc(long id) override { log(QStringLiteral("IDdoc(%1)").arg(id)); }
    void setDataIniziale(vb::Date day) override { log(QStringLiteral("Data(%1)").arg(vb::dateText(day))); }
    // Anything but "ok" counts as cancelled, an answer left empty included.
    bool confermato() override { return answer == QLatin1String("ok"); }
    std::vector<NuovaRata> rateCalcolate() override
    {
        // Fixed instalments, whatever Init received: 600 + 634.56 = 1234.56, the total of the
        // document that the split test uses.
        return {{vb::DateSerial(2024, 6, 3), vb::Currency::fromDouble(600), QStringLiteral("Rata")},
                {vb::DateSerial(2024, 7, 3), vb::Currency::fromDouble(634.56), QStringLiteral("Rata")}};
    }
    // An empty target converts to 0, which stands for no instalment chosen.
    long rataScelta() override { return target.toLong(); }
    std::optional<vb::Date> dataScelta() override
    {
        // "annulla" gives no date at all; other text is read as a date, such as "15/03/2024".
        return answer == QLatin1String("annulla") ? std::nullopt : vb::dateFromText(answer);
    }

    QString answer;
    QString target;
};

class InstalmentCommandsTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        for (const char* name : {"frmModPagamenti", "frmRateizza", "frmUnifica", "frmCalendario"}) {
            const QString kind = QString::fromLatin1(name);
            // The name is captured by value because the window is created long after this loop has
            // ended.
            WindowRegistry::registerWindow(kind, [kind](QWidget* parent) { return new Dialogo(kind, parent); });
            registered_ << kind;
        }
    }

    // Returns the new document's id, read back as the highest one. All documents share number and
    // date, so tests tell them apart by id and total; the total should have at most six
    // significant digits to be stored whole.
    long document(double totale)
    {
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, TOT_FATT) VALUES "
                               "('F', 'A', 1, '2024-05-03', %1)")
                    .arg(totale));
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
    }
    // The flags are raw SQL for PAGATO, BLOCCATO and NC_ID, in that order, with -1 for true: "-1,
    // 0, NULL" is a paid instalment, not locked, without a credit note.
    long instalment(long fattId, const QString& kind, const QString& flags = QStringLiteral("0, 0, NULL"))
    {
        execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, "
                               "PAGATO, BLOCCATO, NC_ID) VALUES (%1, 'E', '2024-06-30', 50, '%2', %3)")
                    .arg(fattId)
                    .arg(kind, flags));
        return programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).first().toLong();
    }

    // The payments list, active, with row selected.
    Pagamenti* payments(int row, bool hideRata = false)
    {
        auto* list = new Pagamenti;
        list->hideRata = hideRata;
        // Needed because the constructor loaded the rows before hideRata was set.
        list->CaricaDatiRs();
        list->select(row);
        Forms::setTag(list, QStringLiteral("frmPagamenti"));
        Forms::add(list);
        QMdiSubWindow* frame = main->mdiArea->addSubWindow(list);
        frame->show();
        // The commands work on the active window, so the list must be in front before one is
        // called.
        main->mdiArea->setActiveSubWindow(frame);
        return list;
    }

    // Queues the answer for the next dialog, so it must come before the command that opens it. The
    // texts are copied into the lambda, which runs after this call has returned; the cast holds
    // because the registered dialogs are Dialogo objects.
    void answer(const QString& text1, const QString& target = {})
    {
        ui.answerModal([=](QWidget& dialog) {
            auto& d = static_cast<Dialogo&>(dialog);
            d.answer = text1;
            d.target = target;
        });
    }

    // Reads through the program's own connection, so rows not yet committed show up too.
    QStringList instalments() const
    {
        return programRows(QStringLiteral("SELECT FATT_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG FROM "
                                          "PAGAMENTI ORDER BY PAG_ID"));
    }
};

TEST_F(InstalmentCommandsTest, SplittingADocumentWithoutInstalmentsStartsFromATemporaryOne)
{
    const long fattId = document(1234.56);
    payments(1);
    // The dialog sees the temporary instalment; the database file, which is
    // what a program killed now would leave, never holds it.
    QStringList seen, committed;
    // This runs while the split dialog is open, the one moment at which the temporary instalment
    // can be observed.
    ui.answerModal([&](QWidget& dialog) {
        static_cast<Dialogo&>(dialog).answer = QStringLiteral("ok");
        seen = instalments();
        // Read from the database file instead of the program's connection: at this moment it
        // counts 0 while instalments() shows one row.
        committed = QStringList{rowsOf(ModIni::PathDb, QStringLiteral("SELECT COUNT(*) FROM PAGAMENTI"))};
    });
    main->CaricaRateizza();
    // The temporary instalment takes the document's own date and its whole total, and these are
    // what the dialog starts from.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("frmRateizza.Init(03/05/2024,1234.56,Rata)"),
                                    QStringLiteral("SalvaRateizzazione(2)")}));
    EXPECT_EQ(seen, QStringList{QString::number(fattId) + QStringLiteral("|03/05/2024|1234,56|Rata|ND")});
    EXPECT_EQ(committed, QStringList{QStringLiteral("0")});
    const QString split = QString::number(fattId);
    // The temporary row is gone, replaced by the two calculated ones, so the document's total is
    // not counted twice.
    EXPECT_EQ(instalments(), (QStringList{split + QStringLiteral("|03/06/2024|600|Rata|ND"),
                                          split + QStringLiteral("|03/07/2024|634,56|Rata|ND")}));
    EXPECT_EQ(rowsOf(ModIni::PathDb, QStringLiteral("SELECT COUNT(*) FROM PAGAMENTI")), QStringLiteral("2"))
        << "the split is committed";
}

TEST_F(InstalmentCommandsTest, ACancelledSplitDeletesOnlyTheTemporaryInstalment)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "the filter hides it" : "the list shows it");
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        execute(QStringLiteral("DELETE FROM FATTURE"));
        const long other = document(80);
        const long kept = instalment(other, QStringLiteral("Acconto"));
        const long fattId = document(300);
        // Row 2 is the document without instalments: the other document, with its "Acconto", has
        // the lower id and takes row 1. Neither row is hidden by the filter at this point.
        Pagamenti* list = payments(2, hidden);
        ASSERT_EQ(list->rataSelezionata().docId, fattId);
        // The temporary instalment is of kind "Rata", so under the filter the reloaded list cannot
        // select it. No dialog is expected then, and no answer is queued.
        if (!hidden)
            answer(QStringLiteral("annulla"));
        main->CaricaRateizza();
        EXPECT_EQ(programRows(QStringLiteral("SELECT PAG_ID FROM PAGAMENTI")), QStringList{QString::number(kept)});
        // The list is back on the document's row with id 0, so the reload after the deletion did
        // happen and the user has not lost the place.
        EXPECT_EQ(list->rataSelezionata().docId, fattId);
        EXPECT_EQ(list->rataSelezionata().pagId, 0);
        EXPECT_FALSE(calls().join(QLatin1Char(' ')).contains(QStringLiteral("SalvaRateizzazione")));
        list->parentWidget()->close();
        // The log is shared by both passes; entries left from the first would be checked again in
        // the second.
        calls().clear();
    }
}

TEST_F(InstalmentCommandsTest, RefundsLockedAndPaidInstalmentsAreRefused)
{
    struct Case {
        const char* flags;   // PAGATO, BLOCCATO, NC_ID
        const char* split;
        const char* merge;   // nullptr: the merge dialog opens
    };
    // The first case is both locked and tied to a credit note, and expects the credit note's
    // message, so that check must come before the lock's. A paid instalment cannot be split but
    // may still be merged.
    const Case cases[] = {
        {"0, -1, 9", "Impossibile rateizzare una scadenza riferita ad una nota di credito.",
         "Impossibile unificare una scadenza riferita ad una nota di credito."},
        {"0, -1, NULL", "Impossibile rateizzare una scadenza bloccata.", "Impossibile unificare una scadenza bloccata."},
        {"-1, 0, NULL", "Impossibile rateizzare una scadenza pagata.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
        execute(QStringLiteral("DELETE FROM FATTURE"));
        instalment(document(100), QStringLiteral("Rata"), QString::fromLatin1(c.flags));
        Pagamenti* list = payments(1);
        // Messages pile up over the cases, so each one compares just those added since this count:
        // the third case starts at 4 and adds one.
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        main->CaricaRateizza();
        if (c.merge)
            ui.answerMessage(ui::vbOK);
        else
            answer(QStringLiteral("annulla"));
        main->CaricaUnifica();
        QStringList expected{QString::fromUtf8(c.split)};
        if (c.merge)
            expected << QString::fromUtf8(c.merge);
        EXPECT_EQ(messages().mid(before), expected);
        EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);
        list->parentWidget()->close();
    }
}

TEST_F(InstalmentCommandsTest, MergingNeedsTheSamePaidStateAndAChosenTarget)
{
    const long fattId = document(100);
    const long unpaid = instalment(fattId, QStringLiteral("Rata"));
    const long paid = instalment(fattId, QStringLiteral("Rata"), QStringLiteral("-1, 0, NULL"));
    const long other = instalment(fattId, QStringLiteral("Rata"));
    payments(1);

    // The selected row 1 is the unpaid instalment, the first inserted. The paid state of the
    // target can be compared only once the dialog has given it, so the refusal follows an "ok".
    answer(QStringLiteral("ok"), QString::number(paid));
    ui.answerMessage(ui::vbOK);
    main->CaricaUnifica();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Impossibile unificare una scadenza pagata con una non pagata.")});

    // Confirmed without a target: rataScelta gives 0, and the merge ends with neither a message
    // nor a save.
    answer(QStringLiteral("ok"));
    main->CaricaUnifica();
    answer(QStringLiteral("ok"), QString::number(other));
    main->CaricaUnifica();
    // Of the three attempts just the last reaches the list, with the id of the target and not that
    // of the selected row.
    EXPECT_EQ(calls().filter(QStringLiteral("Salva")), QStringList{QStringLiteral("SalvaUnificazione(%1)").arg(other)});
    EXPECT_TRUE(calls().contains(QStringLiteral("frmUnifica.IDpag(%1)").arg(unpaid)));
}

TEST_F(InstalmentCommandsTest, TheEditorOpensForTheRowAndRefusesRefunds)
{
    const long senza = document(100);
    const long fattId = document(100);
    const long rimborso = instalment(fattId, QStringLiteral("Rimborso"), QStringLiteral("0, -1, 4"));
    // Row 1 is the document without instalments, row 2 the refund of the second document.
    payments(1);

    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    ui.answerMessage(ui::vbOK);
    main->CaricaModPag();
    // The same row that "mod" refuses is accepted for "ins": a new instalment needs a document,
    // not an existing instalment.
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    answer(QStringLiteral("annulla"));
    main->CaricaModPag();
    auto* list = static_cast<Pagamenti*>(main->ActiveForm());
    list->select(2);
    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    ui.answerMessage(ui::vbOK);
    main->CaricaModPag();

    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Selezionare una scadenza."),
                                       QStringLiteral("Impossibile modificare una scadenza riferita ad una nota di "
                                                      "credito.")}));
    // One opening is logged for three commands, so both refusals came before the dialog received
    // anything.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("frmModPagamenti.PagID(0)"),
                                    QStringLiteral("frmModPagamenti.DocID(%1)").arg(senza),
                                    QStringLiteral("frmModPagamenti.MovCassa(E)")}));
    Q_UNUSED(rimborso);
}

TEST_F(InstalmentCommandsTest, TheDatePickerAnswersTheDateOrTheZeroDate)
{
    answer(QStringLiteral("15/03/2024"));
    EXPECT_EQ(vb::dateText(main->ApriCalendario(vb::DateSerial(2024, 1, 2))), QStringLiteral("15/03/2024"));
    answer(QStringLiteral("annulla"));
    // Cancelling gives serial 0 and not the starting date, so a caller can tell it from a date
    // that was picked.
    EXPECT_EQ(main->ApriCalendario(vb::DateSerial(2024, 1, 2)).serial, 0);
}

TEST_F(InstalmentCommandsTest, ThePaymentsListOpensOnceOnEachQuery)
{
    // The other tests add the list by hand; here the main window has to create it itself, by this
    // name.
    WindowRegistry::registerWindow(QStringLiteral("frmPagamenti"), [](QWidget*) { return new Pagamenti; });
    registered_ << QStringLiteral("frmPagamenti");
    // Quotes, a semicolon and a comment mark must reach the list unchanged, as plain text of the
    // query.
    const QString hostile = QStringLiteral("SELECT 1 WHERE X='\"; DROP TABLE PAGAMENTI; --'");
    main->CaricaPagamenti(QStringLiteral("SELECT 1"));
    main->CaricaPagamenti(hostile);
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("StringSql(SELECT 1|0)"), QStringLiteral("StringSql(%1|0)").arg(hostile)}));
    EXPECT_EQ(Forms::tagOf(main->ActiveForm()), QStringLiteral("frmPagamenti"));
}

} // namespace

namespace {

// The commands are refused to a user who may only view, whoever calls them:
// no dialog, no temporary instalment.
TEST_F(InstalmentCommandsTest, AUserWhoMayOnlyViewChangesNoInstalment)
{
    const long fattId = document(300);
    instalment(document(80), QStringLiteral("Acconto"));
    // Row 1 is the document of 300 without instalments, the case in which a split would first
    // insert a temporary one.
    payments(1);
    const auto rows = [] { return programRows(QStringLiteral("SELECT PAG_ID, FATT_ID FROM PAGAMENTI")); };
    const QStringList before = rows();
    // Lowered after the rows and the list are ready, so that just the commands run with the
    // viewer's rights.
    ModGlobali::LivelloUtente = 1;
    const std::pair<const char*, void (MDIForm1::*)()> commands[] = {
        {"edit", &MDIForm1::CaricaModPag}, {"split", &MDIForm1::CaricaRateizza}, {"merge", &MDIForm1::CaricaUnifica}};
    MDIForm1* const window = main;
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        ui.answerMessage(ui::vbOK);
        (window->*command)();
        EXPECT_EQ(messages().last(), QStringLiteral("Utente non autorizzato"));
    }
    // One refusal for each command and no further message, such as one about the selection.
    EXPECT_EQ(messages().size(), 3);
    EXPECT_TRUE(modalWindows().isEmpty());
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(rows(), before) << "no temporary instalment for document " << fattId;
}

} // namespace
