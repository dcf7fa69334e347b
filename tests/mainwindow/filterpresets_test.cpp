// The presets of the payment filter and of the document filter, on the
// typed preset each hands its filter between the reset and the save.

#include "hubsandbox.h"

#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/toolbar.h"

#include <QRadioButton>

#include <functional>

namespace {

// A kept filter whose SELECT is the state of its controls, one "name=value"
// per control, so that a preset is read off what the filter would build.
class Filtro : public QWidget, public FilterDialog {
public:
    // The controls are found again only by object name, so the names given here are the keys of
    // the string CreaStringaFiltro builds. A renamed control changes that string, and option()
    // would find no button under the old name.
    Filtro(WindowKind kind, QWidget* parent) : QWidget(parent)
    {
        windowkinds::mark(this, kind);
        // Radio buttons exclude one another among the children of one parent, so each array gets
        // its own group box; on a shared parent, checking a movement would clear the document
        // type. The buttons of an array share one name, and their order of creation serves as
        // their index.
        for (const auto& [array, size] : {std::pair{"optMovimento", 3}, {"optTipoDoc", 3}, {"optStatoPag", 8}}) {
            auto* group = new QGroupBox(this);
            for (int i = 0; i < size; ++i)
                (new QRadioButton(group))->setObjectName(QLatin1String(array));
        }
        for (const char* box : {"cckTuttiDataDoc", "cckTuttiDataScad", "cckTuttiClienti", "cckTuttiContoDoc",
                                "cckTuttiNumDoc", "cckEntrata", "cckUscita"})
            (new QCheckBox(this))->setObjectName(QLatin1String(box));
        for (const char* list : {"cmbSetDataDoc", "cmbSetDataScad", "cmbConto_ID", "cmbTipo"}) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(QLatin1String(list));
            combo->addItems({QStringLiteral("Per Anno"), QStringLiteral("Per Mese"), QStringLiteral("Per Data")});
        }
        // The loop above gave this list the three date modes as well; they are dropped before its
        // own entries go in. Filling an empty list selects its first entry, so it starts on
        // "**Tutti**".
        findChild<QComboBox*>(QStringLiteral("cmbTipo"))->clear();
        findChild<QComboBox*>(QStringLiteral("cmbTipo"))
            ->addItems({QStringLiteral("**Tutti**"), QStringLiteral("Fattura"), QStringLiteral("Nota di credito")});
        for (const char* date : {"dtpDataDocDal", "dtpDataDocAl", "dtpDataScadDal", "dtpDataScadAl", "dtpData_Fatt_Dal",
                                 "dtpData_Fatt_Al"})
            (new widgets::DatePicker(this))->setObjectName(QLatin1String(date));
        for (const char* text : {"txtAna_ID", "txtFatt_Num"})
            (new QLineEdit(this))->setObjectName(QLatin1String(text));
    }

