// The standard error tail: the error log's text and layout, the error box's
// wording in its forms, and what happens when the log or the box itself fails.

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "platform/os/folders.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "support/errorexpect.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using core::guarded;
using core::TailForm;

namespace {

const QString Intro = QStringLiteral(
    "Si è verificato un errore inaspettato.\r\n"
    "Si prega di contattare al più presto la Narb srl e di segnalare i seguenti dati:\r\n");

// Gives each test an empty program folder, a fixed clock and a scripted box, so the log can be
// compared byte for byte and starts without entries.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops here if the folder could not be made, before the variable below points the log at
        // it.
        ASSERT_TRUE(home_.isValid());
        previousHome_ = qgetenv("LORVO_HOME");
        qputenv("LORVO_HOME", home_.path().toUtf8());
        // The day and month are both below 10 and differ, so the expected texts show the zero
        // padding and the day-first order: 07/03/2011 14:05:09.
        setTime(QDateTime(QDate(2011, 3, 7), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        // The clock is set for the whole process, so it is handed back here; otherwise later tests
        // would keep the fixed time.
        vb::setClock({});
        qputenv("LORVO_HOME", previousHome_);
    }
    static void setTime(const QDateTime& when)
    {
        // Captures by value because the clock is called long after this function and its argument
        // are gone.
        vb::setClock([when] { return when; });
    }
    static QByteArray logBytes()
    {
        // Yields no bytes when the file cannot be opened, so an empty result also stands for a log
        // that was never created. The tests that expect nothing to be logged rely on this.
        QFile file(core::errorLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    // Throws the program's own error type. The statements after a call to it are not reached.
    static void fail(long number, const QString& description)
    {
        throw vb::Error(number, description);
    }

    QTemporaryDir home_;
    QByteArray previousHome_;
    ui::ScriptedUi ui_;
};

TEST_F(ErrorLogTest, LogLivesInTheProgramFolderNamedAfterTheExecutable)
{
    EXPECT_EQ(core::errorLogPath(), home_.path() + QLatin1Char('/') + os::exeName() + QStringLiteral(".log"));
}

TEST_F(ErrorLogTest, FirstEntryBringsTheHeaderLaterOnesOnlyEntries)
{
    // The last argument is the line number; 0 leaves the Riga line out, as the expected text
    // shows.
    ModGenerale::WriteErrorLog(13, QStringLiteral("Tipo non corrispondente"), QStringLiteral("frmArticoli_Form_Load"), 0);
    setTime(QDateTime(QDate(2011, 12, 25), QTime(8, 0, 1)));
    ModGenerale::WriteErrorLog(-2147217865, QStringLiteral("Tabella mancante"), QStringLiteral("ModDocumenti_ApriQuery"), 0);

    // The header keeps the date of the first entry, 07/03/2011, although the second is written on
    // 25/12/2011. Each entry ends with an empty line, and line ends are CR LF, so the file must be
    // read and compared as raw bytes.
    const QByteArray expected =
        "Errori trovati in Lorvo dal 07/03/2011\r\n"
        "\r\n"
        "07/03/2011 14:05:09\r\n"
        "---------Errore: 13\r\n"
        "---------Descrizione: Tipo non corrispondente\r\n"
        "---------Routine: frmArticoli_Form_Load\r\n"
        "\r\n"
        "25/12/2011 08:00:01\r\n"
        "---------Errore: -2147217865\r\n"
        "---------Descrizione: Tabella mancante\r\n"
        "---------Routine: ModDocumenti_ApriQuery\r\n"
        "\r\n";
    EXPECT_EQ(logBytes(), expected);
}

TEST_F(ErrorLogTest, MultiLineDescriptionAndLineNumberAreWrittenAsGiven)
{
    ModGenerale::WriteErrorLog(5, QStringLiteral("prima riga\r\nseconda è"), QStringLiteral("R"), 12);
    // The two escaped bytes are the UTF-8 form of è, which fixes the log's encoding. The line
    // break inside the description is kept without indentation, and the non-zero line number adds
    // the Riga line after the routine.
    const QByteArray expected =
        "Errori trovati in Lorvo dal 07/03/2011\r\n\r\n"
        "07/03/2011 14:05:09\r\n"
        "---------Errore: 5\r\n"
        "---------Descrizione: prima riga\r\nseconda \xc3\xa8\r\n"
        "---------Routine: R\r\n"
        "---------Riga: 12\r\n"
        "\r\n";
    EXPECT_EQ(logBytes(), expected);
}

// The two lines of the box that vary with the form; the rest of the text is the same in each.
struct TailCase {
    TailForm form;
    const char* programLine;
    const char* routineLine;
};

class ErrorTailFormTest : public ErrorLogTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(ErrorTailFormTest, BoxNamesTheRoutineInItsForm)
{
    // The answer must be queued before the failure, because guarded shows the box before it
    // returns.
    ui_.answerMessage(ui::vbOK);
    const bool completed = guarded(QStringLiteral("frmArticoli_cmdSalva_Click"),
                                   [] { fail(11, QStringLiteral("Divisione per zero")); }, GetParam().form);

    EXPECT_FALSE(completed);
    ASSERT_EQ(ui_.shown().size(), 1);
    const auto& box = ui_.shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Alert"));
    EXPECT_EQ(box.style, ui::vbCritical | ui::vbOKOnly);
    // The text is compared whole, so spaces at a line's end count. The log line checked below has
    // no trailing space in any form.
    EXPECT_EQ(box.text, Intro + QString::fromUtf8(GetParam().programLine)
                  + QStringLiteral("\r\nErrore: 11\r\nDescrizione: Divisione per zero\r\n")
                  + QString::fromUtf8(GetParam().routineLine));
    EXPECT_TRUE(logBytes().contains("---------Routine: frmArticoli_cmdSalva_Click\r\n"));
}

// Form A has two spaces after "Programma:" and one after the routine's name, form B has one and
// none. The third takes its program line from A and its routine line from B.
INSTANTIATE_TEST_SUITE_P(
    Forms, ErrorTailFormTest,
    ::testing::Values(
        TailCase{TailForm::A, "Programma:  Lorvo", "Routine: frmArticoli_cmdSalva_Click "},
        TailCase{TailForm::B, "Programma: Lorvo", "Routine: frmArticoli_cmdSalva_Click"},
        TailCase{TailForm::ProgramAWithRoutineB, "Programma:  Lorvo", "Routine: frmArticoli_cmdSalva_Click"}));

TEST_F(ErrorLogTest, GuardedProcedureKeepsWhatItAssignedBeforeTheFailure)
{
    ui_.answerMessage(ui::vbOK);
    ui_.answerMessage(ui::vbOK);
    // The result lives outside the guarded body and is captured by reference, so unwinding the
    // body leaves it alone. With true the text assigned before the failure is returned, with false
    // the empty initial value.
    auto procedure = [](bool assignFirst) {
        QString result;
        guarded(QStringLiteral("ModTest_Procedure"), [&] {
            if (assignFirst)
                result = QStringLiteral("assegnato");
            fail(13, QStringLiteral("Tipo non corrispondente"));
            // Never reached: it would show up as "mai" if the failure did not end the body at
            // once.
            result = QStringLiteral("mai");
        });
        return result;
    };
    EXPECT_EQ(procedure(true), QStringLiteral("assegnato"));
    EXPECT_EQ(procedure(false), QString());
}

TEST_F(ErrorLogTest, NamedNumbersReachTheCallerUntouchedAndOthersRunTheTail)
{
    // The listed numbers are let through to the caller; for others guarded logs, shows the box and
    // returns false.
    const auto run = [](long number) {
        return guarded(QStringLiteral("ModTest_PassedOn"), {vb::ErrNo::Overflow, vb::ErrNo::TypeMismatch},
                       [&] { fail(number, QStringLiteral("testo originale")); });
    };
    for (long named : {long(vb::ErrNo::Overflow), long(vb::ErrNo::TypeMismatch)}) {
        SCOPED_TRACE(named);
        EXPECT_VB_ERROR(run(named), named, QStringLiteral("testo originale"));
    }
    // Checked before any answer is queued and before the failing case below, so both being empty
    // speaks for the named numbers alone.
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_TRUE(logBytes().isEmpty());

    ui_.answerMessage(ui::vbOK);
    EXPECT_FALSE(run(vb::ErrNo::DivisionByZero));
    ASSERT_EQ(ui_.shown().size(), 1);
    EXPECT_TRUE(logBytes().contains("---------Routine: ModTest_PassedOn\r\n"));
    // With a body that completes, the list plays no part and the result is true.
    EXPECT_TRUE(guarded(QStringLiteral("ModTest_PassedOn"), {vb::ErrNo::Overflow}, [] {}));
}

// A procedure with an answer of its own: the named numbers get the answer and
// neither log nor box, others the tail and no answer; a completed body is true.
TEST_F(ErrorLogTest, NamedNumbersGetTheProceduresAnswerAndOthersRunTheTail)
{
    struct Case {
        long number;   // 0: the body completes
        bool completed;
        bool answered;
        bool tail;
    };
    const Case cases[] = {
        {0, true, false, false},
        {vb::ErrNo::Overflow, false, true, false},
        {vb::ErrNo::PermissionDenied, false, true, false},
        {vb::ErrNo::DivisionByZero, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The log is appended to, so an entry left by an earlier case would satisfy the search at
        // the end of this one.
        QFile::remove(core::errorLogPath());
        ui::ScriptedUi ui;
        // Only the tail shows a box, so only that case needs an answer.
        if (c.tail)
            ui.answerMessage(ui::vbOK);
        QString answer;
        const bool completed = guarded(
            QStringLiteral("ModTest_Answered"), {vb::ErrNo::Overflow, vb::ErrNo::PermissionDenied},
            [&] {
                if (c.number != 0)
                    fail(c.number, QStringLiteral("testo originale"));
            },
            [&](const vb::Error& error) { answer = QString::number(error.number) + QLatin1Char(' ') + error.description; });
        // False covers both an answered and a reported failure; the answer text and the log tell
        // them apart.
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(answer, c.answered ? QString::number(c.number) + QStringLiteral(" testo originale") : QString());
        EXPECT_EQ(ui.shown().size(), c.tail ? 1 : 0);
        EXPECT_EQ(logBytes().contains("---------Routine: ModTest_Answered\r\n"), c.tail);
    }
}

// One step with an answer of its own: the named numbers are answered and the
// step counts as not done; other failures reach the caller untouched.
TEST_F(ErrorLogTest, AnsweredStepTellsItsNumbersAndPassesOthersOn)
{
    // Holds the number the answer last received; 0 means that it was not called.
    long answered = 0;
    const auto step = [&](long number) {
        return core::answering(
            {vb::ErrNo::ItemNotFound, vb::ErrNo::TypeMismatch},
            [&] {
                if (number != 0)
                    fail(number, QStringLiteral("testo originale"));
            },
            [&](const vb::Error& error) { answered = error.number; });
    };
    EXPECT_TRUE(step(0));
    EXPECT_EQ(answered, 0);
    EXPECT_FALSE(step(vb::ErrNo::TypeMismatch));
    EXPECT_EQ(answered, vb::ErrNo::TypeMismatch);
    // Still holds TypeMismatch from the step before, so it is cleared to prove that Overflow goes
    // past the answer.
    answered = 0;
    EXPECT_VB_ERROR(step(vb::ErrNo::Overflow), vb::ErrNo::Overflow, QStringLiteral("testo originale"));
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_TRUE(logBytes().isEmpty());
}

TEST_F(ErrorLogTest, ProgramFaultsGetANumberAndAnItalianDescription)
{
    ui_.answerMessage(ui::vbOK);
    // An exception that is not a vb::Error is told as number 51 with a fixed description; its own
    // text, "internal", is not what the box is expected to show.
    guarded(QStringLiteral("ModTest_Fault"), [] { throw std::runtime_error("internal"); });
    ASSERT_EQ(ui_.shown().size(), 1);
    EXPECT_TRUE(ui_.shown().front().text.contains(QStringLiteral("Errore: 51\r\nDescrizione: Errore interno\r\n")));
}

TEST_F(ErrorLogTest, UnwritableLogStillShowsTheBox)
{
    // A folder of that name makes opening the log for writing fail. The box must still come, and
    // guarded must return false rather than let the log's failure out.
    ASSERT_TRUE(QDir(home_.path()).mkdir(os::exeName() + QStringLiteral(".log")));  // a folder where the file should be
    ui_.answerMessage(ui::vbOK);
    EXPECT_FALSE(guarded(QStringLiteral("ModTest_NoLog"), [] { fail(5, QStringLiteral("x")); }));
    EXPECT_EQ(ui_.shown().size(), 1);
}

// A box that always fails, as a broken display would.
class FailingUi : public ui::Ui {
public:
    // Installs itself as the current interface and remembers the one before, so instances must be
    // destroyed in reverse order of creation.
    FailingUi() : previous_(&ui::current()) { ui::setCurrent(this); }
    // Passes null if current() already gave this object when previous_ was set, so that a
    // destroyed object does not stay installed.
    ~FailingUi() override { ui::setCurrent(previous_ == this ? nullptr : previous_); }
    int message(const ui::Message&) override
    {
        // Counts before throwing, so failed attempts are included.
        ++messages;
        throw vb::Error(5, QStringLiteral("scatola rotta"));
    }
    QString input(const ui::Input&) override { return {}; }
    int showModal(QWidget&) override { return 0; }
    QString chooseFile(const ui::FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool openWithDesktop(const QUrl&) override { return false; }
    int messages = 0;

private:
    ui::Ui* previous_;
};

TEST_F(ErrorLogTest, FailingErrorBoxEndsAfterOneAttemptAndIsLogged)
{
    // A local, so it is destroyed before the fixture's ui_, and the interface it puts back still
    // exists.
    FailingUi broken;
    EXPECT_FALSE(guarded(QStringLiteral("ModTest_Original"), [] { fail(13, QStringLiteral("origine")); }));
    // The box's failure goes to the log only. Boxing it too would fail in the same way and start
    // over without end.
    EXPECT_EQ(broken.messages, 1);
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("---------Routine: ModTest_Original\r\n"));
    EXPECT_TRUE(log.contains("---------Descrizione: scatola rotta\r\n"));

    // Later failures are boxed again: the guard lasts only while a box is up.
    guarded(QStringLiteral("ModTest_Later"), [] { fail(13, QStringLiteral("dopo")); });
    EXPECT_EQ(broken.messages, 2);
}

TEST_F(ErrorLogTest, SkipFailureReportsNothing)
{
    // The failure is swallowed and only the false result tells of it: there is no box, and no log
    // entry either.
    EXPECT_FALSE(core::skipFailure([] { fail(3265, QStringLiteral("campo")); }));
    EXPECT_TRUE(ui_.shown().isEmpty());
    EXPECT_TRUE(logBytes().isEmpty());
}

TEST_F(ErrorLogTest, ViewErrorShowsDetailsOnlyForPositiveNumbers)
{
    ui_.answerMessage(ui::vbOK);
    ui_.answerMessage(ui::vbOK);
    // The error's third argument is its source, which becomes the Programma line. A positive
    // number adds the number, description, routine and module.
    ModGenerale::ViewError(vb::Error(76, QStringLiteral("Impossibile trovare il percorso"), QStringLiteral("Lorvo")),
                           QStringLiteral("frmChangeDir"), QStringLiteral("Creazione nuova directory"));
    // A negative number leaves only the source line, so the description "bloccato" is not shown.
    ModGenerale::ViewError(vb::Error(-2147467259, QStringLiteral("bloccato"), QStringLiteral("Provider")));

    ASSERT_EQ(ui_.shown().size(), 2);
    EXPECT_EQ(ui_.shown()[0].text, QStringLiteral("Programma: Lorvo\r\nErrore: 76\r\n"
                                                  "Descrizione: Impossibile trovare il percorso\r\n"
                                                  "Routine: frmChangeDir\r\nModulo: Creazione nuova directory"));
    EXPECT_EQ(ui_.shown()[1].text, QStringLiteral("Programma: Provider"));
    EXPECT_EQ(ui_.shown()[1].title, QStringLiteral("Alert"));
    // ViewError only shows the box. Unlike the guarded tail, it writes no log entry for either
    // error.
    EXPECT_TRUE(logBytes().isEmpty());
}

} // namespace
