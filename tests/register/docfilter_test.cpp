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

// Googletest finds this overload by argument-dependent lookup, which for QString searches the
// global namespace, so it has to stay outside the unnamed namespace below. With it a failed
// comparison shows the quoted text instead of googletest's generic dump of the object.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Adds two billing accounts to the register fixture and gives the tests access to the anomaly list
// by row number, counted from 0.
class DocFilterTest : public RegisterData {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the inserts below, which run against what it prepares.
        RegisterData::SetUp();
        // Both accounts exist for 2011, the year of the documents the tests insert; account 002 is
        // later picked in the filter's account combo.
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2011)"));
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('002', 2011)"));
    }

    // Changing the check state through the item makes the list emit its change signal, so the
    // dialog's rules react as they would to a click. The row must exist, because item() gives null
    // for a row out of range.
    static void tick(QListWidget* list, int item, bool ticked = true)
    {
        list->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    // Rows come back in ascending order, so a test can compare them with a plain list such as {2,
    // 3, 5}.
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
    // isHidden() asks about the widget's own hidden state, so it does not depend on whether a
    // parent is on screen.
    EXPECT_TRUE(filtro.frAvanzate->isHidden());
    EXPECT_TRUE(filtro.cckEntrata->isChecked());
    EXPECT_TRUE(filtro.cckUscita->isChecked());
    EXPECT_EQ(filtro.cmbTipo->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(filtro.cmbTipo->count(), 7);
    EXPECT_TRUE(filtro.txtFatt_Num->text().isEmpty());
    // Transport data goes with outgoing documents alone, so the section stays shut while the
    // incoming box is ticked.
    EXPECT_FALSE(filtro.frBolle->isEnabled());
    EXPECT_TRUE(filtro.cmdOk->isEnabled());
    // The two confirm buttons take turns: the compact view enables cmdOk and the advanced view
    // enables cmdOkAvanz.
    EXPECT_FALSE(filtro.cmdOkAvanz->isEnabled());

    filtro.cmdAvanzate->click();
    EXPECT_FALSE(filtro.compatta());
    EXPECT_FALSE(filtro.cmdOk->isEnabled());
    EXPECT_FALSE(filtro.frDocumento->isHidden());
    QTest::keyClick(&filtro, Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(filtro.frAnomalie->isHidden());
    EXPECT_TRUE(filtro.frDocumento->isHidden());
    // Alt+N must leave the section as it is, so the anomalies set by Alt+E are still expected on
    // the next line.
    QTest::keyClick(&filtro, Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(filtro.frAnomalie->isHidden());
    // Back to the compact view and out again: the Documento section.
    filtro.cmdOkAvanz->click();
    EXPECT_TRUE(filtro.compatta());
    // Anomalies was the last section on display, yet reopening starts at Documento: the choice of
    // section does not outlive the compact view.
    filtro.cmdAvanzate->click();
    EXPECT_FALSE(filtro.frDocumento->isHidden());
}

TEST_F(DocFilterTest, TheDirectionsKeepOneTickedAndRefuseAnomaliesThatDoNotApply)
{
    frmDocFiltro filtro;
    // With only outgoing documents left the transport section opens, and the carrier and pickup
    // date below can be filled in.
    filtro.cckEntrata->setChecked(false);
    EXPECT_TRUE(filtro.frBolle->isEnabled());
    filtro.txtV_Alias->setText(QStringLiteral("VETT"));
    filtro.dtpD_Data_Ritiro_Dal->setValue(vb::Variant(vb::DateSerial(2011, 3, 5)));
    // Row 4 is an anomaly that does not apply to incoming documents. Ticking a row also ticks the
    // box that turns the anomaly search on.
    tick(filtro.lstAnomalie, 4);
    EXPECT_TRUE(filtro.cckCercaAnomalie->isChecked());

    // The answer is queued before the action, since the message box opens and is answered inside
    // the setChecked() call that follows.
    ui.answerMessage(ui::vbOK);
    filtro.cckEntrata->setChecked(true);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Impossibile selezionare i documenti in entrata: esistono anomalie "
                                                     "non compatibili selezionate.")});
    // A refused change must undo itself completely: the box goes back to unticked, and the
    // transport section stays open with its carrier code.
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    EXPECT_TRUE(filtro.frBolle->isEnabled());
    EXPECT_EQ(filtro.txtV_Alias->text(), QStringLiteral("VETT"));

    tick(filtro.lstAnomalie, 4, false);
    // With row 4 unticked nothing stands in the way, so the same change is accepted. Closing the
    // transport section also empties its fields, so that no hidden carrier or date goes on
    // filtering.
    filtro.cckEntrata->setChecked(true);
    EXPECT_TRUE(filtro.txtV_Alias->text().isEmpty());
    EXPECT_TRUE(filtro.dtpD_Data_Ritiro_Dal->value().isNull());
    EXPECT_FALSE(filtro.frBolle->isEnabled());

    // Everything ticked while incoming documents are chosen: four refusals.
    for (int i = 0; i < 4; ++i)
        ui.answerMessage(ui::vbOK);
    // Ticking all goes row by row through the same rule: rows 2, 3 and 5 stay ticked, and the
    // other four are each refused with a message of their own, hence four queued answers.
    filtro.cckSelezTutti->setChecked(true);
    EXPECT_EQ(ticked(filtro.lstAnomalie), (QList<int>{2, 3, 5}));
    EXPECT_EQ(messages().count(QStringLiteral("Impossibile selezionare l'anomalia: documenti in entrata selezionati.")), 4);

    filtro.cckUscita->setChecked(false);
    // Outgoing is already off, so unticking incoming would leave no direction at all; the dialog
    // ticks outgoing again. Unticking outgoing straight afterwards does not hold either.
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
    // Sets account 002 and the whole of 2011 and leaves alone the type chosen on the line before,
    // which is why Tipo is kept as F below.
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
    // The restored payment terms 12 are emptied so that they take no part in the query.
    // CreaQueryFiltro works from the controls, so no new save is needed. U1 belongs to account 001
    // and drops out, leaving U2.
    filtro.txtModPagID->clear();
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});

    // Clearing acts on the kept settings; the controls follow only when RipristinaImpostazioni
    // copies them back, so the two calls go together in this order.
    filtro.CancellaImpostazioni();
    filtro.RipristinaImpostazioni();
    EXPECT_EQ(filtro.cmbTipo->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_EQ(filtro.cmbConto_ID->currentText(), QStringLiteral("**Tutti**"));
    EXPECT_TRUE(filtro.txtModPagID->text().isEmpty());
    EXPECT_TRUE(filtro.dtpData_Fatt_Dal->value().isNull());
    EXPECT_TRUE(filtro.cckUscita->isChecked());
    // The directions are not part of this reset: incoming was unticked at the start of the test
    // and remains so. A caller who wants both back must set them separately.
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    EXPECT_FALSE(filtro.impostazioni().FiltroAttivo);
}

