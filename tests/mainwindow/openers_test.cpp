// The openers of the generation of a document, the numbering tool, the VAT
// summary and the list of documents, and the showing and resetting of the
// kept filters.

#include "hubsandbox.h"

#include "platform/ui/scriptedui.h"
#include "platform/widgets/toolbar.h"

#include <QAction>

namespace {

using hub::calls;
using hub::Finestra;

// A kept filter whose members log themselves.
class Filtro : public QWidget, public FilterDialog {
public:
    Filtro(WindowKind kind, QWidget* parent) : QWidget(parent) { windowkinds::mark(this, kind); }
    // Written to the same list as the calls of the other test windows, so one comparison covers
    // both what was called and in which order.
    void log(const QString& member) { calls() << objectName() + QLatin1Char('.') + member; }
    void CancellaImpostazioni() override { log(QStringLiteral("CancellaImpostazioni()")); }
    void RipristinaImpostazioni() override { log(QStringLiteral("RipristinaImpostazioni()")); }
    void SalvaImpostazioni() override { log(QStringLiteral("SalvaImpostazioni()")); }
    void AttivaFiltro() override { log(QStringLiteral("AttivaFiltro()")); }
    void preimpostaDocumenti(const PresetDocumenti& p) override
    {
        log(QStringLiteral("preimpostaDocumenti(%1,%2)").arg(p.entrata).arg(p.uscita));
    }
    void preimpostaPagamenti(const PresetPagamenti& p) override
    {
        // A movement that was not set is logged as -1, which keeps it apart from a movement set to
        // 0.
        log(QStringLiteral("preimpostaPagamenti(%1,%2)").arg(p.movimento.value_or(-1)).arg(p.tipoDoc));
    }
};

// Adds to the hub tests two filters that log their calls, four more window kinds, and helpers to
// fill the register, bring a window forward and list the visible child windows by name.
class OpenersTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        // Registered ahead of the base SetUp, so the logging filters are already in place under
        // these names while it runs.
        for (WindowKind kind : {WindowKind::frmDocFiltro, WindowKind::frmPagFiltro}) {
            const QString name = windowkinds::name(kind);
            // The kind is captured by value: the factory is called later, when the loop variable
            // no longer exists.
            WindowRegistry::registerWindow(name, [kind](QWidget* parent) { return new Filtro(kind, parent); });
            registered_ << name;
        }
        hub::HubTest::SetUp();
        registerKinds({"frmGenera", "frmNumerazione", "frmRiepilogoIVA", "frmListaDoc"});
    }

    // The register, active, with one row: FATT_ID id, movement movimento.
    Finestra* registro(const QString& id, const QString& movimento)
    {
        Finestra* window = open(QStringLiteral("frmGrigliaDoc"));
        window->fxgDoc->setTextMatrix(1, 0, id);
        window->fxgDoc->setTextMatrix(1, 7, movimento);
        return window;
    }

    void activate(QWidget* window)
    {
        // The client area activates frames, not the forms inside them, so the form's parent is
        // passed. A form without such a frame gives a null pointer, which leaves no child window
        // active.
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    // The child windows of the client area named name, in the order made.
    QList<QWidget*> children(const QString& name) const
    {
        QList<QWidget*> found;
        // Hidden frames are left out, so a kept filter that is merely hidden does not count as an
        // open window.
        for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
            if (frame->widget() && frame->widget()->objectName() == name && !frame->isHidden())
                found << frame->widget();
        return found;
    }
};

