// Every writing operation of the program made to fail at each of its steps:
// a trigger raises an error at the first and at the last row the operation
// writes of each kind (insert, update, delete) in each table, one at a
// time. Afterwards the database file is byte for byte what it was (the
// program's connection closed, its journal folded back), the attachments
// folder holds the same files with the same bytes, no transaction is left
// open, and the failure reached the caller or was told in a box: no half
// year, no half generation, no orphaned or foreign file. The operations that
// only a window runs are driven through their windows, hosted by the main
// window, with the boxes answered; such a window must not say that it wrote
// what it did not. The same table runs again with another program on the
// file, reading or holding its lock.

#include "writingoperations.h"

#include "core/FinestraElenco.h"
#include "core/numberboxes.h"
#include "core/transactionscope.h"
#include "core/workingmode.h"
#include "documents/FrmDocumento.h"
#include "incoming/frmFileAllegati.h"
#include "maintenance/backupsettings.h"
#include "maintenance/defaultrows.h"
#include "maintenance/frmImpostazioni.h"
#include "mainwindow/MDIForm1.h"
#include "numbering/frmNumAnni.h"
#include "payments/frmModPagamenti.h"
#include "payments/frmPagamenti.h"
#include "payments/frmRateizza.h"
#include "places/frmComuni.h"
#include "places/frmModComuni.h"
#include "platform/ado/busytimeout.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "registry/entrysave.h"
#include "registry/frmProdotti.h"
#include "registry/frmRubrAnag.h"
#include "startup/settingsload.h"
#include "support/documentlines.h"
#include "support/seeding.h"
#include "tables/frmAliquoteIVA.h"
#include "tables/frmArticoli.h"
#include "tables/frmMezPag.h"
#include "tables/frmModAliq.h"
#include "tables/frmModArt.h"
#include "tables/frmModUte.h"
#include "tables/frmModalPag.h"
#include "tables/frmUtenti.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Answers every box with its first button and keeps what they said, input
// boxes with the texts given in turn and modal windows with the action
// given; any other input box, window or chooser is a fault of the test.
class AnsweringUi : public ui::Ui {
public:
    // The object puts itself in place of the current Ui for as long as it lives, and the
    // destructor puts the former one back. Two of them must therefore end in the reverse order of
    // their making, which local variables do by themselves.
    AnsweringUi() : previous_(&ui::current()) { ui::setCurrent(this); }
    ~AnsweringUi() override { ui::setCurrent(previous_); }
    // Not copied: the destructor of a copy would put the former Ui back while the first object is
    // still meant to answer.
    AnsweringUi(const AnsweringUi&) = delete;
    AnsweringUi& operator=(const AnsweringUi&) = delete;

    int message(const ui::Message& box) override
    {
        // Every text is kept in the order shown, questions and errors alike. The tests compare the
        // whole list with the boxes of a run without a fault, so one box more, less or different
        // is noticed.
        told << box.text;
        return ui::answersOf(box.style).first();
    }
    QString input(const ui::Input& box) override
    {
        // The texts are used up from the front, one for each input box. When none is left the
        // exception names the prompt, and run() passes it on, so a missing answer ends the test
        // rather than counting as a failure of the operation.
        if (inputs.isEmpty())
            throw ui::Unscripted{box.prompt};
        return inputs.takeFirst();
    }
    int showModal(QWidget& window) override
    {
        // No event loop runs here. The action given does all that a user would do in the window,
        // such as filling in a field or clicking Ok, and the call then returns 0 at once.
        if (!modal)
            throw ui::Unscripted{QStringLiteral("a window")};
        modal(window);
        return 0;
    }
    QString chooseFile(const ui::FileChoice& choice) override
    {
        // An empty path means that the operation is not expected to open the chooser, so opening
        // it is reported as a fault of the script.
        if (file.isEmpty())
            throw ui::Unscripted{choice.title};
        return file;
    }
    QString chooseFolder(const QString& title, const QString&) override
    {
        if (folder.isEmpty())
            throw ui::Unscripted{title};
        return folder;
    }
    bool openWithDesktop(const QUrl&) override { return false; }

    QStringList told;
    QStringList inputs;
    std::function<void(QWidget&)> modal;
    QString file;     // what the file chooser answers
    QString folder;   // what the folder chooser answers

private:
    ui::Ui* previous_;
};

// One writing operation of the table. A service runs and raises on a
// failure; a window's command says through the window whether it wrote
// (done), and shows its boxes (asks: every box the operation shows when it
// runs whole, in order); the choosers answer file and folder. The rows
// before runs on the file make the state the operation starts from.
// Each member after run has its value when left out of a brace list.
struct Operation {
    std::string name;
    // Called once the program's connection is open and before run, to set globals that the
    // restored file does not bring back.
    std::function<void()> prepare;
    std::function<bool(AnsweringUi&)> run;
    // False where the value returned by run says nothing, as for the services, which simply return
    // true when they come to their end. With true here, a run that was made to fail must not
    // return true.
    bool saysDone = false;
    QStringList asks{};
    QStringList inputs{};
    std::function<void(QWidget&)> modal{};
    QString file{};
    QString folder{};
    // SQL run on the restored file before the triggers are made, so that its own rows are neither
    // counted as steps nor stopped by the fault.
    QString before{};
};

// What a run of an operation came to.
struct Outcome {
    // When raised is true, done keeps its false, because run() never got a result from the
    // operation. Only a vb::Error fills raisedText; another exception leaves it empty, and the
    // test with the other program then reports it as the wrong error.
    bool raised = false;
    bool done = false;
    QString raisedText;   // the description of a run-time error raised
};

// The rows an operation writes of one kind in one table.
struct Step {
    // One entry stands for two faults at most: the first row and the last. An operation that
    // inserts three lines gives rows = 3 and is failed at row 1 and at row 3.
    QString table;
    QString action;   // INSERT, UPDATE or DELETE
    int rows = 0;
};

const char* const Actions[] = {"INSERT", "UPDATE", "DELETE"};