TEST_F(DocFilterTest, PartiesAndPaymentTermsFollowTheirCodes)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (7, 'ROSSI', 'Rossi & C.')"));
    execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (12, 'Rimessa diretta')"));
    frmDocFiltro filtro;
    // The lookup runs on the text change itself, with no need to leave the field.
    filtro.txtAlias->setText(QStringLiteral("ROSSI"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("7"));
    // The caption doubles the ampersand of the name, so "Rossi & C." is held as "Rossi && C.".
    EXPECT_TRUE(filtro.txtCliente->toPlainText().startsWith(QStringLiteral("Rossi && C.")));
    // The quotation mark and what follows are just part of a code that names no party: the id
    // becomes 0, the typed text stays and no message appears.
    filtro.txtAlias->setText(QStringLiteral("NESSUNO\" OR 1=1"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("0"));
    EXPECT_EQ(filtro.txtAlias->text(), QStringLiteral("NESSUNO\" OR 1=1"));

    filtro.txtModPagID->setText(QStringLiteral("12"));
    EXPECT_EQ(filtro.txtModPag->text(), QStringLiteral("Rimessa diretta"));
    filtro.txtModPagID->clear();
    EXPECT_TRUE(filtro.txtModPag->text().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

// The reset the main window runs for "Togli filtro" (cleared settings put
// back into the controls, then both directions) leaves no party code in
// force: the holder's, the carrier's and the recipient's boxes are emptied
// with their ids and captions, and every document is listed again.
TEST_F(DocFilterTest, TheResetClearsThePartyCodesAndListsEveryDocument)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (7, 'ROSSI', 'Rossi & C.')"));
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (8, 'VETT', 'Vettori Srl')"));
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (9, 'DEST', 'Destini Spa')"));
    uscita("U1", "B", 1, "001", "2011-03-01", QStringLiteral("ANA_ID=7, V_ANA_ID=8, V_ALIAS='VETT', D_ANA_ID=9, D_ALIAS='DEST'"));
    // The holder here is party 9, the recipient of U1, so a filter that mixed up the holder and
    // recipient columns would show in the result.
    uscita("U2", "F", 2, "001", "2011-04-01", QStringLiteral("ANA_ID=9, ALIAS='DEST'"));
    entrata("E1", "F", "A1", "001", "2011-05-01");
    frmDocFiltro filtro;
    // The carrier and recipient codes belong to the transport section, which is open only while
    // incoming documents are unticked.
    filtro.cckEntrata->setChecked(false);
    filtro.txtAlias->setText(QStringLiteral("ROSSI"));
    filtro.txtV_Alias->setText(QStringLiteral("VETT"));
    filtro.txtD_Alias->setText(QStringLiteral("DEST"));
    // These are assertions that stop the test, because finding the ids reset later proves nothing
    // unless the codes were first resolved.
    ASSERT_EQ(filtro.txtAna_ID->text(), QStringLiteral("7"));
    ASSERT_EQ(filtro.txtV_Ana_ID->text(), QStringLiteral("8"));
    ASSERT_EQ(filtro.txtD_Ana_ID->text(), QStringLiteral("9"));
    filtro.SalvaImpostazioni();
    ASSERT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U1"});
    // The caption of no party, as a caption box holds it.
    QPlainTextEdit vuota;
    // The expected caption goes through the same kind of widget as the real ones, so any change
    // the text box makes to line ends affects both sides of the comparison alike.
    vuota.setPlainText(documents::partyCaption(documents::TypeAnag{}));
    const QString nessuno = vuota.toPlainText();

    filtro.CancellaImpostazioni();
    filtro.RipristinaImpostazioni();
    // Outgoing documents only, so the transport section stays open: its
    // codes are emptied by the cleared settings themselves.
    EXPECT_FALSE(filtro.cckEntrata->isChecked());
    const struct {
        QLineEdit* code;
        QLineEdit* id;
        QPlainTextEdit* caption;
    } parties[] = {{filtro.txtAlias, filtro.txtAna_ID, filtro.txtCliente},
                   {filtro.txtV_Alias, filtro.txtV_Ana_ID, filtro.txtVettore},
                   {filtro.txtD_Alias, filtro.txtD_Ana_ID, filtro.txtDestinatario}};
    for (const auto& p : parties) {
        EXPECT_EQ(p.code->text(), QString()) << p.code->objectName().toStdString();
        // An empty party box has the id 0, not an empty text.
        EXPECT_EQ(p.id->text(), QStringLiteral("0")) << p.id->objectName().toStdString();
        EXPECT_EQ(p.caption->toPlainText(), nessuno) << p.caption->objectName().toStdString();
    }
    // The default argument ticks both directions again, which is what brings the incoming E1 back
    // into the list below.
    filtro.preimpostaDocumenti({});
    filtro.SalvaImpostazioni();
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), (QStringList{"E1", "U1", "U2"}));
    EXPECT_FALSE(filtro.CreaStringaLabel().contains(QStringLiteral("Intestatario")));
    EXPECT_TRUE(filtro.impostazioni().Alias.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

// The codes of the applied filter come back with it; a code typed since
// and not applied is dropped, and a code that names no party stays as typed.
TEST_F(DocFilterTest, TheAppliedPartyCodesComeBackAtActivation)
{
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (7, 'ROSSI', 'Rossi & C.')"));
    execute(QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, RAGIONE_SOCIALE) VALUES (9, 'BIANCHI', 'Bianchi')"));
    uscita("U1", "F", 1, "001", "2011-03-01", QStringLiteral("ANA_ID=7"));
    uscita("U2", "F", 2, "001", "2011-04-01", QStringLiteral("ANA_ID=9, ALIAS='BIANCHI'"));
    frmDocFiltro filtro;
    filtro.txtAlias->setText(QStringLiteral("ROSSI"));
    filtro.SalvaImpostazioni();
    // Typed but not saved: the id already follows to 9, while the kept settings still hold ROSSI.
    filtro.txtAlias->setText(QStringLiteral("BIANCHI"));
    ASSERT_EQ(filtro.txtAna_ID->text(), QStringLiteral("9"));

    filtro.RipristinaImpostazioni();
    EXPECT_EQ(filtro.txtAlias->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("7"));
    EXPECT_TRUE(filtro.txtCliente->toPlainText().startsWith(QStringLiteral("Rossi && C.")));
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U1"});

    filtro.txtAlias->setText(QStringLiteral("NESSUNO"));
    filtro.SalvaImpostazioni();
    filtro.txtAlias->clear();
    filtro.RipristinaImpostazioni();
    EXPECT_EQ(filtro.txtAlias->text(), QStringLiteral("NESSUNO"));
    EXPECT_EQ(filtro.txtAna_ID->text(), QStringLiteral("0"));
    // An unknown code selects nothing instead of being ignored. The id is 0 here just as it is for
    // an empty box, so 0 alone must not be read as "no party filter".
    EXPECT_TRUE(nomi(core::queryBound(filtro.CreaQueryFiltro())).isEmpty());
}

// Alt+D, Alt+P, Alt+B and Alt+E change the section from whichever control
// has the focus, and type nothing into it.
TEST_F(DocFilterTest, TheSectionKeysActFromTheControlThatHasTheFocus)
{
    frmDocFiltro filtro;
    filtro.show();
    // Opens the transport section, whose carrier box is one of the controls tried below.
    filtro.cckEntrata->setChecked(false);
    filtro.Rimpicciolisci(false);
    // Alt+E stands first and last: a control in the anomaly section starts with that section
    // already on display, so only the last press proves that the key switches to it from another
    // one.
    const struct {
        Qt::Key key;
        QGroupBox* frMostrato;
    } tasti[] = {{Qt::Key_E, filtro.frAnomalie}, {Qt::Key_B, filtro.frBolle}, {Qt::Key_P, filtro.frPagamenti},
                 {Qt::Key_D, filtro.frDocumento}, {Qt::Key_E, filtro.frAnomalie}};
    // Each control is paired with the method that shows its section, because a control in a hidden
    // section cannot take the keyboard focus.
    const struct {
        QWidget* control;
        void (frmDocFiltro::*sezione)();
    } controlli[] = {
        {filtro.txtFatt_Num, &frmDocFiltro::VisLsvwDoc},    {filtro.cmbTipo, &frmDocFiltro::VisLsvwDoc},
        {filtro.cckUscita, &frmDocFiltro::VisLsvwDoc},      {filtro.txtAlias, &frmDocFiltro::VisLsvwDoc},
        {filtro.cmbStatoDoc, &frmDocFiltro::VisLsvwDoc},    {filtro.dtpData_Fatt_Dal, &frmDocFiltro::VisLsvwDoc},
        {filtro.txtModPagID, &frmDocFiltro::VisLsvwPag},    {filtro.cmbStatoPag, &frmDocFiltro::VisLsvwPag},
        {filtro.txtV_Alias, &frmDocFiltro::VisLsvwBolle},   {filtro.lstAnomalie, &frmDocFiltro::VisLsvwAnom},
        {filtro.cckCercaAnomalie, &frmDocFiltro::VisLsvwAnom},
    };
    for (const auto& c : controlli) {
        (filtro.*c.sezione)();
        c.control->setFocus();
        // The keys go to the widget that really holds the focus, which for a composite control
        // such as a date picker can be an inner edit box.
        QWidget* focus = filtro.focusWidget();
        ASSERT_NE(focus, nullptr) << c.control->objectName().toStdString();
        // Reads the text a stray letter would change: that of the focused line edit, or else the
        // combo's current entry. Other controls give an empty string, so for them the comparison
        // after the keys holds trivially.
        const auto testo = [&] {
            if (auto* box = qobject_cast<QLineEdit*>(focus))
                return box->text();
            if (auto* combo = qobject_cast<QComboBox*>(c.control))
                return combo->currentText();
            return QString();
        };
        const QString prima = testo();
        for (const auto& t : tasti) {
            QTest::keyClick(focus, t.key, Qt::AltModifier);
            // isVisibleTo() asks whether the frame would show if the dialog does, so the result
            // depends on the section chosen and not on the state of the window on screen.
            EXPECT_TRUE(t.frMostrato->isVisibleTo(&filtro))
                << c.control->objectName().toStdString() << " " << t.frMostrato->objectName().toStdString();
        }
        EXPECT_EQ(testo(), prima) << c.control->objectName().toStdString();
    }
    // Alt+N, the letter of the label's tooltip, is not a key of the window.
    filtro.VisLsvwDoc();
    filtro.txtFatt_Num->setFocus();
    QTest::keyClick(filtro.txtFatt_Num, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(filtro.frDocumento->isVisibleTo(&filtro));
}

TEST_F(DocFilterTest, APaymentTermsIdThatIsNoNumberIsRefusedBeforeAnythingIsKept)
{
    frmDocFiltro filtro;
    filtro.show();
    QTest::keyClicks(filtro.txtModPagID, QStringLiteral("1a2"));
    EXPECT_EQ(filtro.txtModPagID->text(), QStringLiteral("12"));   // letters are not taken
    // Keeps 12 first, so that the refusal below can be seen to leave the earlier value in place.
    filtro.SalvaImpostazioni();
    filtro.txtModPagID->setText(QStringLiteral("3 OR 1=1"));     // set by code, past the typing
    ui.answerMessage(ui::vbOK);
    // The check comes before anything is stored: one message, ModPagID still 12, the filter not
    // active and the dialog still open for a correction.
    filtro.cmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Il valore di \"Pagamento\" non è un numero valido.")});
    EXPECT_EQ(filtro.impostazioni().ModPagID, 12);
    EXPECT_FALSE(filtro.impostazioni().FiltroAttivo);
    EXPECT_TRUE(filtro.isVisible());
}

