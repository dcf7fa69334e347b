// The payment state of a document recomputed from its instalments, on a
// database made from the template.

#include "core/paymentstate.h"
#include "core/query.h"
#include "platform/ui/scriptedui.h"
#include "support/databasesandbox.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace ModPagamenti;

namespace {

class PaymentStateTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openDatabase(makeDatabase(QStringLiteral("prova.mdb")));
        // One outgoing and one incoming document that share FATT_ID 7.
        run("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) VALUES (7, 'F', 1, '001', 2011, '2011-03-01')");
        run("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, DATA_FATT) VALUES (7, 'F', '2011-03-01')");
    }

    static void run(const QString& sql) { execute(sql); }

    // An instalment: movement, due date, amount, type, paid.
    void instalment(const char* movement, const char* due, double amount, const char* type, bool paid)
    {
        run(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, BLOCCATO) "
                           "VALUES (7, '%1', '%2', %3, '%4', %5, 0)")
                .arg(QLatin1String(movement), QLatin1String(due))
                .arg(amount)
                .arg(QLatin1String(type))
                .arg(paid ? -1 : 0));
    }

    static QString value(const QString& sql)
    {
        ado::Recordset rs = ModGlobali::Connessione.execute(sql);
        return rs.eof() || rs.fields(0).value().isNull() ? QString() : rs.fields(0).value().toString();
    }
    // The instalments of a movement as "type:locked" in PAG_ID order.
    static QStringList instalments(const char* movement)
    {
        ado::Recordset rs = ModGlobali::Connessione.execute(
            QStringLiteral("SELECT TIPO_DESCR, BLOCCATO FROM PAGAMENTI WHERE MOV_CASSA='%1' ORDER BY PAG_ID").arg(QLatin1String(movement)));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext())
            rows << rs.fields(0).value().toString() + (rs.fields(1).value().toBool() ? QStringLiteral(":L") : QStringLiteral(":-"));
        return rows;
    }
    static QString outgoingState() { return value(QStringLiteral("SELECT STATO_PAG FROM FATTURE WHERE FATT_ID=7")); }
    static bool outgoingLocked() { return value(QStringLiteral("SELECT BLOCCATA FROM FATTURE WHERE FATT_ID=7")) == QLatin1String("Vero"); }
};

struct Instalment {
    const char* due;
    double amount;
    const char* type;
    bool paid;
};

struct StateCase {
    const char* name;
    std::vector<Instalment> instalments;
    double total;
    const char* state;
    QStringList after;      // type:locked of each instalment
    bool documentLocked;
};

TEST_F(PaymentStateTest, StateSaldoAndLocksFollowThePaidInstalments)
{
    const StateCase cases[] = {
        {"no instalments", {}, 100, "N", {}, false},
        {"one paid rata equal to the total", {{"2011-04-01", 100, "Rata", true}, {"2011-03-01", 0, "Interesse", false}}, 100,
         "S", {"Saldo:L", "Interesse:-"}, true},
        {"rata and acconto reach the total exactly", {{"2011-04-01", 60, "Acconto", true}, {"2011-05-01", 40, "Rata", true}}, 100,
         "S", {"Acconto:L", "Saldo:L"}, true},
        {"the latest due unpaid one becomes saldo", {{"2011-04-01", 100, "Rata", true}, {"2011-06-01", 50, "Acconto", false}}, 100,
         "S", {"Rata:L", "Saldo:L"}, true},
        {"paid below the total", {{"2011-04-01", 40, "Rata", true}, {"2011-05-01", 60, "Rata", false}}, 100, "P",
         {"Rata:-", "Rata:-"}, true},
        {"an old saldo no longer reached becomes rata", {{"2011-04-01", 40, "Saldo", false}}, 100, "N", {"Rata:-"}, false},
        {"only a paid interest", {{"2011-04-01", 5, "Interesse", true}}, 100, "P", {"Interesse:-"}, true},
        {"only a paid refund", {{"2011-04-01", -20, "Rimborso", true}}, 100, "P", {"Rimborso:-"}, true},
        {"equal due dates: the first written", {{"2011-04-01", 50, "Rata", true}, {"2011-04-01", 50, "Rata", true}}, 100, "S",
         {"Saldo:L", "Rata:L"}, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM PAGAMENTI"));
        run(QStringLiteral("UPDATE FATTURE SET BLOCCATA=0, STATO_PAG=NULL"));
        for (const Instalment& i : c.instalments)
            instalment("E", i.due, i.amount, i.type, i.paid);
        EXPECT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, c.total));
        EXPECT_EQ(outgoingState(), QLatin1String(c.state));
        EXPECT_EQ(instalments("E"), c.after);
        EXPECT_EQ(outgoingLocked(), c.documentLocked);
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(PaymentStateTest, UnpayingKeepsTheLocksAndDropsTheSaldo)
{
    instalment("E", "2011-04-01", 100, "Rata", true);
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, 100));
    run(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=0"));
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, 100));
    EXPECT_EQ(outgoingState(), QLatin1String("N"));
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:L")});
    EXPECT_TRUE(outgoingLocked());
}