// The opener reloads no list of its own: the lists follow the generation's
// change, as they follow any change.
TEST_F(OpenersTest, GenerationStartsFromTheRegistersRowAndReloadsNoListItself)
{
    // The payments list stands open beside the register, so a reload logged by either list would
    // add to calls() and break the exact comparison below.
    open(QStringLiteral("frmPagamenti"));
    Finestra* grid = registro(QString(), QString());
    struct Case {
        const char* name;
        const char* id;
        const char* movimento;
        const char* answer;   // nullptr: no dialog expected
        QStringList calls;
        QStringList messages;
    };
    // The first case must stop at the message with nothing handed over. In the second, row id 12
    // goes to the dialog as IDdoc(12). In the third, the empty id becomes IDdoc(0).
    const Case cases[] = {
        {"incoming document", "12", "Entrata", nullptr, {},
         {QStringLiteral("Impossibile generare un documento da uno in entrata.")}},
        {"confirmed", "12", "Uscita", "ok", {QStringLiteral("frmGenera.IDdoc(12)")}, {}},
        {"empty list: the source chosen in the dialog, cancelled", "", "", "annulla",
         {QStringLiteral("frmGenera.IDdoc(0)")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        activate(grid);
        grid->fxgDoc->setTextMatrix(1, 0, QString::fromLatin1(c.id));
        grid->fxgDoc->setTextMatrix(1, 7, QString::fromLatin1(c.movimento));
        // Both lists keep growing over the cases, so their sizes are noted first and only what
        // this case adds is compared.
        const qsizetype modals = modalWindows().size();
        const qsizetype shown = messages().size();
        if (c.answer)
            ui.answerModal([answer = QString::fromLatin1(c.answer)](QWidget& dialog) {
                // The dialog's outcome is given to the test window as text in Text1, either ok or
                // annulla.
                static_cast<Finestra&>(dialog).Text1->setText(answer);
            });
        else
            ui.answerMessage(ui::vbOK);
        main->menuClick(QStringLiteral("mnuDocumentoGenera"));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(messages().mid(shown), c.messages);
        // A cancelled dialog counts as much as a confirmed one; only the incoming document must
        // open none.
        EXPECT_EQ(modalWindows().size() - modals, c.answer ? 1 : 0);
        // The register must be in front again afterwards, with the payments list also open to take
        // its place.
        EXPECT_EQ(main->ActiveForm(), grid);
    }
}

TEST_F(OpenersTest, AUserWhoMayOnlyViewCannotGenerateNorRenumber)
{
    registro(QStringLiteral("12"), QStringLiteral("Uscita"));
    ModGlobali::LivelloUtente = 1;
    // The openers are called directly and not through the menu, so the refusal is shown to come
    // from the opener itself, whatever the state of the menu items.
    const std::pair<const char*, std::function<void(MDIForm1&)>> openers[] = {
        {"generation", [](MDIForm1& m) { m.GeneraDoc(); }},
        {"numbering tool", [](MDIForm1& m) { m.CaricaNumerazione(QStringLiteral("cambia"), 12); }},
    };
    for (const auto& [name, opener] : openers) {
        SCOPED_TRACE(name);
        const qsizetype shown = messages().size();
        ui.answerMessage(ui::vbOK);
        opener(*main);
        EXPECT_EQ(messages().mid(shown), QStringList{QStringLiteral("Utente non autorizzato")});
    }
    // Besides the message, nothing may have happened: no dialog shown, and no operation or
    // document id passed on.
    EXPECT_TRUE(modalWindows().isEmpty());
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char(' ')).toStdString();
}

TEST_F(OpenersTest, TheNumberingToolGetsItsOperationBeforeTheRegistersDocument)
{
    ModGlobali::LivelloUtente = 2;
    registro(QStringLiteral("12"), QStringLiteral("Uscita"));
    // The second part is the document expected. Renumbering and moving take the register's 12,
    // while filling gaps and the bin get 0 although the same row is active.
    const std::pair<const char*, const char*> items[] = {{"mnuStrumentiGestioneCambiaNum", "cambia,12"},
                                                         {"mnuStrumentiGestioneSposta", "sposta,12"},
                                                         {"mnuStrumentiGestioneRiempi", "riempi,0"},
                                                         {"mnuStrumentiCestino", "cestino,0"}};
    for (const auto& [item, expected] : items) {
        SCOPED_TRACE(item);
        calls().clear();
        ui.answerModal();
        main->menuClick(QString::fromLatin1(item));
        const QStringList parts = QString::fromLatin1(expected).split(QLatin1Char(','));
        // Lists compare in order, so passing the document before the operation would fail here.
        EXPECT_EQ(calls(), (QStringList{QStringLiteral("frmNumerazione.Operazione(%1)").arg(parts[0]),
                                        QStringLiteral("frmNumerazione.IDdoc(%1)").arg(parts[1])}));
    }
    // Clearing calls() in the loop does not touch this list, which therefore holds one name for
    // each of the four items.
    EXPECT_EQ(modalWindows(), QStringList(4, QStringLiteral("frmNumerazione")));
}

TEST_F(OpenersTest, EveryCallOpensOneMoreSummaryAndOneMoreListOfDocuments)
{
    // Opened once by the direct call and once from the menu; both ways must make a new window, not
    // bring the first one back.
    main->CaricaRiepilogoIVA();
    main->menuClick(QStringLiteral("mnuStrumentiRiepilogo"));
    const QList<QWidget*> summaries = children(QStringLiteral("frmRiepilogoIVA"));
    ASSERT_EQ(summaries.size(), 2);
    for (QWidget* summary : summaries)
        EXPECT_EQ(Forms::tagOf(summary), QStringLiteral("frmRiepilogoIVA"));
    EXPECT_EQ(main->ActiveForm(), summaries.last());

    // The list takes the caller's SELECT and its values as they are, quotes and
    // wildcards included.
    const QString alias = QStringLiteral("d'%_[;\" ORDER BY");
    // The alias travels as a bound value beside the ? and is not written into the SQL text, so its
    // quote, % and semicolon cannot change the statement.
    const core::BoundQuery query{QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, DATA_FATT, CONTO_ID FROM FATTURE WHERE ALIAS=?"),
                                 {vb::Variant(alias)}};
    const QString title = QStringLiteral("Lista documenti collegati a \"d'%_[;");
    main->CaricaListaDoc(query, title);
    main->CaricaListaDoc(query, title);
    const QList<QWidget*> lists = children(QStringLiteral("frmListaDoc"));
    ASSERT_EQ(lists.size(), 2);
    for (QWidget* list : lists) {
        // The window's caption stays fixed; the caller's title goes into the label.
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Lista documenti collegati"));
        EXPECT_EQ(static_cast<Finestra*>(list)->Label3->text(), title);
    }
    // The two-argument form of arg fills both places in one pass, so a % within the SQL or the
    // alias is not taken for a place to fill. Both calls must have logged the same line.
    EXPECT_EQ(calls(), (QStringList(2, QStringLiteral("frmListaDoc.caricaQuery(%1|%2)").arg(query.sql, alias))));
    EXPECT_TRUE(modalWindows().isEmpty()) << "the list is not modal";
}

TEST_F(OpenersTest, TheTrovaButtonShowsTheFilterOfTheActiveListInsideTheMainWindow)
{
    struct Case {
        const char* active;   // nullptr: no child window
        QWidget* (*filter)(MDIForm1&);
    };
    const auto documents = [](MDIForm1& m) { return m.frmDocFiltro(); };
    const auto payments = [](MDIForm1& m) { return m.frmPagFiltro(); };
    // The case without a window has to come first, since the later ones leave their windows open.
    // Only the payments list leads to the payments filter; the register, a document or no window
    // leads to the documents filter.
    const Case cases[] = {
        {nullptr, documents},
        {"frmGrigliaDoc", documents},
        {"FrmDocumento", documents},
        {"frmPagamenti", payments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active ? c.active : "no window");
        // Both filters are hidden before each press, so a visible one can only be the work of the
        // button. A filter not yet shown may have no frame, hence the test on the cast.
        for (QWidget* kept : {main->frmDocFiltro(), main->frmPagFiltro()})
            if (auto* frame = qobject_cast<QMdiSubWindow*>(kept->parentWidget()))
                frame->hide();
        if (c.active)
            open(QString::fromLatin1(c.active));
        main->Toolbar1_ButtonClick(QStringLiteral("Trova"));
        // This asks for the kept filter itself, so the checks below also prove that the button
        // showed that same object and not a new one.
        QWidget* filter = c.filter(*main);
        auto* frame = qobject_cast<QMdiSubWindow*>(filter->parentWidget());
        ASSERT_NE(frame, nullptr) << "shown among the child windows";
        EXPECT_TRUE(filter->isVisible());
        EXPECT_EQ(main->ActiveForm(), filter);
        // The filter's own state of the menus: it has no Salva.
        EXPECT_FALSE(main->menuItem(QStringLiteral("mnuFileSalva"))->isEnabled());
    }

    // Shown again while another window is in front, the same filter comes
    // forward: one frame, no second copy.
    open(QStringLiteral("frmGrigliaDoc"));
    main->ApriFiltroDoc();
    EXPECT_EQ(main->ActiveForm(), main->frmDocFiltro());
    // Found by name among the visible frames, so a second copy would be counted.
    EXPECT_EQ(children(QStringLiteral("frmDocFiltro")).size(), 1);
}

TEST_F(OpenersTest, SwitchingAFilterOffClearsTheListsTickItemAndButtonWhenTheListIsActive)
{
    struct Case {
        const char* list;
        const char* item;
        std::function<void(MDIForm1&, bool)> reset;
    };
    const Case cases[] = {
        {"frmGrigliaDoc", "mnuModificaFiltroDocDisattiva", [](MDIForm1& m, bool attiva) { m.EliminaFiltroDoc(attiva); }},
        {"frmPagamenti", "mnuModificaFiltroPagDisattiva", [](MDIForm1& m, bool attiva) { m.EliminaFiltroPag(attiva); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Finestra* list = open(QString::fromLatin1(c.list));
        list->cckFiltroAttivo->setChecked(true);
        // The tick was set by hand, so the menus are worked out anew from the list; the two
        // assertions below make sure there is something enabled to switch off.
        main->ImpostaMenu(list);
        QAction* item = main->menuItem(QString::fromLatin1(c.item));
        ASSERT_TRUE(item->isEnabled());
        ASSERT_TRUE(main->Toolbar1->button(QStringLiteral("AnnullaFiltro")).enabled());

        // Kept settings only, from another window: the list keeps its filter.
        Finestra* other = open(QStringLiteral("frmArticoli"));
        // With false only the kept settings are reset, and the tick must survive although the list
        // is still open behind the other window.
        c.reset(*main, false);
        EXPECT_TRUE(list->cckFiltroAttivo->isChecked());

        activate(list);
        // Opening the other window may have changed the menus, so they are set from the list again
        // before the reset that must disable its item and button.
        main->ImpostaMenu(list);
        c.reset(*main, true);
        EXPECT_FALSE(list->cckFiltroAttivo->isChecked());
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(main->Toolbar1->button(QStringLiteral("AnnullaFiltro")).enabled());
        // Both frames are closed so that the next case starts without this one's windows.
        for (QWidget* window : {static_cast<QWidget*>(list), static_cast<QWidget*>(other)})
            window->parentWidget()->close();
    }
}

} // namespace
