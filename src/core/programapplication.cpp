#include "core/programapplication.h"

#include "core/errorreport.h"
#include "core/transactionscope.h"
#include "platform/ui/scriptedui.h"

#include <QWidget>
#include <cstdlib>
#include <exception>

namespace {

constexpr long InternalError = 51;

// The routine an escaped failure is told under: the window the event was
// for, or the program.
QString routineOf(const QObject* receiver)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const QString window = widget ? widget->window()->objectName() : QString();
    return (window.isEmpty() ? QStringLiteral("Lorvo") : window) + QStringLiteral("_Evento");
}

// The standard error tail, with nothing leaving it: told inside an
// operation's transaction, the tail ends the operation, which is marked as
// failed and rolls back where it is held.
void tell(const vb::Error& error, const QString& routine) noexcept
{
    try {
        core::runErrorTail(error, routine);
    } catch (...) {
    }
}

// The error a failure on its way out stands for.
vb::Error errorOf(const std::exception_ptr& failure) noexcept
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const vb::Error& error) {
        return error;
    } catch (const core::ReportedFailure&) {
    } catch (const std::exception& fault) {
        try {
            return core::errorFromException(fault);
        } catch (...) {
        }
    } catch (...) {
    }
    return vb::Error(InternalError, QStringLiteral("Errore interno"));
}

[[noreturn]] void lastWords() noexcept
{
    static bool told = false;
    if (!told) {
        told = true;
        tell(errorOf(std::current_exception()), QStringLiteral("Lorvo_Termina"));
    }
    std::abort();
}

} // namespace

namespace core {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    std::set_terminate(lastWords);
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ui::Unscripted&) {
        // A test's script lacks an answer: the test itself reports it.
        throw;
    } catch (const ReportedFailure&) {
        // Told already; the operation it ended rolls back where it is held.
    } catch (...) {
        tell(errorOf(std::current_exception()), routineOf(receiver));
    }
    return false;
}

} // namespace core
