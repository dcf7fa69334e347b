// The operations on the whole database file (a compaction, a table rebuilt,
// a restore, a backup copy made on leaving its page, a change of database)
// run only once every window holding its data was closed after its own
// question: a document window whose save refuses keeps its edits, and the
// operation stops with a message instead of running under it.

#include "hubsandbox.h"

#include "core/inifile.h"
#include "core/pagetabs.h"
#include "documents/FrmDocumento.h"
#include "maintenance/backup.h"
#include "maintenance/frmUtilityDb.h"
#include "platform/widgets/datepicker.h"
#include "support/documentlines.h"
#include "core/passwords.h"
#include "core/query.h"
#include "tables/frmModUte.h"
#include "tables/frmUtenti.h"
#include "startup/settingsload.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

const QString Success = QStringLiteral("Operazione eseguita con successo!");
const QString NoDate = QStringLiteral("Inserire la data del documento.");

enum class Operation { Compaction, VatRatesRebuilt, Restore, BackupOnLeavingThePage, ChangeOfDatabase };

class WholeDatabase : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        // As the start does: the settings row, read into the globals.
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        ModGlobali::SALVA_IMPO_FORM = false;
        folder = path(QStringLiteral("copie"));
        QDir().mkpath(folder);
        IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), folder,
                                            ModIni::NomeFileIni());
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // A new invoice showing a line not yet saved; without its date its save
    // refuses.
    FrmDocumento& invoiceNotSaved(bool withDate)
    {
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        auto* window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(window, nullptr);
        testlines::append(*window, QStringLiteral("Riga"), 150, 22);
        testlines::handBack(*window);
        window->DTPdata_fatt->setValue(withDate ? vb::Variant(vb::DateSerial(2011, 3, 12)) : vb::Variant::null());
        return *window;
    }

    // Runs the operation as the user does: windowAnswers scripts the answers
    // given while the windows are closed, then the operation's own questions
    // are answered when it is to run.
    void run(Operation operation, const std::function<void()>& windowAnswers, bool runs)
    {
        if (operation != Operation::BackupOnLeavingThePage)
            windowAnswers();
        if (operation == Operation::ChangeOfDatabase) {
            main->menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();
            return;
        }
        frmUtilityDb w;
        switch (operation) {
        case Operation::Compaction:
        case Operation::VatRatesRebuilt:
            w.VisFrAltro();
            w.optUtilityDb[operation == Operation::Compaction ? 3 : 4]->setChecked(true);
            if (runs && operation == Operation::VatRatesRebuilt)
                ui.answerMessage(ui::vbYes);   // the rates stored go
            if (runs)
                ui.answerMessage(ui::vbOK);
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
            break;
        case Operation::Restore:
            w.VisFrRecBck();
            w.optUtilityDb[1]->setChecked(true);
            if (runs) {
                ui.answerMessage(ui::vbYes);   // the database in use is replaced
                ui.answerMessage(ui::vbOK);    // the copy restored
                ui.answerMessage(ui::vbOK);
            }
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
            break;
        case Operation::BackupOnLeavingThePage:
            w.cckBckAuto->setChecked(true);
            w.txtDirBckAuto->setText(folder);
            w.cckCreaOra->setChecked(true);
            ui.answerMessage(ui::vbYes);   // "Salvare le modifiche?"
            windowAnswers();
            QTest::mouseClick(w.lblAltro, Qt::LeftButton);
            break;
        case Operation::ChangeOfDatabase:
            break;
        }
    }

    QStringList copies() const { return QDir(folder).entryList(QDir::Files); }

    QString folder;
};