class FailedWrites : public WritingOperations {
protected:
    void SetUp() override
    {
        // The base goes first, since the rows below are added to the pristine file. They go there
        // and not into database because each run starts from a restored copy, and rows written
        // into database would be lost.
        WritingOperations::SetUp();
        // A receipt without instalments, split from a temporary one; a
        // contact of a party in the address book.
        runSql(pristine, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                                        "TOT_FATT, STATO_PAG, SOCIETA, ANA_ID, ALIAS) VALUES ('R', 1, '001', 2024, "
                                        "'2024-03-01', 0, 50, 'N', 'Ditta', 1, 'ROSSI')"));
        // The receipt just inserted has the highest key, so MAX gives its id. The split of a
        // document without instalments works on it.
        senzaRate = rowsOf(pristine, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
        // Receipt number 1 of this account and year is now taken, so the numbering is moved on to
        // 2 to agree with it.
        runSql(pristine, QStringLiteral("UPDATE NUMERAZIONE SET R=2 WHERE CONTO_ID='001' AND ANNO=2024"));
        runSql(pristine, QStringLiteral("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS) VALUES (1, 'ROSSI')"));
        runSql(pristine, QStringLiteral("INSERT INTO RUBRICA (ANA_ID, TIPO_ID, NUMERO, DESCRIZIONE) "
                                        "VALUES (1, 5, '06 5555', 'Segreteria')"));
        source = path(QStringLiteral("preventivo.pdf"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 preventivo");
    }

    static QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

    // Runs the operation on the pristine database, in which arm made its
    // triggers first, with answers answering its boxes; beforeOpening runs
    // just before the program opens the file. Its windows are closed
    // afterwards, without a question, as the run ends.
    Outcome run(const Operation& operation, const QString& arm, AnsweringUi& answers,
                const std::function<void()>& beforeOpening = {})
    {
        // Each run starts from the same file, whatever the run before it wrote or left behind, so
        // the operations and the faults do not depend on their order.
        restorePristine();
        if (!operation.before.isEmpty())
            runSql(database, operation.before);
        if (!arm.isEmpty())
            runSql(database, arm);
        // The reference for the comparison of bytes. It is read after the preparing rows and the
        // triggers are in, as these belong to the state the operation finds, and before the
        // program or another one opens the file.
        armed = bytesOf(database);
        // Placed after the restore and the reading of the bytes, so that a lock taken here hinders
        // neither, and before the program opens its connection, so that the program meets the lock
        // from the start.
        if (beforeOpening)
            beforeOpening();
        // A fixed clock keeps the date and year the program sees the same in every run: the
        // present year is 2024, for which the pristine numbering has its row.
        setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        // Set again each time because these live in memory and outlast the restored file. The
        // deletion of the last user, for one, turns NO_LOGIN to true and is judged by it, so a
        // value left from the run before would pass for success.
        ModGlobali::NO_LOGIN = false;
        ModGlobali::LivelloUtente = 3;
        answers.inputs = operation.inputs;
        answers.modal = operation.modal;
        answers.file = operation.file;
        answers.folder = operation.folder;
        core::openProgramConnection();
        operation.prepare();
        Outcome outcome;
        try {
            outcome.done = operation.run(answers);
        } catch (const ui::Unscripted&) {
            // This handler must come before the one that catches everything. An unexpected box is
            // a gap in the script, and if it were noted as raised it would look like a failure
            // properly reported. The windows are closed first, since the next user of the main
            // window must not find them.
            closeWindows();
            throw;
        } catch (const vb::Error& error) {
            outcome.raised = true;
            outcome.raisedText = error.description;
        } catch (...) {
            outcome.raised = true;
        }
        // The program's connection stays open on return. The callers first count the open
        // transactions, then close the connection themselves, and only then read the file.
        closeWindows();
        return outcome;
    }

    // The child windows of the main window, gone.
    static void closeWindows()
    {
        // There is no main window in the very first run, which takes place before MDIForm1::Load.
        // The list of child windows is returned by value, so deleting a window while looping does
        // not disturb the loop.
        if (MDIForm1* main = MDIForm1::instance())
            for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
                delete sub;
        // Objects released with deleteLater are destroyed only when their event is delivered. The
        // tests run no event loop, so it is delivered here; otherwise such windows would live on
        // into the next run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows the operation writes of each kind in each table, counted by
    // triggers while it runs whole.
    std::vector<Step> stepsOf(const Operation& operation)
    {
        const testwrites::OwnTable counted(QStringLiteral("passi_provati"));
        QString arm = QStringLiteral("CREATE TABLE passi_provati (tabella TEXT, azione TEXT);");
        // Three triggers for each table, named like passo_FATTURE_INSERT. The names come from the
        // pristine file, which does not have the counting table, so no trigger watches the
        // counting itself. As the notes are written in the operation's own transaction, a step
        // that was rolled back leaves none.
        for (const QString& table : tables())
            for (const char* action : Actions)
                arm += QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN "
                                      "INSERT INTO passi_provati VALUES ('%4', '%2'); END;")
                           .arg(quoted(QStringLiteral("passo_%1_%2").arg(table, QLatin1String(action))),
                                QLatin1String(action), quoted(table), table);
        AnsweringUi answers;
        const Outcome outcome = run(operation, arm, answers);
        // The run without a fault is checked as well: it must not raise, must say that it wrote,
        // and must show exactly the boxes listed. Without this an operation that fails on its own
        // would later seem to handle every fault correctly.
        EXPECT_FALSE(outcome.raised) << "the operation fails without a fault";
        EXPECT_TRUE(outcome.done || !operation.saysDone) << "the window did not write without a fault";
        EXPECT_EQ(answers.told, operation.asks) << "the operation told something else without a fault";
        // Closed before the notes are read through a second connection, so that they are in the
        // file and nothing is still pending.
        core::closeProgramConnection();
        std::vector<Step> steps;
        for (const QString& row : rawsql::Database(database, SQLITE_OPEN_READONLY)
                                      .rows(QStringLiteral("SELECT tabella, azione, COUNT(*) FROM passi_provati "
                                                           "GROUP BY tabella, azione ORDER BY tabella, azione"))) {
            // A row looks like "FATTURE|INSERT|1": table, action and number of rows. The bar is
            // free to part them because no name of a table holds one.
            const QStringList columns = row.split(QLatin1Char('|'));
            steps.push_back({columns[0], columns[1], columns[2].toInt()});
        }
        return steps;
    }

    // The tables of the database, as the file holds them.
    QStringList tables() const
    {
        // Names beginning with sqlite_ are left out, as those tables belong to SQLite itself,
        // which does not let triggers be made on them.
        return rawsql::Database(pristine, SQLITE_OPEN_READONLY)
            .rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                 "ORDER BY name"));
    }

