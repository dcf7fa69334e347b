// The document filter dialog: its views and sections, the rules that tie
// the directions to the transport section and to the anomaly list, the kept
// settings, and the query and words it hands the register.

#include "registerdata.h"

#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "register/frmDocFiltro.h"
#include "support/pickerkeys.h"
#include "support/textfitcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class DocFilterTest : public RegisterData {
protected:
    void SetUp() override
    {
        RegisterData::SetUp();
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2011)"));
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2011)"));
    }

    static void tick(QListWidget* list, int item, bool ticked = true)
    {
        list->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    static QList<int> ticked(const QListWidget* list)
    {
        QList<int> items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                items << i;
        return items;
    }
};

TEST_F(DocFilterTest, OpensCompactWithBothDirectionsAndTheTransportSectionEmptyAndDisabled)
{
    frmDocFiltro filtro;
    filtro.show();
    EXPECT_TRUE(filtro.compatta());
    EXPECT_TRUE(filtro.frAvanzate->isHidden());
    EXPECT_TRUE(filtro.cckEntrata->isChecked());
    EXPECT_TRUE(filtro.cckUscita->isChecked());
    EXPECT_EQ(filtro.cmbTipo->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(filtro.cmbTipo->count(), 7);
    EXPECT_TRUE(filtro.txtFatt_Num->text().isEmpty());
    EXPECT_FALSE(filtro.frBolle->isEnabled());
    EXPECT_TRUE(filtro.cmdOk->isEnabled());
    EXPECT_FALSE(filtro.cmdOkAvanz->isEnabled());

    filtro.cmdAvanzate->click();
    EXPECT_FALSE(filtro.compatta());
    EXPECT_FALSE(filtro.cmdOk->isEnabled());
    EXPECT_FALSE(filtro.frDocumento->isHidden());
    QTest::keyClick(&filtro, Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(filtro.frAnomalie->isHidden());
    EXPECT_TRUE(filtro.frDocumento->isHidden());
    QTest::keyClick(&filtro, Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(filtro.frAnomalie->isHidden());
    // Back to the compact view and out again: the Documento section.
    filtro.cmdOkAvanz->click();
    EXPECT_TRUE(filtro.compatta());
    filtro.cmdAvanzate->click();
    EXPECT_FALSE(filtro.frDocumento->isHidden());
}

TEST_F(DocFilterTest, TheDirectionsKeepOneTickedAndRefuseAnomaliesThatDoNotApply)
{
    frmDocFiltro filtro;
    filtro.cckEntrata->setChecked(false);
    EXPECT_TRUE(filtro.frBolle->isEnabled());
    filtro.txtV_Alias->setText(QStringLiteral("VETT"));
    filtro.dtpD_Data_Ritiro_Dal->setValue(vb::Variant(vb::DateSerial(2011, 3, 5)));
    tick(filtro.lstAnomalie, 4);
    EXPECT_TRUE(filtro.cckCercaAnomalie->isChecked());

    ui.answerMessage(ui::vbOK);
    filtro.cckEntrata->setChecked(true);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Impossibile selezionare i documenti in entrata: esistono anomalie "
                                                     "non compatibili selezionate.")});
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    EXPECT_TRUE(filtro.frBolle->isEnabled());
    EXPECT_EQ(filtro.txtV_Alias->text(), QStringLiteral("VETT"));

    tick(filtro.lstAnomalie, 4, false);
    filtro.cckEntrata->setChecked(true);
    EXPECT_TRUE(filtro.txtV_Alias->text().isEmpty());
    EXPECT_TRUE(filtro.dtpD_Data_Ritiro_Dal->value().isNull());
    EXPECT_FALSE(filtro.frBolle->isEnabled());

    // Everything ticked while incoming documents are chosen: four refusals.
    for (int i = 0; i < 4; ++i)
        ui.answerMessage(ui::vbOK);
    filtro.cckSelezTutti->setChecked(true);
    EXPECT_EQ(ticked(filtro.lstAnomalie), (QList<int>{2, 3, 5}));
    EXPECT_EQ(messages().count(QStringLiteral("Impossibile selezionare l'anomalia: documenti in entrata selezionati.")), 4);

    filtro.cckUscita->setChecked(false);
    filtro.cckEntrata->setChecked(false);
    EXPECT_TRUE(filtro.cckUscita->isChecked());
    filtro.cckUscita->setChecked(false);
    EXPECT_TRUE(filtro.cckUscita->isChecked());
}

