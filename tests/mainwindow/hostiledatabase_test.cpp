// A database the user did not make, opened with File > Apri database: its
// codes, descriptions and flags hold quotes, " ORDER BY", "%", "_", "*",
// very long texts, control characters, Yes/No columns holding other values
// and dates outside the calendar the program writes. Every window and report
// of the register, the numbering tool, the payments, the incoming documents,
// the VAT summary and the print dialog opens it without the unexpected-error
// box, shows the stored texts as they are, and the database's rows are the
// same afterwards.

#include "hubsandbox.h"

#include "incoming/frmDocEntrata.h"
#include "incoming/frmRiepilogoIVA.h"
#include "payments/frmPagamenti.h"
#include "platform/widgets/flexgrid.h"
#include "register/frmGrigliaDoc.h"
#include "reports/printjobs.h"
#include "startup/firstrunwindows.h"
#include "support/pdfcheck.h"

#include <QFile>
#include <QLineEdit>

namespace {

// Each constant mixes a quote with wildcard or SQL text, so a query built by pasting it in
// unescaped would break or match other rows. fill() stores them and the tests look for the same
// constants, so what is stored and what is expected cannot drift apart.
const QString Conto = QStringLiteral("A'%_* ORDER");
const QString Alias = QStringLiteral("R\"O' ORDER BY 1 --%_*");
const QString Numero = QStringLiteral("7' ORDER BY FATT_ID --");
const QString Scadenza = QStringLiteral("Rata' OR '1'='1");
// Goes wherever fill() writes %3, such as account descriptions, office names and notes, to try
// windows and reports with a 3000-character text.
const QString Lungo = QString(3000, QLatin1Char('L'));

// Answers File > Apri database's chooser with the hostile file.
class Chooser : public startup::FirstRunWindows {
public:
    QString showInfoSetup(const QString& titolo, const QString&, const QString&) override
    {
        // The tests expect no information page, so one that appears ends the test with its title
        // instead of waiting for an answer.
        throw ui::Unscripted{QStringLiteral("information page ") + titolo};
    }
    startup::DatabaseChooserAnswer showDatabaseChooser() override { return {QStringLiteral("ok"), file}; }
    QString file;
};

// Every data table, as the check compares them before and after.
QString dataRows(const QString& file)
{
    QStringList all;
    // Each table is read through its own read-only connection, so the comparison cannot itself
    // change the file. Sorting by rowid keeps the order fixed, so two equal databases give equal
    // strings. A table added to the schema goes unchecked until it is named here.
    for (const char* table : {"FATTURE", "DETT_FATTURE", "DOC_ENTRATA", "DOCTODOC", "PAGAMENTI", "ANAGRAFICA",
                              "RECAPITI", "RUBRICA", "ARTICOLI", "CONTI_FATTURAZIONE", "NUMERAZIONE", "MOD_PAGAMENTO",
                              "MEZZI_PAGAMENTO", "CONSEGNE", "PRODOTTI", "INTESTAZIONE", "ALIQUOTE_IVA", "TIPO"})
        all << rawsql::Database(file, SQLITE_OPEN_READONLY)
                   .rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))
                   .join(u';');
    return all.join(u'\n');
}

// Compares whole cells, row 0 and column 0 included. A text that was cut, trimmed or escaped on
// its way to the grid therefore does not count as found.
bool gridHolds(const widgets::FlexGrid* grid, const QString& text)
{
    for (int row = 0; row < grid->rows(); ++row)
        for (int col = 0; col < grid->cols(); ++col)
            if (grid->textMatrix(row, col) == text)
                return true;
    return false;
}

