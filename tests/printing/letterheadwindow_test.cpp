// The letterhead window driven through its controls, the ui seam answering.

#include "letterheadsandbox.h"

#include "printing/frmIntestazReport.h"
#include "printing/letterhead.h"
#include "printing/logos.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives frmIntestazReport through its buttons, keys and public methods, then checks both what the
// window shows and what reached the database. The window reads the stored letterhead when it is
// constructed, so a test stores logos and letterhead first. Replies to questions and file choices
// are queued before the action that asks for them. Typed text stays in the window until cmdOk, or
// a yes on closing, saves it. Copying into documents is a separate path that leaves INTESTAZIONE
// alone.
class LetterheadWindowTest : public LetterheadSandbox {
protected:
    // A logoId other than 0 must already be in LOGHI, or the save is refused. The ASSERT leaves
    // only this helper when it fails; the calling test runs on.
    void storeLetterhead(const QString& company, long logoId)
    {
        printing::Letterhead letterhead;
        letterhead.societa = company;
        letterhead.logoId = logoId;
        letterhead.pieDiPagina[0] = QStringLiteral("Via Po 1");
        ASSERT_TRUE(printing::saveLetterhead(letterhead));
    }

    // A label without a picture has a null pixmap. This does not tell which logo is shown;
    // logoCorrente does.
    static bool showsPicture(const frmIntestazReport& w) { return !w.Image1->pixmap().isNull(); }
};

TEST_F(LetterheadWindowTest, OpensOnTheStoredLetterheadUnchanged)
{
    const long logo = storeLogo(bmp::make(20, 10, 24));
    storeLetterhead(QStringLiteral("Rossi s.r.l."), logo);
    frmIntestazReport w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cambia intestazione dei documenti"));
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("Rossi s.r.l."));
    EXPECT_EQ(w.txtPie_di_Pagina1->text(), QStringLiteral("Via Po 1"));
    EXPECT_EQ(w.logoCorrente(), logo);
    EXPECT_TRUE(showsPicture(w));
    // The window is never shown here, so isVisible would be false for every control; isVisibleTo
    // asks whether the panel would appear along with the window.
    EXPECT_FALSE(w.frOpzioni->isVisibleTo(&w));
    // Filling the boxes from the database must not count as an edit, or closing would ask about
    // saving.
    EXPECT_FALSE(w.modificato());
    // Nothing changed: closing asks nothing.
    w.cmdOk->click();
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(LetterheadWindowTest, AnEmptyLetterheadOpensEmptyAndItsFirstSaveMakesTheRow)
{
    frmIntestazReport w;
    EXPECT_EQ(w.txtSocieta->text(), QString());
    EXPECT_FALSE(showsPicture(w));
    w.txtSocieta->setText(QStringLiteral("Bianchi"));
    w.txtLogo_Testo->setText(QStringLiteral("Sotto il \"logo\""));
    w.cmdOk->click();
    EXPECT_FALSE(w.isVisible());
    const printing::Letterhead saved = printing::loadLetterhead();
    EXPECT_EQ(saved.societa, QStringLiteral("Bianchi"));
    EXPECT_EQ(saved.logoTesto, QStringLiteral("Sotto il \"logo\""));
}

struct ClosingCase {
    const char* name;
    bool byAnnulla;  // "&Annulla" rather than the close box
    // 0 can stand for no question because vbYes and vbNo are both other than 0.
    int answer;      // the answer to the closing question; 0: no question
    bool saved;
};