    // The attachments folder: every file under it, hidden ones included, by
    // its path inside the folder, with a digest of its bytes.
    QMap<QString, QByteArray> attachedFiles() const
    {
        // A map sorted by path, so two readings compare equal whatever order the folder was walked
        // in. Only files are entered; an empty folder left behind does not show.
        QMap<QString, QByteArray> files;
        QDirIterator it(attachments, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile in(file);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
            // The digest makes a file changed in place visible even when its name stays the same,
            // and the comparison then holds a few bytes for each file instead of its contents.
            files.insert(QDir(attachments).relativeFilePath(file),
                         QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }

    static QByteArray bytesOf(const QString& file)
    {
        // The whole file is read, so a difference in any page counts, also one that no query would
        // show. A file that cannot be opened is reported and gives an empty array.
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }

    // Every writing operation of the program: the services' (shared with
    // the kill test), then those that run through windows.
    std::vector<Operation> operations() const
    {
        std::vector<Operation> all;
        // The list of services lasts only as long as this loop, so the function is copied into the
        // lambda, which is called much later. A service that returns has succeeded as far as it
        // can tell; its failures come as exceptions, hence saysDone stays false.
        for (const childkills::Aimed& service : writingOperations())
            all.push_back({service.name, service.prepare, [run = service.run](AnsweringUi&) {
                               run();
                               return true;
                           }});
        // Added after the services, in the order they were listed: the last of them changes
        // settings held in memory and has to stay at the end.
        for (Operation& operation : windowOperations())
            all.push_back(std::move(operation));
        return all;
    }

    // A list window of the program shown in the main window, its rows loaded.
    template <class List>
    static List* openList(const QString& sql = {})
    {
        // Owned by the frame once it is added, and the frame by the main window. The pointer
        // returned is valid until closeWindows() deletes the frame at the end of the run, so the
        // caller must not delete it.
        auto* list = new List;
        QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(list);
        frame->show();
        MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
        // Without a query the list uses the one it defines for itself. The frame is shown and made
        // active beforehand, as it would be when a user works with the list.
        list->setSqlString(sql.isEmpty() ? list->istanza().query : sql);
        return list;
    }

    // Puts the list on the row whose column holds text.
    static void chooseRow(FinestraElenco& list, int column, const QString& text)
    {
        // Row 0 holds the headings. Where several rows match, the last one stays chosen; where
        // none does, the list remains on the row it had, so the text has to be one that the
        // pristine data shows.
        for (int r = 1; r < list.fxg()->rows(); ++r)
            if (list.fxg()->textMatrix(r, column) == text)
                list.fxg()->setRow(r);
    }

    static bool listShows(const FinestraElenco& list, int column, const QString& text)
    {
        // Looks at the grid and not at the tables: the result is what the window tells its user,
        // and that is what must not claim a write that failed.
        for (int r = 1; r < list.fxg()->rows(); ++r)
            if (list.fxg()->textMatrix(r, column) == text)
                return true;
        return false;
    }

    // The document window on document id (0: a new one) of the invoices of
    // account 001, dated day, as the main window opens it.
    static std::unique_ptr<FrmDocumento> documentWindow(long id, const vb::Date& day)
    {
        // Set before the window is made: "mod" for a document that exists and "ins" for id 0, so
        // that the save knows whether to change or to add.
        ModGlobali::OperazioneCorrente = id >= 1 ? QStringLiteral("mod") : QStringLiteral("ins");
        auto window = std::make_unique<FrmDocumento>();
        window->setTipoDoc(QStringLiteral("F"));
        window->setContoDoc(QStringLiteral("001"));
        window->setIDdoc(id);
        Forms::setTag(window.get(), QStringLiteral("FrmDocumento_%1_F_001").arg(id));
        // The date is set after the id, so nothing that the earlier calls put into the field takes
        // its place.
        window->DTPdata_fatt->setValue(vb::Variant(day));
        return window;
    }

    // The places window on a place, as the main window opens it.
    static frmComuni* placesWindow(const QString& paese, const QString& regione)
    {
        // Owned by its frame, as with openList, and gone after closeWindows(). The three codes and
        // the name have to be set before the window is shown.
        auto* places = new frmComuni;
        places->setPaese(paese);
        places->setRegione(regione);
        places->setProvincia(QString());
        places->setComune(QString());
        QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(places);
        frame->show();
        MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
        // Lets the events queued by showing the window run before the caller uses its fields, as
        // no event loop does it here.
        QApplication::processEvents();
        return places;
    }

    // Picks document id in the modal list of documents.
    static std::function<void(QWidget&)> picking(long id)
    {
        // Stands in for a user who chooses a row: the caller of the modal list reads the id from
        // this field afterwards. The field is found by its object name, so the list has to keep
        // one called txtIDdoc.
        return [id](QWidget& list) {
            list.findChild<QLineEdit*>(QStringLiteral("txtIDdoc"))->setText(QString::number(id));
        };
    }

    // The smallest picture a logo may be: one white pixel, 24 bits.
    QString logoFile() const
    {
        QByteArray bmp("BM");
        const auto le = [&bmp](quint32 value, int bytes) {
            // Lowest byte first, as the bitmap format wants it, whatever the machine: 58 in four
            // bytes becomes 3A 00 00 00.
            for (int i = 0; i < bytes; ++i)
                bmp.append(char((value >> (8 * i)) & 0xFF));
        };
        // The headers take 14 and 40 bytes, so the pixels start at 54. One pixel of 24 bits needs
        // three bytes, and a row is filled up to a multiple of four, which gives 4 bytes of
        // picture and 58 in all.
        le(58, 4), le(0, 4), le(54, 4);                 // file size, reserved, pixels' offset
        le(40, 4), le(1, 4), le(1, 4), le(1, 2), le(24, 2);   // header, width, height, planes, bits
        le(0, 4), le(4, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
        // The length is given because the text ends in a zero byte, the filler of the row; without
        // it append would stop there and the file would be one byte short.
        bmp.append("\xFF\xFF\xFF\x00", 4);
        const QString file = path(QStringLiteral("logo.bmp"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bmp);
        return file;
    }

    std::vector<Operation> windowOperations() const
    {
        const auto nothing = [] {};
        const auto day = [](int m, int d) { return vb::DateSerial(2024, m, d); };
        // Taken from the fixture into locals of the same names, so that the lambdas below with [=]
        // hold the numbers themselves and not a pointer to the fixture.
        const long due = this->due, quattro = this->quattro, nota = this->nota, secondaNota = this->secondaNota,
                   prodotto = this->prodotto;
        const QString logo = logoFile();
        const QStringList asked;
        std::vector<Operation> all;
        all.push_back({"save of a changed invoice from its window", nothing, [=](AnsweringUi&) {
                           auto window = documentWindow(due, day(2, 10));
                           testlines::append(*window, QStringLiteral("aggiunta"), 7, 22);
                           testlines::handBack(*window);
                           return window->SalvaDocumento();
                       }, true});
        // Id 0 makes a new document. It gets three lines, so that the fault can strike the first
        // line written and also the last, when the others are already in.
        all.push_back({"save of a new invoice from its window", nothing, [=](AnsweringUi&) {
                           auto window = documentWindow(0, day(6, 1));
                           for (int n = 1; n <= 3; ++n)
                               testlines::append(*window, QStringLiteral("nuova %1").arg(n), n, 22);
                           testlines::handBack(*window);
                           return window->SalvaDocumento();
                       }, true});
        // CollegaDoc is judged by its last box, since nothing it returns is used: "Documenti
        // collegati." at the end of the list means it claims success. The modal action picks the
        // second credit note in the list of documents.
        all.push_back({"link of an invoice to a credit note, with its refund", nothing,
                       [=](AnsweringUi& answers) {
                           MDIForm1::instance()->CollegaDoc(QStringLiteral("F"), QStringLiteral("001"), due);
                           return answers.told.endsWith(QStringLiteral("Documenti collegati."));
                       },
                       true, {QStringLiteral("Documenti collegati.")}, {}, picking(secondaNota)});
        // Two boxes in a run without a fault: the warning that the refund will go, answered with
        // its first button, and the closing message. After a fault the second must be missing.
        all.push_back({"unlink of a credit note from its invoice, with its refund", nothing,
                       [=](AnsweringUi& answers) {
                           MDIForm1::instance()->ScollegaDoc(QStringLiteral("N"), QStringLiteral("001"), nota);
                           return answers.told.endsWith(QStringLiteral("Documenti scollegati."));
                       },
                       true,
                       {QStringLiteral("Esistono delle scadenze riferite alla nota di credito da scollegare. Il "
                                       "rimborso verrà eliminato. Continuare?"),
                        QStringLiteral("Documenti scollegati.")},
                       {}, picking(quattro)});
        // A rate of 0 is a real rate and must be stored like any other, not taken for an empty
        // field. NuovoRecord() opens the editor, so it has to come before editor() is asked for.
        all.push_back({"save of a VAT rate of nought", nothing, [](AnsweringUi&) {
                           auto* list = openList<frmAliquoteIVA>();
                           list->NuovoRecord();
                           auto* editor = static_cast<frmModAliq*>(list->editor());
                           editor->txtIVA->setText(QStringLiteral("0"));
                           editor->txtDescrizione->setText(QStringLiteral("Esclusa art. 15"));
                           editor->cmbTipo_Iva->setCurrentIndex(2);
                           editor->Salva();
                           return !editor->salvaFallito();
                       }, true});
        // The list is opened on the articles with TIPOLOGIA 0 through its own query, and the price
        // is typed with a decimal comma, as the Italian program takes it.
        all.push_back({"save of an article", nothing, [](AnsweringUi&) {
                           auto* list = openList<frmArticoli>(
                               QStringLiteral("SELECT* FROM ARTICOLI WHERE TIPOLOGIA=0 ORDER BY ART_ID"));
                           list->NuovoRecord();
                           auto* editor = static_cast<frmModArt*>(list->editor());
                           editor->txtArt_ID->setText(QStringLiteral("VITE8"));
                           editor->txtDescrizione->setPlainText(QStringLiteral("Vite da 8"));
                           editor->txtPrezzo->setText(QStringLiteral("0,10"));
                           editor->cmbIva->setText(QStringLiteral("22"));
                           editor->txtAlias->setText(QStringLiteral("V8"));
                           editor->Salva();
                           return !editor->salvaFallito();
                       }, true});
        all.push_back({"save of a user", nothing, [](AnsweringUi&) {
                           auto* list = openList<frmUtenti>();
                           list->NuovoRecord();
                           auto* editor = static_cast<frmModUte*>(list->editor());
                           editor->txtLogin->setText(QStringLiteral("ospite"));
                           editor->txtPassword[0]->setText(QStringLiteral("segreta"));
                           editor->txtPassword[1]->setText(QStringLiteral("segreta"));
                           editor->cmbLivello->setCurrentIndex(1);
                           editor->Salva();
                           return !editor->salvaFallito();
                       }, true});
        // The pristine database has "capo" as its last administrator, hence the second box.
        // Success is read from NO_LOGIN, which run() has set to false beforehand, so true can only
        // come from this deletion.
        all.push_back({"deletion of the last user, with the start without a login", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmUtenti>();
                           chooseRow(*list, 0, QStringLiteral("capo"));
                           list->Elimina();
                           return ModGlobali::NO_LOGIN;
                       },
                       true,
                       {QStringLiteral("Utente corrente:\r\nLogin = capo\r\nLivello = Livello 3\r\n\r\nEliminare "
                                       "l'utente selezionato?"),
                        QStringLiteral("ATTENZIONE: eliminando l'ultimo amministratore il programma verrà avviato "
                                       "senza login. Continuare?")}});
        // The description is asked for in an input box, which takes "Bulloni" from the inputs at
        // the end of this entry. The product must appear in the list only if its row was really
        // stored.
        all.push_back({"new product", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmProdotti>();
                           list->NuovoRecord();
                           return listShows(*list, 1, QStringLiteral("Bulloni"));
                       },
                       true, {}, {QStringLiteral("Bulloni")}});
        // The row is chosen by its code and looked for afterwards by its name. The deletion also
        // removes the product from the parties that have it, so a fault between the two must bring
        // both back.
        all.push_back({"deletion of a product with its links to parties", nothing,
                       [=](AnsweringUi&) {
                           auto* list = openList<frmProdotti>();
                           chooseRow(*list, 0, QString::number(prodotto));
                           list->Elimina();
                           return !listShows(*list, 1, QStringLiteral("Viti"));
                       },
                       true,
                       {QStringLiteral("Prodotto corrente:\r\ncodice = %1\r\ndescrizione = Viti\r\n\r\nEliminare il "
                                       "prodotto selezionato?")
                            .arg(prodotto),
                        QStringLiteral("Eliminando il prodotto verranno eliminati anche quelli presenti in tutte le "
                                       "anagrafiche. Continuare?")}});
        // The editor closes when its save succeeds and stays open when it fails, so a missing
        // editor is the window's way of saying that it wrote. The events are run first to let the
        // closing take effect.
        all.push_back({"new municipality", nothing, [](AnsweringUi&) {
                           frmComuni* places = placesWindow(QStringLiteral("I"), QStringLiteral("TO"));
                           places->ApriModComuni(QStringLiteral("Comune"), QStringLiteral("ins"));
                           auto* editor = static_cast<frmModComuni*>(places->editor());
                           editor->txtNome_Comune->setText(QStringLiteral("PRATO"));
                           editor->txtCap->setText(QStringLiteral("59100"));
                           editor->Salva();
                           QApplication::processEvents();
                           return places->editor() == nullptr;
                       }, true});
        // The code TO is also held by the provinces and municipalities of the region. They have to
        // follow the change to TS together, or they would be left under a region that no longer
        // exists.
        all.push_back({"change of a region's code with the places below it", nothing, [](AnsweringUi&) {
                           frmComuni* places = placesWindow(QStringLiteral("I"), QStringLiteral("TO"));
                           places->ApriModComuni(QStringLiteral("Regione"), QStringLiteral("mod"));
                           auto* editor = static_cast<frmModComuni*>(places->editor());
                           editor->txtSigla_Regione->setText(QStringLiteral("TS"));
                           editor->Salva();
                           QApplication::processEvents();
                           return places->editor() == nullptr;
                       }, true});
        // Judged by the box of regions: findData gives -1 once TO is no longer among the choices.
        all.push_back({"deletion of a region with the places below it", nothing,
                       [](AnsweringUi&) {
                           frmComuni* places = placesWindow(QStringLiteral("I"), QStringLiteral("TO"));
                           places->Elimina(QStringLiteral("Regione"));
                           return places->cmbRegione->findData(QStringLiteral("TO")) < 0;
                       },
                       true,
                       {QStringLiteral("Regione corrente: \r\nSigla: TO\r\nNome: TOSCANA \r\nEliminare il Regione "
                                       "corrente e le eventuali Province e Comuni collegate?")}});
        // The rows have the shape of the window's grid, eleven columns with the kind of row in the
        // second: one contact ahead of the addresses, then two addresses, each followed by a
        // heading, its contacts and a separator. With four contacts and two addresses there are
        // several rows to fail at. saveEntry raises on failure, so saysDone is left false and the
        // true returned means nothing.
        all.push_back({"save of a registry entry with its addresses, contacts and products", nothing,
                       [=](AnsweringUi&) {
                           const auto address = [](const QString& kind, const QString& street) {
                               return registry::GridRow{{}, QStringLiteral("NR"), kind, QStringLiteral("Ufficio"),
                                                        street, QStringLiteral("3"), QStringLiteral("Milano"),
                                                        QStringLiteral("20100"), QStringLiteral("MI"),
                                                        QStringLiteral("09"), QStringLiteral("IT")};
                           };
                           const auto contact = [](const QString& code, const QString& name) {
                               return registry::GridRow{{}, code, {}, name, QStringLiteral("06 1234"),
                                                        QStringLiteral("Telefono"), QStringLiteral("Telefono"),
                                                        {}, {}, {}, {}};
                           };
                           const registry::GridRow heading{QStringLiteral("ID"), QStringLiteral("IC"),
                                                           QStringLiteral("   Contatti"), QStringLiteral("Nome"),
                                                           QStringLiteral("Numero"), QStringLiteral("Tipo"),
                                                           QStringLiteral("Tipo"), {}, {}, {}, {}};
                           const registry::GridRow separator{{}, QStringLiteral("S"), {}, {}, {}, {}, {}, {}, {}, {}, {}};
                           registry::GridRows grid{contact(QStringLiteral("NA"), QStringLiteral("Centralino")),
                                                   address(QStringLiteral("Per fatturazione"), QStringLiteral("Via Roma")),
                                                   heading,
                                                   contact(QStringLiteral("NC"), QStringLiteral("Anna")),
                                                   contact(QStringLiteral("NC"), QStringLiteral("Bruno")),
                                                   separator,
                                                   address(QStringLiteral("Per destinazione"), QStringLiteral("Via Po")),
                                                   heading,
                                                   contact(QStringLiteral("NC"), QStringLiteral("Carla")),
                                                   separator};
                           registry::EntryFields fields;
                           fields.alias = QStringLiteral("ACME");
                           fields.ragioneSociale = QStringLiteral("Acme");
                           fields.categorie = {true, true, false, false, false};
                           registry::saveEntry(0, fields, grid, {{QStringLiteral("N"), QString::number(prodotto)}});
                           return true;
                       }});
        // The reference to the list is used only while this helper is called, a few lines below.
        // The operation it adds keeps just the pointer to the rebuilding function, so it does not
        // depend on locals that are gone by then.
        const auto defaults = [&all](const char* name, bool (*rebuild)(), QStringList asks) {
            all.push_back({name, [] {}, [rebuild](AnsweringUi&) { return rebuild(); }, true, std::move(asks)});
        };
        defaults("default rows: the VAT rates", &maintenance::CreaTabAliquote,
                 {QStringLiteral("Esistono delle aliquote nella tabella che verranno cancellate. Continuare?")});
        defaults("default rows: the payment terms", &maintenance::CreaTabModPag,
                 {QString::fromUtf8("Esistono delle modalità di pagamento nella tabella che verranno cancellate. "
                                    "Continuare?")});
        defaults("default rows: the means of payment", &maintenance::CreaTabMezzPag,
                 {QStringLiteral("Esistono dei mezzi di pagamento nella tabella che verranno cancellati. Continuare?")});
        defaults("default rows: the generic article", &maintenance::CreaArt100,
                 {QStringLiteral("L'Articolo già esiste. Ricrearlo comunque?")});
        defaults("default rows: the generic account", &maintenance::CreaConto001,
                 {QStringLiteral("Il conto 001 già esiste. Ricrearlo comunque?")});
        all.push_back({"save of the automatic copy's settings", nothing, [](AnsweringUi&) {
                           maintenance::AutomaticBackup settings;
                           settings.oneADay = true;
                           settings.atOpening = true;
                           return bool(maintenance::saveAutomaticBackup(settings));
                       }, true});
        // Either sign counts as a claim of success: the value returned, or the new number in the
        // program's memory. After a failure neither may be there, or the program would work with a
        // setting that the file does not have.
        all.push_back({"save of the clean-up of old copies", nothing,
                       [](AnsweringUi&) {
                           const bool saved = maintenance::saveCleanUp(true, QStringLiteral("5"));
                           return saved || ModGlobali::NBCK == 5;
                       },
                       true});
        all.push_back({"addition of a logo", nothing, [logo](AnsweringUi&) { return printing::addLogo(logo) > 0; }, true});
        all.push_back({"deletion of a logo", nothing, [](AnsweringUi&) { return printing::deleteLogo(2); }, true});
        // The window hides itself once Ok has stored the numbers. One that is still visible tells
        // its user that the work is not done.
        all.push_back({"years window: Ok stores the next numbers", nothing, [](AnsweringUi&) {
                           auto window = std::make_unique<frmNumAnni>();
                           window->show();
                           window->txtF->setText(QStringLiteral("9"));
                           window->CmdOk->click();
                           return window->isHidden();
                       }, true});
        // The input box is answered with 2025. If the year was not created, the box of years does
        // not show it and the run ends there with false, without pressing Ok on the numbers of
        // another year.
        all.push_back({"years window: a new year, then Ok", nothing,
                       [](AnsweringUi&) {
                           auto window = std::make_unique<frmNumAnni>();
                           window->show();
                           window->CmdCreaAnno->click();
                           if (window->cmbAnno->currentText() != QLatin1String("2025"))
                               return false;
                           window->CmdOk->click();
                           return window->isHidden();
                       },
                       true, {}, {QStringLiteral("2025")}});
        // The instalment's id is looked up while this list is built, from the pristine data, and
        // is kept in the lambda by value.
        all.push_back({"deletion of an instalment", nothing,
                       [rata = instalmentOf(uno)](AnsweringUi&) {
                           return payments::eliminaRata(rata, QStringLiteral("frmPagamenti_EliminaRata"));
                       },
                       true});
        // The list of payments is filtered to the one receipt, the receipt is chosen, and
        // CaricaRateizza opens the dialog, which the modal action at the end fills in for two
        // instalments. Success is counted in the table and not taken from a window: exactly 2 rows
        // must belong to the document. An active window of another kind gives false through the
        // dynamic cast.
        all.push_back({"split of a document without instalments, from its temporary one", nothing,
                       [senzaRate = senzaRate](AnsweringUi&) {
                           MDIForm1* main = MDIForm1::instance();
                           main->CaricaPagamenti(main->ImpostaFiltroPag(QStringLiteral("E"), false, 0, senzaRate));
                           auto* list = dynamic_cast<frmPagamenti*>(main->ActiveForm());
                           if (!list || !list->selezionaDocumento(senzaRate, QStringLiteral("E")))
                               return false;
                           main->CaricaRateizza();
                           return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTI WHERE FATT_ID=?"),
                                                   {vb::Variant(senzaRate)})
                                      .toLong()
                                  == 2;
                       },
                       true, {}, {}, [](QWidget& dialog) {
                           auto& split = static_cast<frmRateizza&>(dialog);
                           split.optRate[1]->setChecked(true);
                           split.txtRateNum->setText(QStringLiteral("2"));
                           split.CalcolaRate();
                           split.cmdOk->click();
                       }});
        // Neither "Caparra" nor "Cambiale" is in the lists yet, so Ok first asks about each, and
        // the first button agrees to store it. One click thus writes a kind, a means and an
        // instalment, and a fault at the last must not leave the first two behind.
        all.push_back({"instalment editor: a new instalment with a new kind and a new means", nothing,
                       [due = due](AnsweringUi&) {
                           ModGlobali::OperazioneCorrente = QStringLiteral("ins");
                           frmModPagamenti window;
                           window.setPagID(0);
                           window.setDocID(due);
                           window.setMovCassa(QStringLiteral("E"));
                           window.show();
                           window.cbTipo_Descr->setEditText(QStringLiteral("Caparra"));
                           window.cbMez_Pag->setEditText(QStringLiteral("Cambiale"));
                           window.txtImporto_Scad->setText(QStringLiteral("25,00"));
                           window.cmdOk->click();
                           return window.confermato();
                       },
                       true,
                       {QStringLiteral("Il tipo selezionato non esiste. Si desidera salvarlo per un successivo utilizzo?"),
                        QStringLiteral("Il mezzo di pagamento selezionato non esiste. Si desidera salvarlo per un "
                                       "successivo utilizzo?")}});
        // The row is found by its key 4, which is the 22% rate named in the question, and column 0
        // must no longer show that key afterwards.
        all.push_back({"deletion of a VAT rate from its list", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmAliquoteIVA>();
                           chooseRow(*list, 0, QStringLiteral("4"));
                           list->Elimina();
                           return !listShows(*list, 0, QStringLiteral("4"));
                       },
                       true,
                       {QStringLiteral("Aliquota IVA corrente:\r\naliquota = 22\r\ndescrizione = 22%\r\n\r\nEliminare "
                                       "l'aliquota IVA selezionata?")}});
        all.push_back({"deletion of a means of payment from its list", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmMezPag>();
                           chooseRow(*list, 1, QStringLiteral("BANCOMAT"));
                           list->Elimina();
                           return !listShows(*list, 1, QStringLiteral("BANCOMAT"));
                       },
                       true,
                       {QStringLiteral("Mezzo di pagamento corrente:\r\nCodice = 6\r\ndescrizione = BANCOMAT\r\n\r\n"
                                       "Eliminare il mezzo di pagamento selezionato?")}});
        all.push_back({"new payment term in its list", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmModalPag>();
                           list->NuovoRecord();
                           return listShows(*list, 1, QStringLiteral("60 giorni fine mese"));
                       },
                       true, {}, {QStringLiteral("60 giorni fine mese")}});
        // The new text comes from the input box. Only the list showing it counts as done; after a
        // failure the old "ASSEGNO" must still be there.
        all.push_back({"change of a means of payment in its list", nothing,
                       [](AnsweringUi&) {
                           auto* list = openList<frmMezPag>();
                           chooseRow(*list, 1, QStringLiteral("ASSEGNO"));
                           list->Modifica();
                           return listShows(*list, 1, QStringLiteral("ASSEGNO CIRCOLARE"));
                       },
                       true, {}, {QStringLiteral("ASSEGNO CIRCOLARE")}});
        // SetUp() put one contact into the address book, so row 1, the first below the headings,
        // is that contact once CaricaDati() has filled the grid. The closing message is the
        // window's claim of success.
        all.push_back({"deletion of a contact from the address book", nothing,
                       [](AnsweringUi& answers) {
                           auto* book = new frmRubrAnag;
                           QMdiSubWindow* frame = MDIForm1::instance()->mdiArea->addSubWindow(book);
                           frame->show();
                           MDIForm1::instance()->mdiArea->setActiveSubWindow(frame);
                           book->CaricaDati();
                           book->fxg->setRow(1);
                           book->Elimina();
                           return answers.told.endsWith(QStringLiteral("Eliminazione completata."));
                       },
                       true,
                       {QStringLiteral("Sei sicuro di voler eliminare il contatto?"),
                        QStringLiteral("Eliminazione completata.")}});
        // The folder is cleared in memory first, so that the window has to ask for one. The
        // choosers then answer with a new folder and with the file made in SetUp(). A folder left
        // set in memory counts as a claim that the choice was stored.
        all.push_back({"choice of the attachments folder with a first file attached",
                       [] { ModGlobali::DirFileAllegati.clear(); },
                       [entrata = entrata](AnsweringUi&) {
                           frmFileAllegati window;
                           window.setIDdoc(entrata);
                           window.Nuovo();
                           return !ModGlobali::DirFileAllegati.isEmpty();
                       },
                       true, {}, {}, {}, source, makeFolder(QStringLiteral("allegati-scelti"))});
        // The only settings row is deleted beforehand, outside the operation, so that the start
        // finds none and has to write the first. Exactly one must be there afterwards.
        all.push_back({"the first settings row, at the start", nothing,
                       [](AnsweringUi&) {
                           ModApertura::CaricaGlobali();
                           return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM IMPOSTAZIONI"), std::vector<vb::Variant>{})
                                      .toLong()
                                  == 1;
                       },
                       true, {}, {}, {}, {}, {}, QStringLiteral("DELETE FROM IMPOSTAZIONI")});
        // Last: it leaves the program's settings changed.
        all.push_back({"settings window: Ok with a new default place",
                       [] {
                           // The settings as stored: Rome, no place of issue.
                           ModGlobali::PAESE = QStringLiteral("I");
                           ModGlobali::REGIONE = QStringLiteral("LA");
                           ModGlobali::PROVINCIA = QStringLiteral("RM");
                           ModGlobali::COMUNE = QStringLiteral("ROMA");
                           ModGlobali::STM_COMUNE.clear();
                       },
                       [](AnsweringUi&) {
                           // The municipality typed is unknown, so Ok offers to add it, and the
                           // four inputs supply the names and the postcode it asks for in turn.
                           // The places and the settings are written by one click and must be
                           // stored together or not at all.
                           frmImpostazioni window;
                           window.txtPaese->setText(QStringLiteral("CH"));
                           window.txtRegione->setText(QStringLiteral("TI"));
                           window.txtProvincia->setText(QStringLiteral("LU"));
                           window.txtComune->setText(QStringLiteral("LUGANO"));
                           window.txtStm_Comune->setText(QStringLiteral("Frascati"));
                           window.cmdOk->click();
                           // Saved, as the window or the program's settings tell.
                           return !window.changed() || ModGlobali::COMUNE == QLatin1String("LUGANO")
                                  || ModGlobali::STM_COMUNE == QLatin1String("Frascati");
                       },
                       true,
                       {QString::fromUtf8("Il comune inserito nei valori di default dell'anagrafica è inesistente. "
                                          "Inserirlo?")},
                       {QStringLiteral("SVIZZERA"), QStringLiteral("TICINO"), QStringLiteral("LUGANO"),
                        QStringLiteral("6900")}});
        return all;
    }

    QByteArray armed;   // the file as the operation found it
    long senzaRate = 0;
    QString source;     // a file to attach
};

