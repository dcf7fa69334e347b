// The amount and rate boxes of the table editors, the instalment editor and
// the split dialog, opened as the program opens them, hold their rules and
// take the careless inputs (numberboxwalk.h).

#include "numberboxwalk.h"

#include "payments/frmModPagamenti.h"

namespace {

using namespace numberboxwalk;

constexpr double Highest = 900000000000000.0;

const Rule Rate{"Aliquota", false, 0, 100, 2, false};
const Rule ArticleRate{"Iva", false, 0, 100, 2, false};
const Rule Price{"Prezzo", false, -Highest, Highest, 2, false};
// The instalment's amount: its sign is in a box of its own.
const Rule InstalmentAmount{"Importo", false, 0, Highest, 2, false};
// The split's amount: an emptied box shows 0,00 at once.
const Rule SplitAmount{"Importo rata", false, -Highest, Highest, 2, false, false, true};

// The VAT-rate and article editors, each opened as new from its list.
TEST_F(NumberBoxWalk, TheTableEditorsRatesAndPricesHoldTheirRules)
{
    struct EditorCase {
        const char* window;
        std::function<void()> list;
        std::map<QString, Rule> boxes;
    };
    const EditorCase editors[] = {
        {"frmModAliq", [this] { main->CaricaIVA(); }, {{"txtIVA", Rate}}},
        {"frmModArt", [this] { main->CaricaArt(QString()); }, {{"cmbIva", ArticleRate}, {"txtPrezzo", Price}}},
    };
    for (const EditorCase& e : editors) {
        SCOPED_TRACE(e.window);
        e.list();
        auto* list = dynamic_cast<ListWindow*>(main->ActiveForm());
        ASSERT_NE(list, nullptr);
        list->NuovoRecord();
        QWidget& window = active();
        ASSERT_EQ(window.objectName(), QLatin1String(e.window));
        check(window, e.boxes);
        // The editor is closed dropping what the walk typed, as a user who
        // may only view closes it: no question.
        ModGlobali::LivelloUtente = 1;
        dynamic_cast<RecordWindow&>(window).Annulla();
        ModGlobali::LivelloUtente = 3;
        QApplication::processEvents();
    }
}

// A new instalment of an outgoing invoice, and the split of 100,00.
TEST_F(NumberBoxWalk, TheInstalmentEditorsAndTheSplitsAmountsHoldTheirRules)
{
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, TOT_FATT, "
                           "ELIMINATO) VALUES (1, 'F', '001', 1, 2011, '2011-03-01', 100, 0)"));
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    frmModPagamenti editor;
    editor.setPagID(0);
    editor.setDocID(1);
    editor.setMovCassa(QStringLiteral("E"));
    editor.show();
    ASSERT_TRUE(editor.cmdOk->isEnabled()) << "the instalment's document was read";
    check(editor, {{"txtImporto_Scad", InstalmentAmount}});

    frmRateizza split;
    split.Init(vb::DateSerial(2011, 3, 31), 100, QStringLiteral("Rata"));
    split.show();
    check(split, {{"txtRateImp", SplitAmount}});
}

} // namespace