class LetterheadClosingTest : public LetterheadWindowTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(LetterheadClosingTest, SavesAsTheUserAnswers)
{
    frmIntestazReport w;
    w.show();
    // Typed and taken back still counts as a change.
    w.txtSocieta->setText(QStringLiteral("Verdi"));
    w.txtSocieta->setText(QString());
    if (GetParam().answer)
        ui.answerMessage(GetParam().answer);
    // cmdAnnulla drops the changes without asking, while the close box asks first. The window ends
    // closed in all three cases.
    if (GetParam().byAnnulla)
        w.cmdAnnulla->click();
    else
        w.close();
    EXPECT_FALSE(w.isVisible());
    // The company is empty again by now, so the row count, not the text, tells a save from none.
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), GetParam().saved ? 1 : 0);
    if (GetParam().answer) {
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Salvare le modifiche effettuate?")});
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LetterheadClosingTest,
                         ::testing::Values(ClosingCase{"Annulla", true, 0, false},
                                           ClosingCase{"CloseBoxYes", false, ui::vbYes, true},
                                           ClosingCase{"CloseBoxNo", false, ui::vbNo, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterheadWindowTest, ARefusedSaveKeepsTheWindowOpenWithTheInput)
{
    const long logo = storeLogo(bmp::make(2, 2, 24));
    frmIntestazReport w;
    w.show();
    w.VisLogo(logo);
    w.txtSocieta->setText(QStringLiteral("Neri"));
    // The logo goes while the window still holds its id, which makes saveLetterhead refuse.
    execute(QStringLiteral("DELETE FROM LOGHI"));
    ui.answerMessage(ui::vbOK);
    w.cmdOk->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("Neri"));
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
    // Closes without a question, so no further reply has to be queued for the changed text.
    w.cmdAnnulla->click();
}

TEST_F(LetterheadWindowTest, ANewLogoIsShownAndOkMakesItTheLetterheadsDefault)
{
    frmIntestazReport w;
    w.show();
    // An 8-bit picture has a palette of 256 entries, and its rows of 30 bytes are padded to 32, so
    // reading it takes more than the small 24-bit ones.
    ui.answerFile(writeFile(QStringLiteral("logo.bmp"), bmp::make(30, 12, 8)));
    // Sent to the company box and not to the window: the shortcut has to work while the user is
    // typing in a field.
    QTest::keyClick(w.txtSocieta, Qt::Key_N, Qt::ControlModifier);
    // ASSERT, because the next lines call first(), which must not be used on an empty list.
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().file.title, QStringLiteral("Inserisci logo"));
    EXPECT_EQ(ui.shown().first().file.filter, QStringLiteral("Immagine (*.bmp)|*.bmp"));
    // Choosing the file has already added the LOGHI row; the letterhead and the default flag wait
    // for cmdOk.
    const long id = w.logoCorrente();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(showsPicture(w));
    EXPECT_TRUE(w.modificato());
    // A second choice, cancelled, adds nothing.
    ui.answerFile(QString());
    w.ActionLogo(QStringLiteral("ins"));
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 1);

    w.cmdOk->click();
    EXPECT_EQ(printing::loadLetterhead().logoId, id);
    EXPECT_EQ(defaultLogos(), QStringList{QString::number(id)});
}

TEST_F(LetterheadWindowTest, BrowsingStopsAtBothEndsWithItsMessage)
{
    // Browsing follows the order of storing: a comes before b.
    const long a = storeLogo(bmp::make(2, 2, 24));
    const long b = storeLogo(bmp::make(3, 3, 24));
    frmIntestazReport w;
    // From no logo, either way reaches the last one.
    w.ActionLogo(QStringLiteral("prec"));
    EXPECT_EQ(w.logoCorrente(), b);
    w.ActionLogo(QStringLiteral("prec"));
    EXPECT_EQ(w.logoCorrente(), a);
    // A reply is queued just for the steps that run past an end; the moves between a and b show no
    // box.
    ui.answerMessage(ui::vbOK);
    w.ActionLogo(QStringLiteral("prec"));
    EXPECT_EQ(w.logoCorrente(), a);
    // Ctrl+S shows the next logo; it does not save.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.logoCorrente(), b);
    ui.answerMessage(ui::vbOK);
    w.Toolbar1->button(QStringLiteral("Successivo")).toolButton()->click();
    EXPECT_EQ(w.logoCorrente(), b);
    // Comparing the whole list also proves that the successful moves gave no message.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Nessun logo precedente"), QStringLiteral("Nessun logo successivo")}));
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
    w.cmdAnnulla->click();
}