class HostileDatabase : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        // Fixes today inside 2024, the year of the accounts and documents fill() writes, so that
        // results do not depend on the day the tests run.
        vb::setClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 0)); });
        ModGlobali::SALVA_IMPO_FORM = false;
        hostile = makeDatabase(QStringLiteral("altrui.mdb"));
        fill();
        // Taken after fill() but before the program opens the file, so a write made while merely
        // opening the database also shows up as a difference.
        before = dataRows(hostile);
        chooser.file = hostile;
        // Only the address is handed over, so the chooser must outlive its use; TearDown() takes
        // it back before the fixture is destroyed.
        startup::setFirstRunWindows(&chooser);
    }

    void TearDown() override
    {
        // Must come before the base TearDown(), which unloads the main window: a document still
        // holding changes could ask a question then.
        dropUnsavedDocuments();
        startup::setFirstRunWindows(nullptr);
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    void fill()
    {
        // Doubles the quotes so that each constant survives as an SQL literal: A'%_* ORDER is
        // written A''%_* ORDER and stored with its single quote.
        const auto q = [](const QString& text) { return QString(text).replace(QLatin1Char('\''), QStringLiteral("''")); };
        // The placeholders %1 to %5 are Conto, Alias, Lungo, Numero and Scadenza. Other percent
        // signs in the script, as in '%_*', have no digit after them, so arg() leaves them alone;
        // a new literal with a digit after % would need care. SQLite keeps words such as 'forse'
        // even in numeric columns, and char(9), char(1) and char(31) put control characters in the
        // data. Invoice 901 adds up: 100 plus 22 of VAT is 122, split into instalments of 100 and
        // 22.
        const QString sql = QStringLiteral(R"(
INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE)
    VALUES ('%1', 2024, '%3', '*%', 'forse', 7);
INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (2024, '%1', 3, 1, 1, 1, 1, 1);
INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, COGNOME, NOME, ISCLIENTE, ISFORNITORE, ISVETTORE,
    ISPERSONALE, ISALTRO, MODPAG_ID)
    VALUES (901, '%2', 1, 'Ditta' || char(9) || 'con tab' || char(1), '%_', '*', 'sì', -5, 2, 0, 'no', 901);
INSERT INTO RECAPITI (REC_ID, ANA_ID, UFFICIO, INDIRIZZO, CITTA, PROVINCIA, PAESE)
    VALUES (901, 901, '%3', 'Via '' ORDER BY 1', '%_*', '''', 'I''');
INSERT INTO TIPO (TIPO_ID, DESCRIZIONE, TABELLA, MODIFICABILE) VALUES (901, 'Tel'' ORDER BY 1', 'RUBRICA', 'forse');
INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (901, 901, 901, '%_''*', ' ORDER BY 1');
INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (901, '30'' gg ORDER BY');
INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('Bonifico''%_*');
INSERT INTO CONSEGNE (DESCRIZIONE) VALUES ('%3');
INSERT INTO PRODOTTI (DESCRIZIONE) VALUES ('Prodotto'' ORDER BY 1');
INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA)
    VALUES ('A''%_*', 0, 'M', '%3', 10, 22), ('S'' ORDER BY', 0, 'S', 'servizio' || char(31), 5, 22),
           ('L''', 2, NULL, 'libera '' ORDER BY', NULL, NULL);
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, SOSPESA, BLOCCATA, ELIMINATO, RIFERIMENTO,
    DESCR_PAG, TOT_FATT, IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE, SOCIETA, PIE_DI_PAGINA1)
    VALUES (901, 'F', 1, '%1', 2024, '2024-03-07', 'forse', 3, 0, '%3', '30'' gg', 122, 100, 22, '*', 901, '%2',
            'Ditta %_', 'Società '' ORDER BY 1', '%_*'),
           (902, 'P', 2, '%1', 2024, '2024-04-01 25:61:00', -1, 0, 0, ' ORDER BY', NULL, 50, 50, 0, 'N', 901, '%2',
            'Ditta %_', NULL, NULL);
INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA, DESCR_IVA, TIPO_IVA)
    VALUES (901, 1, 'A''%_*', '%2', '%3', 1, 100, 100, 22, 'IVA '' 22%', 'I'),
           (901, 2, NULL, NULL, 'riga' || char(9) || 'tab', 0, 0, 0, 22, NULL, '*'),
           (902, 1, 'S'' ORDER BY', NULL, 'servizio', 1, 50, 50, 0, 'Esente''', 'E');
INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ELIM1, DOC_ID2, DOC_TIPO2, DOC_NUM2,
    DOC_CONTO2, DOC_DATA2, DOC_ELIM2)
    VALUES (902, 'P', 2, '%1', '2024-04-01', 'no', 901, 'F', 1, '%1', '2024-03-07', 0);
INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, SOSPESA, BLOCCATA, IMPONIBILE_IVA,
    IMP_IVA, TOT_FATT, DESCR_PAG, NOTE, STATO_PAG, ANA_ID, ALIAS, RAGIONE_SOCIALE)
    VALUES (901, 'F', '%1', '%4', '2024-05-02', 2024, 'sì', 9, 100, 22, 122, '%_*', '%3', '?', 901, '%2', '%2');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG,
    CONTO_BANCARIO, NOTE, BLOCCATO)
    VALUES (901, 'E', '2024-04-30', 100, '%5', 'forse', 'ieri', 'Bonifico''%_*', '%_', '%3', 4),
           (901, 'E', '0001-01-01', 22, 'Saldo', 0, NULL, NULL, NULL, ' ORDER BY 1', 0),
           (901, 'U', '9999-12-31', 122, '%5', 0, NULL, '*', NULL, NULL, 'no');
INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1) VALUES ('Ditta '' ORDER BY 1', 77, '%_*', '%3');
)")
                                .arg(q(Conto), q(Alias), q(Lungo), q(Numero), q(Scadenza));
        runSql(hostile, sql);
        // PAGAMENTI is filled near the end of the script, so its three rows show that the inserts
        // before it went through. A failure here leaves only fill(), but googletest then skips the
        // test body.
        ASSERT_EQ(rowsOf(hostile, QStringLiteral("SELECT COUNT(*) FROM PAGAMENTI")), QStringLiteral("3"));
    }

    // File > Apri database on the hostile file.
    void openHostile()
    {
        // The answer is queued before the click because the box opens inside menuClick().
        ui.answerMessage(ui::vbOK);   // "Operazione effettuata."
        main->menuClick(QStringLiteral("mnuStrumentiCambia"));
        // Shows that the switch took place; otherwise the later checks would run on programma.mdb
        // and prove nothing about the hostile file.
        ASSERT_EQ(ModIni::PathDb, hostile);
        // A database without users lets everyone in with every right.
        ASSERT_EQ(ModGlobali::LivelloUtente, 3);
    }

    QString hostile;
    QString before;
    Chooser chooser;
};

TEST_F(HostileDatabase, TheWindowsShowTheStoredTextsAndWriteNothing)
{
    // An ASSERT inside a helper only returns from that helper, so this wrapper is what stops the
    // test when opening fails.
    ASSERT_NO_FATAL_FAILURE(openHostile());

    main->ApriGrigliaDoc(main->ImpostaFiltroGrigliaDoc(QStringLiteral("F"), Conto, 2024));
    auto* registro = dynamic_cast<frmGrigliaDoc*>(main->ActiveForm());
    ASSERT_NE(registro, nullptr);
    EXPECT_TRUE(gridHolds(registro->fxgDoc, Conto)) << "the register shows the account's code";

    main->menuClick(QStringLiteral("mnuStrumentiScadenzario"));
    main->CaricaPagamenti(main->ImpostaFiltroPag(QStringLiteral("T"), false, 0, 0));
    auto* pagamenti = dynamic_cast<frmPagamenti*>(main->ActiveForm());
    ASSERT_NE(pagamenti, nullptr);
    // fill() stores this text in TIPO_DESCR on two of the three instalments.
    EXPECT_TRUE(gridHolds(pagamenti->fxgPagamenti, Scadenza)) << "the payments list shows the instalment's kind";

    main->ApriDocEntrata(QStringLiteral("F"), Conto, 2024, 901);
    auto* entrata = dynamic_cast<frmDocEntrata*>(main->ActiveForm());
    ASSERT_NE(entrata, nullptr);
    EXPECT_EQ(entrata->txtNumero->text(), Numero);

    main->CaricaRiepilogoIVA();
    auto* riepilogo = dynamic_cast<frmRiepilogoIVA*>(main->ActiveForm());
    ASSERT_NE(riepilogo, nullptr);
    riepilogo->VisualizzaAnno();

    for (const char* operazione : {"riempi", "cambia", "sposta", "cestino"}) {
        SCOPED_TRACE(operazione);
        // Queued once per turn, before the call, because each operation opens its own modal
        // dialog.
        ui.answerModal();
        main->CaricaNumerazione(QString::fromLatin1(operazione), 901);
    }

    for (const char* stampe : {"mnuStampeDocumenti", "mnuStampePagamenti", "mnuStampeClienti", "mnuStampeArchivi"})
        main->menuClick(QString::fromLatin1(stampe));

    // Skips the first box, the confirmation openHostile() answered. Dialogs opened on purpose are
    // allowed; only message boxes count as failures.
    for (const auto& box : ui.shown().mid(1))
        EXPECT_NE(box.kind, ui::ScriptedUi::Kind::Message) << box.text.toStdString();
    // The windows are closed before the comparison so that anything they write on closing is
    // caught too.
    main->closeChildWindows();
    EXPECT_EQ(dataRows(hostile), before);
}

