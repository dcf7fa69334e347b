#pragma once

#include "core/errorreport.h"
#include "platform/vb/error.h"

#include <QString>
#include <exception>
#include <utility>

// Look-ups whose answer their caller acts on (a date a document is given, a
// link or a payment that forbids a write, a value written with a record)
// fail closed: a failure is reported under the look-up's own routine, and
// then stops its caller, whose guard rolls back what the operation began
// and reports nothing a second time. Such a look-up never answers a default
// in place of the value it could not read.
//
//     vb::Date ModDocumenti::CercaDtPrec(...)
//     {
//         vb::Date result;
//         core::failClosed("ModDocumenti_CercaDtPrec", [&] { result = ...; });
//         return result;   // reached only when the read succeeded
//     }

namespace core {

// A failure already reported, under the routine of the procedure where it
// happened: the standard error tail of every guard it passes through ends
// the guarded procedure without a second report (runErrorTail).
struct LookupFailure : vb::Error {
    explicit LookupFailure(const vb::Error& error) : vb::Error(error) {}
};

// Runs body; a failure runs the standard error tail under routine and then
// reaches the caller as a LookupFailure.
template <class Body>
void failClosed(const QString& routine, Body&& body, TailForm form = TailForm::A)
{
    try {
        std::forward<Body>(body)();
    } catch (const LookupFailure&) {
        throw;
    } catch (const vb::Error& error) {
        runErrorTail(error, routine, form);
        throw LookupFailure(error);
    } catch (const std::exception& fault) {
        const vb::Error error = errorFromException(fault);
        runErrorTail(error, routine, form);
        throw LookupFailure(error);
    }
}

} // namespace core