TEST_F(PaymentStateTest, TheTwoMovementsNeverTouchEachOther)
{
    instalment("E", "2011-04-01", 100, "Rata", true);
    instalment("U", "2011-04-01", 100, "Saldo", false);
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Uscite, 300));
    EXPECT_EQ(value(QStringLiteral("SELECT STATO_PAG FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("N"));
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:-")});
    EXPECT_EQ(instalments("U"), QStringList{QStringLiteral("Rata:-")});
    EXPECT_TRUE(outgoingState().isEmpty());

    run(QStringLiteral("UPDATE PAGAMENTI SET PAGATO=-1 WHERE MOV_CASSA='U'"));
    ASSERT_TRUE(ImpostaStatoPag(7, MovCassa::Uscite, 100));
    EXPECT_EQ(value(QStringLiteral("SELECT STATO_PAG FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("S"));
    EXPECT_EQ(value(QStringLiteral("SELECT BLOCCATA FROM DOC_ENTRATA WHERE FATT_ID=7")), QLatin1String("Falso"));
    EXPECT_FALSE(outgoingLocked());
    EXPECT_EQ(instalments("E"), QStringList{QStringLiteral("Rata:-")});
}

TEST_F(PaymentStateTest, ThePlanMarksTheLatestDueWhenItReachesTheTotal)
{
    instalment("E", "2011-05-01", 50, "Rata", false);
    instalment("E", "2011-04-01", 60, "Acconto", false);
    instalment("E", "2011-06-01", 10, "Interesse", false);
    ASSERT_TRUE(ImpostaTipoPag(7, MovCassa::Entrate, 100));
    EXPECT_EQ(instalments("E"), (QStringList{"Saldo:L", "Acconto:L", "Interesse:-"}));
    EXPECT_TRUE(outgoingState().isEmpty());

    ASSERT_TRUE(ImpostaTipoPag(7, MovCassa::Entrate, 200));
    EXPECT_EQ(instalments("E"), (QStringList{"Rata:L", "Acconto:L", "Interesse:-"}));
}

TEST_F(PaymentStateTest, AMissingOutgoingDocumentIsReportedAndTheStateStillWritten)
{
    run(QStringLiteral("DELETE FROM FATTURE"));
    instalment("E", "2011-04-01", 10, "Rata", true);
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(ImpostaStatoPag(7, MovCassa::Entrate, 100));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("Impossibile trovare il valore dati")));
    EXPECT_TRUE(ui.shown().front().text.contains(QStringLiteral("ModPagamenti_BloccoDoc")));
}

TEST_F(PaymentStateTest, MovementsAndMonthsDecoded)
{
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("E")), QStringLiteral("Entrate"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("X")), QStringLiteral("Uscite"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("Entrate")), QStringLiteral("E"));
    EXPECT_EQ(DecodeMovCassa(QStringLiteral("Uscite")), QStringLiteral("U"));
    EXPECT_TRUE(ui.shown().isEmpty());
    ui.answerMessage(ui::vbOK);
    EXPECT_TRUE(DecodeMovCassa(QString()).isEmpty());
    EXPECT_EQ(ui.shown().back().text, QStringLiteral("Non c'è il movimento di cassa..."));

    EXPECT_EQ(DecodeMonthName(1), QStringLiteral("Gennaio"));
    EXPECT_EQ(DecodeMonthName(12), QStringLiteral("Dicembre"));
    EXPECT_TRUE(DecodeMonthName(0).isEmpty());
    EXPECT_TRUE(DecodeMonthName(13).isEmpty());
    EXPECT_EQ(movCassaOf(QStringLiteral("e")), MovCassa::Entrate);
    EXPECT_THROW(movCassaOf(QStringLiteral("X")), vb::Error);
}

} // namespace
