// The instalment editor: a new instalment's defaults, the field checks and
// the new kinds and means offered, the signed save and the document's state
// after it, a stored kind no longer listed kept as stored, the balance of a
// "Saldo", a lock, and a save that fails or is refused keeping the window
// open with its input.

#include "paymentsdata.h"

#include "core/controls.h"
#include "core/numberboxes.h"
#include "payments/frmModPagamenti.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class InstalmentEditorTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        documento(true, 1, QStringLiteral("F"), 12, QStringLiteral("2024-02-10"), 300);
        documento(false, 1, QStringLiteral("R"), 7, QStringLiteral("2024-01-05"), 90);
        acconto = rata(1, QStringLiteral("E"), QStringLiteral("2024-02-10"), 100, QStringLiteral("Acconto"), true);
    }

    // The editor preset as the main window presets it, shown.
    std::unique_ptr<frmModPagamenti> editor(long pagId, long docId, const QString& mov, const char* mode)
    {
        ModGlobali::OperazioneCorrente = QLatin1String(mode);
        auto window = std::make_unique<frmModPagamenti>();
        window->setPagID(pagId);
        window->setDocID(docId);
        window->setMovCassa(mov);
        window->show();
        return window;
    }

    long acconto = 0;
};

TEST_F(InstalmentEditorTest, ANewInstalmentStartsFromItsDocumentAndSavesSigned)
{
    auto window = editor(0, 1, QStringLiteral("E"), "ins");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inserisci scadenza"));
    EXPECT_EQ(window->lblRiepilogo->text(), QStringLiteral("Fattura n° 12 del 10/02/2024"));
    EXPECT_EQ(window->txtCliente->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(window->txtSegno->text(), QStringLiteral("+"));
    EXPECT_EQ(window->txtImporto_Scad->text(), QString());
    EXPECT_EQ(window->cbTipo_Descr->currentText(), QStringLiteral("Acconto")) << "the first kind, alphabetically";
    EXPECT_EQ(vb::dateText(window->dtpData_Scad->value().toDate()), QStringLiteral("10/02/2024"));
    EXPECT_FALSE(window->dtpData_Pag->isVisible());
    EXPECT_FALSE(window->modificato());

    window->cbTipo_Descr->setEditText(QStringLiteral("Rimborso spese"));
    window->cbMez_Pag->setEditText(QStringLiteral("Assegno circolare"));
    window->txtSegno->setText(QStringLiteral("-"));
    window->txtImporto_Scad->setText(QStringLiteral("1.234,50"));
    window->cckPagato->setChecked(true);
    ModGenerale::ImpostaDTPicker(window->dtpData_Pag, vb::DateSerial(2024, 3, 1));
    ui.answerMessage(ui::vbYes);   // store the new kind
    ui.answerMessage(ui::vbNo);    // not the new means
    window->cmdOk->click();

    EXPECT_TRUE(window->confermato());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Il tipo selezionato non esiste. Si desidera salvarlo per un "
                                                      "successivo utilizzo?"),
                                       QStringLiteral("Il mezzo di pagamento selezionato non esiste. Si desidera "
                                                      "salvarlo per un successivo utilizzo?")}));
    EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG, "
                                         "MOV_CASSA FROM PAGAMENTI WHERE TIPO_DESCR='Rimborso spese'")),
              QStringList{QStringLiteral("10/02/2024|-1234,5|Rimborso spese|Vero|01/03/2024|Assegno circolare|E")});
    EXPECT_EQ(count(QStringLiteral("TIPO"), QStringLiteral("DESCRIZIONE='Rimborso spese' AND TABELLA='PAGAMENTI'")), 1);
    EXPECT_EQ(count(QStringLiteral("MEZZI_PAGAMENTO"), QStringLiteral("DESCRIZIONE='Assegno circolare'")), 0);
}

TEST_F(InstalmentEditorTest, ARefusedOrFailedSaveKeepsTheWindowOpenWithItsInput)
{
    auto window = editor(0, 1, QStringLiteral("E"), "ins");
    window->cbTipo_Descr->setEditText(QString());
    window->cbMez_Pag->setEditText(QString());
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Inserire un importo!"), QStringLiteral("Inserire un tipo!"),
                                       QStringLiteral("Inserire un mezzo di pagamento!")}));
    EXPECT_TRUE(window->isVisible());

    // An amount that is no number.
    window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
    window->cbMez_Pag->setCurrentIndex(0);
    window->txtImporto_Scad->setText(QStringLiteral("12,3,4"));
    ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_EQ(messages().last(), QStringLiteral("Inserire un importo corretto."));

    // The database refuses the write.
    window->txtImporto_Scad->setText(QStringLiteral("50"));
    guastaPagamenti();
    ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Routine: frmModPagamenti_Salva")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->confermato());
    EXPECT_TRUE(window->modificato());
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("50"));
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);

    // The close box asks, and Yes saves again: the write still fails.
    ui.answerMessage(ui::vbYes);
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(messages().value(messages().size() - 2).startsWith(QStringLiteral("Salvare la scadenza tipo Rata del "
                                                                                   "10/02/2024 di 50\r\n del documento in "
                                                                                   "uscita conto 001 numero 12 del "
                                                                                   "10/02/2024?")));
    ui.answerMessage(ui::vbNo);
    EXPECT_TRUE(window->close()) << "No writes nothing and closes";
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);
}