TEST_F(LetterheadWindowTest, DeletingShowsTheLogoBeforeAndTheLastLeavesNone)
{
    const long a = storeLogo(bmp::make(2, 2, 24));
    const long b = storeLogo(bmp::make(3, 3, 24));
    frmIntestazReport w;
    w.VisLogo(b);
    // Answers the question asked before a logo is deleted.
    ui.answerMessage(ui::vbYes);
    w.ActionLogo(QStringLiteral("elim"));
    EXPECT_EQ(w.logoCorrente(), a);
    EXPECT_TRUE(showsPicture(w));
    ui.answerMessage(ui::vbYes);
    w.ActionLogo(QStringLiteral("elim"));
    // With a gone no logo is left to move to, so the id falls back to 0, the value for no logo.
    EXPECT_EQ(w.logoCorrente(), 0);
    EXPECT_FALSE(showsPicture(w));
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 0);
    // Nothing left to delete.
    ui.answerMessage(ui::vbOK);
    w.ActionLogo(QStringLiteral("elim"));
    EXPECT_EQ(messages().last(), QStringLiteral("Selezionare il logo da eliminare."));
    w.cmdAnnulla->click();
}

TEST_F(LetterheadWindowTest, ThePanelCopiesAfterConfirmingHowManyChange)
{
    frmIntestazReport w;
    w.show();
    w.txtSocieta->setText(QStringLiteral("Nuova"));
    // Taken before the panel opens, to show that the window grows for it and returns to the same
    // height.
    const int closedHeight = w.height();
    w.cmdOpzioni->click();
    ASSERT_TRUE(w.frOpzioni->isVisible());
    EXPECT_GT(w.height(), closedHeight);
    // cmdOk is off while the panel is open and comes back when the panel is closed.
    EXPECT_FALSE(w.cmdOk->isEnabled());
    EXPECT_TRUE(w.cmdEsegui->isEnabled());
    EXPECT_EQ(w.cmbTipo->itemText(0), QStringLiteral("Tutti i tipi"));
    EXPECT_EQ(w.cmbTipo->itemText(1), QStringLiteral("Fattura"));
    EXPECT_EQ(w.cmbConti->itemText(0), QStringLiteral("**Tutti**"));
    // The choice by dates is the starting one, so the number box is locked until the other button
    // is chosen.
    EXPECT_TRUE(w.optOpzioni[0]->isChecked());
    EXPECT_TRUE(w.txtFatt_Num->isReadOnly());
    EXPECT_TRUE(w.cckEliminato->isChecked());

    // Type Fattura, no bin and the year 2024 leave documents 1 and 2: 3 is in the bin, 4 and 6
    // have other types and 5 is from 2023.
    w.cmbTipo->setCurrentIndex(1);
    w.cckEliminato->setChecked(false);
    w.dtpData_Fatt_Dal->setValue(vb::DateSerial(2024, 1, 1));
    w.dtpData_Fatt_Al->setValue(vb::DateSerial(2024, 12, 31));
    // The order counts: yes goes to the question with the number of documents, OK to the report
    // after the copy.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    w.cmdEsegui->click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("L'intestazione verrà applicata a 2 documenti. Continuare?"),
                                       QStringLiteral("Applicazione intestazione effettuata.\r\nDocumenti modificati: 2.")}));
    EXPECT_EQ(documentsOf(QStringLiteral("Nuova")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(w.frOpzioni->isVisible());
    EXPECT_EQ(w.height(), closedHeight);
    // The copy is no save of the letterhead.
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
    // The typed company is in the documents but not in the stored letterhead, so the window still
    // counts as changed.
    EXPECT_TRUE(w.modificato());
    w.cmdAnnulla->click();
}

TEST_F(LetterheadWindowTest, ThePanelByNumberAndItsRefusals)
{
    frmIntestazReport w;
    w.txtSocieta->setText(QStringLiteral("Nuova"));
    w.cmdOpzioni->click();
    w.optOpzioni[1]->click();
    EXPECT_FALSE(w.txtFatt_Num->isReadOnly());
    // Letters never reach the number box.
    // Only digits and Backspace are typed into the number.
    QTest::keyClicks(w.txtFatt_Num, QStringLiteral("1a,2.-3 4"));
    // From "1a,2.-3 4" only 1, 2, 3 and 4 get through; two Backspaces then leave 12.
    EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("1234"));
    QTest::keyClick(w.txtFatt_Num, Qt::Key_Backspace);
    QTest::keyClick(w.txtFatt_Num, Qt::Key_Backspace);
    EXPECT_EQ(w.txtFatt_Num->text(), QStringLiteral("12"));

    // Declining the question changes nothing and leaves no message.
    ui.answerMessage(ui::vbNo);
    w.Applica();
    // Number 12 is on documents 1, 4 and 5 when no type or account is chosen, hence 3.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("L'intestazione verrà applicata a 3 documenti. Continuare?")});
    EXPECT_TRUE(documentsOf(QStringLiteral("Nuova")).isEmpty());

    // A refused choice keeps the panel open with what the user chose there.
    w.cmbTipo->setCurrentIndex(1);
    w.txtFatt_Num->clear();
    ui.answerMessage(ui::vbOK);
    w.cmdEsegui->click();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire il numero del documento."));
    EXPECT_TRUE(documentsOf(QStringLiteral("Nuova")).isEmpty());
    // isHidden looks at the panel's own state; isVisible would be false anyway, as this window is
    // never shown.
    EXPECT_FALSE(w.frOpzioni->isHidden());
    EXPECT_TRUE(w.optOpzioni[1]->isChecked());
    EXPECT_EQ(w.cmbTipo->currentIndex(), 1);
    // A number that is no whole number is refused as typed.
    for (const char* typed : {"1,5", "-3", "12 34"}) {
        // setText passes by the key filter, so text that cannot be typed still reaches the check
        // made on cmdEsegui.
        w.txtFatt_Num->setText(QLatin1String(typed));
        ui.answerMessage(ui::vbOK);
        w.cmdEsegui->click();
        EXPECT_EQ(messages().last(), QStringLiteral("Il numero del documento deve essere un numero intero.")) << typed;
        EXPECT_EQ(w.txtFatt_Num->text(), QLatin1String(typed));
        EXPECT_FALSE(w.frOpzioni->isHidden());
    }
    EXPECT_TRUE(documentsOf(QStringLiteral("Nuova")).isEmpty());
    // The number box still holds "12 34", but with the dates chosen it no longer counts and the
    // complaint is about the dates.
    w.optOpzioni[0]->click();
    w.dtpData_Fatt_Dal->setValue(vb::DateSerial(2024, 2, 1));
    w.dtpData_Fatt_Al->setValue(vb::DateSerial(2024, 1, 31));
    ui.answerMessage(ui::vbOK);
    w.cmdEsegui->click();
    EXPECT_EQ(messages().last(), QStringLiteral("La data iniziale non può seguire la data finale."));
    EXPECT_FALSE(w.frOpzioni->isHidden());
    // The refused date stays as the user set it; just the day is compared, without a time.
    EXPECT_EQ(vb::DateValue(w.dtpData_Fatt_Dal->value().toDate()), vb::DateSerial(2024, 2, 1));
    EXPECT_TRUE(documentsOf(QStringLiteral("Nuova")).isEmpty());
    // Closes the panel alone: the window stays and cmdOk works again.
    w.cmdAnnullaOpz->click();
    EXPECT_TRUE(w.cmdOk->isEnabled());
    w.cmdAnnulla->click();
}