TEST_F(FailedWrites, AFailureAtAnyStepLeavesTheDatabaseAndTheFilesAsTheyWere)
{
    const QMap<QString, QByteArray> filesBefore = attachedFiles();
    // Exactly one file has to be there at the start. With an empty folder the later comparisons
    // could not show that an attachment was deleted or altered.
    ASSERT_EQ(filesBefore.size(), 1);

    // Opening and closing the program's connection, with the main window
    // loaded, leaves the file as it is, so that any difference below is a
    // row written.
    {
        // A run that does nothing, without triggers, only to restore the file and keep its bytes
        // in armed. It leaves the connection open, and the main window is loaded on it.
        AnsweringUi answers;
        run({"nothing", [] {}, [](AnsweringUi&) { return true; }}, QString(), answers);
    }
    MDIForm1::Load();
    // A destructor does the clearing up because a failed ASSERT leaves the test by a return. The
    // main window would otherwise still be there when the next test starts.
    struct Unload {
        ~Unload()
        {
            MDIForm1::Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } unload;
    core::closeProgramConnection();
    // Compared inside ASSERT_TRUE so that a difference does not print two whole database files. If
    // merely opening and closing altered the file, every comparison of bytes further down would be
    // worthless, so the test ends here.
    ASSERT_TRUE(bytesOf(database) == armed);

    // Faults are collected and not asserted one at a time, so a single run tells all the
    // operations and steps that leave something behind.
    QStringList faults;
    for (const Operation& operation : operations()) {
        SCOPED_TRACE(operation.name);
        const std::vector<Step> steps = stepsOf(operation);
        // Without steps the loop below would have nothing to run, and the operation would pass
        // untested.
        ASSERT_FALSE(steps.empty()) << "the operation wrote nothing";
        for (const Step& step : steps) {
            // For an insert of three rows this gives 1 and 3: nothing of that kind written yet,
            // and all but the last written. With a single row both are the same, and the break at
            // the end of the loop saves the second run.
            for (const int at : {1, step.rows}) {
                const QString where = QStringLiteral("%1: %2 of row %3 of %4 in %5 fails: ")
                                          .arg(QString::fromStdString(operation.name), step.action)
                                          .arg(at)
                                          .arg(step.rows)
                                          .arg(step.table);
                AnsweringUi answers;
                const testwrites::OwnTable counter(QStringLiteral("guasto_righe"));
                // The counter goes up by one before each row of the chosen kind, and the error is
                // raised when it reaches the wanted number. ABORT also undoes the count of the
                // failing statement, so a second try of it fails again. The counter is part of the
                // file: if the operation kept rows written before the fault, the count would
                // remain above 0 and the comparison of bytes would show that too.
                const Outcome outcome =
                    run(operation, QStringLiteral("CREATE TABLE guasto_righe (n INTEGER); "
                                                  "INSERT INTO guasto_righe VALUES (0); "
                                                  "CREATE TRIGGER guasto BEFORE %1 ON %2 BEGIN "
                                                  "UPDATE guasto_righe SET n = n + 1; "
                                                  "SELECT RAISE(ABORT, 'guasto provocato') "
                                                  "WHERE (SELECT n FROM guasto_righe) = %3; END;")
                                           .arg(step.action, quoted(step.table))
                                           .arg(at),
                        answers);
                // Asked before the connection is closed, since closing it would end a transaction
                // that the operation forgot.
                if (core::openTransactionScopes() != 0)
                    faults << where + QStringLiteral("a transaction is left open");
                // A list of boxes equal to that of the run without a fault means that the user was
                // told nothing unusual. An error box, or a closing message that is missing, makes
                // the lists differ.
                if (!outcome.raised && answers.told == operation.asks)
                    faults << where + QStringLiteral("the failure was neither raised nor told");
                if (!outcome.raised && operation.saysDone && outcome.done)
                    faults << where + QStringLiteral("the window says it wrote");
                core::closeProgramConnection();
                // The comparison follows the closing of the connection, which folds the journal
                // back; before that the file could look unchanged while new rows stand beside it.
                if (bytesOf(database) != armed)
                    faults << where + QStringLiteral("the database file changed");
                if (attachedFiles() != filesBefore)
                    faults << where + QStringLiteral("the attachments changed");
                if (step.rows == 1)
                    break;
            }
        }
    }
    EXPECT_EQ(faults, QStringList());
}

} // namespace