    // The defaults are written to the controls themselves: movement 0, document type 2 and every
    // check box ticked. The optStatoPag group is not touched, so whatever was chosen there stays.
    void CancellaImpostazioni() override
    {
        hub::calls() << QStringLiteral("CancellaImpostazioni()");
        option("optMovimento", 0);
        option("optTipoDoc", 2);
        for (QCheckBox* box : findChildren<QCheckBox*>())
            box->setChecked(true);
    }
    void RipristinaImpostazioni() override { hub::calls() << QStringLiteral("RipristinaImpostazioni()"); }
    void SalvaImpostazioni() override { hub::calls() << QStringLiteral("SalvaImpostazioni()"); }
    // The call is logged before the hook runs, so the log holds it whatever the hook does to the
    // windows.
    void AttivaFiltro() override
    {
        hub::calls() << QStringLiteral("AttivaFiltro()");
        if (applied)
            applied();
    }
    // What applying the filter also does (the list it reloads comes in
    // front, which another window may take back).
    static inline std::function<void()> applied;
    void preimpostaDocumenti(const PresetDocumenti& p) override
    {
        // An absent date becomes empty text, which leaves bare commas in the log: a preset with
        // both flags set and nothing else reads "preimpostaDocumenti(1,1,,,,)".
        const auto data = [](const std::optional<vb::Date>& d) { return d ? vb::dateText(*d) : QString(); };
        // The two flags print as 1 or 0. The texts go in through one arg() call, which replaces
        // their markers in a single pass, so a percent sign inside an account is not taken for a
        // marker.
        hub::calls() << QStringLiteral("preimpostaDocumenti(%1,%2,%3,%4,%5,%6)")
                            .arg(p.entrata)
                            .arg(p.uscita)
                            .arg(p.tipo, p.conto, data(p.dal), data(p.al));
    }
    void preimpostaPagamenti(const PresetPagamenti& p) override
    {
        // A date row reads as an optional "Tutte ", the mode, then both ends: "Per Data
        // 03/02/2024-03/02/2024" for a single day. An absent row is "-", which keeps it apart from
        // a row that is present.
        const auto riga = [](const std::optional<RigaDataPreset>& r) {
            return r ? QStringLiteral("%1%2 %3-%4")
                           .arg(r->tutte ? QStringLiteral("Tutte ") : QString(), r->periodo, vb::dateText(r->dal),
                                vb::dateText(r->al))
                     : QStringLiteral("-");
        };
        // "-" marks a number that was not preset; 0 is a real choice, the first option of an
        // array.
        const auto numero = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("-"); };
        // The numbers are turned into text first so that all eight values fit one arg() call, with
        // the same single pass as for the documents.
        hub::calls() << QStringLiteral("preimpostaPagamenti(%1,%2,%3,%4,%5,%6,%7,%8)")
                            .arg(numero(p.movimento), QString::number(p.tipoDoc), riga(p.dataDoc), riga(p.dataScad),
                                 QString::number(p.anaId), p.conto.value_or(QStringLiteral("-")),
                                 p.numero.value_or(QStringLiteral("-")), numero(p.statoPag));
    }
    // The state string stands as the SQL text and no values are bound to it.
    core::BoundQuery CreaQueryFiltro() override { return {CreaStringaFiltro(), {}}; }
    // The groups come in a fixed order: option arrays, check boxes, lists, dates, texts. Within a
    // group the order is the one the constructor created the controls in.
    QString CreaStringaFiltro() override
    {
        QStringList state;
        for (const char* array : {"optMovimento", "optTipoDoc", "optStatoPag"}) {
            const auto members = findChildren<QRadioButton*>(QLatin1String(array));
            // Stays -1 when no button of the array is checked, as for optStatoPag until something
            // chooses one.
            int checked = -1;
            for (int i = 0; i < members.size(); ++i)
                if (members.at(i)->isChecked())
                    checked = i;
            state << QStringLiteral("%1=%2").arg(QLatin1String(array)).arg(checked);
        }
        for (QCheckBox* box : findChildren<QCheckBox*>())
            state << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked() ? 1 : 0);
        for (QComboBox* combo : findChildren<QComboBox*>())
            state << combo->objectName() + QLatin1Char('=') + combo->currentText();
        for (auto* date : findChildren<widgets::DatePicker*>())
            state << date->objectName() + QLatin1Char('=') + vb::dateText(date->value().toDate());
        // Only direct children are read, so a line edit nested inside another control adds no
        // entry of its own.
        for (QLineEdit* text : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            state << text->objectName() + QLatin1Char('=') + text->text();
        return state.join(QStringLiteral("; "));
    }

    // The index must lie within the array, since at() does not accept one past its end. Checking a
    // button unchecks the others of its group box.
    void option(const char* array, int index) { findChildren<QRadioButton*>(QLatin1String(array)).at(index)->setChecked(true); }
};

class FilterPresetsTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        for (WindowKind kind : {WindowKind::frmPagFiltro, WindowKind::frmDocFiltro}) {
            const QString name = windowkinds::name(kind);
            // The kind is captured by value: the factory is called after the loop variable has
            // gone.
            WindowRegistry::registerWindow(name, [kind](QWidget* parent) { return new Filtro(kind, parent); });
            registered_ << name;
        }
        hub::HubTest::SetUp();
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('A', 2009)"));
        // The doubled quote is SQL escaping; the stored account is x"' --. Pasted unescaped into a
        // statement it would close the literal and comment out the rest, so a lookup by account
        // has to cope with it.
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('x\"'' --', 2024)"));
    }

    // The hook is static and outlives the test, while its closure may point to a window of that
    // test. It is emptied before the base takes the sandbox down.
    void TearDown() override
    {
        Filtro::applied = nullptr;
        hub::HubTest::TearDown();
    }

    static QString giorno(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
};

