// A stored instalment opens whole, whatever its dates: a date outside the
// picker's range widens the range, every field shows the row, and closing
// without an edit asks nothing and writes nothing. A load that fails marks
// nothing as changed and offers no save: neither the closing nor Ok writes
// the half-shown instalment over the row.

#include "paymentsdata.h"

#include "core/numberboxes.h"
#include "payments/frmModPagamenti.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/datepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

// Stores an instalment straight in the database, opens the editor on it and compares the text of
// four tables taken before and after. Both tests run a table of due and payment dates in one loop,
// deleting the row after each case that runs to its end. The first case table holds real but
// far-off dates and expects no message at all; the second holds text that is no date and expects
// one error report per case.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class InstalmentLoadTest : public paytest::PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        // With the years 2023 to 2024 the document's own day stays inside the pickers' range,
        // while days such as 20/05/2009 and 15/01/2099 fall outside it.
        ModGlobali::ANNOMIN = 2023;
        ModGlobali::ANNOMAX = 2024;
        documento(true, 1, QStringLiteral("F"), 12, QStringLiteral("2024-02-10"), 300);
    }

    void TearDown() override
    {
        // The year limits are globals that outlive the fixture, so they go back to 0 here; left
        // set, they would carry over into later tests of the same run.
        ModGlobali::ANNOMIN = 0;
        ModGlobali::ANNOMAX = 0;
        PaymentsTest::TearDown();
    }

    // A paid instalment of 120,50 by "Cambiale" with its own payment day;
    // its PAG_ID.
    long storeInstalment(const QString& due, const QString& paid) const
    {
        // The row is first stored with a valid day and its two dates are then overwritten by plain
        // SQL, which lets a case store text such as "ieri".
        const long pagId = rata(1, QStringLiteral("E"), QStringLiteral("2024-02-10"), 120.5, QStringLiteral("Rata"),
                                true, false, 0, QStringLiteral("Cambiale"));
        runSql(database, QStringLiteral("UPDATE PAGAMENTI SET DATA_SCAD='%1', DATA_PAG='%2' WHERE PAG_ID=%3")
                             .arg(due, paid)
                             .arg(pagId));
        return pagId;
    }

    std::unique_ptr<frmModPagamenti> editor(long pagId)
    {
        // The mode and the three presets are set before the window is shown. Callers check fields
        // and messages as soon as this returns, so an answer the load needs must be queued
        // beforehand.
        ModGlobali::OperazioneCorrente = QStringLiteral("mod");
        auto window = std::make_unique<frmModPagamenti>();
        window->setPagID(pagId);
        window->setDocID(1);
        window->setMovCassa(QStringLiteral("E"));
        window->show();
        return window;
    }

    // The kinds and means tables are included because a save can add to them as well as to the
    // instalments. The queries have no ORDER BY, so two dumps match only if the rows also come
    // back in the same order.
    QString dump() const
    {
        QString all;
        for (const char* table : {"PAGAMENTI", "FATTURE", "TIPO", "MEZZI_PAGAMENTO"})
            all += rowsOf(database, QStringLiteral("SELECT * FROM ") + QLatin1String(table)) + QLatin1Char('\n');
        return all;
    }
};