// The save the close box asks for checks the amount in its own words, with
// the default title: an emptied box asks for an amount, a text that is no
// amount for a correct one; either way nothing is written and the window
// stays open with what was typed.
TEST_F(InstalmentEditorTest, TheSaveAskedOnClosingAsksForTheAmountInItsOwnWords)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Inserire un importo."},
        {"abc", "Inserire un importo corretto."},
        {"12,3,4", "Inserire un importo corretto."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto window = editor(0, 1, QStringLiteral("E"), "ins");
        window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
        window->cbMez_Pag->setCurrentIndex(0);
        window->txtImporto_Scad->setText(QString::fromUtf8(c.typed));
        ui.answerMessage(ui::vbYes);   // save the instalment?
        ui.answerMessage(ui::vbOK);
        const qsizetype before = ui.shown().size();
        EXPECT_FALSE(window->close());
        ASSERT_EQ(ui.shown().size(), before + 2);
        EXPECT_EQ(ui.shown().last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("Alert"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->txtImporto_Scad->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);
        ui.answerMessage(ui::vbNo);
        EXPECT_TRUE(window->close());
    }
}

// Yes to the closing question is the save alone, without Ok's checks: an
// empty kind and a means no row has are stored as they stand, nothing is
// offered for later use, and the window closes; No closes it writing nothing.
TEST_F(InstalmentEditorTest, TheSaveAskedOnClosingSkipsOksChecksAndTheWindowCloses)
{
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbYes ? "Yes" : "No");
        const qsizetype before = messages().size();
        auto window = editor(0, 1, QStringLiteral("E"), "ins");
        window->cbTipo_Descr->setEditText(QString());
        window->cbMez_Pag->setEditText(QStringLiteral("Cambiale"));
        window->txtImporto_Scad->setText(QStringLiteral("50"));
        ui.answerMessage(answer);
        EXPECT_TRUE(window->close());
        ASSERT_EQ(messages().size(), before + 1) << messages().last().toStdString();
        EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Salvare la scadenza tipo  del 10/02/2024 di 50")));
        // Yes stores the row; No, given after it, adds none.
        EXPECT_EQ(programRows(QStringLiteral("SELECT IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG FROM PAGAMENTI WHERE "
                                             "MEZ_PAG='Cambiale'")),
                  QStringList{QStringLiteral("50||Cambiale")});
        EXPECT_EQ(count(QStringLiteral("MEZZI_PAGAMENTO"), QStringLiteral("DESCRIZIONE='Cambiale'")), 0);
    }
}

// The amount the user is still typing when the window is closed is left
// first: the question and the save take it as leaving the box shows it.
TEST_F(InstalmentEditorTest, ClosingLeavesTheAmountBeingTypedFirst)
{
    auto window = editor(0, 1, QStringLiteral("E"), "ins");
    QApplication::setActiveWindow(window.get());
    window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
    window->txtImporto_Scad->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), window->txtImporto_Scad);
    QTest::keyClicks(window->txtImporto_Scad, QStringLiteral("1234,5"));
    ui.answerMessage(ui::vbYes);
    EXPECT_TRUE(window->close());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Salvare la scadenza tipo Rata del 10/02/2024 di 1.234,50\r\n")))
        << messages().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI"), QStringLiteral("IMPORTO_SCAD=1234.5")), 1);
}