TEST_F(FilterPresetsTest, ThePaymentFilterIsPresetForTheListThatOpens)
{
    const QString year = QString::number(QDate::currentDate().year());
    // One arg() call fills both markers: for 2024 the text is "Per Anno 01/01/2024-31/12/2024".
    const QString thisYear = QStringLiteral("Per Anno 01/01/%1-31/12/%1").arg(year);
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES (7, 'N', "
                           "'x\"'' --', 12, '2024-02-03')"));
    // The same FATT_ID as the row above, so only the movement can tell which table to read. The
    // number "3/b" is not numeric and must come through as text.
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES (7, 'R', "
                           "'A', '3/b', '2024-04-05')"));
    struct Case {
        const char* movimento;
        long anaId;
        long docId;
        QString expected;
    };
    // With document 7, "E" gives movement 0, type 2 and the outgoing row's day as both ends of the
    // period; "U" gives 1, 1 and the incoming row's day. Without a document the period is the
    // current year, and party 42 changes only the fifth value.
    const Case cases[] = {
        {"T", 0, 0, QStringLiteral("preimpostaPagamenti(-,2,%1,-,0,-,-,-)").arg(thisYear)},
        // The document's own type, account, number and day, the type
        // letters of outgoing and incoming documents (ids shared) apart.
        {"E", 0, 7, QStringLiteral("preimpostaPagamenti(0,2,Per Data 03/02/2024-03/02/2024,-,0,x\"' --,12,-)")},
        {"U", 0, 7, QStringLiteral("preimpostaPagamenti(1,1,Per Data 05/04/2024-05/04/2024,-,0,A,3/b,-)")},
        {"T", 42, 0, QStringLiteral("preimpostaPagamenti(-,2,%1,-,42,-,-,-)").arg(thisYear)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movimento);
        // The log is shared by the cases; uncleared, the second one would be compared with eight
        // entries instead of four.
        hub::calls().clear();
        main->ImpostaFiltroPag(QString::fromLatin1(c.movimento), false, c.anaId, c.docId);
        // The whole log is compared, which fixes the order: the preset comes after the reset and
        // the restore, which could otherwise overwrite it, and before the save. It also shows that
        // the filter is not applied here.
        EXPECT_EQ(hub::calls(), (QStringList{QStringLiteral("CancellaImpostazioni()"),
                                             QStringLiteral("RipristinaImpostazioni()"), c.expected,
                                             QStringLiteral("SalvaImpostazioni()")}));
    }
}

TEST_F(FilterPresetsTest, TheScheduleCoversThePeriodOfTheSettings)
{
    const QDate today = QDate::currentDate();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday goes back two days, a Sunday
    // six, so the week is the one that contains today.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QString year = QString::number(today.year());
    struct Case {
        const char* periodo;
        const char* modo;
        QDate dal;
        QDate al;
    };
    // A number of days counts today as the first, so "30" ends 29 days on and "1" both starts and
    // ends today.
    const Case cases[] = {
        {"m", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"s", "Per Data", monday, monday.addDays(6)},
        {"30", "Per Data", today, today.addDays(29)},
        {"1", "Per Data", today, today},
        // A period that cannot be read is the month, never an error box nor
        // a period running backwards, empty or cut in a day.
        {"", "Per Mese", QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())},
        {"abc", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"99999999999999", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"-3", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"0", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"1,5", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodo);
        ModGlobali::PERIODO_SCADENZARIO = QString::fromLatin1(c.periodo);
        // Messages add up over the cases, so each looks only at those shown after this point.
        const qsizetype before = messages().size();
        hub::calls().clear();
        // The second argument asks for the schedule. The log's third entry is the preset; value(2)
        // below yields empty text if fewer calls were made, so the case fails on the comparison
        // instead of reading past the end.
        main->ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0);
        // Every document date, the instalments due in the period and not paid.
        EXPECT_EQ(hub::calls().value(2), QStringLiteral("preimpostaPagamenti(-,2,Tutte Per Anno 01/01/%1-31/12/%1,%2 "
                                                        "%3-%4,0,-,-,5)")
                                             .arg(year, QLatin1String(c.modo), giorno(c.dal), giorno(c.al)));
        EXPECT_EQ(messages().mid(before), QStringList());
    }
}