TEST_F(LetterheadWindowTest, AUserWhoViewsOnlyBrowsesAndClosesWithoutSaving)
{
    const long logo = storeLogo(bmp::make(2, 2, 24));
    // Set after the logo is stored and before the window is built, so that the window opens for a
    // user who may only view.
    ModGlobali::LivelloUtente = 1;
    frmIntestazReport w;
    w.show();
    EXPECT_FALSE(w.cmdOpzioni->isEnabled());
    EXPECT_FALSE(w.Toolbar1->button(QStringLiteral("Nuovo")).enabled());
    EXPECT_FALSE(w.Toolbar1->button(QStringLiteral("Elimina")).enabled());
    EXPECT_TRUE(w.txtSocieta->isReadOnly());
    ui.answerMessage(ui::vbOK);
    w.ActionLogo(QStringLiteral("succ"));
    EXPECT_EQ(w.logoCorrente(), logo);
    // The keys reach the actions, which refuse for themselves.
    ui.answerMessage(ui::vbOK);
    // The Elimina button is off, but the key still gets to the action, so the action has to check
    // the user level itself.
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(messages().last(), QStringLiteral("Utente non autorizzato"));
    w.cmdOk->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(QStringLiteral("INTESTAZIONE")), 0);
    // The logo is still there, so the refused Ctrl+E deleted nothing.
    EXPECT_EQ(count(QStringLiteral("LOGHI")), 1);
}

} // namespace
