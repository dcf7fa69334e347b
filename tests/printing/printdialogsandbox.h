/*
 * Gives each test a frmStampe built over its own database and a main window that records calls in
 * one list of strings. SetUp must keep its order: the database, the main window and the accounts
 * are there before the dialog is built, and the documents page is shown last. A test sets answer
 * to the document number the modal list is to return, and finds the query it was given in
 * lastQuery. TearDown destroys the dialog while the main window is still registered.
 */
#pragma once

// The print dialog over a new database, with the main window it calls
// standing in as a recorder: the dialog's tests share it.

#include "core/mainwindowapi.h"
#include "printing/documentspage.h"
#include "printing/frmStampe.h"
#include "support/databasesandbox.h"

#include <QStringList>
#include <memory>

// The main window as the dialog sees it: what it was asked, and the document
// its modal list answers.
class FakeMainWindow : public core::MainWindowApi {
public:
    void ImpostaMenu(QWidget*) override {}
    void CaricaGuida(long contextId) override { calls << QStringLiteral("CaricaGuida(%1)").arg(contextId); }
    QWidget* CaricaAnag(QWidget*, const QString& categoria) override
    {
        calls << QStringLiteral("CaricaAnag(%1)").arg(categoria);
        return nullptr;
    }
    void CaricaModalPag(QWidget*) override { calls << QStringLiteral("CaricaModalPag"); }
    void CaricaMezPag(QWidget*) override { calls << QStringLiteral("CaricaMezPag"); }
    long CaricaListaDocModal(const core::BoundQuery& query, const QString& titolo) override
    {
        calls << titolo;
        lastQuery = query;
        return answer;
    }

    QStringList calls;
    core::BoundQuery lastQuery;
    long answer = 0;
};

class PrintDialogTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
        database = openNewDatabase();
        core::setMainWindow(&main);
        // One account of the current year and one of 2001, so tests can tell this year's accounts
        // from older ones.
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', %1), ('OLD', 2001)")
                             .arg(vb::Year(vb::Now())));
        dialog = std::make_unique<frmStampe>();
        page = dynamic_cast<DocumentsPage*>(dialog->page(QStringLiteral("doc")));
        ASSERT_NE(page, nullptr);
        dialog->setTipoStampa(QStringLiteral("doc"));
    }

    void TearDown() override
    {
        dialog.reset();
        core::setMainWindow(nullptr);
        DatabaseSandbox::TearDown();
    }

    long addParty(const QString& alias, const QString& name)
    {
        // Quotes in the alias are doubled for the SQL text; the highest ANA_ID afterwards is the
        // new party's.
        runSql(database, QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, ISCLIENTE) VALUES ('%1', '%2', -1)")
                             .arg(QString(alias).replace(QLatin1Char('\''), QStringLiteral("''")), name));
        return rowsOf(database, QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).toLong();
    }

    QString database;
    FakeMainWindow main;
    std::unique_ptr<frmStampe> dialog;
    DocumentsPage* page = nullptr;
};
