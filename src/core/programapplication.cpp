#include "core/programapplication.h"

#include "core/errorreport.h"
#include "core/transactionscope.h"
#include "platform/ui/scriptedui.h"

#include <cstdlib>
#include <exception>

namespace {

constexpr long InternalError = 51;

// The routine a failure that left an event handler is told under.
const QString EventRoutine = QStringLiteral("Lorvo_Evento");

// Tells a failure on its way out with the standard error tail, nothing
// leaving it: the failure keeps its own kind (one a look-up told where it
// happened is not told again); told inside an operation's transaction, the
// tail ends the operation, which is marked as failed and rolls back where
// it is held.
void tell(const std::exception_ptr& failure, const QString& routine) noexcept
{
    try {
        try {
            if (failure)
                std::rethrow_exception(failure);
            core::runErrorTail(vb::Error(InternalError, QStringLiteral("Errore interno")), routine);
        } catch (const vb::Error& error) {
            core::runErrorTail(error, routine);
        } catch (const core::ReportedFailure&) {
            // Told already.
        } catch (const std::exception& fault) {
            core::runErrorTail(core::errorFromException(fault), routine);
        } catch (...) {
            core::runErrorTail(vb::Error(InternalError, QStringLiteral("Errore interno")), routine);
        }
    } catch (...) {
    }
}

[[noreturn]] void lastWords() noexcept
{
    static bool told = false;
    if (!told) {
        told = true;
        tell(std::current_exception(), QStringLiteral("Lorvo_Termina"));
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
    } catch (...) {
        // A window whose closing failed half-way stays open with what it
        // shows: a close event is accepted unless its handler refuses it.
        if (event->type() == QEvent::Close)
            event->ignore();
        tell(std::current_exception(), EventRoutine);
    }
    return false;
}

} // namespace core
