// A failure that no guard of the program caught, leaving an event handler:
// the program tells it (a line in the error log and the standard error box)
// and goes on, whether the event was sent at once or came
// through the event loop. A failure told by a handler that runs while an
// operation waits (a box's own event loop) ends that operation, which then
// writes nothing, and the program goes on as well.

#include "core/errorreport.h"
#include "core/failclosed.h"
#include "core/transactionscope.h"
#include "support/databasesandbox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <functional>
#include <new>

namespace {

const QEvent::Type Fault = QEvent::Type(QEvent::User + 50);

// A window whose handler of one event runs what the test gives it, and
// counts the events it handled whole.
class FaultyWindow : public QWidget {
public:
    FaultyWindow() { setObjectName(QStringLiteral("frmProva")); }
    std::function<void()> handler;
    int handled = 0;

    std::function<void()> closing = [] {};

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != Fault)
            return;
        handler();
        ++handled;
    }
    // Whatever its closing question runs, the close is accepted after it.
    void closeEvent(QCloseEvent* event) override
    {
        closing();
        event->accept();
    }
};

enum class Delivery { Sent, Posted };

void deliver(QWidget& window, Delivery delivery)
{
    if (delivery == Delivery::Sent) {
        QEvent event(Fault);
        QCoreApplication::sendEvent(&window, &event);
    } else {
        QCoreApplication::postEvent(&window, new QEvent(Fault));
        QCoreApplication::processEvents();
    }
}

class EscapedFailures : public DatabaseSandbox {
protected:
    static QString logText()
    {
        QFile file(core::errorLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

struct EscapedCase {
    const char* name;
    std::function<void()> fault;
    long number;
    const char* description;
};

TEST_F(EscapedFailures, AFailureLeavingAHandlerIsToldAndTheProgramGoesOn)
{
    const EscapedCase cases[] = {
        {"a run-time error", [] { throw vb::Error(13, QStringLiteral("Tipo non corrispondente")); }, 13,
         "Tipo non corrispondente"},
        {"the database busy", [] { throw vb::Error(-2147467259, QStringLiteral("Impossibile aggiornare; attualmente bloccato.")); },
         -2147467259, "Impossibile aggiornare; attualmente bloccato."},
        {"out of memory", [] { throw std::bad_alloc(); }, 7, "Memoria esaurita"},
        {"a fault of no known kind", [] { throw 42; }, 51, "Errore interno"},
    };
    for (const Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
        for (const EscapedCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (delivery == Delivery::Sent ? ", sent" : ", posted"));
            QFile::remove(core::errorLogPath());
            const qsizetype before = messages().size();
            ui.answerMessage(ui::vbOK);
            FaultyWindow window;
            window.handler = c.fault;
            deliver(window, delivery);

            ASSERT_EQ(messages().size(), before + 1);
            EXPECT_EQ(messages().last(), core::standardErrorText(c.number, QString::fromUtf8(c.description),
                                                                 QStringLiteral("Lorvo_Evento"), core::TailForm::A));
            const QString log = logText();
            EXPECT_TRUE(log.contains(QStringLiteral("---------Errore: %1\r\n").arg(c.number))) << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("---------Routine: Lorvo_Evento\r\n"))) << log.toStdString();

            // The window goes on handling its events.
            window.handler = [] {};
            deliver(window, delivery);
            EXPECT_EQ(window.handled, 1);
        }
    }
}

// A window whose closing fails half-way (its question, say) stays open with
// what it shows; closed again without the failure, it closes.
TEST_F(EscapedFailures, AWindowWhoseClosingFailsStaysOpen)
{
    FaultyWindow window;
    window.show();
    window.closing = [] { throw vb::Error(94, QStringLiteral("Utilizzo non valido di Null")); };
    ui.answerMessage(ui::vbOK);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Routine: Lorvo_Evento"))) << messages().first().toStdString();

    window.closing = [] {};
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// A look-up that told its failure where it happened lets it go on to its
// caller; leaving the handler it is not told a second time.
TEST_F(EscapedFailures, AFailureToldWhereItHappenedIsNotToldAgain)
{
    FaultyWindow window;
    window.handler = [] {
        core::failClosed(QStringLiteral("ModProva_Cerca"),
                         [] { throw vb::Error(13, QStringLiteral("Tipo non corrispondente")); });
    };
    for (const Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
        ui.answerMessage(ui::vbOK);
        deliver(window, delivery);
    }
    ASSERT_EQ(messages().size(), 2);
    for (const QString& text : messages())
        EXPECT_TRUE(text.contains(QStringLiteral("Routine: ModProva_Cerca"))) << text.toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("Lorvo_Evento")));
}

TEST_F(EscapedFailures, AFailureToldWhileAnOperationWaitsEndsItAndTheProgramGoesOn)
{
    readResourcesFromBuild();
    openNewDatabase();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM MEZZI_PAGAMENTO");
    const QStringList before = programRows(count);

    for (const Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
        SCOPED_TRACE(delivery == Delivery::Sent ? "sent" : "posted");
        QFile::remove(core::errorLogPath());
        const qsizetype shown = messages().size();
        ui.answerMessage(ui::vbOK);
        FaultyWindow window;
        // A handler of another window, run while the operation waits (on a
        // box, say), fails and tells its failure under its own guard.
        window.handler = [] {
            core::guarded(QStringLiteral("frmProva_Aggiorna"),
                          [] { throw vb::Error(-2147467259, QStringLiteral("Impossibile aggiornare; attualmente bloccato.")); });
        };
        bool ended = false;
        try {
            core::TransactionScope operation(ModGlobali::Connessione);
            execute(QStringLiteral("INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('Assegno circolare')"));
            // Nothing leaves the event's delivery into the operation's code:
            // the toolkit's loop is no path for a failure.
            EXPECT_NO_THROW(deliver(window, delivery));
            operation.commit();
        } catch (const core::ReportedFailure&) {
            ended = true;
        }
        EXPECT_TRUE(ended) << "the operation went on to its commit after a failure was told inside it";
        EXPECT_EQ(core::openTransactionScopes(), 0);
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_TRUE(logText().contains(QStringLiteral("---------Routine: frmProva_Aggiorna\r\n")));
        EXPECT_EQ(programRows(count), before);

        // The program goes on: the next operation writes.
        window.handler = [] {};
        deliver(window, delivery);
        core::TransactionScope next(ModGlobali::Connessione);
        execute(QStringLiteral("INSERT INTO MEZZI_PAGAMENTO (DESCRIZIONE) VALUES ('Contanti in valuta')"));
        next.commit();
        EXPECT_EQ(programRows(count), QStringList{QString::number(before.first().toInt() + 1)});
        execute(QStringLiteral("DELETE FROM MEZZI_PAGAMENTO WHERE DESCRIZIONE='Contanti in valuta'"));
    }
}

} // namespace
