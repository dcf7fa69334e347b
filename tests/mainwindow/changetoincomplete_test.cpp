// Strumenti > Cambia database on a database of the program that lacks a
// table or a column the program uses: the choice refuses it naming what it
// lacks, and the database in use stays open, named in the caption.

#include "core/globals.h"
#include "core/inifile.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/windowregistry.h"
#include "platform/os/folders.h"
#include "startup/firstrunpages.h"
#include "support/databasesandbox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each case builds a second database, takes one table or column out of it with SQL, and tries to
// switch to it through the menu of the main window. The answers to the boxes are queued before the
// menu item is triggered, because the whole exchange runs inside that one call. One window and one
// database in use serve all the cases, so each refusal has to leave both fit for the next. The
// checks then compare the messages, the connection, the caption, the user level and the bytes of
// the refused file.
const QString Refused = QStringLiteral("Il database inserito non è aggiornato o non è valido. Database non modificato.")
    + QStringLiteral("\r\n");

QByteArray digestOf(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

class ChangeToIncompleteTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        startup::setFirstRunWindows(&pages_);
        current = openNewDatabase(QStringLiteral("ditta.mdb"));
        ModGlobali::LivelloUtente = 3;
    }

    void TearDown() override
    {
        MDIForm1::Unload();
        // No event loop runs between tests, so objects left to deleteLater are destroyed here,
        // while the first-run pages and the sandbox still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup::setFirstRunWindows(nullptr);
        DatabaseSandbox::TearDown();
    }

    void choose(const QString& file)
    {
        // The path is captured by value: the lambda runs when the chooser is shown, after choose
        // has returned.
        ui.answerModal([file](QWidget& chooser) {
            chooser.findChild<QLineEdit*>(QStringLiteral("txtDirDB"))->setText(file);
            chooser.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        });
    }
    void cancelChoice()
    {
        ui.answerModal([](QWidget& chooser) { chooser.findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click(); });
    }

    static QString captionFor(const QString& path)
    {
        return os::exeName() + QStringLiteral(": programma per la gestione dei documenti - Database attivo: ") + path;
    }

    QString current;
    FirstRunPages pages_;
};

TEST_F(ChangeToIncompleteTest, ADatabaseLackingATableOrColumnIsRefusedAndTheOneInUseStays)
{
    const struct {
        const char* what;
        const char* statement;
        const char* named;
    } cases[] = {
        {"no instalments", "DROP TABLE PAGAMENTI", "Nel database mancano: tabella PAGAMENTI."},
        {"no reference", "ALTER TABLE FATTURE DROP COLUMN RIFERIMENTO",
         "Nel database mancano: colonna FATTURE.RIFERIMENTO."},
        {"no users' levels", "ALTER TABLE UTENTI DROP COLUMN LIVELLO", "Nel database mancano: colonna UTENTI.LIVELLO."},
    };
    MDIForm1& window = MDIForm1::Load();
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case, altra1.mdb to altra3.mdb, so that a database lacks only what
        // its own statement drops.
        const QString other = makeDatabase(QStringLiteral("altra%1.mdb").arg(++made));
        runSql(other, QString::fromUtf8(c.statement));
        // Taken after the statement, so a difference later can only come from the attempted
        // change.
        const QByteArray before = digestOf(other);
        // The message list grows across the cases; the count lets mid() keep only this case's two.
        const qsizetype shownBefore = messages().size();
        choose(other);
        ui.answerMessage(ui::vbOK);
        // The refusal brings the chooser up again, and cancelling it leads to the second message.
        cancelChoice();
        ui.answerMessage(ui::vbOK);

        window.menus().item(QStringLiteral("mnuStrumentiCambia"))->trigger();

        EXPECT_EQ(messages().mid(shownBefore), (QStringList{Refused + QString::fromUtf8(c.named),
                                                            QStringLiteral("Database non modificato.")}));
        EXPECT_EQ(ModIni::PathDb, current);
        EXPECT_EQ(ModGlobali::Connessione.state(), ado::adStateOpen);
        // The path setting and the open connection are separate state, so each is checked.
        EXPECT_EQ(ado::dataSourceOf(ModGlobali::Connessione.connectionString()), current);
        EXPECT_EQ(window.windowTitle(), captionFor(current));
        EXPECT_EQ(ModGlobali::LivelloUtente, 3);
        EXPECT_EQ(digestOf(other), before);
    }
}

} // namespace
