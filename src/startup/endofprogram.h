#pragma once

// Where the start says that the process ends at once (a welcome page closed,
// the database choice abandoned, the login refused), the procedures throw
// EndOfProgram; the start's entry point catches it and ends the run without
// loading or unloading anything more. It is deliberately not a
// std::exception, so that no guarded procedure on the way takes it for a
// failure to report.
namespace startup {

struct EndOfProgram {};

[[noreturn]] inline void endProgram()
{
    throw EndOfProgram{};
}

} // namespace startup
