#pragma once

namespace ado::detail {

// The run-time errors of the object model, with their standard descriptions.
[[noreturn]] void raiseNoCurrentRecord();
[[noreturn]] void raiseObjectClosed();
[[noreturn]] void raiseObjectOpen();
[[noreturn]] void raiseItemNotFound();
[[noreturn]] void raiseInvalidArgument();
[[noreturn]] void raiseNotUpdatable();
[[noreturn]] void raiseRowNotFound();
[[noreturn]] void raiseNoChunks();

} // namespace ado::detail
