// The save of a document that was locked after its window read it, by a
// payment the window was never told of: the save reads the stored lock and
// asks the lock box's question before it changes the document.

#include "documentwindow.h"

#include "core/paymentstate.h"
#include "platform/widgets/statusbar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString UnlockQuestion =
    QStringLiteral("Il documento è bloccato perchè ci sono pagamenti effettuati. Sbloccare il documento?");

struct LockedMeanwhile {
    const char* name;
    bool paid;                 // the instalment of 122 behind the lock is paid
    std::vector<int> answers;  // to the questions the save asks
    QStringList asked;
    QString stored;            // TOT_FATT, STATO_PAG, BLOCCATA after the save
    bool boxTicked;            // the window shows the lock
    bool changesKept;          // the window still holds the line not saved
    QString panel;             // the payment panel
};

void PrintTo(const LockedMeanwhile& c, std::ostream* out)
{
    *out << c.name;
}

class LockedSaveTest : public DocumentWindowTest, public ::testing::WithParamInterface<LockedMeanwhile> {};

TEST_P(LockedSaveTest, ASaveAsksBeforeItChangesADocumentLockedSinceItWasRead)
{
    const LockedMeanwhile& c = GetParam();
    makeYear(2011);
    FrmDocumento& window = open(QStringLiteral("F"));
    setDate(window, 2011, 3, 10);
    addLine(window, QStringLiteral("Riga"), 100, 22);
    window.Salva();
    const long doc = window.IDdoc();
    ASSERT_GE(doc, 1);
    // Paid and locked by another route, or locked while its payment was
    // cancelled again: the window still shows it unlocked.
    execute(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, "
                           "DATA_PAG, MEZ_PAG) VALUES (%1, 'E', '2011-04-10', 122, 'Rata', -1, '2011-03-20', 'BONIFICO')")
                .arg(doc));
    ModPagamenti::ImpostaStatoPag(doc, ModPagamenti::MovCassa::Entrate, vb::Currency::fromDouble(122));
    if (!c.paid)
        execute(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=0, DATA_PAG=NULL"));
    ASSERT_EQ(value(QStringLiteral("SELECT BLOCCATA FROM FATTURE")), QStringLiteral("Vero"));
    ASSERT_FALSE(window.cckBloccata->isChecked());

    addLine(window, QStringLiteral("Altra riga"), 100, 22);
    for (int answer : c.answers)
        ui.answerMessage(answer);
    window.Salva();

    EXPECT_EQ(messages(), c.asked);
    EXPECT_EQ(programRows(QStringLiteral("SELECT TOT_FATT, STATO_PAG, BLOCCATA FROM FATTURE")).join(QLatin1Char(';')),
              c.stored);
    EXPECT_EQ(window.cckBloccata->isChecked(), c.boxTicked);
    EXPECT_EQ(window.Modificato(), c.changesKept);
    EXPECT_EQ(window.StatusBar1->panel(QStringLiteral("F")).text(), c.panel);
    EXPECT_EQ(window.TxtTotale->text(), QStringLiteral("244,00"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LockedSaveTest,
    ::testing::Values(
        // No: nothing written; the window shows the lock, its line kept.
        LockedMeanwhile{"PaidAndRefused", true, {ui::vbNo}, {UnlockQuestion}, QStringLiteral("122|S|Vero"), true, true,
                        QStringLiteral("Documento saldato")},
        // Yes: saved; the payment of 122 of 244 locks it again.
        LockedMeanwhile{"PaidAndAgreed", true, {ui::vbYes}, {UnlockQuestion}, QStringLiteral("244|P|Vero"), true, false,
                        QStringLiteral("Documento con pagamenti parziali")},
        // Nothing paid: the lock goes as a click on the box clears it, with
        // no question.
        LockedMeanwhile{"NothingPaid", false, {}, {}, QStringLiteral("244|N|Falso"), false, false,
                        QStringLiteral("Documento da saldare")}),
    [](const ::testing::TestParamInfo<LockedMeanwhile>& info) { return std::string(info.param.name); });

} // namespace
