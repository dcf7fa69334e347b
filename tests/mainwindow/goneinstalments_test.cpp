// The payments list in the running main window after an incoming document
// went: the deletion takes its instalment off the list at once, and a split
// or a payment of an instalment, or of a document, that no longer exists is
// refused with a message, also when it went while the command's dialog was
// open, without writing anything.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "payments/frmCalendario.h"
#include "payments/frmPagamenti.h"
#include "payments/frmRateizza.h"
#include "payments/paymentrows.h"
#include "platform/vb/date.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/monthview.h"
#include "support/seeding.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// An incoming and an outgoing invoice of March 2011, each with one unpaid
// instalment of 100.
class GoneInstalments : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        const QString conto =
            core::valueBound(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011"), {}).toString();
        for (const char* table : {"DOC_ENTRATA", "FATTURE"})
            testwrites::executeBound(
                QStringLiteral("INSERT INTO %1 (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT) "
                               "VALUES ('F', '1', ?, 2011, '2011-03-05', 100)")
                    .arg(QLatin1String(table)),
                {vb::Variant(conto)});
        entrata = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).first().toLong();
        uscita = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).first().toLong();
        rataEntrata = instalment(entrata, QStringLiteral("U"));
        rataUscita = instalment(uscita, QStringLiteral("E"));
    }

    long instalment(long fattId, const QString& movimento)
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, "
                           "MEZ_PAG, PAGATO, BLOCCATO) VALUES (?, ?, '2011-04-05', 100, 'Rata', 'ND', 0, 0)"),
            {vb::Variant(fattId), vb::Variant(movimento)});
        return programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).first().toLong();
    }

    // The payments list of the year for the money coming in ("E", the
    // outgoing documents') or going out ("U"), the instalment rata selected.
    void openList(const QString& movimento, long rata)
    {
        main->CaricaPagamenti(main->ImpostaFiltroPag(movimento, false, 0, 0));
        lista = dynamic_cast<frmPagamenti*>(main->ActiveForm());
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(lista->selezionaRata(rata));
    }

    // The instalments the list shows, by PAG_ID.
    QStringList shown() const
    {
        QStringList ids;
        for (int row = 1; row < lista->fxgPagamenti->rows(); ++row)
            if (!lista->fxgPagamenti->textMatrix(row, payments::ColPagId).isEmpty())
                ids << lista->fxgPagamenti->textMatrix(row, payments::ColPagId);
        return ids;
    }

    QStringList instalments() const
    {
        return programRows(QStringLiteral("SELECT FATT_ID, MOV_CASSA, IMPORTO_SCAD, PAGATO FROM PAGAMENTI ORDER BY PAG_ID"));
    }

    long entrata = 0;
    long uscita = 0;
    long rataEntrata = 0;
    long rataUscita = 0;
    frmPagamenti* lista = nullptr;
};

TEST_F(GoneInstalments, DeletingTheIncomingDocumentTakesItsInstalmentOffTheList)
{
    openList(QStringLiteral("U"), rataEntrata);
    ASSERT_EQ(shown(), QStringList{QString::number(rataEntrata)});
    ui.answerMessage(ui::vbYes);   // delete for good?
    main->EliminaDocEntrata(entrata);
    EXPECT_EQ(count(QStringLiteral("DOC_ENTRATA")), 0);
    EXPECT_EQ(instalments(), QStringList{QStringLiteral("%1|E|100|Falso").arg(uscita)});
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(lista->fxgPagamenti->textMatrix(1, payments::ColStatus), QStringLiteral("[Nessuna scadenza presente!]"));
}

// What went behind a list that still shows it: the incoming invoice
// deleted with its instalment, as its deletion does, or the outgoing one
// moved to the trash, which keeps its instalment.
struct Gone {
    const char* name;
    bool incoming;
    const char* sql;   // %1 the document
    const char* message;
};

const Gone GoneCases[] = {
    {"IncomingDeleted", true,
     "DELETE FROM PAGAMENTI WHERE FATT_ID=%1 AND MOV_CASSA='U'; DELETE FROM DOC_ENTRATA WHERE FATT_ID=%1",
     "La scadenza selezionata non esiste più."},
    {"OutgoingTrashed", false, "UPDATE FATTURE SET ELIMINATO=-1 WHERE FATT_ID=%1",
     "Il documento selezionato non esiste più."},
};

// The command on the selected instalment, answering its dialog with fill.
struct Command {
    const char* name;
    const char* item;   // the Pagamenti menu's item
    std::function<void(QWidget&)> fill;
};

const Command Commands[] = {
    {"Split", "mnuPagamentiRateizza",
     [](QWidget& window) {
         auto& dialog = dynamic_cast<frmRateizza&>(window);
         dialog.optRate[1]->setChecked(true);
         dialog.txtRateNum->setText(QStringLiteral("2"));
         dialog.CalcolaRate();
         dialog.cmdOk->click();
     }},
    {"Pay", "mnuPagamentiPaga",
     [](QWidget& window) {
         emit dynamic_cast<frmCalendario&>(window).mvwCalendario->activated(QDate(2011, 4, 6));
     }},
};

class GoneBeforeEachCommand : public GoneInstalments, public testing::WithParamInterface<std::tuple<int, int>> {
protected:
    const Gone& gone() const { return GoneCases[std::get<0>(GetParam())]; }
    const Command& command() const { return Commands[std::get<1>(GetParam())]; }

    void openGoneList()
    {
        openList(gone().incoming ? QStringLiteral("U") : QStringLiteral("E"),
                 gone().incoming ? rataEntrata : rataUscita);
    }
    void run()
    {
        const long id = gone().incoming ? entrata : uscita;
        for (const QString& sql : QString::fromLatin1(gone().sql).arg(id).split(QStringLiteral("; ")))
            execute(sql);
        // What the operation itself left, which the command must not change.
        left = instalments();
    }

    QStringList left;
};

// Gone before the command: refused before its dialog opens.
TEST_P(GoneBeforeEachCommand, IsRefusedBeforeItsDialog)
{
    openGoneList();
    run();
    ui.answerMessage(ui::vbOK);
    main->menuClick(QLatin1String(command().item));
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(gone().message)});
    EXPECT_EQ(instalments(), left);
    EXPECT_EQ(ui.unusedAnswers(), 0);
}

// Gone while the command's dialog is open: refused by the write itself,
// which leaves every row as it found it.
TEST_P(GoneBeforeEachCommand, IsRefusedByItsWriteWhenItWentDuringTheDialog)
{
    openGoneList();
    ui.answerModal([&](QWidget& dialog) {
        run();
        command().fill(dialog);
    });
    ui.answerMessage(ui::vbOK);
    main->menuClick(QLatin1String(command().item));
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(gone().message)});
    EXPECT_EQ(instalments(), left);
    EXPECT_EQ(ui.unusedAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Instalments, GoneBeforeEachCommand,
                         testing::Combine(testing::Range(0, int(std::size(GoneCases))),
                                          testing::Range(0, int(std::size(Commands)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(GoneCases[std::get<0>(info.param)].name) + "_"
                                    + Commands[std::get<1>(info.param)].name;
                         });

} // namespace
