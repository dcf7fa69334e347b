// Every writing operation of the program made to fail at each of its steps:
// a trigger raises an error at the first and at the last row the operation
// writes of each kind (insert, update, delete) in each table, one at a
// time. Afterwards the database file is byte for byte what it was (the
// program's connection closed, its journal folded back), the attachments
// folder holds the same files with the same bytes, no transaction is left
// open, and the failure reached the caller or was told in a box: no half
// year, no half generation, no orphaned or foreign file.

#include "writingoperations.h"

#include "core/transactionscope.h"
#include "platform/ui/ui.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>

namespace {

// Answers every box with its first button and keeps what they said; any
// other window or chooser is a fault of the test.
class AnsweringUi : public ui::Ui {
public:
    AnsweringUi() : previous_(&ui::current()) { ui::setCurrent(this); }
    ~AnsweringUi() override { ui::setCurrent(previous_); }
    AnsweringUi(const AnsweringUi&) = delete;
    AnsweringUi& operator=(const AnsweringUi&) = delete;

    int message(const ui::Message& box) override
    {
        told << box.text;
        return ui::answersOf(box.style).first();
    }
    QString input(const ui::Input& box) override { throw ui::Unscripted{box.prompt}; }
    int showModal(QWidget&) override { throw ui::Unscripted{QStringLiteral("a window")}; }
    QString chooseFile(const ui::FileChoice& choice) override { throw ui::Unscripted{choice.title}; }
    QString chooseFolder(const QString& title, const QString&) override { throw ui::Unscripted{title}; }
    bool openWithDesktop(const QUrl&) override { return false; }

    QStringList told;

private:
    ui::Ui* previous_;
};

// The rows an operation writes of one kind in one table.
struct Step {
    QString table;
    QString action;   // INSERT, UPDATE or DELETE
    int rows = 0;
};

const char* const Actions[] = {"INSERT", "UPDATE", "DELETE"};

class FailedWrites : public WritingOperations {
protected:
    static QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

    // Runs the operation on the pristine database, in which arm made its
    // triggers first; true when it raised.
    bool run(const childkills::Aimed& operation, const QString& arm)
    {
        restorePristine();
        if (!arm.isEmpty())
            runSql(database, arm);
        armed = bytesOf(database);
        setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        core::openProgramConnection();
        operation.prepare();
        bool raised = false;
        try {
            operation.run();
        } catch (const ui::Unscripted&) {
            throw;
        } catch (...) {
            raised = true;
        }
        return raised;
    }

    // The rows the operation writes of each kind in each table, counted by
    // triggers while it runs whole.
    std::vector<Step> stepsOf(const childkills::Aimed& operation)
    {
        QString arm = QStringLiteral("CREATE TABLE passi_provati (tabella TEXT, azione TEXT);");
        for (const QString& table : tables())
            for (const char* action : Actions)
                arm += QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN "
                                      "INSERT INTO passi_provati VALUES ('%4', '%2'); END;")
                           .arg(quoted(QStringLiteral("passo_%1_%2").arg(table, QLatin1String(action))),
                                QLatin1String(action), quoted(table), table);
        AnsweringUi answers;
        const bool raised = run(operation, arm);
        EXPECT_FALSE(raised) << "the operation fails without a fault";
        EXPECT_EQ(answers.told, QStringList()) << "the operation told something without a fault";
        core::closeProgramConnection();
        std::vector<Step> steps;
        for (const QString& row : rawsql::Database(database, SQLITE_OPEN_READONLY)
                                      .rows(QStringLiteral("SELECT tabella, azione, COUNT(*) FROM passi_provati "
                                                           "GROUP BY tabella, azione ORDER BY tabella, azione"))) {
            const QStringList columns = row.split(QLatin1Char('|'));
            steps.push_back({columns[0], columns[1], columns[2].toInt()});
        }
        return steps;
    }

    // The tables of the database, as the file holds them.
    QStringList tables() const
    {
        return rawsql::Database(pristine, SQLITE_OPEN_READONLY)
            .rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                 "ORDER BY name"));
    }

    // The attachments folder: every file under it, hidden ones included, by
    // its path inside the folder, with a digest of its bytes.
    QMap<QString, QByteArray> attachedFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(attachments, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile in(file);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
            files.insert(QDir(attachments).relativeFilePath(file),
                         QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }

    QByteArray armed;   // the file as the operation found it
};

TEST_F(FailedWrites, AFailureAtAnyStepLeavesTheDatabaseAndTheFilesAsTheyWere)
{
    const QMap<QString, QByteArray> filesBefore = attachedFiles();
    ASSERT_EQ(filesBefore.size(), 1);

    // Opening and closing the program's connection leaves the file as it is,
    // so that any difference below is a row written.
    run({"nothing", [] {}, [] {}}, QString());
    core::closeProgramConnection();
    ASSERT_TRUE(bytesOf(database) == armed);

    QStringList faults;
    for (const childkills::Aimed& operation : writingOperations()) {
        SCOPED_TRACE(operation.name);
        const std::vector<Step> steps = stepsOf(operation);
        ASSERT_FALSE(steps.empty()) << "the operation wrote nothing";
        for (const Step& step : steps) {
            for (const int at : {1, step.rows}) {
                const QString where = QStringLiteral("%1: %2 of row %3 of %4 in %5 fails: ")
                                          .arg(QString::fromStdString(operation.name), step.action)
                                          .arg(at)
                                          .arg(step.rows)
                                          .arg(step.table);
                AnsweringUi answers;
                const bool raised =
                    run(operation, QStringLiteral("CREATE TABLE guasto_righe (n INTEGER); "
                                                  "INSERT INTO guasto_righe VALUES (0); "
                                                  "CREATE TRIGGER guasto BEFORE %1 ON %2 BEGIN "
                                                  "UPDATE guasto_righe SET n = n + 1; "
                                                  "SELECT RAISE(ABORT, 'guasto provocato') "
                                                  "WHERE (SELECT n FROM guasto_righe) = %3; END;")
                                           .arg(step.action, quoted(step.table))
                                           .arg(at));
                if (core::openTransactionScopes() != 0)
                    faults << where + QStringLiteral("a transaction is left open");
                if (!raised && answers.told.isEmpty())
                    faults << where + QStringLiteral("the failure was neither raised nor told");
                core::closeProgramConnection();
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