TEST_F(WholeDatabase, AWindowThatKeepsItsEditsStopsTheOperationAndSavesAfterwards)
{
    const Operation operations[] = {Operation::Compaction, Operation::VatRatesRebuilt, Operation::Restore,
                                    Operation::BackupOnLeavingThePage, Operation::ChangeOfDatabase};
    for (Operation operation : operations) {
        SCOPED_TRACE(int(operation));
        if (operation == Operation::Restore) {
            // Made on the 1st, as its name says: today's copy is still to make.
            vb::setClock([] { return QDateTime(QDate(2011, 3, 1), QTime(10, 0)); });
            ASSERT_TRUE(ModApertura::CreaCopia(folder + QStringLiteral("/programma-20110301.mdb")));
            vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(10, 0)); });
        }
        const QStringList copiesBefore = copies();
        const QString database = ModIni::PathDb;
        FrmDocumento& invoice = invoiceNotSaved(false);
        const long ratesBefore = count(QStringLiteral("ALIQUOTE_IVA"));
        runSql(database, QStringLiteral("INSERT INTO ALIQUOTE_IVA (IVA, DESCRIZIONE) VALUES (99, 'PROVA')"));

        const qsizetype shownBefore = messages().size();
        run(
            operation,
            [&] {
                ui.answerMessage(ui::vbYes);   // save the invoice before it closes?
                ui.answerMessage(ui::vbOK);    // its save refuses: no date
                ui.answerMessage(ui::vbOK);    // the operation stops
            },
            false);

        const QStringList shown = messages().mid(shownBefore);
        ASSERT_GE(shown.size(), 3) << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(shown[shown.size() - 2], NoDate);
        EXPECT_TRUE(shown.last().contains(QStringLiteral("modifiche non salvate"))) << shown.last().toStdString();
        EXPECT_FALSE(shown.contains(Success));
        EXPECT_EQ(ModIni::PathDb, database);
        EXPECT_EQ(copies(), copiesBefore);
        EXPECT_EQ(count(QStringLiteral("ALIQUOTE_IVA")), ratesBefore + 1) << "the rates were not rebuilt";
        EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);

        // The window kept its input and saves it on the database it showed.
        ASSERT_EQ(main->ActiveForm(), &invoice);
        invoice.DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 12)));
        invoice.Salva();
        EXPECT_GE(invoice.IDdoc(), 1);
        EXPECT_EQ(count(QStringLiteral("FATTURE")), 1);
        EXPECT_EQ(count(QStringLiteral("DETT_FATTURE")), 1);
        invoice.Annulla();
        runSql(database, QStringLiteral("DELETE FROM DETT_FATTURE"));
        runSql(database, QStringLiteral("DELETE FROM FATTURE"));
        runSql(database, QStringLiteral("DELETE FROM PAGAMENTI"));
        ModApertura::InsertNuovoAnnoNumerazione(2011);
    }
}

// A window whose save goes through closes after its question, and the
// operation runs on the database the window stored into.
TEST_F(WholeDatabase, AWindowSavedAtItsQuestionLetsTheOperationRun)
{
    const Operation operations[] = {Operation::Compaction, Operation::VatRatesRebuilt, Operation::Restore,
                                    Operation::BackupOnLeavingThePage};
    for (Operation operation : operations) {
        SCOPED_TRACE(int(operation));
        if (operation == Operation::Restore) {
            // Made on the 1st, as its name says: today's copy is still to make.
            vb::setClock([] { return QDateTime(QDate(2011, 3, 1), QTime(10, 0)); });
            ASSERT_TRUE(ModApertura::CreaCopia(folder + QStringLiteral("/programma-20110301.mdb")));
            vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(10, 0)); });
        }
        const qsizetype copiesBefore = copies().size();
        // The restore puts back the copy made before the invoice was saved.
        const long invoicesAfter = count(QStringLiteral("FATTURE")) + (operation == Operation::Restore ? 0 : 1);
        invoiceNotSaved(true);

        const qsizetype shownBefore = messages().size();
        run(operation, [&] { ui.answerMessage(ui::vbYes); }, true);   // save the invoice before it closes?

        EXPECT_EQ(main->ActiveForm(), nullptr);
        EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
        const QStringList shown = messages().mid(shownBefore);
        if (operation == Operation::BackupOnLeavingThePage) {
            EXPECT_EQ(copies().size(), copiesBefore + 1);
        } else {
            EXPECT_TRUE(shown.contains(Success)) << shown.join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("FATTURE")), invoicesAfter);
    }
}