TEST_F(InstalmentLoadTest, AnInstalmentWithDatesOutsideThePickersRangeOpensWholeAndClosesUntouched)
{
    struct Case {
        const char* due;
        const char* dueShown;
        const char* paid;
        const char* paidShown;
    };
    const Case cases[] = {
        {"2009-05-20", "20/05/2009", "2099-01-15", "15/01/2099"},
        {"1600-12-31", "31/12/1600", "1601-01-01", "01/01/1601"},   // the day before the earliest a picker shows
        {"2024-03-01", "01/03/2024", "1500-06-30", "30/06/1500"},
    };
    for (const Case& c : cases) {
        const long pagId = storeInstalment(QLatin1String(c.due), QLatin1String(c.paid));
        const QString before = dump();
        auto window = editor(pagId);
        EXPECT_TRUE(messages().isEmpty()) << c.due << ": " << messages().join(QLatin1Char('\n')).toStdString();
        // EXPECT does not stop the test, and the message list keeps growing, so after one report
        // the later cases would fail too.
        if (!messages().isEmpty())
            break;
        EXPECT_EQ(vb::dateText(window->dtpData_Scad->value().toDate()), QLatin1String(c.dueShown)) << c.due;
        EXPECT_EQ(vb::dateText(window->dtpData_Pag->value().toDate()), QLatin1String(c.paidShown)) << c.due;
        EXPECT_TRUE(window->cckPagato->isChecked()) << c.due;
        EXPECT_EQ(window->txtImporto_Scad->text(), QStringLiteral("120,50")) << c.due;
        EXPECT_EQ(window->cbTipo_Descr->currentText(), QStringLiteral("Rata")) << c.due;
        EXPECT_EQ(window->cbMez_Pag->currentText(), QStringLiteral("Cambiale")) << c.due;
        EXPECT_EQ(window->txtConto_bancario->text(), QStringLiteral("IT00")) << c.due;
        EXPECT_EQ(window->txtNote->toPlainText(), QStringLiteral("nota")) << c.due;
        EXPECT_FALSE(window->modificato()) << c.due;
        EXPECT_TRUE(window->close()) << c.due;
        // No answer is queued for the closing, so a question here would show up as a message.
        EXPECT_TRUE(messages().isEmpty()) << c.due << ": nothing asked";
        EXPECT_EQ(dump(), before) << c.due;
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
    }
}

TEST_F(InstalmentLoadTest, ALoadThatFailsMarksNothingAndOffersNoSave)
{
    struct Case {
        const char* name;
        const char* due;
        const char* paid;
    };
    // Just one of the two dates is bad in each case, so the due date and the payment date are each
    // shown to stop the load by themselves.
    const Case cases[] = {
        {"a due date that is no date", "ieri", "2024-03-01"},
        {"a payment date that is no date", "2024-03-01", "domani"},
    };
    for (const Case& c : cases) {
        const long pagId = storeInstalment(QLatin1String(c.due), QLatin1String(c.paid));
        const QString before = dump();
        // Messages add up over the cases, so the second case starts from 1 and expects 2.
        const qsizetype shown = messages().size();
        ui.answerMessage(ui::vbOK);   // the error report
        auto window = editor(pagId);
        // Fatal on purpose: the next line reads the last message, which needs a list that is not
        // empty.
        ASSERT_EQ(messages().size(), shown + 1) << c.name;
        EXPECT_TRUE(messages().last().contains(QStringLiteral("frmModPagamenti_ImpostaPagamento"))) << c.name;
        EXPECT_FALSE(window->modificato()) << c.name;

        // Whatever the user does then, nothing is written over the row.
        window->txtImporto_Scad->setText(QStringLiteral("99"));
        // With the amount 99, a listed kind and a listed means, the fields hold plausible input,
        // so a missing value is not what keeps Ok from saving.
        window->cbTipo_Descr->setCurrentIndex(window->cbTipo_Descr->findText(QStringLiteral("Rata")));
        window->cbMez_Pag->setCurrentIndex(0);
        EXPECT_FALSE(window->modificato()) << c.name;
        window->cmdOk->click();
        EXPECT_FALSE(window->confermato()) << c.name;
        // Compared before closing as well as after, so a write by Ok can be told from one by the
        // closing.
        EXPECT_EQ(dump(), before) << c.name;
        EXPECT_TRUE(window->close()) << c.name;
        EXPECT_EQ(messages().size(), shown + 1) << c.name << ": no question";
        EXPECT_EQ(dump(), before) << c.name;
        execute(QStringLiteral("DELETE FROM PAGAMENTI"));
    }
}

} // namespace
