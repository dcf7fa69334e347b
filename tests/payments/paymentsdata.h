/*
 * Prepares a database and a main window for payments tests and reads back what the program did to
 * them. A test first writes documents, then the instalments that refer to them by document id and
 * movement, then runs program code, and finally reads the rows or document states as text. The
 * connection, the clock and the main window pointer are shared global state, so they are set
 * before a test and the latter two are replaced after it. The main window opens nothing: it notes
 * most requests as text, in the order they came.
 */
#pragma once

// The ground of the payments tests: a program database with outgoing and
// incoming documents (some sharing ids), instalments of every kind and
// state, refunds and locked ones, "today" fixed at 15/03/2024, and a main
// window stand-in that answers the date picker.

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "platform/ado/command.h"
#include "platform/vb/date.h"
#include "support/seeding.h"

#include <QDateTime>
#include <optional>

namespace paytest {

class MainWindow : public MainWindowStandIn {
public:
    using MainWindowStandIn::MainWindowStandIn;
    // The note holds the date the picker was opened on, for example "ApriCalendario 10/01/2024",
    // so a test can check which day was proposed. With no day set, the answer is a
    // default-constructed date, which stands for a closed picker.
    vb::Date ApriCalendario(vb::Date start) override
    {
        calls << QStringLiteral("ApriCalendario %1").arg(vb::dateText(start));
        return giorno.value_or(vb::Date());
    }
    void EliminaFiltroPag(bool attiva) override { calls << QStringLiteral("EliminaFiltroPag %1").arg(attiva); }
    QWidget* CaricaAnag(QWidget*, const QString&) override
    {
        calls << QStringLiteral("CaricaAnag");
        return nullptr;
    }
    void CaricaMezPag(QWidget*) override { calls << QStringLiteral("CaricaMezPag"); }
    void CaricaPagamenti(const QString& sql) override { calls << QStringLiteral("CaricaPagamenti ") + sql; }
    QAction* menuItem(const QString&) override { return nullptr; }

    std::optional<vb::Date> giorno;   // the day the picker answers, none: closed
};

class PaymentsTest : public ChildWindowSandbox {
protected:
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        ModGlobali::SALVA_IMPO_FORM = false;
        // A fixed clock keeps "overdue" and "due today" the same on whatever day the tests run.
        vb::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
        // The base set-up has to come first because area is used here. The fixture keeps
        // ownership, and core is given a plain pointer.
        main = std::make_unique<MainWindow>(area->window());
        core::setMainWindow(main.get());
    }
    void TearDown() override
    {
        // Child windows go first, while the main window they may call still exists. The global
        // pointer is cleared before the object is destroyed, so it does not point to a dead window
        // at any moment.
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        core::setMainWindow(nullptr);
        main.reset();
        vb::setClock({});
        ChildWindowSandbox::TearDown();
    }

    // An outgoing (FATTURE) or incoming (DOC_ENTRATA) document; its id.
    static long documento(bool uscita, long id, const QString& tipo, long numero, const QString& data, double totale,
                          const QString& stato = QStringLiteral("N"), const QString& alias = QStringLiteral("ROSSI"),
                          bool cestino = false)
    {
        const QString table = uscita ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA");
        // Only FATTURE is given the ELIMINATO column, so %1 and %2 add a column and its
        // placeholder together or not at all. For an incoming document the cestino argument has no
        // effect.
        ado::Command insert(ModGlobali::Connessione,
                            QStringLiteral("INSERT INTO ") + table
                                + QStringLiteral(" (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                                                 "STATO_PAG, ALIAS, RAGIONE_SOCIALE%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?, ?%2)")
                                      .arg(uscita ? QStringLiteral(", ELIMINATO") : QString(),
                                           uscita ? QStringLiteral(", ?") : QString()));
        // The values follow the order of the columns. The year is cut from the first four
        // characters of the date, "2023-11-10" giving 2023, so dates must be written with the year
        // first.
        std::vector<vb::Variant> values{vb::Variant(id),     vb::Variant(tipo),
                                        vb::Variant(numero), vb::Variant(QStringLiteral("001")),
                                        vb::Variant(data.left(4).toLong()), vb::Variant(data),
                                        vb::Variant(totale), vb::Variant(stato),
                                        vb::Variant(alias),  vb::Variant(alias + QStringLiteral(" srl"))};
        if (uscita)
            values.push_back(vb::Variant(cestino));
        insert.setParameters(values);
        testwrites::seed([&] { insert.execute(); });
        return id;
    }

    // An instalment; its PAG_ID.
    static long rata(long fattId, const QString& mov, const QString& scad, double importo, const QString& tipo,
                     bool pagata = false, bool bloccata = false, long ncId = 0,
                     const QString& mezzo = QStringLiteral("Bonifico"))
    {
        ado::Command insert(ModGlobali::Connessione,
                            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, "
                                           "TIPO_DESCR, PAGATO, DATA_PAG, BLOCCATO, NC_ID, MEZ_PAG, CONTO_BANCARIO, "
                                           "NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'IT00', 'nota')"));
        // A paid instalment gets its due date as payment date, an unpaid one gets null. An ncId of
        // 0 means no credit note and is stored as null.
        insert.setParameters({vb::Variant(fattId), vb::Variant(mov), vb::Variant(scad), vb::Variant(importo),
                              vb::Variant(tipo), vb::Variant(pagata),
                              pagata ? vb::Variant(scad) : vb::Variant::null(), vb::Variant(bloccata),
                              ncId ? vb::Variant(ncId) : vb::Variant::null(), vb::Variant(mezzo)});
        testwrites::seed([&] { insert.execute(); });
        // The highest PAG_ID is the new row's as long as ids grow and nothing else inserts in
        // between.
        return programRows(QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI")).value(0).toLong();
    }

    // The instalments of a document: due date, amount, kind, paid, locked.
    static QStringList rate(long fattId, const QString& mov)
    {
        // The movement is part of the condition because outgoing and incoming documents may share
        // an id. A row reads like "10/01/2024|100|Rata|Vero|Vero", and PAG_ID settles the order of
        // equal due dates.
        return programRows(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, BLOCCATO FROM PAGAMENTI "
                                          "WHERE FATT_ID=%1 AND MOV_CASSA='%2' ORDER BY DATA_SCAD, PAG_ID")
                               .arg(fattId)
                               .arg(mov));
    }

    static QString statoPag(long fattId, bool uscita = true)
    {
        return programRows(QStringLiteral("SELECT STATO_PAG FROM %1 WHERE FATT_ID=%2")
                               .arg(uscita ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA"))
                               .arg(fattId))
            .value(0);
    }

    // A failure of every write on PAGAMENTI, as a full disk would give.
    void guastaPagamenti()
    {
        // Call this after seeding, since rata would fail too. ABORT undoes the failing statement
        // but not earlier ones of the same transaction, and other tables can still be written, so
        // a command that does not roll back leaves a trace.
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            runSql(database, QStringLiteral("CREATE TRIGGER GUASTO_%1 BEFORE %1 ON PAGAMENTI BEGIN SELECT RAISE(ABORT, "
                                            "'disco pieno'); END")
                                 .arg(QLatin1String(event)));
    }

    std::unique_ptr<MainWindow> main;
};

} // namespace paytest
