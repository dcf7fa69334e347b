// "Ricrea conto 001" of Strumenti > Manutenzione, in the running main window:
// the account it makes again, after it was deleted or when it lost its
// counters, numbers the next new invoice of its year.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "maintenance/frmUtilityDb.h"
#include "numbering/accounts.h"
#include "platform/widgets/datepicker.h"
#include "startup/settingsload.h"
#include "support/documentlines.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

class DefaultAccount : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        // The settings, as the start reads them.
        ModApertura::CaricaGlobali();
        ModGlobali::SALVA_IMPO_FORM = false;
        // A second account of the year, so that 001 is not its last.
        ASSERT_TRUE(numbering::salvaConto(2011, {}, {QStringLiteral("002"), QStringLiteral("Sede"), QStringLiteral("/"),
                                                     true, true}));
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
    }

    // Strumenti > Manutenzione, page "Altro", option "Ricrea conto 001",
    // Esegui; its questions answered, then its closing message.
    void recreateAccount001(const std::vector<int>& answers)
    {
        ui.answerModal([](QWidget& window) {
            auto& utility = dynamic_cast<frmUtilityDb&>(window);
            QTest::mouseClick(utility.lblAltro, Qt::LeftButton);
            utility.optUtilityDb[6]->setChecked(true);
            QTest::mouseClick(utility.cmdOk, Qt::LeftButton);
        });
        for (const int answer : answers)
            ui.answerMessage(answer);
        ui.answerMessage(ui::vbOK);
        main->menuItem(QStringLiteral("mnuStrumentiManutenzione"))->trigger();
    }

    static QString counters()
    {
        return programRows(QStringLiteral("SELECT F, N, R, B, P, O FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'"))
            .join(QLatin1Char(';'));
    }
};

TEST_F(DefaultAccount, TheAccountMadeAgainNumbersTheNextInvoice)
{
    struct Case {
        const char* name;
        // What happened to account 001 of 2011 before.
        std::function<void()> before;
        // The answers of "Ricrea conto 001" besides its closing message.
        std::vector<int> answers;
    };
    const Case cases[] = {
        {"deleted", [] { ASSERT_TRUE(numbering::eliminaConto(2011, QStringLiteral("001"))); }, {}},
        {"left without its counters", [] { execute(QStringLiteral("DELETE FROM NUMERAZIONE WHERE CONTO_ID='001'")); },
         {ui::vbYes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(QStringLiteral("DELETE FROM DETT_FATTURE"));
        execute(QStringLiteral("DELETE FROM FATTURE"));
        c.before();
        const qsizetype asked = messages().size();
        recreateAccount001(c.answers);
        EXPECT_EQ(messages().mid(asked).last(), QStringLiteral("Operazione eseguita con successo!"));
        EXPECT_EQ(counters(), QStringLiteral("1|1|1|1|1|1"));

        // A new invoice of 001 of the year takes number 1, and the counter
        // moves on.
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        auto* invoice = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        ASSERT_NE(invoice, nullptr);
        invoice->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 10)));
        testlines::append(*invoice, QStringLiteral("Riga"), 100, 22);
        testlines::handBack(*invoice);
        const qsizetype saving = messages().size();
        invoice->Salva();
        EXPECT_EQ(messages().mid(saving), QStringList());
        EXPECT_GE(invoice->IDdoc(), 1);
        EXPECT_EQ(programRows(QStringLiteral("SELECT FATT_NUM, CONTO_ID FROM FATTURE WHERE TIPO='F'")),
                  QStringList{QStringLiteral("1|001")});
        EXPECT_EQ(counters(), QStringLiteral("2|1|1|1|1|1"));
        invoice->Annulla();
    }
}

} // namespace