// "Crea ora" stopped by a window that keeps its edits, on leaving the page
// of the automatic copies: the settings of the page are stored, and the
// message says so and that no copy was made; the page then holds nothing
// unsaved, and is left without a question.
TEST_F(WholeDatabase, ACopyNowStoppedByAWindowKeepsTheSettingsItStored)
{
    IniFileModule::PutNewValueToINIFile(QStringLiteral("Database"), QStringLiteral("pathBck"), QString(),
                                        ModIni::NomeFileIni());
    FrmDocumento& invoice = invoiceNotSaved(false);
    frmUtilityDb w;
    ASSERT_TRUE(w.frBckAuto->isVisibleTo(&w));
    w.cckBckAuto->setChecked(true);
    w.txtDirBckAuto->setText(folder);
    w.cckCreaOra->setChecked(true);
    ui.answerMessage(ui::vbYes);   // "Salvare le modifiche?"
    ui.answerMessage(ui::vbYes);   // save the invoice before it closes?
    ui.answerMessage(ui::vbOK);    // its save refuses: no date
    ui.answerMessage(ui::vbOK);    // the copy stops
    const qsizetype shownBefore = messages().size();
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);

    const QStringList shown = messages().mid(shownBefore);
    ASSERT_EQ(shown.size(), 4) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Salvare le modifiche?"));
    EXPECT_EQ(shown[2], NoDate);
    EXPECT_EQ(shown[3], QStringLiteral("Le impostazioni del backup automatico sono state salvate, ma la copia di "
                                       "backup non è stata creata: la finestra \"")
                            + invoice.windowTitle()
                            + QStringLiteral("\" è aperta con modifiche non salvate.\r\nSalvare o chiudere la "
                                             "finestra e ripetere l'operazione."));
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(core::valueBound(QStringLiteral("SELECT CREA_BCK_AUTO FROM IMPOSTAZIONI"), {}).toBool());
    EXPECT_EQ(IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"), ModIni::NomeFileIni()),
              folder);
    EXPECT_FALSE(w.cckCreaOra->isChecked()) << "no copy is asked for any more";
    EXPECT_TRUE(w.frBckAuto->isVisibleTo(&w)) << "the page shows what became of its save";

    // Left again: nothing is asked, what the page shows is stored.
    QTest::mouseClick(w.lblAltro, Qt::LeftButton);
    EXPECT_EQ(messages().size(), shownBefore + 4);
    EXPECT_TRUE(w.frAltro->isVisibleTo(&w));
    EXPECT_EQ(main->ActiveForm(), &invoice) << "the invoice keeps its edits";
}

} // namespace

namespace {

// The user's own level lowered while a document shows edits not saved: the
// document is asked about first, with the rights it was written with. A
// document the user does not save stops the change, which the user editor
// keeps to save again.
TEST_F(WholeDatabase, LoweringOnesOwnLevelAsksTheOpenDocumentFirst)
{
    struct Case {
        const char* what;
        int answer;
        long level;
        long invoices;
    };
    const Case cases[] = {
        {"saved at its question", ui::vbYes, 1, 1},
        {"not saved: the change stops", ui::vbNo, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the database: each starts without users and invoices.
        for (const char* table : {"UTENTI", "DETT_FATTURE", "FATTURE"})
            runSql(ModIni::PathDb, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const char* login : {"admin", "io"})
            runSql(ModIni::PathDb, QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('%1', '%2', 3)")
                                       .arg(QLatin1String(login), ModLogin::HashPassword(QStringLiteral("segreta"))));
        ModGlobali::LoginUtente = QStringLiteral("io");
        ModGlobali::LivelloUtente = 3;
        FrmDocumento& invoice = invoiceNotSaved(true);
        main->CaricaUtenti();
        auto* list = dynamic_cast<frmUtenti*>(main->ActiveForm());
        ASSERT_NE(list, nullptr);
        for (int r = 1; r < list->fxg()->rows(); ++r)
            if (list->fxg()->textMatrix(r, 0) == QStringLiteral("io"))
                list->fxg()->setRow(r);
        list->Modifica();
        auto* editor = static_cast<frmModUte*>(list->editor());
        ASSERT_NE(editor, nullptr);
        editor->cmbLivello->setCurrentIndex(1);

        ui.answerMessage(c.answer);   // save the invoice?
        if (c.answer == ui::vbNo)
            ui.answerMessage(ui::vbOK);   // the change stops
        editor->Salva();

        EXPECT_EQ(ModGlobali::LivelloUtente, c.level);
        EXPECT_EQ(core::valueBound(QStringLiteral("SELECT LIVELLO FROM UTENTI WHERE LOGIN='io'"), {}).toLong(),
                  c.level);
        EXPECT_EQ(count(QStringLiteral("FATTURE")), c.invoices);
        EXPECT_EQ(count(QStringLiteral("DETT_FATTURE")), c.invoices);
        EXPECT_EQ(editor->modificato(), c.answer == ui::vbNo);
        editor->EsciSenzaSalvare();
        list->close();
        invoice.Annulla();
        QApplication::processEvents();
        ModGlobali::LivelloUtente = 3;
    }
}

} // namespace
