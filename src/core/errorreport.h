#pragma once

#include "platform/vb/error.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <new>
#include <utility>

// The error report of the program: the error log, the old report box, and
// the standard error tail that every guarded procedure runs when one of its
// steps fails.
//
// How a procedure uses it:
//
//     QString ModDocumenti::DecodePagID(long id)
//     {
//         QString result;
//         guarded("ModDocumenti_DecodePagID", [&] {
//             ...                      // may raise vb::Error
//             result = ...;
//         });
//         return result;               // what was assigned before a failure
//     }
//
// A failure never reaches the caller: guarded() writes the log entry, shows
// the standard error box naming the routine and returns false. A procedure
// whose caller answers some failures with its own message names their
// numbers, and those alone reach the caller untouched:
//
//     guarded("ModApertura_CreaCopia", {vb::ErrNo::PermissionDenied}, [&] { ... });
//
// or hands them to its own answer, which tells them instead of the error box:
//
//     guarded("frmDettaglio_CalcolaTotali", {vb::ErrNo::Overflow}, [&] { ... },
//             [&](const vb::Error&) { ModDocumenti::MsgErrore(...); });
//
// One step of a procedure whose failures of a few numbers have an answer of
// their own (a message, a fallback) runs through answering(); its other
// failures go on to the procedure's guard. Helpers whose failures are
// expected and harmless wrap each step in skipFailure() instead.
//
// Inside a user operation's transaction (core::TransactionScope) a failure
// told by the standard error tail never lets the operation carry on to a
// commit: once the box is shown the tail raises core::ReportedFailure, which
// ends the operation, each of its scopes rolling back as it passes; the
// first guard that began outside the operation returns false and tells
// nothing more (transactionscope.h).

namespace ModGenerale {

// Appends one entry to the error log, the file "<exe name>.log" in the
// program folder (UTF-8, CR LF line ends). A new file begins with the header
// line "Errori trovati in Lorvo dal <date>" and an empty line. Raises
// vb::Error when the file cannot be written.
void WriteErrorLog(long errNumber, const QString& description, const QString& routine, long line);

// The older report box: "Programma: " and the failure's source, and for a
// number above 0 its number, description, routine and module. Nothing is
// written to the log.
void ViewError(const vb::Error& error, const QString& routine = {}, const QString& module = {});

} // namespace ModGenerale

namespace core {

// The two wordings of the error box: A writes "Programma:  Lorvo" (two
// blanks) and a blank after the routine name, B one blank and none after the
// name. ProgramAWithRoutineB is the one procedure that mixes them.
enum class TailForm { A, B, ProgramAWithRoutineB };

// The path of the error log.
QString errorLogPath();

// The text of the standard error box.
QString standardErrorText(long number, const QString& description, const QString& routine, TailForm form);

// The standard error tail for a failure already caught: log entry, then the
// box. A log that cannot be written does not stop the box; a failure while
// the error box itself is shown is only logged, never boxed again.
void runErrorTail(const vb::Error& error, const QString& routine, TailForm form = TailForm::A);

// The number and description a fault of the program's own carries when it is
// not a vb::Error (out of memory, an internal fault).
vb::Error errorFromException(const std::exception& fault);

// The numbers of the failures a guarded procedure hands on to its caller.
using PassedOn = std::initializer_list<long>;

// Runs body; when it fails with a vb::Error numbered in passedOn, the error
// reaches the caller unchanged; any other failure runs the standard error
// tail under routine and returns false.
template <class Body>
bool guarded(const QString& routine, PassedOn passedOn, Body&& body, TailForm form = TailForm::A)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const vb::Error& error) {
        for (long number : passedOn)
            if (error.number == number)
                throw;
        runErrorTail(error, routine, form);
    } catch (const std::exception& fault) {
        runErrorTail(errorFromException(fault), routine, form);
    }
    return false;
}

// Runs body; a vb::Error numbered in answered goes to answer (the
// procedure's own message, which takes the place of the error box); any
// other failure runs the standard error tail under routine. Returns whether
// body completed.
template <class Body, class Answer>
bool guarded(const QString& routine, PassedOn answered, Body&& body, Answer&& answer, TailForm form = TailForm::A)
{
    try {
        return guarded(routine, answered, std::forward<Body>(body), form);
    } catch (const vb::Error& error) {   // only the numbers in answered are passed on
        std::forward<Answer>(answer)(error);
    }
    return false;
}

// Runs one step; a vb::Error numbered in answered goes to answer and the
// step counts as not done; any other failure goes on to the caller. Returns
// whether the step completed.
template <class Step, class Answer>
bool answering(PassedOn answered, Step&& step, Answer&& answer)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const vb::Error& error) {
        if (std::find(answered.begin(), answered.end(), error.number) == answered.end())
            throw;
        std::forward<Answer>(answer)(error);
    }
    return false;
}

// Runs body; when it fails runs the standard error tail under routine and
// returns false. The failure is not passed on.
template <class Body>
bool guarded(const QString& routine, Body&& body, TailForm form = TailForm::A)
{
    return guarded(routine, PassedOn{}, std::forward<Body>(body), form);
}

// The second convention: runs one step and ignores its failure; reports
// nothing. Returns whether the step completed.
template <class Step>
bool skipFailure(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace core