namespace {

// Another program on the same file: a reader in the middle of a read (its
// transaction open and a statement stepped, which also keeps the journal
// from being folded back into the file), or a writer holding the write lock.
class OtherProgram {
public:
    // The two ways of writing differ in the way the lock is taken. Where the journal mode lets
    // readers go on beside a writer, SQLite treats them alike; in its other modes the exclusive
    // one keeps readers out as well.
    enum class Hold { Reading, Writing, WritingExclusive };

    OtherProgram(const QString& file, Hold hold) : db_(file, SQLITE_OPEN_READWRITE, rawsql::Dialect::Plain)
    {
        if (hold != Hold::Reading) {
            // Both forms take the lock at once, without writing a row, so the file's bytes stay as
            // they are and a difference found later is the operation's doing.
            db_.exec(hold == Hold::Writing ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE"));
            return;
        }
        // A plain BEGIN locks nothing until the first read. That is why a statement is stepped
        // once and then left unfinished: it needs a row to stop at, and SetUp() has put at least
        // one into FATTURE.
        db_.exec(QStringLiteral("BEGIN"));
        EXPECT_EQ(sqlite3_prepare_v2(db_.handle(), "SELECT * FROM FATTURE", -1, &reading_, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(reading_), SQLITE_ROW);
    }
    ~OtherProgram() { letGo(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void letGo()
    {
        // The statement is ended before the transaction. The destructor calls this again after an
        // explicit call, so the pointer is cleared, and the rollback is only tried, as by then
        // there may be no transaction left to end.
        if (reading_)
            sqlite3_finalize(reading_);
        reading_ = nullptr;
        rawsql::tryExec(db_.handle(), QStringLiteral("ROLLBACK"));
    }

private:
    rawsql::Database db_;
    sqlite3_stmt* reading_ = nullptr;
};

// The description of the run-time error for a locked file. The same words are looked for in the
// exception, in the box and in the log.
const QString BusyText = QStringLiteral("Impossibile aggiornare; attualmente bloccato.");
// The refusal of the operations that need the file to themselves (the
// rebuild of a table's default rows), told before anything is written.
const QString InUseText =
    QString::fromUtf8("Il database risulta aperto da uno o più utenti. Impossibile effettuare l'operazione.");

QString errorLog()
{
    // A log that does not exist reads as empty. The test removes it before each run, so a line
    // found in it was written by that run.
    QFile file(core::errorLogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Every writing operation while another program holds the file. A reader
// never stops a write: the operation completes as it would alone. A writer
// holding the lock fails the operation whole: nothing written, no
// transaction left open, the failure told in the error box with a line in
// the log (or raised to the caller, whose guard tells it), the window not
// saying that it wrote; and the program goes on to the next.
TEST_F(FailedWrites, AnotherProgramOnTheFileNeverLeavesAnOperationHalfDoneOrUntold)
{
    // Each operation meets a writer twice and waits in vain both times, so the wait is cut to 20
    // milliseconds. The destructor below sets the usual time again even if the test ends early, as
    // the value holds for later tests too.
    ado::setBusyTimeout(20);
    struct RestoreTimeout {
        ~RestoreTimeout() { ado::setBusyTimeout(ado::DefaultBusyTimeoutMs); }
    } restoreTimeout;
    MDIForm1::Load();
    struct Unload {
        ~Unload()
        {
            MDIForm1::Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } unload;
    core::closeProgramConnection();

    const struct {
        const char* name;
        OtherProgram::Hold hold;
    } holds[] = {
        {"a writer holds the lock", OtherProgram::Hold::Writing},
        {"a writer holds the lock exclusively", OtherProgram::Hold::WritingExclusive},
        {"a reader is reading", OtherProgram::Hold::Reading},
    };
    QStringList faults;
    for (const Operation& operation : operations()) {
        for (const auto& h : holds) {
            const QString where = QStringLiteral("%1, %2: ").arg(QString::fromStdString(operation.name),
                                                                 QString::fromLatin1(h.name));
            SCOPED_TRACE(where.toStdString());
            QFile::remove(core::errorLogPath());
            // Empty until run() calls the function passed to it. The other program cannot open the
            // file sooner, because the file is first restored and its bytes are read.
            std::optional<OtherProgram> other;
            AnsweringUi answers;
            const Outcome outcome =
                run(operation, QString(), answers, [&] { other.emplace(database, h.hold); });
            if (core::openTransactionScopes() != 0)
                faults << where + QStringLiteral("a transaction is left open");
            const bool writing = h.hold != OtherProgram::Hold::Reading;
            // The refusal may come with a reader as well as with a writer, since these operations
            // need the file to themselves. It is counted only if the run without a fault does not
            // show the same text.
            const bool refused = answers.told.contains(InUseText) && !operation.asks.contains(InUseText);
            if (refused) {
                // Its own refusal: nothing written, the window not saying it wrote.
                if (outcome.raised || (operation.saysDone && outcome.done))
                    faults << where + QStringLiteral("it went on after its refusal");
            } else if (writing) {
                // The text is searched for within the box, which may put words of its own around
                // it, whereas an exception must carry exactly this description.
                const bool toldInBox = std::any_of(answers.told.begin(), answers.told.end(),
                                                   [](const QString& text) { return text.contains(BusyText); });
                if (outcome.raised && outcome.raisedText != BusyText)
                    faults << where + QStringLiteral("raised \"%1\"").arg(outcome.raisedText);
                if (!outcome.raised && !toldInBox)
                    faults << where + QStringLiteral("no box told it: ") + answers.told.join(QStringLiteral(" / "));
                // A failure that was told in a box must also be in the log. One that was raised is
                // exempt, because the guard of its caller does the telling and no such guard
                // stands around it here.
                if (!outcome.raised && !errorLog().contains(QStringLiteral("---------Descrizione: ") + BusyText))
                    faults << where + QStringLiteral("no line in the log");
                if (!outcome.raised && operation.saysDone && outcome.done)
                    faults << where + QStringLiteral("the window says it wrote");
            } else {
                // With a reader present the boxes must be those of an undisturbed run, no more and
                // no fewer. That something was stored as well is checked further down, by the
                // bytes.
                if (outcome.raised || answers.told != operation.asks)
                    faults << where + QStringLiteral("it did not complete: ") + outcome.raisedText + QLatin1Char(' ')
                                  + answers.told.join(QStringLiteral(" / "));
            }
            // The lock or the read is given up first, then both connections are closed, and only
            // then are the bytes compared. With the reader still there the journal could not be
            // folded back, and a write that succeeded would look as if nothing had been written.
            other->letGo();
            core::closeProgramConnection();
            other.reset();
            if ((writing || refused) && bytesOf(database) != armed)
                faults << where + QStringLiteral("the database file changed");
            // The opposite check for the reader: an operation that completed must have changed the
            // file, so one that gave up silently is found here.
            if (!writing && !refused && bytesOf(database) == armed)
                faults << where + QStringLiteral("nothing was written");
        }
    }
    EXPECT_EQ(faults, QStringList());
}