TEST_F(FilterPresetsTest, AMissingDocumentIsReportedAndGivesNoSelect)
{
    // The answer is queued beforehand because the message box comes up inside the call below.
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(main->ImpostaFiltroPag(QStringLiteral("E"), false, 0, 999).isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(FilterPresetsTest, TheDocumentFilterIsPresetForTypeAccountAndYear)
{
    // "Ne" reaches the preset as type N with the incoming flag, plain "F" as type F with the
    // outgoing one. The year becomes its first and last day, and "nessuno", an account SetUp does
    // not insert, is passed on as it is.
    EXPECT_FALSE(main->ImpostaFiltroGrigliaDoc(QStringLiteral("Ne"), QStringLiteral("A"), 2009).sql.isEmpty());
    main->ImpostaFiltroGrigliaDoc(QStringLiteral("F"), QStringLiteral("nessuno"), 2010);
    // Both calls are read from one log, so the second must reset and restore again instead of
    // building on the first preset.
    EXPECT_EQ(hub::calls(),
              (QStringList{"CancellaImpostazioni()", "RipristinaImpostazioni()",
                           "preimpostaDocumenti(1,0,N,A,01/01/2009,31/12/2009)", "SalvaImpostazioni()",
                           "CancellaImpostazioni()", "RipristinaImpostazioni()",
                           "preimpostaDocumenti(0,1,F,nessuno,01/01/2010,31/12/2010)", "SalvaImpostazioni()"}));
}

TEST_F(FilterPresetsTest, SwitchingAFilterOffAppliesItsDefaults)
{
    // The flag decides the last step: true applies the filter, false only saves its settings. Both
    // calls first go through the reset, the restore and a preset of defaults.
    main->EliminaFiltroPag(true);
    main->EliminaFiltroDoc(false);
    EXPECT_EQ(hub::calls(), (QStringList{QStringLiteral("CancellaImpostazioni()"), QStringLiteral("RipristinaImpostazioni()"),
                                         QStringLiteral("preimpostaPagamenti(0,2,-,-,0,-,-,-)"),
                                         QStringLiteral("AttivaFiltro()"), QStringLiteral("CancellaImpostazioni()"),
                                         QStringLiteral("RipristinaImpostazioni()"),
                                         QStringLiteral("preimpostaDocumenti(1,1,,,,)"),
                                         QStringLiteral("SalvaImpostazioni()")}));
}

// Switching a filter off, from the menu or the toolbar, clears the filter
// tick of the list the user chose the command in, even when another window
// (an editor refusing its text) takes the front back while the filter is
// applied; that window is left alone.
TEST_F(FilterPresetsTest, SwitchingAFilterOffClearsTheTickOfTheListItWasChosenIn)
{
    struct Case {
        const char* list;
        const char* route;   // "menu:<item>" or "button:<key>"
    };
    // The toolbar key is the same for both lists, so the window in front has to decide which
    // filter goes off; the menu items name theirs.
    const Case cases[] = {
        {"frmGrigliaDoc", "menu:mnuModificaFiltroDocDisattiva"},
        {"frmGrigliaDoc", "button:AnnullaFiltro"},
        {"frmPagamenti", "menu:mnuModificaFiltroPagDisattiva"},
        {"frmPagamenti", "button:AnnullaFiltro"},
    };
    registerKinds({"frmGrigliaDoc", "frmPagamenti", "frmModAnag"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.route);
        // The editor is opened before the list so that the list ends up in front, and its tick is
        // set so that clearing the wrong window's tick would show.
        hub::Finestra* editor = open(QStringLiteral("frmModAnag"));
        editor->cckFiltroAttivo->setChecked(true);
        hub::Finestra* list = open(QString::fromLatin1(c.list));
        list->cckFiltroAttivo->setChecked(true);
        ASSERT_EQ(active(), list);
        // Runs inside AttivaFiltro and brings the editor to the front halfway through the command.
        // Code that asks for the active window after that point gets the editor, not the list.
        Filtro::applied = [editor] { Forms::ZOrder(editor, 0); };
        const QString route = QString::fromLatin1(c.route);
        // Takes what follows the colon: "button:AnnullaFiltro" gives "AnnullaFiltro".
        const QString name = route.section(QLatin1Char(':'), 1);
        if (route.startsWith(QLatin1String("menu:")))
            main->menuClick(name);
        else
            main->Toolbar1_ButtonClick(name);
        // Emptied before the windows are closed below, as the closure holds a plain pointer to the
        // editor.
        Filtro::applied = nullptr;
        EXPECT_TRUE(hub::calls().contains(QStringLiteral("AttivaFiltro()")));
        // Confirms that the hook did change the front window; otherwise the tick checks below
        // would pass without testing the switch.
        EXPECT_EQ(active(), editor);
        EXPECT_FALSE(list->cckFiltroAttivo->isChecked());
        EXPECT_TRUE(editor->cckFiltroAttivo->isChecked());
        EXPECT_FALSE(main->Toolbar1->button(QStringLiteral("AnnullaFiltro")).enabled());
        hub::calls().clear();
        // subWindowList() returns a list of its own, so closing windows does not disturb the loop.
        for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
            frame->close();
        // Deferred deletions wait for an event loop, which does not run between cases. Sending
        // them here removes the closed windows before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
