// The presets of the payment filter and of the document filter, on what they
// hand the filter: its controls when it builds its SELECT.

#include "hubsandbox.h"

#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"

#include <QRadioButton>

namespace {

// A kept filter whose SELECT is the state of its controls, one "name=value"
// per control, so that a preset is read off what the filter would build.
class Filtro : public QWidget, public FilterDialog {
public:
    Filtro(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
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
        findChild<QComboBox*>(QStringLiteral("cmbTipo"))->clear();
        findChild<QComboBox*>(QStringLiteral("cmbTipo"))
            ->addItems({QStringLiteral("**Tutti**"), QStringLiteral("Fattura"), QStringLiteral("Nota di credito")});
        for (const char* date : {"dtpDataDocDal", "dtpDataDocAl", "dtpDataScadDal", "dtpDataScadAl", "dtpData_Fatt_Dal",
                                 "dtpData_Fatt_Al"})
            (new widgets::DatePicker(this))->setObjectName(QLatin1String(date));
        for (const char* text : {"txtAna_ID", "txtFatt_Num"})
            (new QLineEdit(this))->setObjectName(QLatin1String(text));
    }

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
    void AttivaFiltro() override { hub::calls() << QStringLiteral("AttivaFiltro()"); }
    void preimpostaDocumenti(const PresetDocumenti& p) override
    {
        const auto data = [](const std::optional<vb::Date>& d) { return d ? vb::dateText(*d) : QString(); };
        hub::calls() << QStringLiteral("preimpostaDocumenti(%1,%2,%3,%4,%5,%6)")
                            .arg(p.entrata)
                            .arg(p.uscita)
                            .arg(p.tipo, p.conto, data(p.dal), data(p.al));
    }
    core::BoundQuery CreaQueryFiltro() override { return {CreaStringaFiltro(), {}}; }
    QString CreaStringaFiltro() override
    {
        QStringList state;
        for (const char* array : {"optMovimento", "optTipoDoc", "optStatoPag"}) {
            const auto members = findChildren<QRadioButton*>(QLatin1String(array));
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
        for (QLineEdit* text : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            state << text->objectName() + QLatin1Char('=') + text->text();
        return state.join(QStringLiteral("; "));
    }

    void option(const char* array, int index) { findChildren<QRadioButton*>(QLatin1String(array)).at(index)->setChecked(true); }
};

class FilterPresetsTest : public hub::HubTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"frmPagFiltro", "frmDocFiltro"}) {
            const QString kind = QString::fromLatin1(name);
            WindowRegistry::registerWindow(kind, [kind](QWidget* parent) { return new Filtro(kind, parent); });
            registered_ << kind;
        }
        hub::HubTest::SetUp();
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('A', 2009)"));
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('x\"'' --', 2024)"));
    }

    static QString giorno(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

    // Whether the SELECT handed back shows every one of the expected states.
    static void expectState(const QString& sql, const QStringList& expected)
    {
        const QStringList state = sql.split(QStringLiteral("; "));
        for (const QString& item : expected)
            EXPECT_TRUE(state.contains(item)) << item.toStdString() << " in " << sql.toStdString();
    }
};