TEST_F(InstalmentEditorTest, EditingKeepsAKindNoLongerListedAndReachingTheTotalLocksTheDocument)
{
    const long vecchia = rata(1, QStringLiteral("E"), QStringLiteral("2024-04-10"), -120.5, QStringLiteral("Vecchio"),
                              false, false, 0, QStringLiteral("Cambiale"));
    auto window = editor(vecchia, 1, QStringLiteral("E"), "mod");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Modifica scadenza"));
    EXPECT_EQ(window->cbTipo_Descr->currentText(), QStringLiteral("Vecchio"));
    EXPECT_EQ(window->cbMez_Pag->currentText(), QStringLiteral("Cambiale"));
    EXPECT_EQ(window->txtSegno->text(), QStringLiteral("-"));
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("120,50"));

    // "Saldo" proposes the document's balance: 300 less the other counting
    // instalments (the paid "Acconto" of 100).
    window->cbTipo_Descr->setEditText(QStringLiteral("Saldo"));
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("200,00"));
    EXPECT_EQ(window->txtSegno->text(), QStringLiteral("+"));
    window->cckPagato->setChecked(true);
    ModGenerale::ImpostaDTPicker(window->dtpData_Pag, vb::DateSerial(2024, 3, 10));
    ui.answerMessage(ui::vbNo);   // the unlisted means is not stored for later
    window->cmdOk->click();
    ASSERT_TRUE(window->confermato()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rate(1, QStringLiteral("E")), (QStringList{QStringLiteral("10/02/2024|100|Acconto|Vero|Vero"),
                                                         QStringLiteral("10/04/2024|200|Saldo|Vero|Vero")}));
    EXPECT_EQ(statoPag(1), QStringLiteral("S"));

    // Reopened, the locked instalment shows every field disabled but the lock.
    auto again = editor(vecchia, 1, QStringLiteral("E"), "mod");
    EXPECT_TRUE(again->cckBloccata->isChecked());
    EXPECT_FALSE(again->txtImporto_Scad->isEnabled());
    EXPECT_FALSE(again->cbTipo_Descr->isEnabled());
    EXPECT_TRUE(again->cckBloccata->isEnabled());
    again->cckBloccata->setChecked(false);
    EXPECT_TRUE(again->txtImporto_Scad->isEnabled());
}

// Money is typed in whole cents: an amount with a fraction of a cent is
// neither rounded on leaving the box nor saved, but refused with a message
// and kept as typed; a row stored with more decimals shows to the cent.
TEST_F(InstalmentEditorTest, AnAmountWithAFractionOfACentIsRefusedAndKeptAsTyped)
{
    auto window = editor(0, 1, QStringLiteral("E"), "ins");
    window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
    window->cbMez_Pag->setCurrentIndex(0);
    window->txtImporto_Scad->clear();
    QTest::keyClicks(window->txtImporto_Scad, QStringLiteral("33,405"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(window->txtImporto_Scad, &leave);
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("33,405"));
    ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("L'importo può avere al massimo due decimali (i centesimi): "
                                                     "correggere l'importo digitato.")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->confermato());
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("33,405"));
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);

    // Trailing zeros are no fraction of a cent.
    window->txtImporto_Scad->setText(QStringLiteral("33,400"));
    QApplication::sendEvent(window->txtImporto_Scad, &leave);
    EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("33,40"));
    window->cmdOk->click();
    ASSERT_TRUE(window->confermato()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI"), QStringLiteral("IMPORTO_SCAD=33.4")), 1);

    const long vecchia = rata(1, QStringLiteral("E"), QStringLiteral("2024-04-10"), 10.005, QStringLiteral("Rata"));
    auto stored = editor(vecchia, 1, QStringLiteral("E"), "mod");
    EXPECT_EQ(stored->txtImporto_Scad->text(), QStringLiteral("10,01"));
}

TEST_F(InstalmentEditorTest, AnIncomingDocumentsInstalmentIsItsOwn)
{
    auto window = editor(0, 1, QStringLiteral("U"), "ins");
    EXPECT_EQ(window->lblRiepilogo->text(), QStringLiteral("Ricevuta fiscale n° 7 del 05/01/2024"));
    window->txtImporto_Scad->setText(QStringLiteral("90,00"));
    window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
    window->cmdOk->click();
    ASSERT_TRUE(window->confermato());
    EXPECT_EQ(rate(1, QStringLiteral("U")), QStringList{QStringLiteral("05/01/2024|90|Rata|Falso|Vero")});
    EXPECT_EQ(rate(1, QStringLiteral("E")), QStringList{QStringLiteral("10/02/2024|100|Acconto|Vero|Falso")});
    EXPECT_EQ(statoPag(1, false), QStringLiteral("N"));
}

TEST_F(InstalmentEditorTest, AUserWhoMayOnlyViewSavesNothing)
{
    auto window = editor(0, 1, QStringLiteral("E"), "ins");
    window->txtImporto_Scad->setText(QStringLiteral("10"));
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    window->cmdOk->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Utente non autorizzato")});
    EXPECT_FALSE(window->confermato());
    EXPECT_EQ(count(QStringLiteral("PAGAMENTI")), 1);
}

} // namespace