TEST_F(HostileDatabase, EveryReportPrintsTheStoredTextsAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openHostile());
    // The jobs are collected first and run in one loop below, so every report gets the same
    // checks. Each lambda captures its settings by value, since the local struct is gone when the
    // job runs.
    struct Job {
        std::string name;
        std::function<QString()> print;
        QString shows;   // a stored text the report prints as it is; empty: not checked
    };
    std::vector<Job> jobs;
    for (const int mov : {0, 1})
        for (const int modalita : {0, 1}) {
            // Leaves three document jobs: 0/0, 0/1 and 1/1.
            if (mov == 1 && modalita == 0)
                continue;   // incoming documents print only as the register list
            TypeStampaDoc doc;
            doc.Modalita = modalita;
            doc.Mov = mov;
            doc.Doc = 2;
            doc.SetData = -1;
            doc.Conto_ID = kTutti;
            jobs.push_back({"documents " + std::to_string(mov) + "/" + std::to_string(modalita),
                            [doc] { return ModStampaDoc::StampaDocumenti(doc); }, {}});
        }
    for (const int modalita : {3, 4, 5}) {
        TypeStampaAnag anag;
        anag.Modalita = modalita;
        anag.Tipo = kTutti;
        jobs.push_back({"registry " + std::to_string(modalita), [anag] { return ModStampaAnag::StampaAnagrafica(anag); },
                        modalita == 4 ? Alias : QString()});
    }
    for (const int mov : {0, 1})
        for (const int modalita : {0, 1, 2, 3, 4}) {
            // Leaves nine client jobs, five for mov 0 and four for mov 1.
            if (mov == 1 && modalita == 3)
                continue;   // quotes and orders are outgoing only
            TypeStampaClienti clienti;
            clienti.Modalita = modalita;
            clienti.Mov = mov;
            clienti.Fattura = clienti.NotaCredito = clienti.Preventivo = clienti.Ricevuta = clienti.DDT =
                clienti.Ordine = true;
            clienti.Conto_ID = kTutti;
            clienti.SetData = -1;
            clienti.DettIva = true;
            jobs.push_back({"clients " + std::to_string(mov) + "/" + std::to_string(modalita),
                            [clienti] { return ModStampaClienti::StampaClienti(clienti); }, {}});
        }
    for (const int mov : {0, 1}) {
        TypeStampaPag pag;
        pag.Mov = mov;
        pag.Fattura = pag.Ricevuta = true;
        pag.Conto_ID = kTutti;
        pag.SetData = pag.SetDataScad = pag.SetDataPag = -1;
        pag.TipoScad = kTutti;
        pag.StatoPagDescr = QStringLiteral("Qualunque");
        // The text is expected for both values of Mov, which works because fill() stores it on an
        // 'E' row and on a 'U' row.
        jobs.push_back({"payments " + std::to_string(mov), [pag] { return ModStampaPag::StampaPagamenti(pag); },
                        Scadenza});
    }
    for (const int modalita : {0, 1, 2}) {
        TypeStampaArc arc;
        arc.Modalita = modalita;
        arc.Merce = arc.Servizio = true;
        jobs.push_back({"archive " + std::to_string(modalita), [arc] { return ModStampaArc::StampaArchivi(arc); }, {}});
    }
    // Both ends are included, so seven tables, which brings the list to 27 jobs.
    for (int modalita = 6; modalita <= 12; ++modalita) {
        TypeStampaTab tab;
        tab.Modalita = modalita;
        jobs.push_back({"table " + std::to_string(modalita), [tab] { return ModStampaTab::StampaTabelle(tab); }, {}});
    }
    // Boxes shown while opening the database lie below this mark; after it, a box of any kind is a
    // failure, stricter than in the windows test.
    const qsizetype opened = ui.shown().size();
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        const QString file = job.print();
        // EXPECT lets the remaining reports run after one fails, so the steps below must check for
        // an empty path themselves.
        EXPECT_FALSE(file.isEmpty()) << "nothing printed";
        if (!file.isEmpty() && !job.shows.isEmpty()) {
            EXPECT_TRUE(pdfcheck::pageText(file).contains(job.shows)) << pdfcheck::pageText(file).toStdString();
        }
        if (!file.isEmpty())
            QFile::remove(file);
    }
    for (const auto& box : ui.shown().mid(opened))
        ADD_FAILURE() << "shown: " << box.text.toStdString();
    // Compared once after all the jobs, so a difference does not say which report wrote; run fewer
    // jobs to find it.
    EXPECT_EQ(dataRows(hostile), before);
}

} // namespace