TEST_F(FilterPresetsTest, ThePaymentFilterIsPresetForTheListThatOpens)
{
    const QDate today = QDate::currentDate();
    const QString year = QString::number(today.year());
    execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES (7, 'N', "
                           "'x\"'' --', 12, '2024-02-03')"));
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT) VALUES (7, 'R', "
                           "'A', '3/b', '2024-04-05')"));
    struct Case {
        const char* movimento;
        long docId;
        QStringList expected;
    };
    const Case cases[] = {
        {"T", 0,
         {QStringLiteral("optMovimento=0"), QStringLiteral("optTipoDoc=2"), QStringLiteral("cckTuttiDataDoc=0"),
          QStringLiteral("cmbSetDataDoc=Per Anno"), QStringLiteral("dtpDataDocDal=01/01/") + year,
          QStringLiteral("dtpDataDocAl=31/12/") + year, QStringLiteral("cckTuttiNumDoc=1")}},
        {"E", 7,
         {QStringLiteral("optMovimento=0"), QStringLiteral("optTipoDoc=2"), QStringLiteral("cckTuttiContoDoc=0"),
          QStringLiteral("cmbConto_ID=x\"' --"), QStringLiteral("txtFatt_Num=12"),
          QStringLiteral("cmbSetDataDoc=Per Data"), QStringLiteral("dtpDataDocDal=03/02/2024"),
          QStringLiteral("dtpDataDocAl=03/02/2024")}},
        {"U", 7,
         {QStringLiteral("optMovimento=1"), QStringLiteral("optTipoDoc=1"), QStringLiteral("cmbConto_ID=A"),
          QStringLiteral("txtFatt_Num=3/b"), QStringLiteral("dtpDataDocDal=05/04/2024")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movimento);
        expectState(main->ImpostaFiltroPag(QString::fromLatin1(c.movimento), false, 0, c.docId), c.expected);
    }
    expectState(main->ImpostaFiltroPag(QStringLiteral("T"), false, 42, 0),
                {QStringLiteral("cckTuttiClienti=0"), QStringLiteral("txtAna_ID=42")});
    EXPECT_EQ(hub::calls().count(QStringLiteral("SalvaImpostazioni()")), 4);
}

TEST_F(FilterPresetsTest, TheScheduleCoversThePeriodOfTheSettings)
{
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    struct Case {
        const char* periodo;
        const char* modo;
        QDate dal;
        QDate al;
    };
    const Case cases[] = {
        {"m", "Per Mese", QDate(today.year(), today.month(), 1),
         QDate(today.year(), today.month(), today.daysInMonth())},
        {"s", "Per Data", monday, monday.addDays(6)},
        {"30", "Per Data", today, today.addDays(29)},
        {"1", "Per Data", today, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodo);
        ModGlobali::PERIODO_SCADENZARIO = QString::fromLatin1(c.periodo);
        expectState(main->ImpostaFiltroPag(QStringLiteral("T"), true, 0, 0),
                    {QStringLiteral("cckTuttiDataDoc=1"), QStringLiteral("cckTuttiDataScad=0"),
                     QStringLiteral("cmbSetDataScad=") + QString::fromLatin1(c.modo),
                     QStringLiteral("dtpDataScadDal=") + giorno(c.dal), QStringLiteral("dtpDataScadAl=") + giorno(c.al),
                     QStringLiteral("optStatoPag=5")});
    }
}

TEST_F(FilterPresetsTest, AMissingDocumentIsReportedAndGivesNoSelect)
{
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(main->ImpostaFiltroPag(QStringLiteral("E"), false, 0, 999).isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(FilterPresetsTest, TheDocumentFilterIsPresetForTypeAccountAndYear)
{
    EXPECT_FALSE(main->ImpostaFiltroGrigliaDoc(QStringLiteral("Ne"), QStringLiteral("A"), 2009).sql.isEmpty());
    main->ImpostaFiltroGrigliaDoc(QStringLiteral("F"), QStringLiteral("nessuno"), 2010);
    EXPECT_EQ(hub::calls(),
              (QStringList{"CancellaImpostazioni()", "RipristinaImpostazioni()",
                           "preimpostaDocumenti(1,0,N,A,01/01/2009,31/12/2009)", "SalvaImpostazioni()",
                           "CancellaImpostazioni()", "RipristinaImpostazioni()",
                           "preimpostaDocumenti(0,1,F,nessuno,01/01/2010,31/12/2010)", "SalvaImpostazioni()"}));
}

TEST_F(FilterPresetsTest, SwitchingAFilterOffAppliesItsDefaults)
{
    main->EliminaFiltroPag(true);
    main->EliminaFiltroDoc(false);
    EXPECT_EQ(hub::calls(), (QStringList{QStringLiteral("CancellaImpostazioni()"), QStringLiteral("RipristinaImpostazioni()"),
                                         QStringLiteral("AttivaFiltro()"), QStringLiteral("CancellaImpostazioni()"),
                                         QStringLiteral("RipristinaImpostazioni()"),
                                         QStringLiteral("preimpostaDocumenti(1,1,,,,)"),
                                         QStringLiteral("SalvaImpostazioni()")}));
}

} // namespace