TEST_F(DocFilterTest, KeptSettingsComeBackAtActivationAndClearedOnesGiveTheDefaults)
{
    uscita("U1", "F", 1, "001", "2011-03-01");
    uscita("U2", "F", 2, "002", "2011-04-01");
    frmDocFiltro filtro;
    filtro.cckEntrata->setChecked(false);
    filtro.cmbTipo->setCurrentIndex(1);
    filtro.preimpostaDocumenti({false, true, {}, QStringLiteral("002"), vb::DateSerial(2011, 1, 1), vb::DateSerial(2011, 12, 31)});
    filtro.txtModPagID->setText(QStringLiteral("12"));
    filtro.SalvaImpostazioni();
    EXPECT_EQ(filtro.impostazioni().Tipo, QStringLiteral("F"));
    EXPECT_EQ(filtro.impostazioni().Conto_ID, QStringLiteral("002"));
    EXPECT_EQ(filtro.impostazioni().ModPagID, 12);

    // Typed but not applied: the kept settings come back.
    filtro.cmbTipo->setCurrentIndex(3);
    filtro.txtFatt_Num->setText(QStringLiteral("7"));
    filtro.RipristinaImpostazioni();
    EXPECT_EQ(filtro.cmbTipo->currentText(), QStringLiteral("Fattura"));
    EXPECT_EQ(filtro.cmbConto_ID->currentText(), QStringLiteral("002"));
    EXPECT_TRUE(filtro.txtFatt_Num->text().isEmpty());
    EXPECT_EQ(filtro.txtModPagID->text(), QStringLiteral("12"));
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    filtro.txtModPagID->clear();
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});

    filtro.CancellaImpostazioni();
    filtro.RipristinaImpostazioni();
    EXPECT_EQ(filtro.cmbTipo->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(filtro.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_TRUE(filtro.txtModPagID->text().isEmpty());
    EXPECT_TRUE(filtro.dtpData_Fatt_Dal->value().isNull());
    EXPECT_TRUE(filtro.cckUscita->isChecked());
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    EXPECT_FALSE(filtro.impostazioni().FiltroAttivo);
}

TEST_F(DocFilterTest, PartiesAndPaymentTermsFollowTheirCodes)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (7, 'ROSSI', 'Rossi & C.')"));
    execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (12, 'Rimessa diretta')"));
    frmDocFiltro filtro;
    filtro.txtAlias->setText(QStringLiteral("ROSSI"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("7"));
    EXPECT_TRUE(filtro.txtCliente->toPlainText().startsWith(QStringLiteral("Rossi && C.")));
    filtro.txtAlias->setText(QStringLiteral("NESSUNO\" OR 1=1"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_EQ(filtro.txtAlias->text(), QStringLiteral("NESSUNO\" OR 1=1"));

    filtro.txtModPagID->setText(QStringLiteral("12"));
    EXPECT_EQ(filtro.txtModPag->text(), QStringLiteral("Rimessa diretta"));
    filtro.txtModPagID->clear();
    EXPECT_TRUE(filtro.txtModPag->text().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocFilterTest, APaymentTermsIdThatIsNoNumberIsRefusedBeforeAnythingIsKept)
{
    frmDocFiltro filtro;
    filtro.show();
    QTest::keyClicks(filtro.txtModPagID, QStringLiteral("1a2"));
    EXPECT_EQ(filtro.txtModPagID->text(), QStringLiteral("12"));   // letters are not taken
    filtro.SalvaImpostazioni();
    filtro.txtModPagID->setText(QStringLiteral("3 OR 1=1"));     // set by code, past the typing
    ui.answerMessage(ui::vbOK);
    filtro.cmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il codice della modalità di pagamento deve essere un numero.")});
    EXPECT_EQ(filtro.impostazioni().ModPagID, 12);
    EXPECT_FALSE(filtro.impostazioni().FiltroAttivo);
    EXPECT_TRUE(filtro.isVisible());
}

TEST_F(DocFilterTest, EverySectionOfTheAdvancedViewShowsItsTextsWhole)
{
    frmDocFiltro filtro;
    filtro.show();
    EXPECT_TRUE(textfit::faults(&filtro).isEmpty()) << textfit::faults(&filtro).join(QLatin1Char('\n')).toStdString();
    filtro.cckEntrata->setChecked(false);
    filtro.Rimpicciolisci(false);
    for (void (frmDocFiltro::*sezione)() : {&frmDocFiltro::VisLsvwDoc, &frmDocFiltro::VisLsvwPag,
                                            &frmDocFiltro::VisLsvwBolle, &frmDocFiltro::VisLsvwAnom}) {
        (filtro.*sezione)();
        const QStringList faults = textfit::faults(&filtro);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

// Dates typed into the filter's pickers with the keyboard select the
// documents of the period typed.
TEST_F(DocFilterTest, TypedDatesSelectThePeriodTyped)
{
    uscita("U1", "F", 1, "001", "2011-03-01");
    uscita("U2", "F", 2, "001", "2011-04-01");
    uscita("U3", "F", 3, "001", "2011-05-20");
    frmDocFiltro filtro;
    filtro.CancellaImpostazioni();
    filtro.RipristinaImpostazioni();
    ASSERT_TRUE(filtro.dtpData_Fatt_Dal->value().isNull());

    typeIntoPicker(filtro.dtpData_Fatt_Dal, "15/3/2011");
    typeIntoPicker(filtro.dtpData_Fatt_Al, "15032011<Left><Up><Up>");
    EXPECT_EQ(filtro.dtpData_Fatt_Dal->edit()->text(), QStringLiteral("15/03/2011"));
    EXPECT_EQ(filtro.dtpData_Fatt_Al->edit()->text(), QStringLiteral("15/05/2011"));
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});

    typeIntoPicker(filtro.dtpData_Fatt_Al, "<Space>");
    EXPECT_TRUE(filtro.dtpData_Fatt_Al->value().isNull());
    EXPECT_TRUE(filtro.dtpData_Fatt_Al->edit()->text().isEmpty()) << "a picker without a date shows none";
    // One date alone selects its day: the year stays when only day and
    // month are typed.
    typeIntoPicker(filtro.dtpData_Fatt_Dal, "1/4");
    EXPECT_EQ(filtro.dtpData_Fatt_Dal->edit()->text(), QStringLiteral("01/04/2011"));
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});
}