TEST_F(DocFilterTest, EverySectionOfTheAdvancedViewShowsItsTextsWhole)
{
    frmDocFiltro filtro;
    filtro.show();
    // The compact view is checked first; the faults found are joined into the failure message, one
    // to a line.
    EXPECT_TRUE(textfit::faults(&filtro).isEmpty()) << textfit::faults(&filtro).join(QLatin1Char('\n')).toStdString();
    filtro.cckEntrata->setChecked(false);
    filtro.Rimpicciolisci(false);
    // The check is repeated after each switch, so that every section is measured while it is the
    // one on display. Incoming was unticked above, so the transport section is measured enabled.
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
    // Clearing and restoring leaves the date pickers empty, so the period tested comes from the
    // typed keys alone.
    filtro.CancellaImpostazioni();
    filtro.RipristinaImpostazioni();
    ASSERT_TRUE(filtro.dtpData_Fatt_Dal->value().isNull());

    typeIntoPicker(filtro.dtpData_Fatt_Dal, "15/3/2011");
    // The digits need no separators and give 15/03/2011. Left then moves from the year to the
    // month, and Up twice raises it from 3 to 5, giving 15/05/2011.
    typeIntoPicker(filtro.dtpData_Fatt_Al, "15032011<Left><Up><Up>");
    EXPECT_EQ(filtro.dtpData_Fatt_Dal->edit()->text(), QStringLiteral("15/03/2011"));
    EXPECT_EQ(filtro.dtpData_Fatt_Al->edit()->text(), QStringLiteral("15/05/2011"));
    // From 15 March to 15 May only U2 of 1 April fits: U1 of 1 March is too early and U3 of 20 May
    // too late.
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});

    // The space key takes the date away, leaving a null value and an empty box.
    typeIntoPicker(filtro.dtpData_Fatt_Al, "<Space>");
    EXPECT_TRUE(filtro.dtpData_Fatt_Al->value().isNull());
    EXPECT_TRUE(filtro.dtpData_Fatt_Al->edit()->text().isEmpty()) << "a picker without a date shows none";
    // One date alone selects its day: the year stays when only day and
    // month are typed.
    typeIntoPicker(filtro.dtpData_Fatt_Dal, "1/4");
    EXPECT_EQ(filtro.dtpData_Fatt_Dal->edit()->text(), QStringLiteral("01/04/2011"));
    // With the end date empty the start date is not an open beginning: U3 of 20 May is later than
    // 1 April and still stays out.
    EXPECT_EQ(nomi(core::queryBound(filtro.CreaQueryFiltro())), QStringList{"U2"});
}
